#include "PresetTestFixture.h"

#include "GuiTestSupport.h"

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

using namespace PresetTest;

namespace
{
using List = Varnex::List::Preset<Processor, Editor>;

class PresetListTest : public Fixture
{
protected:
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

    List& list() { return *editor->topPanel_->presetList; }
    juce::ComboBox& box() { return *list().comboBox; }
    juce::Button& prev() { return *list().navButtons[0]; }
    juce::Button& next() { return *list().navButtons[1]; }
    juce::String currentPath() { return processor->programStore().current().activePresetPath(); }
    static juce::File preset (const juce::String& relativePath) { return userPresetFolder().getChildFile (relativePath); }

    // The editor's timer: the mark is checked whenever the processor asks for it.
    void tick()
    {
        if (processor->peekEditorFlags().presetCheckPending)
        {
            processor->takePresetCheckPending();
            list().updateModifiedMark();
        }
    }

    // Opens the list with a click and picks the item, as the user does.
    void choose (int itemId)
    {
        auto* menu = clickUntilModal<juce::Component> (box());
        ASSERT_NE (menu, nullptr);
        menu->exitModalState (itemId);
        pump (100);
    }

    // What the menu shows at top level: sub-menus as "name/" with their items, then items,
    // each as "text#id".
    static juce::StringArray describe (const juce::PopupMenu& menu)
    {
        juce::StringArray lines;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                lines.add (item.text + "/");
                for (const auto& inner : describe (*item.subMenu))
                    lines.add ("  " + inner);
            }
            else
            {
                lines.add (item.text + "#" + juce::String (item.itemID));
            }
        }
        return lines;
    }

    std::unique_ptr<Processor> processor;
    std::unique_ptr<Editor> editor;
};
} // namespace

TEST_F (PresetListTest, NumbersTheTreeDepthFirstInNaturalOrder)
{
    writePreset (preset ("b.xtmbp"));
    writePreset (preset ("A.xtmbp"));
    writePreset (preset ("Factory/Clean 10.xtmbp"));
    writePreset (preset ("Factory/Clean 2.xtmbp"));
    writePreset (preset ("Factory/.hidden.xtmbp"));
    writePreset (preset ("Upper.XTMBP"));
    preset ("notes.txt").replaceWithText ("not a preset");
    ASSERT_TRUE (preset ("Empty").createDirectory());
    ASSERT_TRUE (preset (".Hidden Folder").createDirectory());
    open();

    // JUCE matches the wildcard without regard to case, as the file system does on Windows.
    EXPECT_EQ (describe (*box().getRootMenu()),
               juce::StringArray ({ "Empty/", "Factory/", "  Clean 2#1", "  Clean 10#2", "A#3", "b#4", "Upper#5" }));

    const juce::Array<juce::File> expected { preset ("Factory/Clean 2.xtmbp"), preset ("Factory/Clean 10.xtmbp"),
                                             preset ("A.xtmbp"), preset ("b.xtmbp"), preset ("Upper.XTMBP") };
    EXPECT_EQ (list().presetFiles, expected);
    // The combo box counts across sub-menus in the same order.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (box().getItemId (i), i + 1);
}

