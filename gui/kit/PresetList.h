#pragma once

#include "BoundedFileRead.h"
#include "MessageBoxes.h"
#include "PatchXmlFormat.h"
#include "PatchXmlInput.h"
#include "ProductInformation.h"
#include "VectorButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Varnex::List
{
// The preset combo box of the top bar with its previous/next arrows. It lists the preset files
// of the user preset folder, each sub-folder as a sub-menu, numbered depth first, and shows the
// name of the preset that the current program's active channel came from, with "*" while the
// live state differs from that file. The folder is scanned again whenever the list is opened.
// Preset files are read through the patch reader's bounded file reader.
template <typename P, typename E>
class Preset : public juce::Component
{
public:
    // Rescans the folder before JUCE opens the list.
    class ComboBox : public juce::ComboBox
    {
    public:
        explicit ComboBox (Preset& ownerToUse) : juce::ComboBox (juce::String()), owner (&ownerToUse) {}
        ~ComboBox() override = default;

        void mouseDown (const juce::MouseEvent& event) override
        {
            owner->refreshPresetList();
            juce::ComboBox::mouseDown (event);
        }

        Preset* owner;
    };

    Preset (P& processorToUse, E& editorToUse) : processor (&processorToUse), editor (&editorToUse)
    {
        comboBox = std::make_unique<ComboBox> (*this);
        comboBox->setJustificationType (juce::Justification::centred);
        comboBox->setBufferedToImage (true);
        addAndMakeVisible (*comboBox);

        auto* prev = navButtons.add (std::make_unique<Varnex::Button::Prev>());
        addAndMakeVisible (prev);
        prev->onClick = [this] { stepBy (-1); };

        auto* next = navButtons.add (std::make_unique<Varnex::Button::Next>());
        addAndMakeVisible (next);
        next->onClick = [this] { stepBy (1); };

        comboBox->onChange = [this] {
            loadPresetByIndex (comboBox->getSelectedItemIndex());
            updatePrevNextButtons (comboBox->getSelectedItemIndex());
        };

        refreshPresetList();
    }

    ~Preset() override = default;

    void resized() override
    {
        const auto r = getLocalBounds();
        const int y = r.getY() + 3;
        const int h = juce::jmax (0, r.getHeight() - 6);
        comboBox->setBounds (r.getX(), y, juce::jmax (0, r.getWidth()), h);

        constexpr int rightMargin = 6;
        constexpr int buttonWidth = 12;
        int x = r.getRight() - rightMargin - buttonWidth * navButtons.size();
        for (auto* button : navButtons)
        {
            button->setBounds (x, y, buttonWidth, h);
            x += buttonWidth;
        }
    }

    // Scans the user preset folder into the combo box and selects the current preset.
    void refreshPresetList()
    {
        const auto folder = getPresetFolder (false);
        const auto wildcard = "*." + processor->getPresetExtension();

        presetFiles.clear();
        comboBox->clear (juce::dontSendNotification);
        forgetPresetRead();

        int counter = 0;
        addPresetFolderToMenu (*comboBox->getRootMenu(), folder, counter, wildcard, presetFiles, true);

        comboBox->setSelectedItemIndex (indexOfPreset (currentPath()), juce::dontSendNotification);
        updatePrevNextButtons (comboBox->getSelectedItemIndex());
        updateModifiedMark();
    }

    // Sub-folders below this depth are not listed.
    static constexpr int maxFolderDepth = 8;

    // Adds folder's sub-folders (as sub-menus, first) and then its preset files to menu,
    // numbering the items from counter + 1 on and appending each file to files. Each real
    // folder is scanned once, however many links lead to it (scannedFolders holds the real paths
    // met so far in this scan), and only regular files are listed: a preset pack may hold links
    // in circles, FIFOs or links to devices.
    juce::PopupMenu addPresetFolderToMenu (juce::PopupMenu& menu, juce::File folder, int& counter, juce::String wildcard,
                                           juce::Array<juce::File>& files, bool includeSubFolders,
                                           juce::StringArray* scannedFolders = nullptr, int depth = 0)
    {
        juce::StringArray scannedHere;
        auto& scanned = scannedFolders != nullptr ? *scannedFolders : scannedHere;
        const auto real = BoundedFileRead::realPath (folder);
        if (real.isEmpty() || scanned.contains (real))
            return menu;
        scanned.add (real);

        if (includeSubFolders && depth < maxFolderDepth)
        {
            auto subFolders = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false, "*");
            sortByName (subFolders);
            for (const auto& subFolder : subFolders)
            {
                const auto subFolderReal = BoundedFileRead::realPath (subFolder);
                if (subFolderReal.isEmpty() || scanned.contains (subFolderReal))
                    continue;
                juce::PopupMenu subMenu;
                addPresetFolderToMenu (subMenu, folder.getChildFile (subFolder.getFileName()), counter, wildcard, files, true,
                                       &scanned, depth + 1);
                menu.addSubMenu (subFolder.getFileName(), subMenu, true);
            }
        }

        auto presets = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, wildcard);
        presets.removeIf ([] (const juce::File& file) { return ! BoundedFileRead::isRegularFile (file); });
        sortByName (presets);
        for (const auto& preset : presets)
        {
            ++counter;
            menu.addItem (counter, preset.getFileNameWithoutExtension(), true, false);
            files.add (preset);
        }

        return menu;
    }

    // Index in presetFiles of path (relative to the user preset folder, or absolute); failing
    // that, of the default preset "Init"; else -1.
    int indexOfPreset (const juce::String& path)
    {
        const int index = presetFiles.indexOf (getPresetFolder (false).getChildFile (path));
        if (index != -1)
            return index;
        return presetFiles.indexOf (getDefaultPresetFile (processor->getPresetExtension(), false));
    }

    // The host hears of a program change even when the file has gone.
    void loadPresetByIndex (int index)
    {
        const auto file = juce::isPositiveAndBelow (index, presetFiles.size()) ? presetFiles.getReference (index) : juce::File();
        if (! file.existsAsFile())
        {
            processor->loadPreset (nullptr);
            return;
        }

        auto xml = PatchXmlInput::parsePatchFile (file);
        const auto result = processor->loadPreset (xml.get());

        if (result != PresetLoadResult::loaded && result != PresetLoadResult::newerPresetVersion)
        {
            // Nothing was applied: the channel keeps its preset, so that a later "Save Preset"
            // cannot write over a file that is not one of ours.
            showPresetName (currentPath());
            return;
        }

        processor->setActivePresetPath (file.getFullPathName());
        rememberPresetRead (file, std::move (xml));

        if (result == PresetLoadResult::newerPresetVersion)
            showNewerVersionAlert (file.getFileName(), nullptr, {});
    }

    void updatePrevNextButtons (int index)
    {
        const int numItems = comboBox->getNumItems();
        navButtons[0]->setEnabled (index != 0);
        navButtons[1]->setEnabled (index != numItems - 1);
    }

    // Adds "*" to the shown name while the live state differs from the current preset file,
    // and takes it away again once it matches.
    void updateModifiedMark()
    {
        const int index = indexOfPreset (currentPath());
        if (! juce::isPositiveAndBelow (index, presetFiles.size()))
            return;

        const auto file = presetFiles.getReference (index);
        if (file != presetRead)
        {
            if (! file.existsAsFile())
                return;
            rememberPresetRead (file, PatchXmlInput::parsePatchFile (file));
        }

        const auto name = file.getFileNameWithoutExtension();
        if (processor->isModifiedAgainst (presetReadXml.get()))
        {
            comboBox->changeItemText (index + 1, name + "*");
            comboBox->setText (name + "*", juce::dontSendNotification);
        }
        else if (comboBox->getText() != name)
        {
            comboBox->changeItemText (index + 1, name);
            comboBox->setText (name, juce::dontSendNotification);
        }
    }

    void showPresetName (const juce::String& path)
    {
        const int index = indexOfPreset (path);
        const auto name = juce::isPositiveAndBelow (index, presetFiles.size())
                              ? presetFiles.getReference (index).getFileNameWithoutExtension()
                              : juce::String();
        comboBox->setText (name, juce::dontSendNotification);
    }

    P* processor;
    E* editor;
    juce::OwnedArray<juce::DrawableButton> navButtons; // Prev, Next
    juce::Array<juce::File> presetFiles;               // item ID k is presetFiles[k - 1]
    std::unique_ptr<ComboBox> comboBox;

private:
    juce::String currentPath() const { return processor->getPresetPath (processor->getActiveChannel()); }

    // The current preset as last read: the modified mark is checked on every parameter change,
    // and a preset file is read only when it is chosen or the list is scanned again.
    void rememberPresetRead (const juce::File& file, std::unique_ptr<juce::XmlElement> xml)
    {
        presetRead = file;
        presetReadXml = std::move (xml);
    }

    void forgetPresetRead() { rememberPresetRead ({}, nullptr); }

    // The arrows step from where the current preset stands in the scan, not from the selection.
    void stepBy (int step)
    {
        comboBox->setSelectedItemIndex (indexOfPreset (currentPath()) + step, juce::sendNotificationAsync);
    }

    static void sortByName (juce::Array<juce::File>& files)
    {
        struct ByNaturalName
        {
            static int compareElements (const juce::File& a, const juce::File& b)
            {
                return a.getFileName().compareNatural (b.getFileName(), false);
            }
        };
        ByNaturalName comparator;
        files.sort (comparator, false);
    }

    juce::File presetRead;
    std::unique_ptr<juce::XmlElement> presetReadXml;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preset)
};
} // namespace Varnex::List
