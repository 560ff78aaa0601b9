#pragma once
// The kit's records, shared by its sources. Every block comes from KitAllocate, which goes
// through the memory callbacks of FmodMemoryInitialize.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <new>
#include <thread>

#include "platform/audio_kit/AudioKit.h"
#include "platform/audio_kit/AudioKitTesting.h"

namespace audiokit
{
class Decoder;
struct StreamState;
struct DecodeCursor;

// How a sound holds its frames.
enum SoundKind : int32_t
{
    // Decoded whole into `samples`.
    kSoundSample = 0,
    // Encoded bytes, decoded while playing by each channel's own decoder.
    kSoundCompressed = 1,
    // Decoded on the streaming thread into a ring that one channel at a time plays.
    kSoundStream = 2
};

void* KitAllocate(size_t size, uint32_t type);
void* KitReallocate(void* block, size_t size, uint32_t type);
void KitFree(void* block, uint32_t type);

template <class T, class... Args>
T* KitNew(Args&&... args)
{
    void* block = KitAllocate(sizeof(T), kFmodMemoryPersistent);
    return block != nullptr ? new (block) T(static_cast<Args&&>(args)...) : nullptr;
}
template <class T>
void KitDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    KitFree(object, kFmodMemoryPersistent);
}

// The code a test set for the operation, 0 when it is to run.
FmodResult InjectedFailure(const char* operation);
bool ManualMixing();
// The drivers tests made up; count -1 when none were.
void TestDrivers(int32_t& count, uint32_t& caps, int32_t& speakerMode);

// Channels most output speaker modes have.
int32_t SpeakerModeChannels(int32_t speakerMode);

constexpr int32_t kMaxMixChannels = 8;
constexpr int32_t kDefaultSampleRate = 48000;
constexpr int32_t kMaxInputChannels = 6;
constexpr uint32_t kDefaultDspBufferLength = 1024;
constexpr int32_t kDefaultDspBufferCount = 4;
constexpr int32_t kMaxSystems = 16;
// Units per second at distance factor 1, for the Doppler shift.
constexpr float kSpeedOfSound = 340.0f;

// A channel's generation, whether it is in use and its pause in one word, so that a pause check
// reads it without the system's lock, which the mixer holds for a whole block. Only
// PublishSlotState writes it (under the system's lock); copying a slot leaves the word as it is.
struct PublishedSlotState
{
    static constexpr uint64_t kPaused = 1;
    static constexpr uint64_t kInUse = 2;
    std::atomic<uint64_t> word{0};
    PublishedSlotState() = default;
    PublishedSlotState(const PublishedSlotState&) {}
    PublishedSlotState& operator=(const PublishedSlotState&) { return *this; }
};

struct ChannelSlot
{
    uint64_t generation = 1;
    bool inUse = false;
    bool paused = false;
    FmodSound* sound = nullptr;
    // A unit played as the channel's sound (FmodSystemPlayDSP): its read callback makes the
    // samples from silence. Null for sound channels.
    FmodDsp* playedDsp = nullptr;
    FmodChannelGroup* group = nullptr;
    float volume = 1.0f;
    float pan = 0.0f;
    float frequency = 0.0f;
    // This block's Doppler ratio: the channel reads its sound at frequency × doppler.
    float doppler = 1.0f;
    bool hasStart = false;
    bool hasEnd = false;
    uint64_t startClock = 0;
    uint64_t endClock = 0;
    // Frames into the sound, 32.32 fixed point.
    uint64_t position = 0;
    uint32_t mode = 0;
    FmodVector position3D = {0, 0, 0};
    FmodVector velocity3D = {0, 0, 0};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float audibility = 1.0f;
    bool muted = false;
    // Kept for what asks it back.
    int32_t priority = 128;
    float dopplerLevel = 1.0f;
    float coneInside = 360.0f;
    float coneOutside = 360.0f;
    float coneOutsideVolume = 1.0f;
    FmodVector coneOrientation = {0, 0, 1};
    float panLevel = 1.0f;
    float spread = 0.0f;
    FmodReverbChannelProperties reverb = {0, 0, 0, 0};
    FmodDsp* dsps = nullptr;
    void* userData = nullptr;
    uint64_t playOrder = 0;
    // The reading state of a compressed sample or a stream; null for samples.
    DecodeCursor* cursor = nullptr;
    PublishedSlotState published;
};

// Publishes the slot's generation, use and pause after any of them changed.
inline void PublishSlotState(ChannelSlot& slot)
{
    slot.published.word.store(slot.generation << 2 | (slot.inUse ? PublishedSlotState::kInUse : 0) |
                                  (slot.paused ? PublishedSlotState::kPaused : 0),
                              std::memory_order_release);
}
} // namespace audiokit

struct FmodDsp
{
    FmodSystem* system = nullptr;
    FmodDspDescription description = {};
    bool bypass = false;
    // An inactive unit is skipped like a bypassed one (its owner has no signal for it).
    bool active = true;
    FmodDsp* next = nullptr;
    // The chain's head pointer that holds the unit, null when it is in none.
    FmodDsp** chain = nullptr;
    FmodDsp* nextOfSystem = nullptr;
    // A built-in effect unit's type and state (KitEffects.cpp); 0 and null for the caller's units.
    int32_t type = 0;
    void* effect = nullptr;
};

