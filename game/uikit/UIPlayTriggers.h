#pragma once
// Play triggers: behaviours that make a touchable object's UI events play something without code.
// UIPlayAnimation plays a legacy animation or an animator state through ActiveAnimation,
// UIPlayTween plays the tweeners of a target object, UIPlaySound plays a clip. The two-sided
// triggers (hover, press, select, toggle) play forward on the event's true side and backward on
// its false side; `mActivated` keeps a repeated press or hover from playing twice. An end is
// reported with the component as `current`; `current` is put back when a handler throws (the
// exception goes on), so one failing handler cannot silence every later report.
#include <cstdint>

#include "game/uikit/AnimationOrTween.h"
#include "game/uikit/EventDelegate.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Animation;
struct Animator;
struct AudioClip;
} // namespace OrmelEngine

namespace Game
{
struct UITweener;

namespace AnimationOrTween
{
enum class Trigger : int32_t
{
    OnClick = 0,
    OnHover = 1,
    OnPress = 2,
    OnHoverTrue = 3,
    OnHoverFalse = 4,
    OnPressTrue = 5,
    OnPressFalse = 6,
    OnActivate = 7,
    OnActivateTrue = 8,
    OnActivateFalse = 9,
    OnDoubleClick = 10,
    OnSelect = 11,
    OnSelectTrue = 12,
    OnSelectFalse = 13
};
} // namespace AnimationOrTween

struct UIPlayAnimation : OrmelEngine::BrevixBehaviour
{
    using Trigger = AnimationOrTween::Trigger;

    static UIPlayAnimation* current;

    OrmelEngine::Animation* target;
    OrmelEngine::Animator* animator;
    brevix::String* clipName;
    Trigger trigger;
    AnimationOrTween::Direction playDirection;
    bool resetOnPlay;
    bool clearSelection;
    AnimationOrTween::EnableCondition ifDisabledOnPlay;
    AnimationOrTween::DisableCondition disableWhenFinished;
    EventDelegate::List* onFinished;
    OrmelEngine::GameObject* eventReceiver;
    brevix::String* callWhenFinished;
    bool mStarted;
    bool mActivated;
    bool dragHighlight;

    void ctor();
    bool get_dualState() { return trigger == Trigger::OnHover || trigger == Trigger::OnPress; }
    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool isSelected);
    void OnToggle();
    void OnDragOver();
    void OnDragOut();
    void OnDrop(OrmelEngine::GameObject* go);
    void Play(bool forward) { Play(forward, true); }
    void Play(bool forward, bool onlyIfDifferent);
    void OnFinished();
    BREVIX_CLASS(UIPlayAnimation)
};

struct UIPlayTween : OrmelEngine::BrevixBehaviour
{
    using Trigger = AnimationOrTween::Trigger;

    static UIPlayTween* current;

    OrmelEngine::GameObject* tweenTarget;
    int32_t tweenGroup;
    Trigger trigger;
    AnimationOrTween::Direction playDirection;
    bool resetOnPlay;
    bool resetIfDisabled;
    AnimationOrTween::EnableCondition ifDisabledOnPlay;
    AnimationOrTween::DisableCondition disableWhenFinished;
    bool includeChildren;
    EventDelegate::List* onFinished;
    OrmelEngine::GameObject* eventReceiver;
    brevix::String* callWhenFinished;
    brevix::Array<UITweener*>* mTweens;
    bool mStarted;
    int32_t mActive;
    bool mActivated;

    void ctor();
    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool isSelected);
    void OnToggle();
    void OnDragOut();
    void Update();
    void Play(bool forward);
    void OnFinished();
    BREVIX_CLASS(UIPlayTween)
};

enum class UIPlaySoundTrigger : int32_t
{
    OnClick = 0,
    OnMouseOver = 1,
    OnMouseOut = 2,
    OnPress = 3,
    OnRelease = 4,
    Custom = 5
};

struct UIPlaySound : OrmelEngine::BrevixBehaviour
{
    using Trigger = UIPlaySoundTrigger;

    OrmelEngine::AudioClip* audioClip;
    Trigger trigger;
    bool mIsOver;
    float volume;
    float pitch;
    bool FXVolume;

    void ctor();
    bool get_canPlay();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
    void OnSelect(bool isSelected);
    void Play();
    BREVIX_CLASS(UIPlaySound)
};

// The player's effects volume (the framework's SoundEffectsStatic.Volume, 0 to 1), found by name
// as the game's scripts find each other; the saved "SoundVolume" (1 when none) when the
// framework is not loaded.
float EffectsVolume();
} // namespace Game

BREVIX_ENUM_DECL(Game::AnimationOrTween::Trigger)
BREVIX_ENUM_DECL(Game::UIPlaySoundTrigger)
