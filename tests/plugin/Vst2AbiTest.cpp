// clang-format off
// (Tables of names, numbers and offsets, laid out to be read as tables.)
// Checks our VST 2.4 interface declaration against the binary layout and numbers
// that hosts and plug-ins built by others rely on. The headers are included the
// way JUCE includes them: inside namespace Vst2, deprecated names visible, and
// __cdecl defined away.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <gtest/gtest.h>

#if ! defined(_MSC_VER) && ! defined(__MINGW32__)
 #define __cdecl
#endif
// Set before the headers are included so they see it.
#define VST_FORCE_DEPRECATED 0

namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
}

// Guards against a different declaration of the interface shadowing ours on the include path.
static_assert (QPA_VST2_OWN_INTERFACE == 1, "wrong VST2 interface header on the include path");

// JUCE names these outside the Vst2 namespace, so they have to be macros.
#ifndef kVstVersion
 #error "kVstVersion must be a macro"
#endif
#ifndef VSTCALLBACK
 #error "VSTCALLBACK must be a macro"
#endif
// A compile-time check: a header with another version fails the build.
static_assert (kVstVersion == 2400, "interface version 2.4");

namespace
{

//==============================================================================
// Sizes on 64-bit targets. Hosts allocate and copy these blocks by size.
#if UINTPTR_MAX == 0xffffffffffffffffULL
static_assert (sizeof (Vst2::VstIntPtr) == 8, "pointer-sized integer");
// With future starting at offset 136, 192 leaves 56 bytes from there to the end.
static_assert (sizeof (Vst2::AEffect) == 192, "AEffect");
// flags at offset 84 plus 4 bytes gives 88.
static_assert (sizeof (Vst2::VstTimeInfo) == 88, "VstTimeInfo");
// The generic event must be 32 bytes.
static_assert (sizeof (Vst2::VstEvent) == 32, "VstEvent");
// The MIDI event, whose fields end with noteOffVelocity at 29, must keep the same 32-byte size.
static_assert (sizeof (Vst2::VstMidiEvent) == 32, "VstMidiEvent");
// resvd2 at offset 40 plus 8 bytes gives 48.
static_assert (sizeof (Vst2::VstMidiSysexEvent) == 48, "VstMidiSysexEvent");
// events begins at offset 16, so 32 bytes leaves room for two pointers.
static_assert (sizeof (Vst2::VstEvents) == 32, "VstEvents");
// The pin properties block must be 128 bytes.
static_assert (sizeof (Vst2::VstPinProperties) == 128, "VstPinProperties");
// Each speaker record is 112 bytes; the arrangement below reuses that size.
static_assert (sizeof (Vst2::VstSpeakerProperties) == 112, "VstSpeakerProperties");
// An 8-byte head (numChannels at offset 4) followed by eight 112-byte speaker records starting at
// offset 8.
static_assert (sizeof (Vst2::VstSpeakerArrangement) == 8 + 8 * 112, "VstSpeakerArrangement holds 8 speakers");
// Sizes of the parameter properties, chunk info and key code blocks.
static_assert (sizeof (Vst2::VstParameterProperties) == 152, "VstParameterProperties");
static_assert (sizeof (Vst2::VstPatchChunkInfo) == 64, "VstPatchChunkInfo");
static_assert (sizeof (Vst2::VstKeyCode) == 8, "VstKeyCode");
#endif
// Four 16-bit fields at offsets 0, 2, 4 and 6; this holds on every target, so it sits outside the
// 64-bit block.
static_assert (sizeof (Vst2::ERect) == 8, "ERect");
// The fixed-width integers must be 4 and 2 bytes on every target.
static_assert (sizeof (Vst2::VstInt32) == 4 && sizeof (Vst2::VstInt16) == 2, "fixed-width integers");

// Function types must match the callbacks JUCE (and everyone else) implements.
using IntPtr = Vst2::VstIntPtr;
// The dispatcher receives the effect, an opcode, an index, a pointer-sized value, a pointer and a
// float.
static_assert (std::is_same<Vst2::AEffectDispatcherProc,
                            IntPtr (*) (Vst2::AEffect*, Vst2::VstInt32, Vst2::VstInt32, IntPtr, void*, float)>::value, "");
// The host callback must have exactly the dispatcher's type.
static_assert (std::is_same<Vst2::audioMasterCallback, Vst2::AEffectDispatcherProc>::value, "");
// Float and double processing, and parameter set and get, must have exactly these signatures.
static_assert (std::is_same<Vst2::AEffectProcessProc, void (*) (Vst2::AEffect*, float**, float**, Vst2::VstInt32)>::value, "");
static_assert (std::is_same<Vst2::AEffectProcessDoubleProc, void (*) (Vst2::AEffect*, double**, double**, Vst2::VstInt32)>::value, "");
static_assert (std::is_same<Vst2::AEffectSetParameterProc, void (*) (Vst2::AEffect*, Vst2::VstInt32, float)>::value, "");
static_assert (std::is_same<Vst2::AEffectGetParameterProc, float (*) (Vst2::AEffect*, Vst2::VstInt32)>::value, "");

// JUCE stores a frame rate enumerator in an Optional<VstInt32>, and keeps both
// "update display" and "I/O changed" in one AudioMasterOpcodesX table.
static_assert (std::is_convertible<Vst2::VstSmpteFrameRate, Vst2::VstInt32>::value, "");
// Both enumerators must have the type AudioMasterOpcodesX, so they fit in one table.
static_assert (std::is_same<decltype (Vst2::audioMasterUpdateDisplay), Vst2::AudioMasterOpcodesX>::value, "");
static_assert (std::is_same<decltype (Vst2::audioMasterIOChanged), Vst2::AudioMasterOpcodesX>::value, "");

// One row of the offset table: a printable name, the offset the compiler gives and the offset
// required.
struct FieldOffset
{
    const char* name;
    std::size_t actual;
    std::size_t expected;
};

// Stringises "type::field" as the row's name and takes offsetof inside namespace Vst2.
#define QPA_OFFSET(type, field, expected) FieldOffset { #type "::" #field, offsetof (Vst2::type, field), expected }

// Checked at run time rather than with static_assert, so every wrong offset is reported by name in
// a single run.
TEST (Vst2Abi, FieldOffsetsMatch64BitLayout)
{
    // Skipped on 32-bit targets, where pointer fields shrink and the offsets move.
    if (sizeof (void*) != 8)
        GTEST_SKIP() << "offsets below are for 64-bit targets";

    // Offsets of pointer and pointer-sized fields step by 8, and those of 32-bit fields by 4, as
    // in AEffect from numPrograms at 40 to flags at 56.
    const FieldOffset offsets[] = {
        QPA_OFFSET (AEffect, magic, 0),
        QPA_OFFSET (AEffect, dispatcher, 8),
        QPA_OFFSET (AEffect, process, 16),
        QPA_OFFSET (AEffect, setParameter, 24),
        QPA_OFFSET (AEffect, getParameter, 32),
        QPA_OFFSET (AEffect, numPrograms, 40),
        QPA_OFFSET (AEffect, numParams, 44),
        QPA_OFFSET (AEffect, numInputs, 48),
        QPA_OFFSET (AEffect, numOutputs, 52),
        QPA_OFFSET (AEffect, flags, 56),
        QPA_OFFSET (AEffect, resvd1, 64),
        QPA_OFFSET (AEffect, resvd2, 72),
        QPA_OFFSET (AEffect, initialDelay, 80),
        QPA_OFFSET (AEffect, realQualities, 84),
        QPA_OFFSET (AEffect, offQualities, 88),
        QPA_OFFSET (AEffect, ioRatio, 92),
        QPA_OFFSET (AEffect, object, 96),
        QPA_OFFSET (AEffect, user, 104),
        QPA_OFFSET (AEffect, uniqueID, 112),
        QPA_OFFSET (AEffect, version, 116),
        QPA_OFFSET (AEffect, processReplacing, 120),
        QPA_OFFSET (AEffect, processDoubleReplacing, 128),
        QPA_OFFSET (AEffect, future, 136),

        QPA_OFFSET (VstTimeInfo, samplePos, 0),
        QPA_OFFSET (VstTimeInfo, sampleRate, 8),
        QPA_OFFSET (VstTimeInfo, nanoSeconds, 16),
        QPA_OFFSET (VstTimeInfo, ppqPos, 24),
        QPA_OFFSET (VstTimeInfo, tempo, 32),
        QPA_OFFSET (VstTimeInfo, barStartPos, 40),
        QPA_OFFSET (VstTimeInfo, cycleStartPos, 48),
        QPA_OFFSET (VstTimeInfo, cycleEndPos, 56),
        QPA_OFFSET (VstTimeInfo, timeSigNumerator, 64),
        QPA_OFFSET (VstTimeInfo, timeSigDenominator, 68),
        QPA_OFFSET (VstTimeInfo, smpteOffset, 72),
        QPA_OFFSET (VstTimeInfo, smpteFrameRate, 76),
        QPA_OFFSET (VstTimeInfo, samplesToNextClock, 80),
        QPA_OFFSET (VstTimeInfo, flags, 84),

        QPA_OFFSET (VstEvents, numEvents, 0),
        QPA_OFFSET (VstEvents, reserved, 8),
        QPA_OFFSET (VstEvents, events, 16),

        QPA_OFFSET (VstMidiEvent, type, 0),
        QPA_OFFSET (VstMidiEvent, byteSize, 4),
        QPA_OFFSET (VstMidiEvent, deltaFrames, 8),
        QPA_OFFSET (VstMidiEvent, flags, 12),
        QPA_OFFSET (VstMidiEvent, noteLength, 16),
        QPA_OFFSET (VstMidiEvent, noteOffset, 20),
        QPA_OFFSET (VstMidiEvent, midiData, 24),
        QPA_OFFSET (VstMidiEvent, detune, 28),
        QPA_OFFSET (VstMidiEvent, noteOffVelocity, 29),

        QPA_OFFSET (VstMidiSysexEvent, dumpBytes, 16),
        QPA_OFFSET (VstMidiSysexEvent, resvd1, 24),
        QPA_OFFSET (VstMidiSysexEvent, sysexDump, 32),
        QPA_OFFSET (VstMidiSysexEvent, resvd2, 40),

        QPA_OFFSET (VstPinProperties, flags, 64),
        QPA_OFFSET (VstPinProperties, arrangementType, 68),
        QPA_OFFSET (VstPinProperties, shortLabel, 72),

        QPA_OFFSET (VstSpeakerProperties, name, 16),
        QPA_OFFSET (VstSpeakerProperties, type, 80),
        QPA_OFFSET (VstSpeakerArrangement, numChannels, 4),
        QPA_OFFSET (VstSpeakerArrangement, speakers, 8),

        QPA_OFFSET (ERect, top, 0),
        QPA_OFFSET (ERect, left, 2),
        QPA_OFFSET (ERect, bottom, 4),
        QPA_OFFSET (ERect, right, 6),
    };

    // Every row is checked, even after a failure.
    for (const auto& f : offsets)
        EXPECT_EQ (f.actual, f.expected) << f.name;
}

#undef QPA_OFFSET

// One row of a number table: the enumerator's name, its value and the published value.
struct NumberedName
{
    const char* name;
    long long actual;
    long long expected;
};

// Casting to long long lets enumerators of different enum types, and negative values such as -2,
// sit in one table.
#define QPA_VALUE(name, expected) NumberedName { #name, (long long) Vst2::name, expected }

TEST (Vst2Abi, PlugInOpcodesHaveTheirPublishedNumbers)
{
    // Only the listed opcodes are checked; numbers that are left out, such as 4, 5 and 9, are not.
    const NumberedName opcodes[] = {
        QPA_VALUE (effOpen, 0),                 QPA_VALUE (effClose, 1),
        QPA_VALUE (effSetProgram, 2),           QPA_VALUE (effGetProgram, 3),
        QPA_VALUE (effGetParamLabel, 6),        QPA_VALUE (effGetParamDisplay, 7),
        QPA_VALUE (effGetParamName, 8),         QPA_VALUE (effSetSampleRate, 10),
        QPA_VALUE (effSetBlockSize, 11),        QPA_VALUE (effMainsChanged, 12),
        QPA_VALUE (effEditGetRect, 13),         QPA_VALUE (effEditOpen, 14),
        QPA_VALUE (effEditClose, 15),           QPA_VALUE (effEditIdle, 19),
        QPA_VALUE (effGetChunk, 23),            QPA_VALUE (effSetChunk, 24),
        QPA_VALUE (effProcessEvents, 25),       QPA_VALUE (effCanBeAutomated, 26),
        QPA_VALUE (effGetProgramNameIndexed, 29),
        QPA_VALUE (effGetInputProperties, 33),  QPA_VALUE (effGetOutputProperties, 34),
        QPA_VALUE (effGetPlugCategory, 35),     QPA_VALUE (effSetSpeakerArrangement, 42),
        QPA_VALUE (effSetBypass, 44),           QPA_VALUE (effGetEffectName, 45),
        QPA_VALUE (effGetVendorString, 47),     QPA_VALUE (effGetProductString, 48),
        QPA_VALUE (effGetVendorVersion, 49),    QPA_VALUE (effVendorSpecific, 50),
        QPA_VALUE (effCanDo, 51),               QPA_VALUE (effGetTailSize, 52),
        QPA_VALUE (effGetParameterProperties, 56),
        QPA_VALUE (effGetVstVersion, 58),       QPA_VALUE (effEditKeyDown, 59),
        QPA_VALUE (effEditKeyUp, 60),           QPA_VALUE (effGetSpeakerArrangement, 69),
        QPA_VALUE (effShellGetNextPlugin, 70),  QPA_VALUE (effStartProcess, 71),
        QPA_VALUE (effStopProcess, 72),         QPA_VALUE (effSetProcessPrecision, 77),
        QPA_VALUE (effGetNumMidiInputChannels, 78),
        QPA_VALUE (effGetNumMidiOutputChannels, 79),
    };

    // A wrong number fails under its name.
    for (const auto& o : opcodes)
        EXPECT_EQ (o.actual, o.expected) << o.name;
}

TEST (Vst2Abi, HostOpcodesHaveTheirPublishedNumbers)
{
    // Host-side opcodes, which plug-ins send through the callback; unlisted numbers are not
    // checked.
    const NumberedName opcodes[] = {
        QPA_VALUE (audioMasterAutomate, 0),           QPA_VALUE (audioMasterVersion, 1),
        QPA_VALUE (audioMasterCurrentId, 2),          QPA_VALUE (audioMasterIdle, 3),
        QPA_VALUE (audioMasterWantMidi, 6),           QPA_VALUE (audioMasterGetTime, 7),
        QPA_VALUE (audioMasterProcessEvents, 8),      QPA_VALUE (audioMasterIOChanged, 13),
        QPA_VALUE (audioMasterSizeWindow, 15),        QPA_VALUE (audioMasterGetSampleRate, 16),
        QPA_VALUE (audioMasterGetBlockSize, 17),      QPA_VALUE (audioMasterGetCurrentProcessLevel, 23),
        QPA_VALUE (audioMasterGetAutomationState, 24),
        QPA_VALUE (audioMasterGetVendorString, 32),   QPA_VALUE (audioMasterGetProductString, 33),
        QPA_VALUE (audioMasterGetVendorVersion, 34),  QPA_VALUE (audioMasterVendorSpecific, 35),
        QPA_VALUE (audioMasterCanDo, 37),             QPA_VALUE (audioMasterGetLanguage, 38),
        QPA_VALUE (audioMasterGetDirectory, 41),      QPA_VALUE (audioMasterUpdateDisplay, 42),
        QPA_VALUE (audioMasterBeginEdit, 43),         QPA_VALUE (audioMasterEndEdit, 44),
    };

    // A wrong number fails under its name.
    for (const auto& o : opcodes)
        EXPECT_EQ (o.actual, o.expected) << o.name;
}

TEST (Vst2Abi, FlagsAndConstantsHaveTheirPublishedValues)
{
    // Flags are single bits, so each must equal its power of two exactly.
    const NumberedName values[] = {
        QPA_VALUE (kEffectMagic, 0x56737450),          // 'VstP'
        QPA_VALUE (effFlagsHasEditor, 1),              QPA_VALUE (effFlagsCanReplacing, 16),
        QPA_VALUE (effFlagsProgramChunks, 32),         QPA_VALUE (effFlagsIsSynth, 256),
        QPA_VALUE (effFlagsNoSoundInStop, 512),        QPA_VALUE (effFlagsCanDoubleReplacing, 4096),

        QPA_VALUE (kVstMidiType, 1),                   QPA_VALUE (kVstSysExType, 6),

        QPA_VALUE (kVstTransportChanged, 1),           QPA_VALUE (kVstTransportPlaying, 2),
        QPA_VALUE (kVstTransportCycleActive, 4),       QPA_VALUE (kVstTransportRecording, 8),
        QPA_VALUE (kVstAutomationWriting, 64),         QPA_VALUE (kVstAutomationReading, 128),
        QPA_VALUE (kVstNanosValid, 256),               QPA_VALUE (kVstPpqPosValid, 512),
        QPA_VALUE (kVstTempoValid, 1024),              QPA_VALUE (kVstBarsValid, 2048),
        QPA_VALUE (kVstCyclePosValid, 4096),           QPA_VALUE (kVstTimeSigValid, 8192),
        QPA_VALUE (kVstSmpteValid, 16384),             QPA_VALUE (kVstClockValid, 32768),

        QPA_VALUE (kVstSmpte24fps, 0),                 QPA_VALUE (kVstSmpte30dfps, 5),
        QPA_VALUE (kVstSmpteFilm35mm, 7),              QPA_VALUE (kVstSmpte239fps, 10),
        QPA_VALUE (kVstSmpte60fps, 13),

        QPA_VALUE (kPlugCategUnknown, 0),              QPA_VALUE (kPlugCategEffect, 1),
        QPA_VALUE (kPlugCategSynth, 2),                QPA_VALUE (kPlugCategShell, 10),
        QPA_VALUE (kPlugCategGenerator, 11),

        QPA_VALUE (kVstPinIsActive, 1),                QPA_VALUE (kVstPinIsStereo, 2),
        QPA_VALUE (kVstPinUseSpeaker, 4),
        QPA_VALUE (kVstProcessPrecision32, 0),         QPA_VALUE (kVstProcessPrecision64, 1),

        QPA_VALUE (kSpeakerArrUserDefined, -2),        QPA_VALUE (kSpeakerArrEmpty, -1),
        QPA_VALUE (kSpeakerArrMono, 0),                QPA_VALUE (kSpeakerArrStereo, 1),
        QPA_VALUE (kSpeakerArr51, 15),                 QPA_VALUE (kSpeakerArr71Music, 23),
        QPA_VALUE (kSpeakerArr102, 28),
        QPA_VALUE (kSpeakerL, 1),                      QPA_VALUE (kSpeakerR, 2),
        QPA_VALUE (kSpeakerC, 3),                      QPA_VALUE (kSpeakerLfe, 4),
        QPA_VALUE (kSpeakerLfe2, 19),

        QPA_VALUE (kVstMaxProgNameLen, 24),            QPA_VALUE (kVstMaxParamStrLen, 8),
        QPA_VALUE (kVstMaxVendorStrLen, 64),           QPA_VALUE (kVstMaxProductStrLen, 64),
        QPA_VALUE (kVstMaxEffectNameLen, 32),          QPA_VALUE (kVstMaxLabelLen, 64),
        QPA_VALUE (kVstMaxShortLabelLen, 8),
    };

    // Each constant fails under its own name.
    for (const auto& v : values)
        EXPECT_EQ (v.actual, v.expected) << v.name;
}

#undef QPA_VALUE

} // namespace
