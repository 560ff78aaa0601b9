/*
 * Polls mouse, touch, keyboard and controller input and turns it into named messages, such as
 * OnPress, OnDrag and OnClick, sent to game objects. Enabled cameras sit in one shared list,
 * highest depth first, which Raycast walks to find the object under a pointer. In Update,
 * ProcessTouches, ProcessMouse or ProcessOthers fills a pointer record, makes it currentTouch and
 * calls ProcessTouch, which works out presses, drags, drops and clicks. Much of the state is
 * static and describes the event in progress, so it must be set before a message goes out.
 * SetSelection normally defers its change to the end of the frame.
 */
#include "game/uikit/UICamera.h"

#include <cmath>
#include <vector>

#include "game/GameScripts.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/UIInput.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIRect.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXADebug.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Physics2D.h"

namespace Game
{
// Filled by OnEnable and emptied by OnDisable. It is sorted when a camera is enabled, so a depth
// changed later does not move a camera until the next OnEnable.
BetterList<UICamera*>* UICamera::list;
UICamera::OnScreenResize* UICamera::onScreenResize;
UICamera::OnCustomInput* UICamera::onCustomInput;
bool UICamera::showTooltips = true;
OrmelEngine::Vector2 UICamera::lastTouchPosition;
OrmelEngine::Vector3 UICamera::lastWorldPosition;
// Written by the 3D modes of RaycastThrough. The 2D modes leave it alone, so after a 2D hit it
// still holds whatever an earlier 3D search put there.
OrmelEngine::RaycastHit UICamera::lastHit;
UICamera* UICamera::current;
// Raycast moves this to each camera it tries. While a pointer is held, it is set back to the
// camera that was current when the press began.
OrmelEngine::Camera* UICamera::currentCamera;
UICameraControlScheme UICamera::currentScheme = UICameraControlScheme::Mouse;
// Finger IDs are used as they come, mouse buttons 0 to 2 are -1 to -3, and the controller is -100.
int32_t UICamera::currentTouchID = -1;
// The key or mouse button behind the message being sent. The process methods put it back to None
// once they are done with it.
OrmelEngine::KeyCode UICamera::currentKey = OrmelEngine::KeyCode::None;
UICamera::MouseOrTouch* UICamera::currentTouch;
// True while the selected object carries a UIInput. ProcessOthers then stops treating W, A, S and
// D as direction keys.
bool UICamera::inputHasFocus;
// Has two jobs: it gets a copy of messages sent to other objects, and it becomes the pointer's
// target when there is no other.
OrmelEngine::GameObject* UICamera::genericEventHandler;
// The target given to a pointer when Raycast finds nothing. It may be null, and then
// genericEventHandler is used.
OrmelEngine::GameObject* UICamera::fallThrough;
OrmelEngine::GameObject* UICamera::mCurrentSelection;
// The target of a selection change that has been asked for but not yet applied. Null is also a
// legal target, meaning deselect, which is why mPendingChanges is counted separately.
OrmelEngine::GameObject* UICamera::mNextSelection;
UICameraControlScheme UICamera::mNextScheme = UICameraControlScheme::Controller;
// One record per mouse button, so that each button can hold its own press and drag. All three
// share the same position.
brevix::Array<UICamera::MouseOrTouch*>* UICamera::mMouse;
// The object last told that the pointer is over it. It also receives scroll messages and is the
// candidate for the next tooltip.
OrmelEngine::GameObject* UICamera::mHover;
UICamera::MouseOrTouch* UICamera::controller;
// The earliest time at which an axis may produce another direction step. It is static, so the
// vertical and horizontal axes share one timer.
float UICamera::mNextEvent;
// Keyed by finger ID. Records are made by GetTouch on first sight and dropped when the finger
// lifts.
brevix::Dictionary<int32_t, UICamera::MouseOrTouch*>* UICamera::mTouches;
int32_t UICamera::mWidth;
int32_t UICamera::mHeight;
bool UICamera::isDragging;
// A failed Raycast does not reset this, so callers must overwrite it themselves after a miss.
OrmelEngine::GameObject* UICamera::hoveredObject;
// Scratch entry used to build each candidate before it is copied into mHits. It is blanked
// afterwards so that it does not keep pointing at a game object.
UICamera::DepthEntry UICamera::mHit;
BetterList<UICamera::DepthEntry>* UICamera::mHits;
// Faces negative z and passes through the origin, so the 2D modes test the point where the
// pointer's ray crosses z = 0.
OrmelEngine::Plane UICamera::m2DPlane{OrmelEngine::Vector3{0.0f, 0.0f, -1.0f}, 0.0f};
// Set while Notify is delivering, which makes any Notify call from inside a receiver return at
// once.
bool UICamera::mNotifying;
// How many scheduled selection changes have not yet run. ApplySelection does nothing at zero.
int32_t UICamera::mPendingChanges;

namespace uicamera_detail
{
using OrmelEngine::GameObject;
using OrmelEngine::KeyCode;
using OrmelEngine::Object;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using Camera = UICamera;
using Entry = UICamera::MouseOrTouch;

// Puts a static back when the scope ends, however it ends.
template <class T>
struct Restore
{
    T& slot;
    // The value written back at scope end. Callers may overwrite it after construction, commonly
    // with nullptr or KeyCode::None, so that the static is cleared instead of put back.
    T saved;
    explicit Restore(T& s) : slot(s), saved(s) {}
    // Keeps the old value and sets the new one in a single step. The initialisers run before the
    // body, so saved still gets the value from before the change.
    Restore(T& s, T value) : slot(s), saved(s) { slot = value; }
    ~Restore() { slot = saved; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;
};

// Empties the candidate hits on every way out of a camera's search.
struct ClearHits
{
    ~ClearHits()
    {
        if (UICamera::mHits != nullptr)
            UICamera::mHits->Clear();
    }
};

// The lazy getters from here to Touches create their static on first use, so these objects can be
// used before any camera has woken.
BetterList<UICamera*>* Cameras()
{
    if (UICamera::list == nullptr)
        UICamera::list = BetterList<UICamera*>::Create();
    return UICamera::list;
}

BetterList<UICamera::DepthEntry>* Hits()
{
    if (UICamera::mHits == nullptr)
        UICamera::mHits = BetterList<UICamera::DepthEntry>::Create();
    return UICamera::mHits;
}

brevix::Array<Entry*>* Mice()
{
    if (UICamera::mMouse == nullptr)
    {
        UICamera::mMouse = brevix::NewArray<Entry*>(3);
        // The records are filled in at creation, so code that indexes 0 to 2 needs no null test.
        for (int32_t i = 0; i < 3; ++i)
            (*UICamera::mMouse)[i] = NewObject<Entry>();
    }
    return UICamera::mMouse;
}

Entry* Controller()
{
    if (UICamera::controller == nullptr)
        UICamera::controller = NewObject<Entry>();
    return UICamera::controller;
}

brevix::Dictionary<int32_t, Entry*>* Touches()
{
    if (UICamera::mTouches == nullptr)
        UICamera::mTouches = brevix::Dictionary<int32_t, Entry*>::Create();
    return UICamera::mTouches;
}

// Asks the engine's own object test instead of comparing the pointer with null.
bool Live(Object* o)
{
    return Object::op_Implicit(o);
}

// Greatest depth first; equal depths keep the physics order.
int32_t DepthOrder(const UICamera::DepthEntry& a, const UICamera::DepthEntry& b)
{
    return a.depth < b.depth ? 1 : (a.depth > b.depth ? -1 : 0);
}

float SqrLength(Vector2 v)
{
    return v.x * v.x + v.y * v.y;
}

// KeyCode::None stands for an unassigned key slot and never counts as pressed.
bool KeyWentDown(KeyCode key)
{
    return key != KeyCode::None && OrmelEngine::Input::GetKeyDown(key);
}

bool KeyWentUp(KeyCode key)
{
    return key != KeyCode::None && OrmelEngine::Input::GetKeyUp(key);
}

brevix::String* Message(const char16_t* name)
{
    return brevix::Intern(name);
}
} // namespace uicamera_detail

void UICamera::MouseOrTouch::ctor()
{
    // Starting value only: each press replaces it with BasedOnDelta.
    clickNotification = UICameraClickNotification::Always;
    // Makes the first sighting of a finger count as a press in ProcessTouches, even if the phase
    // reported in that frame is no longer Began.
    touchBegan = true;
}

void UICamera::ctor()
{
    BrevixBehaviour::ctor();
    eventType = UICameraEventType::UI_3D;
    // All bits set, so the camera's culling mask alone decides which layers can be hit until this
    // is narrowed.
    eventReceiverMask = -1;
    useMouse = true;
    useTouch = true;
    allowMultiTouch = true;
    useKeyboard = true;
    useController = true;
    stickyTooltip = true;
    tooltipDelay = 1.0f;
    // These four distances are in the units of the pointer position and are compared as squares in
    // ProcessTouch. With the mouse defaults a drag starts beyond 4 units, but the click is lost
    // only beyond 10.
    mouseDragThreshold = 4.0f;
    mouseClickThreshold = 10.0f;
    touchDragThreshold = 40.0f;
    touchClickThreshold = 40.0f;
    // Not being positive, this tells RaycastThrough to use the camera's far minus near clip
    // distance as the ray length.
    rangeDistance = -1.0f;
    scrollAxisName = brevix::Intern(u"Mouse ScrollWheel");
    verticalAxisName = brevix::Intern(u"Vertical");
    horizontalAxisName = brevix::Intern(u"Horizontal");
    submitKey0 = OrmelEngine::KeyCode::Return;
    submitKey1 = OrmelEngine::KeyCode::JoystickButton0;
    cancelKey0 = OrmelEngine::KeyCode::Escape;
    cancelKey1 = OrmelEngine::KeyCode::JoystickButton1;
}

OrmelEngine::Camera* UICamera::get_cachedCamera()
{
    // The lookup is repeated whenever the cached camera fails the engine's test, so a component
    // added or replaced later is still picked up.
    if (!OrmelEngine::Object::op_Implicit(mCam))
        mCam = get_gameObject()->GetComponent<OrmelEngine::Camera>();
    return mCam;
}

// ---- The camera list --------------------------------------------------------------------------

int32_t UICamera::CompareFunc(UICamera* a, UICamera* b)
{
    // The signs are reversed from an ascending compare, so the camera with the greater depth comes
    // first. With depths 5 and 2 for a and b, the result is -1 and a stays ahead.
    const float da = a->get_cachedCamera()->get_depth(), db = b->get_cachedCamera()->get_depth();
    if (da < db)
        return 1;
    if (da > db)
        return -1;
    return 0;
}

// The first enabled and active camera wins, which in this order is the one with the greatest depth
// at the last sort. Returns null if none qualifies.
UICamera* UICamera::get_eventHandler()
{
    BetterList<UICamera*>* cameras = uicamera_detail::Cameras();
    for (int32_t i = 0; i < cameras->size; ++i)
    {
        UICamera* uic = (*cameras->buffer)[i];
        if (uic == nullptr || !uic->get_enabled() || !VEXATools::GetActive(uic->get_gameObject()))
            continue;
        return uic;
    }
    return nullptr;
}

OrmelEngine::Camera* UICamera::get_mainCamera()
{
    UICamera* handler = get_eventHandler();
    return handler != nullptr ? handler->get_cachedCamera() : nullptr;
}

// Returns the first camera in depth order that draws the layer. Layer 5 gives bit 32, and layer 37
// wraps to the same bit because 37 modulo 32 is 5.
UICamera* UICamera::FindCameraForLayer(int32_t layer)
{
    // The layer's bit as the script's shift takes it: the count modulo 32.
    const int32_t bit = static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u));
    BetterList<UICamera*>* cameras = uicamera_detail::Cameras();
    for (int32_t i = 0; i < cameras->size; ++i)
    {
        UICamera* uic = (*cameras->buffer)[i];
        OrmelEngine::Camera* cam = uic->get_cachedCamera();
        if (OrmelEngine::Object::op_Implicit(cam) && (cam->get_cullingMask() & bit) != 0)
            return uic;
    }
    return nullptr;
}

