// The kit's processor-facing templates with a stand-in processor and editor: they need nothing
// of the product but the small interface listed at the top of TopPanel.h.
#include "ABPage.h"
#include "GuiTestSupport.h"
#include "PresetList.h"
#include "PresetMenu.h"

#include <gtest/gtest.h>

namespace
{
// Records what the kit asks of the processor, in order.
struct FakeProcessor
{
    // Chooses which entry of presetPaths setActivePresetPath overwrites and what getActiveChannel
    // reports; tests set it before building the page or list under test.
    int activeChannel = 0;
    std::array<juce::String, 2> presetPaths { "A.xtmbp", "B.xtmbp" };
    PresetLoadResult nextLoadResult = PresetLoadResult::loaded;
    // Every call that changes something appends one line here, and the tests compare the whole
    // array, so a missing, extra or reordered call fails them.
    juce::StringArray calls;
    juce::String loadedRootTag;
    juce::String presetExtension { "xtmbp" };

    void switchChannel (int channel) { calls.add ("switchChannel " + juce::String (channel)); }
    void copyChannel (int from, int to) { calls.add ("copyChannel " + juce::String (from) + " " + juce::String (to)); }
    int getActiveChannel() const { return activeChannel; }
    juce::String getPresetPath (int channel) const { return presetPaths[(size_t) channel]; }
    void setActivePresetPath (const juce::String& path)
    {
        calls.add ("setActivePresetPath " + path);
        presetPaths[(size_t) activeChannel] = path;
    }
    // A null preset is logged as "nothing" and always answers notAPatch; any other preset is
    // logged by its root tag and answers nextLoadResult, so each test picks the outcome the kit
    // must react to.
    PresetLoadResult loadPreset (const juce::XmlElement* preset)
    {
        calls.add (preset == nullptr ? "loadPreset nothing" : "loadPreset " + preset->getTagName());
        return preset == nullptr ? PresetLoadResult::notAPatch : nextLoadResult;
    }
    juce::Result savePreset (const juce::File& file, const juce::String& pathToRemember)
    {
        calls.add ("savePreset " + file.getFileName() + " as " + pathToRemember);
        return juce::Result::ok();
    }
    bool isModifiedAgainst (const juce::XmlElement*) const { return false; }
    const juce::String& getPresetExtension() const { return presetExtension; }
};

struct FakeEditor : juce::Component
{
    float getUiScale() const { return 1.0f; }
};

struct KitTemplates : ::testing::Test
{
    FakeProcessor processor;
    FakeEditor editor;
    // Used only as a path: writeFile turns it into a directory on first use, and TearDown removes
    // it with everything inside.
    juce::TemporaryFile folder;

    juce::File writeFile (const juce::String& name, const juce::String& text)
    {
        folder.getFile().createDirectory();
        const auto file = folder.getFile().getChildFile (name);
        // A failed write is recorded, but the file is still returned, so the test runs on and
        // fails at its own checks too.
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    void TearDown() override { folder.getFile().deleteRecursively(); }
};

constexpr const char* patchText = R"(<varnexPatch version="1.0"><Properties deviceProductID="x"/></varnexPatch>)";
} // namespace

TEST_F (KitTemplates, TheArrowCopiesTheActiveChannelOverTheOther)
{
    // Both directions are checked: with channel 0 active the copy must go 0 to 1, with channel 1
    // active 1 to 0. The log is cleared and a new page built on each pass, so each expectation
    // holds exactly one call.
    for (int active : { 0, 1 })
    {
        processor.activeChannel = active;
        processor.calls.clear();
        Varnex::Page<FakeProcessor> page (processor);
        page.setBounds (0, 0, 72, 30);
        GuiTest::click (*page.copyButton);
        EXPECT_EQ (processor.calls, juce::StringArray (active == 0 ? "copyChannel 0 1" : "copyChannel 1 0"));
    }
}

TEST_F (KitTemplates, AChosenPresetFileGoesToTheProcessor)
{
    struct Case
    {
        const char* name;
        bool exists;
        PresetLoadResult result;
        bool remembered;
    };
    // Only a loaded, existing file is remembered. A file from another product is still handed to
    // loadPreset, but its path is not stored. A deleted file reaches loadPreset as null.
    const Case cases[] = {
        { "a patch", true, PresetLoadResult::loaded, true },
        { "another product's patch", true, PresetLoadResult::otherProduct, false },
        { "a file that has gone", false, PresetLoadResult::loaded, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.calls.clear();
        processor.nextLoadResult = c.result;
        Varnex::List::Preset<FakeProcessor, FakeEditor> list (processor, editor);
        // The same name is used on every pass; replaceWithText overwrites the previous case's
        // file, and the missing-file case deletes it after writing.
        auto file = writeFile ("Chosen.xtmbp", patchText);
        if (! c.exists)
            file.deleteFile();
        // Set directly, so index 0 is exactly this file.
        list.presetFiles = { file };

        list.loadPresetByIndex (0);
        // The root tag of patchText is what the fake logs when the file was read and parsed.
        juce::StringArray expected (c.exists ? "loadPreset varnexPatch" : "loadPreset nothing");
        if (c.remembered)
            expected.add ("setActivePresetPath " + file.getFullPathName());
        EXPECT_EQ (processor.calls, expected);
    }
}

TEST_F (KitTemplates, SavingAPresetWritesThroughTheProcessorThenTellsTheOwner)
{
    Varnex::Stravel::Menu::Preset<FakeProcessor, FakeEditor> menu (processor, editor, 650, 530);
    menu.onPresetSaved = [this] (const juce::String& path) { processor.calls.add ("onPresetSaved " + path); };
    const auto path = folder.getFile().getChildFile ("Saved.xtmbp").getFullPathName();

    // The save goes to the processor with the file name and the full path to remember, and only
    // then is the owner told that same path; both land in one log, so their order is checked too.
    menu.savePresetTo (path);
    juce::StringArray expected;
    expected.add ("savePreset Saved.xtmbp as " + path);
    expected.add ("onPresetSaved " + path);
    EXPECT_EQ (processor.calls, expected);
}

TEST_F (KitTemplates, KeepingTheSizeHandsTheWindowSizeToTheOwner)
{
    juce::Component window;
    // The window's 919 x 750 differs from the 650 and 530 given to the menu, so the check shows
    // the size handed on is the parent window's.
    window.setSize (919, 750);
    Varnex::Stravel::Menu::Preset<FakeProcessor, FakeEditor> menu (processor, editor, 650, 530);
    window.addAndMakeVisible (menu);
    juce::Point<int> kept;
    menu.onKeepSizeAsDefault = [&kept] (int width, int height) { kept = { width, height }; };

    // Calls the menu's choice handler directly with the item id, without opening a popup.
    menu.menuItemChosen (Varnex::Stravel::Menu::Preset<FakeProcessor, FakeEditor>::setCurrentAsDefaultId);
    EXPECT_EQ (kept, juce::Point<int> (919, 750));
}
