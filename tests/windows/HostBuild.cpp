/*
 * Describes each build of the host and plug-in and runs that host as a child process under a time
 * limit, directly or through wine, keeping stdout and stderr apart. WineSession prepares wine's
 * environment for a suite and stops the prefix's server when it ends.
 */
#include "HostBuild.h"

#include <cstdlib>

HostBuild HostBuild::linuxBuild()
{
    return { "Linux", juce::File (QPA_LINUX_HOST_FILE), juce::File (QPA_PLUGIN_FILE), false };
}

HostBuild HostBuild::windowsBuild()
{
    return { "Windows", juce::File (QPA_WINDOWS_HOST_FILE), juce::File (QPA_WINDOWS_PLUGIN_FILE), true };
}

juce::String HostBuild::path (const juce::File& file) const
{
    const auto full = file.getFullPathName();
    // For example, /tmp/a.wav becomes Z:\tmp\a.wav.
    return underWine ? "Z:" + full.replaceCharacter ('/', '\\') : full;
}

HostBuild::Result HostBuild::run (const juce::StringArray& options, int timeoutSeconds) const
{
    // stderr goes to a file of its own, so that stdout stays exactly what the host printed.
    juce::TemporaryFile errorFile (".txt");
    // The inner shell takes the error file as $1, shifts it off and execs the rest with stderr
    // redirected; timeout ends the host after timeoutSeconds and kills it 10 s later if it is
    // still running.
    juce::StringArray command { "sh", "-c", "f=$1; shift; exec \"$@\" 2>\"$f\"", "sh", errorFile.getFile().getFullPathName(),
                                "timeout", "-k", "10", juce::String (timeoutSeconds) };
    if (underWine)
        command.add ("wine");
    command.add (host.getFullPathName());
    command.add (path (plugin));
    command.addArray (options);

    Result result;
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
    {
        result.output = "cannot start " + command.joinIntoString (" ");
        return result;
    }
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (10000);
    result.exitCode = (int) process.getExitCode();
    result.errors = errorFile.getFile().loadFileAsString();
    return result;
}

WineSession::WineSession()
{
    setenv ("WINEPREFIX", QPA_WINE_PREFIX, 1);
    setenv ("WINEARCH", "win64", 1);
    setenv ("WINEDEBUG", "-all", 1);
    setenv ("WINEDLLOVERRIDES", "winedbg.exe=d;mscoree=d;mshtml=d", 1);
    // Without a running private screen, the inherited DISPLAY stays.
    if (screen.isRunning())
        setenv ("DISPLAY", screen.name().toRawUTF8(), 1);
}

WineSession::~WineSession()
{
    juce::ChildProcess process;
    // wineserver -k stops the prefix's server and its programs; timeout caps that at 30 s.
    if (process.start (juce::StringArray { "timeout", "-k", "5", "30", "wineserver", "-k" }, 0))
        process.waitForProcessToFinish (40000);
}