// A 3D reverb: its place, distances, properties and whether it is active.
struct FmodReverb
{
    FmodSystem* system = nullptr;
    bool active = false;
    FmodVector position = {0, 0, 0};
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    FmodReverbProperties properties = {};
    FmodReverb* nextOfSystem = nullptr;
};

struct FmodSound
{
    FmodSystem* system = nullptr;
    uint32_t mode = 0;
    int32_t type = kFmodSoundTypeRaw;
    int32_t format = kFmodFormatPcm16;
    int32_t channels = 1;
    float frequency = 48000.0f;
    uint32_t frames = 0;
    int32_t bits = 16;
    int32_t kind = audiokit::kSoundSample;
    // Interleaved floats, frames × channels (samples).
    float* samples = nullptr;
    // A compressed sample's bytes.
    uint8_t* encoded = nullptr;
    uint32_t encodedSize = 0;
    audiokit::StreamState* stream = nullptr;
    // The creation record's user value; read from any thread, so never changed after creation.
    void* userData = nullptr;
    // The open lock: its buffer in the sound's format, and the byte range it covers.
    uint8_t* lockBuffer = nullptr;
    uint32_t lockOffset = 0;
    uint32_t lockLength = 0;
    FmodSound* nextOfSystem = nullptr;
};

struct FmodChannelGroup
{
    FmodSystem* system = nullptr;
    char name[64] = {};
    float volume = 1.0f;
    bool paused = false;
    FmodChannelGroup* parent = nullptr;
    FmodChannelGroup* firstChild = nullptr;
    FmodChannelGroup* nextSibling = nullptr;
    FmodDsp* dsps = nullptr;
    // The group's mix of one block, dsp buffer length × output channels.
    float* buffer = nullptr;
    // Whether a channel played into the group this block: a group nothing played into, with no
    // heard child and no units of its own, holds silence, which its parent need not add.
    bool heard = false;
    FmodChannelGroup* nextOfSystem = nullptr;
};

struct FmodSystem
{
    std::recursive_mutex lock;
    // The WAV file the mix is copied into (16-bit at the output's rate and channels); null for
    // none.
    std::FILE* capture = nullptr;
    uint64_t capturedFrames = 0;
    int32_t slot = -1;
    bool initialized = false;
    int32_t output = kFmodOutputAutoDetect;
    int32_t speakerMode = kFmodSpeakerModeStereo;
    int32_t outputChannels = 2;
    int32_t sampleRate = audiokit::kDefaultSampleRate;
    uint32_t dspBufferLength = audiokit::kDefaultDspBufferLength;
    int32_t dspBufferCount = audiokit::kDefaultDspBufferCount;
    bool dspBufferSizeSet = false;
    int32_t maxChannels = 0;
    uint32_t initFlags = 0;
    bool hasDriverData = false;
    FmodIosDriverData driverData = {};
    uint32_t streamBufferSize = 16384;
    uint32_t streamBufferUnit = kFmodTimeUnitRawBytes;
    int32_t driver = 0;
    FmodSystemCallback systemCallback = nullptr;
    Fmod3DRolloffCallback rolloffCallback = nullptr;
    float dopplerScale = 1.0f, distanceFactor = 1.0f, rolloffScale = 1.0f;
    FmodVector listenerPosition = {0, 0, 0}, listenerVelocity = {0, 0, 0};
    FmodVector listenerForward = {0, 0, 1}, listenerUp = {0, 1, 0};
    uint64_t clock = 0;
    uint64_t playCounter = 0;
    audiokit::ChannelSlot* channels = nullptr;
    FmodChannelGroup* master = nullptr;
    FmodChannelGroup* groups = nullptr;
    FmodSound* sounds = nullptr;
    FmodDsp* dsps = nullptr;
    FmodReverb* reverbs = nullptr;
    // Three blocks of dsp buffer length × kMaxMixChannels floats: a channel's own mix, its DSP
    // chain, and what the channels send into the 3D reverb.
    float* scratch[3] = {nullptr, nullptr, nullptr};
    // The reverb the 3D reverbs heard at the listener make up (KitEffects.cpp), null until one
    // is heard, and this block's scale of the channels' sends into it (0: none heard).
    void* reverbBus = nullptr;
    float reverbSend = 0.0f;
    uint32_t outputDevice = 0;
    int64_t lastUpdateNanoseconds = 0;
    // The streaming thread and the streams it fills. Lock order: the system's lock, then
    // `streamsLock`, then a stream's own; the streaming thread never takes the system's lock.
    std::mutex streamsLock;
    std::condition_variable streamsWake;
    std::thread* streamThread = nullptr;
    bool stopStreams = false;
    audiokit::StreamState* streams = nullptr;
};

