// Test entry point: JUCE needs its message manager before any component, timer or broadcaster exists.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // Without a DISPLAY JUCE would try ":0", which may be another test's private Xvfb that is
    // about to go away. Tests that need a display run under tests/gui/run-with-xvfb.sh.
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        setenv ("DISPLAY", ":none", 1);
    juce::MessageManager::getInstance();
    const int result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    return result;
}
