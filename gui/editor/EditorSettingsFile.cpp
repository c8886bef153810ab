#include "EditorSettingsFile.h"

#include "CommonApplicationData.h"
#include "ProductInformation.h"

namespace
{
constexpr int designWidth = 650;
constexpr int designHeight = 530;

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

    const auto file = getSettingsFile();
    if (! file.existsAsFile())
        return;

    const auto root = juce::XmlDocument (file).getDocumentElement();
    if (root == nullptr)
        return;

    // The root's name is not checked: only the children matter.
    if (const auto* plugin = root->getChildByName ("PluginProperties"))
    {
        defaultWidth = plugin->getIntAttribute ("defaultWidth", designWidth);
        defaultHeight = plugin->getIntAttribute ("defaultHeight", designHeight);
    }

    if (const auto* presets = root->getChildByName ("PresetProperties"))
        v100Copied = presets->getBoolAttribute ("v100Copied", false);
}

void EditorSettingsFile::saveEditorSettings()
{
    const auto file = getSettingsFile();
    file.create();

    juce::XmlElement root ("varnexPluginProperty");
    auto* plugin = root.createNewChildElement ("PluginProperties");
    plugin->setAttribute ("defaultWidth", defaultWidth);
    plugin->setAttribute ("defaultHeight", defaultHeight);
    root.createNewChildElement ("PresetProperties")->setAttribute ("v100Copied", v100Copied ? "true" : "false");

    root.writeTo (file);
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