TEST_F (PresetListTest, FindsPresetsByRelativeOrAbsolutePathAndFallsBackToInit)
{
    writePreset (preset ("A.xtmbp"));
    writePreset (preset ("Sub/B.xtmbp"));
    open();

    const struct
    {
        juce::String path;
        int index;
    } cases[] = { { "Sub/B.xtmbp", 0 },
                  { "A.xtmbp", 1 },
                  { preset ("A.xtmbp").getFullPathName(), 1 },
                  { "missing.xtmbp", -1 },
                  { "", -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (list().indexOfPreset (c.path), c.index) << c.path;

    writePreset (preset ("Init.xtmbp"));
    list().refreshPresetList();
    // Sub/B, A, Init
    EXPECT_EQ (list().indexOfPreset ("missing.xtmbp"), 2);
    EXPECT_EQ (list().indexOfPreset ("A.xtmbp"), 1);
}

TEST_F (PresetListTest, ShowsTheCurrentPresetOrInitOrNothing)
{
    const struct
    {
        const char* name;
        juce::StringArray files;
        juce::String shown;
        int selected;
    } cases[] = {
        { "current preset present", { "PA 4x12.xtmbp", "Init.xtmbp" }, "PA 4x12", 1 },
        { "only Init", { "Init.xtmbp", "Other.xtmbp" }, "Init", 0 },
        { "neither", { "Other.xtmbp" }, "", -1 },
        { "empty folder", {}, "", -1 },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (documentsFolder.deleteRecursively());
        for (const auto& file : c.files)
            writePreset (preset (file));
        open();
        EXPECT_EQ (currentPath(), "PA 4x12.xtmbp") << c.name;
        EXPECT_EQ (box().getText(), c.shown) << c.name;
        EXPECT_EQ (box().getSelectedItemIndex(), c.selected) << c.name;
        editor.reset();
        processor.reset();
    }
}

TEST_F (PresetListTest, MarksTheNameWhileTheSoundDiffersFromThePreset)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    open();
    tick();
    EXPECT_EQ (box().getText(), "PA 4x12");

    processor->volumeParameter().setValueNotifyingHost (0.7f); // a knob turned
    tick();
    EXPECT_EQ (box().getText(), "PA 4x12*");
    EXPECT_EQ (box().getItemText (0), "PA 4x12*");

    processor->volumeParameter().setValueNotifyingHost (0.483f); // and turned back
    tick();
    EXPECT_EQ (box().getText(), "PA 4x12");
    EXPECT_EQ (box().getItemText (0), "PA 4x12");

    // A rescan starts from the plain names and marks again.
    processor->attenParameter().setValueNotifyingHost (0.5f);
    list().refreshPresetList();
    EXPECT_EQ (box().getText(), "PA 4x12*");
}

TEST_F (PresetListTest, EnablesTheArrowsByPositionInTheList)
{
    const struct
    {
        juce::StringArray files;
        juce::String current;
        bool prevEnabled;
        bool nextEnabled;
    } cases[] = {
        { { "A.xtmbp", "B.xtmbp", "C.xtmbp" }, "A.xtmbp", false, true },
        { { "A.xtmbp", "B.xtmbp", "C.xtmbp" }, "B.xtmbp", true, true },
        { { "A.xtmbp", "B.xtmbp", "C.xtmbp" }, "C.xtmbp", true, false },
        { { "A.xtmbp" }, "A.xtmbp", false, false },
        { { "A.xtmbp", "B.xtmbp" }, "missing.xtmbp", true, true },
        { {}, "missing.xtmbp", true, false },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (documentsFolder.deleteRecursively());
        for (const auto& file : c.files)
            writePreset (preset (file));
        open();
        processor->programStore().current().activePresetPath() = c.current;
        list().refreshPresetList();
        EXPECT_EQ (prev().isEnabled(), c.prevEnabled) << c.current << " of " << c.files.size();
        EXPECT_EQ (next().isEnabled(), c.nextEnabled) << c.current << " of " << c.files.size();
        editor.reset();
        processor.reset();
    }
}

TEST_F (PresetListTest, ArrowsStepThroughThePresetsAndLoadThem)
{
    writePreset (preset ("A.xtmbp"), { 1.0f, 0.0f, 0.2f });
    writePreset (preset ("B.xtmbp"), { 1.0f, 1.0f / 3.0f, 0.4f });
    writePreset (preset ("C.xtmbp"), { 1.0f, 2.0f / 3.0f, 0.6f });
    open();
    processor->programStore().current().activePresetPath() = "A.xtmbp";
    list().refreshPresetList();

    GuiTest::click (next());
    ASSERT_TRUE (pumpUntil ([this] { return currentPath() == preset ("B.xtmbp").getFullPathName(); }));
    EXPECT_NEAR (processor->volumeParameter().get(), 0.4f, 1e-5f);
    EXPECT_EQ (processor->inputBoostParameter().getIndex(), 1);
    EXPECT_EQ (box().getText(), "B");
    EXPECT_TRUE (prev().isEnabled());
    EXPECT_TRUE (next().isEnabled());

    GuiTest::click (next());
    ASSERT_TRUE (pumpUntil ([this] { return currentPath() == preset ("C.xtmbp").getFullPathName(); }));
    EXPECT_NEAR (processor->volumeParameter().get(), 0.6f, 1e-5f);
    EXPECT_FALSE (next().isEnabled());

    // Disabled at the end: a click does nothing.
    GuiTest::click (next());
    pump (100);
    EXPECT_EQ (currentPath(), preset ("C.xtmbp").getFullPathName());

    GuiTest::click (prev());
    ASSERT_TRUE (pumpUntil ([this] { return currentPath() == preset ("B.xtmbp").getFullPathName(); }));
    EXPECT_NEAR (processor->volumeParameter().get(), 0.4f, 1e-5f);
}

TEST_F (PresetListTest, ChoosingFromTheOpenedListLoadsTheChoice)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    open();
    // Added while the editor is open: opening the list rescans the folder.
    writePreset (preset ("Warm.xtmbp"), { 1.0f, 0.0f, 0.65f, 0.25f, 0.0f, 1.0f / 3.0f });
    processor->takeControlsNeedSync();

    choose (2);
    ASSERT_TRUE (pumpUntil ([this] { return currentPath() == preset ("Warm.xtmbp").getFullPathName(); }));
    EXPECT_NEAR (processor->volumeParameter().get(), 0.65f, 1e-5f);
    EXPECT_NEAR (processor->attenParameter().get(), 0.25f, 1e-5f);
    EXPECT_EQ (processor->cabTypeParameter().getIndex(), 0);
    EXPECT_EQ (processor->oversamplingParameter().getIndex(), 1);
    EXPECT_TRUE (processor->peekEditorFlags().controlsNeedSync);
    EXPECT_EQ (box().getText(), "Warm");
    tick();
    EXPECT_EQ (box().getText(), "Warm"); // loaded, so not modified
}

