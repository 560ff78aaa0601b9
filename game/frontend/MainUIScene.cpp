// The main UI scene's manager: its start-up order, its zones and its buttons. Kept apart from
// UIManager.cpp (the statics the race writes before it loads the scene) because this part
// loads scenes through the race's loading scene, and the race links the front end.
#include <string>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedComponents.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/CupNight.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/GT.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/ParentalControl.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/garage/GarageFirstForms.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/OnlineScreens.h"
#include "game/online/WebConnection.h"
#include "game/online/Tournaments.h"
#include "game/online/UserInfo.h"
#include "game/race/LoadCircuit.h"
#include "game/save/CloudStorage.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "game/save/NotificationsManager.h"
#include "game/save/SavedKeys.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIRect.h"
#include "game/uikit/UIToggle.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace mainuiscene_detail
{
using brevix::Intern;

void Log(const std::string& line)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(line));
}

// Callers read 0 as not done yet: with ToonUserName at 0, Start stops before it opens a zone, and
// Awake or OnAcceptTerms opens the name screen.
int32_t Saved(const char16_t* key)
{
    return CryptoPlayerPrefs::GetInt(Intern(key));
}

void Save(const char16_t* key, int32_t value)
{
    CryptoPlayerPrefs::SetInt(Intern(key), value);
}

// The promotions service shows the placement's content when it has some; nothing comes back.
void Placement(const char16_t* placement)
{
    Playhaven::sendContentRequest(Intern(placement), false, true, nullptr);
}

// The null check happens here, so callers go on to use the same pointer, such as pCustom or
// pSelectGame, without a second one. It reads the panel's own active flag, not that of its
// parents.
bool Active(OrmelEngine::GameObject* panel)
{
    return brevix::NotNull(panel)->get_activeSelf();
}

void ShowNumber(UILabel* label, int32_t value)
{
    brevix::NotNull(label)->set_text(brevix::NewStringUtf8(std::to_string(value)));
}
} // namespace mainuiscene_detail

// Brings the scene up in a fixed order: saved values, plugins and language, then the Setup of the
// screens, then the economy labels, and last the legal or name screen. Start runs later and picks
// the zone, but only once ToonUserName is saved as non-zero.
void UIManager::Awake()
{
    using mainuiscene_detail::Save;
    // An authenticated user counts as having a name, so the name screen at the end of Awake is
    // skipped and Start goes on to the zone.
    if (UserInfo::get_IsAutenticated())
        Save(u"ToonUserName", 1);
    // Stored before InitializeValues reads the same key, so its test for 0 fails and the age
    // pop-up stays closed at start-up.
    Save(u"AgeValidated", 1);
    InitializeValues();
    InitializePlugins();
    // Has to follow InitializePlugins, which initialises the LocalizationManager that DynamicFont
    // asks for the language.
    UIUpdateText::SyncText = DynamicFont();
    animManager = GetComponent<AnimationsManager>();
    brevix::NotNull(animManager)->Setup();
    brevix::NotNull(hiding)->Setup();
    brevix::NotNull(gameSettings)->Setup();
    brevix::NotNull(uiCustomize)->Setup();
    // The characters screen is optional and skipped when absent; the others set up here go through
    // NotNull and have to be assigned in the scene.
    if (OrmelEngine::Object::op_Implicit(uiCharacters))
        uiCharacters->Setup();
    brevix::NotNull(upgradeStats)->Setup();
    brevix::NotNull(predefMessages)->Setup();
    brevix::NotNull(tournamentManager)->Setup();
    brevix::NotNull(parental)->Setup();
    brevix::NotNull(webConnection)->Setup();
    brevix::NotNull(popUpLegal)->Setup(0.0f);
    CreateRandomNotification();
    ShowEconomy();
    // The screens stay in the scene; the manager needs them no more.
    gameSettings = nullptr;
    predefMessages = nullptr;
    hiding = nullptr;
    upgradeStats = nullptr;
    webConnection = nullptr;
    parental = nullptr;
    // Runs after the references above are dropped, so that whatever they alone kept alive can be
    // reclaimed.
    brevix::Collect();
    // First start-up steps in order: without the AcceptedTerms key the legal pop-up comes first,
    // and OnAcceptTerms opens the name screen afterwards. With the key but no name, the name
    // screen opens directly. Both routes pass RestartMain, which runs Start again.
    if (CryptoPlayerPrefs::HasKey(brevix::Intern(u"AcceptedTerms")))
    {
        if (mainuiscene_detail::Saved(u"ToonUserName") == 0)
            ToonUserName::Open(selectName, Handler<brevix::Action>(StaticClass(), this, "RestartMain", 0));
    }
    else
        brevix::NotNull(popUpLegal)->Show(0.0f);
}

