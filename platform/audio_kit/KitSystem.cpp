// The system: drivers, output, speaker mode, buffers, init and close, 3D settings, the
// listener, callbacks, the clock and the per-frame update.

#include <SDL.h>

#include <chrono>
#include <cstring>

#include "platform/audio_kit/KitInternal.h"

namespace
{
using audiokit::InjectedFailure;

// The system is configured, started, driven and torn down here, with its recursive lock shared
// between API calls and the output callback. Output, speaker mode and buffer size can be changed
// only before FmodSystemInit, which allocates by them and opens the output last. From then on the
// mixer is run by SDL's callback, or for the no-sound output by FmodSystemUpdate or
// FmodSystemMixNoSound. FmodSystemClose undoes init but keeps sounds and effects, which
// FmodSystemRelease frees. The macro opens most calls: it refuses a null system, returns an
// injected failure before anything changes, then holds the lock until the function returns.
#define KIT_CHECK_SYSTEM(system, operation)                    \
    if ((system) == nullptr)                                   \
        return kFmodErrInvalidParam;                           \
    if (FmodResult injected = InjectedFailure(operation))      \
        return injected;                                       \
    std::lock_guard<std::recursive_mutex> hold((system)->lock)

// The steady clock does not jump when the machine's time is set, so the difference between two
// readings is real elapsed time.
int64_t KitNowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Walks the flat list of the system's groups, not the parent links, so the shape of the tree does
// not matter. The master group is on that list too and is freed with the rest.
void FreeGroupTree(FmodSystem& system)
{
    for (FmodChannelGroup* group = system.groups; group != nullptr;)
    {
        FmodChannelGroup* next = group->nextOfSystem;
        audiokit::KitFree(group->buffer, kFmodMemoryDspBuffer);
        audiokit::KitDelete(group);
        group = next;
    }
    system.groups = nullptr;
    system.master = nullptr;
}

// Returns a group that is on the system's list but has no parent yet; FmodSystemCreateChannelGroup
// links it below the master. On failure nothing is left behind and the list is unchanged.
FmodChannelGroup* NewGroup(FmodSystem& system, const char* name)
{
    FmodChannelGroup* group = audiokit::KitNew<FmodChannelGroup>();
    if (group == nullptr)
        return nullptr;
    group->system = &system;
    // A null name becomes an empty one. A longer name is cut, and the last byte is never written
    // here.
    std::strncpy(group->name, name != nullptr ? name : "", sizeof(group->name) - 1);
    // Sized by the buffer length of the moment, which is one reason why that length may not change
    // once the system is initialized.
    group->buffer = static_cast<float*>(audiokit::KitAllocate(
        sizeof(float) * system.dspBufferLength * audiokit::kMaxMixChannels, kFmodMemoryDspBuffer));
    if (group->buffer == nullptr)
    {
        audiokit::KitDelete(group);
        return nullptr;
    }
    // Linked only after both allocations have succeeded, so the list never holds a group without a
    // buffer.
    group->nextOfSystem = system.groups;
    system.groups = group;
    return group;
}
} // namespace