TEST_F (PresetListTest, DismissingTheOpenedListLoadsNothing)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    writePreset (preset ("Warm.xtmbp"), { 1.0f, 0.0f, 0.65f });
    open();
    choose (0);
    pump (200);
    EXPECT_EQ (currentPath(), "PA 4x12.xtmbp");
    EXPECT_NEAR (processor->volumeParameter().get(), 0.483f, 1e-6f);
}

TEST_F (PresetListTest, ANewerPresetIsAppliedWithAWarning)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    writeNewerVersionPreset (preset ("Future.xtmbp"), 0.9f);
    open();

    choose (1);
    auto* box = waitForModal<juce::AlertWindow>();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Future.xtmbp");
    EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (box->getDescription().contains ("was made using a newer version of Quorle Power Amp"));
    EXPECT_NEAR (processor->volumeParameter().get(), 0.9f, 1e-5f);
    EXPECT_EQ (currentPath(), preset ("Future.xtmbp").getFullPathName());

    GuiTest::click (*findButton (*box, "OK"));
    EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}

TEST_F (PresetListTest, AFileThatIsNotOurPresetAppliesNothingAndIsNotRemembered)
{
    const struct
    {
        const char* name;
        std::function<void (const juce::File&)> write;
    } cases[] = {
        { "another product's preset", [] (const juce::File& f) { writeOtherProductPreset (f); } },
        { "not a patch", [] (const juce::File& f) { f.replaceWithText ("<song><track/></song>"); } },
        { "not XML", [] (const juce::File& f) { f.replaceWithText ("just some text"); } },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (documentsFolder.deleteRecursively());
        writePreset (preset ("PA 4x12.xtmbp"));
        ASSERT_TRUE (userPresetFolder().createDirectory());
        c.write (preset ("Foreign.xtmbp"));
        open();
        processor->volumeParameter().setValueNotifyingHost (0.3f);

        choose (1); // Foreign
        pump (300);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << c.name; // no message
        EXPECT_NEAR (processor->volumeParameter().get(), 0.3f, 1e-6f) << c.name;
        EXPECT_EQ (currentPath(), "PA 4x12.xtmbp") << c.name;
        tick();
        EXPECT_EQ (box().getText(), "PA 4x12*") << c.name;
        editor.reset();
        processor.reset();
    }
}

