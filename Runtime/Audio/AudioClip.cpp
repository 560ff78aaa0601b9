/*
 * Turns a clip's stored bytes, resource range, web download or script reader into a kit sound, and
 * plays and edits that sound. CreateSoundForSource makes the sound from the fields through
 * ComputeSoundMode and BuildCreateInfo, and PrepareSound then writes back the format, rate and 3D
 * flag the kit found. CreateChannel picks a way to play from the same mode bits: a shared sample,
 * a pool of streams in m_Instances, or a sound opened again per play. Because m_AudioData is
 * dropped once the kit has its own copy, preparing such a clip a second time needs its bytes
 * loaded again.
 */
#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/WebRequest/WWW.h"

namespace audioclip_detail
{
const TransferMetaFlags kClipFieldMetaFlags = 16;

// The sound types kept as compressed samples when the clip keeps its data in memory.
bool KeptCompressed(int32_t type)
{
    switch (type)
    {
    case kFmodSoundTypeAiff:
    case kFmodSoundTypeIt:
    case kFmodSoundTypeMod:
    case kFmodSoundTypeMpeg:
    case kFmodSoundTypeS3m:
    case kFmodSoundTypeWav:
    case kFmodSoundTypeXm:
    case kFmodSoundTypeXma: return true;
    default: return false;
    }
}

// For these types the kit scans the data when it opens it, since a tracker song or a variable-rate
// MPEG file has no dependable length to read up front. Without the scan, lengths and seek
// positions would be estimates.
bool NeedsAccurateTime(int32_t type)
{
    return type == kFmodSoundTypeIt || type == kFmodSoundTypeMod || type == kFmodSoundTypeMpeg ||
           type == kFmodSoundTypeS3m || type == kFmodSoundTypeXm;
}

void ClipMessage(const std::string& text, uint32_t mode, InstanceID instanceID)
{
    ReportLogMessage(text.c_str(), 0, __FILE__, __LINE__, mode, instanceID, 0);
}

// The format must take one %s and then one %lld, in that order, because nothing checks it against
// the arguments. Text beyond 511 characters is cut off, still terminated.
std::string Format(const char* format, const char* text, long long value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), format, text, value);
    return buffer;
}

// What a float sample stores in each PCM format, clamped to [-1, 1] and saturated: 1.0 gives
// the largest value, not the most negative one that a plain conversion would wrap it to.
void StoreSample(float value, int32_t format, uint8_t* at)
{
    // NaN becomes 0 here because std::clamp lets it through and converting it to an integer is
    // undefined. The work is done in double so that the 32-bit scale keeps its low bits.
    const double v = std::isnan(value) ? 0.0 : std::clamp((double)value, -1.0, 1.0);
    switch (format)
    {
    case kFmodFormatPcm8: at[0] = (uint8_t)(int8_t)std::clamp((long)(v * 128.0), -128l, 127l); break;
    case kFmodFormatPcm16:
    {
        const int16_t s = (int16_t)std::clamp((long)(v * 32768.0), -32768l, 32767l);
        std::memcpy(at, &s, 2);
        break;
    }
    case kFmodFormatPcm24:
    {
        // The three bytes go out lowest first: 0.5 gives 4194304, which is 0x400000, stored as 00
        // 00 40.
        const int32_t s = (int32_t)std::clamp((long)(v * 8388608.0), -8388608l, 8388607l);
        at[0] = (uint8_t)s;
        at[1] = (uint8_t)(s >> 8);
        at[2] = (uint8_t)(s >> 16);
        break;
    }
    case kFmodFormatPcm32:
    {
        // Full scale is 2147483648, one more than an int32_t holds, and long is 32 bits on some
        // platforms, so the value passes through long long before it is clamped.
        const int32_t s = (int32_t)std::clamp((long long)(v * 2147483648.0), (long long)INT32_MIN, (long long)INT32_MAX);
        std::memcpy(at, &s, 4);
        break;
    }
    case kFmodFormatPcmFloat: std::memcpy(at, &value, 4); break;
    default: break;
    }
}