// Publishes this manager and its spinner through static fields, so it runs early in Awake, ahead
// of the screens' Setup calls.
void UIManager::InitializeValues()
{
    uiManager = this;
    LoaderSpinner::mainUI = loader;
    mainuiscene_detail::Save(u"Training Cup", 1);
    mainuiscene_detail::ShowNumber(txUserAge, UserInfo::get_Age());
    if (mainuiscene_detail::Saved(u"AgeValidated") == 0)
        brevix::NotNull(popUpAge)->Show(0.0f);
}

// The block under GCInit runs once, because the flag is static and outlives the scene's manager.
// The app-open request and the localization set-up after it are repeated each time the scene's
// Awake runs.
void UIManager::InitializePlugins()
{
    if (!GCInit)
    {
        Playhaven::init(Playhaven::iosAppToken(), Playhaven::iosAppSecret(), nullptr);
        // Both cloud handlers are static methods, hence the null target: the subscription is made
        // once and must not depend on the manager of one particular scene load. The last argument
        // is the handler's parameter count, 1 for the key list and 0 for the failure.
        SubscribeOnce(iCloudManager::keyValueStoreDidChangeEvent,
                      Handler<brevix::ActionOf<brevix::List<brevix::Object*>*>>(StaticClass(), nullptr,
                                                                                "iCloudValueChanged", 1));
        SubscribeOnce(iCloudManager::entitlementsMissingEvent,
                      Handler<brevix::Action>(StaticClass(), nullptr, "iCloudFailSync", 0));
        SavedKeys::IsCloudSync = iCloudBinding::synchronize();
        if (SavedKeys::IsCloudSync)
        {
            // The key list is fetched only after a successful synchronize; otherwise iCloudObjects
            // keeps its earlier value until iCloudValueChanged replaces it.
            iCloudObjects = iCloudBinding::allKeys();
            mainuiscene_detail::Log("iCLOUD WAS SYNC SUCCEFULL: " + std::to_string(iCloudObjects->get_Count()));
        }
        else
            mainuiscene_detail::Log("iCLOUND CAN'T SYNCHRONIZE");
        GCInit = true;
    }
    Playhaven::requestAppOpen();
    LocalizationManager::Init();
}

// Replaces the stored key list with the new one instead of merging them. A null list is stored as
// it is and logged as a count of 0.
void UIManager::iCloudValueChanged(brevix::List<brevix::Object*>* keys)
{
    iCloudObjects = keys;
    mainuiscene_detail::Log("iCloud sync success: " + std::to_string(keys != nullptr ? keys->get_Count() : 0));
}

void UIManager::iCloudFailSync()
{
    mainuiscene_detail::Log("iCloud can't sync");
}

// Answers true for the six languages listed and false for the rest. Awake stores the result in
// UIUpdateText::SyncText, so a new language that needs the same treatment has to be added to this
// switch.
bool UIManager::DynamicFont()
{
    using L = OrmelEngine::SystemLanguage;
    switch (LocalizationManager::get_UseLanguage())
    {
    case L::Arabic:
    case L::Turkish:
    case L::Russian:
    case L::Chinese:
    case L::Korean:
    case L::Japanese:
        return true;
    default:
        return false;
    }
}

void UIManager::CreateRandomNotification()
{
    NotificationsManager::CreateNotification(brevix::DateTime::get_Now(), Notification::Randomic);
}

