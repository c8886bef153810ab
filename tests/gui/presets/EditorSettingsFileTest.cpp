/*
 * Checks EditorSettingsFile: where its settings file and factory preset sources lie, how it reads
 * and writes the editor width, height and the v100Copied flag as XML, and how it installs factory
 * presets into the user's preset folder. read plants a given text as the settings file and loads
 * it into an object primed with known values, so a test sees exactly which fields the file
 * changed. The copy tests build source and destination trees with makeFile and compare them by
 * relativeFileNames. The Fixture provides the home and common data folders and the preset source
 * and user folders that these paths resolve to.
 */
#include "PresetTestFixture.h"

#include "FactoryPresetBank.h"

using PresetTest::Fixture;

namespace
{
// The three values read reports after loading.
struct Settings
{
    int width;
    int height;
    bool copied;
};

// The flag is primed true, so any case expecting false proves that loading cleared it; the sizes
// start at 650x530 unless given.
Settings read (const juce::String& fileText, int widthBefore = 650, int heightBefore = 530)
{
    const auto file = EditorSettingsFile::getSettingsFile();
    // The settings folder may not exist yet under the fixture's home.
    file.getParentDirectory().createDirectory();
    file.replaceWithText (fileText);

    EditorSettingsFile settings;
    settings.defaultWidth = widthBefore;
    settings.defaultHeight = heightBefore;
    settings.v100Copied = true;
    settings.loadEditorSettings();
    return { settings.defaultWidth, settings.defaultHeight, settings.v100Copied };
}

juce::StringArray relativeFileNames (const juce::File& folder)
{
    juce::StringArray names;
    // The search is recursive, and sorting removes any dependence on the order in which the file
    // system lists entries.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        names.add (file.getRelativePathFrom (folder));
    names.sort (false);
    return names;
}

void makeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
}
} // namespace

using EditorSettingsFileTest = Fixture;

TEST_F (EditorSettingsFileTest, SettingsFileLiesInTheDocumentsFolder)
{
    EXPECT_EQ (EditorSettingsFile::getSettingsFile(),
               home().getChildFile ("Documents/Varnex/Settings/QuorlePowerAmp.setting"));
    EXPECT_EQ (factorySource(), commonData().getChildFile ("Varnex/Default Presets/QuorlePowerAmp/Ver.1.0.0"));
    EXPECT_EQ (fallbackFactorySource(), commonData().getChildFile ("Varnex/Default Presets/QuorlePowerAmp/All"));
}

TEST_F (EditorSettingsFileTest, ReadsWhatTheFileHolds)
{
    // Worked cases: "700px" reads as 700 and "abc" as 0, a width too large for an int becomes
    // 2147483647, "yes" counts as true, the root element's name is ignored, and any document that
    // fails to parse leaves the sizes at 650x530 and the flag false.
    const struct
    {
        const char* name;
        juce::String text;
        Settings expected;
    } cases[] = {
        { "complete", R"(<varnexPluginProperty><PluginProperties defaultWidth="919" defaultHeight="750"/>)"
                      R"(<PresetProperties v100Copied="true"/></varnexPluginProperty>)",
          { 919, 750, true } },
        { "root of another name", R"(<somethingElse><PluginProperties defaultWidth="460" defaultHeight="375"/>)"
                                  R"(<PresetProperties v100Copied="true"/></somethingElse>)",
          { 460, 375, true } },
        { "no height", R"(<varnexPluginProperty><PluginProperties defaultWidth="1300"/></varnexPluginProperty>)", { 1300, 530, false } },
        { "yes reads as true", R"(<r><PresetProperties v100Copied="yes"/></r>)", { 650, 530, true } },
        { "false", R"(<r><PresetProperties v100Copied="false"/></r>)", { 650, 530, false } },
        { "no flag", R"(<r><PresetProperties/></r>)", { 650, 530, false } },
        { "sizes with trailing text", R"(<r><PluginProperties defaultWidth="700px" defaultHeight="abc"/></r>)", { 700, 0, false } },
        { "malformed", "<varnexPluginProperty><PluginProperties defaultWidth=", { 650, 530, false } },
        { "empty", "", { 650, 530, false } },
        // Once a crash or a hang on every editor opening: all are ignored as broken.
        { "deep", juce::String::repeatedString ("<r>", 100000), { 650, 530, false } },
        { "processing instruction before text",
          R"(<r><PluginProperties defaultWidth="919"/><?y?>z<PresetProperties v100Copied="true"/></r>)",
          { 650, 530, false } },
        { "document type", R"(<!DOCTYPE r><r><PresetProperties v100Copied="true"/></r>)", { 650, 530, false } },
        { "unfinished reference", R"(<r><PresetProperties v100Copied="true"/>&#x)", { 650, 530, false } },
        { "huge width", R"(<r><PluginProperties defaultWidth="99999999999999"/></r>)", { 2147483647, 530, false } },
    };

    for (const auto& c : cases)
    {
        // Each case runs through read with the default starting sizes, and a failure names the
        // case.
        const auto got = read (c.text);
        EXPECT_EQ (got.width, c.expected.width) << c.name;
        EXPECT_EQ (got.height, c.expected.height) << c.name;
        EXPECT_EQ (got.copied, c.expected.copied) << c.name;
    }
}

