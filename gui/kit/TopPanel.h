#pragma once

#include "ABPage.h"
#include "AboutDialog.h"
#include "PresetList.h"
#include "PresetMenu.h"
#include "TopPanelOptions.h"
#include "VectorButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Varnex::Stravel::Panel
{
// The bar across the top of the editor, 650 x 30 in design units: the logo (About page), the
// preset menu, the preset list, the A/B page and the gear, whose onClick the editor sets.
// P is the processor and E the editor; runs on the message thread only.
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
        page->channelButtons[0]->onClick = [this] { switchChannel (0, true); };
        page->channelButtons[1]->onClick = [this] { switchChannel (1, true); };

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

    // Makes channel (0 = A, 1 = B) of the current program active and, with apply, reloads every
    // parameter from its stored values while the audio thread outputs silence.
    void switchChannel (int channel, bool apply)
    {
        if (channel < 0 || channel > 1)
            return;

        auto& program = processor->getCurrentProgramRecord();
        if (apply)
        {
            program.activeChannel = channel;
            processor->suspendProcessing (true);
            processor->dspReady = false;

            const int numParameters = processor->getParameters().size();
            for (int i = 0; i < numParameters; ++i)
                processor->setParameterValue (i, processor->getStoredParameterValue (i));

            processor->pushAllToDspIfPrepared();
            processor->suspendProcessing (false);

            processor->controlsNeedSync = true;
            processor->presetCheckPending = true;
            processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails()
                                              .withLatencyChanged (true)
                                              .withParameterInfoChanged (true)
                                              .withProgramChanged (true));
        }

        presetList->showPresetName (program.presetPath[(size_t) channel]);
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
