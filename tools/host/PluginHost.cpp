/*
 * Wraps JUCE's VST2 hosting with the steps the command-line host needs: load a module, read its
 * raw identity, prepare and run it block by block, and move audio in and out of WAV files.
 * loadVst2 gives an instance, prepare fixes its layout and rate, and render then processes a whole
 * buffer in place. readVst2Identity and parameterByName inspect the loaded instance. pumpMessages
 * keeps the message loop running for editor work between those calls.
 */
#include "PluginHost.h"

#include "Vst2Interface.h"

#include <cmath>

namespace qpahost
{
std::unique_ptr<juce::AudioPluginInstance> loadVst2 (const juce::File& module, double sampleRate, int blockSize,
                                                     juce::String& error)
{
    juce::VSTPluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, module.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST2 plug-in found in " + module.getFullPathName();
        return nullptr;
    }
    // Only the first plug-in type the module exposes is loaded; on failure the instance is null
    // and the error comes from JUCE.
    return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
}

namespace
{
juce::String dispatchString (Vst2::AEffect& effect, int opcode)
{
    // A zeroed 256-byte buffer gives the plug-in room to write, and the result ends at the first
    // zero byte.
    char text[256] = {};
    effect.dispatcher (&effect, opcode, 0, 0, text, 0.0f);
    return juce::String::fromUTF8 (text);
}
} // namespace

Vst2Identity readVst2Identity (juce::AudioPluginInstance& instance)
{
    Vst2Identity id;
    auto* effect = static_cast<Vst2::AEffect*> (instance.getPlatformSpecificData());
    // For anything that is not a VST2 effect the identity comes back with its default values.
    if (effect == nullptr || effect->magic != Vst2::kEffectMagic)
        return id;

    id.effectName = dispatchString (*effect, Vst2::effGetEffectName);
    id.productName = dispatchString (*effect, Vst2::effGetProductString);
    id.vendorName = dispatchString (*effect, Vst2::effGetVendorString);
    id.uniqueId = effect->uniqueID;
    id.version = effect->version;
    id.vendorVersion = (int) effect->dispatcher (effect, Vst2::effGetVendorVersion, 0, 0, nullptr, 0.0f);
    id.category = (int) effect->dispatcher (effect, Vst2::effGetPlugCategory, 0, 0, nullptr, 0.0f);
    id.numParams = effect->numParams;
    id.numPrograms = effect->numPrograms;
    id.numInputs = effect->numInputs;
    id.numOutputs = effect->numOutputs;
    id.flags = effect->flags;
    id.initialDelay = effect->initialDelay;
    id.tailSize = (int) effect->dispatcher (effect, Vst2::effGetTailSize, 0, 0, nullptr, 0.0f);
    // effCanDo needs a writable char buffer, so the query string is copied into a local array.
    char canDo[] = "receiveVstMidiEvent";
    id.midiCanDo = (int) effect->dispatcher (effect, Vst2::effCanDo, 0, 0, canDo, 0.0f);
    return id;
}

bool prepare (juce::AudioPluginInstance& instance, int numChannels, double sampleRate, int blockSize)
{
    // Resources are released first so the layout and rate can change on an instance that may
    // already be prepared.
    instance.releaseResources();
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    // Input and output use the same set; false means the plug-in rejects that layout and nothing
    // is prepared.
    if (! instance.setBusesLayout (layout))
        return false;
    instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);
    return true;
}

void render (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, int blockSize)
{
    // The work buffer has room for the widest of the audio and the plug-in's buses, so a plug-in
    // with more channels than the audio gets silent extra channels.
    const int channels = juce::jmax (audio.getNumChannels(),
                                     instance.getTotalNumInputChannels(),
                                     instance.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        // The last block is shorter: 1000 samples at block 256 run as 256, 256, 256 and 232.
        const int n = juce::jmin (blockSize, audio.getNumSamples() - start);
        // With avoidReallocating true, shrinking for the last block reuses the same memory.
        block.setSize (channels, n, false, false, true);
        block.clear();
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, audio, ch, start, n);
        instance.processBlock (block, midi);
        // Only the audio's own channels are copied back, so output on the plug-in's extra channels
        // is dropped.
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            audio.copyFrom (ch, start, block, ch, 0, n);
    }
}

juce::AudioBuffer<float> makeTestSignal (int numChannels, double sampleRate, double seconds, float peak)
{
    // For example, 3 s at 48000 Hz gives 144000 samples.
    const int length = (int) std::lround (seconds * sampleRate);
    juce::AudioBuffer<float> audio (numChannels, length);
    const double chord[] = { 82.41, 123.47, 164.81, 207.65 }; // an open E chord's lower voices
    // The fixed seed makes the noise, and so the whole signal, the same on every run.
    juce::Random random (1234);

    for (int i = 0; i < length; ++i)
    {
        const double t = (double) i / sampleRate;
        const double sinceNote = std::fmod (t, 1.0);
        // The chord restarts every second. Each note ramps up over the first 2 ms (sinceNote times
        // 500 reaches 1 at 0.002 s) and then decays with exp(-3t).
        const double envelope = std::exp (-3.0 * sinceNote) * std::min (1.0, sinceNote * 500.0);
        double sample = 0.0;
        for (size_t v = 0; v < std::size (chord); ++v)
            sample += std::sin (2.0 * juce::MathConstants<double>::pi * chord[v] * t) / (double) (v + 1);
        // The weighted sum can reach about 2.08, which halves to about 1.04 before scaling by
        // peak; the noise adds at most ±0.005.
        sample = sample * 0.5 * envelope + 0.01 * (random.nextDouble() - 0.5);
        for (int ch = 0; ch < numChannels; ++ch)
            audio.setSample (ch, i, (float) (sample * peak));
    }
    return audio;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // createOutputStream writes after any existing content, so the old file is removed first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    // Ownership passes only once the writer exists; on the failure path above, stream still frees
    // itself.
    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate)
{
    juce::AudioFormatManager formats;
    // Every basic format is registered, so the input can be any format JUCE reads by default, not
    // only WAV.
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return false;
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    sampleRate = reader->sampleRate;
    // The buffer is resized to the whole file first, so the read fills it from sample 0 to the
    // end.
    return reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
}

void pumpMessages (int milliseconds)
{
    // Messages are dispatched in 10 ms slices until the deadline; zero milliseconds dispatches
    // nothing.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

juce::AudioProcessorParameter* parameterByName (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}
} // namespace qpahost
