#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace GuiTest
{
// The component painted with its children into a transparent ARGB image, the way the window
// would show it, optionally enlarged.
juce::Image snapshot (juce::Component& component, float scale = 1.0f);

// A mouse event on component at position (component coordinates), from the main mouse source.
juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                             juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                             int numberOfClicks = 1);

// Single mouse events, delivered the way the component's peer would deliver them.
void enter (juce::Component& component, juce::Point<float> position);
void exit (juce::Component& component, juce::Point<float> position);
void press (juce::Component& component, juce::Point<float> position,
            juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
void release (juce::Component& component, juce::Point<float> position,
              juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);

// Enter, press and release at the centre: what a click delivers.
void click (juce::Component& component, juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);

// A vertical filmstrip of `frames` frames of width x frameHeight (plus extraRows rows at the
// bottom). Every row is one opaque colour that encodes its row number: see rowOf.
juce::Image rowCodedFilmstrip (int width, int frameHeight, int frames, int extraRows = 0);
// The row number a pixel of rowCodedFilmstrip came from.
int rowOf (juce::Colour pixel);

// A vertical filmstrip whose frame k is filled with one colour that encodes k: see frameOf.
juce::Image frameCodedFilmstrip (int width, int frameHeight, int frames);
int frameOf (juce::Colour pixel);

bool isFullyTransparent (const juce::Image& image);

// Channel-wise largest difference between two colours (ARGB, unpremultiplied).
int colourDistance (juce::Colour a, juce::Colour b);

// Compares image with tests/gui/reference/<name>.png within a tolerance made for font
// rasterisation differences. With QPA_REFRESH_REFERENCE_RENDERS=1 in the environment it writes
// the reference instead. The render is always saved in the build tree for inspection.
::testing::AssertionResult matchesReference (const juce::Image& image, const juce::String& name);
} // namespace GuiTest
