#pragma once

// Our VST 2.4 interface declarations, included the way JUCE's client includes them.
#ifndef __cdecl
#define __cdecl
#endif
namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2
