#pragma once
// The two optional companions of a BasicButton: ButtonAnimation punches the button (or its
// parent) to one and a half times its scale and lets it spring back, and fades its colour back
// to where it was; ButtonSound plays a click. Both follow the button's click event from Awake
// until they are destroyed.
#include "game/framework/BasicButton.h"
#include "scriptapi/Math/Color.h"

namespace Game
{
struct ButtonAnimation : OrmelEngine::BrevixBehaviour
{
    static constexpr float kPunch = 1.5f;
    static constexpr float kScaleBackTime = 0.4f;
    static constexpr float kColorBackTime = 0.1f;

    BasicButton* button;
    OrmelEngine::Vector3 oScale;
    OrmelEngine::Color oColor;
    bool colorToChildren;
    bool punchToParent;
    // What is animated: the button's own object, or its parent's.
    OrmelEngine::GameObject* punched;

    void ctor();
    void Awake();
    void OnDestroy();
    void OnClick();
    void OnState(ButtonClickStates state);
    BREVIX_CLASS(ButtonAnimation)
};

struct ButtonSound : OrmelEngine::BrevixBehaviour
{
    // The button; spelled as scenes store it.
    BasicButton* buttom;
    // Start the object's own audio source rather than the shared "ButtonGeneric" clip.
    bool playOwnSound;

    void Awake();
    void OnDestroy();
    void OnClick();
    BREVIX_CLASS(ButtonSound)
};
} // namespace Game
