#pragma once
// A script behaviour whose script reads audio ("OnAudioFilterRead") becomes a filter: its kit
// unit calls the script once per mixer block with the samples passing through and hands on what
// the script left in the array. The behaviour owns the record; the audio source on its game
// object hangs the unit into its chain or plays it as its sound.
//
// The audio layer sits below the scripting bridge, so what a filter asks of the script side
// (whether the behaviour is enabled, the call on the mixer thread, the units of a game object's
// script behaviours) goes through `IAudioFilterScripts`, which the script bindings install.

#include <cstdint>

#include "platform/audio_kit/AudioKit.h"

class AudioSource;
class BrevixBehaviour;
class Behaviour;
namespace brevix
{
struct Domain;
}
namespace Ormel
{
class Component;
}

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(BrevixBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the unit on the manager's kit system when there is none (bypassed, as every new unit
    // starts); takes the script domain again in every case.
    void CreateDsp();
    // The unit, made first when missing.
    FmodDsp* GetDsp();
    FmodDsp* GetDspIfCreated() const { return m_Dsp; }
    // Stops the source playing or holding the unit first, then releases the unit.
    void ReleaseDsp();

    BrevixBehaviour* GetBehaviour() const { return m_Behaviour; }
    brevix::Domain* GetScriptDomain() const { return m_ScriptDomain; }
    AudioSource* GetAttachedSource() const { return m_AttachedSource; }
    void SetAttachedSource(AudioSource* source) { m_AttachedSource = source; }

    // The unit's read callback: the script's block, or the input passed through when the script
    // is not called or throws.
    static FmodResult CustomFilterReadCallback(FmodDsp* dsp, const float* in, float* out, uint32_t length,
                                               int32_t inChannels, int32_t* outChannels);

private:
    brevix::Domain* m_ScriptDomain;
    FmodDsp* m_Dsp;
    BrevixBehaviour* m_Behaviour;
    AudioSource* m_AttachedSource;
};

// The script filter record of a unit, or null when the unit is not a script filter's.
AudioCustomFilter* ScriptFilterOfUnit(FmodDsp* dsp);

class IAudioFilterScripts
{
public:
    virtual ~IAudioFilterScripts() = default;
    // Calls the behaviour's "OnAudioFilterRead" with the `count` floats of `in` and the channel
    // count, and writes what the script left into `out`; false when the script was not called
    // (disabled, no script object, no free thread slot) or threw, with `out` unwritten. Any thread.
    virtual bool ReadFilter(AudioCustomFilter& filter, const float* in, float* out, uint32_t count,
                            int32_t channels) = 0;
    // The unit of a script behaviour's filter: made when `create` is set and its script reads
    // audio, else only when the filter exists. Null for other components. Main thread.
    virtual FmodDsp* GetFilterUnit(Ormel::Component& component, bool create) = 0;
    // After a kit restart: every loaded script behaviour whose script reads audio gets its unit,
    // bypassed exactly when the behaviour is disabled. Main thread.
    virtual void RestoreFiltersAfterRestart() = 0;
    // Before the kit stops: every script filter's unit is released. Main thread.
    virtual void ReleaseFilterUnits() = 0;
};

IAudioFilterScripts* GetAudioFilterScripts();
void SetAudioFilterScripts(IAudioFilterScripts* scripts);
