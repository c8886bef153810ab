// The command-line host as a user runs it: its help, and what --info shows after a state is loaded.
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
juce::File pluginFile() { return juce::File (QPA_PLUGIN_FILE); }
juce::File hostTool() { return juce::File (QPA_HOST_TOOL_FILE); }

struct ToolRun
{
    int exitCode = -1;
    juce::String output;
};

ToolRun runHostTool (const juce::StringArray& arguments)
{
    juce::StringArray command { hostTool().getFullPathName() };
    command.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (command))
        return {};
    ToolRun run;
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    run.exitCode = (int) process.getExitCode();
    return run;
}
} // namespace

TEST (HostTool, PrintsItsHelpWithOrWithoutAPlugin)
{
    ASSERT_TRUE (hostTool().existsAsFile()) << hostTool().getFullPathName();
    const juce::StringArray invocations[] = { { "--help" }, { pluginFile().getFullPathName(), "--help" } };
    for (const auto& arguments : invocations)
    {
        const auto run = runHostTool (arguments);
        EXPECT_EQ (run.exitCode, 0) << arguments.joinIntoString (" ") << "\n"
                                    << run.output;
        EXPECT_TRUE (run.output.contains ("usage: qpa-host")) << arguments.joinIntoString (" ") << "\n"
                                                              << run.output;
    }
}

TEST (HostTool, InfoShowsTheParametersOfTheLoadedState)
{
    juce::String error;
    auto plugin = qpahost::loadVst2 (pluginFile(), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;

    // A state whose every parameter is away from its default.
    for (auto* parameter : plugin->getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    juce::TemporaryFile stateFile (".state");
    ASSERT_TRUE (stateFile.getFile().replaceWithData (state.getData(), state.getSize()));

    const auto run = runHostTool ({ pluginFile().getFullPathName(), "--load-state", stateFile.getFile().getFullPathName(), "--info" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // The same lines the host prints, read back from the plug-in that made the state.
    for (auto* parameter : plugin->getParameters())
    {
        const auto line = "  " + juce::String (parameter->getParameterIndex()) + " " + parameter->getName (64) + " = "
                          + juce::String (parameter->getValue()) + " (" + parameter->getCurrentValueAsText() + ")";
        EXPECT_TRUE (run.output.contains (line)) << line << "\n"
                                                 << run.output;
    }
}