// The reverse of StoreSample. Integer formats divide by the same power of two, so a PCM8 sample
// stored from 1.0 as 127 comes back as 127/128, about 0.992. The wider formats are read with
// memcpy because the address need not be aligned for the type.
float LoadSample(const uint8_t* at, int32_t format)
{
    switch (format)
    {
    case kFmodFormatPcm8: return (float)(int8_t)at[0] * (1.0f / 128.0f);
    case kFmodFormatPcm16:
    {
        int16_t s;
        std::memcpy(&s, at, 2);
        return (float)s * (1.0f / 32768.0f);
    }
    case kFmodFormatPcm24:
        // The bytes are placed in the top 24 bits and shifted down again so that the sign bit
        // spreads: FF FF FF becomes 0xFFFFFF00, then -1, rather than 16777215.
        return (float)((int32_t)((uint32_t)at[0] << 8 | (uint32_t)at[1] << 16 | (uint32_t)at[2] << 24) >> 8) *
               (1.0f / 8388608.0f);
    case kFmodFormatPcm32:
    {
        int32_t s;
        std::memcpy(&s, at, 4);
        // A float cannot hold every 32-bit integer, so the scaling is done in double and rounding
        // happens once, at the end.
        return (float)((double)s * (1.0 / 2147483648.0));
    }
    default:
    {
        float s;
        std::memcpy(&s, at, 4);
        return s;
    }
    }
}

// Relies on the kit's PCM formats being numbered in a row from PCM8 to PCMFloat. SetData and
// GetData ask this before converting, which keeps other formats out of LoadSample's default
// branch, where the bytes are read as a float.
bool IsSampleFormat(int32_t format)
{
    return format >= kFmodFormatPcm8 && format <= kFmodFormatPcmFloat;
}
} // namespace audioclip_detail

// The text is compared whole, so "WAV" matches but ".wav" does not: callers strip the dot first.
int32_t AudioTypeFromExtension(const std::string& extension)
{
    std::string lower = extension;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    const struct
    {
        const char* extension;
        int32_t type;
    } kTypes[] = {{"ogg", kFmodSoundTypeOggVorbis}, {"mp2", kFmodSoundTypeMpeg}, {"mp3", kFmodSoundTypeMpeg},
                  {"wav", kFmodSoundTypeWav},       {"it", kFmodSoundTypeIt},    {"xm", kFmodSoundTypeXm},
                  {"s3m", kFmodSoundTypeS3m},       {"mod", kFmodSoundTypeMod}};
    for (const auto& known : kTypes)
        if (lower == known.extension)
            return known.type;
    return kFmodSoundTypeUnknown;
}

// Ogg Vorbis has a type of its own yet is turned down here, in line with InitFromWebRequest, which
// refuses it too.
bool IsSupportedAudioFile(const std::string& text)
{
    const int32_t type = AudioTypeFromExtension(text);
    return type != kFmodSoundTypeUnknown && type != kFmodSoundTypeOggVorbis;
}

// Type and format 0 mean "not known yet", which PrepareSound replaces with what the kit detects.
// Load state 3 stands until a sound has been made, when it becomes 0.
AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Frequency(0), m_Type(0), m_Format(0), m_Channels(0), m_3D(true), m_UseHardware(false),
      m_BitsPerSample(0), m_AudioData(kMemAudioData), m_Stream(kDecompressOnLoad), m_ResourceOffset(0),
      m_ResourceSize(0), m_IsScriptStream(false), m_ScriptStreamSamples(0), m_ScriptStreamIsStream(true),
      m_WebRequest(nullptr), m_IsExternal(false), m_Sound(nullptr), m_LoadState(3), m_ScriptDomain(nullptr),
      m_PCMReaderMethod(nullptr), m_PCMSetPositionMethod(nullptr), m_WebStreamed(false), m_WebCompressed(false)
{
}