// The labels are written from the balances at the moment of the call and do not follow later
// changes, so it has to be called again after coins or diamonds change.
void UIManager::ShowEconomy()
{
    brevix::NotNull(txUserCoins)->set_text(Money::Header(Money::get_GameMoney()));
    brevix::NotNull(txUserDiamonds)->set_text(Money::Header(Money::get_GameDiamonds()));
}

// Does its work once per manager. RestartMain can run Start a second time, and by then the anchors
// array has been released, so the flag makes the second call return at once.
void UIManager::UpdateAnchors()
{
    if (anchorsUpdated)
        return;
    if (anchors != nullptr)
        for (int32_t i = 0; i < anchors->Count(); ++i)
            brevix::NotNull(At(anchors, i))->ResetAndUpdateAnchors();
    anchors = nullptr;
    brevix::NotNull(pGeneric)->SetActive(true);
    anchorsUpdated = true;
}

// Opens the zone held in the static UIZone, which survives a scene load, so a value set beforehand
// decides where the player lands. It is a coroutine because a panel that was just activated gets a
// frame before it is used.
brevix::Enumerator UIManager::Start()
{
    using mainuiscene_detail::Active;
    UpdateAnchors();
    // Without a name nothing is opened yet. The name screen holds RestartMain as its action, and
    // that starts this coroutine again, this time past the check. UpdateAnchors has already run at
    // this point, so the generic panel is active either way.
    if (mainuiscene_detail::Saved(u"ToonUserName") == 0)
        co_return;
    switch (UIZone)
    {
    case Zone::Vehicle:
        // Reuses the button's path, so landing in the garage this way also sets GT::Game to
        // Adventure, whatever mode was set before.
        OnClickAdventure();
        break;
    case Zone::Stats:
        // An inactive panel is just activated here, with no Change call; an active one is moved to
        // the zone by the animations manager. OpenGarage makes the same distinction.
        if (Active(pCustom))
            AnimationsManager::Change(UIZone);
        else
            pCustom->SetActive(true);
        // The reverse of OpenGarage: outside the vehicle zone the bike's event listener is off and
        // the garage mask is on. ShowCharacterArea sets the same pair.
        brevix::NotNull(brevix::NotNull(uiCustomize)->EventListenerMoto)->set_enabled(false);
        brevix::NotNull(MaskGarage)->SetActive(true);
        break;
    case Zone::Character:
        if (!Active(pCustom))
        {
            pCustom->SetActive(true);
            // Gives the newly activated panel until the end of the frame before ShowCharacterArea
            // switches its area.
            co_yield NewObject<OrmelEngine::WaitForEndOfFrame>();
        }
        ShowCharacterArea();
        break;
    case Zone::Tournament:
        EnterCups();
        break;
    default:
        // Reached for Main and for zones without a case above, SelectMode among them; they all end
        // up on the main panel with UIZone set to Main.
        mainuiscene_detail::Placement(u"game_launch");
        brevix::NotNull(pMain)->SetActive(true);
        co_yield NewObject<OrmelEngine::WaitForEndOfFrame>();
        UIZone = Zone::Main;
        AnimationsManager::Change(Zone::Main);
        break;
    }
}

// Passed by name to ToonUserName::Open. Start then finds the saved name and opens the zone.
void UIManager::RestartMain()
{
    StartCoroutine(Start().AsEnumerator());
}

// Area 3 is the character step: OnClickGo moves from Stats to 3, and OnClickReturn moves from
// Character back to 2.
void UIManager::ShowCharacterArea()
{
    brevix::NotNull(uiCustomize)->ToogleCustomArea(3);
    brevix::NotNull(uiCustomize->EventListenerMoto)->set_enabled(false);
    brevix::NotNull(MaskGarage)->SetActive(true);
}

// Activates a panel, waits for the end of the frame and then animates to it. Callers set UIZone
// before they start it.
brevix::Enumerator UIManager::ActivateAndChange(OrmelEngine::GameObject* panel)
{
    brevix::NotNull(panel)->SetActive(true);
    co_yield NewObject<OrmelEngine::WaitForEndOfFrame>();
    // UIZone is read after the wait, so if another button changes the zone during that frame, the
    // animation goes to the newer zone.
    AnimationsManager::Change(UIZone);
}

