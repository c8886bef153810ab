/*
 * Animates a label on a 24 Hz timer in 144-tick, six-second cycles: it dims the shown text while
 * overwriting it with random capitals from right to left, then copies in the next text's bytes
 * from left to right at full strength, then holds. All progress lives in members between ticks,
 * and paint only draws shownText.
 */
#include "ScrambledString.h"

#include <cmath>

namespace Varnex::Animation
{
namespace
{
// StringArray's operator[] gives an empty string for an index out of range.
std::string utf8Of (const juce::StringArray& texts, int index) { return texts[index].toStdString(); }

// The same letter for the same tick in every cycle.
char scrambleLetter (int tickNumber)
{
    juce::Random generator ((juce::int64) tickNumber);
    // Unsigned, so the remainder stays in 0..25.
    const auto draw = (juce::uint32) generator.nextInt();
    return (char) ('A' + (int) (draw % 26u));
}
} // namespace

// The first cycle turns the last text into the first.
ScrambledString::ScrambledString (const juce::StringArray* texts)
    : strings (texts), currentIndex (texts->size() - 1)
{
    startTimerHz (framesPerSecond);
}

ScrambledString::~ScrambledString() { stopTimer(); }

void ScrambledString::setColour (const juce::Colour& newColour) { colour = newColour; }

void ScrambledString::setFont (const juce::Font& newFont) { font = newFont; }

void ScrambledString::paint (juce::Graphics& g)
{
    g.setFont (font);
    g.setColour (colour.withAlpha (alpha));
    // A NUL byte of the padding ends the text.
    g.drawText (juce::String::fromUTF8 (shownText.c_str()), getLocalBounds(), juce::Justification::centred, true);
}

void ScrambledString::resized() {}

void ScrambledString::timerCallback()
{
    // Nothing to show, or nothing to turn into: stand still.
    const auto count = strings->size();
    if (count == 0 || (tick == 0 && (*strings)[nextIndex].isEmpty()))
        return;

    if (tick == 0)
    {
        currentText = utf8Of (*strings, currentIndex);
        nextText = utf8Of (*strings, nextIndex);
        shownText = currentText;
        // Timing follows the next text's byte count. For five bytes, revealStart is 4: ticks 0 to
        // 3 scramble, tick 3 also pads, tick 4 moves the indices on, and ticks 5 to 9 copy bytes 0
        // to 4.
        revealStart = (int) nextText.size() - 1;
        position = (int) shownText.size() - 1;
        repaint();
    }

    if (tick >= 0 && tick < revealStart)
    {
        // Fade to 44.4 % while scrambling from right to left.
        const auto progress = (float) tick / (float) revealStart;
        // At half progress alpha is 1 - 0.556 * 0.326, about 0.82.
        alpha = juce::jlimit (0.444f, 1.0f, 1.0f - 0.556f * std::pow (progress, 1.618034f));

        if (position >= 0 && position < (int) shownText.size())
            shownText[(size_t) position] = scrambleLetter (tick);
        position = position > 0 ? position - 1 : (int) currentText.size() - 1;
        repaint();
    }
    else
    {
        alpha = 1.0f;
    }

    if (tick == revealStart - 1)
    {
        shownText.resize (nextText.size(), '\0');
        position = 0;
    }

    if (tick > revealStart && tick < 2 * (int) nextText.size())
    {
        if (position < (int) shownText.size() && position < (int) nextText.size())
            shownText[(size_t) position] = nextText[(size_t) position];
        position = (position + 1) % (int) nextText.size();
        repaint();
    }

    if (tick == revealStart)
    {
        const auto previousIndex = currentIndex;
        currentIndex = (previousIndex + 1) % count;
        nextIndex = (previousIndex + 2) % count;
        repaint();
    }

    tick = (tick + 1) % cycleLength;
}
} // namespace Varnex::Animation