// Meaningful while a pointer is being processed. With no live camera or no current touch it yields
// a default ray, so a caller cannot tell failure from the result alone.
OrmelEngine::Ray UICamera::get_currentRay()
{
    if (OrmelEngine::Object::op_Implicit(currentCamera) && currentTouch != nullptr)
        return currentCamera->ScreenPointToRay(OrmelEngine::Vector3{currentTouch->pos.x, currentTouch->pos.y, 0.0f});
    return OrmelEngine::Ray{};
}

void UICamera::add_onScreenResize(OnScreenResize* value)
{
    // Combine hands back the joined delegate, so its result has to be stored for the new listener
    // to take effect. Remove works the same way below.
    onScreenResize = static_cast<OnScreenResize*>(brevix::Delegate::Combine(onScreenResize, value));
}

void UICamera::remove_onScreenResize(OnScreenResize* value)
{
    onScreenResize = static_cast<OnScreenResize*>(brevix::Delegate::Remove(onScreenResize, value));
}

void UICamera::add_onCustomInput(OnCustomInput* value)
{
    onCustomInput = static_cast<OnCustomInput*>(brevix::Delegate::Combine(onCustomInput, value));
}

void UICamera::remove_onCustomInput(OnCustomInput* value)
{
    onCustomInput = static_cast<OnCustomInput*>(brevix::Delegate::Remove(onCustomInput, value));
}

// ---- Ray casting ------------------------------------------------------------------------------

bool UICamera::Accepts(OrmelEngine::GameObject* go, OrmelEngine::Vector3 point)
{
    // A widget on the object itself settles the matter: it must be visible and must pass its own
    // hitCheck, if one is set. The rectangle test below is for objects without a widget.
    if (UIWidget* w = go->GetComponent<UIWidget>(); OrmelEngine::Object::op_Implicit(w))
    {
        if (!w->get_isVisible())
            return false;
        return w->hitCheck == nullptr || w->hitCheck->Invoke(point);
    }
    UIRect* rect = VEXATools::FindInParents<UIRect>(go);
    // An object with no UIRect above it is accepted. One whose rectangle has a final alpha under
    // 0.001 counts as invisible and cannot be hit.
    return !OrmelEngine::Object::op_Implicit(rect) || rect->finalAlpha >= 0.001f;
}

// Walks up the chain of panels, and a single panel that hides the point is enough to reject it. An
// object under no panel is visible.
bool UICamera::IsVisible(OrmelEngine::Vector3 worldPos, OrmelEngine::GameObject* go)
{
    for (UIPanel* panel = VEXATools::FindInParents<UIPanel>(go); OrmelEngine::Object::op_Implicit(panel);
         panel = panel->get_parentPanel())
        if (!panel->IsVisible(worldPos))
            return false;
    return true;
}

bool UICamera::IsVisible(const DepthEntry& de)
{
    return IsVisible(de.point, de.go);
}

