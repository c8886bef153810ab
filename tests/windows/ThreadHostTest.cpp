// The Windows plug-in under hosts that create, use and close it on threads of their own choosing:
// each scenario of qpa-thread-host (tools/thread-host) runs in a wine process of its own, on a
// private X server, with a time limit, so that a hang or a crash fails its scenario alone.
#include "HostBuild.h"
#include "ThreadHostScenarios.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The host times each of its steps and ends a hang with a report of its threads; this limit
// only catches wine itself hanging, and leaves room for wine's start-up on a loaded machine.
constexpr int processTimeLimitSeconds = 300;

class ThreadHostScenario : public ::testing::TestWithParam<threadhost::Scenario>
{
public:
    static void SetUpTestSuite() { wine = std::make_unique<WineSession>(); }
    static void TearDownTestSuite() { wine.reset(); }

protected:
    static std::unique_ptr<WineSession> wine;
};

std::unique_ptr<WineSession> ThreadHostScenario::wine;
} // namespace

namespace threadhost
{
// Test names show the scenario's name, not its bytes.
void PrintTo (const Scenario& s, std::ostream* out)
{
    *out << s.name;
}
} // namespace threadhost

TEST_P (ThreadHostScenario, PluginComesThrough)
{
    ASSERT_TRUE (wine->display().isRunning()) << wine->display().error();
    const HostBuild host { "Windows", juce::File (QPA_WINDOWS_THREAD_HOST_FILE), juce::File (QPA_WINDOWS_PLUGIN_FILE),
                           true };
    ASSERT_TRUE (host.exists()) << host.host.getFullPathName() << ", " << host.plugin.getFullPathName()
                                << ": run scripts/build-windows.sh";

    const auto result = host.run ({ GetParam().name }, processTimeLimitSeconds);
    EXPECT_EQ (result.exitCode, 0) << "(3: a call hung, 4: a crash, 124: wine hung)\n"
                                   << result.output << result.errors;
    // A host that quits may be ended by its watcher once its exit code is set already.
    EXPECT_FALSE (result.errors.contains ("hang:")) << result.output << result.errors;
}

INSTANTIATE_TEST_SUITE_P (WindowsPlugin, ThreadHostScenario, ::testing::ValuesIn (threadhost::scenarios),
                          [] (const auto& info) { return std::string (info.param.name); });