TEST_F (PresetListTest, AVanishedFileLoadsNothing)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    writePreset (preset ("Gone.xtmbp"), { 1.0f, 0.0f, 0.9f });
    open();
    ASSERT_TRUE (preset ("Gone.xtmbp").deleteFile());

    list().comboBox->setSelectedItemIndex (0, juce::sendNotificationAsync); // as a click would
    pump (200);
    EXPECT_EQ (currentPath(), "PA 4x12.xtmbp");
    EXPECT_NEAR (processor->volumeParameter().get(), 0.483f, 1e-6f);
}

#if ! JUCE_WINDOWS
// A preset pack may hold links in circles, FIFOs, links to devices and folders nested without
// end: each real folder is listed once, only regular files are, and the scan stops at a depth.
TEST_F (PresetListTest, ListsEachFolderOnceAndOnlyRegularFiles)
{
    writePreset (preset ("A.xtmbp"));
    writePreset (preset ("Sub/B.xtmbp"));
    ASSERT_TRUE (preset ("Sub").createSymbolicLink (preset ("Sub/loop"), true));
    ASSERT_TRUE (preset ("Sub").createSymbolicLink (preset ("Sub/loop again"), true));
    ASSERT_TRUE (userPresetFolder().createSymbolicLink (preset ("Sub/up"), true));
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (preset ("zero.xtmbp"), true));
    ASSERT_EQ (mkfifo (preset ("fifo.xtmbp").getFullPathName().toRawUTF8(), 0600), 0);
    writePreset (preset ("1/2/3/4/5/6/7/8/deepest listed.xtmbp"));
    writePreset (preset ("1/2/3/4/5/6/7/8/9/too deep.xtmbp"));
    open();

    const juce::Array<juce::File> expected { preset ("1/2/3/4/5/6/7/8/deepest listed.xtmbp"), preset ("Sub/B.xtmbp"),
                                             preset ("A.xtmbp") };
    EXPECT_EQ (list().presetFiles, expected);

    // Choosing the FIFO or the device (had they been listed) reads nothing and applies nothing.
    for (const auto* name : { "fifo.xtmbp", "zero.xtmbp" })
    {
        list().presetFiles.add (preset (name));
        const auto before = currentPath();
        list().loadPresetByIndex (list().presetFiles.size() - 1);
        EXPECT_EQ (currentPath(), before) << name;
    }
}
#endif

// The modified mark compares with the preset as it was read when chosen or scanned: a parameter
// change does not read the file again.
TEST_F (PresetListTest, TheModifiedMarkReadsThePresetOnce)
{
    writePreset (preset ("PA 4x12.xtmbp"));
    open();
    tick();
    EXPECT_EQ (box().getText(), "PA 4x12");

    // Rewritten behind the list's back with the volume the knob is about to take.
    writePreset (preset ("PA 4x12.xtmbp"), { 1.0f, 0.0f, 0.7f });
    processor->volumeParameter().setValueNotifyingHost (0.7f);
    tick();
    EXPECT_EQ (box().getText(), "PA 4x12*");

    // A rescan reads it again.
    list().refreshPresetList();
    EXPECT_EQ (box().getText(), "PA 4x12");
}
