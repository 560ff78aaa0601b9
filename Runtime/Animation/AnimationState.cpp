/*
 * Advances one playing clip and keeps two clocks in step: m_Time runs on unwrapped, m_WrappedTime
 * is the same instant folded into the clip's range. UpdateTime fires events after computing the
 * new wrapped time but before storing it, then runs the fades, which can stop the state. An event
 * callback may call back into the state; a seek, a stop or a change of direction sets the cursor
 * bits of m_Flags to kCursorSearch, and FireEvents then drops the rest of the step. Work left to
 * the owner gathers in m_OwnerRequests.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/Log/LogMessage.h"

namespace
{
int SpeedSign(float speed)
{
    return speed > 0.0f ? 1 : (speed < 0.0f ? -1 : 0);
}

// floor((time - start) / length) in single precision, negative quotients moved down by
// just under one before truncation.
int HalfCycleIndex(double time, std::pair<float, float> range)
{
    float length = range.second - range.first;
    if (length == 0.0f)
        return 0;
    float quotient = (float)(time - range.first) / length;
    // Truncation alone would put -0.25 into half-cycle 0; moved down to about -1.25 it gives -1,
    // an odd index.
    if (quotient < 0.0f)
        quotient -= 0.99999994f;
    return (int)quotient;
}

double LoopWrap(double t, double start, double stop)
{
    double length = stop - start;
    if (length == 0.0)
        return start;
    double local = t - start;
    return start + (local - length * std::floor(local / length));
}

// A full cycle runs there and back, twice the length. In [0, 2], 3 gives 2 - |3 - 2| = 1, and 2
// itself stays 2.
double PingPongWrap(double t, double start, double stop)
{
    double length = stop - start;
    if (length == 0.0)
        return start;
    double local = t - start;
    double cycle = local - 2.0 * length * std::floor(local / (2.0 * length));
    return start + (length - std::fabs(cycle - length));
}
} // namespace

float WrapTime(std::pair<float, float> range, int32_t wrapMode, float t)
{
    float start = range.first;
    float stop = range.second;
    // The end is exclusive, so t == stop reaches the switch: once and clamp keep stop, a loop
    // jumps to start, ping-pong turns at stop.
    if (t >= start && t < stop)
        return t;
    switch (wrapMode)
    {
    case kLegacyWrapOnce:
    case kLegacyWrapClampForever:
        return t >= stop ? stop : start;
    case kLegacyWrapLoop:
        return (float)LoopWrap(t, start, stop);
    case kLegacyWrapPingPong:
        return (float)PingPongWrap(t, start, stop);
    default:
        return t;
    }
}

AnimationState::AnimationState() : m_AttachedNode(this) {}

namespace
{
AnimationState::ScriptWrapperReleaseFunction s_ScriptWrapperRelease = nullptr;
}

void AnimationState::SetScriptWrapperReleaseFunction(ScriptWrapperReleaseFunction function)
{
    s_ScriptWrapperRelease = function;
}

AnimationState::~AnimationState()
{
    // The node lives inside this object; left in the clip's list, it would have OnClipChanged walk
    // into freed memory.
    m_AttachedNode.RemoveFromList();
    if (m_ScriptWrapperHandle != 0 && s_ScriptWrapperRelease != nullptr)
        s_ScriptWrapperRelease(m_ScriptWrapperHandle);
}

// SetWrapMode derives m_StopTime from m_Range and m_Speed, so both must be set before it is
// called. Without a clip the range keeps its value and the node joins no list.
void AnimationState::Init(const std::string& name, AnimationClip* clip, int32_t wrapMode, bool isClone, double now)
{
    m_Clip = clip;
    if (isClone)
        m_Flags |= kIsClone;
    m_Name = name;
    if (clip != nullptr)
    {
        m_Range = clip->GetRange();
        clip->GetAttachedStates().PushBack(m_AttachedNode);
        if (clip->HasAnimationEvents())
            m_Flags |= kHasEvents;
        else
            m_Flags &= ~kHasEvents;
    }
    m_Weight = 0.0f;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventCursor = -1;
    m_Time = 0.0;
    m_LastUpdateTime = now;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_Flags &= ~(kFading | kEnabled | kStopWhenFaded | kAutoCleanup | kFadeOutStarted | kShouldCleanup | kCursorStatusMask);
    m_Flags |= kCursorSearch;
    SetWrapMode(wrapMode);
    SetTime(0.0);
    m_OwnerRequests = kRequestRebind | kRequestSort;
}

void AnimationState::SetTime(double t)
{
    m_Time = t;
    m_WrappedTime = WrapTime(m_Range, m_WrapMode, (float)t);
    // The search itself waits for the next FireEvents. Called from an event callback, this status
    // also ends the walk in progress.
    m_Flags = (uint16_t)((m_Flags & ~kCursorStatusMask) | kCursorSearch);
}

void AnimationState::SetSpeed(float speed)
{
    uint16_t status = GetCursorStatus();
    if (status != kCursorParked)
    {
        // A cursor found for one direction is the wrong neighbour for the other, so a new sign,
        // zero included, asks for a new search.
        if (SpeedSign(m_Speed) != SpeedSign(speed))
            m_Flags = (uint16_t)((m_Flags & ~kCursorStatusMask) | kCursorSearch);
    }
    else if (speed != 0.0f)
    {
        // A parked cursor still stands on the event whose callback set the speed to 0. Stepping it
        // once in the new direction keeps that event from firing again. In an odd ping-pong
        // half-cycle clip time runs against the speed, hence the flip.
        int direction = speed > 0.0f ? 1 : -1;
        if (m_WrapMode == kLegacyWrapPingPong && (HalfCycleIndex(m_Time, m_Range) & 1) != 0)
            direction = -direction;
        m_Flags &= ~kCursorStatusMask;
        m_EventCursor += direction;
    }
    m_Speed = speed;
    float infinity = std::numeric_limits<float>::infinity();
    // Loop, ping-pong and clamp-forever have no end to reach; default and once end at the range's
    // edge in the direction of play. SetWrapMode applies the same rule.
    if (m_WrapMode > kLegacyWrapOnce)
        m_StopTime = speed >= 0.0f ? infinity : -infinity;
    else
        m_StopTime = speed >= 0.0f ? m_Range.second : m_Range.first;
}

void AnimationState::SetEnabled(bool enabled, double now)
{
    // Restarting the clock on the change from disabled to enabled keeps the time spent disabled
    // out of the next step. A state already enabled keeps its clock, so no time is lost.
    if (enabled && !IsEnabled())
        m_LastUpdateTime = now;
    if (enabled)
        m_Flags |= kEnabled;
    else
        m_Flags &= ~kEnabled;
}

void AnimationState::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(m_Range, mode, (float)m_Time);
    float infinity = std::numeric_limits<float>::infinity();
    if (mode > kLegacyWrapOnce)
        m_StopTime = m_Speed >= 0.0f ? infinity : -infinity;
    else
        m_StopTime = m_Speed >= 0.0f ? m_Range.second : m_Range.first;
}

void AnimationState::SetLayer(int32_t layer)
{
    m_Layer = layer;
    m_OwnerRequests |= kRequestSort;
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared, so a state that was not playing is not marked for
    // removal.
    if ((m_Flags & kAutoCleanup) != 0 && (m_Flags & kEnabled) != 0)
        m_Flags |= kShouldCleanup;
    m_Flags &= ~kEnabled;
    m_Time = 0.0;
    m_WrappedTime = WrapTime(m_Range, m_WrapMode, 0.0f);
    m_Flags &= ~(kFading | kEnabled | kStopWhenFaded | kCursorStatusMask);
    m_Flags |= kCursorSearch;
}

void AnimationState::Fade(bool stopWhenFaded, float target, float length)
{
    float rate = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    bool sameTarget = std::fabs(m_FadeTarget - target) < 0.0001f;
    // Compares with the previous target, so this must come before m_FadeTarget is replaced.
    // Repeating a call then doesn't slow a fade: from 0 to 1 in 0.5 s the rate is 2; asked again
    // at weight 0.5 it would be 1, and 2 is kept.
    if (!((m_Flags & kFading) != 0 && sameTarget && std::fabs(m_FadeRate) > std::fabs(rate)))
        m_FadeRate = rate;
    // With the weight already at the target the rate is 0 and the fade would not pass its target.
    // The large rate ends it at the next update with time in it, which a stop after the fade
    // depends on.
    if (std::fabs(m_FadeRate) < 0.0001f)
        m_FadeRate = 100000.0f;
    m_FadeTarget = target;
    m_Flags &= ~(kFading | kStopWhenFaded | kFadeOutStarted);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    m_Flags |= kFading;
}

void AnimationState::SetWeightImmediate(bool stopWhenFaded, float weight)
{
    m_Weight = weight;
    m_Flags &= ~(kFading | kStopWhenFaded | kFadeOutStarted);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
}

// Moves the weight by one step and ends the fade once it passes the target, or at once when
// forced. True means that the end of the fade also stopped the state.
bool AnimationState::UpdateFading(bool force, float dt)
{
    m_Weight += m_FadeRate * dt;
    if (force)
        m_Weight = m_FadeTarget;
    else if ((m_FadeRate > 0.0f && m_Weight > m_FadeTarget) || (m_FadeRate <= 0.0f && m_Weight < m_FadeTarget))
        m_Weight = m_FadeTarget;
    else
        return false;
    m_Flags &= ~(kFading | kFadeOutStarted);
    if ((m_Flags & kStopWhenFaded) != 0)
    {
        // Stop resets the wrapped time, so it is saved first for BeginFinalSample.
        m_SavedWrappedTime = m_WrappedTime;
        Stop();
        return true;
    }
    return false;
}

bool AnimationState::UpdateFadeOut(float dt)
{
    bool stopped = false;
    if ((m_Flags & kFadeOutStarted) == 0 && (m_WrapMode == kLegacyWrapDefault || m_WrapMode == kLegacyWrapOnce))
    {
        // How far the time is into the closing fade: with stop time 2, fade length 0.5 and speed
        // 1, a time of 1.6 gives 0.1. Backwards the fade starts that length above the range's
        // start.
        double overshoot = m_Speed >= 0.0f ? m_Time - (m_StopTime - m_FadeOutLength) : (m_StopTime + m_FadeOutLength) - m_Time;
        if (overshoot > 0.0)
        {
            Fade(true, 0.0f, m_FadeOutLength);
            m_Flags |= kFadeOutStarted;
            // A fade length of 0 forces the weight to 0 and stops the state in this call. Stop
            // clears kFading, so the fade step below is then skipped and the result stays true.
            stopped = UpdateFading(m_FadeOutLength == 0.0f, (float)overshoot);
        }
    }
    if ((m_Flags & kFading) != 0)
        stopped = UpdateFading(false, dt);
    return stopped;
}

bool AnimationState::UpdateTime(Ormel::Component& owner, double now)
{
    float dt = (float)(now - m_LastUpdateTime);
    m_LastUpdateTime = now;
    float step = m_Speed * dt;
    // At speed 0 the time and events stand still, but the fades below still run.
    if (step != 0.0f)
    {
        double oldTime = m_Time;
        m_Time += step;
        float candidate = m_WrappedTime + step;
        float old = m_WrappedTime;
        float start = m_Range.first;
        float stop = m_Range.second;
        float wrapped;
        switch (m_WrapMode)
        {
        case kLegacyWrapOnce:
        case kLegacyWrapClampForever:
            wrapped = m_Time < start ? start : (m_Time > stop ? stop : (float)m_Time);
            break;
        case kLegacyWrapDefault:
            wrapped = candidate;
            break;
        case kLegacyWrapLoop:
            wrapped = (candidate < start || candidate >= stop) ? (float)LoopWrap(m_Time, start, stop) : candidate;
            break;
        case kLegacyWrapPingPong:
            wrapped = (float)PingPongWrap(m_Time, start, stop);
            break;
        default:
            ErrorString("Unknown wrapMode");
            wrapped = candidate;
            break;
        }
        // During the callbacks m_Time is already advanced while m_WrappedTime still holds the
        // start of the step, from which a pending cursor search begins.
        if ((m_Flags & kHasEvents) != 0 && m_Clip != nullptr)
            FireStepEvents(owner, oldTime, wrapped);
        // A callback that moved the playback has set its own wrapped time, which must not be
        // overwritten.
        if (m_WrappedTime == old)
            m_WrappedTime = wrapped;
    }
    return UpdateFadeOut(dt);
}

// Finds the first event at or after the wrapped time, or backwards the last at or before it; this
// relies on events sorted by time. An event exactly at the current time counts, so one at 0 fires
// when play starts there.
bool AnimationState::SearchCursor(bool forward)
{
    const AnimationClip::Events& events = m_Clip->GetEvents();
    int count = (int)events.size();
    m_Flags &= ~kCursorStatusMask;
    if (forward)
    {
        for (int i = 0; i < count; ++i)
            if (events[(size_t)i].time >= m_WrappedTime)
            {
                m_EventCursor = i;
                return true;
            }
        // Nothing ahead: park the cursor past the end, so that no event behind the time
        // fires until a wrap moves the cursor.
        m_EventCursor = count;
    }
    else
    {
        for (int i = count - 1; i >= 0; --i)
            if (events[(size_t)i].time <= m_WrappedTime)
            {
                m_EventCursor = i;
                return true;
            }
        m_EventCursor = -1;
    }
    m_Flags |= kCursorNoneAhead;
    return false;
}

// Fires events from the cursor up to and including end. False means that a callback moved or
// turned the playback and the caller must drop the rest of the step. An event's unwrapped time is
// d + (eventTime - c), or d - (eventTime - c) when reversed.
bool AnimationState::FireEvents(bool forward, Ormel::Component& owner, bool reversed, float end, float c, double d)
{
    if (GetCursorStatus() == kCursorSearch)
        SearchCursor(forward);
    if (m_EventCursor < 0)
        return true;
    float entryWrapped = m_WrappedTime;
    AnimationClip::Events& events = m_Clip->GetEvents();
    while (m_EventCursor < (int)events.size())
    {
        AnimationEvent& event = events[(size_t)m_EventCursor];
        float eventTime = event.time;
        if (forward ? eventTime > end : eventTime < end)
            return true;
        int speedSign = SpeedSign(m_Speed);
        FireEvent(event, this, owner);
        if (GetCursorStatus() == kCursorSearch)
        {
            // The same speed sign means a callback asked for a new time or a stop; a changed
            // wrapped time means the same even if the sign changed too. What the callback set then
            // stands.
            if (SpeedSign(m_Speed) == speedSign || m_WrappedTime != entryWrapped)
                return false;
            // Only the direction changed: continue from the event, in the new direction.
            m_Time = reversed ? d - (eventTime - c) : d + (eventTime - c);
            m_WrappedTime = eventTime;
            m_Flags &= ~kCursorStatusMask;
            // At speed 0 the cursor stays on this event until SetSpeed moves it on; otherwise it
            // steps back the way it came, past the event just fired.
            if (m_Speed == 0.0f)
                m_Flags |= kCursorParked;
            else
                m_EventCursor += forward ? -1 : 1;
            return false;
        }
        m_EventCursor += forward ? 1 : -1;
        if (m_EventCursor < 0)
            return true;
    }
    return true;
}

void AnimationState::FireStepEvents(Ormel::Component& owner, double oldTime, float w)
{
    bool f = m_Speed >= 0.0f;
    double t = m_Time;
    float s = m_Range.first;
    float S = m_Range.second;
    float L = S - s;
    int count = (int)m_Clip->GetEvents().size();
    switch (m_WrapMode)
    {
    case kLegacyWrapOnce:
    case kLegacyWrapClampForever:
        // Unwrapped and clip time agree in these modes, so c and d are equal and cancel out.
        FireEvents(f, owner, false, (float)t, s, s);
        return;
    case kLegacyWrapLoop:
    {
        float candidate = m_WrappedTime + (float)(t - oldTime);
        if (candidate >= S)
        {
            // A step over the end takes two walks, to S and then from the first event to w. In [0,
            // 2] from 1.5 to 2.5, w is 0.5: d is 0 for the first, so an event at 1.75 maps to
            // 1.75, and 2 for the second, so one at 0.25 maps to 2.25.
            if (!FireEvents(f, owner, false, S, s, t - (w - s) - L))
                return;
            m_EventCursor = 0;
            m_Flags &= ~kCursorStatusMask;
            FireEvents(f, owner, false, w, s, t - (w - s));
        }
        else if (candidate < s)
        {
            // The mirror case: from 0.5 to -0.5 in [0, 2], w is 1.5, d is 0 down to the start and
            // then -2, so an event at 1.75 maps to -0.25.
            if (!FireEvents(f, owner, false, s, s, t + (S - w)))
                return;
            m_EventCursor = count - 1;
            m_Flags &= ~kCursorStatusMask;
            FireEvents(f, owner, false, w, s, t + (S - w) - L);
        }
        else
            FireEvents(f, owner, false, w, s, t - (w - s));
        return;
    }
    case kLegacyWrapPingPong:
    {
        int oldHalf = HalfCycleIndex(oldTime, m_Range);
        int newHalf = HalfCycleIndex(t, m_Range);
        bool newOdd = (newHalf & 1) != 0;
        // Clip time rises when playing forwards in an even half-cycle or backwards in an odd one.
        bool rising = f != newOdd;
        // Unwrapped time of a clip time in the new half-cycle: t - (w - e) in an even
        // one, t + (w - e) in an odd one; the old half-cycle mirrors it at the turn.
        double newD = newOdd ? t + (w - s) : t - (w - s);
        if (oldHalf == newHalf)
        {
            FireEvents(rising, owner, newOdd, w, s, newD);
            return;
        }
        const AnimationClip::Events& events = m_Clip->GetEvents();
        float turn = rising ? s : S;
        // The unwrapped time of the turn. In [0, 2] from 1.5 to 2.5, w is 1.5 in odd half-cycle 1,
        // the turn is at 2 and this gives 2.5 + (1.5 - 2) = 2.
        double turnTime = newOdd ? t + (w - turn) : t - (w - turn);
        if (rising)
        {
            if (!FireEvents(false, owner, !newOdd, s, turn, turnTime))
                return;
            // The first walk includes the turn, so an event exactly there is skipped to keep it
            // from firing twice.
            m_EventCursor = (count > 0 && events[0].time == s) ? 1 : 0;
        }
        else
        {
            if (!FireEvents(true, owner, !newOdd, S, turn, turnTime))
                return;
            // Without events this gives -1, on which FireEvents returns at once.
            m_EventCursor = (count > 0 && events[(size_t)count - 1].time == S) ? count - 2 : count - 1;
        }
        m_Flags &= ~kCursorStatusMask;
        FireEvents(rising, owner, newOdd, w, s, newD);
        return;
    }
    default:
        FireEvents(f, owner, false, w, s, s);
        return;
    }
}

// Needs the wrapped time that UpdateFading saved when a fade stopped the state. Pair it with
// EndFinalSample, whose second swap puts the stopped time back.
void AnimationState::BeginFinalSample()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = kFinalSampleWeight;
    m_Flags |= kEnabled;
}

void AnimationState::EndFinalSample()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}

void AnimationState::OnClipChanged(AnimationClip* clip, AnimationClip::AttachedStates& states)
{
    // The walk needs the links between the nodes, so the list is cleared only after it.
    for (ListNode<AnimationState>* node = states.Begin(); node != states.End(); node = node->GetNext())
    {
        AnimationState& state = *node->GetOwner();
        if (clip != nullptr)
        {
            state.m_Range = clip->GetRange();
            if (clip->HasAnimationEvents())
                state.m_Flags |= kHasEvents;
            else
                state.m_Flags &= ~kHasEvents;
        }
        else
        {
            state.m_Clip = nullptr;
            state.m_Flags &= ~kHasEvents;
        }
        state.m_OwnerRequests |= kRequestRebind;
    }
    if (clip == nullptr)
        states.Clear();
}
