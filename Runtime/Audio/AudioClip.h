#pragma once
// The sound asset: the encoded or raw bytes of one sound with what the audio kit needs to open
// them, and the kit sound made from them. A clip decides whether the kit decodes it into a
// sample, keeps it compressed or streams it, hands out paused channels to whoever plays it
// (one kit stream per simultaneous play of a streamed clip), and offers its samples as floats.
// Besides clips read from serialized files there are clips fed by a web download (the kit
// reads the download through the web file callbacks, while it arrives when streamed) and clips
// whose samples a script's reader produces (the PCM callbacks).
//
// Threads: the loading thread prepares a clip read there (AfterLoadThreaded); the kit's
// streaming thread calls the web file callbacks and the PCM callbacks; everything else runs on
// the main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "platform/audio_kit/AudioKit.h"
#include "platform/script_runtime/Domain.h"
#include "platform/script_runtime/Runtime.h"

class WWW;

class AudioClip : public NamedObject
{
    ORMEL_DECLARE_OBJECT(AudioClip, NamedObject)
    ORMEL_DECLARE_SERIALIZE(AudioClip)
public:
    // "m_Stream": how the data is kept.
    enum LoadKind
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreamFromResource = 2
    };

    // One kit stream of a streamed clip and the channel now playing it (null when none).
    struct ClipInstance
    {
        FmodSound* sound;
        FmodChannel* channel;
        // The source the channel was made for (0 for none): told when its channel is taken.
        InstanceID owner;
    };

    explicit AudioClip(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AudioClip() override;

    // Prepares the sound unless the loading thread did (mode bit 0x2).
    void AfterLoad(AfterLoadMode mode) override;
    void AfterLoadThreaded() override;

    bool PrepareSound();
    void ReleaseSounds();
    // A paused channel playing the clip, 3D or 2D as the clip is; null when the kit gives none.
    // A streamed clip's instance remembers the source it plays for, which hears `ChannelEnded`
    // when a later play takes the instance over.
    FmodChannel* CreateChannel(InstanceID owner = 0);
    bool ReadyToPlay();
    void Set3D(bool threeD);

    // A clip whose samples the script object's reader gives: always true.
    bool InitScriptStream(const std::string& name, uint32_t frames, int32_t channels, int32_t frequency, bool threeD,
                          bool stream);
    void FindPCMCallbacks();
    // A clip playing the download; false, reported, for a type that cannot be found or played so.
    bool InitFromWebRequest(WWW* request, bool stream, bool compressed, int32_t soundType);
    bool InitFromMemory(const uint8_t* bytes, size_t size, bool threeD, bool hardware, int32_t streamMode,
                        bool external, int32_t soundType, int32_t format);
    void ReloadAfterRestart();

    // Interleaved samples; `frames` frames from the frame `offset`.
    void SetData(const float* samples, uint32_t frames, uint32_t offset);
    void GetData(float* samples, uint32_t frames, uint32_t offset);

    uint32_t GetSampleCount() const;
    float GetLengthSeconds() const;
    int32_t GetChannelCount() const { return m_Channels; }
    int32_t GetFrequency() const { return m_Frequency; }
    int32_t GetBitsPerSample() const { return m_BitsPerSample; }

    uint32_t ComputeSoundMode() const;
    FmodCreateSoundExInfo BuildCreateInfo();

    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    int32_t GetFormat() const { return m_Format; }
    void SetFormat(int32_t format) { m_Format = format; }
    bool Is3D() const { return m_3D; }
    bool GetUseHardware() const { return m_UseHardware; }
    void SetUseHardware(bool hardware) { m_UseHardware = hardware; }
    int32_t GetStreamMode() const { return m_Stream; }
    void SetStreamMode(int32_t mode) { m_Stream = mode; }
    const dynamic_array<uint8_t>& GetAudioData() const { return m_AudioData; }
    void SetAudioData(const uint8_t* bytes, size_t size) { m_AudioData.assign(bytes, bytes + size); }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    uint64_t GetResourceOffset() const { return m_ResourceOffset; }
    uint64_t GetResourceSize() const { return m_ResourceSize; }
    void SetResource(const std::string& path, uint64_t offset, uint64_t size);
    FmodSound* GetSound() const { return m_Sound; }
    int32_t GetLoadState() const { return m_LoadState; }
    const std::vector<ClipInstance>& GetInstances() const { return m_Instances; }
    bool IsScriptStream() const { return m_IsScriptStream; }
    WWW* GetWebRequest() const { return m_WebRequest; }
    bool IsWebStreamed() const { return m_WebStreamed; }

    // The clip whose kit sound it is (the sound's user value); null for another sound.
    static AudioClip* FromSound(FmodSound* sound);
    // The script reader methods, captured by FindPCMCallbacks (IAudioClipScripts).
    const brevix::Method* GetPCMReaderMethod() const { return m_PCMReaderMethod; }
    const brevix::Method* GetPCMSetPositionMethod() const { return m_PCMSetPositionMethod; }
    brevix::Domain* GetScriptDomain() const { return m_ScriptDomain; }
    void SetPCMCallbacks(brevix::Domain* domain, const brevix::Method* reader, const brevix::Method* setPosition);

private:
    // The error naming the clip and the length the kit refused to decode whole.
    void ReportTooLong() const;
    FmodSound* CreateSoundForSource();
    bool IsStreamMode(uint32_t mode) const { return (mode & kFmodCreateStream) != 0; }
    FmodChannel* AcquireStreamChannel(InstanceID owner);
    // Both sample operations: the stream refusal and the lock; false when the call ends there.
    bool LockSamples(uint32_t frames, uint32_t offset, const char* streamMessage, void** first, void** second,
                     uint32_t* firstLength, uint32_t* secondLength);

    int32_t m_Frequency;
    int32_t m_Type;
    int32_t m_Format;
    int32_t m_Channels;
    bool m_3D;
    bool m_UseHardware;
    int32_t m_BitsPerSample;
    dynamic_array<uint8_t> m_AudioData;
    int32_t m_Stream;
    uint64_t m_ResourceOffset;
    uint64_t m_ResourceSize;
    std::string m_ResourcePath;
    bool m_IsScriptStream;
    uint32_t m_ScriptStreamSamples;
    bool m_ScriptStreamIsStream;
    WWW* m_WebRequest;
    bool m_IsExternal;
    FmodSound* m_Sound;
    int32_t m_LoadState;
    brevix::Domain* m_ScriptDomain;
    const brevix::Method* m_PCMReaderMethod;
    const brevix::Method* m_PCMSetPositionMethod;
    std::vector<ClipInstance> m_Instances;
    bool m_WebStreamed;
    bool m_WebCompressed;
};