AudioClip::~AudioClip()
{
    // The sounds go before the web request: a streamed sound reads the download through a plain
    // pointer to the request, and the reference released below is what this clip holds to keep it
    // alive.
    ReleaseSounds();
    if (m_WebRequest != nullptr)
    {
        // Others may still hold the request, so its link back to this clip is cut before the clip
        // goes away.
        m_WebRequest->m_AudioClipLink = nullptr;
        m_WebRequest->Release();
        m_WebRequest = nullptr;
    }
}

// The order of the calls is the layout of the data, so a field moved or added here changes what
// existing data means to the reader. The two early returns mark layouts that end differently from
// the common one.
template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        const int target = transfer.GetTargetPlatform();
        if (target == 18 || target == 20)
        {
            // These players take the length and the 3D flag instead of the kit's description.
            uint32_t frames = GetSampleCount();
            // The length comes from the kit sound, so a clip without one writes 0 frames.
            transfer.Transfer(frames, "m_Length");
            transfer.Transfer(m_3D, "m_3D");
            if (target == 20)
                transfer.Align();
            transfer.Transfer(m_AudioData, "m_AudioData");
            transfer.Align();
            return;
        }
    }
    transfer.Transfer(m_Format, "m_Format", audioclip_detail::kClipFieldMetaFlags);
    transfer.Transfer(m_Type, "m_Type", audioclip_detail::kClipFieldMetaFlags);
    transfer.Transfer(m_3D, "m_3D", audioclip_detail::kClipFieldMetaFlags);
    transfer.Transfer(m_UseHardware, "m_UseHardware", audioclip_detail::kClipFieldMetaFlags);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", audioclip_detail::kClipFieldMetaFlags);
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // For a streamed clip the data may hold a size and an offset in place of the sample bytes.
        // The reader resolves them to a file range, which SetResource records, and the non-empty
        // path then makes ComputeSoundMode choose streaming. When there is no streamed image the
        // bytes follow inline and are read below as for other clips. On both ways out the active
        // image is cleared, so that later reads do not go to it.
        if (m_Stream == kStreamFromResource)
        {
            CachedReader& reader = transfer.GetCachedReader();
            reader.SetActiveResourceImage(kResourceImageStreamed);
            const bool hasImage = reader.GetActiveResourceImage() != nullptr;
            if (hasImage)
            {
                uint32_t size = 0;
                uint32_t offset = 0;
                transfer.Transfer(size, "size");
                transfer.Transfer(offset, "offset");
                StreamedResource resource;
                reader.GetStreamedResource(offset, size, resource);
                reader.ClearActiveResourceImage();
                SetResource(resource.path, resource.offset, resource.size);
                m_AudioData.clear_dealloc();
                return;
            }
            reader.ClearActiveResourceImage();
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(AudioClip)

void AudioClip::SetResource(const std::string& path, uint64_t offset, uint64_t size)
{
    m_ResourcePath = path;
    m_ResourceOffset = offset;
    m_ResourceSize = size;
}

void AudioClip::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The loading thread has already prepared this clip through AfterLoadThreaded. A second
    // PrepareSound would release that sound and, for a decoded clip whose m_AudioData is already
    // dropped, find nothing to make a new one from.
    if ((mode & kAfterLoadThreaded) != 0)
        return;
    PrepareSound();
}

void AudioClip::AfterLoadThreaded()
{
    Super::AfterLoadThreaded();
    PrepareSound();
}

// When there are instances, m_Sound is one of their sounds, so it is released through the list and
// not once more on its own. Channels are stopped before the sounds they play are released. Calling
// this with nothing open does no harm.
void AudioClip::ReleaseSounds()
{
    if (!m_Instances.empty())
    {
        for (ClipInstance& instance : m_Instances)
        {
            if (instance.channel != nullptr)
                FmodChannelStop(instance.channel);
            if (instance.sound != nullptr)
                FmodSoundRelease(instance.sound);
        }
        m_Instances.clear();
    }
    else if (m_Sound != nullptr)
        FmodSoundRelease(m_Sound);
    m_Sound = nullptr;
}

