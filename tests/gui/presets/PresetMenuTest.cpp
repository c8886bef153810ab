#include "PresetTestFixture.h"

#include "GuiTestSupport.h"

using namespace PresetTest;

namespace
{
using Menu = Varnex::Stravel::Menu::Preset<Processor, Editor>;

class PresetMenuTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (juce::File ("/usr/bin/zenity").exists() || juce::File ("/usr/bin/kdialog").exists())
            GTEST_SKIP() << "a desktop file dialog is installed; these tests drive JUCE's own";
    }

    void open()
    {
        processor = std::make_unique<Processor>();
        editor = std::make_unique<Editor> (*processor);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        Fixture::TearDown();
    }

    Menu& menu() { return *editor->topPanel_->presetMenu; }
    juce::ComboBox& listBox() { return *editor->topPanel_->presetList->comboBox; }
    SharedText& currentPath() { return processor->programStore().current().activePresetPath(); }
    static juce::File preset (const juce::String& relativePath) { return userPresetFolder().getChildFile (relativePath); }

    // Clicks the three-bar button and picks itemId from the menu (0 dismisses it).
    void choose (int itemId)
    {
        auto* popup = clickUntilModal<juce::Component> (*menu().hamburgerButton);
        ASSERT_NE (popup, nullptr);
        popup->exitModalState (itemId);
        pump (50);
    }

    static float savedVolume (const juce::File& file)
    {
        const auto xml = juce::XmlDocument::parse (file);
        if (xml == nullptr)
            return -1.0f;
        for (auto* value : xml->getChildByName ("Properties")->getChildIterator())
            if (value->getStringAttribute ("property") == "volume")
                return value->getAllSubText().getFloatValue();
        return -1.0f;
    }

    // Types name into the open save dialog (optionally in another folder) and presses Save.
    static void answerSaveDialog (const juce::String& name, const juce::File& folder = {})
    {
        auto* dialog = waitForModal<juce::FileChooserDialogBox>();
        ASSERT_NE (dialog, nullptr);
        auto* browser = findChild<juce::FileBrowserComponent> (*dialog);
        ASSERT_NE (browser, nullptr);
        if (folder != juce::File())
            browser->setRoot (folder);
        browser->setFileName (name);
        pump (50);
        auto* save = findButton (*dialog, "Save");
        ASSERT_NE (save, nullptr);
        ASSERT_TRUE (save->isEnabled());
        GuiTest::click (*save);
        pump (100);
    }

    // A fresh preset folder holding these presets, the editor open on it, and the volume changed
    // since (0.7 against the saved 0.483), with the modified check already taken.
    void openWithAnUnsavedChange (std::initializer_list<const char*> presets)
    {
        ASSERT_TRUE (documentsFolder.deleteRecursively());
        for (const auto* name : presets)
            writePreset (preset (name));
        open();
        processor->volumeParameter().setValueNotifyingHost (0.7f);
        processor->takePresetCheckPending();
    }

    // The question asked before file is overwritten (null when none comes): it names the preset,
    // and nothing is written before it is answered.
    static juce::AlertWindow* overwriteQuestionFor (const juce::File& file)
    {
        auto* box = waitForModal<juce::AlertWindow>();
        if (box == nullptr)
            return nullptr;
        EXPECT_EQ (box->getName(), file.getFileNameWithoutExtension() + " is already exist.");
        EXPECT_TRUE (box->getDescription().endsWith ("Are you sure you want to overwrite this preset?"));
        EXPECT_FLOAT_EQ (savedVolume (file), 0.483f) << "written before the answer";
        return box;
    }

    static void cancelSaveDialog()
    {
        auto* dialog = waitForModal<juce::FileChooserDialogBox>();
        ASSERT_NE (dialog, nullptr);
        GuiTest::click (*findButton (*dialog, "Cancel"));
        pump (100);
    }

    std::unique_ptr<Processor> processor;
    std::unique_ptr<Editor> editor;
};

juce::StringArray describe (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            lines.add ("---");
        else if (item.subMenu != nullptr)
        {
            lines.add (item.text + "/");
            for (const auto& inner : describe (*item.subMenu))
                lines.add ("  " + inner);
        }
        else
            lines.add (item.text + "#" + juce::String (item.itemID) + (item.isEnabled ? "" : " disabled")
                       + (item.isTicked ? " ticked" : ""));
    }
    return lines;
}

enum class Answer
{
    yes,
    no,
    dismiss
};

