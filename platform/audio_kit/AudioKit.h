#pragma once
// The audio kit: the system, its drivers and output, sounds of raw PCM, channels with start and
// end delays on the 64-bit mixer clock, the channel-group tree with volumes, DSP chains on
// channels and groups, 3D placement whose attenuation the caller's rolloff callback gives, and
// every allocation through the memory callbacks handed to FmodMemoryInitialize.
//
// Every operation returns a result code, 0 for success (FmodErrorString gives its text). A
// channel handle the kit has taken back (its sound finished and the channel was reused) answers
// with code 36. Output goes to SDL2 audio when a driver is there, and to the no-sound output
// (type 2) otherwise, which mixes all the same: by the wall clock in FmodSystemUpdate, or by
// FmodSystemMixNoSound for whoever steps it by hand.
//
// The mixer runs on the output's thread (SDL2's audio thread); the memory callbacks, the rolloff
// callback and the DSP read callbacks are called from it, and every other call comes from the
// caller's thread, which the system's lock keeps apart from the mixer.

#include <cstddef>
#include <cstdint>

typedef int32_t FmodResult;

enum FmodResultCode : int32_t
{
    kFmodOk = 0,
    kFmodErrBadCommand = 1,
    // A sound decoded whole would hold more samples than the kit takes (FmodSoundGetRefusedLength).
    kFmodErrTooLong = 12,
    kFmodErrDspNotFound = 16,
    kFmodErrFileCouldNotSeek = 20,
    // Damaged data: a size or a field that the bytes cannot hold.
    kFmodErrFileBad = 21,
    kFmodErrFileEof = 22,
    kFmodErrFileNotFound = 23,
    kFmodErrFormat = 25,
    kFmodErrInitialization = 29,
    kFmodErrInitialized = 30,
    kFmodErrInternal = 31,
    kFmodErrInvalidHandle = 36,
    kFmodErrInvalidParam = 37,
    kFmodErrMemory = 43,
    kFmodErrMemoryCantPoint = 44,
    kFmodErrNotReady = 46,
    // A file callback's data has not arrived yet.
    kFmodErrFileNotReady = 54,
    kFmodErrNeeds3D = 55,
    kFmodErrOutputInit = 60,
    kFmodErrUnsupported = 80,
    // The last code with a text of its own; codes above read "Unknown error.".
    kFmodResultTextCount = 96
};

// What a memory block is for (the low 16 bits of the type word).
enum FmodMemoryType : uint32_t
{
    kFmodMemoryStreamFile = 0x1,
    kFmodMemoryStreamDecode = 0x2,
    kFmodMemorySampleData = 0x4,
    kFmodMemoryDspBuffer = 0x8,
    kFmodMemoryPlugin = 0x10,
    // The kit's own records: the system, channels, groups, sounds, DSP units.
    kFmodMemoryPersistent = 0x200,
    kFmodMemoryAll = 0xFFFFFFFFu
};

enum FmodOutputType : int32_t
{
    kFmodOutputAutoDetect = 0,
    kFmodOutputSdl = 1,
    kFmodOutputNoSound = 2
};

// Speaker modes: 2 and 7 both give two output channels (7 is the matrix-encoded surround that
// the driver decodes itself, asked for as it is whatever the driver reports).
enum FmodSpeakerMode : int32_t
{
    kFmodSpeakerModeRaw = 0,
    kFmodSpeakerModeMono = 1,
    kFmodSpeakerModeStereo = 2,
    kFmodSpeakerModeQuad = 3,
    kFmodSpeakerModeSurround = 4,
    kFmodSpeakerMode5Point1 = 5,
    kFmodSpeakerMode7Point1 = 6,
    kFmodSpeakerModeMatrix = 7,
    kFmodSpeakerModeCount = 8
};

enum FmodInitFlags : uint32_t
{
    kFmodInitNormal = 0,
    kFmodInitEnableProfile = 0x20
};

