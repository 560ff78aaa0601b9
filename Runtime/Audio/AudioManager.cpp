/*
 * Owns the audio kit's system and runs it for the scene: it sets up output, groups and callbacks,
 * creates and plays sounds, and drives the registered components. Loading the settings starts the
 * kit, or restarts it when the speaker mode has changed; a shutdown first makes sources, clips,
 * filters and zones drop their kit objects, and a restart has them built again. Playing sources
 * sit in one list and paused ones in another, while a third holds those waiting to start at the
 * next frame update. Each frame starts the waiting sources, then updates listeners, sources and
 * reverb zones, and lets the kit process the result last. Pausing records the mixer clock, so that
 * scheduled starts and ends can be shifted by the paused time.
 */
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/audio_kit/AudioKitTesting.h"
#include "platform/script_runtime/Runtime.h"

namespace
{
const TransferMetaFlags kAudioVolumeMetaFlags = 0x800;
const int32_t kAudioKitChannels = 100;
const uint32_t kAudioStreamBufferBytes = 64000;
const int32_t kAudioClipScratchCount = 4096;

// The iOS session categories of the kit's driver data.
enum AudioSessionCategory : int32_t
{
    kAudioSessionAmbient = 1,
    kAudioSessionSoloAmbient = 2,
    kAudioSessionPlayAndRecord = 4
};

uint64_t ClockFromHalves(uint32_t high, uint32_t low)
{
    // The high half is widened before the shift; shifting it as 32 bits by 32 would be undefined.
    // High 1 and low 5 give 4294967301.
    return (uint64_t)high << 32 | low;
}

brevix::ArrayBase* NewScratchFloatArray(int32_t count)
{
    // Null when the script runtime is not running or its float class is not found, so callers must
    // accept a missing array.
    if (!brevix::IsInitialized())
        return nullptr;
    brevix::Class* single = brevix::FindClass("System", "Single");
    return single != nullptr ? brevix::NewArray(single, (uint64_t)std::max(count, 0)) : nullptr;
}

float* ScratchElements(brevix::ArrayBase* array)
{
    return reinterpret_cast<float*>(array->Data());
}

// Gives the kept array when the count matches, and otherwise a new one holding as many of the kept
// values as fit. With 4096 kept, a request for 1024 copies the first 1024 floats and one for 8192
// copies 4096. The new array does not replace the kept one and gets no handle here, so another
// odd-sized request allocates again. The kept array is shared: whoever asks for that size next
// gets the same memory.
brevix::ArrayBase* ScratchArrayFor(brevix::ArrayBase* cached, int32_t cachedCount, int32_t count)
{
    if (count == cachedCount)
        return cached;
    brevix::ArrayBase* array = NewScratchFloatArray(count);
    if (array != nullptr && cached != nullptr)
        std::memcpy(ScratchElements(array), ScratchElements(cached),
                    sizeof(float) * (size_t)std::min(std::max(count, 0), cachedCount));
    return array;
}

// Calls the member on every member of the list; the next node is taken first, so that a member
// may leave the list meanwhile.
template <class T>
void CallEach(const List<T>& list, void (Behaviour::*call)())
{
    for (ListNode<T>* node = list.Begin(); node != list.End();)
    {
        ListNode<T>* next = node->GetNext();
        (static_cast<Behaviour*>(node->GetOwner())->*call)();
        node = next;
    }
}

// Every loaded object of the class and its subclasses.
template <class T>
void ForEachLoaded(ClassID classID, void (*action)(T&))
{
    // The objects are gathered before the first action runs, so the loop walks its own array and
    // not the object registry.
    dynamic_array<Object*> objects;
    FindObjectsOfClass(classID, &objects, false);
    for (Object* object : objects)
        action(*static_cast<T*>(object));
}
} // namespace

AudioScratchArrays::AudioScratchArrays(int32_t clipCount, int32_t filterCount)
    : m_ClipArray(NewScratchFloatArray(clipCount)), m_ClipHandle(0), m_ClipCount(clipCount),
      m_FilterArray(NewScratchFloatArray(filterCount)), m_FilterHandle(0), m_FilterCount(filterCount)
{
    // The handles keep the arrays alive for the script collector, which does not see these native
    // pointers. A handle of 0 means that no array was made, and the destructor then has nothing to
    // free.
    if (m_ClipArray != nullptr)
        m_ClipHandle = brevix::GCHandleNew(m_ClipArray);
    if (m_FilterArray != nullptr)
        m_FilterHandle = brevix::GCHandleNew(m_FilterArray);
}

