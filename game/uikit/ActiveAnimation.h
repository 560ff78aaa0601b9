#pragma once
// ActiveAnimation: plays an object's legacy animation or an animator state forward or backward,
// advancing it itself on the unscaled clock (so UI animations run while the game's time stands
// still), reports the end through event delegates and a legacy message, and can switch the object
// off after a playback that ended in a chosen direction. The static Play forms find or add it.
#include <cstdint>

#include "game/uikit/AnimationOrTween.h"
#include "game/uikit/EventDelegate.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Animation/Animator.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct ActiveAnimation : OrmelEngine::BrevixBehaviour
{
    using Direction = AnimationOrTween::Direction;

    EventDelegate::List* onFinished;
    OrmelEngine::GameObject* eventReceiver;
    brevix::String* callWhenFinished;
    OrmelEngine::Animation* mAnim;
    Direction mLastDirection;
    Direction mDisableDirection;
    bool mNotify;
    OrmelEngine::Animator* mAnimator;
    brevix::String* mClip;

    // The driver whose end is being reported, null otherwise.
    static ActiveAnimation* current;

    void ctor();
    // The animator's current state's normalised time (layer 0), clamped to 0 ... 1.
    float get_playbackTime();
    bool get_isPlaying();

    static ActiveAnimation* Play(OrmelEngine::Animation* anim, brevix::String* clipName, Direction playDirection,
                                 AnimationOrTween::EnableCondition enableBeforePlay,
                                 AnimationOrTween::DisableCondition disableCondition);
    static ActiveAnimation* Play(OrmelEngine::Animator* anim, brevix::String* clipName, Direction playDirection,
                                 AnimationOrTween::EnableCondition enableBeforePlay,
                                 AnimationOrTween::DisableCondition disableCondition);
    static ActiveAnimation* Play(OrmelEngine::Animation* anim, brevix::String* clipName, Direction playDirection);
    static ActiveAnimation* Play(OrmelEngine::Animation* anim, Direction playDirection);

    // Starts or turns round the playback.
    void Play(brevix::String* clipName, Direction playDirection);
    void Reset();
    void Finish();
    void Start();
    void Update();

    BREVIX_CLASS(ActiveAnimation)

private:
    // Wakes the object when asked (refreshing its panels); false when it stays off.
    static bool PrepareObject(OrmelEngine::GameObject* go, AnimationOrTween::EnableCondition enableBeforePlay);
    static ActiveAnimation* PlayOn(OrmelEngine::Behaviour* anim, bool isAnimator, brevix::String* clipName,
                                  Direction playDirection, AnimationOrTween::EnableCondition enableBeforePlay,
                                  AnimationOrTween::DisableCondition disableCondition);
    static ActiveAnimation* Driver(OrmelEngine::GameObject* go, AnimationOrTween::DisableCondition disableCondition);
    void EndPlayback();
    // Every state, or those of the name when it is given, in the animation's own order.
    template <class F>
    void ForEachState(brevix::String* name, F&& visit);
};
} // namespace Game
