#pragma once

// Names of the patch XML ("varnexPatch") and the results of loading one.
// Readers take most attributes by position, so writers must append them in the order listed.

#include "ProductVersion.h"

#include <cstddef>

namespace PatchXml
{
constexpr const char* rootTag = "varnexPatch";
constexpr const char* rootVersion = "1.0";
constexpr const char* deviceNameTag = "DeviceName";
constexpr const char* deviceName = productNameText;
constexpr const char* propertiesTag = "Properties";
constexpr const char* deviceVersion = productVersionText;
constexpr const char* presetVersion = "1.0";
constexpr const char* presetTag = "Preset";
constexpr const char* channelTag = "Channel";
constexpr const char* valueTag = "Value";
constexpr const char* textTag = "Text";

// Attribute positions the readers rely on.
constexpr int productIdPosition = 0;     // Properties: "deviceProductID"
constexpr int presetVersionPosition = 2; // Properties: "presetVersion"
constexpr int activeIndexPosition = 3;   // Properties: "activePreset" (full state) or "activeChannel" (program)
constexpr int activeChannelPosition = 1; // Preset: "activeChannel"
constexpr int presetPathPosition = 1;    // Channel: "presetPath"
constexpr int propertyPosition = 0;      // Value and Text: "property"

// Deeper documents are refused before they are parsed; ours are five levels deep.
constexpr int maxNestingDepth = 64;
// Our writers put at most five attributes on an element and use some twenty names in a whole
// document (the settings file six); documents with more are refused while they are parsed, so
// that no shape of input costs more than time in proportion to its length.
constexpr int maxAttributesPerElement = 16;
constexpr int maxDistinctNames = 64;

// Preset and settings files are a few kilobytes; a full host state some tens. Larger files and
// blocks are refused unread, so that a huge or endless file cannot stall or exhaust the editor.
constexpr size_t maxFileBytes = 1 << 20;
constexpr size_t maxTextBytes = 4 << 20;

// Numbers beyond this are no parameter value or scale, only garbage that would not even survive
// being written and read again: they are ignored.
constexpr double maxNumberMagnitude = 1.0e6;
} // namespace PatchXml

// What loading a preset did. 3 is not used.
enum class PresetLoadResult : int
{
    notAPatch = 0, // no XML, another root, or no Properties: nothing applied
    loaded = 1,
    otherProduct = 2,      // another product's identifier: nothing applied
    newerPresetVersion = 4 // applied, but written by a newer preset version
};

// What loading a full host state returns; no caller reads it.
constexpr int fullStateLoadResult = 5;
