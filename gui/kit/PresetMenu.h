#pragma once

#include "BoundedFileRead.h"
#include "CommonApplicationData.h"
#include "DesktopLauncher.h"
#include "MenuLookAndFeel.h"
#include "MessageBoxes.h"
#include "ProductInformation.h"
#include "VectorButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Varnex::Stravel::Menu
{
// The three-bar button left of the preset list and its menu: save the preset in place or under
// a new name, open the preset folder, the user manual or the maker's page, and choose the editor
// size or keep the current one as the default. The owner hears of a saved preset and of the
// size to keep through the two callbacks.
template <typename P, typename E>
class Preset : public juce::Component
{
public:
    enum ItemIds
    {
        savePresetId = 1,
        savePresetAsId = 2,
        goToPresetFolderId = 3,
        resizeSmallId = 4,
        resizeMediumId = 5,
        resizeLargeId = 6,
        resizeExtraLargeId = 7,
        setCurrentAsDefaultId = 8,
        userManualId = 9,
        visitMakerId = 10,
        userInterfaceSizeId = 13
    };

    Preset (P& processorToUse, E& editorToUse, int designWidth, int designHeight)
        : processor (&processorToUse), editor (&editorToUse), width (designWidth), height (designHeight)
    {
        createMenuItems();
        hamburgerButton = std::make_unique<Varnex::Button::Hamburger>();
        addAndMakeVisible (*hamburgerButton);
        hamburgerButton->onClick = [this] { showPresetMenu(); };
    }

    ~Preset() override = default;

    void resized() override { hamburgerButton->setBounds (getLocalBounds()); }

    // After a preset was saved, with the path it is remembered under.
    std::function<void (const juce::String& path)> onPresetSaved;
    // "Set current as default", with the size of the window the menu sits in.
    std::function<void (int width, int height)> onKeepSizeAsDefault;

    void createMenuItems()
    {
        menuItems.clear();
        menuItems.set (savePresetId, "Save Preset");
        menuItems.set (savePresetAsId, "Save Preset As...");
        menuItems.set (goToPresetFolderId, "Go to Preset Folder...");
        menuItems.set (resizeSmallId, "Resize to Small");
        menuItems.set (resizeMediumId, "Resize to Medium");
        menuItems.set (resizeLargeId, "Resize to Large");
        menuItems.set (resizeExtraLargeId, "Resize to X-Large");
        menuItems.set (setCurrentAsDefaultId, "Set current as default");
        menuItems.set (userManualId, "User Manual");
        menuItems.set (visitMakerId, "Visit Varnex");
        menuItems.set (userInterfaceSizeId, "User Interface Size");
    }

    // The menu as it opens, built anew on every click.
    juce::PopupMenu createPopupMenu()
    {
        juce::PopupMenu menu;
        addItem (menu, savePresetId);
        addItem (menu, savePresetAsId);
        menu.addSeparator();
        addItem (menu, goToPresetFolderId);
        menu.addSeparator();
        addItem (menu, userManualId);
        menu.addSeparator();
        addItem (menu, visitMakerId);
        menu.addSeparator();

        juce::PopupMenu sizes;
        addItem (sizes, resizeSmallId);
        addItem (sizes, resizeMediumId);
        addItem (sizes, resizeLargeId);
        addItem (sizes, resizeExtraLargeId);
        sizes.addSeparator();
        addItem (sizes, setCurrentAsDefaultId);

        menu.addSubMenu (menuItems[userInterfaceSizeId], sizes, true);
        menu.addSeparator();
        menu.setLookAndFeel (&lookAndFeel);
        return menu;
    }

    void showPresetMenu()
    {
        createPopupMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (hamburgerButton.get()),
                                         [safeThis = juce::Component::SafePointer<Preset> (this)] (int itemId) {
                                             if (safeThis != nullptr)
                                                 safeThis->menuItemChosen (itemId);
                                         });
    }

    void menuItemChosen (int itemId)
    {
        switch (itemId)
        {
            case savePresetId: savePreset(); break;
            case savePresetAsId: savePresetAs(); break;
            case goToPresetFolderId: DesktopLauncher::openFile (presetsFolder.getChildFile (productFileName)); break;
            case resizeSmallId: resizeBy (0.7071); break;
            case resizeMediumId: resizeBy (1.0); break;
            case resizeLargeId: resizeBy (1.4142); break;
            case resizeExtraLargeId: resizeBy (2.0); break;
            case setCurrentAsDefaultId: setCurrentAsDefault(); break;
            case userManualId: openUserManual(); break;
            case visitMakerId: DesktopLauncher::openUrl (juce::URL (homePageUrl)); break;
            default: break;
        }
    }

    // Writes the current program's active channel as a preset to path (relative to the user
    // preset folder, or absolute), remembers path as that channel's preset and shows it. A write
    // that fails is reported and changes nothing else; returns whether the preset was written.
    bool savePresetTo (const juce::String& path)
    {
        const auto result = processor->savePreset (getPresetFolder (false).getChildFile (path), path);
        if (result.failed())
        {
            showPresetNotSaved (result.getErrorMessage(), this);
            return false;
        }

        if (onPresetSaved)
            onPresetSaved (path);
        return true;
    }

    // True when "Save Preset" may write to path without asking where: a file inside the user
    // preset folder, or one the user picked in this menu's save dialog, and never through "..".
    // A path can come from a host project, so anything else goes through the save dialog.
    // Inside means inside once every link is resolved: a linked sub-folder (or a preset file that
    // is a link) may lead anywhere.
    bool canSaveInPlace (const juce::String& path) const
    {
        if (path.isEmpty())
            return false;

        auto components = juce::StringArray::fromTokens (path, "/\\", {});
        if (components.contains (".."))
            return false;

        const auto folder = getPresetFolder (false);
        const auto file = folder.getChildFile (path);
        if (filesChosenInSaveDialog.contains (file))
            return true;

        const auto realFolder = BoundedFileRead::realPath (folder);
        const auto realFile = BoundedFileRead::resolvedPath (file);
        return realFolder.isNotEmpty() && realFile.isNotEmpty() && juce::File (realFile).isAChildOf (juce::File (realFolder));
    }

    P* processor;
    E* editor;
    int width; // the editor's design size, which the size commands scale
    int height;
    LookAndFeel lookAndFeel;
    std::unique_ptr<Varnex::Button::Hamburger> hamburgerButton;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::HashMap<int, juce::String> menuItems;

private:
    void addItem (juce::PopupMenu& menu, int itemId) { menu.addItem (itemId, menuItems[itemId], true, false); }

    juce::String currentPresetPath() const { return processor->getPresetPath (processor->getActiveChannel()); }

    void savePreset()
    {
        const auto path = currentPresetPath();
        if (! canSaveInPlace (path))
        {
            savePresetAs();
            return;
        }

        const auto name = getPresetFolder (false).getChildFile (path).getFileNameWithoutExtension();
        confirmOverwrite (name, this, [safeThis = juce::Component::SafePointer<Preset> (this)] (int button) {
            if (safeThis == nullptr || button != 0)
                return;

            // The program or channel may have changed while the question was open.
            const auto pathNow = safeThis->currentPresetPath();
            if (safeThis->canSaveInPlace (pathNow))
                safeThis->savePresetTo (pathNow);
            else
                safeThis->savePresetAs();
        });
    }

    void savePresetAs()
    {
        const auto folder = presetsFolder.getChildFile (productFileName);
        if (! folder.isDirectory())
            folder.createDirectory();

        fileChooser = std::make_unique<juce::FileChooser> ("Save", folder, "*." + processor->getPresetExtension(), true, false,
                                                           nullptr);
        fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                  [safeThis = juce::Component::SafePointer<Preset> (this)] (const juce::FileChooser& chooser) {
                                      if (safeThis != nullptr)
                                          safeThis->saveToChosenFile (chooser.getResult());
                                  });
    }

    void saveToChosenFile (juce::File file)
    {
        if (file.getFileName().isEmpty() || file.isDirectory())
            return;

        // Save dialogs on Linux do not add the extension; without it the list would not show the file.
        if (! file.hasFileExtension (processor->getPresetExtension()))
            file = file.getSiblingFile (file.getFileName() + "." + processor->getPresetExtension());

        // The list leaves hidden files and folders out and a blank name shows as nothing: such a
        // preset is refused rather than saved out of sight or under a name the user did not type.
        if (! isNameTheListCanShow (file))
        {
            showPresetNameNotUsable (this);
            return;
        }

        // The dialog does not warn (see above: the extension is ours); ask as "Save Preset" does.
        if (file.exists())
        {
            confirmOverwrite (file.getFileNameWithoutExtension(), this,
                              [safeThis = juce::Component::SafePointer<Preset> (this), file] (int button) {
                                  if (safeThis != nullptr && button == 0)
                                      safeThis->saveToChosenFileNow (file);
                              });
            return;
        }

        saveToChosenFileNow (file);
    }

    static bool isNameTheListCanShow (const juce::File& file)
    {
        if (file.getFileNameWithoutExtension().trim().isEmpty())
            return false;

        const auto folder = getPresetFolder (false);
        const auto inFolder = file.isAChildOf (folder) ? file.getRelativePathFrom (folder) : file.getFileName();
        for (const auto& part : juce::StringArray::fromTokens (inFolder, juce::File::getSeparatorString(), {}))
            if (part.startsWithChar ('.'))
                return false;
        return true;
    }

    void saveToChosenFileNow (const juce::File& file)
    {
        if (savePresetTo (file.getFullPathName()))
            filesChosenInSaveDialog.addIfNotAlreadyThere (file);
    }

    void resizeBy (double factor)
    {
        editor->setSize (juce::roundToInt (width * factor), juce::roundToInt (height * factor));
    }

    void setCurrentAsDefault()
    {
        const auto* topLevel = getTopLevelComponent();
        if (onKeepSizeAsDefault)
            onKeepSizeAsDefault (topLevel->getWidth(), topLevel->getHeight());
    }

    void openUserManual()
    {
        const auto manual = CommonApplicationData::getFolder()
                                .getChildFile (companyName)
                                .getChildFile ("User Manuals")
                                .getChildFile (productFileName + manualFileSuffix);
        if (manual.existsAsFile())
            DesktopLauncher::openFile (manual);
        else
            showManualNotFound (nullptr);
    }

    juce::Array<juce::File> filesChosenInSaveDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preset)
};
} // namespace Varnex::Stravel::Menu