namespace audiokit
{
// The system and slot a channel handle names, and the generation it carries; null for a handle
// of no live system. The caller compares the generation under the system's lock.
FmodSystem* ResolveChannel(FmodChannel* handle, ChannelSlot** slot, uint64_t* generation);
// The same without the registry's lock, for reads of a slot's published word only.
FmodSystem* ResolveChannelWithoutLock(FmodChannel* handle, ChannelSlot** slot, uint64_t* generation);
// A generation no handle has carried yet, in any system: a handle of a channel taken back, or
// of a system closed and started again, never names a later channel.
uint64_t NextChannelGeneration();
FmodChannel* ChannelHandle(const FmodSystem& system, int32_t index);
// Frees the slot's channel: its handle answers 36 from now on.
void ReleaseChannelSlot(FmodSystem& system, ChannelSlot& slot);
// Takes the slot at `index`, or with -1 the first free one or else the one played longest ago,
// releasing what it played; the slot is in use, paused as asked, in the master group. Under the
// system's lock.
int32_t TakeChannelSlot(FmodSystem& system, int32_t index, bool paused);
// Mixes `frames` (at most the dsp buffer length) into out, or into nothing when out is null.
// Hangs the child below the parent (out of its old parent).
void LinkChildGroup(FmodChannelGroup& parent, FmodChannelGroup& child);
void MixBlock(FmodSystem& system, uint32_t frames, float* out);
void MixFrames(FmodSystem& system, uint32_t frames, float* out);
// The capture file's header for what it holds so far.
void WriteCaptureHeader(FmodSystem& system);
void RegisterSystem(FmodSystem& system);
void UnregisterSystem(FmodSystem& system);
// The output's half of init and close.
FmodResult OpenOutput(FmodSystem& system);
void CloseOutput(FmodSystem& system);
int32_t CountSdlDrivers();

// Frees every 3D reverb of the system (KitEffects.cpp).
void FreeReverbs(FmodSystem& system);
// The 3D reverbs' weight at the listener: 1 within the inner distance, 0 beyond the outer or
// while inactive, linear between.
float ReverbWeight(const FmodReverb& reverb, const FmodVector& listener);
// Before a block is mixed: the reverbs heard at the listener morphed into the system's reverb;
// `reverbSend` is 0 when none is heard, and the send buffer is cleared otherwise.
void PrepareReverbBus(FmodSystem& system, uint32_t frames);
// After the channels: the reverb run over what they sent, added into `out` (the master mix).
void FinishReverbBus(FmodSystem& system, uint32_t frames, float* out);
void FreeReverbBus(FmodSystem& system);

// How a channel sounds this block (KitPlacement.cpp).
struct Placement
{
    float gain = 1.0f;
    float pan = 0.0f;
    bool threeD = false;
    float panLevel = 0.0f;
    // Rolloff × cone.
    float attenuation = 1.0f;
    // The direction to the sound in the listener's frame: its right and front shares.
    float x = 0.0f;
    float z = 0.0f;
    float halfSpread = 0.0f;
};
// Gains of each input channel into each output channel.
struct MixMatrix
{
    int32_t in = 1;
    int32_t out = 2;
    // Only channel i into output i.
    bool diagonal = false;
    float gains[kMaxMixChannels][kMaxMixChannels];
};
// The channel's volume, pan and 3D placement from the listener; sets its audibility and Doppler
// ratio.
Placement PlaceChannel(const FmodSystem& system, ChannelSlot& slot, FmodChannel* handle);
// A 2D channel's matrix is that of Placement{gain, pan}.
void BuildMixMatrix(const Placement& placement, int32_t in, int32_t out, MixMatrix& matrix);
// Adds `frames` frames of `in` through the matrix, scaled, into `out` from frame `at`.
void AddMixed(const float* in, float* out, uint32_t at, uint32_t frames, const MixMatrix& matrix, float scale);
// Frees a built-in effect unit's state (KitEffects.cpp); null is nothing.
void DeleteEffectUnit(void* effect);

// Streams and decoded channels (KitStream.cpp).
// Makes the sound a stream over the decoder (taken), filled before this returns and then kept
// full by the streaming thread.
FmodResult MakeStream(FmodSystem& system, FmodSound& sound, Decoder* decoder);
// Frees the sound's samples, encoded bytes and stream (its channels are gone already).
void FreeSoundData(FmodSystem& system, FmodSound& sound);
void StopStreamThread(FmodSystem& system);
// A channel of a compressed sample or a stream starts: its cursor (a stream is rewound when it
// played before).
FmodResult StartDecodedChannel(FmodSystem& system, ChannelSlot& slot);
void FreeChannelCursor(ChannelSlot& slot);
// Up to `frames` output frames of the channel at its frequency into `out` (sound channels
// interleaved); `ended` when the sound is over (a starving stream is not).
uint32_t ReadDecodedChannel(FmodSystem& system, ChannelSlot& slot, float* out, uint32_t frames, bool* ended);
FmodResult SeekDecodedChannel(ChannelSlot& slot, uint32_t frame);
} // namespace audiokit
