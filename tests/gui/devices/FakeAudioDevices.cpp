/*
 * In-memory audio devices and a device type over a list of descriptions, so an AudioDeviceManager
 * can open, close and play devices with no sound system. DeviceType finds descriptions by name and
 * builds a Device from one output and one input description, filling a missing side with an
 * unnamed, empty one. Device reads its rates, buffer sizes and default size from the output
 * description when that has a name, else from the input one, and records every open, close, scan
 * and control-panel request in the shared Counters. plugIn and pullOut change the list and notify
 * the type's listeners. render() runs the started callback once so a test can read what it wrote.
 */
#include "FakeAudioDevices.h"

#include <algorithm>
#include <utility>

namespace FakeAudio
{
namespace
{
// Clears every bit at or above available, so only channels the device has stay active. Example:
// wanted 0b1111 with 2 available has highest bit 3, so 3 + 1 - 2 = 2 bits from bit 2 are cleared,
// giving 0b0011; jmax keeps the length at zero when wanted already fits.
juce::BigInteger limitTo (const juce::BigInteger& wanted, int available)
{
    auto bits = wanted;
    bits.setRange (available, juce::jmax (0, bits.getHighestBit() + 1 - available), false);
    return bits;
}
} // namespace

// The device takes the output's name, or the input's when the output has none; both names are kept
// for getIndexOfDevice.
Device::Device (const DeviceDescription& out, const DeviceDescription& in, const juce::String& typeName, Counters& c)
    : juce::AudioIODevice (out.name.isNotEmpty() ? out.name : in.name, typeName),
      outputName (out.name),
      inputName (in.name),
      output (out),
      input (in),
      counters (c)
{
}

Device::~Device() { close(); }

juce::StringArray Device::getOutputChannelNames() { return output.outputs; }
juce::StringArray Device::getInputChannelNames() { return input.inputs; }

juce::Array<double> Device::getAvailableSampleRates()
{
    // An output description without a name means the device has no output side, so the input
    // description supplies the rates.
    return output.name.isNotEmpty() ? output.sampleRates : input.sampleRates;
}

juce::Array<int> Device::getAvailableBufferSizes()
{
    return output.name.isNotEmpty() ? output.bufferSizes : input.bufferSizes;
}

int Device::getDefaultBufferSize() { return output.name.isNotEmpty() ? output.defaultBufferSize : input.defaultBufferSize; }

juce::String Device::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                           double sampleRate, int bufferSizeSamples)
{
    // Reopening an open device closes it first, so that close is counted before the new open.
    close();
    ++counters.opens;

    // The output's error takes precedence over the input's; on an error the open is still counted
    // but the device stays closed.
    lastError = output.openError.isNotEmpty() ? output.openError : input.openError;
    if (lastError.isNotEmpty())
        return lastError;

    const auto rates = getAvailableSampleRates();
    const auto sizes = getAvailableBufferSizes();
    // Unsupported requests fall back instead of failing: the rate to the first listed one, the
    // size to the default, so 88200 against the default list opens at 44100.
    rate = rates.contains (sampleRate) ? sampleRate : rates.getFirst();
    bufferSize = sizes.contains (bufferSizeSamples) ? bufferSizeSamples : getDefaultBufferSize();
    // Requested channels beyond what each side has are dropped.
    activeInputs = limitTo (inputChannels, input.inputs.size());
    activeOutputs = limitTo (outputChannels, output.outputs.size());
    opened = true;
    return {};
}

void Device::close()
{
    // Only an open device counts a close, so the destructor and open() can call this whatever the
    // state.
    if (! opened)
        return;

    stop();
    opened = false;
    ++counters.closes;
}

bool Device::isOpen() { return opened; }

void Device::start (juce::AudioIODeviceCallback* newCallback)
{
    if (! opened || newCallback == nullptr)
        return;

    newCallback->audioDeviceAboutToStart (this);
    callback = newCallback;
}

void Device::stop()
{
    // exchange clears the pointer before audioDeviceStopped runs, so the device already reports
    // not playing during that call and a second stop does nothing.
    if (auto* old = std::exchange (callback, nullptr))
        old->audioDeviceStopped();
}

