#include "game/uikit/UICamera.h"

#include "game/GameScripts.h"

namespace Game
{
BetterList<UICamera*>* UICamera::list;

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
    d.AddField("eventType", &UICamera::eventType);
    d.AddField("mCam", &UICamera::mCam, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&UICamera::ctor>();
    d.AddMethod<&UICamera::get_cachedCamera>("get_cachedCamera", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&UICamera::FindCameraForLayer>("FindCameraForLayer", kMethodPublic | kMethodStatic, {"layer"});
    d.AddMethod<&UICamera::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&UICamera::OnDisable>("OnDisable", kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UICameraEventType, Game::kGameImage, "", "UICamera+EventType")
{
    BREVIX_ENUM_VALUE(Game::UICameraEventType, World_3D);
    BREVIX_ENUM_VALUE(Game::UICameraEventType, UI_3D);
    BREVIX_ENUM_VALUE(Game::UICameraEventType, World_2D);
    BREVIX_ENUM_VALUE(Game::UICameraEventType, UI_2D);
}
