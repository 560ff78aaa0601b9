#pragma once
// UICamera: the kit's event system. Every enabled event camera joins one list ordered by camera
// depth (greatest first, equal depths in enable order); the first enabled and active entry, the
// event handler, reads the frame's touches (or the mouse where there are none), the submit,
// cancel and navigation keys and the controller's axes for all of them. A screen point is
// ray-cast through the cameras in list order: with the UI searches every hit along the ray is
// filtered (hidden widgets, refused hit checks, transparent rects) and the hit of the greatest
// widget raycast depth inside its panels' clip regions wins. Each pointer keeps a MouseOrTouch
// record and runs the press, drag and release machine that sends "OnPress", "OnClick",
// "OnDoubleClick", "OnDragStart", "OnDragOver", "OnDragOut", "OnDrag", "OnDragEnd", "OnDrop",
// "OnHover", "OnScroll", "OnKey" and "OnTooltip" by name; a message sent from inside a receiver
// is dropped. Selection changes at the end of the frame ("OnSelect" false, then true). When the
// screen size changes every root's hierarchy gets "UpdateAnchors", then onScreenResize runs.
//
// The statics that describe an event (current, currentTouch, isDragging, the notification
// guard, the hit list) are put back on every way out of a dispatch, a receiver's or a hit
// check's exception included: a stale entry would otherwise answer the next event.
#include "game/uikit/BetterList.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Plane.h"
#include "scriptapi/Math/Ray.h"
#include "scriptapi/Physics/Physics.h"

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
enum class UICameraClickNotification : int32_t
{
    None = 0,
    Always = 1,
    BasedOnDelta = 2
};

struct UICamera : OrmelEngine::BrevixBehaviour
{
    using EventType = UICameraEventType;
    using ControlScheme = UICameraControlScheme;
    using ClickNotification = UICameraClickNotification;

    // The state of one pointer: a touch, a mouse button, or the keyboard and controller.
    struct MouseOrTouch : brevix::Object
    {
        OrmelEngine::Vector2 pos;
        OrmelEngine::Vector2 lastPos;
        OrmelEngine::Vector2 delta;
        OrmelEngine::Vector2 totalDelta;
        OrmelEngine::Camera* pressedCam;
        OrmelEngine::GameObject* last;
        OrmelEngine::GameObject* current;
        OrmelEngine::GameObject* pressed;
        OrmelEngine::GameObject* dragged;
        float clickTime;
        UICameraClickNotification clickNotification;
        bool touchBegan;
        bool pressStarted;
        bool dragStarted;

        void ctor();
        BREVIX_CLASS(MouseOrTouch)
    };

    // One candidate hit of a camera.
    struct DepthEntry
    {
        int32_t depth;
        OrmelEngine::RaycastHit hit;
        OrmelEngine::Vector3 point;
        OrmelEngine::GameObject* go;
        BREVIX_VALUETYPE(DepthEntry)
    };

