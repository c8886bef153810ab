// Writes the factory presets into a folder (resources/presets in the source tree):
//   qpa-make-factory-presets <folder>
#include "FactoryPresetBank.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: qpa-make-factory-presets <folder>\n";
        return 2;
    }

    // The processor's timers and parameters expect a message manager.
    juce::ScopedJuceInitialiser_GUI juce;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! FactoryPresetBank::writeAll (folder))
    {
        std::cerr << "could not write the presets into " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& entry : FactoryPresetBank::entries())
        std::cout << FactoryPresetBank::presetFileIn (folder, entry).getFullPathName() << "\n";
    return 0;
}