TEST_F (EditorSettingsFileTest, KeepsTheSizesItHadWhenTheFileHasNone)
{
    // The file has no sizes, so the 919x750 set before loading survive while the flag is read as
    // true.
    const auto got = read (R"(<varnexPluginProperty><PresetProperties v100Copied="true"/></varnexPluginProperty>)",
                           919, 750);
    EXPECT_EQ (got.width, 919);
    EXPECT_EQ (got.height, 750);
    EXPECT_TRUE (got.copied);

    // No file at all: the flag is cleared, the sizes stay.
    ASSERT_TRUE (EditorSettingsFile::getSettingsFile().deleteFile());
    EditorSettingsFile settings;
    settings.defaultWidth = 1300;
    settings.v100Copied = true;
    settings.loadEditorSettings();
    EXPECT_EQ (settings.defaultWidth, 1300);
    EXPECT_FALSE (settings.v100Copied);
}

TEST_F (EditorSettingsFileTest, WritesTheDocumentWithItsFoldersInJuceTextFormat)
{
    EditorSettingsFile settings;
    // A fresh object writes its defaults, 650x530 and false, with an XML declaration, a blank
    // line, two-space indents and CRLF line endings.
    settings.saveEditorSettings();

    const auto file = EditorSettingsFile::getSettingsFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                        "\r\n"
                                        "<varnexPluginProperty>\r\n"
                                        "  <PluginProperties defaultWidth=\"650\" defaultHeight=\"530\"/>\r\n"
                                        "  <PresetProperties v100Copied=\"false\"/>\r\n"
                                        "</varnexPluginProperty>\r\n");
}

TEST_F (EditorSettingsFileTest, WhatIsWrittenReadsBack)
{
    // Here read only plants the file; its result is not used.
    read (R"(<r><PluginProperties defaultWidth="919" defaultHeight="750"/><PresetProperties v100Copied="yes"/></r>)");

    EditorSettingsFile settings;
    settings.loadEditorSettings();
    settings.saveEditorSettings();
    const auto text = EditorSettingsFile::getSettingsFile().loadFileAsString();
    // The stored "yes" comes back out as "true".
    EXPECT_TRUE (text.contains ("v100Copied=\"true\"")) << text;

    EditorSettingsFile again;
    again.loadEditorSettings();
    EXPECT_EQ (again.defaultWidth, 919);
    EXPECT_EQ (again.defaultHeight, 750);
    EXPECT_TRUE (again.v100Copied);
}