// The sound type of a file extension (ASCII letters compared without case): "ogg" 14, "mp2"
// and "mp3" 13, "wav" 20, "it" 10, "xm" 21, "s3m" 17, "mod" 12, anything else 0.
int32_t AudioTypeFromExtension(const std::string& extension);
// The whole text taken as an extension names a type other than 0 and 14.
bool IsSupportedAudioFile(const std::string& text);

// A web clip's opening of its download, made per opening and freed at its close.
struct WebStreamHandle
{
    WWW* request;
    uint32_t position;
    uint32_t size;
};

// The kit's file callbacks over a web request (the name they are opened with).
FmodResult WebStreamOpen(const char* name, int32_t unicode, uint32_t* fileSize, void** handle, void** userData);
FmodResult WebStreamClose(void* handle, void* userData);
FmodResult WebStreamRead(void* handle, void* buffer, uint32_t size, uint32_t* read, void* userData);
FmodResult WebStreamSeek(void* handle, uint32_t position, void* userData);

// The kit's PCM callbacks of a script-filled clip: they call the clip's script reader and
// position methods; always 0.
FmodResult ScriptPCMReadCallback(FmodSound* sound, void* data, uint32_t bytes);
FmodResult ScriptPCMSetPositionCallback(FmodSound* sound, int32_t subSound, uint32_t position, uint32_t unit);