// The order of the tests decides: a web clip comes first, then a script clip, then a resource
// range, and m_Stream counts only for bytes held in memory. For example, an MPEG clip set to
// kCompressedInMemory becomes a compressed sample, while an Ogg Vorbis one is streamed from memory
// because KeptCompressed does not list it. A clip marked kStreamFromResource whose bytes were read
// inline is handled like kCompressedInMemory.
uint32_t AudioClip::ComputeSoundMode() const
{
    uint32_t mode = m_3D ? 0x4008052u : 0x400804Au;
    if (m_IsExternal)
        mode |= kFmodCreateStream;
    else if (m_IsScriptStream)
        mode |= m_ScriptStreamIsStream ? (kFmodOpenUser | kFmodCreateStream) : kFmodOpenUser;
    else if (!m_ResourcePath.empty())
        mode |= kFmodCreateStream;
    else if (m_Stream == kCompressedInMemory || m_Stream == kStreamFromResource)
        mode |= audioclip_detail::KeptCompressed(m_Type) ? (kFmodOpenMemory | kFmodCreateCompressedSample)
                                                         : (kFmodOpenMemory | kFmodCreateStream);
    else
        mode |= kFmodOpenMemory;
    if (audioclip_detail::NeedsAccurateTime(m_Type))
        mode |= kFmodAccurateTime;
    return mode;
}

FmodCreateSoundExInfo AudioClip::BuildCreateInfo()
{
    FmodCreateSoundExInfo info = {};
    info.cbsize = (int32_t)sizeof(info);
    info.suggestedSoundType = m_Type;
    info.format = m_Format;
    info.length = (uint32_t)std::min<size_t>(m_AudioData.size(), UINT32_MAX);
    info.defaultFrequency = m_Frequency;
    info.numChannels = m_Channels;
    // FromSound reads this value back, which is how the PCM callbacks get from a kit sound to its
    // clip.
    info.userData = this;
    if (m_IsScriptStream)
    {
        // The length is in bytes, 4 per float: 2 channels of 44100 frames give 352800. The product
        // is taken in 64 bits and held at the 32-bit maximum so that a huge request cannot wrap to
        // a small one.
        info.length = (uint32_t)std::min<uint64_t>((uint64_t)m_Channels * m_ScriptStreamSamples * 4, UINT32_MAX);
        info.pcmReadCallback = ScriptPCMReadCallback;
        info.pcmSetPositionCallback = ScriptPCMSetPositionCallback;
    }
    else if (!m_ResourcePath.empty())
    {
        info.length = (uint32_t)std::min<uint64_t>(m_ResourceSize, UINT32_MAX);
        info.fileOffset = (uint32_t)std::min<uint64_t>(m_ResourceOffset, UINT32_MAX);
    }
    return info;
}

// Must run right after the refused creation, since the numbers come from the kit's record of a
// refusal. The limit counts samples over all channels: 134217728 samples are 67108864 frames in
// stereo. A negative channel count is taken as 0, as it would turn into a huge unsigned factor.
void AudioClip::ReportTooLong() const
{
    uint64_t frames = 0;
    int32_t channels = 0;
    FmodSoundGetRefusedLength(&frames, &channels);
    char text[512];
    std::snprintf(text, sizeof(text),
                  "The audio clip \"%s\" is too long to decode whole: %llu frames of %d channel(s), %llu samples "
                  "(at most %llu)",
                  GetName(), (unsigned long long)frames, (int)channels,
                  (unsigned long long)(frames * (uint64_t)std::max(channels, 0)), (unsigned long long)(1ull << 27));
    audioclip_detail::ClipMessage(text, kLogModeError, GetInstanceID());
}

