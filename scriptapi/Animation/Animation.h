#pragma once
// OrmelEngine.Animation, the legacy animation component: playing its clips by name, cross-fades,
// clips queued behind the others, its states by name and index (and enumerated), sampling; and
// OrmelEngine.AnimationClip with its base Motion. Every member but the short forms, GetClip and
// the enumerator is a binding; a null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct AnimationState;

enum class QueueMode : int32_t
{
    CompleteOthers = 0,
    PlayNow = 2
};

enum class PlayMode : int32_t
{
    StopSameLayer = 0,
    StopAll = 4
};

struct Motion : Object
{
    BREVIX_CLASS(Motion)
};

struct AnimationClip : Motion
{
    // Seconds.
    float get_length();
    BREVIX_CLASS(AnimationClip)
};

struct Animation : Behaviour
{
    // The fade of a cross-fade that names none, seconds.
    static constexpr float kDefaultFadeLength = 0.3f;

    // The clip of the state of that name; null when the component has no such state (the
    // state's clip is then not asked).
    AnimationClip* GetClip(brevix::String* name);
    // The one script object of the named state; null when there is none.
    AnimationState* GetState(brevix::String* name);
    // Whether any of its states plays.
    bool get_isPlaying();
    bool IsPlaying(brevix::String* name);
    // The default clip, or the clip of the name, from its start; false when there is none.
    bool Play() { return Play(PlayMode::StopSameLayer); }
    bool Play(PlayMode mode) { return PlayDefaultAnimation(mode); }
    bool PlayDefaultAnimation(PlayMode mode);
    bool Play(brevix::String* animation, PlayMode mode);
    bool Play(brevix::String* animation) { return Play(animation, PlayMode::StopSameLayer); }
    // Poses the object from every state at its present time; time does not move.
    void Sample() { INTERNAL_CALL_Sample(this); }
    static void INTERNAL_CALL_Sample(Animation* self);
    // The states in the animation's own order (what enumerating the animation gives).
    int32_t GetStateCount();
    AnimationState* GetStateAtIndex(int32_t index);
    // A name without a clip plays nothing; the component logs it.
    void CrossFade(brevix::String* animation, float fadeLength, PlayMode mode);
    void CrossFade(brevix::String* animation) { CrossFade(animation, kDefaultFadeLength, PlayMode::StopSameLayer); }
    // The queued clone's state, or null when the name has no clip.
    AnimationState* PlayQueued(brevix::String* animation, QueueMode queue, PlayMode mode);
    AnimationState* PlayQueued(brevix::String* animation, QueueMode queue)
    {
        return PlayQueued(animation, queue, PlayMode::StopSameLayer);
    }
    // The states, each step asking the count anew (states come and go while a walk runs).
    brevix::IEnumerator* GetEnumerator();

    struct Enumerator : brevix::Object
    {
        Animation* m_Outer;
        int32_t m_CurrentIndex;

        void ctor(Animation* outer);
        bool MoveNext();
        brevix::Object* get_Current();
        BREVIX_CLASS(Enumerator)
    };
    BREVIX_CLASS(Animation)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::QueueMode)
BREVIX_ENUM_DECL(OrmelEngine::PlayMode)
