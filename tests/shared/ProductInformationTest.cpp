/*
 * Checks the product's fixed names, texts and format tables, and the folders and files derived
 * from the home folder. Tests that depend on HOME skip unless HOME is a folder named
 * qpa-test-home. The settings tests delete the settings file in that sandbox and let
 * getSettingsFile write it again.
 */
#include "ProductInformation.h"

#include <gtest/gtest.h>

namespace
{
// The folders were fixed at load from HOME; the test registration points HOME at a sandbox.
juce::File sandboxHome()
{
    // An unset HOME gives an empty path, whose file name never matches. The result is then
    // juce::File(), which is what REQUIRE_SANDBOX_HOME checks for.
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    return home.getFileName() == "qpa-test-home" ? home : juce::File();
}

// GTEST_SKIP returns from the test body, so the macro must open the test, before anything that
// writes under HOME.
#define REQUIRE_SANDBOX_HOME()         \
    if (sandboxHome() == juce::File()) \
    GTEST_SKIP() << "run through CTest, which points HOME at a sandbox folder"
} // namespace

TEST (ProductInformation, NamesAndTexts)
{
    const std::pair<juce::String, const char*> expected[] = {
        { productFileName, "QuorlePowerAmp" },
        { companyName, "Varnex" },
        { productVersion, "1.0.0" },
        { versionLabel, "Version :" },
        { manualFileSuffix, " Manual.pdf" },
        { settingsFileExtension, ".settings" },
        { wildcardPrefix, "*." },
        { wavExtension, "wav" },
        { wavWildcard, "*.wav" },
    };
    for (const auto& [value, text] : expected)
        EXPECT_EQ (value, juce::String (text));
    EXPECT_EQ (wavWildcard.length(), 5);
}

TEST (ProductInformation, FoldersUnderHomeAndCommonData)
{
    REQUIRE_SANDBOX_HOME();
    const auto home = sandboxHome();
    // The common data folder is a fixed absolute path, not something under HOME, so it is the same
    // in any sandbox.
    const juce::File common ("/opt/Varnex");
    const std::pair<juce::File, juce::File> expected[] = {
        { documentsFolder, home.getChildFile ("Documents/Varnex") },
        { commonDataFolder, common },
        { appDataFolder, home.getChildFile (".config/QuorlePowerAmp") },
        { downloadsFolder, home.getChildFile ("Downloads") },
        { desktopFolder, home.getChildFile ("Desktop") },
        { libraryFolder, common.getChildFile ("Libraries") },
        { userManualsFolder, common.getChildFile ("User Manuals") },
        { defaultPresetsFolder, common.getChildFile ("Default Presets") },
        { miscFolder, common.getChildFile ("Misc") },
        { settingsFolder, home.getChildFile ("Documents/Varnex/Settings") },
        { presetsFolder, home.getChildFile ("Documents/Varnex/Presets") },
    };
    for (const auto& [folder, path] : expected)
        EXPECT_EQ (folder.getFullPathName(), path.getFullPathName());

    // Building the folders creates none of them.
    EXPECT_FALSE (home.getChildFile ("Documents").exists());
}

TEST (ProductInformation, PresetFolderAndDefaultPreset)
{
    REQUIRE_SANDBOX_HOME();
    const auto folder = sandboxHome().getChildFile ("Documents/Varnex/Presets/QuorlePowerAmp");
    // The product file name has no space, so both forms give the same folder.
    EXPECT_EQ (getPresetFolder (false), folder);
    EXPECT_EQ (getPresetFolder (true), folder);
    EXPECT_EQ (getDefaultPresetFile ("xtmbp", false), folder.getChildFile ("Init.xtmbp"));
    EXPECT_EQ (getDefaultPresetFile ("xtmbp", true).getFileName(), juce::String ("Init.xtmbp"));
    EXPECT_FALSE (folder.exists());
}

