#pragma once

#include "CommonApplicationData.h"
#include "DesktopLauncher.h"
#include "EditorSettingsFile.h"
#include "GuiTestSupport.h"
#include "PresetList.h"
#include "PresetMenu.h"
#include "ProductInformation.h"
#include "QuorlePowerAmpAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Readable failure messages for the JUCE containers the tests compare.
namespace juce
{
inline void PrintTo (const StringArray& strings, std::ostream* os) { *os << "{ " << strings.joinIntoString (" | ") << " }"; }

inline void PrintTo (const Array<File>& files, std::ostream* os)
{
    StringArray paths;
    for (const auto& file : files)
        paths.add (file.getFullPathName());
    PrintTo (paths, os);
}
} // namespace juce

namespace PresetTest
{
using Processor = QuorlePowerAmpAudioProcessor;
class Editor;

// The part of the top bar that the preset components live in: the menu button and the list,
// where the real top bar puts them.
class TopPanel : public juce::Component
{
public:
    TopPanel (Processor& processor, Editor& editor);
    void resized() override;

    std::unique_ptr<Varnex::Stravel::Menu::Preset<Processor, Editor>> presetMenu;
    std::unique_ptr<Varnex::List::Preset<Processor, Editor>> presetList;
};

// The editor around the preset components: its settings (read and the factory presets
// installed on construction, written on destruction, as the editor does), its size, and the
// menu's callbacks wired as the editor and its top bar wire them.
class Editor : public juce::Component, public EditorSettingsFile
{
public:
    explicit Editor (Processor& processor);
    ~Editor() override;
    void resized() override;

    std::unique_ptr<TopPanel> topPanel_;
};

void pump (int milliseconds);
constexpr juce::uint32 pumpLimitMilliseconds = 20000;
// Runs the message loop until done() holds, for at most pumpLimitMilliseconds; returns done().
bool pumpUntil (const std::function<bool()>& done);

// The modal component of type T that opens within pumpLimitMilliseconds, or nullptr.
template <typename T>
T* waitForModal()
{
    T* found = nullptr;
    pumpUntil ([&found] {
        found = dynamic_cast<T*> (juce::Component::getCurrentlyModalComponent());
        return found != nullptr;
    });
    return found;
}

// Clicks target until a modal component of type T opens, at most three times: on a loaded
// machine a pop-up can open and lose its focus before it is looked for, as a click that goes
// unanswered, and the user clicks again.
template <typename T>
T* clickUntilModal (juce::Component& target)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        GuiTest::click (target);
        if (auto* found = waitForModal<T>())
            return found;
    }
    return nullptr;
}

// The first child of parent, at any depth, of type T that passes accept.
template <typename T>
T* findChild (juce::Component& parent, const std::function<bool (T&)>& accept = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<T*> (child))
            if (! accept || accept (*match))
                return match;
        if (auto* deeper = findChild<T> (*child, accept))
            return deeper;
    }
    return nullptr;
}

juce::TextButton* findButton (juce::Component& parent, const juce::String& text);

// Writes a preset file: the processor's preset form with the given parameter values
// (normalised, in parameter order), or the defaults.
void writePreset (const juce::File& file, std::initializer_list<float> values = {});
// A patch of another product: the right format, another identifier.
void writeOtherProductPreset (const juce::File& file);
// A patch that a newer version of the product wrote.
void writeNewerVersionPreset (const juce::File& file, float volume);

// Every test starts with an empty user documents folder in the temporary HOME and an empty
// common application-data folder of its own, and leaves no window open.
class Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static juce::File home();
    static juce::File commonData();
    static juce::File userPresetFolder() { return getPresetFolder (false); }
    static juce::File factorySource() { return EditorSettingsFile::getFactoryPresetSource(); }
    static juce::File fallbackFactorySource() { return EditorSettingsFile::getFallbackFactoryPresetSource(); }

    // The files the desktop was asked to open, and the pages.
    juce::Array<juce::File> openedFiles;
    juce::StringArray openedUrls;
};
} // namespace PresetTest
