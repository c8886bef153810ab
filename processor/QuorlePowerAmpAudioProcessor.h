#pragma once

#include "AtomicValue.h"
#include "ParameterRecord.h"
#include "ParameterRouting.h"
#include "PatchXmlFormat.h"
#include "ProgramStore.h"
#include "TextParameterModel.h"

#include "QuorleCabinet.h"
#include "QuorlePA.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// What a patch element names in the active channel of the current program.
struct StoredValueLookup
{
    enum class Kind
    {
        none,      // no parameter or text parameter of that name
        parameter, // maxValue and stored value of the parameter
        text       // stored is 1 when the stored text differs from the element's, else 0
    };

    Kind kind = Kind::none;
    int maxValue = 0;
    float stored = 0.0f;
    int index = -1; // the parameter's, for Kind::parameter
};

// The processor the host drives: six parameters, twelve programs of two compare channels,
// the power amp followed by the cabinet, run in place on every block.
class QuorlePowerAmpAudioProcessor : public juce::AudioProcessor,
                                     public TextParameterModel,
                                     public juce::AudioProcessorParameter::Listener
{
public:
    QuorlePowerAmpAudioProcessor();
    ~QuorlePowerAmpAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void setTextValue (int index, juce::String text) override;
    void textValueChanged (int index) override;
    juce::String getTextValue (int index) override;
    juce::String getTextParameterName (int index) override;
    juce::String getTextParameterDefault (int index) override;
    int getNumTextParameters() override;

    //==============================================================================
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    //==============================================================================
    // What the editor does, on the message thread.

    // Makes channel (0 = A, 1 = B) of the current program active and reloads every parameter
    // from its stored values while the audio thread outputs silence; tells the host.
    void switchChannel (int channel);
    int getActiveChannel() const noexcept;
    // The preset file a channel of the current program came from; "" for no channel.
    juce::String getPresetPath (int channel) const;
    // Remembers path as the active channel's preset and has the editor check it against the state.
    void setActivePresetPath (const juce::String& path);
    // Tells the host and the editor that the program changes, then loads the preset (nullptr
    // loads nothing). Nothing is applied unless the result is loaded or newerPresetVersion.
    PresetLoadResult loadPreset (const juce::XmlElement* preset);
    // Writes the active channel as a preset file and, once it is written, remembers
    // pathToRemember as its preset. A failure, with the system's reason where there is one,
    // changes nothing.
    juce::Result savePreset (const juce::File& file, const juce::String& pathToRemember);
    const juce::String& getPresetExtension() const noexcept { return presetExtension; }

    // The editor's timer takes each flag, which clears it, before it reads what the flag
    // announced: a change landing meanwhile raises the flag again and is not lost.
    bool takeControlsNeedSync() noexcept { return controlsNeedSync.exchange (false); }
    bool takeProgramDisplayPending() noexcept { return programDisplayPending.exchange (false); }
    bool takePresetCheckPending() noexcept { return presetCheckPending.exchange (false); }
    // Raises all three, so that a new editor shows the whole state.
    void requestEditorRefresh() noexcept;

    float getUiScale() const noexcept { return uiScale.get(); }
    void setUiScale (float scale) noexcept { uiScale = scale; }
    bool isSettingsVisible() const noexcept { return settingsVisible.get(); }
    void setSettingsVisible (bool visible) noexcept { settingsVisible = visible; }

    juce::AudioParameterBool& onBypassParameter() noexcept { return *onBypass; }
    juce::AudioParameterChoice& inputBoostParameter() noexcept { return *inputBoostType; }
    juce::AudioParameterFloat& volumeParameter() noexcept { return *volume; }
    juce::AudioParameterFloat& attenParameter() noexcept { return *atten; }
    juce::AudioParameterChoice& cabTypeParameter() noexcept { return *cabType; }
    juce::AudioParameterChoice& oversamplingParameter() noexcept { return *oversampling; }

    //==============================================================================
    void pushAllToDsp();
    void pushAllToDspIfPrepared();

    void storeAndApplyParameter (int index, float normalisedValue);
    void setParameterValue (int index, float normalisedValue);
    float getStoredParameterValue (int index) const;
    void copyChannel (int from, int to);
    float getNormalisedRecordValue (int index) const;
    juce::String getParameterRecordName (int index) const;

    // Patch XML: the full host state, presets and the current program.
    std::unique_ptr<juce::XmlElement> createStateXml (bool presetOnly);
    // A preset: checked, then applied to the active channel while the audio thread outputs silence.
    PresetLoadResult loadPresetXml (const juce::XmlElement* xml);
    // The full host state: every program, the view and the scale; then the current program is applied.
    void loadFullStateXml (const juce::XmlElement& xml);
    // Either of the two: the PresetLoadResult for a preset; for a full state 0 without XML, else 5.
    int loadStateXml (const juce::XmlElement* xml, bool isPreset);
    bool isModifiedAgainst (const juce::XmlElement* preset);
    std::unique_ptr<juce::XmlElement> createProgramXml();
    bool readProgramXml (const juce::XmlElement& xml);
    void writeChannelValues (juce::XmlElement& parent, int program, int channel);
    void applyPresetValues (const juce::XmlElement* first);
    void readChannelValues (const juce::XmlElement* first, int program, int channel);
    StoredValueLookup lookupStoredValue (const juce::XmlElement& element);

    // The programs, for tests and tools that set up or inspect them directly.
    ProgramStore& programStore() noexcept { return store; }
    const ProgramStore& programStore() const noexcept { return store; }

    // Read-only views of the processor's state, for tests and tools.
    bool isPrepared() const noexcept { return prepared.get(); }
    bool isDspReady() const noexcept { return dspReady.get(); }
    int getPreparedBlockSize() const noexcept { return blockSize; }
    int getMaxBlockSize() const noexcept { return maxBlockSize; }
    const QuorlePA& getPowerAmp() const noexcept { return powerAmp; }
    const QuorleCabinet& getCabinet() const noexcept { return cabinet; }
    // The state chunk the host set last; nullptr when there was none or it was no patch XML.
    const juce::XmlElement* getLastState() const noexcept { return lastState.get(); }
    // The editor flags as they stand, without taking them.
    struct EditorFlags
    {
        bool controlsNeedSync, programDisplayPending, presetCheckPending;
    };
    EditorFlags peekEditorFlags() const noexcept
    {
        return { controlsNeedSync.get(), programDisplayPending.get(), presetCheckPending.get() };
    }

private:
    //==============================================================================
    std::unique_ptr<juce::XmlElement> lastState;
    int blockSize = 512;
    int maxBlockSize = 0;
    std::vector<std::unique_ptr<ParameterRecord>> parameterRecords;
    std::vector<juce::RangedAudioParameter*> rangedParameters; // the same, owned by juce::AudioProcessor
    juce::AudioParameterBool* onBypass = nullptr;
    juce::AudioParameterChoice* inputBoostType = nullptr;
    juce::AudioParameterFloat* volume = nullptr;
    juce::AudioParameterFloat* atten = nullptr;
    juce::AudioParameterChoice* cabType = nullptr;
    juce::AudioParameterChoice* oversampling = nullptr;
    std::vector<std::unique_ptr<TextParameterRecord>> textParameterRecords;
    std::vector<juce::String> textValues;
    AtomicValue<bool> prepared { false };
    AtomicValue<bool> hasSampleRate { false };
    AtomicValue<bool> dspReady { false };
    // Hosts may stop or end the message thread its timer needs (an editor they never idle, a
    // loading thread that has gone); an oversampling change must still come back from silence.
    QuorlePA powerAmp { QuorlePA::TimerStandInUse::whenTheTimerStops };
    QuorleCabinet cabinet;
    AtomicValue<float> uiScale { 1.0f };
    AtomicValue<bool> settingsVisible { false };
    AtomicValue<bool> presetCheckPending { false };
    AtomicValue<bool> controlsNeedSync { false };
    AtomicValue<bool> programDisplayPending { false };
    juce::String presetExtension;
    ProgramStore store;

    template <typename Fn>
    void forEachModuleParameter (int index, Fn&& fn)
    {
        if (index < 0 || index >= numHostParameters)
            return;
        const auto& route = parameterRoutes[(size_t) index];
        for (int i = 0; i < route.count; ++i)
        {
            const auto& target = route.targets[(size_t) i];
            fn (target.module == RoutedModule::powerAmp ? static_cast<ModuleModel&> (powerAmp)
                                                        : static_cast<ModuleModel&> (cabinet),
                target.moduleIndex);
        }
    }

    // The program-change sequence: the audio thread outputs silence and the modules are not
    // updated one parameter at a time while change runs; then they get every value at once.
    template <typename Change>
    void whileSuspended (Change&& change)
    {
        suspendProcessing (true);
        dspReady = false;
        change();
        if (prepared.get())
            pushAllToDsp();
        suspendProcessing (false);
    }

    void loadChannelIntoParameters (const ChannelValues& channel);
    void applyAndNotifyHost (int index, float value);
    // The normalised value parameter index holds once it is given normalisedValue (finite).
    float valueInEffect (int index, float normalisedValue) const;
    void announceProgramChange();

    void createParameters();
    void initialisePrograms();
    float currentParameterValue (int index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorlePowerAmpAudioProcessor)
};