namespace audiokit
{
int32_t CountSdlDrivers()
{
    // Sound is heard only in a window; a headless run (no video, or the offscreen driver) has
    // no device to play on.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    const char* video = SDL_GetCurrentVideoDriver();
    if (video == nullptr || std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0)
        return 0;
    // Audio has to be initialized before SDL can list devices. It is started here if need be and
    // left running for OpenOutput, which makes the same test.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    const int count = SDL_GetNumAudioDevices(0);
    // SDL cannot always list devices, but opens the default one.
    return count < 0 ? 1 : count;
}

namespace
{
// Called by SDL on its own audio thread. It waits for the system's lock, so an API call that holds
// the lock for long delays the sound.
void SDLCALL KitOutputCallback(void* user, Uint8* stream, int bytes)
{
    FmodSystem& system = *static_cast<FmodSystem*>(user);
    // SDL gives the size in bytes: 8192 bytes of stereo floats are 8192 / (4 * 2) = 1024 frames.
    const uint32_t frames = (uint32_t)bytes / (uint32_t)(sizeof(float) * system.outputChannels);
    std::lock_guard<std::recursive_mutex> hold(system.lock);
    MixFrames(system, frames, reinterpret_cast<float*>(stream));
}
} // namespace

FmodResult OpenOutput(FmodSystem& system)
{
    if (system.output == kFmodOutputNoSound)
    {
        // No device is opened. Time is counted from here, so the first update does not mix the
        // time that passed before init.
        system.lastUpdateNanoseconds = KitNowNanoseconds();
        return kFmodOk;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return kFmodErrOutputInit;
    SDL_AudioSpec wanted = {};
    wanted.freq = system.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = (Uint8)system.outputChannels;
    // The cast loses nothing for a length set through FmodSystemSetDSPBufferSize, whose limit of
    // 32768 fits in 16 bits.
    wanted.samples = (Uint16)system.dspBufferLength;
    wanted.callback = KitOutputCallback;
    wanted.userdata = &system;
    SDL_AudioSpec obtained = {};
    // The last 0 allows no change of format, so SDL converts where the hardware differs and the
    // mixer can rely on float samples, its own rate and its own channel count. The null name asks
    // for the default device.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0)
        return kFmodErrOutputInit;
    system.outputDevice = device;
    // SDL opens a device paused; the callback starts with this call.
    SDL_PauseAudioDevice(device, 0);
    return kFmodOk;
}

// Must not be called with the system's lock held while a device is open: the callback that is
// waited for may itself be waiting for that lock.
void CloseOutput(FmodSystem& system)
{
    if (system.outputDevice != 0)
    {
        // Closing waits for the output thread's callback to return.
        SDL_CloseAudioDevice(system.outputDevice);
        system.outputDevice = 0;
    }
}
} // namespace audiokit

// The level has no effect; the call only reports a failure injected under its name.
FmodResult FmodDebugSetLevel(int32_t level)
{
    (void)level;
    return InjectedFailure("FmodDebugSetLevel");
}

FmodResult FmodSystemCreate(FmodSystem** system)
{
    if (system == nullptr)
        return kFmodErrInvalidParam;
    *system = nullptr;
    if (FmodResult injected = InjectedFailure("FmodSystemCreate"))
        return injected;
    FmodSystem* created = audiokit::KitNew<FmodSystem>();
    if (created == nullptr)
        return kFmodErrMemory;
    audiokit::RegisterSystem(*created);
    // A negative slot after registering means that no place was found for the system, which is
    // reported as a lack of memory.
    if (created->slot < 0)
    {
        audiokit::KitDelete(created);
        return kFmodErrMemory;
    }
    *system = created;
    return kFmodOk;
}

FmodResult FmodSystemRelease(FmodSystem* system)
{
    if (system == nullptr)
        return kFmodErrInvalidParam;
    if (FmodResult injected = InjectedFailure("FmodSystemRelease"))
        return injected;
    // Close comes first because it frees the channels' cursors and stops the streaming thread,
    // both of which use the streams and encoded bytes of the sounds freed next.
    FmodSystemClose(system);
    for (FmodSound* sound = system->sounds; sound != nullptr;)
    {
        // Read before the sound is deleted, since the link lies inside it. The effects below are
        // walked in the same way.
        FmodSound* next = sound->nextOfSystem;
        audiokit::FreeSoundData(*system, *sound);
        audiokit::KitDelete(sound);
        sound = next;
    }
    for (FmodDsp* dsp = system->dsps; dsp != nullptr;)
    {
        FmodDsp* next = dsp->nextOfSystem;
        audiokit::DeleteEffectUnit(dsp->effect);
        audiokit::KitDelete(dsp);
        dsp = next;
    }
    audiokit::FreeReverbs(*system);
    audiokit::UnregisterSystem(*system);
    // The lock is part of the system, so it is not held here, and no other thread may be inside a
    // call on this system by now.
    audiokit::KitDelete(system);
    return kFmodOk;
}

FmodResult FmodSystemGetNumDrivers(FmodSystem* system, int32_t* count)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGetNumDrivers");
    if (count == nullptr)
        return kFmodErrInvalidParam;
    int32_t testCount;
    uint32_t caps;
    int32_t mode;
    // A count of 0 or more replaces the real devices, so a test can also ask for a machine without
    // any. Only a negative count lets SDL be asked.
    audiokit::TestDrivers(testCount, caps, mode);
    *count = testCount >= 0 ? testCount : audiokit::CountSdlDrivers();
    return kFmodOk;
}

