/*
 * Animates a filmstrip under a timer: each tick moves currentFrame up to the last frame, waits
 * there, then moves it down to frame 1 and turns round. paint hands the current frame to
 * drawFilmstripFrame, and a click launches the stored address.
 */
#include "AnimationStrip.h"

#include "FilmstripFrame.h"

namespace Varnex::Animation
{
Strip::Strip (const juce::Image& filmstrip, const int& height)
    : image (filmstrip),
      imageWidth (filmstrip.getWidth()),
      frameHeight (height),
      numFrames (height > 0 ? filmstrip.getHeight() / height : 0)
{
    jassert (height >= 1);
    startTimerHz (framesPerSecond);
}

Strip::~Strip() { stopTimer(); }

void Strip::setURL (const juce::String& address) { url = address; }

void Strip::setURL (const char* address) { url = juce::String (address); }

void Strip::setHoldSeconds (const int& seconds) { holdSeconds = seconds; }

void Strip::mouseDown (const juce::MouseEvent&)
{
    // An empty address makes the click do nothing.
    if (url.isNotEmpty())
        juce::URL (url).launchInDefaultBrowser();
}

void Strip::paint (juce::Graphics& g) { drawFilmstripFrame (g, *this, image, currentFrame, imageWidth, frameHeight); }

// With holdSeconds 9 at 24 fps, the last frame stays for 216 ticks. After that, holdCounter is
// pinned at 216, so every later tick steps one frame back until frame 1, where no hold happens.
void Strip::timerCallback()
{
    if (! playingBackward)
    {
        ++currentFrame;
        holdCounter = 0;
        if (currentFrame >= numFrames - 1)
        {
            currentFrame = numFrames - 1;
            playingBackward = true;
        }
    }
    else
    {
        // Hold the last frame, then step back down to frame 1.
        const auto holdTicks = holdSeconds * framesPerSecond;
        ++holdCounter;
        if (holdCounter >= holdTicks)
        {
            holdCounter = holdTicks;
            --currentFrame;
            if (currentFrame <= 1)
            {
                currentFrame = 1;
                playingBackward = false;
            }
        }
    }

    repaint();
}
} // namespace Varnex::Animation
