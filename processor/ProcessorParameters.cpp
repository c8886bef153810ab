#include "QuorlePowerAmpAudioProcessor.h"

#include "ParameterRouting.h"
#include "PresetPathLimit.h"
#include "ProductInformation.h"
#include "SwitchThreshold.h"

#include <cmath>

namespace
{
constexpr float parameterInterval = 0.00001f;
const juce::String initialPresetPath { "PA 4x12.xtmbp" };
} // namespace

void QuorlePowerAmpAudioProcessor::createParameters()
{
    auto add = [this] (auto parameter, auto*& member) {
        member = parameter.get();
        addParameter (parameter.release());
        parameterRecords.push_back (std::make_unique<ParameterRecord> (ParameterRecord::fromParameter (*member)));
        rangedParameters.push_back (member);
        member->addListener (this);
    };

    const juce::NormalisableRange<float> unitRange { 0.0f, 1.0f, parameterInterval, 1.0f, false };

    add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "XTMB_000000", 1 }, "onBypass", true,
                                                     juce::AudioParameterBoolAttributes()),
         onBypass);
    add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "XTMB_000100", 1 }, "inputBoostType",
                                                       juce::StringArray { "OFF", "+6 dB", "+12 dB", "+24 dB" }, 0,
                                                       juce::AudioParameterChoiceAttributes()),
         inputBoostType);
    add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "XTMB_000200", 1 }, "volume", unitRange, 0.483f,
                                                      juce::AudioParameterFloatAttributes()),
         volume);
    add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "XTMB_000300", 1 }, "atten", unitRange, 0.0f,
                                                      juce::AudioParameterFloatAttributes()),
         atten);
    add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "XTMB_000400", 1 }, "cabType",
                                                       juce::StringArray { "1 x 12", "4 x 12", "Bass", "Off" }, 1,
                                                       juce::AudioParameterChoiceAttributes()),
         cabType);
    add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "XTMB_000500", 1 }, "oversampling",
                                                       juce::StringArray { "1 x", "2 x", "4 x", "8 x" }, 0,
                                                       juce::AudioParameterChoiceAttributes()),
         oversampling);

    textValues.assign (textParameterRecords.size(), juce::String());
}

// Every channel of every program and the parameters themselves start at the defaults.
void QuorlePowerAmpAudioProcessor::initialisePrograms()
{
    ChannelValues defaults;
    for (size_t i = 0; i < parameterRecords.size(); ++i)
    {
        const float normalised = valueInEffect ((int) i, parameterRecords[i]->normalisedValue());
        defaults.values[i] = normalised;
        getParameters()[(int) i]->setValue (normalised);
    }
    for (int k = 0; k < getNumTextParameters(); ++k)
    {
        defaults.texts[(size_t) k] = getTextParameterDefault (k);
        textValues[(size_t) k] = getTextParameterDefault (k);
    }
    store.initialise (defaults, initialPresetPath);
}

void QuorlePowerAmpAudioProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= (int) parameterRecords.size())
        return;

    // JUCE's parameters take any float. A non-finite value is refused: the parameter gets its
    // stored value back before anything reads it. Any other value is stored as the parameter holds
    // it, clamped and snapped, so that the host, the text, the modules and the saved state all see
    // the value in effect (a stored 2e6 would be saved as a number no reader takes, and a volume
    // of 0.982955 would be saved as 0.98295 while 0.98296 sounds).
    auto& parameter = *getParameters()[parameterIndex];
    if (! std::isfinite (newValue))
    {
        parameter.setValue (getStoredParameterValue (parameterIndex));
        return;
    }
    // JUCE's switch keeps the float it was given, the others hold their snapped value already: only
    // a parameter that differs is written again, so as not to race with another thread's change.
    const float inEffect = valueInEffect (parameterIndex, newValue);
    if (parameter.getValue() != inEffect)
        parameter.setValue (inEffect);

    storeAndApplyParameter (parameterIndex, inEffect);
    presetCheckPending = true;
}

void QuorlePowerAmpAudioProcessor::parameterGestureChanged (int, bool) {}

void QuorlePowerAmpAudioProcessor::storeAndApplyParameter (int index, float normalisedValue)
{
    if (index < 0 || index >= (int) parameterRecords.size())
        return;

    store.current().activeValues().values[(size_t) index] = normalisedValue;
    controlsNeedSync = true;

    const float value = currentParameterValue (index);
    forEachModuleParameter (index, [&] (ModuleModel& module, int moduleIndex) { module.setParameter (moduleIndex, value); });

    if (dspReady.get())
        forEachModuleParameter (index, [] (ModuleModel& module, int moduleIndex) { module.updateParameter (moduleIndex); });
}

void QuorlePowerAmpAudioProcessor::setCurrentProgram (int n)
{
    if (! isProgramIndex (n))
        return;

    store.setCurrent (n);
    whileSuspended ([this, n] { loadChannelIntoParameters (store.program (n).activeValues()); });
    controlsNeedSync = true;
    programDisplayPending = true;
    presetCheckPending = true;
}

// Each value is read as its turn comes: the host hears it, and it is stored back as the
// parameter holds it.
void QuorlePowerAmpAudioProcessor::loadChannelIntoParameters (const ChannelValues& channel)
{
    for (int i = 0; i < (int) parameterRecords.size(); ++i)
        applyAndNotifyHost (i, channel.values[(size_t) i].get());
    for (int i = 0; i < getNumTextParameters(); ++i)
        setTextValue (i, channel.texts[(size_t) i]);
}

