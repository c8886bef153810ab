/*
 * Checks the kit's look-and-feel from the outside: the colours it registers, the fonts it hands
 * out, its popup placement and shadow choice, and mostly what its drawing methods paint. Most
 * tests paint straight into an ARGB image and probe pixels. Checks are exact where a flat fill is
 * expected, and within a small GuiTest::colourDistance tolerance where anti-aliasing or blending
 * shifts the value. Whole drawings are also compared with stored reference images. Menu items are
 * painted over drawPopupMenuBackground first, because their pixels are judged against that
 * background.
 */
#include "GuiTestSupport.h"
#include "VarnexLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// id is a JUCE colour id, and argb is the exact packed value findColour must return for it.
struct ColourEntry
{
    int id;
    juce::uint32 argb;
};

// The look-and-feel's colour table, with the values its derived colours must come out at.
const ColourEntry colourTable[] = {
    { juce::ComboBox::backgroundColourId, 0xff2a2a2a },
    { juce::ComboBox::textColourId, 0xffd2d1d1 },
    { juce::PopupMenu::backgroundColourId, 0xff171717 },
    { juce::PopupMenu::textColourId, 0xffa5a4a4 },
    { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
    { juce::PopupMenu::highlightedBackgroundColourId, 0x1aa5a4a4 },
    { juce::TextButton::textColourOffId, 0xffa5a4a4 },
    { juce::DrawableButton::backgroundOnColourId, 0x00000000 },
    { juce::Label::textColourId, 0xffa5a4a4 },
    { juce::Label::backgroundWhenEditingColourId, 0x1aa5a4a4 },
    { juce::TextEditor::highlightedTextColourId, 0xffffffff },
    { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
    { juce::TextEditor::highlightColourId, 0x80a5a4a4 },
    { juce::Slider::textBoxBackgroundColourId, 0x00000000 },
    { juce::Slider::textBoxHighlightColourId, 0x80a5a4a4 },
    { juce::Slider::textBoxOutlineColourId, 0x00000000 },
    { juce::Slider::textBoxTextColourId, 0xffa5a4a4 },
    { juce::Slider::thumbColourId, 0xffa5a4a4 },
    { juce::Slider::backgroundColourId, 0x26a5a4a4 },
    { juce::Slider::trackColourId, 0x80a5a4a4 },
    { juce::BubbleComponent::backgroundColourId, 0xff000000 },
    { juce::BubbleComponent::outlineColourId, 0xff000000 },
    { juce::TooltipWindow::textColourId, 0xffc3c2c2 },
    { juce::CaretComponent::caretColourId, 0xffffffff },
    { juce::ListBox::backgroundColourId, 0xaa212121 },
    { juce::ListBox::outlineColourId, 0xff000000 },
};

// The same values as the table's text-grey and popup-background entries, kept as colours so tests
// can blend them with overlaidWith.
const juce::Colour textGreyColour { 0xffa5a4a4 };
const juce::Colour menuBackgroundColour { 0xff171717 };

void expectSemiBold14 (const juce::Font& font, const char* what)
{
    SCOPED_TRACE (what);
    EXPECT_EQ (font.getTypefaceName(), "Open Sans");
    EXPECT_EQ (font.getTypefaceStyle(), "SemiBold");
    EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
    // Kerning is 0.05 here but 0 in the bold font, so the two styles differ in more than weight
    // and size.
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.05f);
}

void expectBold17 (const juce::Font& font, const char* what)
{
    SCOPED_TRACE (what);
    EXPECT_EQ (font.getTypefaceName(), "Open Sans");
    EXPECT_EQ (font.getTypefaceStyle(), "Bold");
    EXPECT_FLOAT_EQ (font.getHeight(), 17.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f);
}

// Paints one popup menu item into its own image, with the origin at the item's corner as the
// menu does.
juce::Image paintMenuItem (Varnex::LookAndFeel& lf, int width, int height, bool isActive, bool isHighlighted,
                           bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcut = {}, const juce::Drawable* icon = nullptr)
{
    // The last argument clears the image to transparent, so every pixel with alpha comes from the
    // two draw calls.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    lf.drawPopupMenuBackground (g, width, height);
    // The area starts at 0, 0 because the image origin is the item's corner. The first false means
    // "not a separator", and the trailing nullptr passes no text colour override.
    lf.drawPopupMenuItem (g, { 0, 0, width, height }, false, isActive, isHighlighted, isTicked, hasSubMenu, text,
                          shortcut, icon, nullptr);
    return image;
}

// Scans every pixel of the area and stops at the first one within tolerance; an empty area returns
// false.
bool anyPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (GuiTest::colourDistance (image.getPixelAt (x, y), colour) <= tolerance)
                return true;
    return false;
}
} // namespace