FmodResult FmodSystemSetOutput(FmodSystem* system, int32_t output)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSetOutput");
    // The output is chosen and opened in FmodSystemInit, so a change after that would leave the
    // open device and the setting at odds.
    if (system->initialized)
        return kFmodErrInitialized;
    if (output != kFmodOutputAutoDetect && output != kFmodOutputSdl && output != kFmodOutputNoSound)
        return kFmodErrInvalidParam;
    system->output = output;
    return kFmodOk;
}

FmodResult FmodSystemGetOutput(FmodSystem* system, int32_t* output)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGetOutput");
    if (output == nullptr)
        return kFmodErrInvalidParam;
    *output = system->output;
    return kFmodOk;
}

FmodResult FmodSystemGetDriver(FmodSystem* system, int32_t* driver)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGetDriver");
    if (driver == nullptr)
        return kFmodErrInvalidParam;
    *driver = system->driver;
    return kFmodOk;
}

FmodResult FmodSystemSetDriver(FmodSystem* system, int32_t driver)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSetDriver");
    int32_t count = 0;
    // Takes the lock a second time, which the recursive mutex allows. If the call fails, count
    // stays 0 and only driver 0 can be chosen.
    FmodSystemGetNumDrivers(system, &count);
    // Driver 0 is accepted even when there are no drivers, so the default can be set on a silent
    // machine. With two drivers, 0 and 1 pass and 2 is refused.
    if (driver < 0 || (driver >= count && driver != 0))
        return kFmodErrInvalidParam;
    system->driver = driver;
    return kFmodOk;
}

FmodResult FmodSystemGetDriverCaps(FmodSystem* system, int32_t driver, uint32_t* caps, int32_t* controlPanelRate,
                                   int32_t* controlPanelSpeakerMode)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGetDriverCaps");
    int32_t testCount;
    uint32_t testCaps;
    int32_t testMode;
    audiokit::TestDrivers(testCount, testCaps, testMode);
    // A made-up count of 0 also counts as made up: its caps and speaker mode are then reported,
    // not the fixed answers.
    const bool madeUp = testCount >= 0;
    // The no-sound output answers for driver 0 when there is none.
    if (driver < 0 || (madeUp && testCount > 0 && driver >= testCount))
        return kFmodErrInvalidParam;
    if (caps != nullptr)
        *caps = madeUp ? testCaps : 0;
    // Each result is optional, and the rate is the kit's default whichever driver is asked about.
    if (controlPanelRate != nullptr)
        *controlPanelRate = audiokit::kDefaultSampleRate;
    if (controlPanelSpeakerMode != nullptr)
        *controlPanelSpeakerMode = madeUp ? testMode : kFmodSpeakerModeStereo;
    return kFmodOk;
}

FmodResult FmodSystemSetSpeakerMode(FmodSystem* system, int32_t speakerMode)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSetSpeakerMode");
    if (system->initialized)
        return kFmodErrInitialized;
    if (speakerMode < 0 || speakerMode >= kFmodSpeakerModeCount)
        return kFmodErrInvalidParam;
    system->speakerMode = speakerMode;
    // Kept in step with the speaker mode. OpenOutput passes it to SDL and the callback divides by
    // it, which is why the mode is fixed after init.
    system->outputChannels = audiokit::SpeakerModeChannels(speakerMode);
    return kFmodOk;
}

FmodResult FmodSystemGetSpeakerMode(FmodSystem* system, int32_t* speakerMode)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGetSpeakerMode");
    if (speakerMode == nullptr)
        return kFmodErrInvalidParam;
    *speakerMode = system->speakerMode;
    return kFmodOk;
}

