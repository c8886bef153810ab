/*
 * Defines the product's names, folders, web and legal texts declared in its header, and the
 * helpers that locate the user preset folder, the default preset file and the settings file. The
 * values are built at static initialisation in definition order, so each may only use values above
 * it or from the included headers. The folders are only paths taken from special locations at
 * load, and getSettingsFile is the only code here that creates a folder or writes a file.
 */
#include "ProductInformation.h"

#include "ProductVersion.h"

// Like every unit, this one carries its own copy of the shared constants; they are built first.
#include "SharedConstantsLists.h"

// Definition order is build order: each value below finds the ones it is made of already built.
const juce::String productFileName { "QuorlePowerAmp" };
const juce::String productDisplayName { productNameText };
const juce::String companyName { companyNameText };
const juce::String productVersion { productVersionText };
const juce::String manualFileSuffix { " Manual.pdf" };
const juce::String settingsFileExtension { ".settings" };
const juce::String wavExtension { "wav" };
const juce::String wildcardPrefix { "*." };
// Gives "*.wav". wildcardPrefix and wavExtension must stay defined above this line, or it would
// join strings that are not yet constructed.
const juce::String wavWildcard { wildcardPrefix + wavExtension };

// Named after the company, so companyName must be defined above this line.
const juce::File documentsFolder { juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (companyName) };
const juce::File commonDataFolder { juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
                                        .getChildFile (companyName) };
// Named after the product rather than the company; getSettingsFile keeps its file here.
const juce::File appDataFolder { juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                     .getChildFile (productFileName) };
const juce::File downloadsFolder { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads") };
const juce::File desktopFolder { juce::File::getSpecialLocation (juce::File::userDesktopDirectory) };
const juce::File libraryFolder { commonDataFolder.getChildFile ("Libraries") };
const juce::File userManualsFolder { commonDataFolder.getChildFile ("User Manuals") };
const juce::File defaultPresetsFolder { commonDataFolder.getChildFile ("Default Presets") };
const juce::File miscFolder { commonDataFolder.getChildFile ("Misc") };
const juce::File settingsFolder { documentsFolder.getChildFile ("Settings") };
const juce::File presetsFolder { documentsFolder.getChildFile ("Presets") };

const juce::String homePageUrl { "https://www.varnex.example/" };
const juce::String shopUrl { homePageUrl + "shop" };
// The display name in lower case, with each space turned into a hyphen, is appended after the
// slash. A display name of "Power Amp" would add "power-amp".
const juce::String productPageLink { homePageUrl + productDisplayName.toLowerCase().replace (" ", "-") };
const juce::String companyLegalName { "AB " + companyName + " Audio" };
const juce::String trademarkNotice { productDisplayName + " is a trademark of " + companyLegalName + "." };
// The year is read from the clock once, when this unit is initialised.
const juce::String copyrightNotice { "Copyright (c) " + juce::String (juce::Time::getCurrentTime().getYear()) + " "
                                     + companyLegalName + ". All rights reserved." };
const juce::String fftCredit { "FFTReal by Lucien Arnaud" };
const juce::StringArray formatCredits { "",
                                        "VST by Steinberg Media Technologies, GmbH.",
                                        "VST3 by Steinberg Media Technologies, GmbH.",
                                        "AU by Apple Computer, Inc.",
                                        "AUv3 by Apple Computer, Inc.",
                                        "RTAS by Avid Technology, Inc.",
                                        "AAX by Avid Technology, Inc." };
const juce::StringArray wrapperTypeNames { "", "VST2.4", "VST3", "AU", "AUv3", "RTAS", "AAX", "Standalone", "Unity" };
const juce::String versionLabel { "Version :" };

juce::File getPresetFolder (bool keepSpaces)
{
    // productFileName as defined above holds no space, so both branches name the same folder.
    return presetsFolder.getChildFile (keepSpaces ? productFileName : productFileName.removeCharacters (" "));
}

juce::File getDefaultPresetFile (const juce::String& extension, bool keepSpaces)
{
    // For example, "xtmbp" gives presetsFolder / QuorlePowerAmp / Init.xtmbp.
    return getPresetFolder (keepSpaces).getChildFile ("Init." + extension);
}

void getSettingsFile (const juce::ValueTree& defaults, juce::File& settingsFile)
{
    settingsFile = appDataFolder.getChildFile (productFileName + settingsFileExtension);
    // An existing file is left as it is, so saved settings are never replaced by the defaults;
    // settingsFile is set in both cases.
    if (settingsFile.exists())
        return;

    // The folder may not exist on the first run, and the write below needs it.
    appDataFolder.createDirectory();
    // An invalid tree has no XML form: then there is nothing to write.
    if (auto xml = defaults.createXml())
        xml->writeTo (settingsFile);
}
