#include "game/uikit/UICamera.h"

#include "game/GameScripts.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Physics/Physics.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
BetterList<UICamera*>* UICamera::list;
UICamera::OnScreenResize* UICamera::onScreenResize;
int32_t UICamera::mWidth;
int32_t UICamera::mHeight;
UICamera* UICamera::current;
OrmelEngine::Ray UICamera::currentRay;
UICameraControlScheme UICamera::currentScheme;
OrmelEngine::KeyCode UICamera::currentKey;
OrmelEngine::GameObject* UICamera::hoveredObject;
OrmelEngine::GameObject* UICamera::mCurrentSelection;
OrmelEngine::GameObject* UICamera::mNextSelection;
UICameraControlScheme UICamera::mNextScheme;
bool UICamera::mSelectionPending;
brevix::Dictionary<int32_t, OrmelEngine::GameObject*>* UICamera::mPressed;
OrmelEngine::Vector3 UICamera::mLastMouse;

namespace
{
BetterList<UICamera*>* InputCameras()
{
    if (UICamera::list == nullptr)
        UICamera::list = BetterList<UICamera*>::Create();
    return UICamera::list;
}
} // namespace

void UICamera::ctor()
{
    BrevixBehaviour::ctor();
    eventType = UICameraEventType::UI_3D;
    useMouse = true;
    useTouch = true;
    rangeDistance = -1.0f;
}

OrmelEngine::Camera* UICamera::get_cachedCamera()
{
    if (!OrmelEngine::Object::op_Implicit(mCam))
        mCam = get_gameObject()->GetComponent<OrmelEngine::Camera>();
    return mCam;
}

UICamera* UICamera::FindCameraForLayer(int32_t layer)
{
    // The layer's bit as the script's shift takes it: the count modulo 32.
    const int32_t bit = static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u));
    BetterList<UICamera*>* cameras = InputCameras();
    for (int32_t i = 0; i < cameras->size; ++i)
    {
        UICamera* uic = (*cameras->buffer)[i];
        OrmelEngine::Camera* cam = uic->get_cachedCamera();
        if (OrmelEngine::Object::op_Implicit(cam) && (cam->get_cullingMask() & bit) != 0)
            return uic;
    }
    return nullptr;
}

UICamera* UICamera::get_eventHandler()
{
    BetterList<UICamera*>* cameras = InputCameras();
    for (int32_t i = 0; i < cameras->size; ++i)
    {
        UICamera* uic = (*cameras->buffer)[i];
        if (OrmelEngine::Object::op_Implicit(uic) && uic->get_enabled() && VEXATools::GetActive(uic->get_gameObject()))
            return uic;
    }
    return nullptr;
}

void UICamera::add_onScreenResize(OnScreenResize* value)
{
    onScreenResize = static_cast<OnScreenResize*>(brevix::Delegate::Combine(onScreenResize, value));
}

void UICamera::remove_onScreenResize(OnScreenResize* value)
{
    onScreenResize = static_cast<OnScreenResize*>(brevix::Delegate::Remove(onScreenResize, value));
}

OrmelEngine::GameObject* UICamera::get_selectedObject()
{
    return OrmelEngine::Object::op_Implicit(mCurrentSelection) ? mCurrentSelection : nullptr;
}

void UICamera::set_selectedObject(OrmelEngine::GameObject* value)
{
    if (!OrmelEngine::Object::op_Implicit(value))
        value = nullptr;
    if (!mSelectionPending && get_selectedObject() == value)
        return;
    mNextSelection = value;
    mNextScheme = currentScheme;
    if (mSelectionPending)
        return;
    UICamera* handler = get_eventHandler();
    if (handler == nullptr)
    {
        // Nothing runs coroutines for the kit: the change happens now.
        mSelectionPending = true;
        ApplySelection();
        return;
    }
    mSelectionPending = true;
    handler->StartCoroutine(handler->ChangeSelection().AsEnumerator());
}

brevix::Enumerator UICamera::ChangeSelection()
{
    co_yield brevix::New<OrmelEngine::WaitForEndOfFrame>();
    ApplySelection();
}