FmodResult FmodSystemSetDSPBufferSize(FmodSystem* system, uint32_t length, int32_t count)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSetDSPBufferSize");
    if (system->initialized)
        return kFmodErrInitialized;
    // SDL2 takes a 16-bit frame count a buffer.
    if (length < 64 || length > 32768 || count < 2 || count > 16)
        return kFmodErrInvalidParam;
    // Takes effect at init, where the scratch buffers and the master group's buffer are allocated
    // with this length.
    system->dspBufferLength = length;
    system->dspBufferCount = count;
    system->dspBufferSizeSet = true;
    return kFmodOk;
}

FmodResult FmodSystemGetDSPBufferSize(FmodSystem* system, uint32_t* length, int32_t* count)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGetDSPBufferSize");
    if (length != nullptr)
        *length = system->dspBufferLength;
    if (count != nullptr)
        *count = system->dspBufferCount;
    return kFmodOk;
}

FmodResult FmodSystemInit(FmodSystem* system, int32_t maxChannels, uint32_t flags, void* extraDriverData)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemInit");
    if (system->initialized)
        return kFmodErrInitialized;
    if (maxChannels <= 0 || maxChannels > 4093)
        return kFmodErrInvalidParam;
    // Auto detect is settled here for good, so OpenOutput sees either SDL or the no-sound output.
    if (system->output == kFmodOutputAutoDetect)
    {
        int32_t drivers = 0;
        FmodSystemGetNumDrivers(system, &drivers);
        int32_t testCount;
        uint32_t caps;
        int32_t mode;
        audiokit::TestDrivers(testCount, caps, mode);
        // Made-up drivers mix like the no-sound output: tests hear nothing.
        system->output = drivers > 0 && testCount < 0 ? kFmodOutputSdl : kFmodOutputNoSound;
    }
    // Raw memory for now; the slots are constructed further down, once the scratch buffers are
    // known to exist as well.
    system->channels = static_cast<audiokit::ChannelSlot*>(
        audiokit::KitAllocate(sizeof(audiokit::ChannelSlot) * (size_t)maxChannels, kFmodMemoryPersistent));
    for (float*& scratch : system->scratch)
        scratch = static_cast<float*>(audiokit::KitAllocate(
            sizeof(float) * system->dspBufferLength * audiokit::kMaxMixChannels, kFmodMemoryDspBuffer));
    if (system->channels == nullptr || system->scratch[0] == nullptr || system->scratch[1] == nullptr ||
        system->scratch[2] == nullptr)
    {
        // The lock is already held here, which works because it is recursive and no device is open
        // yet. The new maxChannels is not stored before the slots are constructed, so Close does
        // not run destructors over this raw memory.
        FmodSystemClose(system);
        return kFmodErrMemory;
    }
    for (int32_t i = 0; i < maxChannels; ++i)
        new (&system->channels[i]) audiokit::ChannelSlot();
    for (int32_t i = 0; i < maxChannels; ++i)
    {
        system->channels[i].generation = audiokit::NextChannelGeneration();
        audiokit::PublishSlotState(system->channels[i]);
    }
    // From here on Close will visit this many slots, so it is set only when all of them are
    // constructed.
    system->maxChannels = maxChannels;
    system->master = NewGroup(*system, "master");
    if (system->master == nullptr)
    {
        FmodSystemClose(system);
        return kFmodErrMemory;
    }
    system->initFlags = flags;
    system->hasDriverData = extraDriverData != nullptr;
    // Copies a whole FmodIosDriverData, so a non-null pointer must lead to one. The system keeps
    // its own copy and the caller's may go after the call.
    if (extraDriverData != nullptr)
        std::memcpy(&system->driverData, extraDriverData, sizeof(FmodIosDriverData));
    system->clock = 0;
    // Opened after channels, scratch buffers and master group exist, because SDL may call back as
    // soon as the device runs. The callback then waits for the lock held here, so its first mix
    // sees a finished init.
    if (FmodResult opened = audiokit::OpenOutput(*system))
    {
        FmodSystemClose(system);
        return opened;
    }
    system->initialized = true;
    return kFmodOk;
}

