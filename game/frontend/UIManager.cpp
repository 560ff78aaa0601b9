#include "game/frontend/UIManager.h"

#include "scriptapi/Core/SerializationAttributes.h"

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/PluginWrappers.h"
#include "game/save/CloudStorage.h"
#include "game/save/SavedKeys.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"

namespace Game
{
Zone UIManager::UIZone = Zone::Main;
bool UIManager::GCInit = false;
brevix::List<brevix::Object*>* UIManager::iCloudObjects = nullptr;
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

namespace uimanager_detail
{
void Log(const std::string& line)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(line));
}
} // namespace uimanager_detail

void UIManager::InitializePlugins()
{
    if (!GCInit)
    {
        Playhaven::init(Playhaven::iosAppToken(), Playhaven::iosAppSecret(), nullptr);
        SubscribeOnce(iCloudManager::keyValueStoreDidChangeEvent,
                      Handler<brevix::ActionOf<brevix::List<brevix::Object*>*>>(StaticClass(), nullptr,
                                                                                "iCloudValueChanged", 1));
        SubscribeOnce(iCloudManager::entitlementsMissingEvent,
                      Handler<brevix::Action>(StaticClass(), nullptr, "iCloudFailSync", 0));
        SavedKeys::IsCloudSync = iCloudBinding::synchronize();
        if (SavedKeys::IsCloudSync)
        {
            iCloudObjects = iCloudBinding::allKeys();
            uimanager_detail::Log("iCLOUD WAS SYNC SUCCEFULL: " + std::to_string(iCloudObjects->get_Count()));
        }
        else
            uimanager_detail::Log("iCLOUND CAN'T SYNCHRONIZE");
        GCInit = true;
    }
    Playhaven::requestAppOpen();
    LocalizationManager::Init();
}

void UIManager::iCloudValueChanged(brevix::List<brevix::Object*>* keys)
{
    iCloudObjects = keys;
    uimanager_detail::Log("iCloud sync success: " + std::to_string(keys != nullptr ? keys->get_Count() : 0));
}

void UIManager::iCloudFailSync()
{
    uimanager_detail::Log("iCloud can't sync");
}

BREVIX_DEFINE_CLASS(UIManager, brevix::Object, kGameImage, "", "UIManager", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("UIZone", &UIManager::UIZone);
    d.AddStaticField("GCInit", &UIManager::GCInit, kFieldPrivate);
    d.AddStaticField("iCloudObjects", &UIManager::iCloudObjects);
    d.AddMethod<&UIManager::InitializePlugins>("InitializePlugins", kMethodPublic);
    d.AddMethod<&UIManager::iCloudValueChanged>("iCloudValueChanged", kMethodPublic, {"keys"});
    d.AddMethod<&UIManager::iCloudFailSync>("iCloudFailSync", kMethodPublic);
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