AudioScratchArrays::~AudioScratchArrays()
{
    if (m_ClipHandle != 0)
        brevix::GCHandleFree(m_ClipHandle);
    if (m_FilterHandle != 0)
        brevix::GCHandleFree(m_FilterHandle);
}

brevix::ArrayBase* AudioScratchArrays::GetClipArray(int32_t count)
{
    return ScratchArrayFor(m_ClipArray, m_ClipCount, count);
}

brevix::ArrayBase* AudioScratchArrays::GetFilterArray(int32_t count)
{
    return ScratchArrayFor(m_FilterArray, m_FilterCount, count);
}

// Picks the memory label from the low 16 bits of the kit's type; higher bits do not affect it.
// Allocation, reallocation and freeing all go through this mapping, so a block is freed under the
// label it was allocated with as long as the kit passes the same type.
MemoryLabel AudioKitMemoryLabel(uint32_t type)
{
    switch (type & 0xFFFF)
    {
    case kFmodMemoryStreamFile:
    case kFmodMemoryStreamDecode: return kMemFMODStream;
    case kFmodMemorySampleData: return kMemFMODSample;
    case kFmodMemoryDspBuffer: return kMemFMODExtraDSP;
    default: return kMemFMOD;
    }
}

void* AudioKitAlloc(uint32_t size, uint32_t type)
{
    return MallocWithLabel(size, 16, AudioKitMemoryLabel(type), 0, "", __LINE__);
}

void* AudioKitRealloc(void* block, uint32_t size, uint32_t type)
{
    return ReallocWithLabel(block, size, 16, AudioKitMemoryLabel(type), 0, "", __LINE__);
}

void AudioKitFree(void* block, uint32_t type)
{
    FreeWithLabel(block, AudioKitMemoryLabel(type));
}