TEST (GuiKitLookAndFeel, SetsTheColourTable)
{
    Varnex::LookAndFeel lf;
    for (const auto& entry : colourTable)
        EXPECT_EQ (lf.findColour (entry.id).getARGB(), entry.argb) << "colour id 0x" << std::hex << entry.id;
    // greyResizer starts true; DrawsTheCornerResizerInItsStateColours shows what it changes.
    EXPECT_TRUE (lf.greyResizer);
}

TEST (GuiKitLookAndFeel, UsesOpenSansForEveryText)
{
    Varnex::LookAndFeel lf;
    juce::ComboBox box;
    juce::Label label;
    juce::Slider slider;
    juce::TextButton button ("OK");

    expectSemiBold14 (lf.getComboBoxFont (box), "combo box");
    expectSemiBold14 (lf.getPopupMenuFont(), "popup menu");
    expectSemiBold14 (lf.getLabelFont (label), "label");
    expectSemiBold14 (lf.getSliderPopupFont (slider), "slider pop-up");
    expectSemiBold14 (Varnex::createPopupFont(), "createPopupFont");
    // Three very different heights give the same font, so the button font ignores the height it is
    // passed.
    for (const int height : { 10, 30, 80 })
        expectBold17 (lf.getTextButtonFont (button, height), "text button");
    expectBold17 (Varnex::createButtonFont(), "createButtonFont");
}

TEST (GuiKitLookAndFeel, PopsSliderValuesAboveOrBelowAndCastsNoShadow)
{
    Varnex::LookAndFeel lf;
    juce::Slider slider;
    juce::Component window;
    EXPECT_EQ (lf.getSliderPopupPlacement (slider), juce::BubbleComponent::above | juce::BubbleComponent::below);
    // A null shadower means windows get no drop shadow from this look-and-feel.
    EXPECT_EQ (lf.createDropShadowerForComponent (window), nullptr);
}

TEST (GuiKitLookAndFeel, DrawsAComboBoxAsAFlatBox)
{
    Varnex::LookAndFeel lf;
    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    box.addItemList ({ "1 x 12", "4 x 12", "Bass", "Off" }, 1);
    box.setBounds (0, 0, 120, 24);
    box.setVisible (true);

    // Empty: one colour over the whole bounds, whatever the state.
    for (const bool down : { false, true })
    {
        juce::Image image (juce::Image::ARGB, 120, 24, true);
        juce::Graphics g (image);
        // The arguments after the pressed state are the button area: x 90, y 0, 30 by 24, the
        // right quarter of the box. Probing (110, 12) inside it shows that area gets the same fill
        // as the rest.
        lf.drawComboBox (g, 120, 24, down, 90, 0, 30, 24, box);
        for (const auto& point : { juce::Point<int> { 0, 0 }, { 119, 23 }, { 60, 12 }, { 110, 12 } })
            EXPECT_EQ (image.getPixelAt (point.x, point.y).getARGB(), 0xff2a2a2au);
    }

    // Selecting an item gives the box text to draw, while the corners must keep the plain
    // background.
    box.setSelectedId (2, juce::dontSendNotification);
    const auto image = GuiTest::snapshot (box);
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xff2a2a2au);
    EXPECT_EQ (image.getPixelAt (119, 23).getARGB(), 0xff2a2a2au);
    // The text is in the light grey of the combo-box text colour.
    EXPECT_TRUE (anyPixelNear (image, image.getBounds(), juce::Colour (0xffd2d1d1), 12));
    EXPECT_TRUE (GuiTest::matchesReference (image, "combo_box"));
    box.setLookAndFeel (nullptr);
}

