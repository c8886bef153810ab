#!/usr/bin/env python3
"""Builds the two tube transfer curves and writes them as a C++ table.

Each curve is 2049 float points over a fixed input range, written as doubles that hold the
float values exactly, so that the amplifier reads them in place without converting them. It is drawn through a set of
measured anchor points with a shape-preserving interpolation, so that it stays monotone
where the anchors are and bends only the way the anchors bend:

- Towards cut-off (large negative input) the drop below the supply level decays
  exponentially. Those stretches are interpolated on the logarithm of the drop, and the
  tail rate is chosen so that the drop falls below half a float step of the supply level
  exactly where the flat region must begin; left of it every point is the supply level.
- Elsewhere the curve itself is interpolated.
- Each anchor gets a slope between its two neighbouring chords. Between two anchors the
  slope runs monotonically from one end slope to the other (a power-law profile whose
  mean equals the chord), so convex and concave stretches keep their sense; where the
  chords themselves turn, a cubic Hermite piece is used.
- Grid conduction gives each curve a knee: there the two tangent lines meet in a corner.

Usage: make_tube_curves.py [output folder]   (default: resources/tube of the repository)
"""

import math
import os
import struct
import sys

NUM_POINTS = 2049


class Knot:
    def __init__(self, x, value, slope=None, tail_rate=None):
        self.x = x
        self.value = value
        self.slope = slope          # slope of the curve in value per unit of input
        self.tail_rate = tail_rate  # first knot only: exponential rate of the drop to its left


class Curve:
    """Knots joined by intervals; kinds[i] joins knots[i] and knots[i + 1]:
    'log' interpolates log(top - value), 'lin' the value, 'corner' meets two tangent lines."""

    def __init__(self, name, min_input, max_input, top, knots, kinds):
        assert len(kinds) == len(knots) - 1
        self.name = name
        self.min_input = min_input
        self.max_input = max_input
        self.top = top
        self.knots = knots
        self.kinds = kinds
        self._assign_slopes()

    # --- domains -------------------------------------------------------------------

    def _to_domain(self, kind, value):
        return math.log(self.top - value) if kind == "log" else value

    def _slope_to_domain(self, kind, value, slope):
        return -slope / (self.top - value) if kind == "log" else slope

    def _slope_from_domain(self, kind, value, slope):
        return -slope * (self.top - value) if kind == "log" else slope

    def _chord(self, i, kind):
        a, b = self.knots[i], self.knots[i + 1]
        return (self._to_domain(kind, b.value) - self._to_domain(kind, a.value)) / (b.x - a.x)

    # --- slopes --------------------------------------------------------------------

    def _assign_slopes(self):
        knots, kinds = self.knots, self.kinds
        first = knots[0]
        if first.tail_rate is not None:
            first.slope = self._slope_from_domain("log", first.value, first.tail_rate)

        # Interior knots between two interpolated intervals: the slope of the parabola
        # through the three knots, which always lies between the two chords.
        for i in range(1, len(knots) - 1):
            if knots[i].slope is not None or "corner" in (kinds[i - 1], kinds[i]):
                continue
            kind = "log" if kinds[i - 1] == kinds[i] == "log" else "lin"
            left, right = self._chord(i - 1, kind), self._chord(i, kind)
            if left * right <= 0.0:
                slope = 0.0
            else:
                h_left = knots[i].x - knots[i - 1].x
                h_right = knots[i + 1].x - knots[i].x
                slope = (h_right * left + h_left * right) / (h_left + h_right)
            knots[i].slope = self._slope_from_domain(kind, knots[i].value, slope)

        # Knots at an end or beside a corner: one-sided, continuing the trend of the chord.
        for i, knot in enumerate(knots):
            if knot.slope is not None:
                continue
            if i > 0 and kinds[i - 1] != "corner":
                kind, other = kinds[i - 1], knots[i - 1]
            else:
                kind, other = kinds[i], knots[i + 1]
            chord = self._chord(min(i, knots.index(other)), kind)
            assert other.slope is not None, "one-sided slope needs the other end first"
            other_slope = self._slope_to_domain(kind, other.value, other.slope)
            slope = (3.0 * chord - other_slope) / 2.0
            if slope * chord <= 0.0:
                slope = chord / 2.0
            knot.slope = self._slope_from_domain(kind, knot.value, slope)

    # --- evaluation ----------------------------------------------------------------

    def value_at(self, x):
        knots = self.knots
        first = knots[0]
        if x <= first.x:
            if first.tail_rate is None:
                return first.value + first.slope * (x - first.x)
            return self.top - (self.top - first.value) * math.exp(first.tail_rate * (x - first.x))
        for i in range(len(knots) - 1):
            if x <= knots[i + 1].x:
                return self._interval_value(i, x)
        last = knots[-1]
        return last.value + last.slope * (x - last.x)

    def _interval_value(self, i, x):
        a, b, kind = self.knots[i], self.knots[i + 1], self.kinds[i]
        if kind == "corner":
            # A falling curve that flattens at the knee: the upper of the two tangent lines.
            return max(a.value + a.slope * (x - a.x), b.value + b.slope * (x - b.x))
        h = b.x - a.x
        y0, y1 = self._to_domain(kind, a.value), self._to_domain(kind, b.value)
        s0 = self._slope_to_domain(kind, a.value, a.slope)
        s1 = self._slope_to_domain(kind, b.value, b.slope)
        y = y0 + h * shape_integral((x - a.x) / h, s0, s1, (y1 - y0) / h)
        return self.top - math.exp(y) if kind == "log" else y

    def table(self):
        step = (self.max_input - self.min_input) / (NUM_POINTS - 1)
        return [to_float(self.value_at(self.min_input + i * step)) for i in range(NUM_POINTS)]


