#include "FilmstripFrame.h"

#include "FrameReduction.h"

namespace Varnex
{
namespace
{
// One cache for every widget of every editor; goes when JUCE shuts down.
struct SharedReducedFrames : juce::DeletedAtShutdown
{
    ~SharedReducedFrames() override { clearSingletonInstance(); }

    ReducedFrameCache cache;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SharedReducedFrames)
};

JUCE_IMPLEMENT_SINGLETON (SharedReducedFrames)
} // namespace

void drawFilmstripFrame (juce::Graphics& g, const juce::Component& component, const juce::Image& image, int frame,
                         int imageWidth, int frameHeight)
{
    if (! image.isValid() || imageWidth <= 0 || frameHeight <= 0)
        return;

    const juce::Rectangle<int> source (0, frame * frameHeight, imageWidth, frameHeight);
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt ((float) component.getWidth() * scale);
    const int height = juce::roundToInt ((float) component.getHeight() * scale);

    // Shown at its size or larger: the renderer's interpolation is right.
    if (width >= imageWidth || height >= frameHeight || width <= 0 || height <= 0)
    {
        g.drawImage (image, 0, 0, component.getWidth(), component.getHeight(), source.getX(), source.getY(),
                     source.getWidth(), source.getHeight(), false);
        return;
    }

    const auto reduced = SharedReducedFrames::getInstance()->cache.get (image, source, width, height);
    g.drawImage (reduced, 0, 0, component.getWidth(), component.getHeight(), 0, 0, width, height, false);
}
} // namespace Varnex