// Also serves as the clean-up for a failed init, so it accepts a system that is only partly set up
// and tests the channel array before using it. Sounds and effects outlive it and can be used after
// another init.
FmodResult FmodSystemClose(FmodSystem* system)
{
    if (system == nullptr)
        return kFmodErrInvalidParam;
    if (FmodResult injected = InjectedFailure("FmodSystemClose"))
        return injected;
    // The output thread is stopped before the lock is taken: its callback takes it too.
    audiokit::CloseOutput(*system);
    // Stopped before the channels are taken apart. The streams themselves stay on the system's
    // list, since they belong to the sounds.
    audiokit::StopStreamThread(*system);
    std::lock_guard<std::recursive_mutex> hold(system->lock);
    // The output thread is gone and the lock is held, so the mixer cannot be writing to the file
    // while it is closed.
    if (system->capture != nullptr)
        std::fclose(system->capture);
    system->capture = nullptr;
    if (system->channels != nullptr)
    {
        for (int32_t i = 0; i < system->maxChannels; ++i)
        {
            // The cursor is freed while its slot still exists. The destructor is then called by
            // hand, because the slots were built with placement new in memory that KitFree
            // releases without destroying objects.
            audiokit::FreeChannelCursor(system->channels[i]);
            system->channels[i].~ChannelSlot();
        }
        audiokit::KitFree(system->channels, kFmodMemoryPersistent);
        system->channels = nullptr;
    }
    system->maxChannels = 0;
    for (float*& scratch : system->scratch)
    {
        audiokit::KitFree(scratch, kFmodMemoryDspBuffer);
        scratch = nullptr;
    }
    audiokit::FreeReverbBus(*system);
    // Effects are not freed here but taken out of their chains, so that none keeps a link to a
    // group that FreeGroupTree is about to delete.
    for (FmodDsp* dsp = system->dsps; dsp != nullptr; dsp = dsp->nextOfSystem)
    {
        dsp->chain = nullptr;
        dsp->next = nullptr;
    }
    FreeGroupTree(*system);
    system->initialized = false;
    // A later init starts on the output it finds then.
    if (system->output == kFmodOutputSdl)
        system->output = kFmodOutputAutoDetect;
    return kFmodOk;
}

FmodResult FmodSystemUpdate(FmodSystem* system)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemUpdate");
    if (!system->initialized)
        return kFmodErrNotReady;
    // With an SDL output the callback does the mixing and there is nothing to do here. With manual
    // mixing the test decides how many frames pass, through FmodSystemMixNoSound.
    if (system->output == kFmodOutputNoSound && !audiokit::ManualMixing())
    {
        // The no-sound output keeps time with the wall clock, so that channels finish and delays
        // pass as they would be heard; at most a second is caught up at once.
        const int64_t now = KitNowNanoseconds();
        const int64_t elapsed = now - system->lastUpdateNanoseconds;
        // A clock that stands still gives 0 frames. At 48000 Hz, 16 ms are 16000000 * 48000 /
        // 1000000000 = 768 frames.
        uint64_t frames = (uint64_t)(elapsed > 0 ? elapsed : 0) * (uint64_t)system->sampleRate / 1000000000ull;
        if (frames > (uint64_t)system->sampleRate)
            frames = (uint64_t)system->sampleRate;
        // When less than one frame has passed, the old time is kept, so very frequent updates add
        // up and are not lost. The null output lets channels, clock and delays advance without
        // storing samples.
        if (frames > 0)
        {
            audiokit::MixFrames(*system, (uint32_t)frames, nullptr);
            system->lastUpdateNanoseconds = now;
        }
    }
    return kFmodOk;
}

FmodResult FmodSystemSetOutputCapture(FmodSystem* system, const char* path)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSetOutputCapture");
    // A capture that is running is closed first, so each call either starts a new file or, with a
    // null path, just ends the old one. The lock keeps the mixer from using the file during the
    // change.
    if (system->capture != nullptr)
        std::fclose(system->capture);
    system->capture = nullptr;
    system->capturedFrames = 0;
    if (path == nullptr)
        return kFmodOk;
    system->capture = std::fopen(path, "wb");
    // A file that cannot be opened leaves capture null, so the system goes on without one.
    if (system->capture == nullptr)
        return kFmodErrFileNotFound;
    audiokit::WriteCaptureHeader(*system);
    return kFmodOk;
}

