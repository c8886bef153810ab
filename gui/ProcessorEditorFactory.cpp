// The processor's one reference to its editor. It lives beside the editor library, so that the
// processor library builds without the GUI and the GUI depends on the processor in one
// direction only; every program that links qpa_gui gets it (see gui/CMakeLists.txt).
#include "QuorlePowerAmpAudioProcessor.h"
#include "QuorlePowerAmpAudioProcessorEditor.h"

juce::AudioProcessorEditor* QuorlePowerAmpAudioProcessor::createEditor()
{
    // The plug-in client owns the editor and deletes it before the processor.
    return new QuorlePowerAmpAudioProcessorEditor (*this);
}