// Sound and channel mode bits.
enum FmodModeBits : uint32_t
{
    kFmodLoopOff = 0x1,
    kFmodLoopNormal = 0x2,
    kFmod2D = 0x8,
    kFmod3D = 0x10,
    kFmodSoftware = 0x40,
    kFmodCreateStream = 0x80,
    kFmodCreateSample = 0x100,
    kFmodCreateCompressedSample = 0x200,
    kFmodOpenUser = 0x400,
    kFmodOpenMemory = 0x800,
    kFmodOpenRaw = 0x1000,
    kFmodIgnoreTags = 0x2000000,
    kFmodAccurateTime = 0x4000,
    kFmodMpegSearch = 0x8000,
    kFmodUnicode = 0x1000000,
    kFmod3DCustomRolloff = 0x4000000,
    kFmodOpenMemoryPoint = 0x10000000
};

enum FmodSoundFormat : int32_t
{
    kFmodFormatNone = 0,
    kFmodFormatPcm8 = 1,
    kFmodFormatPcm16 = 2,
    kFmodFormatPcm24 = 3,
    kFmodFormatPcm32 = 4,
    kFmodFormatPcmFloat = 5,
    // MPEG frames kept as they are in a compressed sample; no sample access.
    kFmodFormatMpeg = 10
};

enum FmodSoundType : int32_t
{
    kFmodSoundTypeUnknown = 0,
    kFmodSoundTypeAiff = 2,
    kFmodSoundTypeIt = 10,
    kFmodSoundTypeMod = 12,
    kFmodSoundTypeMpeg = 13,
    kFmodSoundTypeOggVorbis = 14,
    kFmodSoundTypeRaw = 16,
    kFmodSoundTypeS3m = 17,
    kFmodSoundTypeUser = 19,
    kFmodSoundTypeWav = 20,
    kFmodSoundTypeXm = 21,
    // A console codec with no decoder here: its sounds fail with code 25.
    kFmodSoundTypeXma = 22,
    // The platform's hardware decoder; MPEG layers 2 and 3 here.
    kFmodSoundTypeAudioQueue = 24
};

// Channel delays on the mixer clock.
enum FmodDelayType : int32_t
{
    kFmodDelayDspClockStart = 1,
    kFmodDelayDspClockEnd = 2
};

// Units of lengths and positions.
enum
{
    kFmodTimeUnitMs = 1,
    kFmodTimeUnitPcm = 2,
    kFmodTimeUnitPcmBytes = 4,
    kFmodTimeUnitRawBytes = 8
};

// The built-in effect units (FmodSystemCreateDSPByType) and their parameters by index:
// low-pass and high-pass 0 cutoff (Hz, 10-22000), 1 resonance (1-10); echo 0 delay (ms,
// 10-5000), 1 decay ratio, 2 channels (unused), 3 dry mix, 4 wet mix; distortion 0 level (0-1);
// chorus 0 dry mix, 1-3 the three taps' wet mixes, 4 delay (ms, 0.1-100), 5 rate (Hz, 0-20),
// 6 depth (0-1); reverb 0 dry level, 1 room, 2 room HF (mB, -10000-0), 3 decay time (s, 0.1-20),
// 4 decay HF ratio (0.1-2), 5 reflections (mB, -10000-1000), 6 reflections delay (s, 0-0.3),
// 7 reverb (mB, -10000-2000), 8 reverb delay (s, 0-0.1), 9 diffusion and 10 density (%), 11 HF
// reference (Hz, 20-20000), 12 room LF (mB), 13 LF reference (Hz, 20-10000).
enum FmodDspType : int32_t
{
    kFmodDspTypeLowPass = 3,
    kFmodDspTypeHighPass = 5,
    kFmodDspTypeEcho = 6,
    kFmodDspTypeDistortion = 8,
    kFmodDspTypeChorus = 12,
    kFmodDspTypeReverb = 17
};

struct FmodSystem;
struct FmodSound;
struct FmodChannel;
struct FmodChannelGroup;
struct FmodDsp;
struct FmodReverb;

struct FmodVector
{
    float x, y, z;
};

// A channel's send into the reverb: levels in millibels, flags, the unit it connects to (null
// for the main reverb).
struct FmodReverbChannelProperties
{
    int32_t direct;
    int32_t room;
    uint32_t flags;
    FmodDsp* connectionPoint;
};

