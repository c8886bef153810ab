#!/usr/bin/env python3
"""Generates the output transformer's eight flux saturation tables.

Model: one step of the transformer solves the implicit (trapezoidal) core equation

    A * flux + H(flux) = v,    A = 2.004166666666667 * running rate,

for the new flux, where H is the core's magnetising term, the same for every rate. Its simple
pole at +-FLUX_LIMIT is the saturation. Small signals therefore follow the line v / A, and the
higher the rate (the larger A), the closer the table follows the line and the sharper its bend.

    H(flux) = flux * Q(flux) / (FLUX_LIMIT^2 - flux^2),
    Q(flux) = q0 + q1 * sqrt(flux^2 + SOFTNESS^2) + q2 * flux^2 + q3 * flux^4 + q4 * flux^6.

H is odd, increasing and smooth, so every table is odd-symmetric, increasing and concave for
v > 0. The constants were fitted (run with --fit) to the design figures below: the sampled
entries of the 44.1 kHz and 384 kHz tables, which the tables reproduce to the digits given, and
the end value of every table. The last entry of each table is set to its end value exactly.
Up to 0.8 x scale every table stays within 0.5 % of the line, except that the 44.1 kHz table,
held by its design entries at 1824 and 1856, reaches 0.52 % in its last steps before 0.8.

Only +, -, *, / and sqrt are used, all correctly rounded, so the output is the same bit for bit
on every platform. The plug-in computes the tables at load with the same model, step for step
(resources/transformer/TransformerTables.cpp); qpa-transformer-tables writes what it computes.

Usage:
    make_transformer_tables.py --check FILE   exit 1 unless FILE holds this generator's tables
                                              (little-endian doubles, table after table)
    make_transformer_tables.py --write FILE   write the tables so
    make_transformer_tables.py --fit          re-derive the model constants from the design figures
"""

import math
import struct
import sys

TABLE_SIZE = 2048
FLUX_COEFF = 2.004166666666667

# Running rate, input value of the last entry, end value (entry 2047).
TABLES = [
    (44100.0, 132863.0, 1.305369721),
    (48000.0, 144392.0, 1.305638006),
    (88200.0, 263207.0, 1.307139664),
    (96000.0, 286256.0, 1.307297069),
    (176400.0, 523816.0, 1.308146897),
    (192000.0, 569909.0, 1.308233042),
    (352800.0, 1045000.0, 1.308688145),
    (384000.0, 1137182.0, 1.308733337),
]

# Design entries (upper half), given to six decimals.
SAMPLED_ENTRIES = {
    0: {1024: 0.000734, 1088: 0.094688, 1152: 0.188633, 1216: 0.282569, 1280: 0.376493,
        1344: 0.470399, 1408: 0.564283, 1472: 0.658132, 1536: 0.751932, 1600: 0.845651,
        1664: 0.939229, 1728: 1.032525, 1792: 1.125122, 1824: 1.170742, 1856: 1.215115,
        1888: 1.255860, 1920: 1.285215, 1952: 1.297677, 1984: 1.302186, 2016: 1.304249},
    7: {1024: 0.000722, 1152: 0.185504, 1280: 0.370282, 1408: 0.555053, 1536: 0.739809,
        1664: 0.924527, 1792: 1.109109, 1856: 1.201129, 1920: 1.289792, 1952: 1.306644,
        1984: 1.308130, 2016: 1.308545},
}
SAMPLE_TOLERANCE = 5e-7  # half a unit of the sixth decimal
END_FIT_TOLERANCE = 1e-8

# Fitted model constants (see --fit).
FLUX_LIMIT = 1.3092578424999999
SOFTNESS = 0.02
Q_COEFFS = [68.10181948835796, 52.43341383579347, -0.4060951559180839, 0.2098410581505892,
            -0.05384898041121461]

def q_basis(flux, softness, degree):
    flux2 = flux * flux
    terms = [1.0, math.sqrt(flux2 + softness * softness)]
    power = 1.0
    for _ in range(degree):
        power *= flux2
        terms.append(power)
    return terms


def magnetising(flux, limit=FLUX_LIMIT, softness=SOFTNESS, coeffs=Q_COEFFS):
    q = 0.0
    for c, b in zip(coeffs, q_basis(flux, softness, len(coeffs) - 2)):
        q += c * b
    return flux * q / (limit * limit - flux * flux)


def solve_flux(v, a):
    """The flux in [0, FLUX_LIMIT) with a * flux + H(flux) = v, for v >= 0, by bisection."""
    lo, hi = 0.0, FLUX_LIMIT
    while True:
        mid = 0.5 * (lo + hi)
        if mid <= lo or mid >= hi:
            return lo
        if a * mid + magnetising(mid) < v:
            lo = mid
        else:
            hi = mid


def input_value(j, scale):
    return (j / (TABLE_SIZE - 1) - 0.5) * 2.0 * scale


def build_table(rate, scale, end_value):
    a = FLUX_COEFF * rate
    half = TABLE_SIZE // 2
    upper = [solve_flux(input_value(j, scale), a) for j in range(half, TABLE_SIZE)]
    upper[-1] = end_value
    return [-x for x in reversed(upper)] + upper


def build_all():
    return [build_table(*t) for t in TABLES]


