#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Small icon buttons drawn from SVG pictures: grey when idle, white under the mouse, faint grey
// while pressed. They have no behaviour of their own; the owner places them and sets onClick.
namespace Varnex::Button
{
// Left-pointing triangle.
class Prev : public juce::DrawableButton
{
public:
    Prev();
    ~Prev() override;
};

// Right-pointing triangle.
class Next : public juce::DrawableButton
{
public:
    Next();
    ~Next() override;
};

// The A/B copy arrow: right (A to B) while off, left (B to A) while its toggle state is on.
class Copy : public juce::DrawableButton
{
public:
    Copy();
    ~Copy() override;
};

// Three bars.
class Hamburger : public juce::DrawableButton
{
public:
    Hamburger();
    ~Hamburger() override;
};

// An eight-tooth gear that turns half a tooth under the mouse.
class Gear : public juce::DrawableButton
{
public:
    Gear();
    ~Gear() override;
};

// The company logo: grey outlines, red facets under the mouse, grey facets while pressed.
class Logo : public juce::DrawableButton
{
public:
    Logo();
    ~Logo() override;
};
} // namespace Varnex::Button
