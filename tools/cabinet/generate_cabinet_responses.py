#!/usr/bin/env python3
"""Builds the cabinet's three built-in impulse responses (8192 float32 samples at 96 kHz)
from physical cabinet models, fits each to its figures, and writes them as binary data
(little-endian float32, one response after the other; the plug-in embeds the file),
together with a PNG of their magnitude spectra.

Usage: generate_cabinet_responses.py [--out FOLDER] [--png FILE]
       (defaults: resources/cabinet and tools/cabinet/cabinet_responses.png)
Standard library only; runs in well under a minute.
"""

import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cabinet_models import MODELS  # noqa: E402
from dsp_blocks import FS, magnitude_spectrum  # noqa: E402
from response_fit import LENGTH, Figures, ResponseFit  # noqa: E402
from spectrum_plot import plot_spectra  # noqa: E402

# Figures every response must have: peak index and value, sum of squares, sum of
# samples, the length holding 99 % of the energy, and the strongest frequency (with the
# tolerance its stated precision allows: the nearest DFT bin, or +-50 Hz for "3.3 kHz").
FIGURES = {
    "1 x 12": Figures(121, 0.836625, 15.1513, -0.008142, 1740, 469.0, 5.9),
    "4 x 12": Figures(79, 0.994115, 11.9684, -0.070412, 729, 3300.0, 50.0),
    "Bass": Figures(80, 0.977972, 18.5027, 7.526923, 923, 105.0, 5.9),
}

COLOURS = [(200, 60, 40), (40, 90, 200), (30, 140, 60)]

SAMPLES_FILE = "cabinet_responses.f32"


def write_samples(folder, responses):
    """The responses one after the other as little-endian float32: what the plug-in embeds."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, SAMPLES_FILE), "wb") as f:
        for _, h in responses:
            f.write(struct.pack("<%df" % LENGTH, *h))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "resources", "cabinet"))
    parser.add_argument("--png", default=os.path.join(root, "tools", "cabinet", "cabinet_responses.png"))
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    log = (lambda *a: None) if args.quiet else print

    responses = []
    for model in MODELS:
        log("%s (%s)" % (model.name, model.label))
        fit = ResponseFit(model, FIGURES[model.name])
        h = fit.fit_shape(log)
        figures, problems = fit.check(h)
        log("  peak %d: %.6f, sum of squares %.4f, sum %.6f, 99%% within %d, strongest %.1f Hz"
            % (figures["peak_index"], figures["peak_value"], figures["energy"], figures["total"],
               figures["energy99"], figures["strongest_hz"]))
        if problems:
            sys.exit("%s misses its figures: %s" % (model.name, "; ".join(problems)))
        responses.append((model, h))

    write_samples(args.out, responses)
    plot_spectra(args.png, [(m.name, COLOURS[i], magnitude_spectrum(h)) for i, (m, h) in enumerate(responses)], FS)
    log("wrote %s and %s" % (os.path.join(args.out, SAMPLES_FILE), args.png))


if __name__ == "__main__":
    main()
