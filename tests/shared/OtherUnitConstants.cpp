#include "OtherUnitConstants.h"

#include "SharedConstants.h"

// This unit's own copies, for comparing with another unit's.
const juce::String& otherUnitPresetFileExtension() { return presetFileExtension; }
const EmbeddedTypeface& otherUnitOpenSansBold() { return openSansBold; }
const juce::Colour& otherUnitMenuBackground() { return menuBackground; }
