#pragma once

#include "EditorSettingsFile.h"
#include "EffectContainer.h"
#include "ParameterGesture.h"
#include "PendingWindowEvents.h"
#include "PowerAmpSettingsPanel.h"
#include "QuorlePowerAmpAudioProcessor.h"
#include "TopPanel.h"
#include "Varnex2StateButton.h"
#include "Varnex2StateKickButton.h"
#include "VarnexImage.h"
#include "VarnexKnobs.h"
#include "VarnexLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The plug-in's window: the amplifier front (artwork, knobs, switch, selector, hot spots, lamp)
// in a 1300 x 1060 design space shown at half size times the window scale, with the top bar and
// the settings strip over it in a 650-wide design space. Controls write the parameters; a 24 Hz
// timer copies the processor's state back into them. Every change the user makes reaches the
// host as one change gesture of its parameter (ParameterGesture). Message thread only.
//
// Its parts are public for the tests, which drive them as a user would.
class QuorlePowerAmpAudioProcessorEditor : public juce::AudioProcessorEditor,
                                           public juce::Timer,
                                           public juce::ActionListener,
                                           public EditorSettingsFile
{
public:
    // The knobs' value bubbles are drawn inside the half-scale container, so their font is
    // twice the kit's popup size.
    class PopupDisplayFont2xLaf : public Varnex::LookAndFeel
    {
    public:
        juce::Font getSliderPopupFont (juce::Slider&) override;
    };

    using TopPanel = Varnex::Stravel::Panel::Top<QuorlePowerAmpAudioProcessor, QuorlePowerAmpAudioProcessorEditor>;
    using SettingsPanel =
        Varnex::Stravel::Panel::Settings::PowerAmp<QuorlePowerAmpAudioProcessor, QuorlePowerAmpAudioProcessorEditor>;

    explicit QuorlePowerAmpAudioProcessorEditor (QuorlePowerAmpAudioProcessor&);
    ~QuorlePowerAmpAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void timerCallback() override;
    void actionListenerCallback (const juce::String& message) override;

    // Rescans the preset folder and shows the preset at path.
    void refreshPresets (const juce::String& path);
    float getUiScale() const;

    static constexpr int designWidth = 650;
    static constexpr int designHeight = 530;

    Varnex::LookAndFeel lookAndFeel;
    PopupDisplayFont2xLaf popupLookAndFeel;
    QuorlePowerAmpAudioProcessor& audioProcessor;
    bool firstLayout = false;
    // One per parameter, shared by its controls. Declared before the controls, so that a knob
    // that ends its drag as it goes still finds its gesture.
    ParameterGesture<juce::AudioParameterBool> onBypassGesture;
    ParameterGesture<juce::AudioParameterChoice> inputBoostGesture;
    ParameterGesture<juce::AudioParameterFloat> volumeGesture;
    ParameterGesture<juce::AudioParameterFloat> attenGesture;
    ParameterGesture<juce::AudioParameterChoice> cabTypeGesture;
    ParameterGesture<juce::AudioParameterChoice> oversamplingGesture;
    std::unique_ptr<EffectContainer> effectContainer_;
    std::unique_ptr<Varnex2StateButton> onSwitch_;
    std::unique_ptr<VarnexKnob10> volumeKnob_;
    std::unique_ptr<VarnexKnobLin2dBAtten> attenKnob_;
    std::unique_ptr<VarnexKnob> cabSelectKnob_;
    std::unique_ptr<Varnex2StateKickButton> cabOffShortcutButton_;
    std::unique_ptr<Varnex2StateKickButton> cab1ShortcutButton_;
    std::unique_ptr<Varnex2StateKickButton> cab2ShortcutButton_;
    std::unique_ptr<Varnex2StateKickButton> cab3ShortcutButton_;
    std::unique_ptr<VarnexImage> onLamp_;
    std::unique_ptr<TopPanel> topPanel_;
    std::unique_ptr<SettingsPanel> settingsPanel_;

private:
    PendingWindowEvents pendingWindowEvents;
    juce::Rectangle<int> openingSize() const;
    void createAmplifierControls();
    void createPanels();
    void placeAmplifierControls();
    void syncControls();
    void showProgram();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorlePowerAmpAudioProcessorEditor)
};
