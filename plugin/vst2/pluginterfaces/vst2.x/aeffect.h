// QuorlePowerAmp's own declaration of the VST 2.4 binary interface, written from
// its published ABI: the core plug-in structure, its callbacks and the basic opcodes.
//
// JUCE includes this file inside `namespace Vst2 { }`, so it must not include any
// other header and uses built-in types only. Everything that JUCE names outside
// that namespace (kVstVersion, VSTCALLBACK) is a macro.

#ifndef QPA_VST2_AEFFECT_H
#define QPA_VST2_AEFFECT_H

// Lets a build check that this declaration, and not another one on the include
// path, is the one in use.
#define QPA_VST2_OWN_INTERFACE 1

#define kVstVersion 2400

#if defined(_WIN32)
 #define VSTCALLBACK __cdecl
#else
 #define VSTCALLBACK
#endif

// Natural alignment is the ABI; pin it so build-wide packing options cannot change it.
#pragma pack(push, 8)

typedef char VstInt8;
typedef short VstInt16;
typedef int VstInt32;
typedef long long VstInt64;

#if defined(_WIN64) || defined(__LP64__) || defined(__x86_64__) || defined(__aarch64__) \
    || (defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ == 8)
typedef VstInt64 VstIntPtr;
#else
typedef VstInt32 VstIntPtr;
#endif

struct AEffect;

typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                        VstIntPtr value, void* ptr, float opt);
typedef void (VSTCALLBACK* AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs,
                                                VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs,
                                                      VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

// 'VstP', stored in AEffect::magic.
enum { kEffectMagic = 0x56737450 };

struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;                 // accumulating process, unused since 2.4
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;

    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;                             // VstAEffectFlags

    VstIntPtr resvd1;
    VstIntPtr resvd2;

    VstInt32 initialDelay;                      // latency in samples
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;

    void* object;                               // the plug-in's own instance
    void* user;                                 // free for the host

    VstInt32 uniqueID;
    VstInt32 version;

    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;

    char future[56];
};

enum VstAEffectFlags
{
    effFlagsHasEditor          = 1 << 0,
    effFlagsHasClip            = 1 << 1,
    effFlagsHasVu              = 1 << 2,
    effFlagsCanMono            = 1 << 3,
    effFlagsCanReplacing       = 1 << 4,
    effFlagsProgramChunks      = 1 << 5,
    effFlagsIsSynth            = 1 << 8,
    effFlagsNoSoundInStop      = 1 << 9,
    effFlagsExtIsAsync         = 1 << 10,
    effFlagsExtHasBuffer       = 1 << 11,
    effFlagsCanDoubleReplacing = 1 << 12
};

// Host -> plug-in, through AEffect::dispatcher.
enum AEffectOpcodes
{
    effOpen = 0,
    effClose,               // 1
    effSetProgram,          // 2
    effGetProgram,          // 3
    effSetProgramName,      // 4
    effGetProgramName,      // 5
    effGetParamLabel,       // 6
    effGetParamDisplay,     // 7
    effGetParamName,        // 8
    effGetVu,               // 9
    effSetSampleRate,       // 10
    effSetBlockSize,        // 11
    effMainsChanged,        // 12
    effEditGetRect,         // 13
    effEditOpen,            // 14
    effEditClose,           // 15
    effEditDraw,            // 16
    effEditMouse,           // 17
    effEditKey,             // 18
    effEditIdle,            // 19
    effEditTop,             // 20
    effEditSleep,           // 21
    effIdentify,            // 22
    effGetChunk,            // 23
    effSetChunk,            // 24
    effNumOpcodes           // 25
};

// Plug-in -> host, through the audioMasterCallback.
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion,     // 1
    audioMasterCurrentId,   // 2
    audioMasterIdle,        // 3
    audioMasterPinConnected // 4
};

enum VstStringConstants
{
    kVstMaxProgNameLen   = 24,
    kVstMaxParamStrLen   = 8,
    kVstMaxVendorStrLen  = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

#pragma pack(pop)

#endif // QPA_VST2_AEFFECT_H
