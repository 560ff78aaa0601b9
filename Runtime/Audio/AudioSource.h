#pragma once
// The audio source: plays its clip on a main channel of the kit and any number of one-shots on
// channels of their own, through its own "Dry Group" and "Wet Group" into the audio manager's
// group tree; follows its game object in 3D each frame (or fixed step under a rigid body) and
// answers the kit's rolloff callback with its attenuation.

#include <cmath>
#include <mutex>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "platform/audio_kit/AudioKit.h"

class Transform;

// Everything that plays or hears sound on a game object.
class AudioBehaviour : public Behaviour
{
    ORMEL_DECLARE_OBJECT(AudioBehaviour, Behaviour)
public:
    explicit AudioBehaviour(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode)
    {
    }
};

class AudioSource : public AudioBehaviour
{
    ORMEL_DECLARE_OBJECT(AudioSource, AudioBehaviour)
    ORMEL_DECLARE_SERIALIZE(AudioSource)
public:
    // Rolloff modes.
    enum RolloffMode
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2
    };

    explicit AudioSource(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AudioSource() override;

    // Every setting to its range; empty curves get their defaults: rolloff (0, 1)-(1, 0), pan
    // level (0, 1), spread (0, 0); a single key's value is held in 0 ... 1.
    void CheckConsistency() override;
    // Every default, the curves emptied, then the consistency check.
    void Reset() override;

    int32_t GetPriority() const { return m_Priority; }
    // 0 ... 255.
    void SetPriority(int32_t priority);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    float GetMinDistance() const { return m_MinDistance; }
    // At least 0; the maximum follows a minimum above it.
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    // At least the minimum.
    void SetMaxDistance(float distance);
    float GetPan2D() const { return m_Pan2D; }
    void SetPan2D(float pan);
    int32_t GetRolloffMode() const { return m_RolloffMode; }
    // Reaches the attenuation the kit's rolloff callback answers from now on.
    void SetRolloffMode(int32_t mode);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    bool GetBypassEffects() const { return m_BypassEffects; }
    // The groups are built again: with the bypass the dry group goes round the filters.
    void SetBypassEffects(bool bypass);
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    // Every channel's send into the reverb zones: none with the bypass.
    void SetBypassReverbZones(bool bypass);
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    const AnimationCurve& GetRolloffCurve() const { return m_RolloffCustomCurve; }
    void SetRolloffCurve(const AnimationCurve& curve);
    const AnimationCurve& GetPanLevelCurve() const { return m_PanLevelCustomCurve; }
    const AnimationCurve& GetSpreadCurve() const { return m_SpreadCustomCurve; }

    InstanceID GetClip() const { return m_AudioClip.GetInstanceID(); }
    // The same clip again changes nothing; another one (or none) stops everything first.
    void SetClip(InstanceID clip);
    // Null when there is none or it is not a clip.
    AudioClip* GetClipPointer() const;

    // 0 ... 1; every channel hears it (a one-shot × its volume scale).
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    // Infinite and not-a-number values are refused with an error; otherwise every channel runs
    // at pitch × its sound's own frequency.
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);

    // The playback position in seconds: the main channel's, or where the next play starts.
    // Setting it holds it within the clip's length; it stays the start of every later play.
    float GetTime() const;
    void SetTime(float seconds);

    // False without a main channel or once the kit took it back; true after play until a pause;
    // after a pause, whether the kit still runs the channel unpaused.
    bool IsPlaying() const;
    // Start value 0 plays at once, a negative one after that many seconds, a positive one at
    // that time of the mixer clock (the paused time left out). A paused main channel resumes
    // where it stood; a playing one restarts on a new channel while the one-shots go on.
    void Play(double startValue = 0.0);
    // The main channel only; one-shots go on.
    void Pause();
    // The main channel, and with `all` the one-shots too; the next play starts at the offset
    // the last `SetTime` gave (0 without one).
    void Stop(bool all = true);
    // The global pause: every one-shot channel paused, playing or not, or running again.
    void SetOneShotsPaused(bool paused);

    // One play of the clip on a channel of its own, at the source's volume × the scale.
    void PlayOneShot(InstanceID clip, float volumeScale);
    // The one-shots still held (a finished one goes at the next 3D update), and the last one's
    // clip and scale (0 with none).
    int GetOneShotCount() const { return (int)m_OneShots.size(); }
    InstanceID GetLastOneShotClip() const;
    float GetLastOneShotVolume() const;

    // The delay in seconds the last Play asked for (0 for none or a time on the clock).
    float GetPlayDelay() const { return m_ScheduledStartValue < 0.0 ? (float)-m_ScheduledStartValue : 0.0f; }

    // The kit side, as the audio manager files and pauses it: the main channel (null while
    // none; a handle the kit took back answers its calls with code 36), the source's own pause,
    // and whether a start or end was set on the mixer clock.
    FmodChannel* GetChannel() const { return m_Channel; }
    void SetChannel(FmodChannel* channel) { m_Channel = channel; }
    // The channel exists, runs and is not paused.
    bool IsPlayingOnKit() const;
    bool GetOwnPaused() const { return m_OwnPaused; }
    void SetOwnPaused(bool paused) { m_OwnPaused = paused; }
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    bool HasScheduledStart() const { return m_HasScheduledStart; }
    void SetHasScheduledStart(bool scheduled) { m_HasScheduledStart = scheduled; }
    bool HasScheduledEnd() const { return m_HasScheduledEnd; }
    void SetHasScheduledEnd(bool scheduled) { m_HasScheduledEnd = scheduled; }
    double GetScheduledStartValue() const { return m_ScheduledStartValue; }
    FmodChannelGroup* GetDryGroup() const { return m_DryGroup; }
    FmodChannelGroup* GetWetGroup() const { return m_WetGroup; }
    // The kit's shutdown: everything stops, the groups are released and forgotten.
    void ReleaseKitState();
    // The source a channel belongs to (the channel's user value; a one-shot's record carries
    // bit 0); null for none.
    static AudioSource* FromChannel(FmodChannel* channel);
    // A channel of this source ended or was taken for another play of a streamed clip.
    void ChannelEnded(FmodChannel* channel);

    // The groups the channels play through: "Dry Group" under "Wet Group" under the manager's
    // "FX_UseVol" ("NoFX_UseVol" with "BypassListenerEffects"), or the dry group straight under
    // that target with "BypassEffects".
    void BuildGroups();
    // Cone, Doppler level, pitch, priority, distances, pan, volume, loop and mute to every
    // channel, then the main channel's 3D or 2D mode after the clip.
    void ApplyChannelSettings();
    // The units of the game object's filters in component order: each built-in filter's, made
    // when missing; each script behaviour's, made when `create` is set and its script reads
    // audio, else only when its filter exists.
    void GetFilterDSPs(std::vector<FmodDsp*>& units, bool create = true);
    // Every filter unit out of its chain and into the wet group (when there is one), so that
    // the filters act on every channel of the source after its dry group; also when a component
    // joins the game object.
    void AttachFilters();
    // Every filter unit out of its chain, once nothing plays.
    void DetachFilters();
    // Without a clip: the first filter's unit played as the sound on a new paused channel when it
    // is a script filter's (the warning when it is a built-in one's); null without a channel.
    FmodChannel* PlayFirstScriptFilter();
    static void InitializeClass();

    // Play on awake; leaving the managers stops everything.
    void AddToManager() override;
    void RemoveFromManager() override;
    void Deactivate(DeactivateOperation operation) override;
    void AfterLoad(AfterLoadMode mode) override;
    // The 3D work, in the one of the two the update mode names (the fixed step under a rigid
    // body, where the channels get the body's velocity).
    void Update() override;
    void FixedUpdate() override;

    // The attenuation at that distance, clamped to 0 ... 1: logarithmic from the minimum with
    // the manager's "Rolloff Scale" (1 without a manager), linear from the minimum to the
    // maximum, or the rolloff curve at distance ÷ maximum. The kit's threads ask it: the curve
    // is read from a copy kept for them, never from the curve the main thread edits.
    float GetRolloffGain(float distance) const;

