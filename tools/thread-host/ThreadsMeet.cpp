/*
 * Drives one effect from three threads at once. playWhileThreadsMeet sets the rate and block size,
 * resumes the effect and keeps its chunk, then starts an audio thread (playAudio) and a parameter
 * thread (automate), while the calling thread makes random dispatcher calls and pumps its messages
 * until time runs out. The threads share `announced`, which the calling thread writes and the
 * audio thread reads once per block, and `done`, which stops both threads. They also share a
 * Streaks that only the audio thread writes and that is read only after it has been joined.
 */
#include "ThreadsMeet.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace threadhost
{
namespace
{
using Clock = std::chrono::steady_clock;

constexpr int blockSizes[] = { 1, 7, 64, 256, 512, 1024, 4096 };
constexpr float sampleRates[] = { 11025.0f, 22050.0f, 32000.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f };
constexpr int numPrograms = 12;
constexpr int numParameters = 6;
constexpr Vst2::VstInt32 attenuationParameter = 3;
// The largest block is size / 2 + size, so 4096 gives at most 6144 samples, which fits in these
// buffers.
constexpr int longestBlock = 2 * 4096;

// This thread's messages for up to `milliseconds`: JUCE's timers run here.
void pumpFor (int milliseconds)
{
    // Waits until a message arrives or the time runs out (0 returns at once), then drains every
    // queued message.
    MsgWaitForMultipleObjects (0, nullptr, FALSE, (DWORD) milliseconds, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }
}

// Copies the plug-in's chunk into a vector of its own; with no data or a size of zero or less it
// returns an empty vector, and the valid-chunk case then never sets a chunk.
std::vector<char> currentChunk (Vst2::AEffect* effect)
{
    void* data = nullptr;
    const auto size = effect->dispatcher (effect, Vst2::effGetChunk, 0, 0, &data, 0.0f);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const char*> (data);
    return std::vector<char> (bytes, bytes + size);
}

// Counts blocks and tracks runs of non-finite ones: firstBad is -1 until a bad block comes. For
// example finite, bad, bad, finite, bad gives firstBad 1, nonFinite 3 and longest 2.
struct Streaks
{
    long blocks = 0, nonFinite = 0, audible = 0;
    long firstBad = -1, longest = 0, current = 0;

    void add (bool finite)
    {
        if (finite)
            current = 0;
        else
        {
            if (firstBad < 0)
                firstBad = blocks;
            ++nonFinite;
            longest = std::max (longest, ++current);
        }
        ++blocks;
    }
};

bool allFinite (const float* samples, int n)
{
    for (int i = 0; i < n; ++i)
        if (! std::isfinite (samples[i]))
            return false;
    return true;
}

// Blocks around the announced size, one layout after the other, as fast as the plug-in takes them.
void playAudio (Vst2::AEffect* effect, const std::atomic<int>& announced, const std::atomic<bool>& done, Streaks& streaks)
{
    std::vector<float> inLeft (longestBlock), inRight (longestBlock), outLeft (longestBlock), outRight (longestBlock);
    std::minstd_rand random (1);
    double phase = 0.0;
    for (long block = 0; ! done.load(); ++block)
    {
        const int size = announced.load();
        // Picks a size from size / 2 + 1 to size / 2 + size: 512 gives 257 to 768, and 1 always
        // gives 1.
        const int n = std::clamp (size / 2 + (int) (random() % (unsigned) size + 1), 1, longestBlock);
        for (int i = 0; i < n; ++i, phase += 0.0577)
            inLeft[(size_t) i] = inRight[(size_t) i] = 0.5f * (float) std::sin (phase);
        // Zeroing the outputs first means an output channel the plug-in leaves unwritten counts as
        // silent and finite, not as the previous block's samples.
        std::fill (outLeft.begin(), outLeft.begin() + n, 0.0f);
        std::fill (outRight.begin(), outRight.begin() + n, 0.0f);

        float* inputs[] = { inLeft.data(), inRight.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        // Layouts rotate by block: 0 uses separate buffers, 1 passes the output buffers, already
        // holding the input, as inputs, and 2 sends both channels into outLeft.
        switch (block % 3)
        {
            case 1: // in place
                std::copy_n (inLeft.begin(), n, outLeft.begin());
                std::copy_n (inRight.begin(), n, outRight.begin());
                inputs[0] = outLeft.data();
                inputs[1] = outRight.data();
                break;
            case 2: // both outputs in one buffer
                outputs[1] = outLeft.data();
                break;
            default: break;
        }
        effect->processReplacing (effect, inputs, outputs, n);
        streaks.add (allFinite (outLeft.data(), n) && allFinite (outRight.data(), n));
        // A block counts as audible when the left output's last sample is not zero; in layout 2
        // that buffer holds whichever channel the plug-in wrote last.
        if (outLeft[(size_t) n - 1] != 0.0f)
            ++streaks.audible;
        // Alternates Sleep (0), which only yields, with Sleep (1).
        Sleep (block % 2); // a host's pace, about two blocks a millisecond
    }
}

void automate (Vst2::AEffect* effect, const std::atomic<bool>& done)
{
    constexpr float outOfRange[] = { -1.0f, 2.0f, -1.0e6f, 1.0e6f, std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN() };
    std::minstd_rand random (2);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // Every other call sets the attenuation to no number: of the six, it is the value that reaches
    // the output directly (the others pass through the tubes' clamped curves or are rounded).
    for (long call = 0; ! done.load(); ++call)
    {
        const bool attenuationNoNumber = call % 2 == 0;
        // On odd calls the index is random, and half of those values come from the out-of-range
        // table (infinity and NaN included), the other half from [0, 1). A random parameter is
        // then read back each call.
        const auto index = attenuationNoNumber ? attenuationParameter : (Vst2::VstInt32) (random() % numParameters);
        const float value = attenuationNoNumber ? std::numeric_limits<float>::quiet_NaN()
                            : random() % 2 == 0 ? outOfRange[random() % std::size (outOfRange)]
                                                : unit (random);
        effect->setParameter (effect, index, value);
        (void) effect->getParameter (effect, (Vst2::VstInt32) (random() % numParameters));
    }
}
} // namespace

long playWhileThreadsMeet (Vst2::AEffect* effect, double seconds)
{
    auto dispatch = [effect] (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr, float opt) {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    };
    // Starts at 512, the same size as the effSetBlockSize below, so the first blocks match what
    // the plug-in was told.
    std::atomic<int> announced { 512 };
    dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch (Vst2::effSetBlockSize, 0, announced.load(), nullptr, 0.0f);
    dispatch (Vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    // Taken after resuming and before any thread starts, so this chunk reflects the state as set
    // up and not a state touched by the other threads.
    const auto validChunk = currentChunk (effect);

    std::atomic<bool> done { false };
    Streaks streaks;
    std::thread audio ([&] { playAudio (effect, announced, done, streaks); });
    std::thread parameters ([&] { automate (effect, done); });

    std::minstd_rand random (3);
    std::vector<char> junk (200);
    long calls = 0;
    const auto end = Clock::now() + std::chrono::duration<double> (seconds);
    for (; Clock::now() < end; ++calls)
    {
        // Eight cases: 5 suspends, while 6 and 7 both resume, so the effect is resumed twice as
        // often as it is suspended.
        switch (random() % 8)
        {
            case 0: dispatch (Vst2::effSetProgram, 0, (Vst2::VstIntPtr) (random() % numPrograms), nullptr, 0.0f); break;
            case 1:
                if (! validChunk.empty())
                    dispatch (Vst2::effSetChunk, 0, (Vst2::VstIntPtr) validChunk.size(), (void*) validChunk.data(), 0.0f);
                break;
            case 2:
            {
                // Junk chunks are 1 to 200 random bytes, sent with index 0 or 1.
                const auto length = 1 + random() % junk.size();
                for (auto& c : junk)
                    c = (char) random();
                dispatch (Vst2::effSetChunk, (Vst2::VstInt32) (random() % 2), (Vst2::VstIntPtr) length, junk.data(), 0.0f);
                break;
            }
            case 3:
            {
                const int size = blockSizes[random() % std::size (blockSizes)];
                dispatch (Vst2::effSetBlockSize, 0, size, nullptr, 0.0f);
                // The plug-in is told the new size before the audio thread starts making blocks
                // around it.
                announced = size;
                break;
            }
            case 4: dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, sampleRates[random() % std::size (sampleRates)]); break;
            case 5: dispatch (Vst2::effMainsChanged, 0, 0, nullptr, 0.0f); break;
            default: dispatch (Vst2::effMainsChanged, 0, 1, nullptr, 0.0f); break;
        }
        pumpFor ((int) (random() % 4));
    }
    // Both threads are joined before the final suspend and before streaks is read, so nothing
    // writes it while it is printed.
    done = true;
    audio.join();
    parameters.join();
    dispatch (Vst2::effMainsChanged, 0, 0, nullptr, 0.0f);

    std::printf ("%ld blocks (%ld audible), %ld calls of the GUI thread; %ld blocks not finite", streaks.blocks, streaks.audible, calls,
                 streaks.nonFinite);
    if (streaks.nonFinite > 0)
        std::printf (", the first at block %ld, at most %ld in a row", streaks.firstBad, streaks.longest);
    std::printf ("\n");
    return streaks.nonFinite;
}
} // namespace threadhost