TEST_F (EditorSettingsFileTest, FirstOpeningInstallsTheFactoryPresets)
{
    makeFile (factorySource().getChildFile ("Clean.xtmbp"), "clean");
    makeFile (factorySource().getChildFile ("Heavy/Lead.xtmbp"), "lead");
    ASSERT_FALSE (userPresetFolder().exists());

    {
        // The braces end the editor before the checks: building it installs the presets and sets
        // the flag, and destroying it writes the settings file.
        PresetTest::Processor processor;
        PresetTest::Editor editor (processor);
        EXPECT_TRUE (editor.v100Copied);
    }

    EXPECT_EQ (relativeFileNames (userPresetFolder()), juce::StringArray ({ "Clean.xtmbp", "Heavy/Lead.xtmbp" }));
    EXPECT_EQ (userPresetFolder().getChildFile ("Heavy/Lead.xtmbp").loadFileAsString(), "lead");

    // Closing the editor wrote the flag.
    const auto text = EditorSettingsFile::getSettingsFile().loadFileAsString();
    EXPECT_TRUE (text.contains ("defaultWidth=\"650\" defaultHeight=\"530\"")) << text;
    EXPECT_TRUE (text.contains ("v100Copied=\"true\"")) << text;
}

TEST_F (EditorSettingsFileTest, InstalledOnceNothingIsCopiedAgain)
{
    makeFile (factorySource().getChildFile ("Clean.xtmbp"), "clean");
    // The flag is already true, so a copy that is not forced does nothing, even with factory
    // presets available and no user folder.
    read (R"(<varnexPluginProperty><PresetProperties v100Copied="true"/></varnexPluginProperty>)");

    EditorSettingsFile settings;
    settings.loadEditorSettings();
    settings.copyFactoryPresets (false);
    EXPECT_TRUE (settings.v100Copied);
    EXPECT_FALSE (userPresetFolder().exists()); // even though the user has no preset folder
}

TEST_F (EditorSettingsFileTest, WithoutFactoryPresetsNothingIsCopiedAndTheFileIsStillWritten)
{
    {
        PresetTest::Processor processor;
        PresetTest::Editor editor (processor);
        EXPECT_FALSE (editor.v100Copied);
    }
    EXPECT_FALSE (userPresetFolder().exists());
    EXPECT_TRUE (EditorSettingsFile::getSettingsFile().loadFileAsString().contains ("v100Copied=\"false\""));
}

TEST_F (EditorSettingsFileTest, FallsBackToAllOnlyWhileTheUserHasNoPresetFolder)
{
    // Only the fallback source has presets here; copying from it fills the user folder but leaves
    // the flag false.
    makeFile (fallbackFactorySource().getChildFile ("Basic.xtmbp"), "basic");

    EditorSettingsFile settings;
    settings.copyFactoryPresets (false);
    EXPECT_FALSE (settings.v100Copied);
    EXPECT_EQ (relativeFileNames (userPresetFolder()), juce::StringArray ({ "Basic.xtmbp" }));

    // Next opening: the folder exists now, so "All" is left alone.
    makeFile (fallbackFactorySource().getChildFile ("Added Later.xtmbp"), "later");
    // Now that the user folder exists, a copy that is not forced ignores the fallback, so the
    // later file is not picked up.
    settings.copyFactoryPresets (false);
    EXPECT_FALSE (settings.v100Copied);
    EXPECT_EQ (relativeFileNames (userPresetFolder()), juce::StringArray ({ "Basic.xtmbp" }));

    // Forced, it is copied whatever the folder.
    settings.copyFactoryPresets (true);
    EXPECT_FALSE (settings.v100Copied);
    EXPECT_EQ (relativeFileNames (userPresetFolder()), juce::StringArray ({ "Added Later.xtmbp", "Basic.xtmbp" }));
}

TEST_F (EditorSettingsFileTest, ForceInstallsAgainAfterAnEarlierInstall)
{
    makeFile (factorySource().getChildFile ("Clean.xtmbp"), "clean");
    EditorSettingsFile settings;
    settings.v100Copied = true;
    // Forcing copies again even though the flag says an earlier install happened.
    settings.copyFactoryPresets (true);
    EXPECT_TRUE (settings.v100Copied);
    EXPECT_TRUE (userPresetFolder().getChildFile ("Clean.xtmbp").existsAsFile());
}

