/*
 * Lays out and paints the About page and builds its moving parts. baseLayoutValues gives the
 * sizes, indexed by ScaledValue, and computeLayout turns bounds and sizes into seven areas.
 * paintContent draws the frame and static text into those areas, while the logo strip and credits
 * roll are separate components built here. openDialog shows the content in an always-on-top modal
 * window that is deleted when dismissed, and losing focus dismisses the top modal.
 */
#include "AboutDialog.h"

#include "ProductInformation.h"
#include "SharedConstantsLists.h"
#include "VarnexImages.h"

namespace Varnex::Stravel::About
{
namespace
{
// Passed to Animation::Strip as the height of each frame in the logo strip image.
constexpr int logoFrameHeight = 240;

// Indexes into formatCredits, numbered as that table is (not by JUCE 7's WrapperType): the
// page credits VST, AU and AAX in every format alike.
constexpr int vstCredit = 1;
constexpr int auCredit = 3;
constexpr int aaxCredit = 6;

// Indexes into the layout array S that baseLayoutValues returns; indexes 0 and 2 have no name
// here.
enum ScaledValue
{
    frameThickness = 1,
    frameInset = 3,
    outerMargin = 4,
    logoMargin = 5,
    titleHeight = 6,
    textHeight = 7,
    smallTextHeight = 8,
    smallGap = 9,
    valueBoxHeight = 10,
    valueBoxCorner = 11
};

// Truncates toward zero rather than rounding, so 16.9 becomes 16; every pixel size taken from S
// goes through it.
int trunc (float value) { return (int) value; }

juce::Font fontOf (const juce::Typeface::Ptr& typeface, float height)
{
    juce::Font font (typeface);
    font.setHeight (height);
    return font;
}

// A label over a value in a faint rounded box.
void drawLabelAndValue (juce::Graphics& g, juce::Rectangle<int> area, const juce::Array<float>& S,
                        const juce::String& label, const juce::String& value)
{
    // The label row, the gap and the value box are each taken from the top, at most what is left,
    // so a short area simply loses the lower parts.
    g.setFont (fontOf (openSansRegular, S[textHeight]));
    g.setColour (textGrey);
    g.drawText (label, area.removeFromTop (juce::jmin (area.getHeight(), trunc (S[textHeight]))),
                juce::Justification::centredLeft, true);

    area.removeFromTop (juce::jmin (area.getHeight(), trunc (S[smallGap])));
    const auto box = area.removeFromTop (juce::jmin (area.getHeight(), trunc (S[valueBoxHeight]))).toFloat();
    g.setColour (textGrey.withAlpha (0.15f));
    g.fillRoundedRectangle (box, S[valueBoxCorner]);

    g.setFont (fontOf (openSansSemiBold, S[textHeight]));
    g.setColour (juce::Colours::white);
    g.drawText (value, box, juce::Justification::centred, true);
}

void drawRows (juce::Graphics& g, juce::Rectangle<int> area, int rowHeight, const juce::StringArray& rows)
{
    for (const auto& row : rows)
        g.drawText (row, area.removeFromTop (juce::jmin (area.getHeight(), rowHeight)), juce::Justification::centred,
                    true);
}
} // namespace

// Base sizes by ScaledValue index: frame thickness 4, inset 10, outer margin 24, logo margin 10,
// title 24, text 16, small text 12, small gap 5, value box 20, box corner 1.5.
juce::Array<float> baseLayoutValues()
{
    return { juce::MathConstants<float>::pi, 4.0f, 2.0f, 10.0f, 24.0f, 10.0f, 24.0f, 16.0f, 12.0f, 5.0f, 20.0f, 1.5f };
}

// Worked example with 460 x 350 bounds and the base values: the margin of 24 leaves 412 x 302,
// split into halves of 151. The logo column is 182 wide, so the logo square is 131. On the right
// come a title of 24, a gap of 16 and a version area of 41. Below, the legal lines take 24, then a
// gap of 5, credits of 48 and the developed-by row of 16, which leaves the roll 58 minus two gaps
// of 10, so 38.
juce::Array<juce::Rectangle<int>> computeLayout (juce::Rectangle<int> bounds, const juce::Array<float>& S)
{
    const int m = trunc (S[outerMargin]);
    const int x0 = bounds.getX() + m;
    const int y0 = bounds.getY() + m;
    const int W = juce::jmax (0, bounds.getWidth() - 2 * m);
    const int H = juce::jmax (0, bounds.getHeight() - 2 * m);
    // With an odd height, the extra pixel goes to the bottom half.
    const int T = H / 2;
    int B = H - T;
    const int yb = y0 + T;

    // Left column for the logo, right column for the title and version.
    const int L = juce::jmin (W, (int) ((double) W * 0.444));
    const int xr = x0 + L;
    const int R = W - L;

    juce::Array<juce::Rectangle<int>> areas;
    areas.resize (7);

    // The logo is a square as tall as the top half less both logo margins, centred in the left
    // column.
    const int side = juce::jmax (0, T - 2 * trunc (S[logoMargin]));
    areas.set (logoArea, { x0 + (L - side) / 2, y0 + (T - side) / 2, side, side });

    int y = y0;
    int remaining = T;
    const int title = juce::jmin (T, trunc (S[titleHeight]));
    areas.set (titleArea, { xr, y, R, title });
    y += title;
    remaining -= title;

    const int gap = juce::jmin (remaining, trunc (S[textHeight]));
    y += gap;
    remaining -= gap;

    const int versionHeight = trunc (S[smallGap] + S[textHeight] + S[valueBoxHeight]);
    areas.set (versionArea, { xr, y, R, juce::jmin (remaining, versionHeight) });

    // The bottom half fills from its bottom edge: legal lines, a gap, the format credits.
    const int legal = juce::jmin (B, trunc (2.0f * S[smallTextHeight]));
    areas.set (legalArea, { x0, yb + B - legal, W, legal });
    B -= legal;

    B -= juce::jmin (B, trunc (S[smallGap]));
    const int credits = juce::jmin (B, trunc (4.0f * S[smallTextHeight]));
    areas.set (formatCreditsArea, { x0, yb + B - credits, W, credits });
    B -= credits;

    // ... and from its top: the "Developed by :" row, then the rolling names.
    const int row = juce::jmin (B, trunc (S[textHeight]));
    areas.set (developedByArea, { x0, yb, W, row });
    B -= row;

    const int d = trunc (2.0f * S[smallGap]);
    // The roll starts a double gap below the row and leaves a double gap at its bottom; jmax stops
    // its height going negative when little space remains.
    areas.set (creditsRollArea, { x0, yb + row + d, W, juce::jmax (0, B - 2 * d) });
    return areas;
}

juce::StringArray formatCreditLines (bool showFftCredit)
{
    // With the FFT credit this makes four rows, which the credits area fits at four small-text
    // heights.
    juce::StringArray lines { formatCredits[vstCredit], formatCredits[auCredit], formatCredits[aaxCredit] };
    if (showFftCredit)
        lines.add (fftCredit);
    return lines;
}

juce::Rectangle<int> contentBounds (float scale)
{
    return { 0, 0, (int) (460.0f * scale), (int) (350.0f * scale) };
}

void paintContent (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::Array<float>& S,
                   const juce::Array<juce::Rectangle<int>>& areas, bool showFftCredit)
{
    // The areas are read by index, so a shorter array paints nothing at all.
    if (areas.size() < 7)
        return;

    // The frame is inset on every side, and its size is clamped at zero when the bounds are
    // smaller than twice the inset.
    const auto inset = S[frameInset];
    g.setColour (highlightOrange);
    g.drawRect (juce::Rectangle<float> ((float) bounds.getX() + inset, (float) bounds.getY() + inset,
                                        juce::jmax (0.0f, (float) bounds.getWidth() - 2.0f * inset),
                                        juce::jmax (0.0f, (float) bounds.getHeight() - 2.0f * inset)),
                S[frameThickness]);

    g.setFont (fontOf (openSansBold, S[titleHeight]));
    // The title is fitted on one line, and a minimum scale of 1 forbids squashing it horizontally.
    g.drawFittedText (productDisplayName.toUpperCase(), areas[titleArea], juce::Justification::centred, 1, 1.0f);

    drawLabelAndValue (g, areas[versionArea], S, versionLabel, productVersion);

    const int smallRow = trunc (S[smallTextHeight]);
    g.setFont (fontOf (openSansRegular, S[smallTextHeight]));
    g.setColour (textGrey.brighter (0.2f));
    drawRows (g, areas[formatCreditsArea], smallRow, formatCreditLines (showFftCredit));

    g.setColour (textGrey.darker (0.4f));
    drawRows (g, areas[legalArea], smallRow, { copyrightNotice, trademarkNotice });

    g.setFont (fontOf (openSansRegular, S[textHeight]));
    g.setColour (textGrey);
    g.drawText (developedByLabel, areas[developedByArea], juce::Justification::centred, true);
}

std::unique_ptr<Animation::Strip> createLogoStrip()
{
    const auto strip = juce::ImageCache::getFromMemory (VarnexImages::logo_strip_png, VarnexImages::logo_strip_pngSize);
    auto logo = std::make_unique<Animation::Strip> (strip, logoFrameHeight);
    logo->setURL (homePageUrl);
    return logo;
}

std::unique_ptr<Animation::ScrollingString> createCreditsRoll()
{
    // This unit's copy of the names lives as long as the program, longer than any roll.
    auto roll = std::make_unique<Animation::ScrollingString> (&creditNames);
    roll->setFont (juce::Font (openSansRegular));
    return roll;
}

void dismissCurrentModal()
{
    if (auto* modal = juce::Component::getCurrentlyModalComponent (0))
        modal->exitModalState (0);
}

//==============================================================================
DialogWindow::DialogWindow (const juce::String& title, juce::Colour backgroundColour, bool escapeKeyTriggersCloseButton,
                            bool addToDesktop, float desktopScale)
    : juce::DialogWindow (title, backgroundColour, escapeKeyTriggersCloseButton, addToDesktop, desktopScale)
{
}

DialogWindow::~DialogWindow() = default;

// Clicking elsewhere dismisses the top modal component, which is this window unless it has opened
// one of its own.
void DialogWindow::focusLost (FocusChangeType) { dismissCurrentModal(); }

void DialogWindow::closeButtonPressed()
{
    // Made modal with deletion on dismissal: JUCE's modal bookkeeping notices the deletion.
    delete this;
}

DialogWindow& openDialog (juce::DialogWindow::LaunchOptions& options)
{
    auto* centreOn = options.componentToCentreAround;
    // The window's desktop scale follows the component it is centred on, or 1 when there is none.
    const float scale = centreOn != nullptr ? juce::Component::getApproximateScaleFactorForComponent (centreOn) : 1.0f;

    auto window = std::make_unique<DialogWindow> (options.dialogTitle, options.dialogBackgroundColour,
                                                  options.escapeKeyTriggersCloseButton, true, scale);
    window->setUsingNativeTitleBar (options.useNativeTitleBar);
    window->setAlwaysOnTop (true);
    // The content goes in with resize-to-fit before centring, so the centring uses the content's
    // size.
    window->setContentOwned (options.content.release(), true);
    window->centreAroundComponent (centreOn, window->getWidth(), window->getHeight());
    window->setResizable (options.resizable, options.useBottomRightCornerResizer);
    window->setTitleBarHeight (0);

    // From here the modal manager owns the window and deletes it when it is dismissed.
    auto& shown = *window.release();
    // This takes keyboard focus and deletes the window on dismissal, so the returned reference is
    // valid only until then.
    shown.enterModalState (true, nullptr, true);
    return shown;
}
} // namespace Varnex::Stravel::About
