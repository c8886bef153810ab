"""Physical models of the three cabinets, as recorded by a close microphone in a room.

A response is the sum of acoustic paths (the direct sound, the other drivers of the
cabinet, the open back's rear wave, floor and wall reflections) and a diffuse room tail,
all heard through the driver and enclosure: suspension resonance and low-end roll-off,
baffle and box resonances, the cone's break-up peaks and dips, and the steep top-end
roll-off of a guitar or bass speaker.

Each model leaves free the parameters that the fit adjusts:
  cutoff - the corner of the top-end roll-off (Hz): sets how much the energy spreads
           around the initial peak;
  tail   - the level of the room tail: sets how long the response holds its energy;
  low    - the low-frequency shelf (dB), for the bass cabinet only: sets its DC gain.
"""

from dsp_blocks import FS, Biquad, add_into, decaying_noise, impulse


def ms(milliseconds):
    return milliseconds * FS / 1000.0


class CabinetModel:
    name = ""
    label = ""
    seed = 0
    # Reflections: (delay in ms, gain, low-pass corner in Hz of the reflected sound).
    reflections = []
    tail_start_ms = 5.0
    tail_t60 = 0.15
    initial = {}

    def acoustic_paths(self, length):
        paths = impulse(length)
        for delay, gain, corner in self.reflections:
            filtered = Biquad.first_order_lowpass(corner).process(impulse(600))
            add_into(paths, filtered, ms(delay), gain)
        return paths

    def room_tail(self, length):
        return decaying_noise(length, self.seed, int(ms(self.tail_start_ms)), self.tail_t60, int(ms(3.0)))

    def sections(self, params):
        raise NotImplementedError


class OpenBack1x12(CabinetModel):
    """A 1 x 12 open-back combo cabinet: the rear wave cancels the low end (dipole
    roll-off) and returns from the wall behind the cabinet, inverted and muffled."""

    name = "1 x 12"
    label = "1x12 open back"
    seed = 112
    reflections = [
        (0.10, 0.45, 5000.0),  # outer cone zones, reached later from the voice coil
        (0.21, 0.35, 3500.0),
        (0.33, 0.25, 2500.0),
        (2.6, -0.38, 1200.0),  # rear wave off the wall behind the cabinet
        (4.4, 0.26, 4000.0),   # floor
        (6.9, -0.08, 900.0),   # rear wave, second bounce
        (8.3, -0.10, 2500.0),  # side wall
        (12.4, 0.09, 1500.0),  # ceiling
        (16.1, -0.07, 1000.0), # far wall
    ]
    tail_start_ms = 5.0
    tail_t60 = 0.16
    initial = {"cutoff": 5000.0, "tail": 0.01}

    def sections(self, params):
        cutoff = params["cutoff"]
        return [
            Biquad.highpass(95.0, 1.1),             # driver resonance in free air
            Biquad.first_order_highpass(150.0),     # open-back cancellation
            Biquad.peak(455.0, 3.0, 7.0),           # baffle and box mid hump
            Biquad.peak(1150.0, 2.0, -4.0),         # cone dip
            Biquad.peak(2300.0, 2.2, 4.0),          # presence
            Biquad.peak(3700.0, 3.0, 3.0),          # cone break-up peak
            Biquad.peak(6800.0, 2.5, -9.0),         # break-up notch
            Biquad.lowpass(cutoff, 0.75),           # top-end roll-off
            Biquad.lowpass(cutoff * 1.25, 0.55),
        ]


class ClosedBack4x12(CabinetModel):
    """A closed-back 4 x 12 cabinet: a sealed-box low-end bump, the other three drivers
    arriving a fraction of a millisecond later off axis, a strong upper-mid presence
    peak and the break-up dip above it."""

    name = "4 x 12"
    label = "4x12 closed back"
    seed = 412
    reflections = [
        (0.28, 0.16, 2500.0),  # neighbouring driver beside
        (0.45, 0.12, 2200.0),  # neighbouring driver below
        (0.62, 0.09, 1800.0),  # diagonal driver
        (3.6, 0.20, 3500.0),   # floor
        (7.5, -0.08, 2000.0),  # wall
    ]
    tail_start_ms = 4.0
    tail_t60 = 0.12
    initial = {"cutoff": 5800.0, "tail": 0.01}

    def sections(self, params):
        cutoff = params["cutoff"]
        return [
            Biquad.highpass(80.0, 1.25),            # sealed-box resonance
            Biquad.peak(120.0, 1.0, 2.0),           # low-end thump
            Biquad.peak(190.0, 5.0, 1.5),           # panel resonance
            Biquad.peak(650.0, 1.0, -2.0),          # mid scoop
            Biquad.peak(1700.0, 2.0, 2.0),
            Biquad.peak(3360.0, 2.2, 8.0),          # presence peak
            Biquad.peak(4700.0, 3.5, -7.0),         # break-up dip
            Biquad.peak(5500.0, 4.0, 3.0),
            Biquad.lowpass(cutoff, 0.85),           # top-end roll-off
            Biquad.lowpass(cutoff * 1.2, 0.6),
        ]


class BassCabinet(CabinetModel):
    """A bass cabinet without tweeter: a box resonance near 100 Hz, a shallow roll-off
    below it that the room's pressure gain partly fills, cone growl and break-up in the
    low kHz, and an early top-end roll-off."""

    name = "Bass"
    label = "bass cabinet"
    seed = 215
    reflections = [
        (1.3, 0.25, 1500.0),   # floor, the cabinet standing on it
        (8.0, -0.12, 800.0),   # wall
        (11.5, 0.06, 600.0),   # ceiling
    ]
    tail_start_ms = 4.5
    tail_t60 = 0.2
    initial = {"cutoff": 3000.0, "tail": 0.01, "low": -8.0}

    def sections(self, params):
        cutoff = params["cutoff"]
        return [
            Biquad.low_shelf(45.0, params["low"], 0.7),  # roll-off below the tuning, room gain
            Biquad.peak(112.0, 1.0, 9.0),           # box resonance
            Biquad.peak(320.0, 1.2, -3.0),
            Biquad.peak(850.0, 1.8, 1.0),           # growl
            Biquad.peak(1700.0, 3.0, 2.0),          # cone break-up
            Biquad.peak(2500.0, 3.0, -6.0),
            Biquad.lowpass(cutoff, 0.8),            # top-end roll-off
            Biquad.lowpass(cutoff * 1.2, 0.6),
        ]


MODELS = [OpenBack1x12(), ClosedBack4x12(), BassCabinet()]
