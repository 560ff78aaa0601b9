#include "game/frontend/UIManager.h"

#include "scriptapi/Core/SerializationAttributes.h"

#include "game/GameScripts.h"

namespace Game
{
Zone UIManager::UIZone = Zone::Main;
UIManager* UIManager::uiManager = nullptr;
bool UIManager::GCInit = false;
brevix::List<brevix::Object*>* UIManager::iCloudObjects = nullptr;
brevix::Action* UIManager::moreQVAction = nullptr;
StartPoint IM::startsIn = StartPoint::Menu;
IM* IM::Manager = nullptr;
brevix::ActionOf<int32_t>* IM::ShowPopUp = nullptr;

void IM::add_ShowPopUp(brevix::ActionOf<int32_t>* value)
{
    ShowPopUp = static_cast<brevix::ActionOf<int32_t>*>(brevix::Delegate::Combine(ShowPopUp, value));
}

void IM::remove_ShowPopUp(brevix::ActionOf<int32_t>* value)
{
    ShowPopUp = static_cast<brevix::ActionOf<int32_t>*>(brevix::Delegate::Remove(ShowPopUp, value));
}

void IM::RaiseShowPopUp(int32_t code)
{
    if (ShowPopUp != nullptr)
        ShowPopUp->Invoke(code);
}

BREVIX_DEFINE_CLASS(IM, OrmelEngine::BrevixBehaviour, kGameImage, "", "IM", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("startsIn", &IM::startsIn);
    d.AddStaticField("Manager", &IM::Manager);
    d.AddStaticField("ShowPopUp", &IM::ShowPopUp);
    OrmelEngine::Serialization::StoredField(d.AddField("diamonds", &IM::diamonds));
    d.AddMethod<&IM::add_ShowPopUp>("add_ShowPopUp", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&IM::remove_ShowPopUp>("remove_ShowPopUp", kMethodPublic | kMethodSpecialName, {"value"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::Zone, Game::kGameImage, "", "Zone")
{
    BREVIX_ENUM_VALUE(Game::Zone, Main);
    BREVIX_ENUM_VALUE(Game::Zone, SelectMode);
    BREVIX_ENUM_VALUE(Game::Zone, Vehicle);
    BREVIX_ENUM_VALUE(Game::Zone, Stats);
    BREVIX_ENUM_VALUE(Game::Zone, Character);
    BREVIX_ENUM_VALUE(Game::Zone, Tournament);
    BREVIX_ENUM_VALUE(Game::Zone, Store);
    BREVIX_ENUM_VALUE(Game::Zone, Settings);
}

BREVIX_DEFINE_ENUM(Game::StartPoint, Game::kGameImage, "", "StartPoint")
{
    BREVIX_ENUM_VALUE(Game::StartPoint, Menu);
    BREVIX_ENUM_VALUE(Game::StartPoint, Configure);
    BREVIX_ENUM_VALUE(Game::StartPoint, SwipeTournaments);
    BREVIX_ENUM_VALUE(Game::StartPoint, Tournament);
    BREVIX_ENUM_VALUE(Game::StartPoint, Cups);
}