void answer (juce::AlertWindow& box, Answer reply)
{
    if (reply == Answer::dismiss)
        box.exitModalState (0); // what resizing or closing the editor does
    else
        GuiTest::click (*findButton (box, reply == Answer::yes ? "YES" : "NO"));
    pump (100);
}
} // namespace

TEST_F (PresetMenuTest, OffersItsCommandsInOrder)
{
    open();
    EXPECT_EQ (describe (menu().createPopupMenu()),
               juce::StringArray ({ "Save Preset#1", "Save Preset As...#2", "---", "Go to Preset Folder...#3", "---",
                                    "User Manual#9", "---", "Visit Varnex#10", "---", "User Interface Size/",
                                    "  Resize to Small#4", "  Resize to Medium#5", "  Resize to Large#6",
                                    "  Resize to X-Large#7", "  ---", "  Set current as default#8", "---" }));
}

TEST_F (PresetMenuTest, SizeCommandsResizeTheEditor)
{
    open();
    const struct
    {
        int item;
        int width;
        int height;
    } cases[] = { { 6, 919, 750 }, { 4, 460, 375 }, { 7, 1300, 1060 }, { 5, 650, 530 } };

    for (const auto& c : cases)
    {
        choose (c.item);
        pumpUntil ([this, &c] { return editor->getWidth() == c.width; });
        EXPECT_EQ (editor->getWidth(), c.width) << c.item;
        EXPECT_EQ (editor->getHeight(), c.height) << c.item;
    }
}

TEST_F (PresetMenuTest, DismissingTheMenuRunsNothing)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    open();
    processor->volumeParameter().setValueNotifyingHost (0.7f);
    choose (0);
    pump (200);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (editor->getWidth(), 650);
    EXPECT_FLOAT_EQ (savedVolume (preset ("PA 4x12.xtmbp")), 0.483f);
    EXPECT_TRUE (openedFiles.isEmpty());
    EXPECT_TRUE (openedUrls.isEmpty());
}

TEST_F (PresetMenuTest, SetCurrentAsDefaultStoresTheWindowSize)
{
    open();
    choose (6);
    ASSERT_TRUE (pumpUntil ([this] { return editor->getWidth() == 919; }));
    choose (8);
    pumpUntil ([this] { return editor->defaultWidth == 919; });
    EXPECT_EQ (editor->defaultWidth, 919);
    EXPECT_EQ (editor->defaultHeight, 750);

    EditorSettingsFile stored;
    stored.loadEditorSettings();
    EXPECT_EQ (stored.defaultWidth, 919);
    EXPECT_EQ (stored.defaultHeight, 750);

    // The next editor opens at that size.
    editor.reset();
    editor = std::make_unique<Editor> (*processor);
    EXPECT_EQ (editor->getWidth(), 919);
}

TEST_F (PresetMenuTest, SavePresetAsksFirstAndSavesOnlyOnYes)
{
    const struct
    {
        Answer reply;
        float expectedVolume;
    } cases[] = { { Answer::yes, 0.7f }, { Answer::no, 0.483f }, { Answer::dismiss, 0.483f } };

    for (const auto& c : cases)
    {
        openWithAnUnsavedChange ({ "PA 4x12.xtmbp" });

        choose (1);
        auto* box = overwriteQuestionFor (preset ("PA 4x12.xtmbp"));
        ASSERT_NE (box, nullptr);

        answer (*box, c.reply);
        pumpUntil ([&c] { return savedVolume (preset ("PA 4x12.xtmbp")) == c.expectedVolume; });
        EXPECT_FLOAT_EQ (savedVolume (preset ("PA 4x12.xtmbp")), c.expectedVolume);
        EXPECT_EQ (currentPath(), "PA 4x12.xtmbp"); // stays relative
        if (c.reply == Answer::yes)
        {
            EXPECT_TRUE (processor->peekEditorFlags().presetCheckPending);
            EXPECT_EQ (listBox().getText(), "PA 4x12");
        }
        editor.reset();
        processor.reset();
    }
}

TEST_F (PresetMenuTest, SavePresetWritesThePresetCurrentWhenAnswered)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    writePreset (preset ("Second.xtmbp"));
    open();
    processor->programStore().program (1).presetPath[0] = "Second.xtmbp";

    choose (1);
    auto* box = waitForModal<juce::AlertWindow>();
    ASSERT_NE (box, nullptr);
    processor->setCurrentProgram (1); // the host switches programs while the question is open
    processor->volumeParameter().setValueNotifyingHost (0.25f);
    answer (*box, Answer::yes);

    pumpUntil ([] { return savedVolume (preset ("Second.xtmbp")) == 0.25f; });
    EXPECT_FLOAT_EQ (savedVolume (preset ("Second.xtmbp")), 0.25f);
    EXPECT_FLOAT_EQ (savedVolume (preset ("PA 4x12.xtmbp")), 0.483f);
}