// Returns a sound the caller must store and release, or null when there is no manager, no data yet
// or the kit refuses. It does not touch m_Sound or m_Instances.
FmodSound* AudioClip::CreateSoundForSource()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    if (m_IsExternal)
    {
        // A download that is not streamed has to be complete before it is opened. A streamed one
        // may be opened while it arrives, and the file callbacks report when bytes are lacking.
        if (!m_WebStreamed && (m_WebRequest == nullptr || !m_WebRequest->IsDone()))
            return nullptr;
        return manager->CreateSoundWithFileCallbacks(m_WebRequest, m_3D, m_Type, m_Format, m_Frequency, m_Channels,
                                                     m_WebStreamed, m_WebCompressed);
    }
    FmodCreateSoundExInfo info = BuildCreateInfo();
    const uint32_t mode = ComputeSoundMode();
    const char* name;
    std::string scriptName;
    if (m_IsScriptStream)
    {
        scriptName = GetName();
        name = scriptName.c_str();
    }
    else if (!m_ResourcePath.empty())
        name = m_ResourcePath.c_str();
    else if (!m_AudioData.empty())
        name = reinterpret_cast<const char*>(m_AudioData.data());
    else
        return nullptr;
    FmodSound* sound = manager->CreateSound(name, info, mode, m_UseHardware);
    if (sound == nullptr && manager->GetLastKitErrorCode() == kFmodErrTooLong)
        ReportTooLong();
    // Only a stream reads the bytes while it plays; the kit holds its own copy of the rest.
    if (sound != nullptr && !m_IsScriptStream && m_ResourcePath.empty() && !IsStreamMode(mode))
        m_AudioData.clear_dealloc();
    return sound;
}

// Releases what the clip had before making the new sound, so a failure leaves the clip with no
// sound at all. On success the fields are brought in line with what the kit opened.
bool AudioClip::PrepareSound()
{
    ReleaseSounds();
    FmodSound* sound = CreateSoundForSource();
    if (sound == nullptr)
        return false;
    m_Sound = sound;
    m_LoadState = 0;
    // Taken before m_Type is filled in below, because the mode depends on the type and must match
    // the one the sound was just opened with.
    const uint32_t mode = ComputeSoundMode();
    // The new stream becomes the first entry of the pool that AcquireStreamChannel serves from.
    // Hardware streams and streamed downloads stay out, since CreateChannel opens those again for
    // each play.
    if (IsStreamMode(mode) && !m_UseHardware && !(m_IsExternal && m_WebStreamed))
        m_Instances.push_back({m_Sound, nullptr, 0});
    int32_t type = 0;
    int32_t format = 0;
    FmodSoundGetFormat(m_Sound, &type, &format, &m_Channels, &m_BitsPerSample);
    // A type or format that was set beforehand is kept; a 0 takes the kit's answer.
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    float frequency = 0.0f;
    FmodSoundGetDefaults(m_Sound, &frequency);
    m_Frequency = (int32_t)frequency;
    uint32_t soundMode = 0;
    FmodSoundGetMode(m_Sound, &soundMode);
    m_3D = (soundMode & kFmod3D) != 0;
    // A hardware stream was opened here just to learn its format, rate and 3D flag. CreateChannel
    // opens it again when it is played, so m_Sound is null until then and the length queries give
    // 0.
    if (m_UseHardware && IsStreamMode(mode))
    {
        FmodSoundRelease(m_Sound);
        m_Sound = nullptr;
        m_Instances.clear();
    }
    return true;
}

// Meant to be asked repeatedly: a web clip without a sound tries again on each call until its
// download can be opened. For other clips the answer is true even if they have no sound, and
// CreateChannel then returns null.
bool AudioClip::ReadyToPlay()
{
    if (!m_IsExternal || m_LoadState == 0)
        return true;
    PrepareSound();
    m_LoadState = m_Sound != nullptr ? 0 : 3;
    return m_Sound != nullptr;
}

