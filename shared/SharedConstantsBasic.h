#pragma once

// About texts, data loaders, character sets, XML identifiers, tags and fractions.
// Like every constants header of ours, each unit that includes it builds its own copy at load.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
//==============================================================================
// About texts
const juce::String developedByLabel { "Developed by :" };
const juce::StringArray creditNames { "Tomasz Reiwald", "Ilka Brenner", "Okon Lindqvist", "Mara Delacourt",
                                      "Janek Horvath", "Sunniva Ardal", "Felix Ombretti", "Rui Matsuda",
                                      "Anouk Verhaegen", "Dario Kestenbaum", "Leena Pihlaja", "Bastien Morel",
                                      "Hana Kovarikova", "Corin Ashdown" };

//==============================================================================
// Loaders that turn embedded data into objects, and a place to keep an open file chooser.
juce::String (*const stringFromDataLoader) (const char*, int) = &juce::String::fromUTF8;
juce::Image (*const imageFromDataLoader) (const void*, int) = &juce::ImageCache::getFromMemory;
juce::Typeface::Ptr (*const typefaceFromDataLoader) (const void*, size_t) = &juce::Typeface::createSystemTypefaceFor;
std::unique_ptr<juce::FileChooser> fileChooserHolder;

//==============================================================================
// Characters accepted by numeric text fields.
const juce::String digitChars { "01234567890" };
const juce::String signedNumberChars { digitChars + "-." };
const juce::String unsignedNumberChars { signedNumberChars.removeCharacters ("-") };

//==============================================================================
// XML identifiers
const juce::Identifier paramId { "PARAM" };
const juce::Identifier valueId { "value" };
const juce::Identifier idId { "id" };
const juce::Identifier uiId { "UI" };
const juce::Identifier versionId { "VERSION" };
const juce::Identifier settingsId { "SETTINGS" };
const juce::Identifier nameId { "name" };
const juce::Identifier headersId { "HEADERS" };
const juce::Identifier columnId { "COLUMN" };
const juce::Identifier itemId { "ITEM" };
const juce::Identifier dataId { "DATA" };
const juce::Identifier choicesId { "choices" };
const juce::Identifier typeId { "type" };
const juce::Identifier labelId { "label" };
const juce::Identifier numericId { "numeric" };
const juce::Identifier parametersId { "PARAMETERS" };

//==============================================================================
// Tags
const juce::String oversamplingTag { "OVERSAMPLING" };
const juce::String scaleTag { "SCALE" };
const juce::String pageTag { "PAGE" };
const juce::String bypassTag { "BYPASS" };
const juce::String miscellaneousTag { "MISCELLANEOUS" };
const juce::String viewTag { "VIEW" };
const juce::String topTag { "TOP" };
const juce::String cabinetTag { "CABINET" };
const juce::String bottomTag { "BOTTOM" };

//==============================================================================
// Fractions
const juce::Array<float> fractionSteps { 0.58f, 0.512f, 0.444f, 0.376f, 0.296f };
} // namespace