typedef void* (*FmodMemoryAllocCallback)(uint32_t size, uint32_t type);
typedef void* (*FmodMemoryReallocCallback)(void* block, uint32_t size, uint32_t type);
typedef void (*FmodMemoryFreeCallback)(void* block, uint32_t type);
// Type 0: the list of output devices changed.
typedef FmodResult (*FmodSystemCallback)(FmodSystem* system, int32_t type, void* data1, void* data2);
// The attenuation (0 ... 1) of a 3D channel at that distance from the listener.
typedef float (*Fmod3DRolloffCallback)(FmodChannel* channel, float distance);
// Reads `length` frames of `inChannels` interleaved floats and writes as many frames of
// `*outChannels`; a unit may change the output channel count.
typedef FmodResult (*FmodDspReadCallback)(FmodDsp* dsp, const float* in, float* out, uint32_t length,
                                          int32_t inChannels, int32_t* outChannels);

typedef FmodResult (*FmodFileOpenCallback)(const char* name, int32_t unicode, uint32_t* fileSize, void** handle,
                                           void** userData);
typedef FmodResult (*FmodFileCloseCallback)(void* handle, void* userData);
typedef FmodResult (*FmodFileReadCallback)(void* handle, void* buffer, uint32_t size, uint32_t* read, void* userData);
typedef FmodResult (*FmodFileSeekCallback)(void* handle, uint32_t position, void* userData);
typedef FmodResult (*FmodPcmReadCallback)(FmodSound* sound, void* data, uint32_t bytes);
typedef FmodResult (*FmodPcmSetPositionCallback)(FmodSound* sound, int32_t subSound, uint32_t position,
                                                 uint32_t unit);

// The extended creation record of a sound; `cbsize` is sizeof the record (216).
struct FmodCreateSoundExInfo
{
    int32_t cbsize;
    // Bytes: of the data for memory sounds, of the part of a file from `fileOffset` (0 to its
    // end), of the sound's samples for user sounds.
    uint32_t length;
    uint32_t fileOffset;
    int32_t numChannels;
    int32_t defaultFrequency;
    int32_t format;
    uint32_t decodeBufferSize;
    int32_t initialSubSound;
    int32_t numSubSounds;
    int32_t suggestedSoundType;
    // 0 hardware first, 1 software only.
    int32_t audioQueuePolicy;
    int32_t reserved0;
    FmodPcmReadCallback pcmReadCallback;
    FmodPcmSetPositionCallback pcmSetPositionCallback;
    FmodFileOpenCallback userOpen;
    FmodFileCloseCallback userClose;
    FmodFileReadCallback userRead;
    FmodFileSeekCallback userSeek;
    void* userData;
    void* reserved[14];
};
static_assert(sizeof(void*) != 8 || sizeof(FmodCreateSoundExInfo) == 216, "the creation record is 216 bytes");

// A reverb's properties: levels in millibels, times in seconds, references in Hz, diffusion and
// density in percent.
struct FmodReverbProperties
{
    int32_t instance;
    int32_t environment;
    float environmentDiffusion;
    int32_t room;
    int32_t roomHF;
    int32_t roomLF;
    float decayTime;
    float decayHFRatio;
    float decayLFRatio;
    int32_t reflections;
    float reflectionsDelay;
    int32_t reverb;
    float reverbDelay;
    float modulationTime;
    float modulationDepth;
    float hfReference;
    float lfReference;
    float diffusion;
    float density;
    uint32_t flags;
};

struct FmodDspDescription
{
    char name[32];
    FmodDspReadCallback read;
    void* userData;
};

const char* FmodErrorString(FmodResult code);

FmodResult FmodDebugSetLevel(int32_t level);
FmodResult FmodMemoryInitialize(void* pool, int32_t poolLength, FmodMemoryAllocCallback alloc,
                                FmodMemoryReallocCallback realloc, FmodMemoryFreeCallback free, uint32_t typeMask);

FmodResult FmodSystemCreate(FmodSystem** system);
FmodResult FmodSystemRelease(FmodSystem* system);
FmodResult FmodSystemGetNumDrivers(FmodSystem* system, int32_t* count);
FmodResult FmodSystemSetOutput(FmodSystem* system, int32_t output);
FmodResult FmodSystemGetOutput(FmodSystem* system, int32_t* output);
FmodResult FmodSystemGetDriver(FmodSystem* system, int32_t* driver);
FmodResult FmodSystemSetDriver(FmodSystem* system, int32_t driver);
// Each out-pointer may be null.
FmodResult FmodSystemGetDriverCaps(FmodSystem* system, int32_t driver, uint32_t* caps, int32_t* controlPanelRate,
                                   int32_t* controlPanelSpeakerMode);
