#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>
#include <mutex>
#include <utility>

// A map from small integer keys to texts, filled in the order its entries are listed.
struct IndexedStringMap : juce::HashMap<int, juce::String>
{
    IndexedStringMap (std::initializer_list<std::pair<int, const char*>> entries)
    {
        for (const auto& entry : entries)
            set (entry.first, entry.second);
    }
};

// The labels of a choice control and its heading. indexToLabel maps each choice index,
// from 0, to its label.
struct ChoiceDescriptor
{
    ChoiceDescriptor (const juce::StringArray& choiceLabels, const juce::String& choiceTitle)
        : labels (choiceLabels), title (choiceTitle)
    {
        for (int i = 0; i < labels.size(); ++i)
            indexToLabel.set (i, labels[i]);
    }

    juce::HashMap<int, juce::String> indexToLabel;
    juce::StringArray labels;
    juce::String title;
};

// Editor size names: per size index a long name ("LARGE") and a short one ("L").
struct UiSizeNames
{
    UiSizeNames (std::initializer_list<std::pair<const char*, const char*>> longAndShortNames)
    {
        for (const auto& names : longAndShortNames)
            namePairs.add (juce::StringArray { names.first, names.second });
        for (int i = 0; i < namePairs.size(); ++i)
            sizeNames.set (i, namePairs.getReference (i)[0]);
    }

    juce::HashMap<int, juce::String> sizeNames;
    juce::Array<juce::StringArray> namePairs;
};

// A typeface embedded as TrueType bytes, made the first time it is used. On Linux JUCE makes
// FreeType faces through a font list that parses the fontconfig XML with JUCE's own static
// objects, which may not be constructed yet while the units that include our constants are
// initialised; so the face cannot be made at load.
class EmbeddedTypeface
{
public:
    EmbeddedTypeface (const void* trueTypeData, size_t numBytes) noexcept : data (trueTypeData), size (numBytes) {}

    juce::Typeface::Ptr get() const
    {
        std::call_once (made, [this] { typeface = juce::Typeface::createSystemTypefaceFor (data, size); });
        return typeface;
    }

    operator juce::Typeface::Ptr() const { return get(); }
    juce::Typeface* operator->() const { return get().get(); }

    size_t getNumBytes() const noexcept { return size; }

private:
    const void* data;
    size_t size;
    mutable std::once_flag made;
    mutable juce::Typeface::Ptr typeface;
};