// Searches through currentCamera, not the cached camera of this object, so Raycast must set that
// static first. On success hoveredObject and lastWorldPosition describe the hit.
bool UICamera::RaycastThrough(OrmelEngine::Vector3 inPos)
{
    using namespace uicamera_detail;
    const OrmelEngine::Vector3 v = currentCamera->ScreenToViewportPoint(inPos);
    // Viewport coordinates run from 0 to 1, edges included. NaN needs its own test because every
    // ordered comparison with it is false, so it would slip through the range checks.
    if (std::isnan(v.x) || std::isnan(v.y) || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f)
        return false;
    const OrmelEngine::Ray ray = currentCamera->ScreenPointToRay(inPos);
    // A layer must be both drawn by the camera and enabled in eventReceiverMask to receive events.
    const int32_t mask = currentCamera->get_cullingMask() & eventReceiverMask;
    // A positive rangeDistance wins. Otherwise, with the far plane at 1000 and the near plane at
    // 1, the ray is 999 long.
    const float dist =
        rangeDistance > 0.0f ? rangeDistance : currentCamera->get_farClipPlane() - currentCamera->get_nearClipPlane();
    BetterList<DepthEntry>* hits = Hits();
    // The hit list is static and shared by all cameras, so entries left behind would show up as
    // candidates in the next camera's search.
    ClearHits clearOnExit;
    switch (eventType)
    {
    case UICameraEventType::World_3D:
    {
        // Takes the engine's single hit as it is: no widget, alpha or panel test applies in this
        // mode.
        if (!OrmelEngine::Physics::Raycast(ray, lastHit, dist, mask))
            return false;
        lastWorldPosition = lastHit.get_point();
        OrmelEngine::Collider* col = lastHit.get_collider();
        // Can be null although the method returns true. ProcessTouches and ProcessMouse then fall
        // back to genericEventHandler.
        hoveredObject = Live(col) ? col->get_gameObject() : nullptr;
        return true;
    }
    case UICameraEventType::UI_3D:
    {
        brevix::Array<OrmelEngine::RaycastHit>* found = OrmelEngine::Physics::RaycastAll(ray, dist, mask);
        const int32_t count = found != nullptr ? found->Count() : 0;
        // Several hits must be ranked by UI depth, because the order along the ray says nothing
        // about which widget is drawn on top.
        if (count > 1)
        {
            for (int32_t i = 0; i < count; ++i)
            {
                OrmelEngine::RaycastHit& hit = (*found)[i];
                OrmelEngine::Collider* col = hit.get_collider();
                if (!Live(col))
                    continue;
                GameObject* go = col->get_gameObject();
                if (!Accepts(go, hit.get_point()))
                    continue;
                mHit.depth = VEXATools::CalculateRaycastDepth(go);
                // INT32_MAX serves as a marker for an object that takes no part in the ranking.
                // Without this test it would sort to the very front.
                if (mHit.depth == INT32_MAX)
                    continue;
                mHit.hit = hit;
                mHit.point = hit.get_point();
                mHit.go = go;
                hits->Add(mHit);
            }
            mHit = DepthEntry{};
            hits->Sort(DepthOrder);
            // Panel clipping is checked after sorting, so the walk up the panels stops at the
            // first visible candidate instead of running for all of them.
            for (int32_t i = 0; i < hits->size; ++i)
            {
                const DepthEntry& de = (*hits->buffer)[i];
                if (IsVisible(de))
                {
                    // The entry is a reference into the hit list, so its values are copied to the
                    // statics before clearOnExit empties that list.
                    lastHit = de.hit;
                    hoveredObject = de.go;
                    lastWorldPosition = de.point;
                    return true;
                }
            }
            return false;
        }
        // A lone hit has nothing to be ranked against, so its depth is not computed. It still has
        // to pass the same acceptance and visibility tests.
        if (count == 1)
        {
            OrmelEngine::RaycastHit& hit = (*found)[0];
            OrmelEngine::Collider* col = hit.get_collider();
            if (!Live(col))
                return false;
            GameObject* go = col->get_gameObject();
            if (!Accepts(go, hit.get_point()) || !IsVisible(hit.get_point(), go))
                return false;
            lastHit = hit;
            lastWorldPosition = hit.get_point();
            hoveredObject = go;
            return true;
        }
        return false;
    }
    case UICameraEventType::World_2D:
    {
        float enter = 0.0f;
        // The ray may run parallel to the plane or point away from it, and then there is no point
        // to test.
        if (!m2DPlane.Raycast(ray, enter))
            return false;
        const Vector3 point = ray.GetPoint(enter);
        // The collider test takes x and y alone. As in World_3D, no widget or panel rule is
        // applied.
        OrmelEngine::Collider2D* c = OrmelEngine::Physics2D::OverlapPoint(Vector2{point.x, point.y}, mask);
        if (!Live(c))
            return false;
        lastWorldPosition = point;
        hoveredObject = c->get_gameObject();
        return true;
    }
    case UICameraEventType::UI_2D:
    {
        float enter = 0.0f;
        if (!m2DPlane.Raycast(ray, enter))
            return false;
        // Stored before any collider is looked for, so in this mode lastWorldPosition changes even
        // when the search ends in a miss.
        lastWorldPosition = ray.GetPoint(enter);
        brevix::Array<OrmelEngine::Collider2D*>* found =
            OrmelEngine::Physics2D::OverlapPointAll(Vector2{lastWorldPosition.x, lastWorldPosition.y}, mask);
        const int32_t count = found != nullptr ? found->Count() : 0;
        if (count > 1)
        {
            for (int32_t i = 0; i < count; ++i)
            {
                OrmelEngine::Collider2D* c = (*found)[i];
                if (!Live(c))
                    continue;
                GameObject* go = c->get_gameObject();
                if (!Accepts(go, lastWorldPosition))
                    continue;
                mHit.depth = VEXATools::CalculateRaycastDepth(go);
                if (mHit.depth == INT32_MAX)
                    continue;
                // A 2D overlap has no 3D hit data, so the field is blanked to keep an earlier hit
                // from being carried along.
                mHit.hit = OrmelEngine::RaycastHit{};
                mHit.point = lastWorldPosition;
                mHit.go = go;
                hits->Add(mHit);
            }
            mHit = DepthEntry{};
            hits->Sort(DepthOrder);
            for (int32_t i = 0; i < hits->size; ++i)
            {
                const DepthEntry& de = (*hits->buffer)[i];
                if (IsVisible(de))
                {
                    hoveredObject = de.go;
                    return true;
                }
            }
            return false;
        }
        if (count == 1)
        {
            OrmelEngine::Collider2D* c = (*found)[0];
            if (!Live(c))
                return false;
            GameObject* go = c->get_gameObject();
            if (!Accepts(go, lastWorldPosition) || !IsVisible(lastWorldPosition, go))
                return false;
            hoveredObject = go;
            return true;
        }
        return false;
    }
    default: return false;
    }
}

// Tries the cameras in depth order and stops at the first that reports a hit. On success
// currentCamera is left at that camera. On a miss it stays at the last one tried, and
// hoveredObject keeps its old value.
bool UICamera::Raycast(OrmelEngine::Vector3 inPos)
{
    BetterList<UICamera*>* cameras = uicamera_detail::Cameras();
    for (int32_t i = 0; i < cameras->size; ++i)
    {
        UICamera* uic = (*cameras->buffer)[i];
        if (uic == nullptr || !uic->get_enabled() || !VEXATools::GetActive(uic->get_gameObject()))
            continue;
        currentCamera = uic->get_cachedCamera();
        if (!OrmelEngine::Object::op_Implicit(currentCamera))
            continue;
        if (uic->RaycastThrough(inPos))
            return true;
    }
    return false;
}

// ---- Notification and selection ---------------------------------------------------------------

