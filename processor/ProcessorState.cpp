#include "QuorlePowerAmpAudioProcessor.h"

// Host state: the patch XML arrives with the preset and state formats.
void QuorlePowerAmpAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void QuorlePowerAmpAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock&) {}
void QuorlePowerAmpAudioProcessor::setStateInformation (const void*, int) {}
void QuorlePowerAmpAudioProcessor::setCurrentProgramStateInformation (const void*, int) {}
