/*
 * Declares an abstract interface for string-valued parameters addressed by index (set, read, name,
 * default, change notice and count), plus a plain record pairing a name with its default text.
 */
#pragma once

#include <juce_core/juce_core.h>

// String-valued parameters. This product declares none, but keeps the interface.
class TextParameterModel
{
public:
    virtual ~TextParameterModel() = default;
    virtual void setTextValue (int index, juce::String text) = 0;
    virtual void textValueChanged (int index) = 0;
    virtual juce::String getTextValue (int index) = 0;
    virtual juce::String getTextParameterName (int index) = 0;
    virtual juce::String getTextParameterDefault (int index) = 0;
    virtual int getNumTextParameters() = 0;
};

struct TextParameterRecord
{
    juce::String name;
    juce::String defaultText;
};
