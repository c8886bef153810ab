// Prints, for a full-scale 5 kHz sine at 44.1 kHz through the power amp at each oversampling
// factor, the strongest alias product relative to the fundamental.
#include "ModulePreparation.h"
#include "QuorlePA.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
// Every frequency below, including the Nyquist limit of 22050 Hz used to spot aliases, is derived
// from this sample rate.
constexpr double rate = 44100.0;
constexpr double tone = 5000.0;

// Level of one frequency in a Hann-windowed signal (Goertzel), linear amplitude.
double levelAt (const std::vector<float>& x, double hz)
{
    // Goertzel evaluates one frequency directly, so hz need not fall on an FFT bin. The Hann
    // window is applied sample by sample inside the recursion.
    const double w = 2.0 * M_PI * hz / rate;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) (n - 1));
        const double s0 = (double) x[i] * window + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // A sine of amplitude A gives a Goertzel magnitude of about A·n/2, and the Hann window's mean
    // gain of 0.5 halves that to A·n/4. Dividing by n·0.25 therefore returns A itself, so the
    // fundamental and the aliases compare as plain amplitudes.
    return std::sqrt (s1 * s1 + s2 * s2 - coeff * s1 * s2) / ((double) n * 0.25);
}

double foldIntoBand (double hz)
{
    double f = std::fmod (hz, rate);
    // This reflects a frequency into 0 to Nyquist. For example, harmonic 5 at 25000 Hz gives an
    // fmod of 25000, which is above 22050, so it folds to 44100 − 25000 = 19100 Hz.
    return f > rate / 2.0 ? rate - f : f;
}
} // namespace

int main()
{
    juce::MessageManager::getInstance();
    std::printf ("5 kHz full-scale sine at 44.1 kHz, default settings\n");
    std::printf ("%-8s %-28s %s\n", "factor", "strongest alias", "level re fundamental");

    // The parameter gets k/3, that is 0, 1/3, 2/3 and 1. The printed factor is 1 << k, giving 1,
    // 2, 4 and 8.
    for (int k = 0; k <= 3; ++k)
    {
        // A fresh amp for each factor keeps filter state from one run out of the next.
        QuorlePA amp;
        prepareModule (amp, (float) rate, 512, true);
        loadModuleValues (amp, { { QuorlePA::oversampling, (float) k / 3.0f } });

        // Two seconds of signal are processed in place, 512 samples at a time. The last block of
        // 88200 samples is the 136-sample remainder, after 172 full blocks.
        std::vector<float> signal ((size_t) rate * 2);
        for (size_t i = 0; i < signal.size(); ++i)
            signal[i] = (float) std::sin (2.0 * M_PI * tone * (double) i / rate);
        for (size_t start = 0; start < signal.size(); start += 512)
            amp.processMonoBlock (signal.data() + start, (int) std::min<size_t> (512, signal.size() - start));
        // Only the second second is measured, so the amp's settling at start-up does not count as
        // distortion.
        const std::vector<float> steady (signal.begin() + (long) rate, signal.end());

        const double fundamental = levelAt (steady, tone);
        double worst = 0.0, worstHz = 0.0;
        int worstHarmonic = 0;
        // For a 5 kHz tone, n = 2 to 4 (10, 15 and 20 kHz) lie below Nyquist and are skipped. The
        // first alias is n = 5, which folds to 19100 Hz.
        for (int n = 2; n <= 60; ++n)
        {
            const double hz = n * tone;
            if (hz < rate / 2.0)
                continue; // a real harmonic, not an alias
            const double folded = foldIntoBand (hz);
            // An alias that lands exactly on a multiple of the tone would be measured together
            // with a true harmonic, so it is left out.
            if (std::fmod (folded, tone) == 0.0)
                continue;
            const double level = levelAt (steady, folded);
            if (level > worst)
            {
                worst = level;
                worstHz = folded;
                worstHarmonic = n;
            }
        }
        char where[64];
        std::snprintf (where, sizeof where, "%.0f Hz (harmonic %d)", worstHz, worstHarmonic);
        // The level is 20·log10 of the worst alias amplitude over the fundamental amplitude, so a
        // negative dB value means the alias is below the tone.
        std::printf ("%-8d %-28s %.1f dB\n", 1 << k, where, 20.0 * std::log10 (worst / fundamental));
    }
    juce::MessageManager::deleteInstance();
    return 0;
}
