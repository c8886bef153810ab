/*
 * Builds the harness for the preset components: a TopPanel holding the preset menu button and
 * preset list, an Editor that owns it and keeps its own settings, and helpers that pump the
 * message loop, find buttons and write preset files. The menu's onPresetSaved callback refreshes
 * the list and shows the saved preset, and onKeepSizeAsDefault stores the size and saves the
 * settings at once. Fixture::SetUp refuses to run unless HOME is a temporary directory, then
 * empties the documents and common-data folders and redirects common data and desktop launching
 * into the fixture. TearDown closes open modal components and menus and undoes both redirections.
 */
#include "PresetTestFixture.h"

namespace PresetTest
{
TopPanel::TopPanel (Processor& processor, Editor& editor)
{
    presetMenu = std::make_unique<Varnex::Stravel::Menu::Preset<Processor, Editor>> (processor, editor, 650, 530);
    addAndMakeVisible (*presetMenu);
    presetList = std::make_unique<Varnex::List::Preset<Processor, Editor>> (processor, editor);
    addAndMakeVisible (*presetList);
    // The list is re-read before showPresetName, so the newly saved file is among its entries when
    // its name is shown.
    presetMenu->onPresetSaved = [this] (const juce::String& path) {
        presetList->refreshPresetList();
        presetList->showPresetName (path);
    };
}

void TopPanel::resized()
{
    // Fixed pixel positions inside the 650 x 30 panel that Editor::resized gives the TopPanel.
    presetMenu->setBounds (104, 4, 22, 22);
    presetList->setBounds (130, 0, 397, 30);
}

Editor::Editor (Processor& processor)
{
    // Settings are loaded before anything reads defaultWidth and defaultHeight, so a saved default
    // size is used by setSize below.
    loadEditorSettings();
    copyFactoryPresets (false);
    topPanel_ = std::make_unique<TopPanel> (processor, *this);
    addAndMakeVisible (*topPanel_);
    // The new default is written straight away, not only when the editor is destroyed.
    topPanel_->presetMenu->onKeepSizeAsDefault = [this] (int width, int height) {
        defaultWidth = width;
        defaultHeight = height;
        saveEditorSettings();
    };
    // setSize comes last because it calls resized(), which needs topPanel_ to exist.
    setSize (defaultWidth, defaultHeight);
}

Editor::~Editor() { saveEditorSettings(); }

void Editor::resized() { topPanel_->setBounds (0, 0, 650, 30); }

void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

bool pumpUntil (const std::function<bool()>& done)
{
    // Wall-clock bound: on a loaded machine a menu or box can take seconds to open.
    const auto deadline = juce::Time::getMillisecondCounter() + pumpLimitMilliseconds;
    // Pumps in 20 ms slices, so done() is checked again after each slice.
    while (! done() && juce::Time::getMillisecondCounter() < deadline)
        pump (20);
    // done() is checked once more, so a condition that became true during the last slice still
    // counts as success.
    return done();
}

juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
{
    return findChild<juce::TextButton> (parent, [&text] (juce::TextButton& b) { return b.getButtonText() == text; });
}

// Values go to parameters 0, 1, 2 and on, in order; parameters past the end of the list keep their
// defaults.
void writePreset (const juce::File& file, std::initializer_list<float> values)
{
    Processor processor;
    int index = 0;
    for (auto value : values)
        processor.setParameterValue (index++, value);
    file.getParentDirectory().createDirectory();
    // ASSERT_TRUE in a void helper only returns from the helper: the test records the failure but
    // carries on unless it checks HasFatalFailure.
    ASSERT_TRUE (processor.createStateXml (true)->writeTo (file)) << file.getFullPathName();
}

void writeOtherProductPreset (const juce::File& file)
{
    Processor processor;
    processor.setParameterValue (2, 0.9f);
    auto xml = processor.createStateXml (true);
    // Only the product identifier differs from a normal preset.
    xml->getChildByName ("Properties")->setAttribute ("deviceProductID", "example.other.product");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (xml->writeTo (file));
}

void writeNewerVersionPreset (const juce::File& file, float volume)
{
    Processor processor;
    processor.setParameterValue (2, volume);
    auto xml = processor.createStateXml (true);
    // Only presetVersion changes; parameter 2 holds the given value, so a test can see whether it
    // was loaded.
    xml->getChildByName ("Properties")->setAttribute ("presetVersion", "2.0");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (xml->writeTo (file));
}

juce::File Fixture::home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }

juce::File Fixture::commonData() { return home().getChildFile ("common-data"); }

void Fixture::SetUp()
{
    // These tests delete and write files under HOME: only ever a temporary one.
    ASSERT_TRUE (home().getFileName().startsWith ("qpa-home.")) << "run under run-with-temp-home.sh, not with HOME "
                                                                << home().getFullPathName();
    // Both folders that the tests write to must lie inside the temporary HOME before anything is
    // deleted.
    ASSERT_TRUE (userPresetFolder().isAChildOf (home()));
    ASSERT_TRUE (EditorSettingsFile::getSettingsFile().isAChildOf (home()));

    ASSERT_TRUE (documentsFolder.deleteRecursively());
    ASSERT_TRUE (commonData().deleteRecursively());
    ASSERT_TRUE (commonData().createDirectory());
    Varnex::CommonApplicationData::redirectForTests (commonData());
    // Checked after the redirect, because the factory source must now resolve inside the fixture's
    // common-data folder.
    ASSERT_TRUE (factorySource().isAChildOf (commonData()));

    // Opening a file or a link only records it in openedFiles or openedUrls.
    Varnex::DesktopLauncher::replaceHandlersForTests ([this] (const juce::File& file) { openedFiles.add (file); },
                                                      [this] (const juce::URL& url) { openedUrls.add (url.toString (true)); });
}

void Fixture::TearDown()
{
    // Each modal component is closed and the loop pumped so it finishes closing before the next
    // one is looked up; the loop ends when none remains.
    while (auto* modal = juce::Component::getCurrentlyModalComponent())
    {
        modal->exitModalState (0);
        pump (50);
    }
    juce::PopupMenu::dismissAllActiveMenus();
    pump (50);

    // Empty handlers and an empty folder undo the redirections made in SetUp.
    Varnex::DesktopLauncher::replaceHandlersForTests ({}, {});
    Varnex::CommonApplicationData::redirectForTests ({});
}
} // namespace PresetTest