FmodResult FmodSystemMixNoSound(FmodSystem* system, uint32_t frames, float* out)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemMixNoSound");
    if (!system->initialized)
        return kFmodErrNotReady;
    // With an SDL output the callback already moves the channels on; mixing by hand as well would
    // use up frames that are then never heard.
    if (system->output != kFmodOutputNoSound)
        return kFmodErrUnsupported;
    // A non-null out must have room for frames * outputChannels floats, the same interleaved
    // layout the SDL callback hands over.
    audiokit::MixFrames(*system, frames, out);
    return kFmodOk;
}

FmodResult FmodSystemSetStreamBufferSize(FmodSystem* system, uint32_t size, uint32_t unit)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSetStreamBufferSize");
    if (size == 0)
        return kFmodErrInvalidParam;
    system->streamBufferSize = size;
    system->streamBufferUnit = unit;
    return kFmodOk;
}

FmodResult FmodSystemSetCallback(FmodSystem* system, FmodSystemCallback callback)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSetCallback");
    // Null removes the callback. It is kept as a bare function pointer and called with the system
    // as its first argument.
    system->systemCallback = callback;
    return kFmodOk;
}

FmodResult FmodSystemSet3DRolloffCallback(FmodSystem* system, Fmod3DRolloffCallback callback)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSet3DRolloffCallback");
    // Changed under the lock, so a mix in progress finishes with the callback it began with.
    system->rolloffCallback = callback;
    return kFmodOk;
}

FmodResult FmodSystemSet3DSettings(FmodSystem* system, float dopplerScale, float distanceFactor, float rolloffScale)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSet3DSettings");
    // Written as negated comparisons so that a NaN, which fails every comparison, is refused too.
    // A distance factor of 0 is refused, while 0 is allowed for the two scales. Nothing is stored
    // unless all three pass.
    if (!(distanceFactor > 0.0f) || !(dopplerScale >= 0.0f) || !(rolloffScale >= 0.0f))
        return kFmodErrInvalidParam;
    system->dopplerScale = dopplerScale;
    system->distanceFactor = distanceFactor;
    system->rolloffScale = rolloffScale;
    return kFmodOk;
}

FmodResult FmodSystemGet3DSettings(FmodSystem* system, float* dopplerScale, float* distanceFactor,
                                   float* rolloffScale)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGet3DSettings");
    // A caller passes null for the settings it does not want; the lock makes those it does get
    // belong to the same FmodSystemSet3DSettings call.
    if (dopplerScale != nullptr)
        *dopplerScale = system->dopplerScale;
    if (distanceFactor != nullptr)
        *distanceFactor = system->distanceFactor;
    if (rolloffScale != nullptr)
        *rolloffScale = system->rolloffScale;
    return kFmodOk;
}

FmodResult FmodSystemSet3DListenerAttributes(FmodSystem* system, int32_t listener, const FmodVector* position,
                                             const FmodVector* velocity, const FmodVector* forward,
                                             const FmodVector* up)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemSet3DListenerAttributes");
    // There is a single listener, number 0.
    if (listener != 0)
        return kFmodErrInvalidParam;
    // A null vector leaves that attribute as it was, so a caller can move the listener without
    // repeating its orientation.
    if (position != nullptr)
        system->listenerPosition = *position;
    if (velocity != nullptr)
        system->listenerVelocity = *velocity;
    if (forward != nullptr)
        system->listenerForward = *forward;
    if (up != nullptr)
        system->listenerUp = *up;
    return kFmodOk;
}

FmodResult FmodSystemGetDSPClock(FmodSystem* system, uint32_t* high, uint32_t* low)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGetDSPClock");
    // Both halves are required, because the 64-bit clock is split over them: 0x100000005 comes out
    // as high 1 and low 5. Reading under the lock keeps the mixer from advancing it between the
    // two.
    if (high == nullptr || low == nullptr)
        return kFmodErrInvalidParam;
    *high = (uint32_t)(system->clock >> 32);
    *low = (uint32_t)system->clock;
    return kFmodOk;
}

