#include "QuorlePowerAmpAudioProcessor.h"

#include "PatchXmlInput.h"

// Host state: the full-state patch, or the current program alone.
void QuorlePowerAmpAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (*createStateXml (false), destData);
}

void QuorlePowerAmpAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (*createProgramXml(), destData);
}

// A block that does not decode to XML still replaces the last state, and changes nothing else.
void QuorlePowerAmpAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    lastState = PatchXmlInput::xmlFromStateBlock (data, sizeInBytes);
    if (lastState != nullptr)
        loadFullStateXml (*lastState);
}

void QuorlePowerAmpAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    lastState = PatchXmlInput::xmlFromStateBlock (data, sizeInBytes);
    if (lastState != nullptr)
        readProgramXml (*lastState);
}