FmodResult FmodSystemSetSpeakerMode(FmodSystem* system, int32_t speakerMode);
FmodResult FmodSystemGetSpeakerMode(FmodSystem* system, int32_t* speakerMode);
FmodResult FmodSystemSetDSPBufferSize(FmodSystem* system, uint32_t length, int32_t count);
FmodResult FmodSystemGetDSPBufferSize(FmodSystem* system, uint32_t* length, int32_t* count);
FmodResult FmodSystemInit(FmodSystem* system, int32_t maxChannels, uint32_t flags, void* extraDriverData);
FmodResult FmodSystemClose(FmodSystem* system);
FmodResult FmodSystemUpdate(FmodSystem* system);
FmodResult FmodSystemSetStreamBufferSize(FmodSystem* system, uint32_t size, uint32_t unit);
FmodResult FmodSystemSetCallback(FmodSystem* system, FmodSystemCallback callback);
FmodResult FmodSystemSet3DRolloffCallback(FmodSystem* system, Fmod3DRolloffCallback callback);
FmodResult FmodSystemSet3DSettings(FmodSystem* system, float dopplerScale, float distanceFactor, float rolloffScale);
FmodResult FmodSystemGet3DSettings(FmodSystem* system, float* dopplerScale, float* distanceFactor,
                                   float* rolloffScale);
FmodResult FmodSystemSet3DListenerAttributes(FmodSystem* system, int32_t listener, const FmodVector* position,
                                             const FmodVector* velocity, const FmodVector* forward,
                                             const FmodVector* up);
FmodResult FmodSystemGetDSPClock(FmodSystem* system, uint32_t* high, uint32_t* low);
// Each out-pointer may be null.
FmodResult FmodSystemGetSoftwareFormat(FmodSystem* system, int32_t* sampleRate, int32_t* format,
                                       int32_t* outputChannels, int32_t* maxInputChannels);
FmodResult FmodSystemGetMasterChannelGroup(FmodSystem* system, FmodChannelGroup** group);
FmodResult FmodSystemCreateChannelGroup(FmodSystem* system, const char* name, FmodChannelGroup** group);
FmodResult FmodSystemCreateSound(FmodSystem* system, const char* nameOrData, uint32_t mode,
                                 FmodCreateSoundExInfo* info, FmodSound** sound);
// Index -1 takes a free channel, else the one started longest ago.
FmodResult FmodSystemPlaySound(FmodSystem* system, int32_t index, FmodSound* sound, bool paused,
                               FmodChannel** channel);
FmodResult FmodSystemCreateDSP(FmodSystem* system, const FmodDspDescription* description, FmodDsp** dsp);
// A built-in effect unit with its parameters' defaults; a type not built in answers 80.
FmodResult FmodSystemCreateDSPByType(FmodSystem* system, int32_t type, FmodDsp** dsp);
// Mixes `frames` frames on the no-sound output into `out` (interleaved output channels; null
// drops them) and advances the clock.
// Copies everything the output mixes from now on into a 16-bit WAV file at the path, whose
// header is kept true after every block; a null path ends the copy. A file that cannot be
// written answers 23 (file not found).
FmodResult FmodSystemSetOutputCapture(FmodSystem* system, const char* path);
FmodResult FmodSystemMixNoSound(FmodSystem* system, uint32_t frames, float* out);

// What the last sound this thread asked for and the kit refused with code 12 announced: its
// frames (at least these when its header gave no length) and channels. A sound decoded whole
// holds at most 2^27 samples.
FmodResult FmodSoundGetRefusedLength(uint64_t* frames, int32_t* channels);
FmodResult FmodSoundRelease(FmodSound* sound);
FmodResult FmodSoundSetMode(FmodSound* sound, uint32_t mode);
FmodResult FmodSoundGetMode(FmodSound* sound, uint32_t* mode);
// In milliseconds, frames or PCM bytes; a stream of unknown length (a download still
// arriving) answers its estimate.
FmodResult FmodSoundGetLength(FmodSound* sound, uint32_t* length, uint32_t unit);
// Each out-pointer may be null.
FmodResult FmodSoundGetFormat(FmodSound* sound, int32_t* type, int32_t* format, int32_t* channels, int32_t* bits);
FmodResult FmodSoundGetDefaults(FmodSound* sound, float* frequency);
// The creation record's user value.
FmodResult FmodSoundGetUserData(FmodSound* sound, void** userData);
// Writable access to a sample's data in its own format (a compressed sample's encoded
// bytes): `length` bytes from `offset`, the second region holding what wraps past the end
// (null when nothing does); a range longer than the sound is cut to the sound. An offset
// outside the sound answers 37, a stream 80; one lock at a time.
FmodResult FmodSoundLock(FmodSound* sound, uint32_t offset, uint32_t length, void** first, void** second,
                         uint32_t* firstLength, uint32_t* secondLength);