TEST_F (EditorSettingsFileTest, NeverReplacesAPresetTheUserAlreadyHas)
{
    makeFile (factorySource().getChildFile ("Clean.xtmbp"), "factory clean");
    makeFile (factorySource().getChildFile ("Lead.xtmbp"), "factory lead");
    makeFile (factorySource().getChildFile ("Heavy/Stack.xtmbp"), "factory stack");
    makeFile (userPresetFolder().getChildFile ("Clean.xtmbp"), "my own clean");
    makeFile (userPresetFolder().getChildFile ("Heavy/Stack.xtmbp"), "my own stack");

    EditorSettingsFile settings;
    // Existing user files keep their own text; only the missing Lead preset is added, and the flag
    // is then set.
    settings.copyFactoryPresets (true); // as after a lost settings file
    EXPECT_TRUE (settings.v100Copied);

    EXPECT_EQ (userPresetFolder().getChildFile ("Clean.xtmbp").loadFileAsString(), "my own clean");
    EXPECT_EQ (userPresetFolder().getChildFile ("Heavy/Stack.xtmbp").loadFileAsString(), "my own stack");
    EXPECT_EQ (userPresetFolder().getChildFile ("Lead.xtmbp").loadFileAsString(), "factory lead");
}

TEST_F (EditorSettingsFileTest, AFailedCopyIsTriedAgainWithoutTheFallback)
{
    makeFile (factorySource().getChildFile ("Clean.xtmbp"), "clean");
    makeFile (factorySource().getChildFile ("Heavy/Stack.xtmbp"), "stack");
    makeFile (fallbackFactorySource().getChildFile ("Basic.xtmbp"), "basic");
    // A file where the sub-folder must go: that part of the copy cannot succeed.
    makeFile (userPresetFolder().getChildFile ("Heavy"), "in the way");

    EditorSettingsFile settings;
    // Clean is copied but Heavy cannot be, so the flag stays false and the fallback is not used
    // instead, because the user folder now exists.
    settings.copyFactoryPresets (false);
    EXPECT_FALSE (settings.v100Copied);
    EXPECT_TRUE (userPresetFolder().getChildFile ("Clean.xtmbp").existsAsFile());
    EXPECT_FALSE (userPresetFolder().getChildFile ("Basic.xtmbp").exists());

    ASSERT_TRUE (userPresetFolder().getChildFile ("Heavy").deleteFile());
    // With the obstacle gone the retry completes the copy and sets the flag.
    settings.copyFactoryPresets (false);
    EXPECT_TRUE (settings.v100Copied);
    EXPECT_EQ (userPresetFolder().getChildFile ("Heavy/Stack.xtmbp").loadFileAsString(), "stack");
}

TEST_F (EditorSettingsFileTest, CreatePresetFolderMakesTheFolderOnlyWhenMissing)
{
    EditorSettingsFile settings;
    // Called again with a file already inside, it must leave the folder's contents in place.
    settings.createPresetFolder();
    EXPECT_TRUE (userPresetFolder().isDirectory());

    makeFile (userPresetFolder().getChildFile ("Mine.xtmbp"), "mine");
    settings.createPresetFolder();
    EXPECT_TRUE (userPresetFolder().getChildFile ("Mine.xtmbp").existsAsFile());
}

TEST_F (EditorSettingsFileTest, InstallScriptPutsTheBankWhereTheEditorFindsIt)
{
    juce::ChildProcess script;
    // Runs the repository's install script through bash with the common data folder as its target;
    // a non-zero exit fails the test and prints the script's output.
    juce::StringArray command { "bash", QPA_SOURCE_DIR "/scripts/install-factory-presets.sh" };
    command.add (commonData().getFullPathName());
    ASSERT_TRUE (script.start (command));
    const auto output = script.readAllProcessOutput();
    ASSERT_EQ (script.getExitCode(), 0u) << output;

    EditorSettingsFile settings;
    settings.copyFactoryPresets (false);
    EXPECT_TRUE (settings.v100Copied);

    // After a normal copy, each bank entry must exist in the user folder with exactly the text the
    // bank generates for it.
    for (const auto& entry : FactoryPresetBank::entries())
    {
        const auto installed = FactoryPresetBank::presetFileIn (userPresetFolder(), entry);
        ASSERT_TRUE (installed.existsAsFile()) << entry.name;
        EXPECT_EQ (installed.loadFileAsString(), FactoryPresetBank::createPresetFileText (entry)) << entry.name;
    }
}
