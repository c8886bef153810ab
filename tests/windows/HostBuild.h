#pragma once

#include "VirtualDisplay.h"

#include <juce_core/juce_core.h>

// One build of qpa-host and QuorlePowerAmp: this machine's, or the Windows one run under wine.
// Both are driven through the same command line, so both builds see exactly the same settings.
struct HostBuild
{
    struct Result
    {
        int exitCode = -1;
        juce::String output; // what the host printed to stdout
        juce::String errors; // and to stderr
    };

    juce::String name;
    juce::File host, plugin;
    bool underWine = false;

    static HostBuild linuxBuild();
    static HostBuild windowsBuild();

    bool exists() const { return host.existsAsFile() && plugin.existsAsFile(); }

    // A file as the host sees it: wine maps the root folder to drive Z:.
    juce::String path (const juce::File& file) const;

    // Runs "host <plugin> options...", killed after timeoutSeconds so that a crash cannot hang the run.
    Result run (const juce::StringArray& options, int timeoutSeconds = 180) const;
};

// Wine for one test suite: our prefix, no debugger, no log noise, on a private display (wine
// needs one even for windowless programs). At the end the prefix's wine server and every program
// still running in it are stopped.
class WineSession
{
public:
    WineSession();
    ~WineSession();
    WineSession (const WineSession&) = delete;
    WineSession& operator= (const WineSession&) = delete;

    const VirtualDisplay& display() const { return screen; }

private:
    VirtualDisplay screen;
};
