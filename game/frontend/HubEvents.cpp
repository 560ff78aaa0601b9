/*
 * Holds the hub's screen events as static delegates, so a menu can raise one without knowing who
 * listens. Listeners join and leave through the add and remove methods, and the Raise methods call
 * whatever is subscribed at that moment. Because the delegates are static they outlive a scene,
 * and Clear has to drop them when the hub goes. The web spinner is a separate shared object,
 * switched by Loader.
 */
#include "game/frontend/HubEvents.h"

#include "game/GameScripts.h"
#include "game/frontend/UIManager.h"

namespace Game
{
brevix::Action* HubEvents::ShowMainMenu = nullptr;
brevix::ActionOf<CustomState>* HubEvents::ShowCustomize = nullptr;
brevix::Action* HubEvents::ShowConfiguration = nullptr;
OrmelEngine::GameObject* HubEvents::webLoader = nullptr;

// The add and remove pairs change the static delegate itself, so a listener must remove the same
// handler it added, or it stays subscribed until Clear.
void HubEvents::add_ShowMainMenu(brevix::Action* value) { Subscribe(ShowMainMenu, value); }
void HubEvents::remove_ShowMainMenu(brevix::Action* value) { Unsubscribe(ShowMainMenu, value); }
void HubEvents::add_ShowCustomize(brevix::ActionOf<CustomState>* value) { Subscribe(ShowCustomize, value); }
void HubEvents::remove_ShowCustomize(brevix::ActionOf<CustomState>* value) { Unsubscribe(ShowCustomize, value); }
void HubEvents::add_ShowConfiguration(brevix::Action* value) { Subscribe(ShowConfiguration, value); }
void HubEvents::remove_ShowConfiguration(brevix::Action* value) { Unsubscribe(ShowConfiguration, value); }

void HubEvents::RaiseShowMainMenu()
{
    // The delegate is null while nobody listens, and a call through it would then fail.
    if (ShowMainMenu != nullptr)
        ShowMainMenu->Invoke();
}

void HubEvents::RaiseShowCustomize(CustomState state)
{
    if (ShowCustomize != nullptr)
        ShowCustomize->Invoke(state);
}

void HubEvents::RaiseShowConfiguration()
{
    if (ShowConfiguration != nullptr)
        ShowConfiguration->Invoke();
}

void HubEvents::Loader(bool active)
{
    // Both objects are tested, so a request that ends after the hub is gone switches nothing.
    if (OrmelEngine::Object::op_Implicit(IM::Manager) && OrmelEngine::Object::op_Implicit(webLoader))
        webLoader->SetActive(active);
}

// Drops all subscriptions at once, including those of listeners that never removed themselves.
// webLoader is left as it is.
void HubEvents::Clear()
{
    ShowMainMenu = nullptr;
    ShowCustomize = nullptr;
    ShowConfiguration = nullptr;
}

// The add and remove methods and Loader are described here; the Raise methods and Clear are not,
// so they are reached from C++ only.
BREVIX_DEFINE_CLASS(HubEvents, brevix::Object, kGameImage, "", "HubEvents", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = HubEvents;
    d.AddStaticField("ShowMainMenu", &Self::ShowMainMenu);
    d.AddStaticField("ShowCustomize", &Self::ShowCustomize);
    d.AddStaticField("ShowConfiguration", &Self::ShowConfiguration);
    d.AddStaticField("webLoader", &Self::webLoader);
    d.AddMethod<&Self::add_ShowMainMenu>("add_ShowMainMenu", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_ShowMainMenu>("remove_ShowMainMenu", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::add_ShowCustomize>("add_ShowCustomize", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_ShowCustomize>("remove_ShowCustomize", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::add_ShowConfiguration>("add_ShowConfiguration", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_ShowConfiguration>("remove_ShowConfiguration", kMethodPublic | kMethodSpecialName,
                                                 {"value"});
    d.AddMethod<&Self::Loader>("Loader", kMethodPublic, {"active"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::CustomState, Game::kGameImage, "", "CustomState")
{
    BREVIX_ENUM_VALUE(Game::CustomState, Cups);
    BREVIX_ENUM_VALUE(Game::CustomState, Custom);
    BREVIX_ENUM_VALUE(Game::CustomState, Stats);
    BREVIX_ENUM_VALUE(Game::CustomState, Charr);
    BREVIX_ENUM_VALUE(Game::CustomState, Current);
}