// A channel copies its mode from the sound when it starts, so channels already made have to be
// changed one by one.
void AudioClip::Set3D(bool threeD)
{
    m_3D = threeD;
    const uint32_t mode = threeD ? kFmod3D : kFmod2D;
    if (m_Sound != nullptr)
        FmodSoundSetMode(m_Sound, mode);
    for (ClipInstance& instance : m_Instances)
        if (instance.channel != nullptr)
            FmodChannelSetMode(instance.channel, mode);
}

// One kit stream can serve one play at a time, so an idle instance is reused and a new stream
// opened when none is free. With three overlapping plays the first takes the instance from
// PrepareSound and the other two add one each; a fourth play after one has ended reuses that one.
FmodChannel* AudioClip::AcquireStreamChannel(InstanceID owner)
{
    AudioManager* manager = GetAudioManagerPtr();
    for (ClipInstance& instance : m_Instances)
    {
        bool paused = false;
        bool playing = false;
        // A paused channel counts as taken, because channels are handed out paused and not yet
        // started. A query that fails means the handle is stale, so the instance is free.
        if (instance.channel != nullptr &&
            ((FmodChannelGetPaused(instance.channel, &paused) == kFmodOk && paused) ||
             (FmodChannelIsPlaying(instance.channel, &playing) == kFmodOk && playing)))
            continue;
        // The channel ended or was stopped, so the kit no longer knows whose it was: the
        // instance does.
        Object* previous = instance.channel != nullptr ? PPtrToObject(instance.owner) : nullptr;
        // The owner is looked up by id because the source may have been destroyed meanwhile, and
        // its class is checked before the cast. This has to come before the new channel overwrites
        // the old one, which is what the source is told about.
        if (previous != nullptr && previous->GetClassID() == kClassAudioSource)
            static_cast<AudioSource*>(previous)->ChannelEnded(instance.channel);
        FmodChannel* channel = nullptr;
        if (FmodSystemPlaySound(manager->GetKitSystem(), -1, instance.sound, true, &channel) == kFmodOk &&
            channel != nullptr)
        {
            instance.channel = channel;
            instance.owner = owner;
            return channel;
        }
    }
    FmodSound* sound = CreateSoundForSource();
    if (sound == nullptr)
        return nullptr;
    m_Sound = sound;
    FmodChannel* channel = manager->PlaySound(sound, 1);
    if (channel == nullptr)
    {
        // Kept: ReleaseSounds lets it go with the others.
        m_Instances.push_back({sound, nullptr, 0});
        return nullptr;
    }
    m_Instances.push_back({sound, channel, owner});
    return channel;
}

FmodChannel* AudioClip::CreateChannel(InstanceID owner)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    const uint32_t mode = ComputeSoundMode();
    FmodChannel* channel = nullptr;
    // Anything that is not a stream is decoded or compressed sample data, which the kit can play
    // on many channels at once, so one m_Sound serves all plays.
    if (!IsStreamMode(mode))
    {
        if (m_Sound != nullptr)
            channel = manager->PlaySound(m_Sound, 1);
    }
    else if (m_IsExternal && m_WebStreamed)
    {
        // A streamed download is opened afresh so that it plays from its beginning. The clip keeps
        // a single sound for this, so a new play ends the one before it.
        if (m_Sound != nullptr)
            FmodSoundRelease(m_Sound);
        m_Sound = CreateSoundForSource();
        if (m_Sound != nullptr)
            channel = manager->PlaySound(m_Sound, 1);
    }
    else if (!m_UseHardware)
        channel = AcquireStreamChannel(owner);
    else
    {
        // Hardware streams are also limited to one sound, replaced at each play. The bytes are
        // still there to open again because m_AudioData is kept for streams.
        if (m_Sound != nullptr)
            FmodSoundRelease(m_Sound);
        FmodCreateSoundExInfo info = BuildCreateInfo();
        m_Sound = nullptr;
        if (!m_ResourcePath.empty())
            m_Sound = manager->CreateSound(m_ResourcePath.c_str(), info, mode, true);
        else if (!m_AudioData.empty())
            m_Sound = manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), info, mode, true);
        if (m_Sound != nullptr)
            channel = manager->PlaySound(m_Sound, 1);
    }
    if (channel != nullptr)
        FmodChannelSetMode(channel, m_3D ? kFmod3D : kFmod2D);
    return channel;
}