// Also serves as the way back from the tournament zone through OnClickReturn, so the game_play
// placement is requested then too.
void UIManager::OnClickPlay()
{
    mainuiscene_detail::Placement(u"game_play");
    UIZone = Zone::SelectMode;
    if (!mainuiscene_detail::Active(pSelectGame))
        pSelectGame->SetActive(true);
    AnimationsManager::Change(Zone::SelectMode);
    AnimationsManager::ExitCharacters();
}

// Shared by adventure and cups. It leaves GT::Game alone, so the caller's mode decides where
// OnClickReturn and OnClickGo lead later.
void UIManager::OpenGarage()
{
    UIZone = Zone::Vehicle;
    if (mainuiscene_detail::Active(pCustom))
        AnimationsManager::Change(Zone::Vehicle);
    else
        pCustom->SetActive(true);
    brevix::NotNull(brevix::NotNull(uiCustomize)->EventListenerMoto)->set_enabled(true);
    brevix::NotNull(MaskGarage)->SetActive(false);
}

void UIManager::OnClickAdventure()
{
    OpenGarage();
    GT::Game = TypeGame::Adventure;
}

// Keeps the current GT::Game. After EnterCups that is Cups, so leaving the garage returns to the
// tournaments and finishing it starts the tournament race.
void UIManager::GarageTournament()
{
    OpenGarage();
}

// Start and the tournament button both come through here. An inactive panel needs the coroutine's
// frame of delay; an active one can change at once.
void UIManager::EnterCups()
{
    UIZone = Zone::Tournament;
    if (mainuiscene_detail::Active(pTournaments))
        AnimationsManager::Change(Zone::Tournament);
    else
        StartCoroutine(ActivateAndChange(pTournaments).AsEnumerator());
    GT::Game = TypeGame::Cups;
}

void UIManager::OnClickTournament()
{
    EnterCups();
}

// Walks the steps of OnClickGo backwards. Inside the garage the order is Escape, Chasis, Wheels,
// then out: from Escape, three presses leave the garage. A zone without a case, such as Main,
// ignores the press.
void UIManager::OnClickReturn()
{
    UICustomize* garage = uiCustomize;
    switch (UIZone)
    {
    case Zone::SelectMode:
        UIZone = Zone::Main;
        if (!mainuiscene_detail::Active(pMain))
            StartCoroutine(ActivateAndChange(pMain).AsEnumerator());
        else
            AnimationsManager::Change(Zone::Main);
        break;
    case Zone::Vehicle:
        switch (brevix::NotNull(garage)->PartIndex)
        {
        case VehiclePart::Escape:
            garage->ChangeCustomArea(garage->tglChasis);
            break;
        case VehiclePart::Chasis:
            garage->ChangeCustomArea(garage->tglWheels);
            break;
        case VehiclePart::Wheels:
            // The first part is the exit from the garage. Cups goes back to the tournaments; other
            // modes go back to mode selection, which also resets the swipes and makes sure that
            // panel is active.
            if (GT::Game == TypeGame::Cups)
                UIZone = Zone::Tournament;
            else
            {
                UIZone = Zone::SelectMode;
                garage->ResetSwipes();
                if (!mainuiscene_detail::Active(pSelectGame))
                    pSelectGame->SetActive(true);
            }
            AnimationsManager::Change(UIZone);
            // Undoes what OpenGarage switched on: the listener goes off and the mask comes back.
            brevix::NotNull(garage->EventListenerMoto)->set_enabled(false);
            brevix::NotNull(MaskGarage)->SetActive(true);
            break;
        }
        break;
    case Zone::Stats:
        brevix::NotNull(garage)->ToogleCustomArea(1);
        break;
    case Zone::Character:
        brevix::NotNull(garage)->ToogleCustomArea(2);
        break;
    case Zone::Tournament:
        OnClickPlay();
        break;
    default:
        break;
    }
}