    struct OnScreenResize : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnScreenResize)
    };
    struct OnCustomInput : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnCustomInput)
    };

    // ---- Stored settings ----
    UICameraEventType eventType;
    int32_t eventReceiverMask;
    bool debug;
    bool useMouse;
    bool useTouch;
    bool allowMultiTouch;
    bool useKeyboard;
    bool useController;
    bool stickyTooltip;
    float tooltipDelay;
    float mouseDragThreshold;
    float mouseClickThreshold;
    float touchDragThreshold;
    float touchClickThreshold;
    // How far rays reach; 0 or less: the camera's whole depth.
    float rangeDistance;
    brevix::String* scrollAxisName;
    brevix::String* verticalAxisName;
    brevix::String* horizontalAxisName;
    OrmelEngine::KeyCode submitKey0;
    OrmelEngine::KeyCode submitKey1;
    OrmelEngine::KeyCode cancelKey0;
    OrmelEngine::KeyCode cancelKey1;

    // ---- Run-time fields ----
    OrmelEngine::GameObject* mTooltip;
    OrmelEngine::Camera* mCam;
    float mTooltipTime;
    float mNextRaycast;

    // ---- Statics ----
    // The enabled event cameras, greatest camera depth first.
    static BetterList<UICamera*>* list;
    // Run, in the order added, once the event handler has seen the screen's size change.
    static OnScreenResize* onScreenResize;
    // Run every frame after the touches and the mouse.
    static OnCustomInput* onCustomInput;
    static bool showTooltips;
    static OrmelEngine::Vector2 lastTouchPosition;
    static OrmelEngine::Vector3 lastWorldPosition;
    static OrmelEngine::RaycastHit lastHit;
    static UICamera* current;
    static OrmelEngine::Camera* currentCamera;
    static UICameraControlScheme currentScheme;
    static int32_t currentTouchID;
    static OrmelEngine::KeyCode currentKey;
    static MouseOrTouch* currentTouch;
    static bool inputHasFocus;
    static OrmelEngine::GameObject* genericEventHandler;
    static OrmelEngine::GameObject* fallThrough;
    static OrmelEngine::GameObject* mCurrentSelection;
    static OrmelEngine::GameObject* mNextSelection;
    static UICameraControlScheme mNextScheme;
    static brevix::Array<MouseOrTouch*>* mMouse;
    static OrmelEngine::GameObject* mHover;
    static MouseOrTouch* controller;
    static float mNextEvent;
    static brevix::Dictionary<int32_t, MouseOrTouch*>* mTouches;
    static int32_t mWidth;
    static int32_t mHeight;
    static bool isDragging;
    static OrmelEngine::GameObject* hoveredObject;
    static DepthEntry mHit;
    static BetterList<DepthEntry>* mHits;
    static OrmelEngine::Plane m2DPlane;
    static bool mNotifying;
    // Selection changes started and not yet carried out at the end of a frame.
    static int32_t mPendingChanges;

    void ctor();
    // Always true; kept for old scenes.
    bool get_stickyPress() { return true; }
    OrmelEngine::Camera* get_cachedCamera();
    bool get_handlesEvents() { return get_eventHandler() == this; }

    static UICamera* get_eventHandler();
    static OrmelEngine::Camera* get_mainCamera();
    // The first input camera of the list whose camera draws the layer, or none.
    static UICamera* FindCameraForLayer(int32_t layer);
    static OrmelEngine::Ray get_currentRay();
    static bool Raycast(OrmelEngine::Vector3 inPos);
    static bool IsVisible(const DepthEntry& de);
    static bool IsVisible(OrmelEngine::Vector3 worldPos, OrmelEngine::GameObject* go);
    static int32_t CompareFunc(UICamera* a, UICamera* b);

    static void add_onScreenResize(OnScreenResize* value);
    static void remove_onScreenResize(OnScreenResize* value);
    static void add_onCustomInput(OnCustomInput* value);
    static void remove_onCustomInput(OnCustomInput* value);

    static OrmelEngine::GameObject* get_selectedObject();
    static void set_selectedObject(OrmelEngine::GameObject* value);
    static void SetSelection(OrmelEngine::GameObject* go, UICameraControlScheme scheme);
    brevix::Enumerator ChangeSelection();
    // The end-of-frame step of a waiting change, for drivers without a frame loop; nothing when
    // no change waits.
    static void ApplySelection();

    // Sends the message by name without requiring a receiver; nothing for a missing or inactive
    // object, nothing from inside another notification.
    static void Notify(OrmelEngine::GameObject* go, brevix::String* funcName, brevix::Object* obj);
    static bool IsPressed(OrmelEngine::GameObject* go);
    static int32_t get_touchCount();
    static int32_t get_dragCount();
    static bool IsHighlighted(OrmelEngine::GameObject* go);
    static MouseOrTouch* GetMouse(int32_t button);
    static MouseOrTouch* GetTouch(int32_t id);
    static void RemoveTouch(int32_t id);

    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void Update();
    void LateUpdate();
    void ProcessTouches();
    void ProcessMouse();
    void ProcessOthers();
    void ProcessTouch(bool pressed, bool unpressed);
    void ShowTooltip(bool val);
    // Releases every held pointer without a click.
    void OnApplicationPause();
    BREVIX_CLASS(UICamera)

private:
    static int32_t GetDirection(OrmelEngine::KeyCode up, OrmelEngine::KeyCode down);
    static int32_t GetDirection(OrmelEngine::KeyCode up0, OrmelEngine::KeyCode up1, OrmelEngine::KeyCode down0,
                                OrmelEngine::KeyCode down1);
    static int32_t GetDirection(brevix::String* axis);
    // The hit filter: a hidden widget, a refused hit check or a transparent rect above.
    static bool Accepts(OrmelEngine::GameObject* go, OrmelEngine::Vector3 point);
    bool RaycastThrough(OrmelEngine::Vector3 inPos);
    void ReleaseCancelled(MouseOrTouch* entry);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UICameraEventType)
BREVIX_ENUM_DECL(Game::UICameraControlScheme)
BREVIX_ENUM_DECL(Game::UICameraClickNotification)
