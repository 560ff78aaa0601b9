#pragma once
// UICamera: the kit's input camera, as far as panels and rectangles ask it which camera draws a
// layer, and as far as the event handler (the first enabled input camera) follows the screen's
// size: when it changes, every root's hierarchy gets "UpdateAnchors" and then the class-wide
// onScreenResize callables run. Touches, ray casts and the messages it sends come with the
// kit's input.
#include "game/uikit/BetterList.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"

namespace Game
{
enum class UICameraEventType : int32_t
{
    World_3D = 0,
    UI_3D = 1,
    World_2D = 2,
    UI_2D = 3
};

struct UICamera : OrmelEngine::BrevixBehaviour
{
    using EventType = UICameraEventType;

    struct OnScreenResize : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnScreenResize)
    };

    // The enabled input cameras, in order of enabling.
    static BetterList<UICamera*>* list;
    // Run, in the order added, once the event handler has seen the screen's size change.
    static OnScreenResize* onScreenResize;
    // The screen size the event handler saw last.
    static int32_t mWidth;
    static int32_t mHeight;
    // The game object under the touch or mouse at the last ray cast, or none.
    static OrmelEngine::GameObject* hoveredObject;

    UICameraEventType eventType;
    OrmelEngine::Camera* mCam;

    void ctor();
    OrmelEngine::Camera* get_cachedCamera();
    // The first input camera of the list whose camera draws the layer, or none.
    static UICamera* FindCameraForLayer(int32_t layer);
    // The first input camera of the list that is enabled and active; none without one.
    static UICamera* get_eventHandler();
    static void add_onScreenResize(OnScreenResize* value);
    static void remove_onScreenResize(OnScreenResize* value);
    void Awake();
    // On the event handler: a changed screen size is kept, the roots' hierarchies get
    // "UpdateAnchors" and the resize callables run.
    void LateUpdate();
    void OnEnable();
    void OnDisable();
    BREVIX_CLASS(UICamera)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UICameraEventType)