TEST (GuiKitLookAndFeel, DrawsPopupMenuBackgroundWithAFaintBorder)
{
    Varnex::LookAndFeel lf;
    juce::Image image (juce::Image::ARGB, 60, 40, true);
    juce::Graphics g (image);
    lf.drawPopupMenuBackground (g, 60, 40);

    // Black at alpha 0.2 over 0x171717.
    const auto border = menuBackgroundColour.overlaidWith (juce::Colour (0x33000000));
    // Corners and two edge midpoints carry the border; (1, 1) is already plain background, so the
    // border is one pixel wide.
    for (const auto& point : { juce::Point<int> { 0, 0 }, { 59, 0 }, { 0, 39 }, { 59, 39 }, { 30, 0 }, { 0, 20 } })
        EXPECT_LE (GuiTest::colourDistance (image.getPixelAt (point.x, point.y), border), 1);
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), 0xff171717u);
    EXPECT_EQ (image.getPixelAt (30, 20).getARGB(), 0xff171717u);
}

TEST (GuiKitLookAndFeel, HighlightsOnlyActiveMenuItems)
{
    Varnex::LookAndFeel lf;
    // The table's highlight colour blended over the menu background: what a highlighted row's fill
    // should come out at.
    const auto highlightFill = menuBackgroundColour.overlaidWith (juce::Colour (0x1aa5a4a4));

    const auto highlighted = paintMenuItem (lf, 200, 24, true, true, false, false, "Save");
    // (190, 12) lies far right of the short text, so it samples the fill and not a glyph; the left
    // half must hold white text.
    EXPECT_LE (GuiTest::colourDistance (highlighted.getPixelAt (190, 12), highlightFill), 1);
    EXPECT_TRUE (anyPixelNear (highlighted, { 0, 0, 100, 24 }, juce::Colours::white, 16));

    // Inactive: no fill, text in grey at half alpha.
    const auto inactive = paintMenuItem (lf, 200, 24, false, true, false, false, "Save");
    // isHighlighted is still true here, yet there is no fill, so only an active item gets the
    // highlight.
    EXPECT_EQ (inactive.getPixelAt (190, 12).getARGB(), 0xff171717u);
    // A tolerance of 60 keeps out even near-white anti-aliased pixels.
    EXPECT_FALSE (anyPixelNear (inactive, { 0, 0, 100, 24 }, juce::Colours::white, 60));
    EXPECT_TRUE (anyPixelNear (inactive, { 0, 0, 100, 24 }, menuBackgroundColour.overlaidWith (textGreyColour.withAlpha (0.5f)), 10));

    // Active but not highlighted: background only, with text in full grey.
    const auto normal = paintMenuItem (lf, 200, 24, true, false, false, false, "Save");
    EXPECT_EQ (normal.getPixelAt (190, 12).getARGB(), 0xff171717u);
    EXPECT_TRUE (anyPixelNear (normal, { 0, 0, 100, 24 }, textGreyColour, 10));
}

TEST (GuiKitLookAndFeel, MarksATickedItemWithATriangleUnlessItHasAnIcon)
{
    Varnex::LookAndFeel lf;
    // 24 high: r is 22 high; the icon column is 14 wide (the font height).
    const auto centre = juce::Point<int> (juce::roundToInt (0.75f * 14.0f), juce::roundToInt (0.55f * 22.0f));

    // The probe point computed above must fall inside the tick triangle, in the text grey.
    const auto ticked = paintMenuItem (lf, 200, 24, true, false, true, false, "4 x 12");
    EXPECT_LE (GuiTest::colourDistance (ticked.getPixelAt (centre.x, centre.y), textGreyColour), 8);

    const auto unticked = paintMenuItem (lf, 200, 24, true, false, false, false, "4 x 12");
    // Unticked, the same point stays background, so the grey there is the tick mark and not text.
    EXPECT_EQ (unticked.getPixelAt (centre.x, centre.y).getARGB(), 0xff171717u);

    // An icon takes the column instead: a small blue square, centred and never enlarged.
    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 4.0f, 4.0f)));
    icon.setFill (juce::Colours::blue);
    const auto withIcon = paintMenuItem (lf, 200, 24, true, false, true, false, "4 x 12", {}, &icon);
    // There is no grey anywhere in the first 24 columns, so with an icon the tick triangle is not
    // drawn even though isTicked is true.
    EXPECT_FALSE (anyPixelNear (withIcon, { 0, 0, 24, 24 }, textGreyColour, 30));
    EXPECT_TRUE (anyPixelNear (withIcon, { 0, 0, 30, 24 }, juce::Colours::blue, 40));
}

