#pragma once
// UISlider: a progress bar that follows the finger. A press or drag on the background sets the
// value from the touch point, a drag of the thumb moves it keeping the grab offset, and the arrow
// keys step the raw value. Scenes stored before fill directions existed carry a legacy direction,
// foreground and value, folded in once.
#include "game/uikit/UIProgressBar.h"
#include "scriptapi/Core/KeyCode.h"

namespace OrmelEngine
{
struct GameObject;
}

namespace Game
{
enum class UISliderDirection : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Upgraded = 2
};

struct UISlider : UIProgressBar
{
    using Direction = UISliderDirection;

    OrmelEngine::Transform* foreground;
    float rawValue;
    Direction direction;
    bool mInverted;

    void ctor();
    float get_sliderValue() { return get_value(); }
    void set_sliderValue(float value) { set_value(value); }
    bool get_inverted() { return get_isInverted(); }
    void set_inverted(bool) {}

    void Upgrade();
    void OnStart();
    void OnPressBackground(OrmelEngine::GameObject* go, bool isPressed);
    void OnDragBackground(OrmelEngine::GameObject* go, OrmelEngine::Vector2 delta);
    void OnPressForeground(OrmelEngine::GameObject* go, bool isPressed);
    void OnDragForeground(OrmelEngine::GameObject* go, OrmelEngine::Vector2 delta);
    void OnKey(OrmelEngine::KeyCode key);
    BREVIX_CLASS(UISlider)

protected:
    // The thumb's press and drag handlers added to the object's event listener.
    void ListenAsForeground(OrmelEngine::GameObject* go);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UISliderDirection)
