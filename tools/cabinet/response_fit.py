"""Fits a cabinet model to the figures that a built-in response must have."""

import math
import random
import struct
from dataclasses import dataclass

from dsp_blocks import FS, cascade, magnitude_spectrum

LENGTH = 8192


@dataclass
class Figures:
    peak_index: int
    peak_value: float
    energy: float       # sum of squares
    total: float        # sum of samples
    energy99: int       # the first energy99 samples hold 99 % of the energy
    strongest_hz: float  # frequency of the largest DFT magnitude
    strongest_tolerance_hz: float


def to_float32(values):
    packed = struct.pack("<%df" % len(values), *values)
    return list(struct.unpack("<%df" % len(values), packed))


def energy99_length(h):
    """Smallest n such that the first n samples hold at least 99 % of the energy."""
    threshold = 0.99 * sum(v * v for v in h)
    running = 0.0
    for n, v in enumerate(h):
        running += v * v
        if running >= threshold:
            return n + 1
    return len(h)


def energy99_fractional(h):
    """energy99_length with the crossing interpolated inside the last sample's
    contribution, so a fit can aim at the middle of it."""
    threshold = 0.99 * sum(v * v for v in h)
    running = 0.0
    for n, v in enumerate(h):
        previous = running
        running += v * v
        if running >= threshold:
            return n + (threshold - previous) / (running - previous)
    return float(len(h))


def strongest_frequency(h):
    magnitudes = magnitude_spectrum(h)
    best = max(range(len(magnitudes)), key=lambda k: magnitudes[k])
    return best * FS / len(h)


def measure(h):
    peak = max(range(len(h)), key=lambda i: abs(h[i]))
    return {
        "peak_index": peak,
        "peak_value": h[peak],
        "energy": sum(v * v for v in h),
        "total": sum(h),
        "energy99": energy99_length(h),
    }


def solve_monotone(function, lo, hi, target, iterations=40, geometric=False):
    """Finds x in [lo, hi] with function(x) = target for a monotone function (either
    direction), by bisection."""
    f_lo = function(lo) - target
    f_hi = function(hi) - target
    if f_lo * f_hi > 0:
        raise RuntimeError("target %g not bracketed: %g .. %g" % (target, f_lo + target, f_hi + target))
    for _ in range(iterations):
        mid = math.sqrt(lo * hi) if geometric else 0.5 * (lo + hi)
        f_mid = function(mid) - target
        if f_mid == 0:
            return mid
        if f_mid * f_lo < 0:
            hi, f_hi = mid, f_mid
        else:
            lo, f_lo = mid, f_mid
    return 0.5 * (lo + hi)