// Answers the kit's notice that the audio devices changed by selecting driver 0 again. Other
// notices are accepted without action. With no driver left the current selection stays and success
// is returned; a failed switch is logged and its code handed back to the kit.
FmodResult AudioKitSystemCallback(FmodSystem* system, int32_t type, void* data1, void* data2)
{
    if (type != 0)
        return kFmodOk;
    int32_t drivers = 0;
    FmodResult result = FmodSystemGetNumDrivers(system, &drivers);
    if (result != kFmodOk || drivers == 0)
        return result;
    result = FmodSystemSetDriver(system, 0);
    if (result != kFmodOk)
        ErrorString(FormatString("Default audio device was changed, but the audio system failed to initialize it (%s). "
                                 "This may be because the audio device that Ormel was started on and the device "
                                 "switched to have different sampling rates or speaker configurations. To get sound "
                                 "back you can either adjust the sampling rate on the new device (on Windows using the "
                                 "control panel, on Mac via the Audio MIDI Setup application), switch back to the old "
                                 "device or restart Ormel.",
                                 FmodErrorString(result))
                        .c_str());
    return result;
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Volume(1.0f), m_CurrentVolume(1.0f), m_RolloffScale(1.0f), m_IsPaused(false),
      m_SpeedOfSound(347.0f), m_DopplerFactor(1.0f), m_System(nullptr), m_MasterGroup(nullptr),
      m_FXIgnoreVolume(nullptr), m_FXUseVolume(nullptr), m_NoFXIgnoreVolume(nullptr), m_NoFXUseVolume(nullptr),
      m_DefaultSpeakerMode(kFmodSpeakerModeStereo), m_AppliedSpeakerMode(kFmodSpeakerModeStereo), m_DriverCaps(0),
      m_DriverSpeakerMode(kFmodSpeakerModeStereo), m_DSPBufferSize(0), m_LastErrorCode(kFmodOk),
      m_ScratchArrays(nullptr), m_AccumulatedPauseTicks(0), m_PauseStartTicks(0), m_DisableAudio(false)
{
}

AudioManager::~AudioManager()
{
    // The kit objects go while the system still exists; ShutdownKit only closes the system, so the
    // handle itself is released afterwards.
    ShutdownKit();
    if (m_System != nullptr)
        FmodSystemRelease(m_System);
    m_System = nullptr;
    m_Sources.Clear();
    m_PausedSources.Clear();
    m_ScheduledSources.Clear();
    m_Listeners.Clear();
    m_ReverbZones.Clear();
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Reading and the other transfers always handle the four middle values; only the binary writer
    // leaves them out, for target platforms 18 and 20. The order of the calls is the order of the
    // fields in binary data, so it must not change.
    bool middleValues = true;
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        middleValues = transfer.GetTargetPlatform() != 18 && transfer.GetTargetPlatform() != 20;
    transfer.Transfer(m_Volume, "m_Volume", kAudioVolumeMetaFlags);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    if (middleValues)
    {
        transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    }
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}
ORMEL_IMPLEMENT_TRANSFER(AudioManager)

void AudioManager::RecordKitError(FmodResult code)
{
    m_LastErrorCode = code;
    m_LastErrorText = FmodErrorString(code);
}

bool AudioManager::CheckKit(FmodResult code, const char* message)
{
    if (code == kFmodOk)
        return true;
    RecordKitError(code);
    ErrorString((std::string(message) + m_LastErrorText).c_str());
    return false;
}

// Chooses driver, speaker mode and mixer buffer, then initialises the system. The order matters:
// the kit takes output type, speaker mode and buffer size only before FmodSystemInit. Apart from
// the driver query and the first speaker mode attempt, a failing step logs its message and ends
// the setup.
bool AudioManager::SetUpOutput()
{
    int32_t drivers = 0;
    if (!CheckKit(FmodSystemGetNumDrivers(m_System, &drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // A machine without a sound device still gets a working system, which mixes to no output, so
    // the rest of the audio code runs unchanged.
    if (drivers == 0 &&
        !CheckKit(FmodSystemSetOutput(m_System, kFmodOutputNoSound), "FMOD failed to initialize nosound device ... "))
        return false;
    int32_t driver = 0;
    FmodSystemGetDriver(m_System, &driver);
    uint32_t caps = 0;
    if (!CheckKit(FmodSystemGetDriverCaps(m_System, driver, &caps, nullptr, &m_DriverSpeakerMode),
                  "FMOD failed to get driver capabilities ... "))
        return false;
    m_DriverCaps = (int32_t)caps;

    // The matrix mode is the driver's business; any other mode above the driver's is lowered.
    const int32_t speakerMode = m_DriverSpeakerMode < m_DefaultSpeakerMode && m_DefaultSpeakerMode != kFmodSpeakerModeMatrix
                                    ? m_DriverSpeakerMode
                                    : m_DefaultSpeakerMode;
    m_AppliedSpeakerMode = speakerMode;
    FmodResult result = FmodSystemSetSpeakerMode(m_System, speakerMode);
    if (result != kFmodOk)
    {
        ErrorString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to "
                    "stereo.");
        // The result of the stereo attempt replaces the first one, so the check below fails only
        // if stereo is refused too.
        result = FmodSystemSetSpeakerMode(m_System, kFmodSpeakerModeStereo);
    }
    if (!CheckKit(result, "FMOD failed to set speaker mode ... "))
        return false;

    const uint32_t flags = HasCommandLineArgument("fmodprofiler") ? kFmodInitEnableProfile : kFmodInitNormal;
    FmodIosDriverData driverData = {};
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool recording = settings != nullptr && settings->prepareIOSForRecording;
    const bool overrideMusic = settings != nullptr && settings->overrideIPodMusic;
    // Recording wins over overriding the user's music. Mixing with other audio depends on the
    // override setting alone, so with both set the session is play-and-record without forced
    // mixing.
    driverData.sessionCategory = recording       ? kAudioSessionPlayAndRecord
                                 : overrideMusic ? kAudioSessionSoloAmbient
                                                 : kAudioSessionAmbient;
    driverData.forceMixWithOthers = overrideMusic ? 0 : 1;
    // A stored size of 0 leaves the kit's own buffer size in place; any other size is used with 4
    // buffers.
    if (m_DSPBufferSize != 0 &&
        !CheckKit(FmodSystemSetDSPBufferSize(m_System, (uint32_t)m_DSPBufferSize, 4), "FMOD failed to set DSP Buffer size ... "))
        return false;
    return CheckKit(FmodSystemInit(m_System, kAudioKitChannels, flags, &driverData), "FMOD failed to initialize ... ");
}

// Builds two branches under the master group: FX_IgnoreVol with FX_UseVol inside it, and
// NoFX_IgnoreVol with NoFX_UseVol inside it. Listener filters on FX_IgnoreVol thereby reach both
// FX groups and neither NoFX group. The listener volume is set on the two inner groups alone, so
// sounds placed directly in an outer group are not scaled by it.
bool AudioManager::CreateGroups()
{
    const char* const message = "FMOD failed to setup channel groups ... ";
    if (!CheckKit(FmodSystemGetMasterChannelGroup(m_System, &m_MasterGroup), message) ||
        !CheckKit(FmodSystemCreateChannelGroup(m_System, "FX_IgnoreVol", &m_FXIgnoreVolume), message) ||
        !CheckKit(FmodSystemCreateChannelGroup(m_System, "FX_UseVol", &m_FXUseVolume), message) ||
        !CheckKit(FmodSystemCreateChannelGroup(m_System, "NoFX_IgnoreVol", &m_NoFXIgnoreVolume), message) ||
        !CheckKit(FmodSystemCreateChannelGroup(m_System, "NoFX_UseVol", &m_NoFXUseVolume), message))
        return false;
    return CheckKit(FmodChannelGroupAddGroup(m_MasterGroup, m_FXIgnoreVolume), message) &&
           CheckKit(FmodChannelGroupAddGroup(m_FXIgnoreVolume, m_FXUseVolume), message) &&
           CheckKit(FmodChannelGroupAddGroup(m_MasterGroup, m_NoFXIgnoreVolume), message) &&
           CheckKit(FmodChannelGroupAddGroup(m_NoFXIgnoreVolume, m_NoFXUseVolume), message);
}

bool AudioManager::InitKit()
{
    const int32_t level =
        HasCommandLineArgument("fmoddebuglevel") ? std::atoi(GetFirstValueForCommandLineArgument("fmoddebuglevel").c_str()) : 0;
    FmodDebugSetLevel(level);
    if (m_System == nullptr)
    {
        // The kit accepts its memory functions only before the first system is created. After a
        // shutdown the system is closed but kept, so a restart skips this block and initialises
        // the same handle again.
        FmodMemoryInitialize(nullptr, 0, AudioKitAlloc, AudioKitRealloc, AudioKitFree, kFmodMemoryAll);
        if (!CheckKit(FmodSystemCreate(&m_System), "FMOD failed to initialize ... "))
            return false;
    }
    if (!SetUpOutput())
        return false;
    if (!CheckKit(FmodSystemSetStreamBufferSize(m_System, kAudioStreamBufferBytes, kFmodTimeUnitRawBytes),
                  "FMOD failed to initialize ... ") ||
        !CheckKit(FmodSystemSetCallback(m_System, AudioKitSystemCallback), "FMOD failed to setup system callbacks ... ") ||
        !CheckKit(FmodSystemSet3DRolloffCallback(m_System, AudioSourceRolloffCallback),
                  "FMOD failed to setup channel callbacks ... "))
        return false;
    if (!CreateGroups())
        return false;
    // Records the requested mode, even when SetUpOutput had to lower it. AfterLoad compares this
    // value with the setting; if the lowered mode stayed here, each later load would restart the
    // kit.
    m_AppliedSpeakerMode = m_DefaultSpeakerMode;
    // "-audiowav <file>": what the output mixes is also written to that WAV file (the headless
    // player's no-sound output included), so that a run can be listened to afterwards.
    if (HasCommandLineArgument("audiowav"))
    {
        const std::string path = GetFirstValueForCommandLineArgument("audiowav");
        const FmodResult result = FmodSystemSetOutputCapture(m_System, path.c_str());
        // A capture that cannot be opened is only logged; the kit counts as started without it.
        if (result != kFmodOk)
            ErrorString(("The mix cannot be written to \"" + path + "\": " + FmodErrorString(result)).c_str());
    }
    return true;
}

void AudioManager::ShutdownKit()
{
    if (m_System != nullptr)
    {
        // Sources let go first, because their channels play the sounds that the clips release
        // next. Units, reverbs and groups follow while the system is still open, and it is closed
        // last.
        ForEachLoaded<AudioSource>(kClassAudioSource, [](AudioSource& source) { source.ReleaseKitState(); });
        ForEachLoaded<AudioClip>(kClassAudioClip, [](AudioClip& clip) { clip.ReleaseSounds(); });
        // The filters' units go with the system; their source or listener makes them again.
        ForEachLoaded<AudioFilter>(kClassAudioFilter, [](AudioFilter& filter) { filter.ReleaseDsp(); });
        if (IAudioFilterScripts* scripts = GetAudioFilterScripts())
            scripts->ReleaseFilterUnits();
        ForEachLoaded<AudioReverbZone>(kClassAudioReverbZone, [](AudioReverbZone& zone) { zone.ReleaseReverb(); });
        for (FmodChannelGroup** group : {&m_FXIgnoreVolume, &m_NoFXIgnoreVolume, &m_FXUseVolume, &m_NoFXUseVolume})
        {
            if (*group != nullptr)
                FmodChannelGroupRelease(*group);
            *group = nullptr;
        }
        // The master group belongs to the system, so it is forgotten and not released like the
        // four groups made here.
        m_MasterGroup = nullptr;
        FmodSystemClose(m_System);
    }
    // The filter array's length comes from the buffer size and channel counts of the kit that was
    // just shut down; GetScratchArrays makes new arrays with the new values when next asked.
    delete m_ScratchArrays;
    m_ScratchArrays = nullptr;
}

// Shuts the kit down, starts it with the present settings and rebuilds what hung on it. Clips come
// back before the sources that play them. Listeners and zones are taken from the registration
// lists, so those that are not registered stay untouched until they are added. The class test
// guards the casts, because the nodes only promise a Behaviour.
void AudioManager::RestartKit()
{
    ShutdownKit();
    InitKit();
    ForEachLoaded<AudioClip>(kClassAudioClip, [](AudioClip& clip) { clip.ReloadAfterRestart(); });
    if (IAudioFilterScripts* scripts = GetAudioFilterScripts())
        scripts->RestoreFiltersAfterRestart();
    // Sources rebuild their kit state from their settings when they load again; registered
    // listeners hang their filters in again and registered zones make their reverbs again.
    ForEachLoaded<AudioSource>(kClassAudioSource, [](AudioSource& source) { source.AfterLoad(kAfterLoadDefault); });
    for (ListNode<Behaviour>* node = m_Listeners.Begin(); node != m_Listeners.End(); node = node->GetNext())
        if (node->GetOwner()->GetClassID() == kClassAudioListener)
            static_cast<AudioListener*>(node->GetOwner())->AttachFilters();
    for (ListNode<Behaviour>* node = m_ReverbZones.Begin(); node != m_ReverbZones.End(); node = node->GetNext())
        if (node->GetOwner()->GetClassID() == kClassAudioReverbZone)
            static_cast<AudioReverbZone*>(node->GetOwner())->Activate();
}

void AudioManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The first load starts the kit, and a load that finds a system goes straight to the
    // comparison below. When no system could be created there are no groups to set, so the method
    // ends, and a later load tries again.
    if (m_System == nullptr)
    {
        InitKit();
        m_IsPaused = false;
        if (m_System == nullptr)
            return;
    }
    if (m_DefaultSpeakerMode != m_AppliedSpeakerMode)
    {
        RestartKit();
        if (m_System == nullptr)
            return;
    }
    // The stored volume replaces whatever SetListenerVolume had set at run time.
    m_CurrentVolume = m_Volume;
    FmodChannelGroupSetVolume(m_FXUseVolume, m_CurrentVolume);
    FmodChannelGroupSetVolume(m_NoFXUseVolume, m_CurrentVolume);
    FmodSystemSet3DSettings(m_System, m_DopplerFactor, 1.0f, m_RolloffScale);
}

// The mixer's position in output samples since the system started. It is 0 both without a system
// and when the query fails, so a caller cannot tell these from a clock at its very beginning.
uint64_t AudioManager::GetDSPClock() const
{
    uint32_t high = 0;
    uint32_t low = 0;
    if (m_System == nullptr || FmodSystemGetDSPClock(m_System, &high, &low) != kFmodOk)
        return 0;
    return ClockFromHalves(high, low);
}

int32_t AudioManager::GetOutputSampleRate() const
{
    int32_t rate = 0;
    if (m_System != nullptr)
        FmodSystemGetSoftwareFormat(m_System, &rate, nullptr, nullptr, nullptr);
    return rate;
}

// Starts the sources queued by ScheduleSource: each gets its start tick, if it has one, then its
// pause state, and moves to the playing or paused list.
void AudioManager::StartScheduledSources()
{
    // Most frames start no source: the mixer's clock is not asked for.
    if (m_ScheduledSources.IsEmpty())
        return;
    // Read once for the whole pass, so sources queued in the same frame with the same relative
    // delay start on the same sample.
    const uint64_t clock = GetDSPClock();
    for (ListNode<AudioSource>* node = m_ScheduledSources.Begin(); node != m_ScheduledSources.End();)
    {
        ListNode<AudioSource>* next = node->GetNext();
        AudioSource& source = *node->GetOwner();
        FmodChannel* channel = source.GetChannel();
        if (source.m_ScheduledStartValue != 0.0)
        {
            const double rate = (double)GetOutputSampleRate();
            const double value = source.m_ScheduledStartValue;
            // A positive value is a time on the clock in seconds, moved on by all time spent
            // paused; a negative one is a delay from now. At 48000 Hz, 2.0 with 24000 paused ticks
            // gives tick 120000, and -0.5 gives the present clock plus 24000. Zero skips this
            // block and sets no start tick.
            const uint64_t start = value > 0.0 ? (uint64_t)(value * rate) + m_AccumulatedPauseTicks
                                               : (uint64_t)(-value * rate) + clock;
            // The tick is set before the channel is released below; a channel already running
            // could sound ahead of its time.
            FmodChannelSetDelay(channel, kFmodDelayDspClockStart, (uint32_t)(start >> 32), (uint32_t)start);
            source.m_HasScheduledStart = true;
        }
        // The source's own pause always holds, while the manager's pause spares sources that
        // ignore the listener's pause.
        const bool paused = source.m_OwnPaused || (m_IsPaused && !source.m_IgnoreListenerPause);
        FmodChannelSetPaused(channel, paused);
        ListSource(source, paused);
        node = next;
    }
    // The scheduled nodes are separate from those ListSource moves, so the queue is emptied here.
    // Otherwise these sources would be started again on the next frame.
    while (!m_ScheduledSources.IsEmpty())
        m_ScheduledSources.Begin()->RemoveFromList();
}

void AudioManager::Update()
{
    if (m_System == nullptr)
        return;
    // Listeners run before sources, so that sources work with this frame's listener position. The
    // kit's own update comes last and takes in all that was set during the frame. Paused sources
    // are in another list and get no update.
    StartScheduledSources();
    CallEach(m_Listeners, &Behaviour::Update);
    CallEach(m_Sources, &Behaviour::Update);
    CallEach(m_ReverbZones, &Behaviour::Update);
    FmodSystemUpdate(m_System);
}

void AudioManager::FixedUpdate()
{
    if (m_System == nullptr)
        return;
    // Only components move in the fixed step. The kit itself is updated once per frame in Update,
    // which passes these changes on.
    CallEach(m_Listeners, &Behaviour::FixedUpdate);
    CallEach(m_Sources, &Behaviour::FixedUpdate);
}

void AudioManager::SetPause(bool pause)
{
    // A repeated pause must not get through: it would overwrite the start tick and lose the time
    // already spent paused.
    if (pause == m_IsPaused)
        return;
    m_IsPaused = pause;
    const uint64_t clock = GetDSPClock();
    if (pause)
    {
        m_PauseStartTicks = clock;
        for (ListNode<AudioSource>* node = m_Sources.Begin(); node != m_Sources.End();)
        {
            // The next node is taken first, because ListSource moves the present one to the paused
            // list.
            ListNode<AudioSource>* next = node->GetNext();
            AudioSource& source = *node->GetOwner();
            if (source.IsPlayingOnKit())
            {
                source.m_OwnPaused = true;
                FmodChannelSetPaused(source.GetChannel(), true);
                ListSource(source, true);
            }
            // One-shots are paused on each listed source, including one whose main channel is not
            // playing and which therefore stays in this list.
            source.SetOneShotsPaused(true);
            node = next;
        }
        return;
    }
    const uint64_t pausedTicks = clock - m_PauseStartTicks;
    // Pausing at tick 48000 and resuming at 72000 adds 24000. The sum also shifts positive start
    // values that are scheduled later, in StartScheduledSources.
    m_AccumulatedPauseTicks += pausedTicks;
    for (ListNode<AudioSource>* node = m_PausedSources.Begin(); node != m_PausedSources.End();)
    {
        ListNode<AudioSource>* next = node->GetNext();
        AudioSource& source = *node->GetOwner();
        // Played again with start value 0: the paused channel resumes.
        source.m_OwnPaused = false;
        FmodChannel* channel = source.GetChannel();
        FmodChannelSetPaused(channel, false);
        ListSource(source, false);
        if (source.m_HasScheduledStart || source.m_HasScheduledEnd)
            for (int32_t type : {(int32_t)kFmodDelayDspClockStart, (int32_t)kFmodDelayDspClockEnd})
            {
                uint32_t high = 0;
                uint32_t low = 0;
                // Both halves at zero mean that no tick is set; adding the pause would turn that
                // into a real start or end.
                if (FmodChannelGetDelay(channel, type, &high, &low) != kFmodOk || (high == 0 && low == 0))
                    continue;
                // With 24000 paused ticks, a start set for tick 96000 moves to 120000, keeping its
                // distance from the moment of the pause.
                const uint64_t moved = ClockFromHalves(high, low) + pausedTicks;
                FmodChannelSetDelay(channel, type, (uint32_t)(moved >> 32), (uint32_t)moved);
            }
        node = next;
    }
    // Runs after the paused sources have returned to this list, so their one-shots resume too.
    for (ListNode<AudioSource>* node = m_Sources.Begin(); node != m_Sources.End(); node = node->GetNext())
        node->GetOwner()->SetOneShotsPaused(false);
}

// Changes the volume in use but not the stored setting, which the next AfterLoad brings back.
// Without a system the call has no effect, not even on the current volume.
void AudioManager::SetListenerVolume(float volume)
{
    if (m_System == nullptr)
        return;
    FmodChannelGroupSetVolume(m_FXUseVolume, volume);
    FmodChannelGroupSetVolume(m_NoFXUseVolume, volume);
    m_CurrentVolume = volume;
}

FmodResult AudioManager::SetListenerAttributes(const FmodVector& position, const FmodVector& velocity,
                                               const FmodVector& up, const FmodVector& forward)
{
    if (m_System == nullptr)
        return kFmodOk;
    // The kit expects forward before up, the reverse of this method's own parameter order.
    return FmodSystemSet3DListenerAttributes(m_System, 0, &position, &velocity, &forward, &up);
}

// A source has one node for both lists, so it is listed as either playing or paused.
void AudioManager::ListSource(AudioSource& source, bool paused)
{
    (paused ? m_PausedSources : m_Sources).PushBack(source.m_Node);
}

// Only queues the source; the next Update starts it. The separate node lets a source wait here
// while it is still in the playing or paused list.
void AudioManager::ScheduleSource(AudioSource& source, double startValue)
{
    source.m_ScheduledStartValue = startValue;
    m_ScheduledSources.PushBack(source.m_ScheduledNode);
}

// Both nodes are unlinked, so a source removed while it waits for its start is not reached by the
// next frame's pass.
void AudioManager::RemoveSource(AudioSource& source)
{
    source.m_Node.RemoveFromList();
    source.m_ScheduledNode.RemoveFromList();
}

void AudioManager::AddListener(ListNode<Behaviour>& listener)
{
    m_Listeners.PushBack(listener);
}

void AudioManager::RemoveListener(ListNode<Behaviour>& listener)
{
    listener.RemoveFromList();
}

void AudioManager::AddReverbZone(ListNode<Behaviour>& zone)
{
    m_ReverbZones.PushBack(zone);
}

void AudioManager::RemoveReverbZone(ListNode<Behaviour>& zone)
{
    zone.RemoveFromList();
}

// Returns 1, the fixed step, when the object or any ancestor has a rigid body, and 2, the frame,
// otherwise. A listener on a child of a moving body thus follows the steps in which physics moves
// it. An object without a transform is judged by its own components, and null gives 2.
int AudioManager::GetUpdateMode(Ormel::GameObject* gameObject)
{
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return gameObject != nullptr && gameObject->QueryComponent(kClassRigidbody) != nullptr ? 1 : 2;
    for (; transform != nullptr; transform = transform->GetParent())
        if (transform->GetGameObject() != nullptr && transform->GetGameObject()->QueryComponent(kClassRigidbody) != nullptr)
            return 1;
    return 2;
}

FmodSound* AudioManager::CreateSoundWithFileCallbacks(const void* nameOrData, bool threeD, int32_t soundType,
                                                      int32_t format, int32_t frequency, int32_t channels, bool stream,
                                                      bool compressed)
{
    if (m_System == nullptr)
        return nullptr;
    FmodCreateSoundExInfo info = {};
    info.cbsize = (int32_t)sizeof(info);
    info.decodeBufferSize = 16384;
    info.suggestedSoundType = soundType;
    info.format = format;
    info.defaultFrequency = frequency;
    info.numChannels = channels;
    // The same pointer goes to the kit as the sound's name and as user data, so the web file
    // callbacks can find the request behind it.
    info.userData = const_cast<void*>(nameOrData);
    // The kit reads the download through the web file callbacks, opened with the request.
    info.userOpen = WebStreamOpen;
    info.userClose = WebStreamClose;
    info.userRead = WebStreamRead;
    info.userSeek = WebStreamSeek;
    uint32_t mode = threeD ? kFmodSoftware | kFmod3D : kFmodSoftware | kFmod2D;
    mode |= soundType == kFmodSoundTypeMpeg ? kFmodMpegSearch : kFmodIgnoreTags;
    mode |= kFmod3DCustomRolloff | kFmodLoopNormal;
    if (soundType == kFmodSoundTypeRaw)
        mode |= kFmodOpenRaw;
    // A stream is decoded while it plays. Otherwise the whole sound is loaded, kept compressed or
    // decoded to samples. Accurate time is asked for only on fully loaded MPEG data, since finding
    // the exact length means scanning the entire file.
    if (stream)
        mode |= kFmodCreateStream;
    else
    {
        mode |= compressed ? kFmodCreateCompressedSample : kFmodCreateSample;
        if (soundType == kFmodSoundTypeMpeg)
            mode |= kFmodAccurateTime;
    }
    FmodSound* sound = nullptr;
    const FmodResult result = FmodSystemCreateSound(m_System, static_cast<const char*>(nameOrData), mode, &info, &sound);
    if (result != kFmodOk)
    {
        RecordKitError(result);
        return nullptr;
    }
    // The sound is made with the loop flag but handed out with looping off, so a caller that wants
    // a loop must switch it on.
    FmodSoundSetMode(sound, kFmodLoopOff);
    return sound;
}

FmodSound* AudioManager::CreateSound(const char* pathOrData, FmodCreateSoundExInfo& info, uint32_t mode, bool hardware)
{
    if (m_System == nullptr)
        return nullptr;
    const char* name = pathOrData;
    std::u16string wide;
    // With any of these flags the pointer is memory, user data or already UTF-16, and must reach
    // the kit unconverted. The converted text lives until the method returns, long enough for both
    // creation attempts.
    if ((mode & (kFmodOpenMemoryPoint | kFmodUnicode | kFmodOpenMemory | kFmodOpenUser)) == 0)
    {
        // A path: the kit takes it as UTF-16 with two zero units after it.
        wide = brevix::Utf8ToUtf16(pathOrData != nullptr ? pathOrData : "");
        wide.push_back(0);
        wide.push_back(0);
        name = reinterpret_cast<const char*>(wide.c_str());
        mode |= kFmodUnicode;
    }
    if ((mode & kFmodCreateStream) != 0)
    {
        // MPEG streams are first tried through the audio queue type. The info belongs to the
        // caller, who sees the changed type and policy afterwards.
        if (info.suggestedSoundType == kFmodSoundTypeMpeg)
            info.suggestedSoundType = kFmodSoundTypeAudioQueue;
        info.audioQueuePolicy = hardware ? 0 : 1;
    }
    FmodSound* sound = nullptr;
    FmodResult result = FmodSystemCreateSound(m_System, name, mode, &info, &sound);
    // A format refusal gets one more attempt as plain MPEG, which covers files the audio queue
    // will not take. Other errors are not retried.
    if (result == kFmodErrFormat)
    {
        info.suggestedSoundType = kFmodSoundTypeMpeg;
        result = FmodSystemCreateSound(m_System, name, mode, &info, &sound);
    }
    if (result != kFmodOk)
    {
        RecordKitError(result);
        return nullptr;
    }
    FmodSoundSetMode(sound, kFmodLoopOff);
    return sound;
}

FmodChannel* AudioManager::PlaySound(FmodSound* sound, uint32_t pausedFlag)
{
    if (m_System == nullptr)
        return nullptr;
    FmodChannel* channel = nullptr;
    // The index -1 lets the kit pick a free channel. Only the lowest bit of the flag counts, so 2
    // does not pause, and while the manager is paused each new channel starts paused.
    const FmodResult result = FmodSystemPlaySound(m_System, -1, sound, (pausedFlag & 1) != 0 || m_IsPaused, &channel);
    if (result != kFmodOk)
    {
        RecordKitError(result);
        return nullptr;
    }
    return channel;
}

// Makes the shared arrays on first use and keeps them until ShutdownKit. The filter array holds
// one mixer block at the larger channel count: 1024 samples with 6 output and 2 input channels
// make 6144 floats. Without a system its length is 0.
AudioScratchArrays& AudioManager::GetScratchArrays()
{
    if (m_ScratchArrays == nullptr)
    {
        uint32_t length = 0;
        int32_t outputChannels = 0;
        int32_t inputChannels = 0;
        if (m_System != nullptr)
        {
            FmodSystemGetDSPBufferSize(m_System, &length, nullptr);
            FmodSystemGetSoftwareFormat(m_System, nullptr, nullptr, &outputChannels, &inputChannels);
        }
        m_ScratchArrays =
            new AudioScratchArrays(kAudioClipScratchCount, (int32_t)length * std::max(outputChannels, inputChannels));
    }
    return *m_ScratchArrays;
}

ORMEL_IMPLEMENT_CLASS(AudioManager, InitializeAudioModule, nullptr, CleanupAudioModule);
