"""Draws magnitude spectra on a log-frequency grid into a PNG (standard library only)."""

import math
import struct
import zlib

# 5 x 7 glyphs for the few characters the labels need.
GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    " ": ["00000"] * 7,
    "x": ["00000", "00000", "10001", "01010", "00100", "01010", "10001"],
    "k": ["10000", "10000", "10010", "10100", "11000", "10100", "10010"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    "s": ["00000", "00000", "01111", "10000", "01110", "00001", "11110"],
    "d": ["00001", "00001", "01101", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "z": ["00000", "00000", "11111", "00010", "00100", "01000", "11111"],
}


class Canvas:
    def __init__(self, width, height, background=(255, 255, 255)):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(background) * (width * height))

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = 3 * (y * self.width + x)
            self.pixels[i : i + 3] = bytes(colour)

    def line(self, x0, y0, x1, y1, colour, thickness=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            x = round(x0 + (x1 - x0) * s / steps)
            y = round(y0 + (y1 - y0) * s / steps)
            for dx in range(thickness):
                for dy in range(thickness):
                    self.put(x + dx, y + dy, colour)

    def text(self, x, y, string, colour, scale=2):
        for c in string:
            glyph = GLYPHS.get(c, GLYPHS[" "])
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        for sx in range(scale):
                            for sy in range(scale):
                                self.put(x + col * scale + sx, y + row * scale + sy, colour)
            x += 6 * scale

    def save_png(self, path):
        raw = b"".join(b"\x00" + bytes(self.pixels[3 * y * self.width : 3 * (y + 1) * self.width])
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                    + chunk(b"IEND", b""))


def plot_spectra(path, curves, sample_rate, low_hz=20.0, high_hz=40000.0):
    """curves: list of (label, colour, magnitudes at bins 0..N/2). Draws 20 log10 |H|."""
    width, height = 1200, 700
    left, right, top, bottom = 90, 30, 30, 70
    canvas = Canvas(width, height)
    plot_w, plot_h = width - left - right, height - top - bottom

    peak_db = max(20.0 * math.log10(max(m)) for _, _, m in curves)
    db_high = 10.0 * math.ceil(peak_db / 10.0 + 0.5)
    db_low = db_high - 70.0

    def fx(freq):
        return left + plot_w * math.log(freq / low_hz) / math.log(high_hz / low_hz)

    def fy(db):
        db = min(max(db, db_low), db_high)
        return top + plot_h * (db_high - db) / (db_high - db_low)

    grid, axis = (225, 225, 225), (90, 90, 90)
    for decade in (10.0, 100.0, 1000.0, 10000.0):
        for m in range(1, 10):
            freq = decade * m
            if low_hz <= freq <= high_hz:
                x = round(fx(freq))
                canvas.line(x, top, x, top + plot_h, grid)
    for freq, label in ((20, "20"), (50, "50"), (100, "100"), (200, "200"), (500, "500"), (1000, "1k"),
                        (2000, "2k"), (5000, "5k"), (10000, "10k"), (20000, "20k")):
        x = round(fx(freq))
        canvas.line(x, top, x, top + plot_h, (200, 200, 200))
        canvas.text(x - 6 * len(label), top + plot_h + 10, label, axis)
    canvas.text(left + plot_w - 24, top + plot_h + 40, "Hz", axis)

    db = db_low
    while db <= db_high:
        y = round(fy(db))
        canvas.line(left, y, left + plot_w, y, (200, 200, 200))
        label = "%+d" % db if db != 0 else "0"
        canvas.text(left - 12 - 12 * len(label), y - 7, label, axis)
        db += 10.0
    canvas.text(10, top, "dB", axis)
    canvas.line(left, top, left, top + plot_h, axis)
    canvas.line(left, top + plot_h, left + plot_w, top + plot_h, axis)

    for index, (label, colour, magnitudes) in enumerate(curves):
        n = 2 * (len(magnitudes) - 1)
        points = []
        for k in range(1, len(magnitudes)):
            freq = k * sample_rate / n
            if low_hz <= freq <= high_hz:
                points.append((round(fx(freq)), round(fy(20.0 * math.log10(max(magnitudes[k], 1e-12))))))
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            canvas.line(x0, y0, x1, y1, colour, 2)
        canvas.line(left + plot_w - 230, top + 20 + 30 * index, left + plot_w - 190, top + 20 + 30 * index, colour, 3)
        canvas.text(left + plot_w - 180, top + 13 + 30 * index, label, colour)

    canvas.save_png(path)
