#pragma once
// UICamera: the kit's input camera. Panels and rectangles ask it which camera draws a layer; the
// event handler (the first enabled input camera) follows the screen's size (when it changes,
// every root's hierarchy gets "UpdateAnchors" and then the class-wide onScreenResize callables
// run) and turns the frame's touches, or the mouse where there are no touches, into messages
// sent by name: a press ray-casts through the input cameras' colliders, takes the widget of the
// greatest raycast depth, sends it "OnPress" and makes it the selected object; movement sends
// the pressed object "OnDrag" with the movement, the release "OnPress" false, and the mouse
// wheel "OnScroll" to the object under the pointer. Selection is deferred to the end of the
// frame, where the old object gets "OnSelect" false and the new one "OnSelect" true. The
// controller navigation, hover, click and tooltip messages come with the kit's controls.
#include "game/uikit/BetterList.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Math/Ray.h"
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
enum class UICameraControlScheme : int32_t
{
    Mouse = 0,
    Touch = 1,
    Controller = 2
};

struct UICamera : OrmelEngine::BrevixBehaviour
{
    using EventType = UICameraEventType;
    using ControlScheme = UICameraControlScheme;
    // The mouse's entry among the pressed objects; fingers keep their own identifiers.
    static constexpr int32_t kMouseId = -1;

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

    // The input camera handling the current event, else none.
    static UICamera* current;
    // The pointer's ray in world space, through the camera that cast it last.
    static OrmelEngine::Ray currentRay;
    static UICameraControlScheme currentScheme;
    static OrmelEngine::KeyCode currentKey;
    // The object under the touch or mouse at the last ray cast, or none.
    static OrmelEngine::GameObject* hoveredObject;
    static OrmelEngine::GameObject* mCurrentSelection;
    static OrmelEngine::GameObject* mNextSelection;
    static UICameraControlScheme mNextScheme;
    // Whether a change of selection waits for the end of the frame.
    static bool mSelectionPending;
    // The object each finger (and the mouse) pressed, until its release.
    static brevix::Dictionary<int32_t, OrmelEngine::GameObject*>* mPressed;
    static OrmelEngine::Vector3 mLastMouse;

    UICameraEventType eventType;
    OrmelEngine::Camera* mCam;
    bool useMouse;
    bool useTouch;
    // How far rays reach; 0 or less: the camera's whole depth.
    float rangeDistance;

    void ctor();
    OrmelEngine::Camera* get_cachedCamera();
    // The first input camera of the list whose camera draws the layer, or none.
    static UICamera* FindCameraForLayer(int32_t layer);
    // The first input camera of the list that is enabled and active; none without one.
    static UICamera* get_eventHandler();
    static void add_onScreenResize(OnScreenResize* value);
    static void remove_onScreenResize(OnScreenResize* value);
    static OrmelEngine::GameObject* get_selectedObject();
    // A change is carried out at the end of the frame by the event handler (at once without
    // one); a second request before then replaces the first.
    static void set_selectedObject(OrmelEngine::GameObject* value);
    brevix::Enumerator ChangeSelection();
    static void ApplySelection();
    // Sends the message by name, without requiring a receiver; nothing for a missing object.
    static void Notify(OrmelEngine::GameObject* go, brevix::String* funcName, brevix::Object* obj);
    // The object under the screen point through the enabled input cameras in list order (the
    // first camera with a hit wins), kept in hoveredObject; the ray goes into currentRay.
    static bool Raycast(OrmelEngine::Vector3 inPos);
    // The event handler's pass over the frame's touches, or the mouse.
    void Update();
    void ProcessTouches();
    void ProcessMouse();
    void ProcessPress(int32_t id, bool pressed);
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
BREVIX_ENUM_DECL(Game::UICameraControlScheme)
