// QuorlePowerAmp's own declaration of the VST 2.4 binary interface, written from
// its published ABI: the 2.x extensions (events, time info, pins, speakers,
// extended opcodes).
//
// Included inside `namespace Vst2 { }` by JUCE: no other headers, built-in types only.

#ifndef QPA_VST2_AEFFECTX_H
#define QPA_VST2_AEFFECTX_H

#include "aeffect.h"

#pragma pack(push, 8)

// Buffer sizes in chars, the terminating zero included. The char arrays of VstParameterProperties,
// VstPinProperties and VstSpeakerProperties are declared with them, so changing one changes those
// structs' layout and their binary interface.
enum VstStringConstantsX
{
    kVstMaxNameLen       = 64,
    kVstMaxLabelLen      = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen   = 100
};

//==============================================================================
// Events

struct VstEvent
{
    VstInt32 type;          // VstEventTypes
    VstInt32 byteSize;      // size of the event minus the first two fields
    VstInt32 deltaFrames;   // offset into the current block
    VstInt32 flags;
    // VstMidiEvent and VstMidiSysexEvent repeat the first four fields, so an event pointer is read
    // through type and then cast to the struct that type names.
    char data[16];
};

enum VstEventTypes
{
    // Only kVstMidiType and kVstSysExType have a struct declared here.
    kVstMidiType      = 1,
    kVstAudioType     = 2,
    kVstVideoType     = 3,
    kVstParameterType = 4,
    kVstTriggerType   = 5,
    kVstSysExType     = 6
};

// Passed with effProcessEvents / audioMasterProcessEvents; events[] really has numEvents entries.
struct VstEvents
{
    VstInt32 numEvents;
    // Sits between the count and the array, so events starts at byte 16 on 64-bit builds and at
    // byte 8 on 32-bit ones.
    VstIntPtr reserved;
    // A sender allocates room for numEvents pointers from here on, so sizeof (VstEvents)
    // undercounts as soon as numEvents exceeds 2.
    VstEvent* events[2];
};

struct VstMidiEvent
{
    VstInt32 type;          // kVstMidiType
    // sizeof (VstMidiEvent) is 32 on every build, so by the rule given for VstEvent::byteSize it
    // holds 24 here.
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;         // VstMidiEventFlags
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];       // status and up to two data bytes, fourth byte zero
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