TEST (ProductInformation, SettingsFileIsWrittenOnceWithTheDefaults)
{
    REQUIRE_SANDBOX_HOME();
    const auto expected = sandboxHome().getChildFile (".config/QuorlePowerAmp/QuorlePowerAmp.settings");
    // Deleting the file first means it can only exist afterwards because this call to
    // getSettingsFile wrote it.
    expected.deleteFile();

    juce::ValueTree defaults ("defaults");
    defaults.setProperty ("defaultWidth", 650, nullptr);
    juce::File file;
    // The path comes back through the reference argument. The file must hold the defaults as XML,
    // tagged with the ValueTree's type and carrying its properties as attributes.
    getSettingsFile (defaults, file);
    EXPECT_EQ (file, expected);
    ASSERT_TRUE (file.existsAsFile());
    auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getTagName(), juce::String ("defaults"));
    EXPECT_EQ (written->getIntAttribute ("defaultWidth"), 650);

    // An existing file is left as it is, and its path still comes back.
    const auto before = file.loadFileAsString();
    juce::ValueTree other ("other");
    other.setProperty ("defaultWidth", 1300, nullptr);
    juce::File again;
    // The second call passes different defaults. The file must keep the text of the first call
    // while the same path is still returned.
    getSettingsFile (other, again);
    EXPECT_EQ (again, expected);
    EXPECT_EQ (again.loadFileAsString(), before);
}

TEST (ProductInformation, SettingsFileWithoutDefaultsWritesNothing)
{
    REQUIRE_SANDBOX_HOME();
    const auto expected = sandboxHome().getChildFile (".config/QuorlePowerAmp/QuorlePowerAmp.settings");
    expected.deleteFile();
    juce::File file;
    // An invalid ValueTree still yields the settings path, but no file is created.
    getSettingsFile (juce::ValueTree(), file);
    EXPECT_EQ (file, expected);
    EXPECT_FALSE (file.exists());
}

TEST (ProductInformation, WebAndLegalTexts)
{
    EXPECT_TRUE (homePageUrl.startsWith ("https://"));
    EXPECT_TRUE (homePageUrl.endsWith ("/"));
    EXPECT_EQ (shopUrl, homePageUrl + "shop");
    EXPECT_EQ (productPageLink, homePageUrl + "quorle-power-amp");
    EXPECT_TRUE (companyLegalName.contains (" " + companyName + " "));
    EXPECT_TRUE (trademarkNotice.contains ("Quorle Power Amp"));
    EXPECT_TRUE (trademarkNotice.contains (companyLegalName));
    EXPECT_TRUE (copyrightNotice.contains (companyLegalName));
    // The notice may name either the current year or the previous one.
    EXPECT_TRUE (copyrightNotice.contains (juce::String (juce::Time::getCurrentTime().getYear()))
                 || copyrightNotice.contains (juce::String (juce::Time::getCurrentTime().getYear() - 1)));
    EXPECT_TRUE (fftCredit.startsWith ("FFTReal by "));
    EXPECT_GT (fftCredit.length(), juce::String ("FFTReal by ").length());
}

TEST (ProductInformation, FormatTablesKeepTheOriginalNumbering)
{
    // Index 0 is empty in both tables, so real entries start at 1. Only some of the credit entries
    // are checked by text.
    ASSERT_EQ (formatCredits.size(), 7);
    ASSERT_EQ (wrapperTypeNames.size(), 9);
    EXPECT_TRUE (formatCredits[0].isEmpty());
    EXPECT_TRUE (wrapperTypeNames[0].isEmpty());
    EXPECT_EQ (formatCredits[1], juce::String ("VST by Steinberg Media Technologies, GmbH."));
    EXPECT_EQ (formatCredits[3], juce::String ("AU by Apple Computer, Inc."));
    EXPECT_EQ (formatCredits[5], juce::String ("RTAS by Avid Technology, Inc."));
    EXPECT_EQ (formatCredits[6], juce::String ("AAX by Avid Technology, Inc."));
    EXPECT_EQ (wrapperTypeNames,
               (juce::StringArray { "", "VST2.4", "VST3", "AU", "AUv3", "RTAS", "AAX", "Standalone", "Unity" }));
}
