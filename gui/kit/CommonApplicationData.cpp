#include "CommonApplicationData.h"

namespace Varnex
{
namespace
{
// Read and written on the message thread only.
juce::File& redirectedFolder()
{
    static juce::File folder;
    return folder;
}
} // namespace

juce::File CommonApplicationData::getFolder()
{
    const auto& redirected = redirectedFolder();
    if (redirected != juce::File())
        return redirected;
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
}

void CommonApplicationData::redirectForTests (const juce::File& folder) { redirectedFolder() = folder; }
} // namespace Varnex