TEST (GuiKitLookAndFeel, RendersAPopupMenu)
{
    // A menu as PopupMenu lays it out: background, then each item at its own origin.
    Varnex::LookAndFeel lf;
    struct Item
    {
        bool separator, active, highlighted, ticked, subMenu;
        const char* text;
        const char* shortcut;
    };
    const Item items[] = {
        { false, true, false, true, false, "PA 4x12", "" },
        { false, true, true, false, false, "Save As...", "Ctrl+S" },
        { true, true, false, false, false, "", "" },
        { false, false, true, false, false, "Paste", "" },
        { false, true, false, false, true, "Default Size", "" },
    };
    // Rows are 22 high and the separator 8, so the image is 4 × 22 + 8 = 96 pixels tall.
    constexpr int width = 180, rowHeight = 22, separatorHeight = 8;
    int height = 0;
    for (const auto& item : items)
        height += item.separator ? separatorHeight : rowHeight;

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    lf.drawPopupMenuBackground (g, width, height);
    int y = 0;
    for (const auto& item : items)
    {
        const auto h = item.separator ? separatorHeight : rowHeight;
        // The saved state restores the origin and clip after each item. Without it, setOrigin,
        // which is relative, would add up and push each item further down than y.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, y);
        // Clipping to the row keeps one item's drawing out of its neighbours.
        g.reduceClipRegion (0, 0, width, h);
        lf.drawPopupMenuItem (g, { 0, 0, width, h }, item.separator, item.active, item.highlighted, item.ticked,
                              item.subMenu, item.text, item.shortcut, nullptr, nullptr);
        y += h;
    }

    EXPECT_TRUE (GuiTest::matchesReference (image, "popup_menu"));
}

TEST (GuiKitLookAndFeel, GreysTextButtonsAndFadesDisabledOnes)
{
    Varnex::LookAndFeel lf;
    juce::TextButton button ("XX");
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 80, 30);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::red);

    // Snapshots the button afresh on every call, so the result reflects the toggle and enabled
    // state set just before. Ties keep the first pixel found.
    const auto textColourOf = [&button] {
        const auto image = GuiTest::snapshot (button);
        // The most opaque pixel is a glyph core.
        juce::Colour best;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    };

    EXPECT_LE (GuiTest::colourDistance (textColourOf(), textGreyColour), 4);
    button.setToggleState (true, juce::dontSendNotification);
    // Toggled on, the text takes the button's own textColourOnId, red here, instead of the
    // look-and-feel's grey.
    EXPECT_LE (GuiTest::colourDistance (textColourOf(), juce::Colours::red), 4);
    button.setToggleState (false, juce::dontSendNotification);
    button.setEnabled (false);
    // Disabled: the same grey at alpha 128, about half opacity.
    EXPECT_LE (GuiTest::colourDistance (textColourOf(), textGreyColour.withAlpha ((juce::uint8) 128)), 4);

    // No background at all: the corners stay transparent.
    const auto image = GuiTest::snapshot (button);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (79, 29).getAlpha(), 0);
    button.setLookAndFeel (nullptr);
}

