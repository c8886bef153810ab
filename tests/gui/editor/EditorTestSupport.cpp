/*
 * Gives each editor test a fresh processor with no settings file and no user preset folder, and
 * redirects the common application data to a temporary folder. SetUp clears the stored files,
 * creates and redirects that folder, and only then builds the processor. TearDown undoes these
 * steps in reverse order. Tests write presets or a default size before calling openEditor, then
 * drive the editor with synthetic mouse events or host-style parameter changes.
 */
#include "EditorTestSupport.h"

#include "CommonApplicationData.h"
#include "EditorSettingsFile.h"
#include "GuiTestSupport.h"
#include "ProductInformation.h"

namespace EditorTest
{
void EditorFixture::SetUp()
{
    // The files are removed before the processor is built, so its constructor never sees anything
    // left over from an earlier test.
    EditorSettingsFile::getSettingsFile().deleteFile();
    getPresetFolder (false).deleteRecursively();
    // The folder is created before the redirect, so the redirected location already exists.
    commonData.getFile().createDirectory();
    Varnex::CommonApplicationData::redirectForTests (commonData.getFile());
    processor = std::make_unique<QuorlePowerAmpAudioProcessor>();
}

void EditorFixture::TearDown()
{
    // The editor was built on *processor, so it must go first.
    closeEditor();
    processor.reset();
    // The redirect is dropped before its folder is deleted.
    Varnex::CommonApplicationData::redirectForTests ({});
    commonData.getFile().deleteRecursively();
}

QuorlePowerAmpAudioProcessorEditor& EditorFixture::openEditor()
{
    editor = std::make_unique<QuorlePowerAmpAudioProcessorEditor> (*processor);
    return *editor;
}

void EditorFixture::closeEditor() { editor.reset(); }

juce::File EditorFixture::writePreset (const juce::String& name)
{
    const auto file = getPresetFolder (false).getChildFile (name + "." + processor->getPresetExtension());
    file.getParentDirectory().createDirectory();
    processor->createStateXml (true)->writeTo (file);
    return file;
}

void EditorFixture::writeDefaultSize (int width, int height)
{
    // Only the two sizes are set; every other setting keeps its default value.
    EditorSettingsFile settings;
    settings.defaultWidth = width;
    settings.defaultHeight = height;
    settings.saveEditorSettings();
}

ParameterChangeCounter::ParameterChangeCounter (QuorlePowerAmpAudioProcessor& p) : processor (p)
{
    // The destructor removes the counter from the same list of parameters, so no parameter keeps a
    // pointer to a destroyed counter.
    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);
}

ParameterChangeCounter::~ParameterChangeCounter()
{
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}

void automate (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.setValueNotifyingHost (normalisedValue);
}

void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys modifiers)
{
    GuiTest::enter (component, from);
    GuiTest::press (component, from, modifiers);
    constexpr int steps = 10;
    // Moves in ten even steps that end exactly on `to`: from (0,0) to (100,50) the drags land at
    // (10,5), (20,10) … (100,50).
    for (int i = 1; i <= steps; ++i)
    {
        const auto p = from + (to - from) * ((float) i / (float) steps);
        component.mouseDrag (GuiTest::mouseEvent (component, p, modifiers));
    }
    GuiTest::release (component, to, modifiers);
}

void doubleClick (juce::Component& component, juce::ModifierKeys modifiers)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    // Adds the left button even when the caller passes only keys, and the event carries a click
    // count of 2.
    const auto buttons = modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    component.mouseDoubleClick (GuiTest::mouseEvent (component, centre, buttons, 2));
}
} // namespace EditorTest
