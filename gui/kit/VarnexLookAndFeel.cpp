/*
 * Gives the kit its look. The constructor fills the colour table that the draw methods read back
 * through findColour, and two helpers build the semi-bold and bold fonts that every font getter
 * returns. The overrides draw bare text buttons, flat combo boxes, compact popup menus, a dotted
 * corner resizer and shadowed call-out boxes, with drop shadowers turned off.
 */
#include "VarnexLookAndFeel.h"

#include "SharedConstantsLists.h"

#include <cmath>

namespace Varnex
{
namespace
{
juce::Font makeSemiBoldFont()
{
    // Each call builds a fresh font: 14 px semi-bold, with kerning widened by 5 % of the height.
    juce::Font font (openSansSemiBold);
    font.setHeight (14.0f);
    font.setExtraKerningFactor (0.05f);
    return font;
}

juce::Font makeBoldFont()
{
    // 17 px bold, used for text buttons.
    juce::Font font (openSansBold);
    font.setHeight (17.0f);
    return font;
}
} // namespace

juce::Font createPopupFont() { return makeSemiBoldFont(); }

juce::Font createButtonFont() { return makeBoldFont(); }

LookAndFeel::LookAndFeel()
{
    // Makes the corner resizer draw its dots in textGrey rather than black.
    greyResizer = true;

    // These are only defaults: a component's own setColour wins over the look-and-feel's.
    setColour (juce::ComboBox::backgroundColourId, juce::Colours::black.brighter (0.2f));
    setColour (juce::ComboBox::textColourId, textGrey.brighter (1.0f));
    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, textGrey);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, menuHighlight);
    setColour (juce::TextButton::textColourOffId, textGrey);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::textColourId, textGrey);
    setColour (juce::Label::backgroundWhenEditingColourId, menuHighlight);
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    // Transparent outlines and text-box backgrounds leave only the text visible on sliders and
    // text editors.
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::highlightColourId, textGrey.withAlpha (0.5f));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxHighlightColourId, textGrey.withAlpha (0.5f));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxTextColourId, textGrey);
    setColour (juce::Slider::thumbColourId, textGrey);
    setColour (juce::Slider::backgroundColourId, textGrey.withAlpha (0.15f));
    setColour (juce::Slider::trackColourId, textGrey.withAlpha (0.5f));
    setColour (juce::BubbleComponent::backgroundColourId, backgroundBlack);
    setColour (juce::BubbleComponent::outlineColourId, outlineBlack);
    setColour (juce::TooltipWindow::textColourId, textGrey.brighter (0.5f));
    setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    setColour (juce::ListBox::backgroundColourId, juce::Colours::black.brighter (0.15f).withAlpha (0.666f));
    setColour (juce::ListBox::outlineColourId, juce::Colours::black);
}

LookAndFeel::~LookAndFeel() = default;

std::unique_ptr<juce::DropShadower> LookAndFeel::createDropShadowerForComponent (juce::Component&)
{
    // Windows and menus of the kit cast no shadow.
    return nullptr;
}

//==============================================================================
void LookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
    // Text buttons are bare text: no fill, no outline.
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int) { return makeBoldFont(); }

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The font comes through the virtual getter, so a subclass that overrides getTextButtonFont
    // changes the drawn text too.
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    // Hover turns the text white whatever its state. Otherwise the on or off colour is used, at
    // half alpha when disabled.
    if (button.isMouseOver())
        g.setColour (juce::Colours::white);
    else
        g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                : juce::TextButton::textColourOffId)
                         .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // A 20 px button gives min(4, 6) = 4 px of margin at top and bottom.
    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;

    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // For an unconnected 80 x 20 button, cornerSize is 10 and fontHeight is round(17 * 0.6) = 10,
    // so each side indent is min(10, 2 + 5) = 7 and the text gets 66 px.
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2, 0.0f);
}

