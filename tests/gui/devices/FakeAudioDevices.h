#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

// Audio devices that exist only in memory, so that the device settings panel can be driven
// against a real AudioDeviceManager without any sound system.
namespace FakeAudio
{
struct DeviceDescription
{
    juce::String name;
    juce::StringArray inputs;
    juce::StringArray outputs;
    juce::Array<double> sampleRates { 44100.0, 48000.0, 96000.0 };
    juce::Array<int> bufferSizes { 128, 256, 512 };
    int defaultBufferSize = 256;
    bool hasControlPanel = false;
    juce::String openError; // open() fails with this when set
};

// Counts what the manager and the panel asked of the devices.
struct Counters
{
    int scans = 0;
    int opens = 0;
    int closes = 0;
    int controlPanelsShown = 0;
};

class Device : public juce::AudioIODevice
{
public:
    Device (const DeviceDescription& output, const DeviceDescription& input, const juce::String& typeName, Counters&);
    ~Device() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;
    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start (juce::AudioIODeviceCallback*) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override;
    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override;
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;
    bool hasControlPanel() const override;
    bool showControlPanel() override;

    // Runs one callback of the current buffer size with silent inputs and returns the output.
    juce::AudioBuffer<float> render();

    const juce::String outputName, inputName;

private:
    const DeviceDescription output, input;
    Counters& counters;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::BigInteger activeInputs, activeOutputs;
    double rate = 0.0;
    int bufferSize = 0;
    juce::String lastError;
};

// A device type over a list of devices. A device with inputs appears in the input list, one
// with outputs in the output list; a type without separate inputs and outputs lists every
// device in both.
class DeviceType : public juce::AudioIODeviceType
{
public:
    DeviceType (const juce::String& name, bool separateInputsAndOutputs, std::vector<DeviceDescription> devices,
                Counters&);

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice*, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override;
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                       const juce::String& inputDeviceName) override;

    // A device plugged in or pulled out: the type tells its listeners, as a real one would.
    void plugIn (const DeviceDescription&);
    void pullOut (const juce::String& name);

private:
    const DeviceDescription* find (const juce::String& name) const;

    const bool separate;
    std::vector<DeviceDescription> devices;
    Counters& counters;
};
} // namespace FakeAudio