// Moves forward through Wheels, Chasis, Escape, then area 2 (Stats) and area 3 (Character), and
// from there into a race or the hub. A new step has to be added here and, in reverse, in
// OnClickReturn.
void UIManager::OnClickGo()
{
    UICustomize* garage = uiCustomize;
    switch (UIZone)
    {
    case Zone::Vehicle:
        switch (brevix::NotNull(garage)->PartIndex)
        {
        case VehiclePart::Wheels:
            garage->ChangeCustomArea(garage->tglChasis);
            break;
        case VehiclePart::Chasis:
            garage->ChangeCustomArea(garage->tglEscape);
            break;
        case VehiclePart::Escape:
            garage->ToogleCustomArea(2);
            break;
        }
        break;
    case Zone::Stats:
        brevix::NotNull(garage)->ToogleCustomArea(3);
        break;
    case Zone::Character:
        // The end of the garage path: GT::Game, set when the player came in, chooses between the
        // tournament race and the hub.
        if (GT::Game == TypeGame::Cups)
            StartTournamentRace();
        else
            EnterHub();
        break;
    default:
        break;
    }
}

// Updates the saved entries and the track first and loads the circuit last, so the race scene
// starts with them in place. The saved keys are built from the track's id, so each id has its own
// pair.
void UIManager::StartTournamentRace()
{
    using brevix::Strings;
    TrackInfo* track = brevix::NotNull(CupsManager::get_InfoTrack());
    brevix::String* price = Strings::Concat(track->id, brevix::Intern(u"-PlayPriceDiamond"));
    // Raises the stored value by 50 at each start: a track at 100 is saved as 150 and at 200 after
    // the next race. The line below then sets the track's Unlocked entry to 0.
    CryptoPlayerPrefs::SetInt(price, CryptoPlayerPrefs::GetInt(price) + 50);
    CryptoPlayerPrefs::SetInt(Strings::Concat(track->id, brevix::Intern(u"-Unlocked")), 0);
    // Written to the track object before the load, from the circuit's name.
    track->night = IsNightCircuit(track->circuit);
    Omniture::SendData(Strings::Concat(brevix::Intern(u"Mode:Tournament:"), track->tournamentName, brevix::Intern(u":"),
                                       track->circuit));
    LoadCircuit::Show(track->circuit, nullptr);
}

// The start point is static and has to be set before the hub scene is requested, so that it is
// there when the scene comes up.
void UIManager::EnterHub()
{
    IM::startsIn = StartPoint::SwipeTournaments;
    LoadCircuit::Show(brevix::Intern(u"InteractiveInterface"), nullptr);
}

void UIManager::OnClickSettings()
{
    mainuiscene_detail::Placement(u"game_menu");
    GameSettings::Show();
}

void UIManager::MoreGames()
{
    mainuiscene_detail::Placement(u"game_moregames");
}

void UIManager::OnClickMoreQV()
{
    // Built on the first click and kept in a static field for later ones. MoreGames is static and
    // the handler has no target, so it stays usable after this manager is gone. It is handed to
    // the parental control screen instead of being called directly.
    if (moreQVAction == nullptr)
        moreQVAction = Handler<brevix::Action>(StaticClass(), nullptr, "MoreGames", 0);
    UIParentalControl::Show(brevix::Intern(u""), moreQVAction);
}

void UIManager::OpenLegalPage(bool privacy, bool online)
{
    using brevix::Strings;
    brevix::String* host = FrontEndSettings::LegalHost();
    // The web page needs both the online flag and a configured host. With online true but an empty
    // host, the page bundled under the application's data path is shown instead, so the player
    // gets a text either way.
    if (online && !Strings::IsNullOrEmpty(host))
    {
        brevix::String* page = brevix::Intern(privacy ? u"/legal/priv_tou.html#textBox_priv_a"
                                                      : u"/legal/priv_tou.html#textBox_tou_a");
        EtceteraBinding::showWebPage(Strings::Concat(host, page), false);
        return;
    }
    brevix::String* file = brevix::Intern(privacy ? u"/Raw/PrivacyPolicy.html" : u"/Raw/TermsOfUse.html");
    EtceteraBinding::showWebPage(Strings::Concat(OrmelEngine::Application::get_dataPath(), file), false);
}