//==============================================================================
void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (0, 0, width, height);

    // A one-pixel black outline at 20 % alpha around the whole menu.
    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Puts the rule in the middle row: a 9 px item removes round(4.0) = 4 rows, so the 1 px
        // line sits on row 4.
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A per-item colour from the menu replaces the default text colour, but a highlighted active
    // item still uses highlightedTextColourId.
    const auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);

    auto r = area.reduced (1);

    if (! isActive)
    {
        g.setColour (textColour.withMultipliedAlpha (0.5f));
    }
    else if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour);
    }

    // Side padding is 5 px at most and less in a narrow menu: a 60 px item pads 3 px on each side.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    // The font keeps its size even in a short row.
    const auto font = getPopupMenuFont();
    g.setFont (font);

    // A column one font height wide, 14 px, is taken whether or not there is an icon or tick, so
    // every item's text starts after it.
    const auto iconColumn = r.removeFromLeft (juce::roundToInt (font.getHeight()));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconColumn.toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (font.getHeight() * 0.5f));
    }
    else if (isTicked)
    {
        // Placed from the item's own origin, not from the icon column.
        const auto w = (float) iconColumn.getWidth();
        const auto h = (float) r.getHeight();
        juce::Path triangle;
        // A small triangle centred at three quarters of the column width and 55 % of the row
        // height, with a radius of a fifth of the height.
        triangle.addPolygon ({ 0.75f * w, 0.55f * h }, 3, 0.2f * h, -0.5f);
        g.fillPath (triangle);
    }

    if (hasSubMenu)
    {
        // The chevron is 0.6 of the font ascent high and takes that width from the right of the
        // text area.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto y = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, y - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, y);
        arrow.lineTo (x, y + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    // A 3 px margin keeps text off the right edge or the arrow.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        // Shortcut text goes right-aligned into the same rectangle as the label, at three quarters
        // of its height and 95 % of its width.
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font LookAndFeel::getPopupMenuFont() { return makeSemiBoldFont(); }

//==============================================================================
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    // A flat box: no outline, no arrow, whatever the state.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&) { return makeSemiBoldFont(); }

juce::Font LookAndFeel::getLabelFont (juce::Label&) { return makeSemiBoldFont(); }

juce::Font LookAndFeel::getSliderPopupFont (juce::Slider&) { return makeSemiBoldFont(); }

int LookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    // Both flags let the value bubble sit above or below the slider.
    return juce::BubbleComponent::above | juce::BubbleComponent::below;
}

//==============================================================================
void LookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // Six dots filling the lower-right half of a 3 x 3 grid whose cell comes from the height.
    const auto width = (float) w;
    const auto height = (float) h;
    const auto gap = 1.618034f;
    // A 16 px resizer gives cells of (16 - 3.24) / 3, about 4.25 px.
    const auto cell = (height - 2.0f * gap) / 3.0f;

    juce::Path dots;
    const auto addDot = [&dots] (juce::Rectangle<float> r) { dots.addRoundedRectangle (r, 1.0f, 1.0f); };

    auto column = juce::Rectangle<float> (0.0f, 0.0f, width, height).removeFromRight (cell);
    addDot (column.removeFromTop (cell));
    column.removeFromTop (gap);
    addDot (column.removeFromTop (cell));
    column.removeFromTop (gap);
    addDot (column.removeFromTop (cell));

    // The row is measured from the left edge while the column is measured from the right, so the
    // six dots form the triangle only in a square area.
    auto row = juce::Rectangle<float> (0.0f, 0.0f, width, height).removeFromBottom (cell);
    addDot (row.removeFromLeft (cell));
    row.removeFromLeft (gap);
    addDot (row.removeFromLeft (cell));

    // The grid's centre cell: two cells and a gap in from the right and bottom.
    addDot ({ width - 2.0f * cell - gap, height - 2.0f * cell - gap, cell, cell });

    // Scaling about the origin shrinks the dots to 80 % and pulls them toward the top-left,
    // leaving a margin at the right and bottom.
    dots.applyTransform (juce::AffineTransform::scale (0.8f));

    // Dragging shows orange, hover the full base colour, and rest 30 % of it.
    const auto base = greyResizer ? textGrey : juce::Colours::black;
    if (isMouseDragging)
        g.setColour (highlightOrange);
    else if (isMouseOver)
        g.setColour (base);
    else
        g.setColour (base.withAlpha (0.3f));

    g.fillPath (dots);
}

//==============================================================================
void LookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                            juce::Image& cachedImage)
{
    if (cachedImage.isNull())
    {
        // The shadow is rendered once into the box's cached image and reused while that image
        // stays non-null, so repaints only blit it.
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (outlineBlack.withAlpha (1.0f), 8, { 0, 2 }).drawForPath (shadowGraphics, path);
    }

    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);

    g.setColour (box.findColour (juce::PopupMenu::backgroundColourId));
    g.fillPath (path);

    g.setColour (outlineBlack);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
} // namespace Varnex
