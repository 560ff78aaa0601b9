#pragma once
// UIButton: a colour-state button that also swaps its kit or engine sprite by state, is enabled
// through its object's collider, and answers the event camera's "OnClick" by running its stored
// click list with itself as `current`. While one click list runs, a click it causes on another
// button runs nothing; `current` is cleared again even when a handler throws (the exception goes
// on), so one failing handler cannot silence every later click.
//
// UIImageButton: a separate, simpler button that only swaps the sprite names of a kit sprite
// by state, and only to names its atlas holds.
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIButtonColor.h"
#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct Sprite;
}

namespace Game
{
struct UISprite;
struct UI2DSprite;

struct UIButton : UIButtonColor
{
    static UIButton* current;

    bool dragHighlight;
    brevix::String* hoverSprite;
    brevix::String* pressedSprite;
    brevix::String* disabledSprite;
    OrmelEngine::Sprite* hoverSprite2D;
    OrmelEngine::Sprite* pressedSprite2D;
    OrmelEngine::Sprite* disabledSprite2D;
    bool pixelSnap;
    EventDelegate::List* onClick;
    UISprite* mSprite;
    UI2DSprite* mSprite2D;
    brevix::String* mNormalSprite;
    OrmelEngine::Sprite* mNormalSprite2D;

    void ctor();

    brevix::String* get_normalSprite();
    void set_normalSprite(brevix::String* value);
    OrmelEngine::Sprite* get_normalSprite2D();
    void set_normalSprite2D(OrmelEngine::Sprite* value);

    // Overrides of the colour button's slots.
    bool get_isEnabled();
    void set_isEnabled(bool value);
    void OnInit();
    void OnEnable();
    void OnDragOver();
    void OnDragOut();
    void SetState(State state, bool instant);
    // A new slot.
    void OnClick();
    BREVIX_CLASS(UIButton)

protected:
    void SetSprite(brevix::String* sp);
    void SetSprite(OrmelEngine::Sprite* sp);

private:
    bool DragReachesThis();
};

struct UIImageButton : OrmelEngine::BrevixBehaviour
{
    UISprite* target;
    brevix::String* normalSprite;
    brevix::String* hoverSprite;
    brevix::String* pressedSprite;
    brevix::String* disabledSprite;
    bool pixelSnap;

    void ctor();
    bool get_isEnabled();
    void set_isEnabled(bool value);

    void OnEnable();
    void OnValidate();
    void UpdateImage();
    void OnHover(bool isOver);
    void OnPress(bool pressed);
    BREVIX_CLASS(UIImageButton)

private:
    void SetSprite(brevix::String* sprite);
};
} // namespace Game
