// Host automation arrives on the host's threads while the editor's timer runs on the message
// thread: the flags and values are handed over without a lock, and nothing may be lost. Run
// under ThreadSanitizer (QPA_TSAN) this also proves the hand-over free of data races.
#include "EditorTestSupport.h"

#include <atomic>
#include <thread>

using namespace EditorTest;

namespace
{
struct EditorConcurrency : EditorFixture
{
};
} // namespace

TEST_F (EditorConcurrency, AutomationWhileTheTimerRunsEndsShownInTheControls)
{
    auto& e = openEditor();
    ParameterChangeCounter writes (*processor);
    std::atomic<bool> done { false };
    std::atomic<bool> ticking { false };
    constexpr int rounds = 4000;

    std::thread host ([this, &done, &ticking] {
        // On a loaded machine the writes could all land before the first tick.
        while (! ticking)
            std::this_thread::yield();
        juce::Random random (7);
        for (int i = 0; i < rounds; ++i)
        {
            automate (processor->volumeParameter(), random.nextFloat());
            automate (processor->attenParameter(), random.nextFloat());
            automate (processor->cabTypeParameter(), (float) random.nextInt (4) / 3.0f);
            automate (processor->onBypassParameter(), random.nextBool() ? 1.0f : 0.0f);
            automate (processor->inputBoostParameter(), (float) random.nextInt (4) / 3.0f);
            automate (processor->oversamplingParameter(), (float) random.nextInt (4) / 3.0f);
        }
        automate (processor->volumeParameter(), 0.3f);
        automate (processor->cabTypeParameter(), 1.0f);
        automate (processor->onBypassParameter(), 0.0f);
        done = true;
    });

    int ticks = 0;
    while (! done)
    {
        e.timerCallback();
        ++ticks;
        ticking = true;
    }
    host.join();

    // The last values are shown after at most one more tick, and the editor wrote nothing.
    e.timerCallback();
    EXPECT_GT (ticks, 0);
    EXPECT_EQ (writes.changes.load(), 6 * rounds + 3) << "only the host wrote";
    EXPECT_FLOAT_EQ ((float) e.volumeKnob_->getValue(), 0.3f);
    EXPECT_DOUBLE_EQ (e.cabSelectKnob_->getValue(), 3.0);
    EXPECT_FALSE (e.onSwitch_->getToggleState());
    EXPECT_FALSE (processor->peekEditorFlags().controlsNeedSync);
}