TEST (GuiKitLookAndFeel, SqueezesTextOfANarrowButtonBetweenIndents)
{
    // 10 x 30 with 17-pixel text: indents min(10, 2 + 5 / 2) = 4 on each side, 2 pixels of text.
    Varnex::LookAndFeel lf;
    juce::TextButton button ("WIDE TEXT");
    button.setBounds (0, 0, 10, 30);
    juce::Image image (juce::Image::ARGB, 10, 30, true);
    juce::Graphics g (image);
    // The method is called directly, so the button's bounds only give it the size to lay the text
    // out in.
    lf.drawButtonText (g, button, false, false);

    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 10; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                ++inked;
                // The text area is columns 4 and 5; one column either side is allowed for
                // anti-aliased edges.
                EXPECT_TRUE (x >= 3 && x <= 6) << "ink at x " << x;
            }
    EXPECT_GT (inked, 0);
}

TEST (GuiKitLookAndFeel, DrawsTheCornerResizerInItsStateColours)
{
    struct Case
    {
        bool grey, over, dragging;
        juce::uint32 argb;
    };
    // greyResizer picks grey or black. Hover raises the alpha from 0x4c (about 0.3) to full.
    // Dragging uses a single colour in both palettes, with or without hover.
    const Case cases[] = {
        { true, false, false, 0x4ca5a4a4 },
        { true, true, false, 0xffa5a4a4 },
        { true, false, true, 0xffed562b },
        { true, true, true, 0xffed562b },
        { false, false, false, 0x4c000000 },
        { false, true, false, 0xff000000 },
        { false, false, true, 0xffed562b },
    };

    for (const auto& c : cases)
    {
        // A new look-and-feel per case, so only the greyResizer value set below differs between
        // cases.
        Varnex::LookAndFeel lf;
        lf.greyResizer = c.grey;
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        juce::Graphics g (image);
        lf.drawCornerResizer (g, 16, 16, c.over, c.dragging);

        // The centre of the bottom-right dot: cell 4.254644, scaled by 0.8 from the corner.
        const auto dotCentre = (16.0f - 4.254644f / 2.0f) * 0.8f;
        // (16 − 2.127322) × 0.8 ≈ 11.1, so pixel (11, 11) is sampled.
        const auto pixel = image.getPixelAt ((int) dotCentre, (int) dotCentre);
        EXPECT_LE (GuiTest::colourDistance (pixel, juce::Colour (c.argb)), 2)
            << "grey " << c.grey << " over " << c.over << " dragging " << c.dragging;

        // The dots end at 12.8: the last three rows and columns stay empty.
        for (int i = 0; i < 16; ++i)
            for (int j = 13; j < 16; ++j)
            {
                EXPECT_EQ (image.getPixelAt (j, i).getAlpha(), 0) << "column " << j;
                EXPECT_EQ (image.getPixelAt (i, j).getAlpha(), 0) << "row " << j;
            }
        // Only the lower-right half of the grid has dots.
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (6, 1).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (1, 6).getAlpha(), 0);
        EXPECT_GT (image.getPixelAt (6, 6).getAlpha(), 0);
        EXPECT_GT (image.getPixelAt (1, 11).getAlpha(), 0);
    }
}

TEST (GuiKitLookAndFeel, DrawsCallOutBoxesAsMenus)
{
    // The box body takes the popup-menu background and a thin black outline, over a black shadow.
    Varnex::LookAndFeel lf;
    juce::Component parent;
    parent.setLookAndFeel (&lf);
    parent.setBounds (0, 0, 300, 200);
    parent.setVisible (true);

    auto content = std::make_unique<juce::Component>();
    content->setSize (100, 60);
    // Given a parent, the box places itself inside it, so the parent's snapshot contains the box.
    // The content is only lent to the box; content, declared earlier, is destroyed after it.
    juce::CallOutBox box (*content, { 100, 20, 40, 20 }, &parent);
    const auto image = GuiTest::snapshot (parent);

    // The box's centre lies in its body, away from the outline and shadow, so it must be exactly
    // the menu background.
    const auto body = box.getBounds().getCentre();
    EXPECT_EQ (image.getPixelAt (body.x, body.y).getARGB(), 0xff171717u);
    EXPECT_TRUE (GuiTest::matchesReference (image, "call_out_box"));
    parent.setLookAndFeel (nullptr);
}