void UICamera::ApplySelection()
{
    if (!mSelectionPending)
        return;
    mSelectionPending = false;
    OrmelEngine::GameObject* previous = get_selectedObject();
    OrmelEngine::GameObject* next = OrmelEngine::Object::op_Implicit(mNextSelection) ? mNextSelection : nullptr;
    mNextSelection = nullptr;
    if (previous == next)
        return;
    mCurrentSelection = nullptr;
    Notify(previous, brevix::Intern(u"OnSelect"), brevix::BoxValue(false));
    mCurrentSelection = next;
    if (next != nullptr)
    {
        const UICameraControlScheme scheme = currentScheme;
        currentScheme = mNextScheme;
        Notify(next, brevix::Intern(u"OnSelect"), brevix::BoxValue(true));
        currentScheme = scheme;
    }
}

void UICamera::Notify(OrmelEngine::GameObject* go, brevix::String* funcName, brevix::Object* obj)
{
    if (!VEXATools::GetActive(go))
        return;
    go->SendMessage(funcName, obj, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

bool UICamera::Raycast(OrmelEngine::Vector3 inPos)
{
    BetterList<UICamera*>* cameras = InputCameras();
    for (int32_t i = 0; i < cameras->size; ++i)
    {
        UICamera* uic = (*cameras->buffer)[i];
        if (!OrmelEngine::Object::op_Implicit(uic) || !uic->get_enabled() || !VEXATools::GetActive(uic->get_gameObject()))
            continue;
        OrmelEngine::Camera* cam = uic->get_cachedCamera();
        if (!OrmelEngine::Object::op_Implicit(cam))
            continue;
        const OrmelEngine::Rect r = cam->get_pixelRect();
        if (inPos.x < r.get_xMin() || inPos.y < r.get_yMin() || inPos.x > r.get_xMax() || inPos.y > r.get_yMax())
            continue;
        // 2D colliders (UI_2D, World_2D) are not cast yet: those cameras find nothing.
        if (uic->eventType == UICameraEventType::World_2D || uic->eventType == UICameraEventType::UI_2D)
            continue;
        currentRay = cam->ScreenPointToRay(inPos);
        const float far = cam->get_farClipPlane() - cam->get_nearClipPlane();
        const float dist = uic->rangeDistance > 0.0f ? uic->rangeDistance : far;
        brevix::Array<OrmelEngine::RaycastHit>* hits = OrmelEngine::Physics::RaycastAll(currentRay, dist, cam->get_cullingMask());
        OrmelEngine::GameObject* best = nullptr;
        int32_t bestDepth = 0;
        float bestDistance = 0.0f;
        for (OrmelEngine::RaycastHit& hit : *hits)
        {
            OrmelEngine::Collider* col = hit.get_collider();
            if (!OrmelEngine::Object::op_Implicit(col))
                continue;
            OrmelEngine::GameObject* go = col->get_gameObject();
            UIWidget* w = go->GetComponent<UIWidget>();
            int32_t depth;
            if (OrmelEngine::Object::op_Implicit(w))
            {
                if (!w->get_isVisible())
                    continue;
                depth = w->get_raycastDepth();
            }
            else
                depth = VEXATools::CalculateRaycastDepth(go);
            if (best == nullptr || depth > bestDepth || (depth == bestDepth && hit.get_distance() < bestDistance))
            {
                best = go;
                bestDepth = depth;
                bestDistance = hit.get_distance();
            }
        }
        if (best != nullptr)
        {
            hoveredObject = best;
            return true;
        }
    }
    hoveredObject = nullptr;
    return false;
}

void UICamera::Update()
{
    if (get_eventHandler() != this)
        return;
    if (mPressed == nullptr)
        mPressed = brevix::Dictionary<int32_t, OrmelEngine::GameObject*>::Create();
    current = this;
    if (useTouch && OrmelEngine::Input::get_touchSupported())
        ProcessTouches();
    else if (useMouse)
        ProcessMouse();
    current = nullptr;
}

void UICamera::ProcessPress(int32_t id, bool pressed)
{
    if (pressed)
    {
        OrmelEngine::GameObject* go = hoveredObject;
        mPressed->set_Item(id, go);
        Notify(go, brevix::Intern(u"OnPress"), brevix::BoxValue(true));
        // A press elsewhere takes the selection away.
        set_selectedObject(go);
        return;
    }
    OrmelEngine::GameObject* go = nullptr;
    if (mPressed->TryGetValue(id, go))
    {
        mPressed->Remove(id);
        Notify(go, brevix::Intern(u"OnPress"), brevix::BoxValue(false));
    }
}

void UICamera::ProcessTouches()
{
    currentScheme = UICameraControlScheme::Touch;
    for (int32_t i = 0, n = OrmelEngine::Input::get_touchCount(); i < n; ++i)
    {
        const OrmelEngine::Touch touch = OrmelEngine::Input::GetTouch(i);
        const OrmelEngine::Vector2 pos = touch.get_position();
        Raycast(OrmelEngine::Vector3{pos.x, pos.y, 0.0f});
        const int32_t id = touch.get_fingerId();
        switch (touch.get_phase())
        {
        case OrmelEngine::TouchPhase::Began: ProcessPress(id, true); break;
        case OrmelEngine::TouchPhase::Moved:
        {
            OrmelEngine::GameObject* go = nullptr;
            const OrmelEngine::Vector2 delta = touch.get_deltaPosition();
            if (mPressed->TryGetValue(id, go) && (delta.x != 0.0f || delta.y != 0.0f))
                Notify(go, brevix::Intern(u"OnDrag"), brevix::BoxValue(delta));
            break;
        }
        case OrmelEngine::TouchPhase::Ended:
        case OrmelEngine::TouchPhase::Canceled: ProcessPress(id, false); break;
        default: break;
        }
    }
}

void UICamera::ProcessMouse()
{
    currentScheme = UICameraControlScheme::Mouse;
    const OrmelEngine::Vector3 pos = OrmelEngine::Input::get_mousePosition();
    const OrmelEngine::Vector2 delta{pos.x - mLastMouse.x, pos.y - mLastMouse.y};
    mLastMouse = pos;
    Raycast(pos);
    if (OrmelEngine::Input::GetMouseButtonDown(0))
        ProcessPress(kMouseId, true);
    else if (OrmelEngine::Input::GetMouseButton(0) && (delta.x != 0.0f || delta.y != 0.0f))
    {
        OrmelEngine::GameObject* go = nullptr;
        if (mPressed->TryGetValue(kMouseId, go))
            Notify(go, brevix::Intern(u"OnDrag"), brevix::BoxValue(delta));
    }
    if (OrmelEngine::Input::GetMouseButtonUp(0))
        ProcessPress(kMouseId, false);
    const float scroll = OrmelEngine::Input::get_mouseScrollDelta().y;
    if (scroll != 0.0f)
        Notify(hoveredObject, brevix::Intern(u"OnScroll"), brevix::BoxValue(scroll));
}

void UICamera::Awake()
{
    mWidth = OrmelEngine::Screen::get_width();
    mHeight = OrmelEngine::Screen::get_height();
}

void UICamera::LateUpdate()
{
    if (get_eventHandler() != this)
        return;
    const int32_t w = OrmelEngine::Screen::get_width(), h = OrmelEngine::Screen::get_height();
    if (w == mWidth && h == mHeight)
        return;
    mWidth = w;
    mHeight = h;
    UIRoot::Broadcast(brevix::Intern(u"UpdateAnchors"));
    if (onScreenResize != nullptr)
        onScreenResize->Invoke();
}

void UICamera::OnEnable()
{
    InputCameras()->Add(this);
}

void UICamera::OnDisable()
{
    InputCameras()->Remove(this);
}

BREVIX_DEFINE_CLASS(UICamera, OrmelEngine::BrevixBehaviour, kGameImage, "", "UICamera", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("list", &UICamera::list, kFieldPublic);
    d.AddStaticField("onScreenResize", &UICamera::onScreenResize, kFieldPublic);
    d.AddStaticField("mWidth", &UICamera::mWidth, kFieldPrivate);
    d.AddStaticField("mHeight", &UICamera::mHeight, kFieldPrivate);
    d.AddStaticField("current", &UICamera::current, kFieldPublic);
    d.AddStaticField("currentRay", &UICamera::currentRay, kFieldPublic);
    d.AddStaticField("currentScheme", &UICamera::currentScheme, kFieldPublic);
    d.AddStaticField("currentKey", &UICamera::currentKey, kFieldPublic);
    d.AddStaticField("hoveredObject", &UICamera::hoveredObject, kFieldPublic);
    d.AddStaticField("mCurrentSelection", &UICamera::mCurrentSelection, kFieldPrivate);
    d.AddStaticField("mNextSelection", &UICamera::mNextSelection, kFieldPrivate);
    d.AddStaticField("mNextScheme", &UICamera::mNextScheme, kFieldPrivate);
    d.AddStaticField("mSelectionPending", &UICamera::mSelectionPending, kFieldPrivate);
    d.AddStaticField("mPressed", &UICamera::mPressed, kFieldPrivate);
    d.AddStaticField("mLastMouse", &UICamera::mLastMouse, kFieldPrivate);
    d.AddField("eventType", &UICamera::eventType);
    d.AddField("mCam", &UICamera::mCam, kFieldPrivate | kFieldNotSerialized);
    d.AddField("useMouse", &UICamera::useMouse);
    d.AddField("useTouch", &UICamera::useTouch);
    d.AddField("rangeDistance", &UICamera::rangeDistance);
    d.AddCtor<&UICamera::ctor>();
    d.AddMethod<&UICamera::get_cachedCamera>("get_cachedCamera", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&UICamera::FindCameraForLayer>("FindCameraForLayer", kMethodPublic | kMethodStatic, {"layer"});
    d.AddMethod<&UICamera::get_eventHandler>("get_eventHandler", kMethodPublic | kMethodStatic | kMethodSpecialName);
    d.AddMethod<&UICamera::add_onScreenResize>("add_onScreenResize", kMethodPublic | kMethodStatic | kMethodSpecialName,
                                               {"value"});
    d.AddMethod<&UICamera::remove_onScreenResize>("remove_onScreenResize",
                                                  kMethodPublic | kMethodStatic | kMethodSpecialName, {"value"});
    d.AddMethod<&UICamera::get_selectedObject>("get_selectedObject", kMethodPublic | kMethodStatic | kMethodSpecialName);
    d.AddMethod<&UICamera::set_selectedObject>("set_selectedObject", kMethodPublic | kMethodStatic | kMethodSpecialName,
                                               {"value"});
    d.AddMethod<&UICamera::Notify>("Notify", kMethodPublic | kMethodStatic, {"go", "funcName", "obj"});
    d.AddMethod<&UICamera::Raycast>("Raycast", kMethodPublic | kMethodStatic, {"inPos"});
    d.AddMethod<&UICamera::Update>("Update", kMethodPrivate);
    d.AddMethod<&UICamera::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&UICamera::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&UICamera::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&UICamera::OnDisable>("OnDisable", kMethodPrivate);
}

BREVIX_DEFINE_DELEGATE(UICamera::OnScreenResize, kGameImage, "", "UICamera+OnScreenResize")
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UICameraEventType, Game::kGameImage, "", "UICamera+EventType")
{
    BREVIX_ENUM_VALUE(Game::UICameraEventType, World_3D);
    BREVIX_ENUM_VALUE(Game::UICameraEventType, UI_3D);
    BREVIX_ENUM_VALUE(Game::UICameraEventType, World_2D);
    BREVIX_ENUM_VALUE(Game::UICameraEventType, UI_2D);
}

BREVIX_DEFINE_ENUM(Game::UICameraControlScheme, Game::kGameImage, "", "UICamera+ControlScheme")
{
    BREVIX_ENUM_VALUE(Game::UICameraControlScheme, Mouse);
    BREVIX_ENUM_VALUE(Game::UICameraControlScheme, Touch);
    BREVIX_ENUM_VALUE(Game::UICameraControlScheme, Controller);
}