def shape_integral(u, s0, s1, chord):
    """Integral over [0, u] of a slope profile that runs from s0 to s1 on [0, 1] with mean chord.

    When the chord lies strictly between s0 and s1 the profile is monotone:
    s0 + (s1 - s0) u^p with p = 1/theta - 1 (theta <= 1/2), or its mirror image, where
    theta = (chord - s0) / (s1 - s0). Otherwise it is the cubic Hermite profile."""
    if s0 != s1:
        theta = (chord - s0) / (s1 - s0)
        if 0.0 < theta <= 0.5:
            p = 1.0 / theta - 1.0
            return s0 * u + (s1 - s0) * u ** (p + 1.0) / (p + 1.0)
        if 0.5 < theta < 1.0:
            q = 1.0 / (1.0 - theta) - 1.0
            return s0 * u + (s1 - s0) * (u - (1.0 - (1.0 - u) ** (q + 1.0)) / (q + 1.0))
    # Cubic Hermite: slope s0 + (s1 - s0) u + c 6 u (1 - u), with c fixed by the chord.
    c = chord - 0.5 * (s0 + s1)
    return s0 * u + 0.5 * (s1 - s0) * u * u + c * (3.0 * u * u - 2.0 * u ** 3)


def to_float(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# --- the two curves ------------------------------------------------------------------

def preamp_curve():
    # Anchors (input: value). The drop below 428 decays by e^-0.943 per unit of input
    # towards cut-off, which makes every point up to input -25.78 exactly 428.
    knots = [
        Knot(-18.75, 427.99, tail_rate=0.943),
        Knot(-15.625, 427.813),
        Knot(-12.5, 424.82),
        Knot(-9.375, 400.629),
        Knot(-6.25, 338.934),
        Knot(-3.125, 250.944),
        Knot(0.0, 144.01428),
        Knot(1.171875, 99.33),
        Knot(1.953125, 68.716),
        # grid conduction sets in just above +2 (the tangents meet at 2.06)
        Knot(2.34375, 63.309),
        Knot(3.125, 60.3806),
        Knot(6.25, 51.8936),
        Knot(9.375, 43.9032),
        Knot(12.5, 36.5686),
        Knot(15.625, 30.2496),
        Knot(18.75, 25.2021),
        Knot(25.0, 18.5995),
        Knot(31.25, 14.9364),
        Knot(37.5, 12.7207),
        Knot(50.0, 10.2267),
        Knot(75.0, 8.07828),
        Knot(100.0, 7.20946),
        Knot(125.0, 6.82437),
        Knot(150.0, 6.67618),
        Knot(165.4296875, 6.6556, slope=0.0),  # the minimum
        Knot(175.0, 6.66219),
        Knot(200.0, 6.73175),
    ]
    kinds = ["log"] * 8 + ["corner"] + ["lin"] * 17
    return Curve("preamp", -200.0, 200.0, 428.0, knots, kinds)


def power_curve():
    # Anchors (input: value). The drop below 442 decays by e^-0.148 per unit of input
    # towards cut-off, which makes every point up to input -151.76 exactly 442.
    knots = [
        Knot(-112.5, 441.995, tail_rate=0.148),
        Knot(-93.75, 441.924),
        Knot(-75.0, 440.843),
        Knot(-65.625, 437.734),
        Knot(-56.25, 427.83),
        Knot(-46.875, 403.164),
        Knot(-37.5, 358.601),
        Knot(-28.125, 295.036),
        Knot(-18.75, 218.189),
        Knot(-9.375, 136.062),
        Knot(0.0, 66.094, slope=-6.0),
        # The knee, at input 1.18: slope -5.2 before it, -1.75 after it. Steeper or later,
        # and the curve could no longer flatten steadily down to the anchor at 9.375.
        Knot(1.171875, 59.62, slope=-5.2),
        Knot(2.34375, 57.55, slope=-1.75),
        Knot(9.375, 48.0087),
        Knot(18.75, 36.1381),
        Knot(28.125, 28.5028),
        Knot(37.5, 23.4338),
        Knot(56.25, 17.3094),
        Knot(75.0, 13.7827),
        Knot(112.5, 9.85736),
        Knot(150.0, 7.68861),
        Knot(187.5, 6.29491),
        Knot(225.0, 5.31733),
        Knot(262.5, 4.59151),
        Knot(300.0, 4.03064),
    ]
    kinds = ["log"] * 10 + ["lin", "corner"] + ["lin"] * 12
    return Curve("power", -300.0, 300.0, 442.0, knots, kinds)


# --- output --------------------------------------------------------------------------

def double_literal(x):
    """The shortest text that reads back as x; x is a float value, so this is exact."""
    assert to_float(x) == x
    return repr(x)


def format_array(name, values):
    lines = ["const double %s[numPoints] = {" % name]
    for start in range(0, len(values), 8):
        lines.append("    " + ", ".join(double_literal(v) for v in values[start:start + 8]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "tube")
    preamp, power = preamp_curve(), power_curve()
    text = "\n".join([
        "// Generated by tools/tube/make_tube_curves.py; do not edit.",
        '#include "tube/TubeCurves.h"',
        "",
        "namespace TubeCurves",
        "{",
        format_array("preamp", preamp.table()),
        "",
        format_array("power", power.table()),
        "} // namespace TubeCurves",
        "",
    ])
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "TubeCurves.cpp"), "w", newline="\n") as out:
        out.write(text)


if __name__ == "__main__":
    main()
