// Thread safety: the audio thread processes 500 blocks and sets parameter values between them,
// while another thread sets random parameters through setValueNotifyingHost and a third reads
// values and texts, as hosts' automation, GUI and audio threads do. The output stays clean;
// in the ThreadSanitizer build (-DQPA_TSAN=ON, which instruments the hosted plug-in too) every
// data race between these threads is reported.
#include "ValidationSupport.h"

#include <atomic>
#include <thread>

using namespace qpavalid;

namespace
{
struct ValidationThreads : ValidationTest
{
};
} // namespace

TEST_F (ValidationThreads, AutomationFromTwoThreadsWhileAudioRuns)
{
    constexpr int blockSize = 256;
    constexpr int numBlocks = 500;
    prepareOrFail (*plugin, 2, 48000.0, blockSize);
    std::atomic<bool> audioDone { false };
    std::atomic<int> dirtyBlocks { 0 };
    std::atomic<int> hostChanges { 0 };
    Watchdog watchdog (std::chrono::seconds (180), "automation from two threads while audio runs");

    std::thread audioThread ([&] {
        Random random (seed);
        juce::AudioBuffer<float> audio (2, blockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float v = 0.8f * (random.unit() - 0.5f);
                audio.setSample (0, i, v);
                audio.setSample (1, i, v);
            }
            for (int k = random.between (0, 2); k > 0; --k)
                parameter (random.between (0, numParameters - 1)).setValue (random.unit());
            processInPlace (*plugin, audio, fixedBlocks (blockSize));
            if (! analyse (audio).clean())
                ++dirtyBlocks;
        }
        audioDone = true;
    });

    std::thread automationThread ([&] {
        Random random (seed + 1);
        while (! audioDone)
        {
            parameter (random.between (0, numParameters - 1)).setValueNotifyingHost (random.unit());
            ++hostChanges;
            std::this_thread::yield();
        }
    });

    std::thread readerThread ([&] {
        Random random (seed + 2);
        while (! audioDone)
        {
            auto& p = parameter (random.between (0, numParameters - 1));
            (void) p.getValue();
            (void) p.getCurrentValueAsText();
            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
    });

    audioThread.join();
    automationThread.join();
    readerThread.join();

    EXPECT_EQ (dirtyBlocks.load(), 0) << "blocks with non-finite or subnormal output";
    EXPECT_GT (hostChanges.load(), 0);

    // Still working afterwards: settled values process cleanly.
    for (int i = 0; i < numParameters; ++i)
        parameter (i).setValueNotifyingHost (parameter (i).getDefaultValue());
    prepareOrFail (*plugin, 2, 48000.0, blockSize);
    auto audio = makeGuitarSignal (2, 48000.0, 0.25);
    processInPlace (*plugin, audio, fixedBlocks (blockSize));
    const auto report = analyse (audio);
    EXPECT_TRUE (report.clean()) << report.describe();
    EXPECT_GT (report.peak, 1.0e-3f);
}
