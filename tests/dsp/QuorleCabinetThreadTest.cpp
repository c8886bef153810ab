#include "ModulePreparation.h"
#include "QuorleCabinet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
void prepare (QuorleCabinet& cabinet, float rate, int type, int blockSize)
{
    prepareModule (cabinet, rate, blockSize, true);
    loadModuleValues (cabinet, { { QuorleCabinet::onBypass, 1.0f }, { QuorleCabinet::cabType, (float) type / 3.0f } });
}

std::vector<float> impulseResponseAfterSilence (QuorleCabinet& cabinet, int length)
{
    std::vector<float> silence (256);
    for (int block = 0; block < 100; ++block) // the ring's earlier products run out
    {
        std::fill (silence.begin(), silence.end(), 0.0f);
        cabinet.processMonoBlock (silence.data(), 256);
    }
    std::vector<float> x ((size_t) length, 0.0f);
    x[0] = 1.0f;
    for (int pos = 0; pos < length; pos += 256)
        cabinet.processMonoBlock (x.data() + pos, std::min (256, length - pos));
    return x;
}

// Host threads change "cabType" (and reload it on a second thread at the same time) and
// "onBypass" while the audio thread processes. Run under ThreadSanitizer this must be
// race-free; in any build the cabinet must end with a whole response and a crossfade
// state that agrees with its on flag.
TEST (QuorleCabinetThreads, ParameterChangesWhileTheAudioThreadProcesses)
{
    QuorleCabinet cabinet;
    prepare (cabinet, 48000.0f, QuorleCabinet::CabinetType::fourByTwelve, 64);

    std::atomic<bool> stopAudio { false };
    std::atomic<long> blocks { 0 };
    std::atomic<bool> allFinite { true };
    std::thread audio ([&] {
        std::vector<float> left (64), right (64);
        double phase = 0.0;
        while (! stopAudio.load())
        {
            for (int i = 0; i < 64; ++i, phase += 0.03)
            {
                left[(size_t) i] = 0.5f * (float) std::sin (phase);
                right[(size_t) i] = 0.5f * (float) std::cos (phase);
            }
            cabinet.processStereoBlock (left.data(), right.data(), 64);
            for (int i = 0; i < 64; ++i)
                if (! std::isfinite (left[(size_t) i]) || std::abs (left[(size_t) i]) > 10.0f)
                    allFinite = false;
            ++blocks;
        }
    });

    std::thread typeChanges ([&] {
        for (int i = 0; i < 40; ++i)
        {
            cabinet.setParameter (QuorleCabinet::cabType, (float) (i % 4) / 3.0f);
            cabinet.updateParameter (QuorleCabinet::cabType);
        }
    });
    std::thread reloads ([&] {
        for (int i = 0; i < 40; ++i)
            cabinet.updateParameter (QuorleCabinet::cabType);
    });
    std::thread switches ([&] {
        for (int i = 0; i < 200; ++i)
        {
            cabinet.setParameter (QuorleCabinet::onBypass, i % 2 == 0 ? 0.0f : 1.0f);
            cabinet.updateParameter (QuorleCabinet::onBypass);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    typeChanges.join();
    reloads.join();
    switches.join();
    const long blocksAtEnd = blocks.load();
    while (blocks.load() < blocksAtEnd + 200) // lets every fade finish (2048 samples)
        std::this_thread::yield();
    stopAudio = true;
    audio.join();

    EXPECT_TRUE (allFinite);
    EXPECT_TRUE (cabinet.isOn());
    EXPECT_EQ (cabinet.getCrossfadeState(), CrossfadeState::Active);

    // A final load on this thread; the engines must hold exactly that response.
    cabinet.setParameter (QuorleCabinet::cabType, (float) QuorleCabinet::CabinetType::bass / 3.0f);
    cabinet.updateParameter (QuorleCabinet::cabType);
    const auto out = impulseResponseAfterSilence (cabinet, 4096);

    QuorleCabinet fresh;
    prepare (fresh, 48000.0f, QuorleCabinet::CabinetType::bass, 64);
    const auto expected = impulseResponseAfterSilence (fresh, 4096);
    for (int i = 0; i < 4096; ++i)
        ASSERT_NEAR (out[(size_t) i], expected[(size_t) i], 1e-7) << "i = " << i;
}
} // namespace