TEST_F (PresetMenuTest, SavePresetToAPathFromOutsideOpensTheSaveDialogInstead)
{
    const auto outside = home().getChildFile ("Host Project/Foreign.xtmbp");
    // "Linked" is a link inside the preset folder to a folder outside it.
    const juce::String paths[] = { "../Escaped.xtmbp", "Sub/../../Escaped.xtmbp", "Sub/../Inside.xtmbp",
                                   outside.getFullPathName(), "", "Linked/Escaped.xtmbp" };

    for (const auto& path : paths)
    {
        ASSERT_TRUE (documentsFolder.deleteRecursively());
        writePreset (preset ("PA 4x12.xtmbp"));
        ASSERT_TRUE (preset ("Sub").createDirectory());
        ASSERT_TRUE (outside.getParentDirectory().createDirectory());
        ASSERT_TRUE (outside.getParentDirectory().createSymbolicLink (preset ("Linked"), true));
        const auto target = userPresetFolder().getChildFile (path);
        if (path.isNotEmpty())
        {
            target.getParentDirectory().createDirectory();
            ASSERT_TRUE (target.replaceWithText ("somebody else's file"));
        }
        open();
        currentPath() = path; // restored from a host project

        choose (1);
        EXPECT_EQ (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()), nullptr) << path;
        cancelSaveDialog();
        if (path.isNotEmpty())
            EXPECT_EQ (target.loadFileAsString(), "somebody else's file") << path;
        EXPECT_EQ (currentPath(), path);
        editor.reset();
        processor.reset();
    }
    preset ("Linked").deleteFile();
    outside.getParentDirectory().deleteRecursively();
}

TEST_F (PresetMenuTest, SavePresetInsideTheFolderAsksAsUsual)
{
    const juce::String paths[] = { "Sub/Inside.xtmbp", preset ("Sub/Inside.xtmbp").getFullPathName() };
    for (const auto& path : paths)
    {
        ASSERT_TRUE (documentsFolder.deleteRecursively());
        writePreset (preset ("Sub/Inside.xtmbp"));
        open();
        currentPath() = path;
        processor->volumeParameter().setValueNotifyingHost (0.6f);

        choose (1);
        auto* box = waitForModal<juce::AlertWindow>();
        ASSERT_NE (box, nullptr) << path;
        EXPECT_EQ (box->getName(), "Inside is already exist.");
        answer (*box, Answer::yes);
        pumpUntil ([] { return savedVolume (preset ("Sub/Inside.xtmbp")) == 0.6f; });
        EXPECT_FLOAT_EQ (savedVolume (preset ("Sub/Inside.xtmbp")), 0.6f) << path;
        EXPECT_EQ (currentPath(), path);
        editor.reset();
        processor.reset();
    }
}

TEST_F (PresetMenuTest, SaveAsWritesTheChosenNameWithTheExtension)
{
    const struct
    {
        const char* typed;
        const char* saved;
    } cases[] = { { "My Tone", "My Tone.xtmbp" },
                  { "Other.xtmbp", "Other.xtmbp" },
                  { "Loud.XTMBP", "Loud.XTMBP" },
                  { "Take 1.5", "Take 1.5.xtmbp" } };

    open();
    ASSERT_FALSE (userPresetFolder().exists());
    for (const auto& c : cases)
    {
        processor->volumeParameter().setValueNotifyingHost (0.55f);
        choose (2);
        auto* dialog = waitForModal<juce::FileChooserDialogBox>();
        ASSERT_NE (dialog, nullptr);
        EXPECT_TRUE (userPresetFolder().isDirectory()); // made for the dialog
        EXPECT_EQ (findChild<juce::FileBrowserComponent> (*dialog)->getRoot(), userPresetFolder());

        answerSaveDialog (c.typed);
        const auto file = preset (c.saved);
        pumpUntil ([&file] { return file.existsAsFile(); });
        EXPECT_FLOAT_EQ (savedVolume (file), 0.55f) << c.typed;
        EXPECT_EQ (currentPath(), file.getFullPathName());
        EXPECT_EQ (listBox().getText(), file.getFileNameWithoutExtension());
        EXPECT_FALSE (preset (juce::String (c.saved) + ".xtmbp").exists());
    }
}

