#pragma once
// UIButtonColor: tints a target (a widget, else a renderer's material, else a light) by the
// interaction state the event camera's messages put it in. Each change of state starts a colour
// tween toward that state's colour; the target's own colour when it was first found is the
// normal one. A target with nothing to tint leaves the component inert, and it looks again at
// the next message, state change or colour access.
#include <cstdint>

#include "game/uikit/UIWidgetContainer.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Math/Color.h"

namespace OrmelEngine
{
struct GameObject;
}

namespace Game
{
struct UIWidget;

enum class UIButtonColorState : int32_t
{
    Normal = 0,
    Hover = 1,
    Pressed = 2,
    Disabled = 3
};

struct UIButtonColor : UIWidgetContainer
{
    using State = UIButtonColorState;

    OrmelEngine::GameObject* tweenTarget;
    OrmelEngine::Color hover;
    OrmelEngine::Color pressed;
    OrmelEngine::Color disabledColor;
    float duration;
    OrmelEngine::Color mStartingColor;
    OrmelEngine::Color mDefaultColor;
    bool mInitDone;
    UIWidget* mWidget;
    State mState;

    void ctor();

    State get_state() { return mState; }
    void set_state(State value) { CallSetState(value, false); }
    OrmelEngine::Color get_defaultColor();
    void set_defaultColor(OrmelEngine::Color value);
    void ResetDefaultColor();
    void UpdateColor(bool instant);

    void Awake();
    void Start();

    // Virtual slots, in their order; subclasses override them through the class.
    bool get_isEnabled();
    void set_isEnabled(bool value);
    void OnInit();
    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnDragOver();
    void OnDragOut();
    void OnSelect(bool isSelected);
    void SetState(State state, bool instant);

    bool CallGetIsEnabled();
    void CallSetIsEnabled(bool value);
    void CallOnInit();
    void CallOnHover(bool isOver);
    void CallOnPress(bool isPressed);
    void CallOnDragOver();
    void CallOnDragOut();
    void CallSetState(State state, bool instant);
    BREVIX_CLASS(UIButtonColor)

protected:
    // Initialises when not done yet; true when there is a target to tint afterwards.
    bool EnsureTarget();
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIButtonColorState)