class ResponseFit:
    """Builds responses from a model for given free parameters, and adjusts those
    parameters until the response has the wanted figures."""

    def __init__(self, model, figures):
        self.model = model
        self.figures = figures
        self.paths = model.acoustic_paths(LENGTH)
        self.tail = model.room_tail(LENGTH)
        self.params = dict(model.initial)
        self._cache_key = None
        self._parts = None

    def parts(self, params):
        key = tuple(sorted((k, v) for k, v in params.items() if k != "tail"))
        if key != self._cache_key:
            sections = self.model.sections(params)
            self._parts = (cascade(self.paths, sections), cascade(self.tail, sections))
            self._cache_key = key
        return self._parts

    def assemble(self, params):
        """The response scaled so that its largest excursion is the wanted peak, positive,
        at the wanted index (the microphone distance sets the arrival time)."""
        direct, tail = self.parts(params)
        level = params["tail"]
        h = [d + level * t for d, t in zip(direct, tail)]
        peak = max(range(LENGTH), key=lambda i: abs(h[i]))
        shift = self.figures.peak_index - peak
        if shift < 0:
            raise RuntimeError("%s: model peak at %d comes after the wanted index" % (self.model.name, peak))
        scale = self.figures.peak_value / h[peak]
        return [0.0] * shift + [v * scale for v in h[: LENGTH - shift]]

    def energy_ratio(self, params):
        h = self.assemble(params)
        return sum(v * v for v in h) / self.figures.peak_value ** 2

    def fit_shape(self, log):
        f = self.figures
        wanted_ratio = f.energy / f.peak_value ** 2
        for round_number in range(12):
            p = self.params

            def with_value(name, value):
                q = dict(p)
                q[name] = value
                return q

            p["cutoff"] = solve_monotone(lambda c: self.energy_ratio(with_value("cutoff", c)), 1500.0, 14000.0,
                                         wanted_ratio, iterations=30, geometric=True)
            p["tail"] = solve_monotone(lambda t: energy99_fractional(self.assemble(with_value("tail", t))), 0.0, 0.03,
                                       f.energy99 - 0.5, iterations=40)
            if "low" in p:
                p["low"] = solve_monotone(lambda g: sum(self.assemble(with_value("low", g))), -30.0, 6.0, f.total,
                                          iterations=40)

            h = self.assemble(p)
            ratio_error = sum(v * v for v in h) / f.peak_value ** 2 / wanted_ratio - 1.0
            total_error = abs(sum(h) - f.total) if "low" in p else 0.0
            log("  round %d: %s  energy ratio error %.2e, sum %.6f"
                % (round_number, ", ".join("%s %.5g" % kv for kv in sorted(p.items())), ratio_error, sum(h)))
            if abs(ratio_error) < 1e-4 and total_error < 1e-3:
                break
        else:
            raise RuntimeError("%s: shape fit did not converge" % self.model.name)

        # The finishing steps move the energy a little, so the tail level is set last on
        # the finished response: the 99 % crossing in the middle of its sample.
        p["tail"] = solve_monotone(lambda t: energy99_fractional(self.finish(self.assemble(with_value("tail", t)))),
                                   0.5 * p["tail"], 1.5 * p["tail"], f.energy99 - 0.5, iterations=40)
        h = self.finish(self.assemble(p))
        log("  tail %.6g: 99%% crossing %.4f" % (p["tail"], energy99_fractional(h)))
        return h

    def finish(self, h):
        """Exact figures: a noise floor so that no sample is zero, the energy set by
        scaling everything but the peak, the sum set by a smooth, inaudibly small
        correction late in the tail; then rounding to float32."""
        f = self.figures
        rng = random.Random(self.model.seed + 1)
        h = [v + (rng.gauss(0.0, 1.5e-6) if i != f.peak_index else 0.0) for i, v in enumerate(h)]

        start = max(f.energy99 + 1000, LENGTH // 2)
        window = [0.0] * start + [math.sin(math.pi * (i - start + 0.5) / (LENGTH - start)) for i in range(start, LENGTH)]
        window_sum = sum(window)

        for _ in range(6):
            others = sum(v * v for v in h) - f.peak_value ** 2
            alpha = math.sqrt((f.energy - f.peak_value ** 2) / others)
            h = [v if i == f.peak_index else v * alpha for i, v in enumerate(h)]
            correction = (f.total - sum(h)) / window_sum
            h = [v + correction * w for v, w in zip(h, window)]

        h = to_float32(h)
        # The last residual of the sum, in float steps on one quiet tail sample.
        index = LENGTH - 100
        for _ in range(4):
            residual = f.total - math.fsum(h)
            h[index] = to_float32([h[index] + residual])[0]
        return h

    def check(self, h):
        f = self.figures
        m = measure(h)
        problems = []
        if m["peak_index"] != f.peak_index:
            problems.append("peak at %d" % m["peak_index"])
        if abs(m["peak_value"] - f.peak_value) > 5e-7:
            problems.append("peak value %.7f" % m["peak_value"])
        if abs(m["energy"] - f.energy) > 5e-5:
            problems.append("energy %.6f" % m["energy"])
        if abs(m["total"] - f.total) > 5e-7:
            problems.append("sum %.8f" % m["total"])
        if m["energy99"] != f.energy99:
            problems.append("99%% length %d" % m["energy99"])
        strongest = strongest_frequency(h)
        if abs(strongest - f.strongest_hz) > f.strongest_tolerance_hz:
            problems.append("strongest frequency %.1f Hz" % strongest)
        if h[0] == 0.0 or h[-1] == 0.0 or any(v == 0.0 for v in h):
            problems.append("zero samples")
        m["strongest_hz"] = strongest
        return m, problems