struct VstMidiSysexEvent
{
    VstInt32 type;          // kVstSysExType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    // Length of the message sysexDump points to. The struct only points at the bytes, so copying
    // the event does not copy the message.
    VstInt32 dumpBytes;
    // With these pointer-sized fields the struct is 48 bytes on 64-bit builds, giving a byteSize
    // of 40, and 32 bytes on 32-bit ones, giving 24.
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

//==============================================================================
// Time info (audioMasterGetTime)

struct VstTimeInfo
{
    // samplePos and sampleRate have no validity bit. Each later field except flags counts only
    // when its matching Valid bit in flags is set, e.g. tempo with kVstTempoValid.
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    // barStartPos goes with kVstBarsValid, and cycleStartPos and cycleEndPos go with
    // kVstCyclePosValid, all on the same quarter-note scale as ppqPos.
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    // Meaningful together and only with kVstTimeSigValid; a 6/8 bar gives 6 and 8.
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    // Both go with kVstSmpteValid; smpteFrameRate takes a VstSmpteFrameRate code.
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;    // VstSmpteFrameRate
    VstInt32 samplesToNextClock;
    VstInt32 flags;             // VstTimeInfoFlags
};

// Bits combined in VstTimeInfo::flags; bits 4 and 5 (values 16 and 32) are unassigned. A host that
// is playing and knows its tempo reports 2 | 1024 = 1026.
enum VstTimeInfoFlags
{
    kVstTransportChanged     = 1,
    kVstTransportPlaying     = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording   = 1 << 3,
    kVstAutomationWriting    = 1 << 6,
    kVstAutomationReading    = 1 << 7,
    kVstNanosValid           = 1 << 8,
    kVstPpqPosValid          = 1 << 9,
    kVstTempoValid           = 1 << 10,
    kVstBarsValid            = 1 << 11,
    kVstCyclePosValid        = 1 << 12,
    kVstTimeSigValid         = 1 << 13,
    kVstSmpteValid           = 1 << 14,
    kVstClockValid           = 1 << 15
};

// Codes 8 and 9 are unassigned, so these values are not contiguous and cannot index a dense table
// of the 12 rates.
enum VstSmpteFrameRate
{
    kVstSmpte24fps    = 0,
    kVstSmpte25fps    = 1,
    kVstSmpte2997fps  = 2,
    kVstSmpte30fps    = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps   = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps   = 10,
    kVstSmpte249fps   = 11,
    kVstSmpte599fps   = 12,
    kVstSmpte60fps    = 13
};

//==============================================================================
// Extended opcodes, numbered on from AEffectOpcodes.

enum AEffectXOpcodes
{
    // Each value is what goes over the dispatcher, and numbering runs on from effSetChunk without
    // gaps. Inserting or moving an enumerator shifts every later opcode, such as
    // effGetOutputProperties, which must stay 34.
    effProcessEvents = effSetChunk + 1, // 25
    effCanBeAutomated,                  // 26
    effString2Parameter,                // 27
    effGetNumProgramCategories,         // 28
    effGetProgramNameIndexed,           // 29
    effCopyProgram,                     // 30
    effConnectInput,                    // 31
    effConnectOutput,                   // 32
    effGetInputProperties,              // 33
    // index picks the output and ptr points at a VstPinProperties to fill.
    // Vst2UnwrittenOutputs::countWritten asks for outputs 0, 1, ... and stops at the first zero
    // answer.
    effGetOutputProperties,             // 34
    effGetPlugCategory,                 // 35
    effGetCurrentPosition,              // 36
    effGetDestinationBuffer,            // 37
    effOfflineNotify,                   // 38
    effOfflinePrepare,                  // 39
    effOfflineRun,                      // 40
    effProcessVarIo,                    // 41
    // value carries a pointer to the input VstSpeakerArrangement and ptr a pointer to the output
    // arrangement.
    effSetSpeakerArrangement,           // 42
    effSetBlockSizeAndSampleRate,       // 43
    effSetBypass,                       // 44
    effGetEffectName,                   // 45
    effGetErrorText,                    // 46
    effGetVendorString,                 // 47
    effGetProductString,                // 48
    effGetVendorVersion,                // 49
    effVendorSpecific,                  // 50
    // ptr points at a zero-terminated capability string; the answer is 1 for yes, -1 for no and 0
    // when unknown.
    effCanDo,                           // 51
    effGetTailSize,                     // 52
    effIdle,                            // 53
    effGetIcon,                         // 54
    effSetViewPosition,                 // 55
    effGetParameterProperties,          // 56
    effKeysRequired,                    // 57
    effGetVstVersion,                   // 58
    effEditKeyDown,                     // 59
    effEditKeyUp,                       // 60
    effSetEditKnobMode,                 // 61
    effGetMidiProgramName,              // 62
    effGetCurrentMidiProgram,           // 63
    effGetMidiProgramCategory,          // 64
    effHasMidiProgramsChanged,          // 65
    effGetMidiKeyName,                  // 66
    effBeginSetProgram,                 // 67
    effEndSetProgram,                   // 68
    effGetSpeakerArrangement,           // 69
    effShellGetNextPlugin,              // 70
    effStartProcess,                    // 71
    effStopProcess,                     // 72
    effSetTotalSampleToProcess,         // 73
    effSetPanLaw,                       // 74
    effBeginLoadBank,                   // 75
    effBeginLoadProgram,                // 76
    effSetProcessPrecision,             // 77
    effGetNumMidiInputChannels,         // 78
    effGetNumMidiOutputChannels         // 79
};

// Extended host opcodes; 5 is unassigned.
enum AudioMasterOpcodesX
{
    // Starts at 6 because 5 is skipped; a host callback switching on these has no case for 5.
    audioMasterWantMidi = audioMasterPinConnected + 2, // 6
    audioMasterGetTime,                                // 7
    audioMasterProcessEvents,                          // 8
    audioMasterSetTime,                                // 9
    audioMasterTempoAt,                                // 10
    audioMasterGetNumAutomatableParameters,            // 11
    audioMasterGetParameterQuantization,               // 12
    // The plug-in's way to tell the host that numInputs, numOutputs or initialDelay in its AEffect
    // changed.
    audioMasterIOChanged,                              // 13
    audioMasterNeedIdle,                               // 14
    audioMasterSizeWindow,                             // 15
    audioMasterGetSampleRate,                          // 16
    audioMasterGetBlockSize,                           // 17
    audioMasterGetInputLatency,                        // 18
    audioMasterGetOutputLatency,                       // 19
    audioMasterGetPreviousPlug,                        // 20
    audioMasterGetNextPlug,                            // 21
    audioMasterWillReplaceOrAccumulate,                // 22
    audioMasterGetCurrentProcessLevel,                 // 23
    audioMasterGetAutomationState,                     // 24
    audioMasterOfflineStart,                           // 25
    audioMasterOfflineRead,                            // 26
    audioMasterOfflineWrite,                           // 27
    audioMasterOfflineGetCurrentPass,                  // 28
    audioMasterOfflineGetCurrentMetaPass,              // 29
    audioMasterSetOutputSampleRate,                    // 30
    audioMasterGetOutputSpeakerArrangement,            // 31
    audioMasterGetVendorString,                        // 32
    audioMasterGetProductString,                       // 33
    audioMasterGetVendorVersion,                       // 34
    audioMasterVendorSpecific,                         // 35
    audioMasterSetIcon,                                // 36
    // Like effCanDo in the other direction: ptr names the capability and the host answers 1, -1 or
    // 0.
    audioMasterCanDo,                                  // 37
    audioMasterGetLanguage,                            // 38
    audioMasterOpenWindow,                             // 39
    audioMasterCloseWindow,                            // 40
    audioMasterGetDirectory,                           // 41
    audioMasterUpdateDisplay,                          // 42
    audioMasterBeginEdit,                              // 43
    audioMasterEndEdit,                                // 44
    audioMasterOpenFileSelector,                       // 45
    audioMasterCloseFileSelector,                      // 46
    audioMasterEditFile,                               // 47
    audioMasterGetChunkFile,                           // 48
    audioMasterGetInputSpeakerArrangement              // 49
};

//==============================================================================
// Plug-in description

enum VstPlugCategory
{
    // Returned for effGetPlugCategory. kPlugCategMaxCount is the count 12, one past
    // kPlugCategGenerator, not a category.
    kPlugCategUnknown = 0,
    kPlugCategEffect,           // 1
    kPlugCategSynth,            // 2
    kPlugCategAnalysis,         // 3
    kPlugCategMastering,        // 4
    kPlugCategSpacializer,      // 5
    kPlugCategRoomFx,           // 6
    kPlugSurroundFx,            // 7
    kPlugCategRestoration,      // 8
    kPlugCategOfflineProcess,   // 9
    kPlugCategShell,            // 10
    kPlugCategGenerator,        // 11
    kPlugCategMaxCount          // 12
};

// Sent with effSetProcessPrecision. 64-bit processing goes through processDoubleReplacing, which a
// plug-in offers by setting effFlagsCanDoubleReplacing.
enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

// Answers to audioMasterGetCurrentProcessLevel; 0 means the host does not say.
enum VstProcessLevels
{
    kVstProcessLevelUnknown  = 0,
    kVstProcessLevelUser     = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline  = 4
};

// Answers to audioMasterGetAutomationState; 0 means the host has no automation to report.
enum VstAutomationStates
{
    kVstAutomationUnsupported = 0,
    kVstAutomationOff         = 1,
    kVstAutomationRead        = 2,
    kVstAutomationWrite       = 3,
    kVstAutomationReadWrite   = 4
};

// Answers to audioMasterGetLanguage; numbering starts at 1, so 0 is not a language here.
enum VstHostLanguage
{
    kVstLangEnglish  = 1,
    kVstLangGerman   = 2,
    kVstLangFrench   = 3,
    kVstLangItalian  = 4,
    kVstLangSpanish  = 5,
    kVstLangJapanese = 6
};

// Sent as the value of effSetPanLaw.
enum VstPanLawType
{
    kLinearPanLaw     = 0,
    kEqualPowerPanLaw = 1
};

// Editor rectangle returned by effEditGetRect.
struct ERect
{
    // Edges in pixels: width is right - left and height is bottom - top. So top 0, left 0, bottom
    // 300, right 400 is 400 wide and 300 high; VstInt16 caps each edge at 32767.
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

struct VstKeyCode
{
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};

// Filled by the plug-in for effGetParameterProperties. flags says which other fields count, e.g.
// minInteger and maxInteger count only with kVstParameterUsesIntegerMinMax.
struct VstParameterProperties
{
    // Read only with kVstParameterUsesFloatStep; stepInteger and largeStepInteger likewise go with
    // kVstParameterUsesIntStep.
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kVstMaxLabelLen];
    VstInt32 flags;             // VstParameterFlags
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];
    // displayIndex goes with kVstParameterSupportsDisplayIndex; category, numParametersInCategory
    // and categoryLabel go with kVstParameterSupportsDisplayCategory.
    VstInt16 displayIndex;
    VstInt16 category;
    VstInt16 numParametersInCategory;
    VstInt16 reserved;
    char categoryLabel[kVstMaxCategLabelLen];
    char future[16];
};