FmodResult FmodSystemGetSoftwareFormat(FmodSystem* system, int32_t* sampleRate, int32_t* format,
                                       int32_t* outputChannels, int32_t* maxInputChannels)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGetSoftwareFormat");
    if (sampleRate != nullptr)
        *sampleRate = system->sampleRate;
    // The format is fixed, since OpenOutput asks SDL for floats and the mixer delivers them.
    if (format != nullptr)
        *format = kFmodFormatPcmFloat;
    if (outputChannels != nullptr)
        *outputChannels = system->outputChannels;
    if (maxInputChannels != nullptr)
        *maxInputChannels = audiokit::kMaxInputChannels;
    return kFmodOk;
}

FmodResult FmodSystemGetMasterChannelGroup(FmodSystem* system, FmodChannelGroup** group)
{
    KIT_CHECK_SYSTEM(system, "FmodSystemGetMasterChannelGroup");
    if (group == nullptr)
        return kFmodErrInvalidParam;
    *group = system->master;
    // Before init and after close there is no master group: the caller then gets a null group
    // along with the error.
    return system->master != nullptr ? kFmodOk : kFmodErrNotReady;
}

FmodResult FmodSystemCreateChannelGroup(FmodSystem* system, const char* name, FmodChannelGroup** group)
{
    // Tested and cleared ahead of the macro, so that the caller holds null and not an old pointer
    // even when a failure is injected.
    if (group == nullptr)
        return kFmodErrInvalidParam;
    *group = nullptr;
    KIT_CHECK_SYSTEM(system, "FmodSystemCreateChannelGroup");
    // Init has to come first, as the new group is linked below the master group that it creates.
    if (!system->initialized)
        return kFmodErrNotReady;
    FmodChannelGroup* created = NewGroup(*system, name);
    if (created == nullptr)
        return kFmodErrMemory;
    // A new group plays into the master group until it is added elsewhere.
    audiokit::LinkChildGroup(*system->master, *created);
    *group = created;
    return kFmodOk;
}

// Takes the lock directly and does not ask InjectedFailure, so a test can read the state while
// failures are injected into other calls.
FmodResult FmodTestGetSystemState(FmodSystem* system, FmodTestSystemState* state)
{
    if (system == nullptr || state == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(system->lock);
    state->initialized = system->initialized;
    state->output = system->output;
    state->speakerMode = system->speakerMode;
    state->outputChannels = system->outputChannels;
    state->dspBufferLength = system->dspBufferLength;
    state->dspBufferCount = system->dspBufferCount;
    state->dspBufferSizeSet = system->dspBufferSizeSet;
    state->maxChannels = system->maxChannels;
    state->initFlags = system->initFlags;
    state->hasDriverData = system->hasDriverData;
    state->driverData = system->driverData;
    state->streamBufferSize = system->streamBufferSize;
    state->streamBufferUnit = system->streamBufferUnit;
    state->driver = system->driver;
    state->dopplerScale = system->dopplerScale;
    state->distanceFactor = system->distanceFactor;
    state->rolloffScale = system->rolloffScale;
    state->listenerPosition = system->listenerPosition;
    state->listenerVelocity = system->listenerVelocity;
    state->listenerForward = system->listenerForward;
    state->listenerUp = system->listenerUp;
    // Callbacks are reported only as set or not set; the pointers are not given out.
    state->hasSystemCallback = system->systemCallback != nullptr;
    state->hasRolloffCallback = system->rolloffCallback != nullptr;
    return kFmodOk;
}

FmodResult FmodTestRaiseSystemCallback(FmodSystem* system, int32_t type)
{
    if (system == nullptr)
        return kFmodErrInvalidParam;
    // With no callback set there is nobody to tell, and the call still succeeds.
    if (system->systemCallback == nullptr)
        return kFmodOk;
    // Called without taking the system's lock here, and the callback's own result becomes the
    // result of this call.
    return system->systemCallback(system, type, nullptr, nullptr);
}

#undef KIT_CHECK_SYSTEM