private:
    friend class AudioManager;
    // A play of a clip over the main one; its channel's user value is the record's address
    // with bit 0 set.
    struct OneShot
    {
        FmodChannel* channel;
        InstanceID clip;
        float volumeScale;
        AudioSource* source;
    };
    void RefreshRolloffSnapshot();
    // The consistency check's own part: every setting to its range, the curves' defaults.
    void HoldSettings();
    // Play and play-one-shot: refused while audio is off, logged for a disabled source.
    bool MayPlay();
    // The channel's pause under the global pause, and the source filed by it.
    void Unpause(FmodChannel* channel);
    void RunIn(uint32_t mode);
    // What one 3D step gives every channel: the world position, the velocity (the given one, or
    // the motion since the last step × the frame's inverse time), the cone direction and, with a
    // listener, the pan level and spread at the distance from it. Kept in one block without
    // padding, so that the main channel's record of what it took is compared with it at once.
    struct Values3D
    {
        FmodVector position{0, 0, 0};
        FmodVector velocity{0, 0, 0};
        FmodVector orientation{0, 0, 0};
        float panLevel = 1.0f;
        float spread = 0.0f;
    };
    static_assert(sizeof(Values3D) == 11 * sizeof(float), "the values are compared as one block");
    struct Placement3D
    {
        Values3D values;
        bool hasListener = false;
    };
    // What the 3D step finds on the game object: its transform, its rigid body and, when it had
    // one as the filters were last gathered, its low-pass filter. Kept while the component
    // query generation stays the same and the filters are not gathered again, since each step
    // would otherwise walk the component list for each of them.
    struct ComponentLookups
    {
        bool valid = false;
        uint32_t generation = 0;
        Ormel::GameObject* gameObject = nullptr;
        Transform* transform = nullptr;
        Component* body = nullptr;
        Component* lowPass = nullptr;
    };
    const ComponentLookups& LookUpComponents();
    void RefreshLookups(uint32_t generation, Ormel::GameObject* gameObject);
    Placement3D MeasurePlacement(const ComponentLookups& lookups, const Vector3f* velocity);
    void Update3D();
    // Sends the placement; for the main channel only what changed since the last values it took.
    void Update3DChannel(FmodChannel* channel, const Placement3D& placement);
    // The position of the game object, (0, 0, 0) without a transform.
    Vector3f WorldPosition() const;
    // Leaves the manager's lists once nothing plays.
    void LeaveListsWhenSilent();
    void StopMainChannel();
    // Each channel's frequency: pitch × its sound's own.
    void ApplyPitch(FmodChannel* channel);
    template <class Apply>
    void ForEachChannel(Apply apply);

    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    float m_ConeInsideAngle;
    float m_ConeOutsideAngle;
    float m_ConeOutsideVolume;
    int32_t m_Priority;
    float m_DopplerLevel;
    float m_MinDistance;
    float m_MaxDistance;
    float m_Pan2D;
    int32_t m_RolloffMode;
    bool m_Loop;
    bool m_Mute;
    bool m_BypassEffects;
    bool m_BypassListenerEffects;
    bool m_BypassReverbZones;
    bool m_PlayOnAwake;
    // What the rolloff callback reads on the kit's threads.
    mutable std::mutex m_RolloffLock;
    AnimationCurve m_RolloffSnapshot;
    float m_SnapshotMinDistance;
    float m_SnapshotMaxDistance;
    int32_t m_SnapshotMode;
    PPtr<AudioClip> m_AudioClip;
    float m_Volume;
    float m_Pitch;
    std::vector<OneShot*> m_OneShots;
    // In the manager's playing or paused list, and in its scheduled list.
    ListNode<AudioSource> m_Node;
    ListNode<AudioSource> m_ScheduledNode;
    double m_ScheduledStartValue;
    FmodChannel* m_Channel;
    // A script filter's unit played as the sound when there is no clip; null otherwise.
    FmodDsp* m_PlayedFilterUnit;
    FmodChannelGroup* m_DryGroup;
    FmodChannelGroup* m_WetGroup;
    bool m_OwnPaused;
    bool m_IgnoreListenerPause;
    bool m_IgnoreListenerVolume;
    bool m_HasScheduledStart;
    bool m_HasScheduledEnd;
    uint32_t m_UpdateMode;
    Vector3f m_LastPosition;
    // The rotation the forward axis was last worked out from, and that axis.
    Quaternionf m_MeasuredRotation{NAN, NAN, NAN, NAN};
    FmodVector m_MeasuredForward{0, 0, 0};
    // What the last 3D update gave the main channel, so that an unchanged placement, cone, pan
    // level or spread is not sent again each frame; `channel` null when nothing was sent, and
    // `held` the values the channel holds (a position a 2D channel refused is not held).
    struct Sent3DValues
    {
        static constexpr uint32_t kOrientation = 1, kAttributes = 2, kPanLevel = 4, kSpread = 8, kAll = 15;
        FmodChannel* channel = nullptr;
        uint32_t held = 0;
        Values3D values;
    } m_Sent3D;
    // Frames into the clip where the next play starts.
    uint32_t m_StartOffset;
    // The game object had a low-pass filter when its filters were last gathered: only then is
    // one looked for in the 3D step (a filter that went is not found).
    bool m_MayHaveLowPass = false;
    ComponentLookups m_Lookups;
    // The pan level and spread last worked out from their curves, at `ratio` (distance ÷
    // maximum) when a curve has keys enough to depend on it; cleared whenever the settings are
    // held again (the curves change only then), so that an unchanged distance evaluates nothing.
    struct CurveLevels
    {
        bool valid = false;
        bool needsDistance = false;
        float ratio = 0.0f;
        float panLevel = 1.0f;
        float spread = 0.0f;
    } m_CurveLevels;
};

// The kit's 3D rolloff callback: the gain of the source whose channel it is (the channel's user
// value), 0 when there is none.
float AudioSourceRolloffCallback(FmodChannel* channel, float distance);
