#include "FilmstripFrame.h"

#include "FrameReduction.h"

#include <cmath>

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
    // Every screen pixel the component touches, also one it covers only in part.
    const auto pixelsFor = [scale] (int length) { return (int) std::ceil ((float) length * scale - 0.001f); };
    const int width = pixelsFor (component.getWidth());
    const int height = pixelsFor (component.getHeight());

    // Shown at its size or larger: the renderer's interpolation is right.
    if (width >= imageWidth || height >= frameHeight || width <= 0 || height <= 0 || scale <= 0.0f)
    {
        g.drawImage (image, 0, 0, component.getWidth(), component.getHeight(), source.getX(), source.getY(),
                     source.getWidth(), source.getHeight(), false);
        return;
    }

    // One reduced pixel to one screen pixel; the component's clip trims what lies beyond it.
    const double onScreenWidth = (double) component.getWidth() * scale, onScreenHeight = (double) component.getHeight() * scale;
    const auto reduced = SharedReducedFrames::getInstance()->cache.get (image, source, width, height,
                                                                        imageWidth / onScreenWidth, frameHeight / onScreenHeight);
    g.drawImageTransformed (reduced, juce::AffineTransform::scale ((float) (component.getWidth() / onScreenWidth), (float) (component.getHeight() / onScreenHeight)),
                            false);
}
} // namespace Varnex