// Commits what was written into the locked regions.
FmodResult FmodSoundUnlock(FmodSound* sound, void* first, void* second, uint32_t firstLength, uint32_t secondLength);

FmodResult FmodChannelStop(FmodChannel* channel);
FmodResult FmodChannelIsPlaying(FmodChannel* channel, bool* playing);
FmodResult FmodChannelSetPaused(FmodChannel* channel, bool paused);
FmodResult FmodChannelGetPaused(FmodChannel* channel, bool* paused);
FmodResult FmodChannelSetVolume(FmodChannel* channel, float volume);
FmodResult FmodChannelGetVolume(FmodChannel* channel, float* volume);
// -1 left ... 1 right, for 2D channels.
FmodResult FmodChannelSetPan(FmodChannel* channel, float pan);
FmodResult FmodChannelSetFrequency(FmodChannel* channel, float frequency);
FmodResult FmodChannelGetFrequency(FmodChannel* channel, float* frequency);
FmodResult FmodChannelSetDelay(FmodChannel* channel, int32_t type, uint32_t high, uint32_t low);
FmodResult FmodChannelGetDelay(FmodChannel* channel, int32_t type, uint32_t* high, uint32_t* low);
FmodResult FmodChannelSetChannelGroup(FmodChannel* channel, FmodChannelGroup* group);
FmodResult FmodChannelGetChannelGroup(FmodChannel* channel, FmodChannelGroup** group);
FmodResult FmodChannelSetMode(FmodChannel* channel, uint32_t mode);
FmodResult FmodChannelSet3DAttributes(FmodChannel* channel, const FmodVector* position, const FmodVector* velocity);
FmodResult FmodChannelSet3DMinMaxDistance(FmodChannel* channel, float minDistance, float maxDistance);
// Frames played of the sound.
FmodResult FmodChannelGetPosition(FmodChannel* channel, uint32_t* frames);
FmodResult FmodChannelSetPosition(FmodChannel* channel, uint32_t frames);
FmodResult FmodChannelAddDSP(FmodChannel* channel, FmodDsp* dsp);
FmodResult FmodChannelSetUserData(FmodChannel* channel, void* userData);
FmodResult FmodChannelGetUserData(FmodChannel* channel, void** userData);
// The attenuation the last mix gave a 3D channel (1 for 2D ones).
FmodResult FmodChannelGetAudibility(FmodChannel* channel, float* audibility);
// The sound the channel plays.
FmodResult FmodChannelGetCurrentSound(FmodChannel* channel, FmodSound** sound);
// A muted channel runs on in silence.
FmodResult FmodChannelSetMute(FmodChannel* channel, bool mute);
// 0 (most important) ... 256.
FmodResult FmodChannelSetPriority(FmodChannel* channel, int32_t priority);
// The 3D mix (KitPlacement.cpp): the Doppler level scales the system's Doppler scale for the
// channel's pitch shift; inside the inner cone the channel sounds whole, beyond the outer at the
// outside volume, linearly in the angle between; the pan level blends the 3D placement (1) with
// the 2D pan (0, unattenuated); the spread opens the sound into two points that far apart.
FmodResult FmodChannelSet3DDopplerLevel(FmodChannel* channel, float level);
FmodResult FmodChannelSet3DConeSettings(FmodChannel* channel, float insideAngle, float outsideAngle,
                                        float outsideVolume);
