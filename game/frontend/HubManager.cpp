// The hub manager: its events, its waking order and the screen it opens first.
#include "game/GameScripts.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/GT.h"
#include "game/frontend/InterfaceMenu.h"
#include "game/frontend/ParentalControl.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/garage/BuyUpgrade.h"
#include "game/online/OnlineScreens.h"
#include "game/online/Tournaments.h"
#include "game/save/Money.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
namespace hubmanager_detail
{
bool Present(OrmelEngine::Object* link) { return OrmelEngine::Object::op_Implicit(link); }

// The hub can open the tournament: its catalogue holds one of that name (a record of the scene
// the race was started from). A race started outside the tournaments (a quick race) leaves the
// race core's stand-in as the last tournament, which no catalogue holds; a hub without a
// catalogue takes the tournament as it is.
bool Opens(TournamentControl* control, TournamentDesc* tournament)
{
    if (!Present(control) || !Present(control->tournamentMode))
        return true;
    return control->tournamentMode->GetTournament(tournament->name) != nullptr;
}
} // namespace hubmanager_detail

StartPoint IM::startsIn = StartPoint::SwipeTournaments;
IM* IM::Manager = nullptr;
brevix::ActionOf<int32_t>* IM::ShowPopUp = nullptr;
brevix::Action* IM::ShowConfiguration = nullptr;
brevix::Action* IM::ShowMainMenu = nullptr;
brevix::ActionOf<CustomState>* IM::ShowCustomize = nullptr;
brevix::Action* IM::ShowTournamentList = nullptr;
brevix::ActionOf<TournamentDesc*>* IM::ShowTournament = nullptr;
brevix::ActionOf<brevix::String*>* IM::BuyIten = nullptr;

void IM::add_ShowPopUp(brevix::ActionOf<int32_t>* value) { Subscribe(ShowPopUp, value); }
void IM::remove_ShowPopUp(brevix::ActionOf<int32_t>* value) { Unsubscribe(ShowPopUp, value); }
void IM::add_ShowConfiguration(brevix::Action* value) { Subscribe(ShowConfiguration, value); }
void IM::remove_ShowConfiguration(brevix::Action* value) { Unsubscribe(ShowConfiguration, value); }
void IM::add_ShowMainMenu(brevix::Action* value) { Subscribe(ShowMainMenu, value); }
void IM::remove_ShowMainMenu(brevix::Action* value) { Unsubscribe(ShowMainMenu, value); }
void IM::add_ShowCustomize(brevix::ActionOf<CustomState>* value) { Subscribe(ShowCustomize, value); }
void IM::remove_ShowCustomize(brevix::ActionOf<CustomState>* value) { Unsubscribe(ShowCustomize, value); }
void IM::add_ShowTournamentList(brevix::Action* value) { Subscribe(ShowTournamentList, value); }
void IM::remove_ShowTournamentList(brevix::Action* value) { Unsubscribe(ShowTournamentList, value); }
void IM::add_ShowTournament(brevix::ActionOf<TournamentDesc*>* value) { Subscribe(ShowTournament, value); }
void IM::remove_ShowTournament(brevix::ActionOf<TournamentDesc*>* value) { Unsubscribe(ShowTournament, value); }
void IM::add_BuyIten(brevix::ActionOf<brevix::String*>* value) { Subscribe(BuyIten, value); }
void IM::remove_BuyIten(brevix::ActionOf<brevix::String*>* value) { Unsubscribe(BuyIten, value); }

void IM::RaiseShowPopUp(int32_t code) { Raise(ShowPopUp, code); }

void IM::RaiseShowConfiguration() { Raise(ShowConfiguration); }

void IM::RaiseShowMainMenu() { Raise(ShowMainMenu); }

void IM::RaiseShowCustomize(CustomState state) { Raise(ShowCustomize, state); }

void IM::RaiseShowTournamentList() { Raise(ShowTournamentList); }

void IM::RaiseShowTournament(TournamentDesc* tournament) { Raise(ShowTournament, tournament); }

void IM::RaiseBuyIten(brevix::String* item) { Raise(BuyIten, item); }

void IM::Awake()
{
    Manager = this;
    // The main UI's spinner service shows the hub's own spinner while no main UI is alive.
    LoaderSpinner::hub = loader;
    // A screen the scene does not hold is passed over, so that a hub scene made of a few of its
    // screens (the energy demo's) still wakes.
    if (hubmanager_detail::Present(interfaceMenu))
        interfaceMenu->SetUp();
    if (hubmanager_detail::Present(tournamentControl))
        tournamentControl->SetUp();
    if (hubmanager_detail::Present(messages))
        messages->Setup();
    if (hubmanager_detail::Present(parental))
        parental->Setup();
    if (hubmanager_detail::Present(money))
        Money::HeaderMoney(money);
    if (hubmanager_detail::Present(diamonds))
        Money::HeaderDiamonds(diamonds);
    // The camera's tournament record follows the screen events from the first one on, which
    // Start raises.
    if (hubmanager_detail::Present(camMove))
        camMove->SetUp();
    // The hub's menu and tutorial card sit in a library above this one: their set-ups are
    // reached by name, once, before Start raises the first screen event.
    if (hubmanager_detail::Present(mainMenu))
        mainMenu->SendMessage(brevix::Intern(u"SetUp"));
    if (hubmanager_detail::Present(tm))
        tm->SendMessage(brevix::Intern(u"Setup"));
    Clear();
}

