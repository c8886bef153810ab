#pragma once

#include <juce_core/juce_core.h>

namespace Varnex
{
// The all-users application-data folder, where the installer puts factory presets and manuals.
// Everything that reads installed data finds it through here, so that tests can point it at a
// folder of their own instead of the machine's.
class CommonApplicationData
{
public:
    // The folder itself, without the company's sub-folder.
    static juce::File getFolder();

    // Replaces the folder for the rest of the process; an empty File restores the system's.
    static void redirectForTests (const juce::File& folder);

private:
    CommonApplicationData() = delete;
};
} // namespace Varnex
