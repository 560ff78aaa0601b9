#include "game/framework/MouseUpdate.h"

#include "game/GameScripts.h"

namespace Game
{
MouseUpdate* MouseUpdate::MM = nullptr;

void MouseUpdate::ctor()
{
    BrevixBehaviour::ctor();
    useLayers.m_Mask = Mouse::layer;
    UnlockTime = kUnlockTime;
}

void MouseUpdate::Awake()
{
    MM = this;
    Mouse::layer = useLayers.m_Mask;
    Mouse::mouseCam = cam;
}

void MouseUpdate::Update()
{
    if (OrmelEngine::Object::op_Implicit(MM) && MM->Block)
        return;
    Mouse::get_Instance()->Update();
}

void MouseUpdate::Lock()
{
    // A MouseUpdate that went with its scene locks nothing: the next scene's wakes open, and
    // the pending Unlock went with the old one, so no scene change leaves input locked.
    if (!OrmelEngine::Object::op_Implicit(MM))
        return;
    if (MM->Block)
        return;
    MM->Block = true;
    MM->Invoke(brevix::Intern(u"Unlock"), MM->UnlockTime);
}

void MouseUpdate::Unlock()
{
    if (OrmelEngine::Object::op_Implicit(MM))
        MM->Block = false;
}

BREVIX_DEFINE_CLASS(MouseUpdate, OrmelEngine::BrevixBehaviour, kGameImage, "", "MouseUpdate", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = MouseUpdate;
    d.AddField("useLayers", &Self::useLayers);
    d.AddField("cam", &Self::cam);
    d.AddField("UnlockTime", &Self::UnlockTime);
    d.AddField("Block", &Self::Block);
    d.AddStaticField("MM", &MouseUpdate::MM);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Lock>("Lock", kMethodPublic);
    d.AddMethod<&Self::Unlock>("Unlock", kMethodPublic);
}
} // namespace Game