TEST_F (PresetMenuTest, CancellingSaveAsWritesNothing)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    open();
    choose (2);
    cancelSaveDialog();
    EXPECT_EQ (userPresetFolder().findChildFiles (juce::File::findFiles, true).size(), 1);
    EXPECT_EQ (currentPath(), "PA 4x12.xtmbp");
}

TEST_F (PresetMenuTest, AFileChosenInTheDialogMayBeSavedAgainInPlace)
{
    const auto elsewhere = home().getChildFile ("Gig Presets");
    ASSERT_TRUE (elsewhere.createDirectory());
    open();

    choose (2);
    answerSaveDialog ("Gig", elsewhere);
    const auto gig = elsewhere.getChildFile ("Gig.xtmbp");
    pumpUntil ([&gig] { return gig.existsAsFile(); });
    ASSERT_TRUE (gig.existsAsFile());
    EXPECT_EQ (currentPath(), gig.getFullPathName());

    processor->volumeParameter().setValueNotifyingHost (0.8f);
    choose (1);
    auto* box = waitForModal<juce::AlertWindow>();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Gig is already exist.");
    answer (*box, Answer::yes);
    pumpUntil ([&gig] { return savedVolume (gig) == 0.8f; });
    EXPECT_FLOAT_EQ (savedVolume (gig), 0.8f);

    // Another editor did not choose it: there, "Save Preset" asks where instead.
    editor.reset();
    editor = std::make_unique<Editor> (*processor);
    processor->volumeParameter().setValueNotifyingHost (0.1f);
    choose (1);
    cancelSaveDialog();
    EXPECT_FLOAT_EQ (savedVolume (gig), 0.8f);
    elsewhere.deleteRecursively();
}

TEST_F (PresetMenuTest, UserManualOpensWhenInstalledAndWarnsOtherwise)
{
    open();
    choose (9);
    auto* box = waitForModal<juce::AlertWindow>();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Quorle Power Amp");
    EXPECT_TRUE (box->getDescription().endsWith ("User Manual not found"));
    EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    GuiTest::click (*findButton (*box, "OK"));
    pump (100);
    EXPECT_TRUE (openedFiles.isEmpty());

    const auto manual = commonData().getChildFile ("Varnex/User Manuals/QuorlePowerAmp Manual.pdf");
    manual.getParentDirectory().createDirectory();
    ASSERT_TRUE (manual.replaceWithText ("%PDF-1.4"));
    choose (9);
    pumpUntil ([this] { return ! openedFiles.isEmpty(); });
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (openedFiles, juce::Array<juce::File> ({ manual }));
}

TEST_F (PresetMenuTest, OpensThePresetFolderAndTheMakersPage)
{
    open();
    choose (3);
    choose (10);
    pumpUntil ([this] { return ! openedUrls.isEmpty(); });
    EXPECT_EQ (openedFiles, juce::Array<juce::File> ({ userPresetFolder() }));
    EXPECT_EQ (openedUrls, juce::StringArray ({ homePageUrl }));
}

// ---------------------------------------------------------------------------------------------
// Saving under a chosen name: no file is replaced without asking, a failed save says so and
// changes nothing, and a name the list could not show is refused.

namespace
{
struct ShownState
{
    juce::String path, listText, programName;
    int listItems;
    juce::StringArray files; // in the preset folder, hidden ones too

    bool operator== (const ShownState& other) const
    {
        return path == other.path && listText == other.listText && programName == other.programName
               && listItems == other.listItems && files == other.files;
    }
};

void PrintTo (const ShownState& s, std::ostream* os)
{
    *os << "path \"" << s.path << "\", list \"" << s.listText << "\" of " << s.listItems << ", program \"" << s.programName
        << "\", files { " << s.files.joinIntoString (" | ") << " }";
}

class PresetSaveAsTest : public PresetMenuTest
{
protected:
    ShownState shownState()
    {
        juce::StringArray files;
        for (const auto& file : userPresetFolder().findChildFiles (juce::File::findFiles, true))
            files.add (file.getRelativePathFrom (userPresetFolder()));
        files.sort (false);
        return { currentPath().get(), listBox().getText(), processor->getProgramName (processor->getCurrentProgram()),
                 listBox().getNumItems(), files };
    }

