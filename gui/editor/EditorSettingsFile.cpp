#include "EditorSettingsFile.h"

#include "CommonApplicationData.h"
#include "PatchXmlInput.h"
#include "ProductInformation.h"

namespace
{
constexpr int designWidth = 650;
constexpr int designHeight = 530;

// An attribute as an int the way getIntAttribute reads it, but saturated instead of wrapping.
int readSize (const juce::XmlElement& element, const char* name, int fallback)
{
    if (! element.hasAttribute (name))
        return fallback;
    return PatchXmlInput::readInteger (element.getStringAttribute (name));
}

juce::File getFactoryPresetsFolder()
{
    return Varnex::CommonApplicationData::getFolder()
        .getChildFile (companyName)
        .getChildFile ("Default Presets")
        .getChildFile (productFileName);
}

// Copies source's files and sub-folders into destination, creating it, like
// juce::File::copyDirectoryTo, but leaves every file that destination already has alone:
// a user's own preset must survive a reinstall. False at the first file or folder that cannot
// be copied, which leaves a partial copy.
bool copyMissingFiles (const juce::File& source, const juce::File& destination)
{
    if (! destination.createDirectory())
        return false;

    for (const auto& file : source.findChildFiles (juce::File::findFiles, false))
    {
        const auto target = destination.getChildFile (file.getFileName());
        if (target.exists())
            continue;
        if (! file.copyFileTo (target))
            return false;
    }

    for (const auto& folder : source.findChildFiles (juce::File::findDirectories, false))
        if (! copyMissingFiles (folder, destination.getChildFile (folder.getFileName())))
            return false;

    return true;
}
} // namespace

juce::File EditorSettingsFile::getSettingsFile() { return settingsFolder.getChildFile (productFileName + ".setting"); }

juce::File EditorSettingsFile::getFactoryPresetSource() { return getFactoryPresetsFolder().getChildFile ("Ver." + productVersion); }

juce::File EditorSettingsFile::getFallbackFactoryPresetSource() { return getFactoryPresetsFolder().getChildFile ("All"); }

void EditorSettingsFile::loadEditorSettings()
{
    v100Copied = false;

    // Read like a preset: a broken or hostile file is ignored and written anew on the next save.
    if (const auto root = PatchXmlInput::parsePatchFile (getSettingsFile()))
        applySettingsXml (*root);
}

void EditorSettingsFile::applySettingsXml (const juce::XmlElement& root)
{
    // The root's name is not checked: only the children matter.
    if (const auto* plugin = root.getChildByName ("PluginProperties"))
    {
        defaultWidth = readSize (*plugin, "defaultWidth", designWidth);
        defaultHeight = readSize (*plugin, "defaultHeight", designHeight);
    }

    if (const auto* presets = root.getChildByName ("PresetProperties"))
        v100Copied = presets->getBoolAttribute ("v100Copied", false);
}

std::unique_ptr<juce::XmlElement> EditorSettingsFile::createSettingsXml() const
{
    auto root = std::make_unique<juce::XmlElement> ("varnexPluginProperty");
    auto* plugin = root->createNewChildElement ("PluginProperties");
    plugin->setAttribute ("defaultWidth", defaultWidth);
    plugin->setAttribute ("defaultHeight", defaultHeight);
    root->createNewChildElement ("PresetProperties")->setAttribute ("v100Copied", v100Copied ? "true" : "false");
    return root;
}

void EditorSettingsFile::saveEditorSettings()
{
    const auto file = getSettingsFile();
    file.create();
    createSettingsXml()->writeTo (file);
}

void EditorSettingsFile::copyFactoryPresets (bool force)
{
    if (force)
        v100Copied = false;
    else if (v100Copied)
        return;

    const auto userFolder = getPresetFolder (false);

    const auto source = getFactoryPresetSource();
    if (source.isDirectory())
        v100Copied = copyMissingFiles (source, userFolder);

    if (! v100Copied && (force || ! userFolder.isDirectory()))
    {
        const auto fallback = getFallbackFactoryPresetSource();
        if (fallback.isDirectory())
            copyMissingFiles (fallback, userFolder);
    }
}

void EditorSettingsFile::createPresetFolder()
{
    const auto folder = getPresetFolder (false);
    if (! folder.isDirectory())
        folder.createDirectory();
}