bool AudioClip::InitFromMemory(const uint8_t* bytes, size_t size, bool threeD, bool hardware, int32_t streamMode,
                               bool external, int32_t soundType, int32_t format)
{
    m_3D = threeD;
    m_UseHardware = hardware;
    m_Stream = streamMode;
    m_IsExternal = external;
    m_Type = soundType;
    m_Format = format;
    // The bytes are copied, so the caller may free its buffer afterwards. The result tells whether
    // the kit could open them.
    m_AudioData.assign(bytes, bytes + size);
    return PrepareSound();
}

void AudioClip::ReloadAfterRestart()
{
    // These clips still hold what is needed to open their sound again. A decoded clip gave up its
    // bytes in CreateSoundForSource, so it has to be read from disk once more.
    if (!m_AudioData.empty() || m_IsScriptStream || m_IsExternal || !m_ResourcePath.empty())
    {
        PrepareSound();
        return;
    }
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->ReloadFromDisk(this);
}

// Counts frames, not single samples: one second of stereo at 44100 Hz gives 44100. No sound or a
// failed query gives 0.
uint32_t AudioClip::GetSampleCount() const
{
    uint32_t frames = 0;
    if (m_Sound == nullptr || FmodSoundGetLength(m_Sound, &frames, kFmodTimeUnitPcm) != kFmodOk)
        return 0;
    return frames;
}

float AudioClip::GetLengthSeconds() const
{
    uint32_t milliseconds = 0;
    if (m_Sound == nullptr || FmodSoundGetLength(m_Sound, &milliseconds, kFmodTimeUnitMs) != kFmodOk)
        return 0.0f;
    return (float)milliseconds / 1000.0f;
}

// After true the caller must hand the same four values to FmodSoundUnlock; after false nothing is
// locked. The range may come back in two parts when it runs past the end of the sound, the second
// continuing from the start.
bool AudioClip::LockSamples(uint32_t frames, uint32_t offset, const char* streamMessage, void** first, void** second,
                            uint32_t* firstLength, uint32_t* secondLength)
{
    if (m_Sound == nullptr)
        return false;
    uint32_t mode = 0;
    FmodSoundGetMode(m_Sound, &mode);
    if (IsStreamMode(mode))
    {
        audioclip_detail::ClipMessage(streamMessage, kLogModeError, GetInstanceID());
        return false;
    }
    // Stereo 16-bit has 4 bytes per frame, so offset 1000 and 500 frames lock 2000 bytes from byte
    // 4000. The products are 64-bit, and one that exceeds 32 bits is reported as an invalid
    // parameter instead of wrapping to a wrong place.
    const uint64_t frameBytes = (uint64_t)m_Channels * (uint64_t)(m_BitsPerSample / 8);
    const uint64_t byteOffset = (uint64_t)offset * frameBytes;
    const uint64_t byteLength = (uint64_t)frames * frameBytes;
    const FmodResult result =
        byteOffset > UINT32_MAX || byteLength > UINT32_MAX
            ? kFmodErrInvalidParam
            : FmodSoundLock(m_Sound, (uint32_t)byteOffset, (uint32_t)byteLength, first, second, firstLength, secondLength);
    if (result != kFmodOk)
    {
        audioclip_detail::ClipMessage(FmodErrorString(result), kLogModeError, GetInstanceID());
        return false;
    }
    return true;
}

