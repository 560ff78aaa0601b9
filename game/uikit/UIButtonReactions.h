#pragma once
// Small behaviours that make any object the event camera hits react to its messages, with or
// without a UIButton: showing or hiding another object on click (UIButtonActivate), sending a
// message by name on a chosen trigger (UIButtonMessage, legacy), and tweening a transform's
// local position, rotation or scale away from its recorded start on hover and press and back
// (UIButtonOffset, UIButtonRotation, UIButtonScale). The transform reactions record their start
// once; disabling one mid-tween puts the transform back exactly there.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Transform;
}

namespace Game
{
struct UIButtonActivate : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::GameObject* target;
    bool state;

    void ctor();
    void OnClick();
    BREVIX_CLASS(UIButtonActivate)
};

enum class UIButtonMessageTrigger : int32_t
{
    OnClick = 0,
    OnMouseOver = 1,
    OnMouseOut = 2,
    OnPress = 3,
    OnRelease = 4,
    OnDoubleClick = 5
};

struct UIButtonMessage : OrmelEngine::BrevixBehaviour
{
    using Trigger = UIButtonMessageTrigger;

    OrmelEngine::GameObject* target;
    brevix::String* functionName;
    Trigger trigger;
    bool includeChildren;
    bool mStarted;

    void Start() { mStarted = true; }
    void OnEnable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    void OnClick();
    void OnDoubleClick();
    BREVIX_CLASS(UIButtonMessage)

private:
    void Send();
};

// The three transform reactions share their steps (UIButtonReactions.cpp); each says what its
// start value is, what a change makes of it and which tween carries it.
struct UIButtonOffset : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* tweenTarget;
    OrmelEngine::Vector3 hover;
    OrmelEngine::Vector3 pressed;
    float duration;
    OrmelEngine::Vector3 mPos;
    bool mStarted;

    void ctor();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    OrmelEngine::Vector3 StartValue() const { return mPos; }
    OrmelEngine::Vector3 Changed(OrmelEngine::Vector3 v) const;
    void TweenTo(OrmelEngine::Vector3 value);
    BREVIX_CLASS(UIButtonOffset)
};

struct UIButtonRotation : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* tweenTarget;
    OrmelEngine::Vector3 hover;
    OrmelEngine::Vector3 pressed;
    float duration;
    OrmelEngine::Quaternion mRot;
    bool mStarted;

    void ctor();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    OrmelEngine::Quaternion StartValue() const { return mRot; }
    OrmelEngine::Quaternion Changed(OrmelEngine::Vector3 v) const;
    void TweenTo(OrmelEngine::Quaternion value);
    BREVIX_CLASS(UIButtonRotation)
};

struct UIButtonScale : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* tweenTarget;
    OrmelEngine::Vector3 hover;
    OrmelEngine::Vector3 pressed;
    float duration;
    OrmelEngine::Vector3 mScale;
    bool mStarted;

    void ctor();
    void Start() { Setup(); }
    // Records the starting scale, once; other code may call it before it animates the object.
    void Setup();
    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    OrmelEngine::Vector3 StartValue() const { return mScale; }
    OrmelEngine::Vector3 Changed(OrmelEngine::Vector3 v) const;
    void TweenTo(OrmelEngine::Vector3 value);
    BREVIX_CLASS(UIButtonScale)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIButtonMessageTrigger)