void UIManager::OnPrivacyOnline() { OpenLegalPage(true, true); }
void UIManager::OnPrivacyOffline() { OpenLegalPage(true, false); }
void UIManager::OnTermsOnline() { OpenLegalPage(false, true); }
void UIManager::OnTermsOffline() { OpenLegalPage(false, false); }

// CheckInternet takes one action for each outcome, without parameters, so the four small methods
// above carry the choice of document and source. Their names are looked up as text and must match
// the registered ones.
void UIManager::CheckLegalPage(bool privacy)
{
    brevix::Action* online = Handler<brevix::Action>(StaticClass(), nullptr, privacy ? "OnPrivacyOnline" : "OnTermsOnline", 0);
    brevix::Action* offline =
        Handler<brevix::Action>(StaticClass(), nullptr, privacy ? "OnPrivacyOffline" : "OnTermsOffline", 0);
    StartCoroutine(CheckInternet(online, offline).AsEnumerator());
}

void UIManager::OnClickPrivacy()
{
    mainuiscene_detail::Placement(u"game_privacy");
    CheckLegalPage(true);
}

void UIManager::OnClickTerms()
{
    CheckLegalPage(false);
}

// Saves the acceptance before the pop-up is hidden, so the next Awake finds the key and skips it.
// A player who already has a name gets no further screen from here.
void UIManager::OnAcceptTerms()
{
    mainuiscene_detail::Save(u"AcceptedTerms", 1);
    brevix::NotNull(popUpLegal)->Hide();
    if (mainuiscene_detail::Saved(u"ToonUserName") == 0)
        ToonUserName::Open(selectName, Handler<brevix::Action>(StaticClass(), this, "RestartMain", 0));
}

// Together with OnRightAgeClick it keeps stepped ages between 0 and 100: at 0 this button does
// nothing, and at 99 the right one goes to 100 and then stops. The new age is stored and shown at
// once.
void UIManager::OnLeftAgeClick()
{
    int32_t age = UserInfo::get_Age();
    if (age > 0)
    {
        UserInfo::set_Age(age - 1);
        mainuiscene_detail::ShowNumber(txUserAge, age - 1);
    }
}

void UIManager::OnRightAgeClick()
{
    int32_t age = UserInfo::get_Age();
    if (age < 100)
    {
        UserInfo::set_Age(age + 1);
        mainuiscene_detail::ShowNumber(txUserAge, age + 1);
    }
}

void UIManager::OnClickSelectAge()
{
    GameSettings::UpdateAge();
    brevix::NotNull(popUpAge)->Hide();
}

// Drops the same six references that Awake releases. uiCustomize, tournamentManager and the panels
// are not touched, since buttons such as OnClickReturn still use the garage screen and the panels.
void UIManager::Clear()
{
    gameSettings = nullptr;
    predefMessages = nullptr;
    hiding = nullptr;
    upgradeStats = nullptr;
    webConnection = nullptr;
    parental = nullptr;
    brevix::Collect();
}

