#include "game/uikit/UICamera.h"

#include "game/GameScripts.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Screen.h"

namespace Game
{
BetterList<UICamera*>* UICamera::list;
UICamera::OnScreenResize* UICamera::onScreenResize;
int32_t UICamera::mWidth;
int32_t UICamera::mHeight;
OrmelEngine::GameObject* UICamera::hoveredObject;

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
    d.AddStaticField("hoveredObject", &UICamera::hoveredObject, kFieldPublic);
    d.AddField("eventType", &UICamera::eventType);
    d.AddField("mCam", &UICamera::mCam, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&UICamera::ctor>();
    d.AddMethod<&UICamera::get_cachedCamera>("get_cachedCamera", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&UICamera::FindCameraForLayer>("FindCameraForLayer", kMethodPublic | kMethodStatic, {"layer"});
    d.AddMethod<&UICamera::get_eventHandler>("get_eventHandler", kMethodPublic | kMethodStatic | kMethodSpecialName);
    d.AddMethod<&UICamera::add_onScreenResize>("add_onScreenResize", kMethodPublic | kMethodStatic | kMethodSpecialName,
                                               {"value"});
    d.AddMethod<&UICamera::remove_onScreenResize>("remove_onScreenResize",
                                                  kMethodPublic | kMethodStatic | kMethodSpecialName, {"value"});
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