bool Device::isPlaying() { return callback != nullptr; }
juce::String Device::getLastError() { return lastError; }
int Device::getCurrentBufferSizeSamples() { return bufferSize; }
double Device::getCurrentSampleRate() { return rate; }
int Device::getCurrentBitDepth() { return 32; }
juce::BigInteger Device::getActiveOutputChannels() const { return activeOutputs; }
juce::BigInteger Device::getActiveInputChannels() const { return activeInputs; }
int Device::getOutputLatencyInSamples() { return 0; }
int Device::getInputLatencyInSamples() { return 0; }
bool Device::hasControlPanel() const { return output.hasControlPanel || input.hasControlPanel; }

bool Device::showControlPanel()
{
    // Only counts the request and reports success; no window is shown.
    ++counters.controlPanelsShown;
    return true;
}

juce::AudioBuffer<float> Device::render()
{
    const int numIns = activeInputs.countNumberOfSetBits();
    const int numOuts = activeOutputs.countNumberOfSetBits();
    // At least one channel is allocated so the buffers are valid even with no active channels,
    // while the callback is told the real counts, which may be zero.
    juce::AudioBuffer<float> ins (juce::jmax (1, numIns), bufferSize);
    juce::AudioBuffer<float> outs (juce::jmax (1, numOuts), bufferSize);
    ins.clear();
    outs.clear();

    if (callback != nullptr)
        callback->audioDeviceIOCallbackWithContext (ins.getArrayOfReadPointers(), numIns, outs.getArrayOfWritePointers(),
                                                    numOuts, bufferSize, {});
    // Without a started callback the returned buffer is silent.
    return outs;
}

//==============================================================================
DeviceType::DeviceType (const juce::String& name, bool separateInputsAndOutputs, std::vector<DeviceDescription> list,
                        Counters& c)
    : juce::AudioIODeviceType (name), separate (separateInputsAndOutputs), devices (std::move (list)), counters (c)
{
}

// Only counts the scan; the list changes only through plugIn and pullOut.
void DeviceType::scanForDevices() { ++counters.scans; }

juce::StringArray DeviceType::getDeviceNames (bool wantInputNames) const
{
    juce::StringArray names;

    for (const auto& device : devices)
        if (! separate || ! (wantInputNames ? device.inputs : device.outputs).isEmpty())
            names.add (device.name);

    return names;
}

int DeviceType::getDefaultDeviceIndex (bool) const { return 0; }

int DeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    if (auto* fake = dynamic_cast<Device*> (device))
        return getDeviceNames (asInput).indexOf (asInput ? fake->inputName : fake->outputName);

    return -1;
}

bool DeviceType::hasSeparateInputsAndOutputs() const { return separate; }

juce::AudioIODevice* DeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    const auto* out = find (outputDeviceName);
    const auto* in = find (inputDeviceName);

    if (out == nullptr && in == nullptr)
        return nullptr;

    // The manager takes ownership of the device.
    const DeviceDescription none { {}, {}, {}, {}, {}, 0, false, {} };
    return std::make_unique<Device> (out != nullptr ? *out : none, in != nullptr ? *in : none, getTypeName(), counters)
        .release();
}

void DeviceType::plugIn (const DeviceDescription& description)
{
    // Duplicates are not rejected; find returns the first description with a matching name.
    devices.push_back (description);
    callDeviceChangeListeners();
}

void DeviceType::pullOut (const juce::String& name)
{
    // Removes every description with that name, then notifies as plugIn does.
    devices.erase (std::remove_if (devices.begin(), devices.end(), [&] (const auto& d) { return d.name == name; }),
                   devices.end());
    callDeviceChangeListeners();
}

const DeviceDescription* DeviceType::find (const juce::String& name) const
{
    // An empty name never matches, which lets createDevice be asked for only one side.
    if (name.isEmpty())
        return nullptr;

    for (const auto& device : devices)
        if (device.name == name)
            return &device;

    return nullptr;
}
} // namespace FakeAudio
