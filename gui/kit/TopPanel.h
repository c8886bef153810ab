#pragma once

#include "ABPage.h"
#include "AboutDialog.h"
#include "PresetList.h"
#include "PresetMenu.h"
#include "TopPanelOptions.h"
#include "VectorButtons.h"

#include <memory>

namespace Varnex::Stravel::Panel
{
// The bar across the top of the editor, 650 x 30 in design units: the logo (About page), the
// preset menu, the preset list, the A/B page and the gear, whose onClick the editor sets.
// Runs on the message thread only.
//
// The kit reaches the product only through these, so a test can stand in for either:
// P: switchChannel (int), copyChannel (int, int), getActiveChannel(), getPresetPath (int),
//    setActivePresetPath (String), loadPreset (const XmlElement*) -> PresetLoadResult,
//    savePreset (File, String) -> Result, isModifiedAgainst (const XmlElement*), getPresetExtension().
// E: a juce::Component with getUiScale(); the editor sets the preset menu's
//    onKeepSizeAsDefault.
template <typename P, typename E>
class Top : public juce::Component
{
public:
    Top (P& processorToUse, E& editorToUse, const TopPanelOptions& optionsToUse)
        : processor (&processorToUse), editor (&editorToUse), options (optionsToUse)
    {
        setComponentID ("TOP");

        logoButton = std::make_unique<Button::Logo>();
        logoButton->onClick = [this] { About::showAboutDialog (*editor, options.showFftCredit); };
        addAndMakeVisible (*logoButton);

        presetMenu = std::make_unique<Menu::Preset<P, E>> (*processor, *editor, options.width, options.height);
        addAndMakeVisible (*presetMenu);

        presetList = std::make_unique<List::Preset<P, E>> (*processor, *editor);
        addAndMakeVisible (*presetList);

        page = std::make_unique<Page<P>> (*processor);
        addAndMakeVisible (*page);
        page->channelButtons[0]->onClick = [this] { switchChannel (0); };
        page->channelButtons[1]->onClick = [this] { switchChannel (1); };

        presetMenu->onPresetSaved = [this] (const juce::String& path) {
            presetList->refreshPresetList();
            presetList->showPresetName (path);
        };

        gearButton = std::make_unique<Button::Gear>();
        if (options.showGear)
            addAndMakeVisible (*gearButton);
        else
            addChildComponent (*gearButton);
    }

    ~Top() override = default;

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff000000)); }

    void resized() override
    {
        const auto full = getLocalBounds();
        auto r = full;
        logoButton->setBounds (r.removeFromLeft (30));
        r.removeFromLeft (70);
        presetMenu->setBounds (r.removeFromLeft (30).reduced (4));
        gearButton->setBounds (full.withTrimmedLeft (full.getWidth() - 30));
        page->setBounds (full.withTrimmedLeft (full.getWidth() - 127));
        // Runs a little under the page's left end, which is empty there.
        presetList->setBounds (r.removeFromLeft (page->getX() - presetMenu->getWidth() - presetMenu->getX()));
    }

    // Makes channel (0 = A, 1 = B) of the current program active (the processor reloads its
    // values) and shows its preset.
    void switchChannel (int channel)
    {
        if (channel < 0 || channel > 1)
            return;

        processor->switchChannel (channel);
        presetList->showPresetName (processor->getPresetPath (channel));
        // The arrow points from the active channel to the other one.
        page->copyButton->setToggleState (channel != 0, juce::dontSendNotification);
    }

    P* processor;
    E* editor;
    TopPanelOptions options;
    std::unique_ptr<Button::Logo> logoButton;
    std::unique_ptr<Menu::Preset<P, E>> presetMenu;
    std::unique_ptr<List::Preset<P, E>> presetList;
    std::unique_ptr<Page<P>> page;
    std::unique_ptr<Button::Gear> gearButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Top)
};
} // namespace Varnex::Stravel::Panel
