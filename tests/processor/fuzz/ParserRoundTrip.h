#pragma once

// Whatever the patch parser accepts, written out by JUCE and read again, must settle after one
// round: the second reading equals the first. (One round may normalise, e.g. a "\r" in text.)
#include "PatchXmlInput.h"

#include <cstdlib>

inline void requireParserRoundTrip (const juce::XmlElement& accepted)
{
    const auto once = PatchXmlInput::parsePatchText (accepted.toString());
    if (once == nullptr)
        std::abort();
    const auto twice = PatchXmlInput::parsePatchText (once->toString());
    if (twice == nullptr || ! twice->isEquivalentTo (once.get(), false))
        std::abort();
}
