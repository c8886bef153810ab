#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// What the editor keeps per user, outside any host project: the size a new editor opens at,
// and whether the factory presets were installed. The editor derives from this, so these
// members and operations are the editor's own; all of it runs on the message thread.
class EditorSettingsFile
{
public:
    // Reads the settings file into the members below. v100Copied is false unless the file says
    // otherwise; the sizes keep their values unless the file has them.
    void loadEditorSettings();

    // Writes the members below to the settings file, creating its folders.
    void saveEditorSettings();

    // What loadEditorSettings takes from the file's XML, and what saveEditorSettings writes.
    void applySettingsXml (const juce::XmlElement& root);
    std::unique_ptr<juce::XmlElement> createSettingsXml() const;

    // Installs the factory presets into the user preset folder unless v100Copied (or force).
    // Files the user already has are never replaced.
    void copyFactoryPresets (bool force);

    // Creates the user preset folder if it is missing.
    void createPresetFolder();

    // documents / "Varnex" / "Settings" / "QuorlePowerAmp.setting"
    static juce::File getSettingsFile();
    // common application data / "Varnex" / "Default Presets" / "QuorlePowerAmp" / "Ver." + productVersion
    static juce::File getFactoryPresetSource();
    // The same folder's sibling "All", used while the user has no preset folder yet.
    static juce::File getFallbackFactoryPresetSource();

    bool v100Copied = false;
    int defaultWidth = 650;
    int defaultHeight = 530;
};
