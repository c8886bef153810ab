#pragma once

// The product's names, version, folders, web and legal texts and format credits, built once
// for the whole plug-in, and the helpers that locate the user preset folder and files.

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

extern const juce::String productFileName;    // base name of the product's folders and files
extern const juce::String productDisplayName; // the name users see
extern const juce::String companyName;
extern const juce::String productVersion;
extern const juce::String versionLabel;
extern const juce::String manualFileSuffix;      // appended to productFileName
extern const juce::String settingsFileExtension; // with its dot
extern const juce::String wildcardPrefix;
extern const juce::String wavExtension;
extern const juce::String wavWildcard;

// Folders, fixed when the plug-in is loaded; none is created here.
extern const juce::File documentsFolder;
extern const juce::File commonDataFolder;
extern const juce::File appDataFolder;
extern const juce::File downloadsFolder;
extern const juce::File desktopFolder;
extern const juce::File libraryFolder;
extern const juce::File userManualsFolder;
extern const juce::File defaultPresetsFolder;
extern const juce::File miscFolder;
extern const juce::File settingsFolder;
extern const juce::File presetsFolder;

extern const juce::String homePageUrl; // ends with a slash
extern const juce::String shopUrl;
extern const juce::String productPageLink;
extern const juce::String companyLegalName;
extern const juce::String trademarkNotice;
extern const juce::String copyrightNotice; // carries the year the plug-in was loaded in
extern const juce::String fftCredit;

// Indexed by plug-in format in the original numbering: 0 none, 1 VST2, 2 VST3, 3 AU, 4 AUv3,
// 5 RTAS, 6 AAX, 7 Standalone, 8 Unity. JUCE 7 has no RTAS, so its WrapperType values from AAX
// on are one lower: never index these tables with that enum directly.
extern const juce::StringArray formatCredits;    // 7 lines
extern const juce::StringArray wrapperTypeNames; // 9 names

// The user preset folder: presetsFolder / productFileName, with every space taken out of the
// name unless keepSpaces is set.
juce::File getPresetFolder (bool keepSpaces);

// "Init.<extension>" in the user preset folder; extension has no leading dot.
juce::File getDefaultPresetFile (const juce::String& extension, bool keepSpaces);

// Points settingsFile at appDataFolder / (productFileName + settingsFileExtension) and, when
// that file does not exist yet, writes the defaults there as XML.
void getSettingsFile (const juce::ValueTree& defaults, juce::File& settingsFile);