FmodResult FmodChannelSet3DConeOrientation(FmodChannel* channel, const FmodVector* orientation);
FmodResult FmodChannelSet3DPanLevel(FmodChannel* channel, float level);
// Degrees, 0 ... 360.
FmodResult FmodChannelSet3DSpread(FmodChannel* channel, float degrees);
FmodResult FmodChannelSetReverbProperties(FmodChannel* channel, const FmodReverbChannelProperties* properties);
// What the setters above stored, for tests.
struct FmodChannelSettings
{
    bool muted;
    int32_t priority;
    float dopplerLevel;
    float coneInside, coneOutside, coneOutsideVolume;
    FmodVector coneOrientation;
    float panLevel;
    float spread;
    FmodReverbChannelProperties reverb;
    FmodVector position, velocity;
};
FmodResult FmodChannelGetSettings(FmodChannel* channel, FmodChannelSettings* settings);

FmodResult FmodChannelGroupRelease(FmodChannelGroup* group);
FmodResult FmodChannelGroupAddGroup(FmodChannelGroup* parent, FmodChannelGroup* child);
FmodResult FmodChannelGroupSetVolume(FmodChannelGroup* group, float volume);
FmodResult FmodChannelGroupGetVolume(FmodChannelGroup* group, float* volume);
FmodResult FmodChannelGroupSetPaused(FmodChannelGroup* group, bool paused);
FmodResult FmodChannelGroupGetName(FmodChannelGroup* group, char* name, int32_t length);
FmodResult FmodChannelGroupGetParentGroup(FmodChannelGroup* group, FmodChannelGroup** parent);
FmodResult FmodChannelGroupGetNumGroups(FmodChannelGroup* group, int32_t* count);
FmodResult FmodChannelGroupGetGroup(FmodChannelGroup* group, int32_t index, FmodChannelGroup** child);
FmodResult FmodChannelGroupAddDSP(FmodChannelGroup* group, FmodDsp* dsp);

// 3D reverbs: a place with an inner and an outer distance and a property record. The kit weighs
// each by the listener's place: 1 within the inner distance, 0 beyond the outer, linearly between,
// 0 while inactive. The reverbs heard are morphed by their weights into the system's reverb,
// which every channel feeds at its send's room level (-10000 mB sends nothing).
FmodResult FmodSystemCreateReverb(FmodSystem* system, FmodReverb** reverb);
FmodResult FmodReverbRelease(FmodReverb* reverb);
FmodResult FmodReverbSetActive(FmodReverb* reverb, bool active);
FmodResult FmodReverbGetActive(FmodReverb* reverb, bool* active);
// A negative minimum or a maximum below the minimum answers 37 and changes nothing.
FmodResult FmodReverbSet3DAttributes(FmodReverb* reverb, const FmodVector* position, float minDistance,
                                     float maxDistance);
FmodResult FmodReverbGet3DAttributes(FmodReverb* reverb, FmodVector* position, float* minDistance,
                                     float* maxDistance);
FmodResult FmodReverbSetProperties(FmodReverb* reverb, const FmodReverbProperties* properties);
FmodResult FmodReverbGetProperties(FmodReverb* reverb, FmodReverbProperties* properties);
FmodResult FmodReverbGetWeight(FmodReverb* reverb, float* weight);

FmodResult FmodDspRelease(FmodDsp* dsp);
// Takes the unit out of whatever chain holds it.
FmodResult FmodDspRemove(FmodDsp* dsp);
FmodResult FmodDspSetBypass(FmodDsp* dsp, bool bypass);
// An inactive unit is skipped in its chain like a bypassed one; units start active.
FmodResult FmodDspSetActive(FmodDsp* dsp, bool active);
FmodResult FmodDspGetActive(FmodDsp* dsp, bool* active);
FmodResult FmodDspGetBypass(FmodDsp* dsp, bool* bypass);
FmodResult FmodDspGetUserData(FmodDsp* dsp, void** userData);
// Plays the unit as a channel's sound (index -1: a free channel, else the oldest): each block its
// read callback gets silence at the output's channel count, and the channel's own units follow.
// The channel plays until stopped or the unit is released.
FmodResult FmodSystemPlayDSP(FmodSystem* system, int32_t index, FmodDsp* dsp, bool paused, FmodChannel** channel);
// A built-in unit's parameter by index; an index the type does not have or a value outside its
// range answers 37 and changes nothing.
FmodResult FmodDspSetParameter(FmodDsp* dsp, int32_t index, float value);
FmodResult FmodDspGetParameter(FmodDsp* dsp, int32_t index, float* value);
// The built-in type, 0 for a unit of the caller's.
FmodResult FmodDspGetType(FmodDsp* dsp, int32_t* type);