    // The warning box that opens next: its text, and closed with "OK".
    static juce::String acknowledgeWarning()
    {
        auto* box = waitForModal<juce::AlertWindow>();
        if (box == nullptr)
            return "no box";
        const auto text = box->getName() + " / " + box->getDescription();
        EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon) << text;
        GuiTest::click (*findButton (*box, "OK"));
        pump (100);
        return text;
    }
};
} // namespace

TEST_F (PresetSaveAsTest, AnExistingFileIsReplacedOnlyOnYes)
{
    const struct
    {
        Answer reply;
        float expectedVolume;
    } cases[] = { { Answer::yes, 0.7f }, { Answer::no, 0.483f }, { Answer::dismiss, 0.483f } };

    for (const auto& c : cases)
    {
        openWithAnUnsavedChange ({ "PA 4x12.xtmbp", "Factory/Clean.xtmbp" });
        const auto before = shownState();

        choose (2);
        answerSaveDialog ("Clean", preset ("Factory"));
        auto* box = overwriteQuestionFor (preset ("Factory/Clean.xtmbp"));
        ASSERT_NE (box, nullptr) << "no question";

        answer (*box, c.reply);
        pumpUntil ([&c] { return savedVolume (preset ("Factory/Clean.xtmbp")) == c.expectedVolume; });
        EXPECT_FLOAT_EQ (savedVolume (preset ("Factory/Clean.xtmbp")), c.expectedVolume);
        if (c.reply == Answer::yes)
        {
            EXPECT_EQ (currentPath(), preset ("Factory/Clean.xtmbp").getFullPathName());
            EXPECT_EQ (listBox().getText(), "Clean");
        }
        else
        {
            EXPECT_EQ (shownState(), before);
            EXPECT_FALSE (processor->peekEditorFlags().presetCheckPending);
        }
        editor.reset();
        processor.reset();
    }
}

// Nothing is written, and the channel, the list and the host's program name stay as they were:
// a later "Save Preset" still means the preset that was there before.
TEST_F (PresetSaveAsTest, AFailedSaveSaysWhyAndChangesNothing)
{
    const struct
    {
        juce::String typed; // in the save dialog; empty: "Save Preset" answered with YES
        bool folderIsAFile;
        const char* reason;
    } cases[] = {
        { "No Such Folder/Tone", false, "No such file or directory" },
        { juce::String::repeatedString ("x", 300), false, "File name too long" },
        { {}, true, "Not a directory" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.substring (0, 20) + " / " + c.reason);
        ASSERT_TRUE (documentsFolder.deleteRecursively());
        if (c.folderIsAFile)
        {
            ASSERT_TRUE (userPresetFolder().getParentDirectory().createDirectory());
            ASSERT_TRUE (userPresetFolder().replaceWithText ("not a folder"));
        }
        else
            writePreset (preset ("PA 4x12.xtmbp"));
        open();
        processor->volumeParameter().setValueNotifyingHost (0.7f);
        editor->topPanel_->presetList->refreshPresetList();
        processor->takePresetCheckPending();
        const auto before = shownState();

        if (c.typed.isEmpty())
        {
            choose (1);
            auto* box = waitForModal<juce::AlertWindow>();
            ASSERT_NE (box, nullptr);
            answer (*box, Answer::yes);
        }
        else
        {
            choose (2);
            answerSaveDialog (c.typed);
        }

        const auto warning = acknowledgeWarning();
        EXPECT_TRUE (warning.startsWith ("The preset could not be saved.")) << warning;
        EXPECT_TRUE (warning.contains (c.reason)) << warning;
        EXPECT_EQ (shownState(), before);
        EXPECT_FALSE (processor->peekEditorFlags().presetCheckPending);
        editor.reset();
        processor.reset();
    }
    userPresetFolder().deleteFile();
}

// Such names would be saved as files the list leaves out (hidden, or in a hidden folder) or shows
// as nothing.
TEST_F (PresetSaveAsTest, NamesTheListCouldNotShowAreRefused)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    open();
    const auto before = shownState();
    for (const char* typed : { "   ", ".hidden", ".xtmbp", " .xtmbp", ".Hidden Folder/Tone" })
    {
        SCOPED_TRACE (typed);
        choose (2);
        answerSaveDialog (typed);
        const auto warning = acknowledgeWarning();
        EXPECT_TRUE (warning.contains ("must not be empty or start with a dot")) << warning;
        EXPECT_EQ (shownState(), before);
    }
}
