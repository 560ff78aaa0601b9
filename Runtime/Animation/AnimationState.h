#pragma once
// The playback of one clip inside a legacy animation: its time, speed, weight, layer, wrap
// mode, weight fade and event cursor. The owner advances enabled states once per update,
// the blend samples each at its wrapped time, and the event walk fires the clip's events
// that a step passed over. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Containers/LinkedList.h"

namespace Ormel
{
class Component;
}

// Legacy wrap modes of states, clips and the component.
enum LegacyWrapMode : int32_t
{
    kLegacyWrapDefault = 0,
    kLegacyWrapOnce = 1,
    kLegacyWrapLoop = 2,
    kLegacyWrapPingPong = 4,
    kLegacyWrapClampForever = 8
};

// t folded into range by the wrap mode; unchanged inside [start, stop) and for the default
// and unknown modes. A loop or ping-pong range of length 0 gives its start.
float WrapTime(std::pair<float, float> range, int32_t wrapMode, float t);

// The clip curve that feeds one bound curve of the owner, by its kind; none when no curve
// of the state's clip does.
struct LegacyStateCurve
{
    enum Kind : uint8_t
    {
        kNone = 0,
        kRotation,
        kPosition,
        kScale,
        kFloat
    };
    void* curve = nullptr;
    Kind kind = kNone;
};

class AnimationState
{
public:
    enum Flags : uint16_t
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kAutoCleanup = 0x8,
        kOwnsCurves = 0x10,
        kFadeOutStarted = 0x20,
        kShouldCleanup = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kCursorStatusMask = 0x600,
        kCursorSearch = 0x200,
        kCursorNoneAhead = 0x400,
        kCursorParked = 0x600
    };
    enum OwnerRequests : uint32_t
    {
        kRequestRebind = 1,
        kRequestSort = 2
    };
    // The weight a final sample is taken at: just above the blend's activity threshold.
    static constexpr float kFinalSampleWeight = 0.000100100006f;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, int32_t wrapMode, bool isClone, double now);

    void SetTime(double t);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    void SetEnabled(bool enabled, double now);
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    void SetWrapMode(int32_t mode);
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetLayer(int32_t layer);
    int32_t GetLayer() const { return m_Layer; }
    float GetWeight() const { return m_Weight; }
    float GetStopTime() const { return m_StopTime; }
    float GetLength() const { return m_Range.second; }
    std::pair<float, float> GetRange() const { return m_Range; }
    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    uint16_t GetFlags() const { return m_Flags; }
    uint16_t GetCursorStatus() const { return m_Flags & kCursorStatusMask; }
    int32_t GetEventCursor() const { return m_EventCursor; }
    float GetFadeRate() const { return m_FadeRate; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    // The owner collects and clears these.
    uint32_t TakeOwnerRequests()
    {
        uint32_t requests = m_OwnerRequests;
        m_OwnerRequests = 0;
        return requests;
    }
    uint32_t GetOwnerRequests() const { return m_OwnerRequests; }

    void Stop();
    void Fade(bool stopWhenFaded, float target, float length);
    void SetWeightImmediate(bool stopWhenFaded, float weight);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }

    // Advances the state to now; fires the events passed over on the owner's game object.
    // True when the state stopped during this update.
    bool UpdateTime(Ormel::Component& owner, double now);

    // Samples the state once more at the time a fade stopped it.
    void BeginFinalSample();
    void EndFinalSample();

    // One entry per bound curve of the owner, filled by its rebinding.
    std::vector<LegacyStateCurve>& GetCurves() { return m_Curves; }
    const std::vector<LegacyStateCurve>& GetCurves() const { return m_Curves; }
    void SetOwnsCurves() { m_Flags |= kOwnsCurves; }

    // A queued clone: the name of the state it was cloned from, empty for others.
    void SetParentName(const std::string& name) { m_ParentName = name; }
    const std::string& GetParentName() const { return m_ParentName; }
    // The owner removes the state once it stopped after playing.
    void SetAutoCleanup() { m_Flags |= kAutoCleanup; }
    // The owner removes the state at its next update.
    void MarkForCleanup() { m_Flags |= kAutoCleanup | kShouldCleanup; }
    bool ShouldCleanup() const { return (m_Flags & kShouldCleanup) != 0; }

    // The clip's reload (with it) and destruction (with none) for the states playing it.
    static void OnClipChanged(AnimationClip* clip, AnimationClip::AttachedStates& states);

    // The handle of the state's script wrapper, 0 while it has none. The script bindings
    // make the wrapper and install the function that lets it go when the state is
    // destroyed, so that a wrapper kept by a script reads nothing of a freed state.
    uint32_t& GetScriptWrapperHandle() { return m_ScriptWrapperHandle; }
    typedef void (*ScriptWrapperReleaseFunction)(uint32_t& handle);
    static void SetScriptWrapperReleaseFunction(ScriptWrapperReleaseFunction function);

private:
    bool UpdateFading(bool force, float dt);
    bool UpdateFadeOut(float dt);
    void FireStepEvents(Ormel::Component& owner, double oldTime, float newWrapped);
    bool FireEvents(bool forward, Ormel::Component& owner, bool reversed, float end, float c, double d);
    bool SearchCursor(bool forward);

    std::vector<LegacyStateCurve> m_Curves;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastUpdateTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_FadeTarget = 0.0f;
    uint16_t m_Flags = kCursorSearch;
    int32_t m_EventCursor = -1;
    uint32_t m_OwnerRequests = 0;
    int32_t m_WrapMode = 0;
    float m_FadeRate = 0.0f;
    float m_SavedWrappedTime = 0.0f;
    float m_SavedWeight = 0.0f;
    std::pair<float, float> m_Range{0.0f, 0.0f};
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_AttachedNode;
    std::string m_Name;
    std::string m_ParentName;
    uint32_t m_ScriptWrapperHandle = 0;
};
