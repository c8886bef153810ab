// The command-line host as a user runs it: its help, what --info shows after a state is loaded,
// its editor window.
#include "PluginHost.h"
#include "VirtualDisplay.h"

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

ToolRun runCommand (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return {};
    ToolRun result;
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    result.exitCode = (int) process.getExitCode();
    return result;
}

ToolRun runHostTool (const juce::StringArray& arguments)
{
    juce::StringArray command { hostTool().getFullPathName() };
    command.addArray (arguments);
    return runCommand (command);
}

// A folder removed with its contents when the object goes.
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
    const juce::File folder = juce::File::createTempFile ("home");
};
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

// On a display where no window manager ever ran, the atoms of its window properties do not exist:
// the host's window and the plug-in's editor inside it make requests the server refuses, which
// must cost nothing.
TEST (HostTool, OpensTheEditorOnADisplayNoWindowManagerEverRanOn)
{
    const VirtualDisplay display;
    ASSERT_TRUE (display.isRunning()) << display.error();
    const ScratchFolder home; // the editor's settings go there, not to the user's

    const auto result = runCommand ({ "env", "DISPLAY=" + display.name(), "HOME=" + home.folder.getFullPathName(),
                                      hostTool().getFullPathName(), pluginFile().getFullPathName(), "--editor", "300" });
    EXPECT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("editor: opened")) << result.output;
}
