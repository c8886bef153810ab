/*
 * Holds a whole processor that is configured by parameter name and prepared once, together with a
 * fixed noise block. Each processOneBlock call restores that block and runs it through the
 * processor, so calls can be timed back to back.
 */
#pragma once

#include "QuorlePowerAmpAudioProcessor.h"

#include <benchmark/benchmark.h>

// The whole processor as a host runs it: 48 kHz stereo, the "4 x 12" cabinet, the given
// oversampling, fed a fixed block of noise.
struct RunningProcessor
{
    static constexpr double rate = 48000.0;

    QuorlePowerAmpAudioProcessor processor;
    juce::AudioBuffer<float> input, buffer;
    juce::MidiBuffer midi;

    RunningProcessor (int factorIndex, int blockSize) : input (2, blockSize), buffer (2, blockSize)
    {
        juce::MessageManager::getInstance();
        // Parameters are matched by name, so a parameter under another name stays at its default.
        for (auto* parameter : processor.getParameters())
        {
            const auto name = parameter->getName (64);
            if (name == "cabType")
                parameter->setValueNotifyingHost (1.0f / 3.0f); // "4 x 12"
            else if (name == "oversampling")
                parameter->setValueNotifyingHost ((float) factorIndex / 3.0f);
        }
        // The parameters are set before prepareToPlay.
        processor.prepareToPlay (rate, blockSize);

        juce::Random random (42);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
    }

    void processOneBlock()
    {
        // processBlock works in place, so the input is copied back before each block.
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
};