def verify(tables):
    """Design checks; raises on the first failure."""
    last = TABLE_SIZE - 1
    for k, table in enumerate(tables):
        rate, scale, end_value = TABLES[k]
        assert table[last] == end_value, f"table {k}: end value"
        for j in range(TABLE_SIZE):
            assert table[j] == -table[last - j], f"table {k}: odd symmetry at {j}"
        for j in range(1, TABLE_SIZE):
            assert table[j] > table[j - 1], f"table {k}: not increasing at {j}"
        for j in range(TABLE_SIZE // 2 + 1, last):
            assert table[j + 1] - 2.0 * table[j] + table[j - 1] <= 1e-12, f"table {k}: bend at {j}"
        limit = 0.0052 if k == 0 else 0.005
        for j in range(TABLE_SIZE // 2 + 1, TABLE_SIZE):
            v = input_value(j, scale)
            if v > 0.8 * scale:
                break
            assert abs(1.0 - table[j] * FLUX_COEFF * rate / v) <= limit, f"table {k}: line at {j}"
    for k, samples in SAMPLED_ENTRIES.items():
        for j, value in samples.items():
            assert abs(tables[k][j] - value) <= SAMPLE_TOLERANCE, f"table {k}: entry {j}"


def to_bytes(tables):
    return b"".join(struct.pack("<%dd" % TABLE_SIZE, *table) for table in tables)


# ---- fitting -----------------------------------------------------------------------------

def design_points():
    """(flux, H, flux tolerance) for every design figure: H = v - A * flux."""
    points = []
    for k, samples in SAMPLED_ENTRIES.items():
        rate, scale, _ = TABLES[k]
        for j, flux in samples.items():
            if flux > 0.05:  # smaller entries carry too few digits to say anything about H
                points.append((flux, input_value(j, scale) - FLUX_COEFF * rate * flux, rate,
                               SAMPLE_TOLERANCE))
    for rate, scale, end_value in TABLES:
        points.append((end_value, scale - FLUX_COEFF * rate * end_value, rate, END_FIT_TOLERANCE))
    return points


def weighted_least_squares(rows, ys, weights):
    n = len(rows[0])
    m = [[0.0] * n for _ in range(n)]
    b = [0.0] * n
    for r, y, w in zip(rows, ys, weights):
        w2 = w * w
        for i in range(n):
            b[i] += w2 * r[i] * y
            for j in range(n):
                m[i][j] += w2 * r[i] * r[j]
    for c in range(n):
        p = max(range(c, n), key=lambda i: abs(m[i][c]))
        m[c], m[p], b[c], b[p] = m[p], m[c], b[p], b[c]
        for i in range(c + 1, n):
            f = m[i][c] / m[c][c]
            for j in range(c, n):
                m[i][j] -= f * m[c][j]
            b[i] -= f * b[c]
    x = [0.0] * n
    for i in reversed(range(n)):
        x[i] = (b[i] - sum(m[i][j] * x[j] for j in range(i + 1, n))) / m[i][i]
    return x


def minimax_q(limit, softness, degree, iterations):
    """Lawson's iteration: Q coefficients minimising the worst flux error in tolerance units."""
    rows, ys, weights = [], [], []
    for flux, h, rate, tol in design_points():
        span = limit * limit - flux * flux
        slope = FLUX_COEFF * rate + h / flux + 2.0 * h * flux / span  # d(A flux + H)/d flux
        rows.append(q_basis(flux, softness, degree))
        ys.append(h * span / flux)
        weights.append(flux / (tol * slope * span))
    lawson = [1.0] * len(rows)
    for _ in range(iterations):
        coeffs = weighted_least_squares(rows, ys, [w * math.sqrt(l) for w, l in zip(weights, lawson)])
        errors = [abs(sum(c * x for c, x in zip(coeffs, r)) - y) * w
                  for r, y, w in zip(rows, ys, weights)]
        total = sum(l * e for l, e in zip(lawson, errors))
        lawson = [max(l * e / total, 1e-12) for l, e in zip(lawson, errors)]
    return max(errors), coeffs


def fit(softness=SOFTNESS, degree=3):
    lo, hi = 1.3092570, 1.3092595
    best = None
    for _ in range(3):
        for i in range(21):
            limit = lo + (hi - lo) * i / 20
            worst, _ = minimax_q(limit, softness, degree, 60)
            if best is None or worst < best[0]:
                best = (worst, limit)
        step = (hi - lo) / 20
        lo, hi = best[1] - step, best[1] + step
    worst, coeffs = minimax_q(best[1], softness, degree, 400)
    print(f"FLUX_LIMIT = {best[1]!r}")
    print(f"SOFTNESS = {softness!r}")
    print(f"Q_COEFFS = {coeffs!r}")
    print(f"worst error: {worst:.3f} tolerance units")


def main(argv):
    if "--fit" in argv:
        fit()
        return 0
    if len(argv) != 2 or argv[0] not in ("--check", "--write"):
        sys.exit(__doc__)
    tables = build_all()
    verify(tables)
    data = to_bytes(tables)
    path = argv[1]
    if argv[0] == "--check":
        with open(path, "rb") as f:
            same = f.read() == data
        print(("matches: " if same else "DIFFERS: ") + path)
        return 0 if same else 1
    with open(path, "wb") as f:
        f.write(data)
    print("wrote " + path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