void IM::Start()
{
    // The upgrade panel loads its levels and hides before any button can open it. Its behaviour
    // stands above the front end, so it is asked by message.
    if (hubmanager_detail::Present(BuyUpgrade::inst))
        BuyUpgrade::inst->SendMessage(brevix::Intern(u"SetUp"), nullptr,
                                      OrmelEngine::SendMessageOptions::DontRequireReceiver);
    switch (startsIn)
    {
    case StartPoint::SwipeTournaments:
        if (hubmanager_detail::Present(camMove))
            camMove->ThatState = CameraState::TournamentList;
        RaiseShowTournamentList();
        break;
    case StartPoint::Tournament:
        if (GT::Game == TypeGame::Adventure && TournamentControl::lastTournament != nullptr &&
            hubmanager_detail::Opens(tournamentControl, TournamentControl::lastTournament))
        {
            RaiseShowTournament(TournamentControl::lastTournament);
            if (hubmanager_detail::Present(camMove))
                camMove->ThatState = CameraState::Tournament;
        }
        else
        {
            RaiseShowMainMenu();
        }
        break;
    default:
        break;
    }
    if (hubmanager_detail::Present(versionUpdate))
        versionUpdate->Setup();
}

void IM::OnDestroy()
{
    ShowPopUp = nullptr;
    ShowConfiguration = nullptr;
    ShowMainMenu = nullptr;
    ShowCustomize = nullptr;
    ShowTournamentList = nullptr;
    ShowTournament = nullptr;
    BuyIten = nullptr;
}

void IM::Loader(bool active)
{
    if (OrmelEngine::Object::op_Implicit(Manager))
        brevix::NotNull(Manager->webLoader)->SetActive(active);
}

void IM::LoaderMessage(bool active) { Loader(active); }

void IM::Clear()
{
    messages = nullptr;
    parental = nullptr;
}

BREVIX_DEFINE_CLASS(IM, OrmelEngine::BrevixBehaviour, kGameImage, "", "IM", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = IM;
    d.AddStaticField("startsIn", &Self::startsIn);
    d.AddStaticField("Manager", &Self::Manager);
    d.AddStaticField("ShowPopUp", &Self::ShowPopUp);
    d.AddStaticField("ShowConfiguration", &Self::ShowConfiguration);
    d.AddStaticField("ShowMainMenu", &Self::ShowMainMenu);
    d.AddStaticField("ShowCustomize", &Self::ShowCustomize);
    d.AddStaticField("ShowTournamentList", &Self::ShowTournamentList);
    d.AddStaticField("ShowTournament", &Self::ShowTournament);
    d.AddStaticField("BuyIten", &Self::BuyIten);
    StoredField(d.AddField("popUp", &Self::popUp));
    StoredField(d.AddField("mainMenu", &Self::mainMenu));
    StoredField(d.AddField("interfaceMenu", &Self::interfaceMenu));
    StoredField(d.AddField("tournamentControl", &Self::tournamentControl));
    StoredField(d.AddField("camMove", &Self::camMove));
    StoredField(d.AddField("buyTournament", &Self::buyTournament));
    StoredField(d.AddField("buyAdventure", &Self::buyAdventure));
    StoredField(d.AddField("buyCharacter", &Self::buyCharacter));
    StoredField(d.AddField("cupsManager", &Self::cupsManager));
    StoredField(d.AddField("charsManager", &Self::charsManager));
    StoredField(d.AddField("versionUpdate", &Self::versionUpdate));
    StoredField(d.AddField("tm", &Self::tm));
    StoredField(d.AddField("partsManager", &Self::partsManager));
    StoredField(d.AddField("messages", &Self::messages));
    StoredField(d.AddField("parental", &Self::parental));
    StoredField(d.AddField("webLoader", &Self::webLoader));
    StoredField(d.AddField("loader", &Self::loader));
    StoredField(d.AddField("money", &Self::money));
    StoredField(d.AddField("diamonds", &Self::diamonds));
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    // Messages find instance methods only: the cups screen, whose library sits above this one,
    // asks for the spinner by the message "Loader".
    d.AddMethod<&Self::LoaderMessage>("Loader", kMethodPublic, {"active"});
    d.AddMethod<&Self::Clear>("Clear", kMethodPublic);
    d.AddMethod<&Self::add_ShowPopUp>("add_ShowPopUp", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_ShowPopUp>("remove_ShowPopUp", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::add_ShowConfiguration>("add_ShowConfiguration", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_ShowConfiguration>("remove_ShowConfiguration", kMethodPublic | kMethodSpecialName,
                                                 {"value"});
    d.AddMethod<&Self::add_ShowMainMenu>("add_ShowMainMenu", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_ShowMainMenu>("remove_ShowMainMenu", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::add_ShowCustomize>("add_ShowCustomize", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_ShowCustomize>("remove_ShowCustomize", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::add_ShowTournamentList>("add_ShowTournamentList", kMethodPublic | kMethodSpecialName,
                                               {"value"});
    d.AddMethod<&Self::remove_ShowTournamentList>("remove_ShowTournamentList", kMethodPublic | kMethodSpecialName,
                                                  {"value"});
    d.AddMethod<&Self::add_ShowTournament>("add_ShowTournament", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_ShowTournament>("remove_ShowTournament", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::add_BuyIten>("add_BuyIten", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_BuyIten>("remove_BuyIten", kMethodPublic | kMethodSpecialName, {"value"});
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