void UICamera::Notify(OrmelEngine::GameObject* go, brevix::String* funcName, brevix::Object* obj)
{
    if (mNotifying)
        return;
    uicamera_detail::Restore<bool> guard(mNotifying, true);
    // The target can be null, for example when ApplySelection has no old selection, so this test
    // has to come before SendMessage. An inactive target also keeps the generic handler from
    // getting its copy.
    if (!VEXATools::GetActive(go))
        return;
    go->SendMessage(funcName, obj, OrmelEngine::SendMessageOptions::DontRequireReceiver);
    // The comparison keeps the generic handler from receiving the same message twice when it is
    // itself the target.
    if (OrmelEngine::Object::op_Implicit(genericEventHandler) && genericEventHandler != go)
        genericEventHandler->SendMessage(funcName, obj, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

OrmelEngine::GameObject* UICamera::get_selectedObject()
{
    return mCurrentSelection;
}

void UICamera::set_selectedObject(OrmelEngine::GameObject* value)
{
    SetSelection(value, currentScheme);
}

void UICamera::SetSelection(OrmelEngine::GameObject* go, UICameraControlScheme scheme)
{
    // A change already waiting simply takes the new target and no further one is scheduled. The
    // scheme recorded by the first request stays in place.
    if (mNextSelection != nullptr)
    {
        mNextSelection = go;
        return;
    }
    // Selecting the object that is already selected sends no messages.
    if (go == mCurrentSelection)
        return;
    mNextSelection = go;
    mNextScheme = scheme;
    BetterList<UICamera*>* cameras = uicamera_detail::Cameras();
    if (cameras->size == 0)
    {
        // Nothing runs coroutines for the kit without a camera: the change happens now, so a
        // text input works where no event camera exists.
        ++mPendingChanges;
        ApplySelection();
        return;
    }
    // The camera that draws the object's layer runs the change, since it becomes current while the
    // OnSelect messages go out. A deselect has no layer, so the first camera is used.
    UICamera* cam = go != nullptr ? FindCameraForLayer(go->get_layer()) : (*cameras->buffer)[0];
    if (cam == nullptr)
        return;
    ++mPendingChanges;
    // The coroutine counts itself off through mPendingChanges, so the increment has to come before
    // it is started.
    cam->StartCoroutine(cam->ChangeSelection().AsEnumerator());
}

brevix::Enumerator UICamera::ChangeSelection()
{
    // Waiting for the end of the frame lets the rest of the frame's input still see the old
    // selection.
    co_yield brevix::New<OrmelEngine::WaitForEndOfFrame>();
    uicamera_detail::Restore<UICamera*> keep(current, this);
    // Clears current afterwards rather than restoring it, because the coroutine runs outside
    // Update and no camera is handling events by then.
    keep.saved = nullptr;
    currentCamera = mCam;
    ApplySelection();
}

void UICamera::ApplySelection()
{
    if (mPendingChanges <= 0)
        return;
    --mPendingChanges;
    // Sent before the field changes, so a receiver that reads the selected object during its
    // deselect message still finds itself there.
    Notify(mCurrentSelection, brevix::Intern(u"OnSelect"), brevix::BoxValue(false));
    mCurrentSelection = mNextSelection;
    mNextSelection = nullptr;
    if (OrmelEngine::Object::op_Implicit(mCurrentSelection))
    {
        // Scheme and input focus are settled before the select message, so the new object can rely
        // on both while handling it.
        currentScheme = mNextScheme;
        inputHasFocus = OrmelEngine::Object::op_Implicit(mCurrentSelection->GetComponent<UIInput>());
        Notify(mCurrentSelection, brevix::Intern(u"OnSelect"), brevix::BoxValue(true));
    }
    else
        inputHasFocus = false;
}

// ---- Pointer records --------------------------------------------------------------------------

bool UICamera::IsPressed(OrmelEngine::GameObject* go)
{
    using namespace uicamera_detail;
    for (int32_t i = 0; i < 3; ++i)
        if ((*Mice())[i]->pressed == go)
            return true;
    for (const auto& pair : *Touches())
        if (pair.value->pressed == go)
            return true;
    return Controller()->pressed == go;
}

// Counts records that hold a live pressed object, not fingers on the screen. A finger that pressed
// nothing is therefore not counted, and mouse buttons and the controller are.
int32_t UICamera::get_touchCount()
{
    using namespace uicamera_detail;
    int32_t count = 0;
    for (const auto& pair : *Touches())
        count += Live(pair.value->pressed) ? 1 : 0;
    for (int32_t i = 0; i < 3; ++i)
        count += Live((*Mice())[i]->pressed) ? 1 : 0;
    return count + (Live(Controller()->pressed) ? 1 : 0);
}

// A press fills in the dragged object straight away, so this count includes held pointers that
// have not yet moved far enough to start a drag.
int32_t UICamera::get_dragCount()
{
    using namespace uicamera_detail;
    int32_t count = 0;
    for (const auto& pair : *Touches())
        count += Live(pair.value->dragged) ? 1 : 0;
    for (int32_t i = 0; i < 3; ++i)
        count += Live((*Mice())[i]->dragged) ? 1 : 0;
    return count + (Live(Controller()->dragged) ? 1 : 0);
}

// The mouse highlights what it hovers over and the controller what is selected. Under the Touch
// scheme nothing is highlighted.
bool UICamera::IsHighlighted(OrmelEngine::GameObject* go)
{
    if (currentScheme == UICameraControlScheme::Mouse)
        return hoveredObject == go;
    if (currentScheme == UICameraControlScheme::Controller)
        return get_selectedObject() == go;
    return false;
}

UICamera::MouseOrTouch* UICamera::GetMouse(int32_t button)
{
    brevix::Array<MouseOrTouch*>* mice = uicamera_detail::Mice();
    if (button < 0 || button >= mice->Count())
        brevix::RaiseIndexOutOfRange();
    return (*mice)[button];
}

// Negative IDs map to mouse buttons: -1 gives button 0 and -3 gives button 2, while -4 fails the
// range check in GetMouse. Other IDs get a new record if they have none, so a lookup for an
// unknown finger adds an entry.
UICamera::MouseOrTouch* UICamera::GetTouch(int32_t id)
{
    if (id < 0)
        return GetMouse(-id - 1);
    brevix::Dictionary<int32_t, MouseOrTouch*>* touches = uicamera_detail::Touches();
    MouseOrTouch* touch = nullptr;
    if (!touches->TryGetValue(id, touch))
    {
        touch = NewObject<MouseOrTouch>();
        touches->Add(id, touch);
    }
    return touch;
}

void UICamera::RemoveTouch(int32_t id)
{
    uicamera_detail::Touches()->Remove(id);
}

// ---- Lifecycle --------------------------------------------------------------------------------

void UICamera::Awake()
{
    // Remembered so that LateUpdate reports a resize for real changes and not on the first frame.
    mWidth = OrmelEngine::Screen::get_width();
    mHeight = OrmelEngine::Screen::get_height();
    using OrmelEngine::RuntimePlatform;
    const RuntimePlatform platform = OrmelEngine::Application::get_platform();
    if (platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer ||
        platform == RuntimePlatform::WP8Player || static_cast<int32_t>(platform) == 22)
    {
        // Mobile platforms lose the mouse and gain touch whatever the serialized settings say.
        // Platforms not named in these branches keep their settings.
        useMouse = false;
        useTouch = true;
        if (platform == RuntimePlatform::IPhonePlayer)
        {
            useKeyboard = false;
            useController = false;
        }
    }
    else if (platform == RuntimePlatform::PS3 || platform == RuntimePlatform::XBOX360)
    {
        // Leaves the controller as the sole input. Switching off the mouse also disables the
        // scroll, tooltip and cancel-key handling in Update.
        useMouse = false;
        useTouch = false;
        useKeyboard = false;
        useController = true;
    }
    // Seeding the records with the real pointer position keeps the first ProcessMouse from seeing
    // a jump from the origin, which would count as movement.
    const OrmelEngine::Vector3 mouse = OrmelEngine::Input::get_mousePosition();
    brevix::Array<MouseOrTouch*>* mice = uicamera_detail::Mice();
    (*mice)[0]->pos = OrmelEngine::Vector2{mouse.x, mouse.y};
    for (int32_t i = 1; i < 3; ++i)
    {
        (*mice)[i]->pos = (*mice)[0]->pos;
        (*mice)[i]->lastPos = (*mice)[0]->pos;
    }
    lastTouchPosition = (*mice)[0]->pos;
}

void UICamera::OnEnable()
{
    BetterList<UICamera*>* cameras = uicamera_detail::Cameras();
    cameras->Add(this);
    // Sorting on every insertion is what lets get_eventHandler and Raycast simply take the first
    // match.
    cameras->Sort(CompareFunc);
}

void UICamera::OnDisable()
{
    uicamera_detail::Cameras()->Remove(this);
}

void UICamera::Start()
{
    OrmelEngine::Camera* cam = get_cachedCamera();
    if (!OrmelEngine::Object::op_Implicit(cam))
        return;
    // World_3D cameras keep their own sort mode. The other modes order transparent objects
    // orthographically, by distance along the view direction instead of distance from the camera.
    if (eventType != UICameraEventType::World_3D &&
        cam->get_transparencySortMode() != OrmelEngine::TransparencySortMode::Orthographic)
        cam->set_transparencySortMode(OrmelEngine::TransparencySortMode::Orthographic);
    // A mask of zero selects no layers for the engine's built-in camera events, which leaves
    // Notify as the source of events while playing.
    if (OrmelEngine::Application::get_isPlaying())
        cam->set_eventMask(0);
    if (get_handlesEvents())
        VEXADebug::set_debugRaycast(debug);
}

// ---- The frame --------------------------------------------------------------------------------

void UICamera::Update()
{
    using namespace uicamera_detail;
    if (!get_handlesEvents())
        return;
    Restore<UICamera*> keep(current, this);
    // No camera is current between frames, so the static is cleared on exit, also when a receiver
    // throws.
    keep.saved = nullptr;
    // With both enabled, the mouse is not skipped: ProcessTouches calls ProcessMouse itself when
    // no finger is down. The two never run side by side in one frame.
    if (useTouch)
        ProcessTouches();
    else if (useMouse)
        ProcessMouse();
    if (onCustomInput != nullptr)
        onCustomInput->Invoke();
    if (useMouse && mCurrentSelection != nullptr)
    {
        if (KeyWentDown(cancelKey0))
        {
            currentScheme = UICameraControlScheme::Controller;
            currentKey = cancelKey0;
            // The selection goes away at the end of the frame, so ProcessOthers below can still
            // tell the object about the same key press.
            set_selectedObject(nullptr);
        }
        else if (KeyWentDown(cancelKey1))
        {
            currentScheme = UICameraControlScheme::Controller;
            currentKey = cancelKey1;
            set_selectedObject(nullptr);
        }
    }
    if (mCurrentSelection == nullptr)
        inputHasFocus = false;
    // The messages sent there are addressed to the selection, so without one there is nobody to
    // receive them.
    if (mCurrentSelection != nullptr)
        ProcessOthers();
    if (useMouse && mHover != nullptr)
    {
        if (scrollAxisName != nullptr && scrollAxisName->length > 0)
        {
            const float scroll = OrmelEngine::Input::GetAxis(scrollAxisName);
            if (scroll != 0.0f)
                Notify(mHover, Message(u"OnScroll"), brevix::BoxValue(scroll));
        }
        // A time of zero means no tooltip is due. Otherwise it shows once the delay has passed, or
        // at once while either Shift key is held.
        if (showTooltips && mTooltipTime != 0.0f &&
            (mTooltipTime < RealTime::get_time() || OrmelEngine::Input::GetKey(KeyCode::LeftShift) ||
             OrmelEngine::Input::GetKey(KeyCode::RightShift)))
        {
            // Has to be set before the call, because ShowTooltip addresses its message to
            // mTooltip.
            mTooltip = mHover;
            ShowTooltip(true);
        }
    }
}

void UICamera::LateUpdate()
{
    if (!get_handlesEvents())
        return;
    const int32_t w = OrmelEngine::Screen::get_width(), h = OrmelEngine::Screen::get_height();
    if (w == mWidth && h == mHeight)
        return;
    mWidth = w;
    mHeight = h;
    // Anchors are told first, so that onScreenResize listeners run after the layout has heard of
    // the new size.
    UIRoot::Broadcast(brevix::Intern(u"UpdateAnchors"));
    if (onScreenResize != nullptr)
        onScreenResize->Invoke();
}

void UICamera::ProcessTouches()
{
    using namespace uicamera_detail;
    currentScheme = UICameraControlScheme::Touch;
    const int32_t count = OrmelEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const OrmelEngine::Touch touch = OrmelEngine::Input::GetTouch(i);
        // In single-touch mode every finger shares ID 1 and therefore one record.
        currentTouchID = allowMultiTouch ? touch.get_fingerId() : 1;
        currentTouch = GetTouch(currentTouchID);
        // The record is let go however the step ends.
        Restore<MouseOrTouch*> release(currentTouch);
        // No touch is current outside this step, so the static ends up null instead of getting its
        // earlier value back.
        release.saved = nullptr;
        MouseOrTouch* entry = currentTouch;
        const OrmelEngine::TouchPhase phase = touch.get_phase();
        // Two ways to be a press: the phase says so, or the record is new and this finger has not
        // been seen before.
        const bool pressed = phase == OrmelEngine::TouchPhase::Began || entry->touchBegan;
        const bool unpressed = phase == OrmelEngine::TouchPhase::Canceled || phase == OrmelEngine::TouchPhase::Ended;
        entry->touchBegan = false;
        const Vector2 position = touch.get_position();
        // A new record has no earlier position. Without the zero, a first contact at (300, 200)
        // would look like a move of that size and far exceed the drag threshold of 40.
        entry->delta = pressed ? Vector2{0.0f, 0.0f} : Vector2{position.x - entry->pos.x, position.y - entry->pos.y};
        entry->pos = position;
        if (!Raycast(Vector3{entry->pos.x, entry->pos.y, 0.0f}))
            hoveredObject = fallThrough;
        // The last fallback, which also covers a successful hit without a live object.
        if (hoveredObject == nullptr)
            hoveredObject = genericEventHandler;
        entry->last = entry->current;
        entry->current = hoveredObject;
        lastTouchPosition = entry->pos;
        // A press remembers its camera. For as long as it is held, that camera is made current
        // again, since the Raycast above may have ended on a different one.
        if (pressed)
            entry->pressedCam = currentCamera;
        else if (entry->pressed != nullptr)
            currentCamera = entry->pressedCam;
        // Touch records are dropped on release, so a previous click time does not survive to the
        // second tap. Setting it to now makes ProcessTouch see a double click, based on the
        // platform's own tap count.
        if (touch.get_tapCount() > 1)
            entry->clickTime = RealTime::get_time();
        {
            // Drops the reference to the previous target after the step, even if a receiver
            // throws.
            struct LastCleared
            {
                MouseOrTouch* e;
                ~LastCleared() { e->last = nullptr; }
            } clearLast{entry};
            ProcessTouch(pressed, unpressed);
            // Forgetting the record means that a later finger with the same ID starts fresh and
            // counts as a new press.
            if (unpressed)
                RemoveTouch(currentTouchID);
        }
        if (!allowMultiTouch)
            break;
    }
    if (count == 0 && useMouse)
        ProcessMouse();
}

void UICamera::ProcessMouse()
{
    using namespace uicamera_detail;
    brevix::Array<MouseOrTouch*>* mice = Mice();
    MouseOrTouch* first = (*mice)[0];
    const Vector3 mouse = OrmelEngine::Input::get_mousePosition();
    lastTouchPosition = Vector2{mouse.x, mouse.y};
    first->delta = Vector2{lastTouchPosition.x - first->pos.x, lastTouchPosition.y - first->pos.y};
    first->pos = lastTouchPosition;
    // Compared as a squared length, so movement below about 0.03 units is treated as rest.
    const bool moved = SqrLength(first->delta) > 0.001f;
    for (int32_t i = 1; i < 3; ++i)
    {
        (*mice)[i]->pos = first->pos;
        (*mice)[i]->delta = first->delta;
    }
    // Held buttons set isPressed, but just the frame in which a button goes down sets justPressed.
    // On the release frame both are false unless another button is down.
    bool isPressed = false, justPressed = false;
    for (int32_t b = 0; b < 3; ++b)
    {
        if (OrmelEngine::Input::GetMouseButtonDown(b))
        {
            currentScheme = UICameraControlScheme::Mouse;
            justPressed = true;
            isPressed = true;
        }
        else if (OrmelEngine::Input::GetMouseButton(b))
        {
            currentScheme = UICameraControlScheme::Mouse;
            isPressed = true;
        }
    }
    const float now = RealTime::get_time();
    // Objects can move under a resting pointer, so the search is repeated even without movement,
    // but then no more often than every 0.02. In between, the records keep their last target.
    if (isPressed || moved || mNextRaycast < now)
    {
        mNextRaycast = now + 0.02f;
        if (!Raycast(Vector3{first->pos.x, first->pos.y, 0.0f}))
            hoveredObject = fallThrough;
        if (hoveredObject == nullptr)
            hoveredObject = genericEventHandler;
        for (int32_t b = 0; b < 3; ++b)
            (*mice)[b]->current = hoveredObject;
    }
    // Must be read before ProcessTouch runs, because a drag there overwrites the last target.
    const bool highlightChanged = first->last != first->current;
    if (highlightChanged)
        currentScheme = UICameraControlScheme::Mouse;
    // Holding a button disarms the tooltip. A moving pointer restarts a running delay or hides a
    // visible tooltip, but with stickyTooltip set it does so just when the target changes.
    if (isPressed)
        mTooltipTime = 0.0f;
    else if (moved && (!stickyTooltip || highlightChanged))
    {
        if (mTooltipTime != 0.0f)
            mTooltipTime = now + tooltipDelay;
        else if (mTooltip != nullptr)
            ShowTooltip(false);
    }
    // The old target loses its highlight before the press or release is handled. While a button
    // stays down the hover does not follow the pointer, so a dragged-over object is not
    // highlighted.
    if ((justPressed || !isPressed) && mHover != nullptr && highlightChanged)
    {
        currentScheme = UICameraControlScheme::Mouse;
        if (mTooltip != nullptr)
            ShowTooltip(false);
        Notify(mHover, Message(u"OnHover"), brevix::BoxValue(false));
        mHover = nullptr;
    }
    {
        Restore<MouseOrTouch*> release(currentTouch);
        for (int32_t b = 0; b < 3; ++b)
        {
            const bool pressed = OrmelEngine::Input::GetMouseButtonDown(b);
            const bool unpressed = OrmelEngine::Input::GetMouseButtonUp(b);
            if (pressed || unpressed)
                currentScheme = UICameraControlScheme::Mouse;
            MouseOrTouch* entry = (*mice)[b];
            currentTouch = entry;
            // The inverse of the mapping in GetTouch: buttons 0, 1 and 2 become -1, -2 and -3.
            currentTouchID = -1 - b;
            currentKey = static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + b);
            if (pressed)
                entry->pressedCam = currentCamera;
            else if (entry->pressed != nullptr)
                currentCamera = entry->pressedCam;
            Restore<KeyCode> keyAfter(currentKey);
            // The key is cleared after each button, so the next step does not start with a stale
            // one.
            keyAfter.saved = KeyCode::None;
            ProcessTouch(pressed, unpressed);
        }
        // Reached when all three buttons went through, and currentTouch then ends up null. If a
        // receiver throws first, the value from before the loop is put back.
        release.saved = nullptr;
    }
    // Runs after ProcessTouch so that a release is reported before the new target is highlighted.
    // It also starts the wait for that target's tooltip.
    if (!isPressed && highlightChanged)
    {
        currentScheme = UICameraControlScheme::Mouse;
        mTooltipTime = now + tooltipDelay;
        mHover = first->current;
        Notify(mHover, Message(u"OnHover"), brevix::BoxValue(true));
    }
    // The next frame compares against this to detect a new target.
    first->last = first->current;
    for (int32_t b = 1; b < 3; ++b)
        (*mice)[b]->last = first->last;
}