// The array must hold frames times channels floats.
void AudioClip::SetData(const float* samples, uint32_t frames, uint32_t offset)
{
    if (m_Sound == nullptr)
        return;
    const uint32_t count = GetSampleCount();
    // The sum is 64-bit so that it cannot wrap. With 1000 frames in the clip, offset 900 and 300
    // frames give an excess of 200, and 100 frames are written.
    if ((uint64_t)offset + frames > count)
    {
        const uint64_t excess = (uint64_t)offset + frames - count;
        audioclip_detail::ClipMessage(audioclip_detail::Format("Data too long to fit the audioclip: %s. %lld sample(s) discarded",
                                                               GetName(), (long long)excess),
                                      kLogModeWarning, GetInstanceID());
        frames = offset < count ? count - offset : 0;
    }
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstLength = 0;
    uint32_t secondLength = 0;
    if (!LockSamples(frames, offset, "Cannot set data on streamed sample", &first, &second, &firstLength, &secondLength))
        return;
    const uint32_t sampleBytes = (uint32_t)(m_BitsPerSample / 8);
    if (audioclip_detail::IsSampleFormat(m_Format) && sampleBytes > 0)
    {
        // The index runs on from the first region into the second, so the two parts take
        // consecutive samples. A leftover smaller than one sample is not touched.
        size_t at = 0;
        for (auto [region, length] : {std::pair<void*, uint32_t>{first, firstLength}, {second, secondLength}})
            for (uint32_t byte = 0; region != nullptr && byte + sampleBytes <= length; byte += sampleBytes)
                audioclip_detail::StoreSample(samples[at++], m_Format, static_cast<uint8_t*>(region) + byte);
    }
    FmodSoundUnlock(m_Sound, first, second, firstLength, secondLength);
}

void AudioClip::GetData(float* samples, uint32_t frames, uint32_t offset)
{
    if (m_Sound == nullptr)
        return;
    const uint32_t count = GetSampleCount();
    if (frames > count)
    {
        audioclip_detail::ClipMessage(audioclip_detail::Format("Data longer than the AudioClip: %s. %lld sample(s) copied",
                                                               GetName(), (long long)count),
                                      kLogModeWarning, GetInstanceID());
        frames = count;
    }
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstLength = 0;
    uint32_t secondLength = 0;
    if (!LockSamples(frames, offset, "Cannot get data from streamed sample", &first, &second, &firstLength,
                     &secondLength))
        return;
    const uint32_t sampleBytes = (uint32_t)(m_BitsPerSample / 8);
    // The caller's array is sized for what it asked, so if the kit locked more than that nothing
    // is copied and a warning tells the surplus in bytes.
    const uint64_t asked = (uint64_t)frames * (uint64_t)m_Channels * sampleBytes;
    if ((uint64_t)firstLength + secondLength > asked)
    {
        char text[128];
        std::snprintf(text, sizeof(text), "Array can not hold the number of samples (%d)",
                      (int)((uint64_t)firstLength + secondLength - asked));
        audioclip_detail::ClipMessage(text, kLogModeWarning, GetInstanceID());
    }
    else if (!audioclip_detail::IsSampleFormat(m_Format) || sampleBytes == 0)
        audioclip_detail::ClipMessage("Conversion from this format NOT supported", kLogModeError, GetInstanceID());
    else
    {
        size_t at = 0;
        for (auto [region, length] : {std::pair<void*, uint32_t>{first, firstLength}, {second, secondLength}})
            for (uint32_t byte = 0; region != nullptr && byte + sampleBytes <= length; byte += sampleBytes)
                samples[at++] = audioclip_detail::LoadSample(static_cast<uint8_t*>(region) + byte, m_Format);
    }
    // Reached from all three branches above, so the lock is given back even when nothing was
    // copied.
    FmodSoundUnlock(m_Sound, first, second, firstLength, secondLength);
}

AudioClip* AudioClip::FromSound(FmodSound* sound)
{
    void* user = nullptr;
    if (sound == nullptr || FmodSoundGetUserData(sound, &user) != kFmodOk)
        return nullptr;
    return static_cast<AudioClip*>(user);
}

ORMEL_IMPLEMENT_CLASS(AudioClip, nullptr, nullptr, nullptr);