// A value from a state, a preset or the editor may lie outside the range or between the steps:
// the host is told the value the parameter will hold, never the number as given.
void QuorlePowerAmpAudioProcessor::applyAndNotifyHost (int index, float value)
{
    getParameters()[index]->setValueNotifyingHost (valueInEffect (index, value));
}

float QuorlePowerAmpAudioProcessor::valueInEffect (int index, float normalisedValue) const
{
    if (parameterRecords[(size_t) index]->maxValue == 0)
        return isSwitchedOn (normalisedValue) ? 1.0f : 0.0f;
    // What the parameter answers after setValue: clamped, snapped to its steps, normalised again.
    const auto& parameter = *rangedParameters[(size_t) index];
    return parameter.convertTo0to1 (parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));
}

void QuorlePowerAmpAudioProcessor::switchChannel (int channel)
{
    if (! isChannelIndex (channel))
        return;

    auto& program = store.current();
    program.activeChannel = channel;
    whileSuspended ([this, &program] { loadChannelIntoParameters (program.activeValues()); });
    announceProgramChange();
}

// The editor reloads its controls and checks the preset; the host reads latency, parameter
// names and the program again. Like a host's program change, an A/B switch or a preset load
// sends its values without change gestures: no control is held, and a host in touch mode would
// otherwise write a point into every parameter's lane.
void QuorlePowerAmpAudioProcessor::announceProgramChange()
{
    controlsNeedSync = true;
    presetCheckPending = true;
    updateHostDisplay (juce::AudioProcessor::ChangeDetails()
                           .withLatencyChanged (true)
                           .withParameterInfoChanged (true)
                           .withProgramChanged (true));
}

void QuorlePowerAmpAudioProcessor::requestEditorRefresh() noexcept
{
    controlsNeedSync = true;
    programDisplayPending = true;
    presetCheckPending = true;
}

int QuorlePowerAmpAudioProcessor::getActiveChannel() const noexcept { return store.current().activeChannelIndex(); }

juce::String QuorlePowerAmpAudioProcessor::getPresetPath (int channel) const
{
    if (! isChannelIndex (channel))
        return {};
    return store.current().presetPath[(size_t) channel];
}

void QuorlePowerAmpAudioProcessor::setActivePresetPath (const juce::String& path)
{
    store.current().activePresetPath() = presetPathToRemember (path);
    presetCheckPending = true;
}

int QuorlePowerAmpAudioProcessor::getNumPrograms() { return numPrograms; }
int QuorlePowerAmpAudioProcessor::getCurrentProgram() { return store.storedIndex(); }

// Outside the store there is no program, so no name.
const juce::String QuorlePowerAmpAudioProcessor::getProgramName (int n)
{
    if (! isProgramIndex (n))
        return {};
    return getPresetFolder (false).getChildFile (store.program (n).activePresetPath().get()).getFileNameWithoutExtension();
}

void QuorlePowerAmpAudioProcessor::changeProgramName (int, const juce::String&) {}

// The host is told the value in effect, as for a value read from a state.
void QuorlePowerAmpAudioProcessor::setParameterValue (int index, float normalisedValue)
{
    if (index < 0 || index >= (int) parameterRecords.size() || ! std::isfinite (normalisedValue))
        return;
    applyAndNotifyHost (index, normalisedValue);
}

float QuorlePowerAmpAudioProcessor::getStoredParameterValue (int index) const
{
    if (index < 0 || index >= (int) parameterRecords.size())
        return 0.0f;
    return store.current().activeValues().values[(size_t) index].get();
}

// A copy to or from a channel that does not exist changes nothing.
void QuorlePowerAmpAudioProcessor::copyChannel (int from, int to) { store.copyChannel (from, to); }

float QuorlePowerAmpAudioProcessor::getNormalisedRecordValue (int index) const
{
    if (index < 0 || index >= (int) parameterRecords.size())
        return 0.0f;
    return parameterRecords[(size_t) index]->normalisedValue();
}

juce::String QuorlePowerAmpAudioProcessor::getParameterRecordName (int index) const
{
    if (index < 0 || index >= (int) parameterRecords.size())
        return {};
    return parameterRecords[(size_t) index]->name;
}

//==============================================================================
void QuorlePowerAmpAudioProcessor::setTextValue (int index, juce::String text)
{
    if (index < 0 || index >= getNumTextParameters())
        return;
    store.current().activeValues().texts[(size_t) index] = text;
    textValues[(size_t) index] = text;
    controlsNeedSync = true;
    textValueChanged (index);
}

void QuorlePowerAmpAudioProcessor::textValueChanged (int) {}

juce::String QuorlePowerAmpAudioProcessor::getTextValue (int index)
{
    if (index < 0 || index >= getNumTextParameters())
        return {};
    return store.current().activeValues().texts[(size_t) index];
}

juce::String QuorlePowerAmpAudioProcessor::getTextParameterName (int index)
{
    if (index < 0 || index >= getNumTextParameters())
        return {};
    return textParameterRecords[(size_t) index]->name;
}

juce::String QuorlePowerAmpAudioProcessor::getTextParameterDefault (int index)
{
    if (index < 0 || index >= getNumTextParameters())
        return {};
    return textParameterRecords[(size_t) index]->defaultText;
}

int QuorlePowerAmpAudioProcessor::getNumTextParameters()
{
    return juce::jmin ((int) textParameterRecords.size(), maxTextParameters);
}