void UICamera::ProcessOthers()
{
    using namespace uicamera_detail;
    // Marks events that come from neither a finger nor a mouse button. GetTouch cannot resolve
    // this ID, so receivers have to use currentTouch.
    currentTouchID = -100;
    MouseOrTouch* ctl = Controller();
    Restore<MouseOrTouch*> release(currentTouch, ctl);
    release.saved = nullptr;
    Restore<KeyCode> keyAfter(currentKey);
    keyAfter.saved = KeyCode::None;

    bool submitDown = false, submitUp = false;
    // Both submit keys feed the same press. When several change in one frame, the last test that
    // matches decides currentKey.
    if (KeyWentDown(submitKey0))
    {
        currentKey = submitKey0;
        submitDown = true;
    }
    if (KeyWentDown(submitKey1))
    {
        currentKey = submitKey1;
        submitDown = true;
    }
    if (KeyWentUp(submitKey0))
    {
        currentKey = submitKey0;
        submitUp = true;
    }
    if (KeyWentUp(submitKey1))
    {
        currentKey = submitKey1;
        submitUp = true;
    }
    if (submitDown || submitUp)
    {
        currentScheme = UICameraControlScheme::Controller;
        // The record is aimed at the selection instead of a raycast result. If the selection
        // changes between key down and key up, the release lands on another object and no click
        // follows.
        ctl->last = ctl->current;
        ctl->current = mCurrentSelection;
        struct LastCleared
        {
            MouseOrTouch* e;
            ~LastCleared() { e->last = nullptr; }
        } clearLast{ctl};
        ProcessTouch(submitDown, submitUp);
    }
    int32_t vertical = 0, horizontal = 0;
    if (useKeyboard)
    {
        // With a text input selected, letters belong to the text, so only the arrow keys give
        // directions.
        if (inputHasFocus)
        {
            vertical += GetDirection(KeyCode::UpArrow, KeyCode::DownArrow);
            horizontal += GetDirection(KeyCode::RightArrow, KeyCode::LeftArrow);
        }
        else
        {
            vertical += GetDirection(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
            horizontal += GetDirection(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
        }
    }
    // Keyboard and axis steps are added. An up key with the stick held down gives 1 - 1 = 0 and
    // sends nothing, while two steps the same way give 2 and still send one message.
    if (useController)
    {
        if (verticalAxisName != nullptr && verticalAxisName->length > 0)
            vertical += GetDirection(verticalAxisName);
        if (horizontalAxisName != nullptr && horizontalAxisName->length > 0)
            horizontal += GetDirection(horizontalAxisName);
    }
    if (vertical != 0)
    {
        currentScheme = UICameraControlScheme::Controller;
        // Axis input is reported as an arrow key as well, so receivers need to handle just one
        // form.
        Notify(mCurrentSelection, Message(u"OnKey"),
               brevix::BoxValue(vertical > 0 ? KeyCode::UpArrow : KeyCode::DownArrow));
    }
    if (horizontal != 0)
    {
        currentScheme = UICameraControlScheme::Controller;
        Notify(mCurrentSelection, Message(u"OnKey"),
               brevix::BoxValue(horizontal > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow));
    }
    if (useKeyboard && OrmelEngine::Input::GetKeyDown(KeyCode::Tab))
    {
        currentKey = KeyCode::Tab;
        currentScheme = UICameraControlScheme::Controller;
        Notify(mCurrentSelection, Message(u"OnKey"), brevix::BoxValue(KeyCode::Tab));
    }
    for (KeyCode cancel : {cancelKey0, cancelKey1})
    {
        if (!KeyWentDown(cancel))
            continue;
        currentKey = cancel;
        currentScheme = UICameraControlScheme::Controller;
        // The message always carries Escape, whichever cancel key was used. The actual key is in
        // currentKey.
        Notify(mCurrentSelection, Message(u"OnKey"), brevix::BoxValue(KeyCode::Escape));
    }
}

// When both keys go down in the same frame, the first one wins and the result is 1.
int32_t UICamera::GetDirection(OrmelEngine::KeyCode up, OrmelEngine::KeyCode down)
{
    if (OrmelEngine::Input::GetKeyDown(up))
        return 1;
    if (OrmelEngine::Input::GetKeyDown(down))
        return -1;
    return 0;
}

int32_t UICamera::GetDirection(OrmelEngine::KeyCode up0, OrmelEngine::KeyCode up1, OrmelEngine::KeyCode down0,
                               OrmelEngine::KeyCode down1)
{
    if (OrmelEngine::Input::GetKeyDown(up0) || OrmelEngine::Input::GetKeyDown(up1))
        return 1;
    if (OrmelEngine::Input::GetKeyDown(down0) || OrmelEngine::Input::GetKeyDown(down1))
        return -1;
    return 0;
}

// Turns a held stick into repeated steps. A value of 0.8 at time 10.0 returns 1 and sets the timer
// to 10.25, so further calls return 0 until that time has passed. This covers the other axis too,
// so a diagonal push steps vertically first.
int32_t UICamera::GetDirection(brevix::String* axis)
{
    const float now = RealTime::get_time();
    if (mNextEvent < now && axis != nullptr && axis->length > 0)
    {
        const float value = OrmelEngine::Input::GetAxis(axis);
        if (value > 0.75f)
        {
            mNextEvent = now + 0.25f;
            return 1;
        }
        if (value < -0.75f)
        {
            mNextEvent = now + 0.25f;
            return -1;
        }
    }
    return 0;
}

// Handles one step of the record in currentTouch, and needs its current, last and delta plus
// currentScheme to be set beforehand. Both flags may be true at once: the press is then handled
// first and the release right after it.
void UICamera::ProcessTouch(bool pressed, bool unpressed)
{
    using namespace uicamera_detail;
    MouseOrTouch* t = brevix::NotNull(currentTouch);
    // Taken now because the press below can switch currentScheme to Touch, and the thresholds and
    // the hover message must still follow the real device.
    const bool mouse = currentScheme == UICameraControlScheme::Mouse;
    const float dragThreshold = mouse ? mouseDragThreshold : touchDragThreshold;
    const float clickThreshold = mouse ? mouseClickThreshold : touchClickThreshold;
    // Squares avoid a square root. With the mouse threshold of 4 the limit is 16, so a total move
    // of (3, 3) starts a drag at 18, while (2, 3) gives 13 and does not.
    const float drag = dragThreshold * dragThreshold;
    const float click = clickThreshold * clickThreshold;

    if (pressed)
    {
        if (mTooltip != nullptr)
            ShowTooltip(false);
        t->pressStarted = true;
        // If the record still holds a pressed object whose release was not seen, that object is
        // let go before the new one is pressed.
        Notify(t->pressed, Message(u"OnPress"), brevix::BoxValue(false));
        t->pressed = t->current;
        t->dragged = t->current;
        // Set before OnPress goes out, so a receiver that changes it to rule a click in or out is
        // not overwritten.
        t->clickNotification = UICameraClickNotification::BasedOnDelta;
        t->totalDelta = Vector2{0.0f, 0.0f};
        t->dragStarted = false;
        Notify(t->pressed, Message(u"OnPress"), brevix::BoxValue(true));
        if (t->pressed != mCurrentSelection)
        {
            if (mTooltip != nullptr)
                ShowTooltip(false);
            // The scheme becomes Touch for any press that changes the selection, mouse presses
            // included, and set_selectedObject passes it on to SetSelection.
            currentScheme = UICameraControlScheme::Touch;
            set_selectedObject(t->pressed);
        }
    }
    else if (t->pressed != nullptr && (t->delta.x != 0.0f || t->delta.y != 0.0f || t->current != t->last))
    {
        t->totalDelta = Vector2{t->totalDelta.x + t->delta.x, t->totalDelta.y + t->delta.y};
        const float mag = SqrLength(t->totalDelta);
        bool justStarted = false;
        // Leaving the object under the pointer starts a drag at once, however short the move.
        // OnDragOver goes to the last object first, so that the OnDragOut sent to it below has a
        // matching start.
        if (!t->dragStarted && t->last != t->current)
        {
            t->dragStarted = true;
            t->delta = t->totalDelta;
            Restore<bool> dragging(isDragging, true);
            Notify(t->dragged, Message(u"OnDragStart"), nullptr);
            Notify(t->last, Message(u"OnDragOver"), t->dragged);
        }
        else if (!t->dragStarted && mag > drag)
        {
            justStarted = true;
            t->dragStarted = true;
            // The first OnDrag delivers everything moved since the press. Mouse moves of (2, 0)
            // and then (3, 0) total 25 when squared, which passes 16, and the message carries (5,
            // 0).
            t->delta = t->totalDelta;
        }
        if (t->dragStarted)
        {
            if (mTooltip != nullptr)
                ShowTooltip(false);
            {
                Restore<bool> dragging(isDragging, true);
                // Read before the messages go out and applied again after them, so a receiver
                // cannot bring back a click that was already ruled out.
                const bool disabled = t->clickNotification == UICameraClickNotification::None;
                if (justStarted)
                {
                    Notify(t->dragged, Message(u"OnDragStart"), nullptr);
                    Notify(t->current, Message(u"OnDragOver"), t->dragged);
                }
                else if (t->last != t->current)
                {
                    Notify(t->last, Message(u"OnDragOut"), t->dragged);
                    Notify(t->current, Message(u"OnDragOver"), t->dragged);
                }
                Notify(t->dragged, Message(u"OnDrag"), brevix::BoxValue(t->delta));
                // Marks the change of target as reported, so the release below sends OnDragOut to
                // the object that last got OnDragOver.
                t->last = t->current;
                // A drag does not always cost the click. With the mouse defaults a total of (8, 0)
                // is 64 and stays below 100, so a click is still possible, while (11, 0) is 121
                // and rules it out.
                if (disabled)
                    t->clickNotification = UICameraClickNotification::None;
                else if (t->clickNotification == UICameraClickNotification::BasedOnDelta && mag > click)
                    t->clickNotification = UICameraClickNotification::None;
            }
        }
    }

    if (unpressed)
    {
        t->pressStarted = false;
        if (mTooltip != nullptr)
            ShowTooltip(false);
        // The record goes idle however the receivers below end.
        struct Idle
        {
            // Cleared at scope end and not earlier, because the messages below still need the
            // pressed and dragged objects.
            MouseOrTouch* e;
            ~Idle()
            {
                e->dragStarted = false;
                e->pressed = nullptr;
                e->dragged = nullptr;
            }
        } idle{t};
        // Receivers get OnDragOut and OnDragEnd first, then the release, and then either the click
        // messages or OnDrop. Without a pressed object nothing is sent.
        if (t->pressed != nullptr)
        {
            if (t->dragStarted)
            {
                Notify(t->last, Message(u"OnDragOut"), t->dragged);
                Notify(t->dragged, Message(u"OnDragEnd"), nullptr);
            }
            Notify(t->pressed, Message(u"OnPress"), brevix::BoxValue(false));
            if (mouse)
                Notify(t->current, Message(u"OnHover"), brevix::BoxValue(true));
            mHover = t->current;
            // Taken when the pointer is still over the dragged object, or when it strayed to
            // another one within the drag threshold and a click is still allowed. Otherwise a
            // started drag ends in OnDrop, sent to the object under the pointer.
            if (t->dragged == t->current ||
                (currentScheme != UICameraControlScheme::Controller &&
                 t->clickNotification != UICameraClickNotification::None && SqrLength(t->totalDelta) < drag))
            {
                if (t->pressed != mCurrentSelection)
                {
                    // The selection is changed directly instead of through SetSelection, so the
                    // object is already selected when its OnClick arrives.
                    mNextSelection = nullptr;
                    mCurrentSelection = t->pressed;
                    Notify(t->pressed, Message(u"OnSelect"), brevix::BoxValue(true));
                }
                else
                {
                    mNextSelection = nullptr;
                    mCurrentSelection = t->pressed;
                }
                // Being released over the same object that was pressed is a condition for the
                // click, not just a short move.
                if (t->clickNotification != UICameraClickNotification::None && t->pressed == t->current)
                {
                    const float now = RealTime::get_time();
                    Notify(t->pressed, Message(u"OnClick"), nullptr);
                    // After a click at 10.0, a second at 10.3 is a double click because 10.35 is
                    // later than 10.3. The time is renewed each time, so a quick third click
                    // counts as double again.
                    if (t->clickTime + 0.35f > now)
                        Notify(t->pressed, Message(u"OnDoubleClick"), nullptr);
                    t->clickTime = now;
                }
            }
            else if (t->dragStarted)
                Notify(t->current, Message(u"OnDrop"), t->dragged);
        }
    }
}

// Zeroing the time stops Update from showing the same tooltip again. When hiding, mTooltip is
// cleared after the message, since it names the receiver.
void UICamera::ShowTooltip(bool val)
{
    mTooltipTime = 0.0f;
    Notify(mTooltip, brevix::Intern(u"OnTooltip"), brevix::BoxValue(val));
    if (!val)
        mTooltip = nullptr;
}

// Ends a press without a click: the receivers get their release and drag-end messages, but None
// keeps OnClick from being sent. The caller must set the touch ID and the scheme first.
void UICamera::ReleaseCancelled(MouseOrTouch* entry)
{
    currentTouch = entry;
    entry->clickNotification = UICameraClickNotification::None;
    ProcessTouch(false, true);
}

void UICamera::OnApplicationPause()
{
    using namespace uicamera_detail;
    Restore<MouseOrTouch*> keep(currentTouch);
    if (useTouch)
    {
        // The keys are gathered first and removed after the loop, because removing entries from
        // the dictionary while walking it would disturb the iteration.
        std::vector<int32_t> released;
        brevix::Dictionary<int32_t, MouseOrTouch*>* touches = Touches();
        for (const auto& pair : *touches)
        {
            if (pair.value == nullptr || pair.value->pressed == nullptr)
                continue;
            currentTouchID = pair.key;
            currentScheme = UICameraControlScheme::Touch;
            released.push_back(pair.key);
            ReleaseCancelled(pair.value);
        }
        for (int32_t id : released)
            touches->Remove(id);
    }
    if (useMouse)
    {
        for (int32_t b = 0; b < 3; ++b)
        {
            MouseOrTouch* entry = (*Mice())[b];
            // Idle buttons are skipped, so objects do not get release messages for presses that
            // never happened.
            if (entry->pressed == nullptr)
                continue;
            currentTouchID = -1 - b;
            currentKey = static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + b);
            currentScheme = UICameraControlScheme::Mouse;
            ReleaseCancelled(entry);
        }
    }
    if (useController && Controller()->pressed != nullptr)
    {
        MouseOrTouch* ctl = Controller();
        currentTouchID = -100;
        currentScheme = UICameraControlScheme::Controller;
        // Prepares the record in the same way as ProcessOthers, so the release is judged against
        // the present selection.
        ctl->last = ctl->current;
        ctl->current = mCurrentSelection;
        ReleaseCancelled(ctl);
        ctl->last = nullptr;
    }
}

// Describes the class to the script runtime. The string is the name seen there and the member
// pointer is the storage, so renaming one does not rename the other.
BREVIX_DEFINE_CLASS(UICamera::MouseOrTouch, brevix::Object, kGameImage, "", "UICamera+MouseOrTouch",
                    brevix::kTypePublic)
{
    using Self = UICamera::MouseOrTouch;
    d.AddField("pos", &Self::pos);
    d.AddField("lastPos", &Self::lastPos);
    d.AddField("delta", &Self::delta);
    d.AddField("totalDelta", &Self::totalDelta);
    d.AddField("pressedCam", &Self::pressedCam);
    d.AddField("last", &Self::last);
    d.AddField("current", &Self::current);
    d.AddField("pressed", &Self::pressed);
    d.AddField("dragged", &Self::dragged);
    d.AddField("clickTime", &Self::clickTime);
    d.AddField("clickNotification", &Self::clickNotification);
    d.AddField("touchBegan", &Self::touchBegan);
    d.AddField("pressStarted", &Self::pressStarted);
    d.AddField("dragStarted", &Self::dragStarted);
    d.AddCtor<&Self::ctor>();
}

BREVIX_DEFINE_VALUETYPE(UICamera::DepthEntry, kGameImage, "", "UICamera+DepthEntry", brevix::kTypePublic)
{
    using Self = UICamera::DepthEntry;
    d.AddField("depth", &Self::depth);
    d.AddField("hit", &Self::hit);
    d.AddField("point", &Self::point);
    d.AddField("go", &Self::go);
}

// Registers the fields and methods for the script runtime. Internal helpers such as
// RaycastThrough, ApplySelection and ReleaseCancelled are left out and can be called from C++
// alone.
BREVIX_DEFINE_CLASS(UICamera, OrmelEngine::BrevixBehaviour, kGameImage, "", "UICamera", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    constexpr uint32_t kStaticProperty = kMethodPublic | kMethodStatic | kMethodSpecialName;
    d.AddField("eventType", &UICamera::eventType);
    d.AddField("eventReceiverMask", &UICamera::eventReceiverMask);
    d.AddField("debug", &UICamera::debug);
    d.AddField("useMouse", &UICamera::useMouse);
    d.AddField("useTouch", &UICamera::useTouch);
    d.AddField("allowMultiTouch", &UICamera::allowMultiTouch);
    d.AddField("useKeyboard", &UICamera::useKeyboard);
    d.AddField("useController", &UICamera::useController);
    d.AddField("stickyTooltip", &UICamera::stickyTooltip);
    d.AddField("tooltipDelay", &UICamera::tooltipDelay);
    d.AddField("mouseDragThreshold", &UICamera::mouseDragThreshold);
    d.AddField("mouseClickThreshold", &UICamera::mouseClickThreshold);
    d.AddField("touchDragThreshold", &UICamera::touchDragThreshold);
    d.AddField("touchClickThreshold", &UICamera::touchClickThreshold);
    d.AddField("rangeDistance", &UICamera::rangeDistance);
    d.AddField("scrollAxisName", &UICamera::scrollAxisName);
    d.AddField("verticalAxisName", &UICamera::verticalAxisName);
    d.AddField("horizontalAxisName", &UICamera::horizontalAxisName);
    d.AddField("submitKey0", &UICamera::submitKey0);
    d.AddField("submitKey1", &UICamera::submitKey1);
    d.AddField("cancelKey0", &UICamera::cancelKey0);
    d.AddField("cancelKey1", &UICamera::cancelKey1);
    // These four hold state of the running camera and not settings, so they are marked as not
    // serialized.
    d.AddField("mTooltip", &UICamera::mTooltip, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mCam", &UICamera::mCam, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mTooltipTime", &UICamera::mTooltipTime, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mNextRaycast", &UICamera::mNextRaycast, kFieldPrivate | kFieldNotSerialized);

    d.AddStaticField("list", &UICamera::list, kFieldPublic);
    d.AddStaticField("onScreenResize", &UICamera::onScreenResize, kFieldPublic);
    d.AddStaticField("onCustomInput", &UICamera::onCustomInput, kFieldPublic);
    d.AddStaticField("showTooltips", &UICamera::showTooltips, kFieldPublic);
    d.AddStaticField("lastTouchPosition", &UICamera::lastTouchPosition, kFieldPublic);
    d.AddStaticField("lastWorldPosition", &UICamera::lastWorldPosition, kFieldPublic);
    d.AddStaticField("lastHit", &UICamera::lastHit, kFieldPublic);
    d.AddStaticField("current", &UICamera::current, kFieldPublic);
    d.AddStaticField("currentCamera", &UICamera::currentCamera, kFieldPublic);
    d.AddStaticField("currentScheme", &UICamera::currentScheme, kFieldPublic);
    d.AddStaticField("currentTouchID", &UICamera::currentTouchID, kFieldPublic);
    d.AddStaticField("currentKey", &UICamera::currentKey, kFieldPublic);
    d.AddStaticField("currentTouch", &UICamera::currentTouch, kFieldPublic);
    d.AddStaticField("inputHasFocus", &UICamera::inputHasFocus, kFieldPublic);
    d.AddStaticField("genericEventHandler", &UICamera::genericEventHandler, kFieldPublic);
    d.AddStaticField("fallThrough", &UICamera::fallThrough, kFieldPublic);
    d.AddStaticField("mCurrentSelection", &UICamera::mCurrentSelection, kFieldPrivate);
    d.AddStaticField("mNextSelection", &UICamera::mNextSelection, kFieldPrivate);
    d.AddStaticField("mNextScheme", &UICamera::mNextScheme, kFieldPrivate);
    d.AddStaticField("mMouse", &UICamera::mMouse, kFieldPrivate);
    d.AddStaticField("mHover", &UICamera::mHover, kFieldPrivate);
    d.AddStaticField("controller", &UICamera::controller, kFieldPublic);
    d.AddStaticField("mNextEvent", &UICamera::mNextEvent, kFieldPrivate);
    d.AddStaticField("mTouches", &UICamera::mTouches, kFieldPrivate);
    d.AddStaticField("mWidth", &UICamera::mWidth, kFieldPrivate);
    d.AddStaticField("mHeight", &UICamera::mHeight, kFieldPrivate);
    d.AddStaticField("isDragging", &UICamera::isDragging, kFieldPublic);
    d.AddStaticField("hoveredObject", &UICamera::hoveredObject, kFieldPublic);
    d.AddStaticField("mHit", &UICamera::mHit, kFieldPrivate);
    d.AddStaticField("mHits", &UICamera::mHits, kFieldPrivate);
    d.AddStaticField("m2DPlane", &UICamera::m2DPlane, kFieldPrivate);
    d.AddStaticField("mNotifying", &UICamera::mNotifying, kFieldPrivate);
    d.AddStaticField("mPendingChanges", &UICamera::mPendingChanges, kFieldPrivate);

    d.AddCtor<&UICamera::ctor>();
    d.AddMethod<&UICamera::get_stickyPress>("get_stickyPress", kMethodPublic | kMethodSpecialName)
        .customAttributes.push_back(ObsoleteFor("Use new OnDragStart / OnDragOver / OnDragOut / OnDragEnd events instead"));
    d.AddMethod<&UICamera::get_cachedCamera>("get_cachedCamera", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&UICamera::get_handlesEvents>("get_handlesEvents", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&UICamera::get_eventHandler>("get_eventHandler", kStaticProperty);
    d.AddMethod<&UICamera::get_mainCamera>("get_mainCamera", kStaticProperty);
    d.AddMethod<&UICamera::FindCameraForLayer>("FindCameraForLayer", kStatic, {"layer"});
    d.AddMethod<&UICamera::get_currentRay>("get_currentRay", kStaticProperty);
    d.AddMethod<&UICamera::Raycast>("Raycast", kStatic, {"inPos"});
    d.AddMethod<&UICamera::CompareFunc>("CompareFunc", kMethodPrivate | kMethodStatic, {"a", "b"});
    d.AddMethod<&UICamera::add_onScreenResize>("add_onScreenResize", kStaticProperty, {"value"});
    d.AddMethod<&UICamera::remove_onScreenResize>("remove_onScreenResize", kStaticProperty, {"value"});
    d.AddMethod<&UICamera::add_onCustomInput>("add_onCustomInput", kStaticProperty, {"value"});
    d.AddMethod<&UICamera::remove_onCustomInput>("remove_onCustomInput", kStaticProperty, {"value"});
    d.AddMethod<&UICamera::get_selectedObject>("get_selectedObject", kStaticProperty);
    d.AddMethod<&UICamera::set_selectedObject>("set_selectedObject", kStaticProperty, {"value"});
    d.AddMethod<&UICamera::SetSelection>("SetSelection", kMethodFamily | kMethodStatic, {"go", "scheme"});
    d.AddMethod<&UICamera::Notify>("Notify", kStatic, {"go", "funcName", "obj"});
    d.AddMethod<&UICamera::IsPressed>("IsPressed", kStatic, {"go"});
    d.AddMethod<&UICamera::get_touchCount>("get_touchCount", kStaticProperty);
    d.AddMethod<&UICamera::get_dragCount>("get_dragCount", kStaticProperty);
    d.AddMethod<&UICamera::IsHighlighted>("IsHighlighted", kStatic, {"go"});
    d.AddMethod<&UICamera::GetMouse>("GetMouse", kStatic, {"button"});
    d.AddMethod<&UICamera::GetTouch>("GetTouch", kStatic, {"id"});
    d.AddMethod<&UICamera::RemoveTouch>("RemoveTouch", kStatic, {"id"});
    // Nothing in this code calls the lifecycle methods directly. They are reached through these
    // registrations, so the names must match what the engine looks for.
    d.AddMethod<&UICamera::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&UICamera::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&UICamera::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&UICamera::Start>("Start", kMethodPrivate);
    d.AddMethod<&UICamera::Update>("Update", kMethodPrivate);
    d.AddMethod<&UICamera::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&UICamera::ProcessTouches>("ProcessTouches", kMethodPublic);
    d.AddMethod<&UICamera::ProcessMouse>("ProcessMouse", kMethodPublic);
    d.AddMethod<&UICamera::ProcessOthers>("ProcessOthers", kMethodPublic);
    d.AddMethod<&UICamera::ProcessTouch>("ProcessTouch", kMethodPublic, {"pressed", "unpressed"});
    d.AddMethod<&UICamera::ShowTooltip>("ShowTooltip", kMethodPublic, {"val"});
    d.AddMethod<&UICamera::OnApplicationPause>("OnApplicationPause", kMethodPrivate);
}

BREVIX_DEFINE_DELEGATE(UICamera::OnScreenResize, kGameImage, "", "UICamera+OnScreenResize")
BREVIX_DEFINE_DELEGATE(UICamera::OnCustomInput, kGameImage, "", "UICamera+OnCustomInput")
} // namespace Game

// The 3D modes cast against colliders along the ray, and the 2D modes test the point where it
// meets z = 0. The UI modes add ranking by depth and clipping by panels.
BREVIX_DEFINE_ENUM(Game::UICameraEventType, Game::kGameImage, "", "UICamera+EventType")
{
    BREVIX_ENUM_VALUE(Game::UICameraEventType, World_3D);
    BREVIX_ENUM_VALUE(Game::UICameraEventType, UI_3D);
    BREVIX_ENUM_VALUE(Game::UICameraEventType, World_2D);
    BREVIX_ENUM_VALUE(Game::UICameraEventType, UI_2D);
}

// The scheme selects the thresholds in ProcessTouch and what IsHighlighted compares with. It
// follows the device that acted last, apart from the switch to Touch on a press that changes the
// selection.
BREVIX_DEFINE_ENUM(Game::UICameraControlScheme, Game::kGameImage, "", "UICamera+ControlScheme")
{
    BREVIX_ENUM_VALUE(Game::UICameraControlScheme, Mouse);
    BREVIX_ENUM_VALUE(Game::UICameraControlScheme, Touch);
    BREVIX_ENUM_VALUE(Game::UICameraControlScheme, Controller);
}

// None rules out the click, Always allows it however far the pointer moved, and BasedOnDelta turns
// into None once a drag passes the click threshold.
BREVIX_DEFINE_ENUM(Game::UICameraClickNotification, Game::kGameImage, "", "UICamera+ClickNotification")
{
    BREVIX_ENUM_VALUE(Game::UICameraClickNotification, None);
    BREVIX_ENUM_VALUE(Game::UICameraClickNotification, Always);
    BREVIX_ENUM_VALUE(Game::UICameraClickNotification, BasedOnDelta);
}