// Registers the fields and methods under text names. Handlers in this code name their method by
// such a string, RestartMain, MoreGames or iCloudValueChanged for example, so a rename has to
// change both places.
BREVIX_DEFINE_CLASS(UIManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIManager;
    d.AddStaticField("UIZone", &Self::UIZone);
    d.AddStaticField("uiManager", &Self::uiManager);
    d.AddStaticField("GCInit", &Self::GCInit, kFieldPrivate);
    d.AddStaticField("iCloudObjects", &Self::iCloudObjects);
    d.AddStaticField("moreQVAction", &Self::moreQVAction, kFieldPrivate);
    d.AddField("gameSettings", &Self::gameSettings);
    d.AddField("uiCustomize", &Self::uiCustomize);
    d.AddField("uiCharacters", &Self::uiCharacters);
    d.AddField("upgradeStats", &Self::upgradeStats);
    d.AddField("predefMessages", &Self::predefMessages);
    d.AddField("hiding", &Self::hiding);
    d.AddField("tournamentManager", &Self::tournamentManager);
    d.AddField("webConnection", &Self::webConnection);
    d.AddField("selectName", &Self::selectName);
    d.AddField("parental", &Self::parental);
    d.AddField("popUpLegal", &Self::popUpLegal);
    d.AddField("popUpAge", &Self::popUpAge);
    d.AddField("animManager", &Self::animManager, kFieldPrivate);
    d.AddField("anchors", &Self::anchors);
    d.AddField("MaskGarage", &Self::MaskGarage);
    d.AddField("pMain", &Self::pMain);
    d.AddField("pGeneric", &Self::pGeneric);
    d.AddField("pSelectGame", &Self::pSelectGame);
    d.AddField("pCustom", &Self::pCustom);
    d.AddField("pTournaments", &Self::pTournaments);
    d.AddField("loader", &Self::loader);
    d.AddField("txUserAge", &Self::txUserAge);
    d.AddField("txUserCoins", &Self::txUserCoins);
    d.AddField("txUserDiamonds", &Self::txUserDiamonds);
    d.AddField("anchorsUpdated", &Self::anchorsUpdated, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::InitializeValues>("InitializeValues", kMethodPrivate);
    d.AddMethod<&Self::InitializePlugins>("InitializePlugins", kMethodPublic);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::RestartMain>("RestartMain", kMethodPublic);
    d.AddMethod<&Self::UpdateAnchors>("UpdateAnchors", kMethodPrivate);
    d.AddMethod<&Self::ShowEconomy>("ShowEconomy", kMethodPublic);
    d.AddMethod<&Self::GarageTournament>("GarageTournament", kMethodPublic);
    d.AddMethod<&Self::EnterCups>("EnterCups", kMethodPublic);
    d.AddMethod<&Self::Clear>("Clear", kMethodPublic);
    d.AddMethod<&Self::DynamicFont>("DynamicFont", kMethodPublic);
    d.AddMethod<&Self::CreateRandomNotification>("CreateRandomNotification", kMethodPublic);
    d.AddMethod<&Self::OnClickPlay>("OnClickPlay", kMethodPublic);
    d.AddMethod<&Self::OnClickAdventure>("OnClickAdventure", kMethodPublic);
    d.AddMethod<&Self::OnClickTournament>("OnClickTournament", kMethodPublic);
    d.AddMethod<&Self::OnClickReturn>("OnClickReturn", kMethodPublic);
    d.AddMethod<&Self::OnClickGo>("OnClickGo", kMethodPublic);
    d.AddMethod<&Self::OnClickSettings>("OnClickSettings", kMethodPublic);
    d.AddMethod<&Self::OnClickMoreQV>("OnClickMoreQV", kMethodPublic);
    d.AddMethod<&Self::OnClickPrivacy>("OnClickPrivacy", kMethodPublic);
    d.AddMethod<&Self::OnClickTerms>("OnClickTerms", kMethodPublic);
    d.AddMethod<&Self::OnAcceptTerms>("OnAcceptTerms", kMethodPublic);
    d.AddMethod<&Self::OnLeftAgeClick>("OnLeftAgeClick", kMethodPublic);
    d.AddMethod<&Self::OnRightAgeClick>("OnRightAgeClick", kMethodPublic);
    d.AddMethod<&Self::OnClickSelectAge>("OnClickSelectAge", kMethodPublic);
    d.AddMethod<&Self::iCloudValueChanged>("iCloudValueChanged", kMethodPublic, {"keys"});
    d.AddMethod<&Self::iCloudFailSync>("iCloudFailSync", kMethodPublic);
    d.AddMethod<&Self::MoreGames>("MoreGames", kMethodPrivate);
    d.AddMethod<&Self::Loader>("Loader", kMethodPublic, {"active"});
    d.AddMethod<&Self::OnPrivacyOnline>("OnPrivacyOnline", kMethodPrivate);
    d.AddMethod<&Self::OnPrivacyOffline>("OnPrivacyOffline", kMethodPrivate);
    d.AddMethod<&Self::OnTermsOnline>("OnTermsOnline", kMethodPrivate);
    d.AddMethod<&Self::OnTermsOffline>("OnTermsOffline", kMethodPrivate);
    d.AddMethod<&Self::ActivateAndChange>("ActivateAndChange", kMethodPrivate, {"panel"});
}
} // namespace Game
