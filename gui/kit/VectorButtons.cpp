/*
 * Builds each icon button as a juce::DrawableButton with no name in ImageFitted mode. Its
 * constructor chooses six SVG texts, and setPictures parses them and passes them to setImages.
 * Most buttons repeat their off-state pictures for the on state. Copy shows different pictures
 * when toggled.
 */
#include "VectorButtons.h"

#include "VarnexImages.h"
#include "VectorButtonPictures.h"

#include <array>

namespace Varnex::Button
{
namespace
{
// Returns null when the text is not well-formed XML. Otherwise it returns whatever createFromSVG
// yields for the parsed element.
std::unique_ptr<juce::Drawable> parseSvg (const juce::String& svgText)
{
    if (const auto xml = juce::XmlDocument::parse (svgText))
        return juce::Drawable::createFromSVG (*xml);
    return nullptr;
}

// The explicit size bounds the read, so the embedded data needs no terminating zero.
juce::String embeddedText (const char* data, int size) { return juce::String::fromUTF8 (data, size); }

// Pictures in setImages order: normal, over, down, then the same three for the "on" state.
// No disabled pictures: a disabled button shows its normal picture faded.
void setPictures (juce::DrawableButton& button, const std::array<juce::String, 6>& svgTexts)
{
    std::array<std::unique_ptr<juce::Drawable>, 6> pictures;
    for (size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = parseSvg (svgTexts[i]);

    button.setImages (pictures[0].get(), pictures[1].get(), pictures[2].get(), nullptr, pictures[3].get(),
                      pictures[4].get(), pictures[5].get(), nullptr);
}
} // namespace

using namespace Pictures;

Prev::Prev() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    // The on-state pictures match the off-state ones, so toggling this button changes nothing on
    // screen.
    setPictures (*this, { prevNormal, prevOver, prevDown, prevNormal, prevOver, prevDown });
}

Prev::~Prev() = default;

Next::Next() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    setPictures (*this, { nextNormal, nextOver, nextDown, nextNormal, nextOver, nextDown });
}

Next::~Next() = default;

Copy::Copy() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    // Off, it uses the next pictures but the 12-wide copyDown while pressed. On, it uses the whole
    // prev family.
    setPictures (*this, { nextNormal, nextOver, copyDown, prevNormal, prevOver, prevDown });
}

Copy::~Copy() = default;

Hamburger::Hamburger() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    setPictures (*this, { hamburgerNormal, hamburgerOver, hamburgerDown, hamburgerNormal, hamburgerOver, hamburgerDown });
}

Hamburger::~Hamburger() = default;

Gear::Gear() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    setPictures (*this, { gearNormal, gearOver, gearDown, gearNormal, gearOver, gearDown });
}

Gear::~Gear() = default;

Logo::Logo() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    // The logo drawings come from the artwork generator, embedded with the images.
    const auto normal = embeddedText (VarnexImages::logo_normal_svg, VarnexImages::logo_normal_svgSize);
    const auto over = embeddedText (VarnexImages::logo_over_svg, VarnexImages::logo_over_svgSize);
    const auto down = embeddedText (VarnexImages::logo_down_svg, VarnexImages::logo_down_svgSize);
    // Each text is used twice, once for off and once for on, like the SVG buttons.
    setPictures (*this, { normal, over, down, normal, over, down });
}

Logo::~Logo() = default;
} // namespace Varnex::Button
