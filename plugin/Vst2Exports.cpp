// The names a host looks the plug-in up by, and nothing else: the linker exports only these
// (Vst2Exports.map on Linux; on Windows the only dllexport left is this file's). Each reaches
// the same guarded entry. JUCE's client defines its own VSTPluginMain (renamed
// juceVstPluginMain) and, on Linux, its own "main"; plugin/CMakeLists.txt keeps both out of
// the export table.
#include "Vst2EntryPoint.h"

#ifdef _WIN32
#define QPA_VST2_EXPORT extern "C" __declspec(dllexport)
#else
#define QPA_VST2_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

QPA_VST2_EXPORT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster);
QPA_VST2_EXPORT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster)
{
    return Vst2EntryPoint::createGuardedEffect (audioMaster);
}

#ifndef _WIN32
// Older Linux hosts look the plug-in up as "main". The symbol gets that name through its
// assembler label: a C++ function called main would be the program's.
QPA_VST2_EXPORT Vst2::AEffect* vst2MainEntry (Vst2::audioMasterCallback audioMaster) asm("main");
QPA_VST2_EXPORT Vst2::AEffect* vst2MainEntry (Vst2::audioMasterCallback audioMaster)
{
    return Vst2EntryPoint::createGuardedEffect (audioMaster);
}
#endif
