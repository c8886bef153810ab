#include "QuorlePowerAmpAudioProcessorEditor.h"

#include "HolderWindow.h"
#include "SharedConstants.h"
#include "VarnexImages.h"

namespace
{
constexpr int knobFrames = 101;
constexpr int cabinetFrames = 4;
constexpr int lampFrames = 2;
constexpr int popupHoverTimeoutMs = 2000;
constexpr int minimumWidth = 460;
constexpr int minimumHeight = 375;
constexpr int maximumWidth = 1300;
constexpr int maximumHeight = 1060;

// Bounds in the 1300 x 1060 design space of the amplifier front.
const juce::Rectangle<int> designSpace { 0, 0, 1300, 1060 };
const juce::Rectangle<int> onSwitchBounds { 126, 458, 80, 160 };
const juce::Rectangle<int> volumeKnobBounds { 236, 492, 126, 118 };
const juce::Rectangle<int> attenKnobBounds { 387, 492, 126, 118 };
const juce::Rectangle<int> cabSelectKnobBounds { 848, 496, 162, 139 };
const juce::Rectangle<int> cab1ShortcutBounds { 1073, 456, 48, 24 };
const juce::Rectangle<int> cab2ShortcutBounds { 1073, 498, 48, 24 };
const juce::Rectangle<int> cab3ShortcutBounds { 1073, 540, 55, 24 };
const juce::Rectangle<int> cabOffShortcutBounds { 1073, 580, 40, 24 };
const juce::Rectangle<int> onLampBounds { 503, 460, 340, 334 };

// In the 650-wide design space of the bars.
const juce::Rectangle<int> topPanelBounds { 0, 0, 650, 30 };
const juce::Rectangle<int> settingsPanelBounds { 0, 29, 650, 31 };

juce::Image loadImage (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

// The raw value the host sent, which a bool parameter keeps as it came.
bool isOn (const juce::AudioProcessorParameter& parameter) { return parameter.getValue() >= 0.5f; }

void setUpKnob (juce::Slider& knob, double doubleClickValue, bool showPopup, juce::Component* popupParent,
                juce::LookAndFeel& lookAndFeel)
{
    knob.setDoubleClickReturnValue (true, doubleClickValue, juce::ModifierKeys::altModifier);
    knob.setLookAndFeel (&lookAndFeel);
    knob.setPopupDisplayEnabled (showPopup, showPopup, popupParent, popupHoverTimeoutMs);
}
} // namespace

juce::Font QuorlePowerAmpAudioProcessorEditor::PopupDisplayFont2xLaf::getSliderPopupFont (juce::Slider&)
{
    juce::Font font (openSansSemiBold);
    font.setHeight (28.0f);
    font.setExtraKerningFactor (0.05f);
    return font;
}

QuorlePowerAmpAudioProcessorEditor::QuorlePowerAmpAudioProcessorEditor (QuorlePowerAmpAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      onBypassGesture (p.onBypassParameter()),
      inputBoostGesture (p.inputBoostParameter()),
      volumeGesture (p.volumeParameter()),
      attenGesture (p.attenParameter()),
      cabTypeGesture (p.cabTypeParameter()),
      oversamplingGesture (p.oversamplingParameter())
{
    // Popup menus, combo boxes, value bubbles and the About page draw with it too.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    setLookAndFeel (&lookAndFeel);

    defaultWidth = designWidth;
    defaultHeight = designHeight;
    loadEditorSettings();
    copyFactoryPresets (false);

    createAmplifierControls();
    createPanels();

    audioProcessor.requestEditorRefresh();

    setResizable (true, true);
    getConstrainer()->setFixedAspectRatio ((double) ((float) designWidth / (float) designHeight));

    firstLayout = true;
    const auto opening = openingSize();
    setSize (opening.getWidth(), opening.getHeight());

    // Pulls an opening size outside the limits back inside, keeping the aspect ratio.
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    // One inside them opens exactly: the size menu's Large (919 x 750) lies just off the ratio.
    if (opening.getWidth() >= minimumWidth && opening.getWidth() <= maximumWidth
        && opening.getHeight() >= minimumHeight && opening.getHeight() <= maximumHeight)
        setSize (opening.getWidth(), opening.getHeight());

    // Show the processor's state before the first paint.
    timerCallback();
    startTimerHz (24);
}

QuorlePowerAmpAudioProcessorEditor::~QuorlePowerAmpAudioProcessorEditor()
{
    saveEditorSettings();
    stopTimer();
    setLookAndFeel (nullptr);

    if (auto* modal = juce::Component::getCurrentlyModalComponent (0))
        modal->exitModalState (0);
    Varnex::Stravel::About::closeDialogsOf (*this);
}

// uiScale is the window width over the design width, which every resize stores. A host creates
// the editor more than once (the VST2 client creates one to answer the size query, then another
// to open), so the opening size must reproduce the size that set the scale: the default size
// for a neutral scale, else the design size at that scale. Scaling the default size instead
// would compound a default other than the design size on every creation.
juce::Rectangle<int> QuorlePowerAmpAudioProcessorEditor::openingSize() const
{
    const juce::Rectangle<int> defaultSize (defaultWidth, defaultHeight);
    const float scale = audioProcessor.getUiScale();
    if (! (scale >= 0.5f) || scale == 1.0f) // NaN too
        return defaultSize;

    const juce::Rectangle<int> scaled (juce::roundToInt ((float) designWidth * scale),
                                       juce::roundToInt ((float) designHeight * scale));
    // The default size's own scale: the default exactly, also off the design ratio.
    return scaled.getWidth() == defaultWidth ? defaultSize : scaled;
}

void QuorlePowerAmpAudioProcessorEditor::createAmplifierControls()
{
    effectContainer_ = std::make_unique<EffectContainer> (
        loadImage (VarnexImages::background_png, VarnexImages::background_pngSize));
    addAndMakeVisible (*effectContainer_);

    const auto knobImage = loadImage (VarnexImages::knob_png, VarnexImages::knob_pngSize);

    onSwitch_ = std::make_unique<Varnex2StateButton> ("onSwitch_");
    effectContainer_->addAndMakeVisible (*onSwitch_);
    onSwitch_->setImage (loadImage (VarnexImages::switch_png, VarnexImages::switch_pngSize));
    onSwitch_->setToggleState (isOn (audioProcessor.onBypassParameter()), juce::dontSendNotification);
    onSwitch_->onClick = [this] { onBypassGesture.set (onSwitch_->getToggleState()); };

    volumeKnob_ = std::make_unique<VarnexKnob10> ("volumeKnob_");
    effectContainer_->addAndMakeVisible (*volumeKnob_);
    volumeKnob_->setImage (knobImage, knobFrames, false);
    volumeKnob_->setValue (audioProcessor.volumeParameter().get(), juce::dontSendNotification);
    setUpKnob (*volumeKnob_, 0.5, true, effectContainer_.get(), popupLookAndFeel);
    volumeGesture.attachTo (*volumeKnob_);
    volumeKnob_->onValueChange = [this] { volumeGesture.set ((float) volumeKnob_->getValue()); };

    attenKnob_ = std::make_unique<VarnexKnobLin2dBAtten> ("attenKnob_");
    effectContainer_->addAndMakeVisible (*attenKnob_);
    attenKnob_->setImage (knobImage, knobFrames, false);
    attenKnob_->setValue (audioProcessor.attenParameter().get(), juce::dontSendNotification);
    setUpKnob (*attenKnob_, 0.0, true, effectContainer_.get(), popupLookAndFeel);
    attenGesture.attachTo (*attenKnob_);
    attenKnob_->onValueChange = [this] { attenGesture.set ((float) attenKnob_->getValue()); };

    cabSelectKnob_ = std::make_unique<VarnexKnob> ("cabSelectKnob_");
    effectContainer_->addAndMakeVisible (*cabSelectKnob_);
    cabSelectKnob_->setRange (0.0, 3.0, 1.0);
    cabSelectKnob_->setImage (loadImage (VarnexImages::cabinet_selector_png, VarnexImages::cabinet_selector_pngSize),
                              cabinetFrames, false);
    cabSelectKnob_->setValue (audioProcessor.cabTypeParameter().getIndex(), juce::dontSendNotification);
    setUpKnob (*cabSelectKnob_, 0.0, false, effectContainer_.get(), popupLookAndFeel);
    cabTypeGesture.attachTo (*cabSelectKnob_);
    cabSelectKnob_->onValueChange = [this] { cabTypeGesture.set (juce::roundToInt (cabSelectKnob_->getValue())); };

    // Invisible click areas over the cabinet names printed on the front.
    const auto makeShortcut = [this] (const char* name, int cabinet) {
        auto button = std::make_unique<Varnex2StateKickButton> (name);
        effectContainer_->addAndMakeVisible (*button);
        button->onClick = [this, cabinet] { cabTypeGesture.set (cabinet); };
        return button;
    };
    cab1ShortcutButton_ = makeShortcut ("cab1ShortcutButton_", 0);
    cab2ShortcutButton_ = makeShortcut ("cab2ShortcutButton_", 1);
    cab3ShortcutButton_ = makeShortcut ("cab3ShortcutButton_", 2);
    cabOffShortcutButton_ = makeShortcut ("cabOffShortcutButton_", 3);

    // The lamp shares the switch's name. It only shows state, so clicks pass through it to the
    // attenuator, whose right edge it overlaps.
    onLamp_ = std::make_unique<VarnexImage> ("onSwitch_");
    effectContainer_->addAndMakeVisible (*onLamp_);
    onLamp_->setImage (loadImage (VarnexImages::lamp_png, VarnexImages::lamp_pngSize), lampFrames);
    onLamp_->setInterceptsMouseClicks (false, false);
}

void QuorlePowerAmpAudioProcessorEditor::createPanels()
{
    Varnex::Stravel::TopPanelOptions options;
    options.showGear = true;
    options.showFftCredit = false;
    options.width = designWidth;
    options.height = designHeight;

    topPanel_ = std::make_unique<TopPanel> (audioProcessor, *this, options);
    addAndMakeVisible (*topPanel_);

    settingsPanel_ = std::make_unique<SettingsPanel> (audioProcessor, *this);
    addChildComponent (*settingsPanel_);
    settingsPanel_->setVisible (audioProcessor.isSettingsVisible());

    topPanel_->gearButton->onClick = [this] {
        audioProcessor.setSettingsVisible (! audioProcessor.isSettingsVisible());
        settingsPanel_->setVisible (audioProcessor.isSettingsVisible());
    };

    topPanel_->presetMenu->onKeepSizeAsDefault = [this] (int width, int height) {
        defaultWidth = width;
        defaultHeight = height;
        saveEditorSettings();
    };

    const int boost = audioProcessor.inputBoostParameter().getIndex();
    for (int k = 0; k < (int) settingsPanel_->inputBoostToggles.size(); ++k)
    {
        auto& button = *settingsPanel_->inputBoostToggles[(size_t) k]->button;
        button.setToggleState (boost == k, juce::dontSendNotification);
        button.onClick = [this, k] { inputBoostGesture.set (k); };
    }

    const int oversampling = audioProcessor.oversamplingParameter().getIndex();
    for (int k = 0; k < (int) settingsPanel_->oversamplingToggles.size(); ++k)
    {
        auto& button = *settingsPanel_->oversamplingToggles[(size_t) k]->button;
        button.setToggleState (oversampling == k, juce::dontSendNotification);
        button.onClick = [this, k] { oversamplingGesture.set (k); };
    }
}

void QuorlePowerAmpAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void QuorlePowerAmpAudioProcessorEditor::placeAmplifierControls()
{
    effectContainer_->setBounds (designSpace);
    onSwitch_->setBounds (onSwitchBounds);
    volumeKnob_->setBounds (volumeKnobBounds);
    attenKnob_->setBounds (attenKnobBounds);
    cabSelectKnob_->setBounds (cabSelectKnobBounds);
    cab1ShortcutButton_->setBounds (cab1ShortcutBounds);
    cab2ShortcutButton_->setBounds (cab2ShortcutBounds);
    cab3ShortcutButton_->setBounds (cab3ShortcutBounds);
    cabOffShortcutButton_->setBounds (cabOffShortcutBounds);
    onLamp_->setBounds (onLampBounds);
}

void QuorlePowerAmpAudioProcessorEditor::resized()
{
    if (firstLayout)
    {
        placeAmplifierControls();
        firstLayout = false;
    }

    const float scale = (float) getWidth() / (float) designWidth;
    audioProcessor.setUiScale (scale);

    effectContainer_->setTransform (juce::AffineTransform::scale (scale * 0.5f));
    topPanel_->setBounds (topPanelBounds);
    topPanel_->setTransform (juce::AffineTransform::scale (scale));
    settingsPanel_->setBounds (settingsPanelBounds);
    settingsPanel_->setTransform (juce::AffineTransform::scale (scale));

    // The bar's last row covers the strip's first.
    topPanel_->toFront (true);

    // A new size closes an open About page or menu, which would sit at the old scale.
    if (auto* modal = juce::Component::getCurrentlyModalComponent (0))
        modal->exitModalState (0);

    HolderWindow::fitToEditor (*this);
}

void QuorlePowerAmpAudioProcessorEditor::parentHierarchyChanged()
{
    HolderWindow::paintNewWindowAtOnce (*this);
}

void QuorlePowerAmpAudioProcessorEditor::timerCallback()
{
    onLamp_->setValue (isOn (audioProcessor.onBypassParameter()) ? 1.0f : 0.0f);

    // Each flag is cleared as it is taken, before its values are read: a change that lands
    // meanwhile raises the flag again and is shown at the next tick instead of being lost.
    if (audioProcessor.takeControlsNeedSync())
        syncControls();

    if (audioProcessor.takeProgramDisplayPending())
        showProgram();

    if (audioProcessor.takePresetCheckPending())
        topPanel_->presetList->updateModifiedMark();
}

// Sets every control from its parameter without notification, so nothing is written back.
void QuorlePowerAmpAudioProcessorEditor::syncControls()
{
    onSwitch_->setToggleState (isOn (audioProcessor.onBypassParameter()), juce::dontSendNotification);
    volumeKnob_->setValue (audioProcessor.volumeParameter().get(), juce::dontSendNotification);
    attenKnob_->setValue (audioProcessor.attenParameter().get(), juce::dontSendNotification);
    cabSelectKnob_->setValue (audioProcessor.cabTypeParameter().getIndex(), juce::dontSendNotification);

    const int boost = audioProcessor.inputBoostParameter().getIndex();
    for (int k = 0; k < (int) settingsPanel_->inputBoostToggles.size(); ++k)
        settingsPanel_->inputBoostToggles[(size_t) k]->button->setToggleState (boost == k, juce::dontSendNotification);

    const int oversampling = audioProcessor.oversamplingParameter().getIndex();
    for (int k = 0; k < (int) settingsPanel_->oversamplingToggles.size(); ++k)
        settingsPanel_->oversamplingToggles[(size_t) k]->button->setToggleState (oversampling == k,
                                                                                 juce::dontSendNotification);
}

// The current program's preset name, and its active channel on the A/B page.
void QuorlePowerAmpAudioProcessorEditor::showProgram()
{
    const int channel = audioProcessor.getActiveChannel();
    topPanel_->presetList->showPresetName (audioProcessor.getPresetPath (channel));

    auto& page = *topPanel_->page;
    page.copyButton->setToggleState (channel != 0, juce::dontSendNotification);
    // A host's program change can change the active channel too.
    page.channelButtons[(size_t) channel]->setToggleState (true, juce::dontSendNotification);
}

void QuorlePowerAmpAudioProcessorEditor::actionListenerCallback (const juce::String&) {}

void QuorlePowerAmpAudioProcessorEditor::refreshPresets (const juce::String& path)
{
    topPanel_->presetList->refreshPresetList();
    topPanel_->presetList->showPresetName (path);
}

float QuorlePowerAmpAudioProcessorEditor::getUiScale() const { return audioProcessor.getUiScale(); }
