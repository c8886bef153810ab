// The top bar, instantiated with the product's processor and editor.
#include "EditorTestSupport.h"

#include "GuiTestSupport.h"

using namespace EditorTest;

namespace
{
struct TopPanel : EditorFixture
{
};
} // namespace

TEST_F (TopPanel, LaysOutLogoMenuListPageAndGear)
{
    auto& top = *openEditor().topPanel_;
    EXPECT_EQ (top.getComponentID(), juce::String ("TOP"));
    EXPECT_EQ (top.logoButton->getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
    EXPECT_EQ (top.presetMenu->getBounds(), juce::Rectangle<int> (104, 4, 22, 22));
    EXPECT_EQ (top.presetList->getBounds(), juce::Rectangle<int> (130, 0, 397, 30));
    EXPECT_EQ (top.page->getBounds(), juce::Rectangle<int> (523, 0, 127, 30));
    EXPECT_EQ (top.gearButton->getBounds(), juce::Rectangle<int> (620, 0, 30, 30));

    // Added in this order, so the gear lies over the page's empty right end.
    const juce::Component* order[] = { top.logoButton.get(), top.presetMenu.get(), top.presetList.get(),
                                       top.page.get(), top.gearButton.get() };
    for (int i = 0; i < (int) std::size (order); ++i)
        EXPECT_EQ (top.getChildComponent (i), order[i]) << i;
    EXPECT_TRUE (top.gearButton->isVisible());
}

TEST_F (TopPanel, KeepsAHiddenGearWhenAskedNotToShowIt)
{
    auto& e = openEditor();
    Varnex::Stravel::TopPanelOptions options;
    options.showGear = false;
    QuorlePowerAmpAudioProcessorEditor::TopPanel top (*processor, e, options);
    ASSERT_NE (top.gearButton, nullptr);
    EXPECT_EQ (top.gearButton->getParentComponent(), &top);
    EXPECT_FALSE (top.gearButton->isVisible());
}

TEST_F (TopPanel, PaintsOpaqueBlack)
{
    auto& top = *openEditor().topPanel_;
    const auto image = GuiTest::snapshot (top);
    // Between the menu and the list, and between the list's arrows and the page.
    EXPECT_EQ (image.getPixelAt (60, 15), juce::Colour (0xff000000));
    EXPECT_EQ (image.getPixelAt (600, 2), juce::Colour (0xff000000));
}