enum VstParameterFlags
{
    kVstParameterIsSwitch                = 1 << 0,
    kVstParameterUsesIntegerMinMax       = 1 << 1,
    kVstParameterUsesFloatStep           = 1 << 2,
    kVstParameterUsesIntStep             = 1 << 3,
    kVstParameterSupportsDisplayIndex    = 1 << 4,
    kVstParameterSupportsDisplayCategory = 1 << 5,
    kVstParameterCanRamp                 = 1 << 6
};

// Passed with effBeginLoadBank / effBeginLoadProgram.
struct VstPatchChunkInfo
{
    VstInt32 version;
    VstInt32 pluginUniqueID;
    VstInt32 pluginVersion;
    VstInt32 numElements;
    char future[48];
};

//==============================================================================
// Pins and speakers

struct VstPinProperties
{
    // Vst2UnwrittenOutputs::countWritten reuses one zero-initialised instance for every output and
    // reads nothing back, using only the dispatcher's return value.
    char label[kVstMaxLabelLen];
    VstInt32 flags;             // VstPinPropertiesFlags
    VstInt32 arrangementType;   // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum VstPinPropertiesFlags
{
    kVstPinIsActive   = 1 << 0,
    kVstPinIsStereo   = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

struct VstSpeakerProperties
{
    float azimuth;      // radians, -pi..pi
    float elevation;    // radians, -pi/2..pi/2
    float radius;       // metres
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type;      // VstSpeakerType
    char future[28];
};

// Hosts and plug-ins allocate room for at least eight speakers; larger
// arrangements extend the array past its declared end.
struct VstSpeakerArrangement
{
    VstInt32 type;          // VstSpeakerArrangementType
    // sizeof (VstSpeakerProperties) is 112, so this struct is 8 + 8 × 112 = 904 bytes. A
    // 10-channel arrangement needs 8 + 10 × 112 = 1128, and numChannels, not the array size, says
    // how many speakers count.
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM    = 0,
    kSpeakerL    = 1,
    kSpeakerR    = 2,
    kSpeakerC    = 3,
    kSpeakerLfe  = 4,
    kSpeakerLs   = 5,
    kSpeakerRs   = 6,
    kSpeakerLc   = 7,
    kSpeakerRc   = 8,
    kSpeakerS    = 9,
    // Same value as kSpeakerS, so a switch over these values can name only one of the two.
    kSpeakerCs   = kSpeakerS,
    kSpeakerSl   = 10,
    kSpeakerSr   = 11,
    kSpeakerTm   = 12,
    kSpeakerTfl  = 13,
    kSpeakerTfc  = 14,
    kSpeakerTfr  = 15,
    kSpeakerTrl  = 16,
    kSpeakerTrc  = 17,
    kSpeakerTrr  = 18,
    kSpeakerLfe2 = 19,

    // User-defined speakers count down from -1.
    kSpeakerU32 = -32,
    kSpeakerU31 = -31,
    kSpeakerU30 = -30,
    kSpeakerU29 = -29,
    kSpeakerU28 = -28,
    kSpeakerU27 = -27,
    kSpeakerU26 = -26,
    kSpeakerU25 = -25,
    kSpeakerU24 = -24,
    kSpeakerU23 = -23,
    kSpeakerU22 = -22,
    kSpeakerU21 = -21,
    kSpeakerU20 = -20,
    kSpeakerU19 = -19,
    kSpeakerU18 = -18,
    kSpeakerU17 = -17,
    kSpeakerU16 = -16,
    kSpeakerU15 = -15,
    kSpeakerU14 = -14,
    kSpeakerU13 = -13,
    kSpeakerU12 = -12,
    kSpeakerU11 = -11,
    kSpeakerU10 = -10,
    kSpeakerU9 = -9,
    kSpeakerU8 = -8,
    kSpeakerU7 = -7,
    kSpeakerU6 = -6,
    kSpeakerU5 = -5,
    kSpeakerU4 = -4,
    kSpeakerU3 = -3,
    kSpeakerU2 = -2,
    kSpeakerU1 = -1
};

// Stored in VstSpeakerArrangement::type and VstPinProperties::arrangementType. The two special
// types sit below 0, so the predefined ones can start at kSpeakerArrMono = 0.
enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined     = -2,
    kSpeakerArrEmpty           = -1,
    kSpeakerArrMono            = 0,
    kSpeakerArrStereo,          // 1
    kSpeakerArrStereoSurround,  // 2
    kSpeakerArrStereoCenter,    // 3
    kSpeakerArrStereoSide,      // 4
    kSpeakerArrStereoCLfe,      // 5
    kSpeakerArr30Cine,          // 6
    kSpeakerArr30Music,         // 7
    kSpeakerArr31Cine,          // 8
    kSpeakerArr31Music,         // 9
    kSpeakerArr40Cine,          // 10
    kSpeakerArr40Music,         // 11
    kSpeakerArr41Cine,          // 12
    kSpeakerArr41Music,         // 13
    kSpeakerArr50,              // 14
    kSpeakerArr51,              // 15
    kSpeakerArr60Cine,          // 16
    kSpeakerArr60Music,         // 17
    kSpeakerArr61Cine,          // 18
    kSpeakerArr61Music,         // 19
    kSpeakerArr70Cine,          // 20
    kSpeakerArr70Music,         // 21
    kSpeakerArr71Cine,          // 22
    kSpeakerArr71Music,         // 23
    kSpeakerArr80Cine,          // 24
    kSpeakerArr80Music,         // 25
    kSpeakerArr81Cine,          // 26
    kSpeakerArr81Music,         // 27
    kSpeakerArr102,             // 28
    // The count 29 of the predefined types 0 to 28, not a type itself.
    kNumSpeakerArr              // 29
};

#pragma pack(pop)

#endif // QPA_VST2_AEFFECTX_H
