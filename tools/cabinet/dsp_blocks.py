"""Small signal-processing blocks for building impulse responses (standard library only)."""

import cmath
import math
import random

FS = 96000.0


class Biquad:
    """A second-order section in direct form I, designed by the usual analog-prototype
    formulas with the bilinear transform (cookbook forms)."""

    def __init__(self, b0, b1, b2, a0, a1, a2):
        self.b = (b0 / a0, b1 / a0, b2 / a0)
        self.a = (a1 / a0, a2 / a0)

    @staticmethod
    def _w(freq):
        w0 = 2.0 * math.pi * freq / FS
        return math.cos(w0), math.sin(w0)

    @classmethod
    def highpass(cls, freq, q):
        c, s = cls._w(freq)
        alpha = s / (2.0 * q)
        return cls((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha)

    @classmethod
    def lowpass(cls, freq, q):
        c, s = cls._w(freq)
        alpha = s / (2.0 * q)
        return cls((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha)

    @classmethod
    def peak(cls, freq, q, gain_db):
        c, s = cls._w(freq)
        alpha = s / (2.0 * q)
        a = 10.0 ** (gain_db / 40.0)
        return cls(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a)

    @classmethod
    def low_shelf(cls, freq, gain_db, slope=1.0):
        c, s = cls._w(freq)
        a = 10.0 ** (gain_db / 40.0)
        alpha = s / 2.0 * math.sqrt((a + 1 / a) * (1 / slope - 1) + 2)
        k = 2 * math.sqrt(a) * alpha
        return cls(a * ((a + 1) - (a - 1) * c + k), 2 * a * ((a - 1) - (a + 1) * c), a * ((a + 1) - (a - 1) * c - k),
                   (a + 1) + (a - 1) * c + k, -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - k)

    @classmethod
    def first_order_highpass(cls, freq):
        k = math.tan(math.pi * freq / FS)
        return cls(1.0, -1.0, 0.0, 1.0 + k, k - 1.0, 0.0)

    @classmethod
    def first_order_lowpass(cls, freq):
        k = math.tan(math.pi * freq / FS)
        return cls(k, k, 0.0, 1.0 + k, k - 1.0, 0.0)

    def process(self, x):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        x1 = x2 = y1 = y2 = 0.0
        out = [0.0] * len(x)
        for i, v in enumerate(x):
            y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1 = x1, v
            y2, y1 = y1, y
            out[i] = y
        return out

    def response(self, freq):
        z1 = cmath.exp(-2j * math.pi * freq / FS)
        num = self.b[0] + self.b[1] * z1 + self.b[2] * z1 * z1
        den = 1.0 + self.a[0] * z1 + self.a[1] * z1 * z1
        return num / den


def cascade(x, sections):
    for section in sections:
        x = section.process(x)
    return x


def impulse(length, position=0, gain=1.0):
    x = [0.0] * length
    if 0 <= position < length:
        x[position] = gain
    return x


def add_into(target, source, offset=0.0, gain=1.0):
    """Adds source delayed by a fractional number of samples (linear interpolation)."""
    whole = int(math.floor(offset))
    frac = offset - whole
    n = len(target)
    for i, v in enumerate(source):
        j = i + whole
        if 0 <= j < n:
            target[j] += gain * (1.0 - frac) * v
        if 0 <= j + 1 < n:
            target[j + 1] += gain * frac * v


def decaying_noise(length, seed, start, t60_seconds, onset_samples):
    """Gaussian noise with an exponential decay reaching -60 dB after t60, starting at
    `start` with a raised-cosine onset."""
    rng = random.Random(seed)
    decay = math.log(1000.0) / (t60_seconds * FS)
    out = [0.0] * length
    for i in range(start, length):
        t = i - start
        onset = 0.5 - 0.5 * math.cos(math.pi * t / onset_samples) if t < onset_samples else 1.0
        out[i] = rng.gauss(0.0, 1.0) * onset * math.exp(-decay * t)
    return out


def fft(values):
    """Complex radix-2 FFT (kernel exp(-2 pi i k n / N)) of a power-of-two length list."""
    n = len(values)
    a = [complex(v) for v in values]
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    while size <= n:
        step = cmath.exp(-2j * math.pi / size)
        half = size // 2
        twiddles = [step ** k for k in range(half)]
        for start in range(0, n, size):
            for k in range(half):
                u = a[start + k]
                v = a[start + k + half] * twiddles[k]
                a[start + k] = u + v
                a[start + k + half] = u - v
        size *= 2
    return a


def magnitude_spectrum(h):
    """|H| at the bins 0 .. N/2 of the N-point DFT."""
    spectrum = fft(h)
    return [abs(v) for v in spectrum[: len(h) // 2 + 1]]
