// The hub's options menu: its steps, part lists, stat upgrades, the ways back and the cup race's
// start.
#include "game/frontend/OptionsController.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Localization.h"
#include "game/framework/MouseUpdate.h"
#include "game/framework/PlaySound.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/CupNight.h"
#include "game/frontend/GT.h"
#include "game/frontend/KartEnergy.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/TutorialBadge.h"
#include "game/frontend/UIManager.h"
#include "game/online/OnlineScreens.h"
#include "game/online/Tournaments.h"
#include "game/race/LoadCircuit.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/SavedKeys.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace optionscontroller_detail
{
using brevix::Strings;

brevix::String* Text(const char16_t* text) { return brevix::Intern(text); }

// Goes through the engine object's own conversion to bool rather than a comparison with nullptr,
// and the optional links and pop-ups of this menu are tested this way before use.
bool Present(OrmelEngine::Object* link) { return OrmelEngine::Object::op_Implicit(link); }

void Design(const char16_t* name) { GA_Design::NewEvent(Text(name)); }

template <class D>
D* Own(OptionsController* menu, const char* method, int32_t parameters)
{
    // The handler is identified by class, menu, method name and parameter count. SetUp and
    // OnDestroy must pass the same four values, and the name has to match one registered in the
    // class description at the end, so renaming a handler means changing all these places.
    return Handler<D>(OptionsController::StaticClass(), menu, method, parameters);
}

// The buttons the menu wires to its handlers, detached again when it goes.
struct Wiring
{
    // A pointer to the field, not to a button, so one constant table serves whichever menu
    // instance is being wired; SetUp and OnDestroy resolve it with this->*.
    BasicButton* OptionsController::*button;
    const char* handler;
};
// Each handler named here takes no parameters, matching the 0 passed to Own. A row added here is
// both attached and detached, since SetUp and OnDestroy walk the same table.
constexpr Wiring kWiring[] = {
    {&OptionsController::buttonCustomize, "GotoCustomize"}, {&OptionsController::buttonStats, "GotoStats"},
    {&OptionsController::buttonCharacter, "GotoCharacter"}, {&OptionsController::CustomWheels, "GotoWheelsMenu"},
    {&OptionsController::CustomChasis, "GotoChasisMenu"},   {&OptionsController::CustomEscape, "GotoEscapeMenu"},
    {&OptionsController::UpgradeAcc, "BuyAcc"},             {&OptionsController::UpgradeSpeed, "BuySpeed"},
    {&OptionsController::UpgradeTurbo, "BuyTurbo"}};

// A selected menu or part button shows its selected picture and grows by 1.3.
void Select(BasicButton* button, bool selected, OrmelEngine::Texture* picture, OrmelEngine::Texture* normal)
{
    OrmelEngine::GameObject* object = brevix::NotNull(button)->get_gameObject();
    brevix::NotNull(object->GetComponent<OrmelEngine::Renderer>())->get_material()->set_mainTexture(selected ? picture : normal);
    // ScaleTo works towards an absolute size, so selecting a button twice leaves it at 1.3 instead
    // of growing it to 1.69, and deselecting an unselected one keeps it at 1.0.
    float scale = selected ? 1.3f : 1.0f;
    Tween::iTween::ScaleTo(object, Tween::Options({{"scale", brevix::BoxValue(OrmelEngine::Vector3{scale, scale, scale})},
                                                   {"time", brevix::BoxValue(0.2f)}}));
}

// The hub's main menu behind the options menu fades its background.
void MainBackground(float alpha)
{
    // Does nothing when no manager is present, so the steps can be switched without the main menu.
    // The manager holds the menu as a plain behaviour, which is why its class is checked before
    // the cast. The Custom step passes 0, Stats and Charr pass 1.
    if (!Present(IM::Manager))
        return;
    OrmelEngine::BrevixBehaviour* menu = IM::Manager->mainMenu;
    if (Present(menu) && brevix::IsInstanceOf(menu, MainMenu::StaticClass()))
        static_cast<MainMenu*>(menu)->Switched(alpha);
}

// Builds the preference key of one cup by putting the suffix straight after its id; the suffix
// brings its own dash, as in "-Level".
brevix::String* CupKey(TrackInfo* track, const char16_t* suffix) { return Strings::Concat(track->id, Text(suffix)); }

void Refuse(TrackInfo* track, const char* reason, brevix::String* name = nullptr)
{
    // The reason follows the cup's id, and a name, when given, is quoted after it. For a cup "A"
    // and a repeated driver "Bo" the line reads: Cup race not started (cup 'A'): a driver is named
    // twice: 'Bo'.
    brevix::String* text = Strings::Concat(brevix::NewStringUtf8("Cup race not started (cup '"), track->id,
                                           brevix::NewStringUtf8(std::string("'): ") + reason));
    if (name != nullptr)
        text = Strings::Concat(text, Text(u" '"), name, Text(u"'"));
    OrmelEngine::Debug::LogError(text);
}
} // namespace optionscontroller_detail

namespace ocd = optionscontroller_detail;

// Null until SetUp runs and again once the registered menu is destroyed, so callers have to expect
// null.
OptionsController* OptionsController::TC = nullptr;

void OptionsController::SetUp()
{
    TC = this;
    // These two flags are static members of other classes and keep their values from one menu to
    // the next, so each new menu puts them back to their starting values.
    CustomPart::canPutTheItem = true;
    Frame::cantSelect = false;
    ThisState = CustomState::Custom;
    IM::add_ShowCustomize(ocd::Own<brevix::ActionOf<CustomState>>(this, "InitAnim", 1));
    if (ocd::Present(ControlTorneo))
    {
        // The swipe is looked up once and kept. It stays null when the control or its container is
        // absent, yet RetunClick requires it when leaving the Tournament state.
        OrmelEngine::Transform* row = ControlTorneo->get_transform()->Find(ocd::Text(u"TournamentContainer"));
        tournamentSwipe = row != nullptr ? row->GetComponent<Swipe>() : nullptr;
    }
    for (ocd::Wiring w : ocd::kWiring)
        if (ocd::Present(this->*w.button))
            Subscribe((this->*w.button)->onClick, ocd::Own<brevix::Action>(this, w.handler, 0));
    // The character purchase pop-up is prepared once, before the grid can open it.
    if (ocd::Present(puChar))
        puChar->Setup();
}

void OptionsController::OnDestroy()
{
    // Mirrors SetUp: the event and the buttons would otherwise keep handlers that point to a
    // destroyed menu.
    IM::remove_ShowCustomize(ocd::Own<brevix::ActionOf<CustomState>>(this, "InitAnim", 1));
    for (ocd::Wiring w : ocd::kWiring)
        if (ocd::Present(this->*w.button))
            Unsubscribe((this->*w.button)->onClick, ocd::Own<brevix::Action>(this, w.handler, 0));
    // A newer menu may have registered itself before this one is destroyed; clearing TC without
    // the test would erase that newer registration.
    if (TC == this)
        TC = nullptr;
}

void OptionsController::InitAnim(CustomState)
{
    // The state passed with the event is not read: the first step depends on the game type alone,
    // Custom for an adventure and Cups for anything else. ThisState is set before the call because
    // the step methods use it to decide what to switch off.
    bool adventure = GT::Game == TypeGame::Adventure;
    ThisState = adventure ? CustomState::Custom : CustomState::Cups;
    if (adventure)
        GotoCustomize();
    else
        GoToCups();
    // A different part type for a moment, so that the part list of the current one always shows.
    using Part = CustomPart::TypeOf;
    // The part menus return at once when their type is already the current one. With Wheels
    // current, the type becomes Escape, GotoWheelsMenu gets past its guard, DeactivateParts hides
    // the Escape list, and the Wheels list is then shown and stored as current again.
    switch (CustomPart::PartType)
    {
    case Part::Escape:
        CustomPart::PartType = Part::Chasis;
        GotoEscapeMenu();
        break;
    case Part::Wheels:
        CustomPart::PartType = Part::Escape;
        GotoWheelsMenu();
        break;
    case Part::Chasis:
        CustomPart::PartType = Part::Escape;
        GotoChasisMenu();
        break;
    }
}

bool OptionsController::PurchaseOpen()
{
    // The casts give the three unrelated pop-up types one common base for the list. Only a pop-up
    // that is active together with all its parents counts as open, so one left enabled under a
    // hidden parent does not block the menu.
    for (OrmelEngine::BrevixBehaviour* popUp : {static_cast<OrmelEngine::BrevixBehaviour*>(puUpgrade),
                                                static_cast<OrmelEngine::BrevixBehaviour*>(puChar),
                                                static_cast<OrmelEngine::BrevixBehaviour*>(puItems)})
        if (ocd::Present(popUp) && popUp->get_gameObject()->get_activeInHierarchy())
            return true;
    return false;
}

// canInteractuate has to be true in either case; evenWithPurchase waives only the pop-up test.
bool OptionsController::CanSwitch(bool evenWithPurchase) { return canInteractuate && (evenWithPurchase || !PurchaseOpen()); }

void OptionsController::GoToCups()
{
    if (!CanSwitch(false))
        return;
    // DeactivateMenu reads ThisState to find which step to switch off, so it has to run before the
    // new step is stored. The other three steps keep the same order; swapped, the new step would
    // be switched off and the old one would stay highlighted.
    DeactivateMenu();
    MouseUpdate::Lock();
    ThisState = CustomState::Cups;
    ocd::Design(u"Copa:Escoger-Copa");
}

void OptionsController::GotoCustomize()
{
    if (!CanSwitch(false))
        return;
    DeactivateMenu();
    MouseUpdate::Lock();
    ocd::MainBackground(0.0f);
    ThisState = CustomState::Custom;
    PlaySound::Play(ocd::Text(u"BOTON-pintura"));
    // Each of the three steps from here on sets the same three flags, so none carries over from
    // the step before. Custom leaves the parts usable and blocks upgrades and the character
    // notice.
    CustomPart::noInteractuate = false;
    cantUpgradeNotice = true;
    CharracterSelection::cantBuyNotice = true;
    ActivateMenuCustom(true);
    ocd::Design(u"Torneo:Customizar");
    TutorialManager::ShowBadge(TutorialManager::Flag::Custom);
}

void OptionsController::GotoStats()
{
    if (!CanSwitch(false))
        return;
    DeactivateMenu();
    MouseUpdate::Lock();
    ocd::MainBackground(1.0f);
    ThisState = CustomState::Stats;
    PlaySound::Play(ocd::Text(u"BOTON-mecanico"));
    CustomPart::noInteractuate = true;
    // This is what lets Upgrade do its work: the flag is true in the Custom and Charr steps, where
    // Upgrade returns before showing anything.
    cantUpgradeNotice = false;
    CharracterSelection::cantBuyNotice = true;
    ActivateMenuStats(true);
    ocd::Design(u"Torneo:Stats");
    TutorialManager::ShowBadge(TutorialManager::Flag::Stats);
}

void OptionsController::GotoCharacter()
{
    // The character step opens even over a purchase pop-up.
    if (!CanSwitch(true))
        return;
    DeactivateMenu();
    MouseUpdate::Lock();
    ocd::MainBackground(1.0f);
    ThisState = CustomState::Charr;
    PlaySound::Play(ocd::Text(u"BOTON-personaje"));
    CustomPart::noInteractuate = true;
    cantUpgradeNotice = true;
    // The character notice is let through in this step only; ToRunClick sets the flag back to true
    // when the player moves on from here.
    CharracterSelection::cantBuyNotice = false;
    ActivateMenuCharacters(true);
    ocd::Design(u"Torneo:Personajes");
    TutorialManager::ShowBadge(TutorialManager::Flag::Chars);
}

void OptionsController::DeactivateMenu()
{
    // Switches off only the step in ThisState and leaves ThisState itself unchanged. Cups has no
    // button or colliders of its own here, so it falls to the default with Current.
    switch (ThisState)
    {
    case CustomState::Custom:
        ActivateMenuCustom(false);
        break;
    case CustomState::Stats:
        ActivateMenuStats(false);
        break;
    case CustomState::Charr:
        ActivateMenuCharacters(false);
        break;
    default:
        break;
    }
}

void OptionsController::ActivateMenuCustom(bool b)
{
    // The texture field ending in N is the picture of the unselected button, the one without it
    // the selected picture. The same pairing holds for all the menu and part buttons, so swapping
    // the arguments would invert the highlight.
    ocd::Select(buttonCustomize, b, buttonCustomizeText, buttonCustomizeTextN);
    // The two colliders follow the step, so the kart and the items take no pointer hits through
    // them while Stats or Charr is shown.
    brevix::NotNull(collMoto)->set_enabled(b);
    brevix::NotNull(collItens)->set_enabled(b);
}

void OptionsController::ActivateMenuStats(bool b) { ocd::Select(buttonStats, b, buttonStatsText, buttonStatsTextN); }

void OptionsController::ActivateMenuCharacters(bool b)
{
    ocd::Select(buttonCharacter, b, buttonCharacterText, buttonCharacterTextN);
    brevix::NotNull(charsManager)->Arrows(b);
}

void OptionsController::GotoChasisMenu()
{
    // Choosing the list already shown does nothing, which also avoids a second analytics event.
    // InitAnim works around this guard when it has to show the current list again.
    if (CustomPart::PartType == CustomPart::TypeOf::Chasis)
        return;
    // DeactivateParts finds the list to hide through PartType, so it must come before the
    // assignment. PartType is static, so the choice outlives this menu and InitAnim can restore
    // it.
    DeactivateParts();
    CustomPart::PartType = CustomPart::TypeOf::Chasis;
    ActivateChasis(true);
    ocd::Design(u"Torneo:Customizar:Chasis");
}

void OptionsController::GotoWheelsMenu()
{
    if (CustomPart::PartType == CustomPart::TypeOf::Wheels)
        return;
    DeactivateParts();
    CustomPart::PartType = CustomPart::TypeOf::Wheels;
    ActivateWheels(true);
    ocd::Design(u"Torneo:Customizar:Ruedas");
}

void OptionsController::GotoEscapeMenu()
{
    if (CustomPart::PartType == CustomPart::TypeOf::Escape)
        return;
    DeactivateParts();
    CustomPart::PartType = CustomPart::TypeOf::Escape;
    ActivateEscaoe(true);
    ocd::Design(u"Torneo:Customizar:Mofles");
}

void OptionsController::DeactivateParts()
{
    // Hides the list of the current type and does not touch the other two; that is enough as long
    // as every change of type goes through the three part menus.
    switch (CustomPart::PartType)
    {
    case CustomPart::TypeOf::Chasis:
        ActivateChasis(false);
        break;
    case CustomPart::TypeOf::Wheels:
        ActivateWheels(false);
        break;
    case CustomPart::TypeOf::Escape:
        ActivateEscaoe(false);
        break;
    }
}

void OptionsController::ActivateChasis(bool b)
{
    // The list and its button change together, so the highlighted button always names the list on
    // show.
    brevix::NotNull(partChasis)->SetActive(b);
    ocd::Select(CustomChasis, b, buttonChasisText, buttonChasisTextN);
}

void OptionsController::ActivateWheels(bool b)
{
    brevix::NotNull(partWheels)->SetActive(b);
    ocd::Select(CustomWheels, b, buttonWheelsText, buttonWheelsTextN);
}

void OptionsController::ActivateEscaoe(bool b)
{
    brevix::NotNull(partEscape)->SetActive(b);
    ocd::Select(CustomEscape, b, buttonEscapeText, buttonEscapeTextN);
}

void OptionsController::BuyAcc() { Upgrade(UpgradeAcc, BuyUpgrade::TypeUpgrade::Acc); }

void OptionsController::BuySpeed() { Upgrade(UpgradeSpeed, BuyUpgrade::TypeUpgrade::Speed); }

void OptionsController::BuyTurbo() { Upgrade(UpgradeTurbo, BuyUpgrade::TypeUpgrade::Turbo); }

void OptionsController::Upgrade(BasicButton* button, BuyUpgrade::TypeUpgrade upgrade)
{
    // Outside the Stats step a press on an upgrade button ends here, without animation or pop-up.
    if (cantUpgradeNotice)
        return;
    // The object to animate is found from the button's parent, so it sits beside the button in the
    // hierarchy. Both the parent and a child named "ButtonColor" are required.
    OrmelEngine::Transform* colour =
        brevix::NotNull(brevix::NotNull(button)->get_transform()->get_parent())->Find(ocd::Text(u"ButtonColor"));
    // A punch swings around the present scale and returns to it, so repeated presses do not leave
    // the button deformed. It also plays for a stat that is already full, as the only answer to
    // that press.
    Tween::iTween::PunchScale(brevix::NotNull(colour)->get_gameObject(),
                              Tween::Options({{"x", brevix::BoxValue(0.15f)}, {"y", brevix::BoxValue(0.5f)}}));
    // The chosen stat is passed through a static member, set before the pop-up object is
    // activated, so it is already in place when the pop-up appears.
    BuyUpgrade::Upgrade = upgrade;
    if (fullUpgrade(upgrade))
        return;
    // From here the steps and the run button are blocked. This class never sets the flag back to
    // true, so whatever closes the pop-up has to do it.
    canInteractuate = false;
    brevix::NotNull(BuyPopUp)->SetActive(true);
}

bool OptionsController::fullUpgrade(BuyUpgrade::TypeUpgrade upgrade)
{
    // The saved key for Acc is the full word "Acceleration". Any value other than Speed or Acc
    // reads the Turbo level, so a new kind of upgrade needs its own case here.
    const char16_t* key = upgrade == BuyUpgrade::TypeUpgrade::Speed ? u"Speed"
                          : upgrade == BuyUpgrade::TypeUpgrade::Acc ? u"Acceleration"
                                                                    : u"Turbo";
    // A level of 29 can still be upgraded, 30 cannot.
    return SavedKeys::ReadInt(ocd::Text(key)) >= kFullUpgrade;
}

void OptionsController::ToRunClick()
{
    // With more than one finger down the tap is ignored. The last test rejects Current (4), which
    // is no real step and would otherwise pass through the switch below and start the race.
    if (PurchaseOpen() || !canInteractuate || OrmelEngine::Input::get_touchCount() > 1 || ThisState > CustomState::Charr)
        return;
    // One tap moves one step on: Cups to Custom, Custom to Stats, Stats to Charr. Only a tap made
    // in Charr leaves the switch and goes on to the race. The tests above already cover CanSwitch,
    // so these calls are not turned away.
    switch (ThisState)
    {
    case CustomState::Cups:
        GotoCustomize();
        return;
    case CustomState::Custom:
        GotoStats();
        return;
    case CustomState::Stats:
        GotoCharacter();
        return;
    default:
        break;
    }
    ocd::Design(u"Torneo:Avanzar");
    PlaySound::Play(ocd::Text(u"BOTON-verde"));
    CharracterSelection::cantBuyNotice = true;
    if (GT::Game == TypeGame::Adventure)
    {
        // An adventure race takes no energy here and checks no drivers; it only closes the
        // character step and hands over to the tournament list.
        MouseUpdate::Lock();
        DeactivateMenu();
        IM::RaiseShowTournamentList();
        return;
    }
    // The drivers are checked before the energy is taken: a booking that cannot be made would
    // otherwise cost a unit and load nothing.
    if (HealthMoto::health < 1 || !CupDriversValid())
        return;
    // The unit is taken and saved before the delay starts, so leaving during that second does not
    // give it back. With one unit left the count goes to 0, and a later tap stops at the test
    // above without checking the drivers.
    HealthMoto::health -= 1;
    HealthMoto::SaveHealth(HealthMoto::health);
    // ModeCup is started by its name, so the text has to match the method registered in the class
    // description.
    Invoke(ocd::Text(u"ModeCup"), kCupStartDelay);
}

bool OptionsController::CupDriversValid()
{
    // Reads the cup and logs the first problem found, but changes nothing, so it can run both
    // before the energy is taken and again in ModeCup. An empty list passes, and so does a list
    // without "Me".
    TrackInfo* track = brevix::NotNull(CupsManager::get_InfoTrack());
    brevix::Array<brevix::String*>* names = track->playerNames;
    if (names == nullptr)
    {
        ocd::Refuse(track, "the cup has no drivers");
        return false;
    }
    int32_t opponents = 0;
    for (int32_t i = 0; i < names->Count(); ++i)
    {
        brevix::String* name = (*names)[i];
        // Tested first, because the name is compared below and later becomes part of a score key;
        // it also means that every earlier name in the inner loop is known not to be null.
        if (name == nullptr)
        {
            ocd::Refuse(track, "a driver has no name");
            return false;
        }
        // Comparing with the earlier names alone is enough to find every pair. Two equal names
        // would share one score key and one entry in oldPoints, mixing the points of two drivers.
        for (int32_t j = 0; j < i; ++j)
            if (brevix::Strings::Equals((*names)[j], name))
            {
                ocd::Refuse(track, "a driver is named twice:", name);
                return false;
            }
        // The name test comes first, so "Me" is not counted. The fourth opponent gives 4 > 4 and
        // passes, the fifth gives 5 > 4 and is refused; CalcularNumeros has only four amounts to
        // hand out.
        if (!brevix::Strings::Equals(name, ocd::Text(u"Me")) && ++opponents > kOpponents)
        {
            ocd::Refuse(track, "more than four drivers besides the player");
            return false;
        }
    }
    return true;
}

void OptionsController::ModeCup()
{
    using brevix::Strings;
    // The drivers were checked when the energy was spent; a list changed since is refused again
    // rather than booked in part.
    if (!CupDriversValid())
        return;
    TrackInfo* track = CupsManager::get_InfoTrack();
    // The dictionary is created on first use and then reused. Clearing it keeps drivers of an
    // earlier cup from staying beside the current ones.
    if (CupsManager::oldPoints == nullptr)
        CupsManager::oldPoints = brevix::Dictionary<brevix::String*, int32_t>::Create();
    CupsManager::oldPoints->Clear();
    brevix::Array<int32_t>* numbers = CalcularNumeros();
    // The opponents take the drawn amounts in their order, wherever the player stands.
    int32_t opponent = 0;
    for (int32_t i = 0; i < track->playerNames->Count(); ++i)
    {
        // With the draw 25, 15, 30, 20 and the drivers "A", "Me", "B", A gets 25, the player 10
        // and B 15; the other two amounts go unused. The index moves on for opponents only.
        brevix::String* name = (*track->playerNames)[i];
        brevix::String* key = Strings::Concat(track->id, ocd::Text(u"-Score-"), name);
        int32_t score = GhostPrefs::GetInt(key, 0);
        int32_t add = Strings::Equals(name, ocd::Text(u"Me")) ? kPlayerPoints : At(numbers, opponent++);
        // Despite its name, oldPoints receives just the amount added for this race, while the
        // saved score receives the new total: a driver with 40 who draws 25 is stored as 25 here
        // and as 65 in the preferences.
        CupsManager::oldPoints->Add(name, add);
        GhostPrefs::SetInt(key, score + add);
    }
    brevix::String* price = ocd::CupKey(track, u"-PlayPriceDiamond");
    // Counts this play and stops at the limit: a cup without a saved value goes from 0 to 1, 9
    // becomes 10, and 10 stays 10.
    CryptoPlayerPrefs::SetInt(price, std::min(CryptoPlayerPrefs::GetInt(price, 0) + 1, kMaxPlayPrice));
    // Starting the race locks the cup again. This and the other bookings are written before the
    // load is requested at the end.
    CryptoPlayerPrefs::SetInt(ocd::CupKey(track, u"-Unlocked"), 0);
    track->night = IsNightCircuit(track->circuit);
    MainMenu::Echo = true;
    LoadCircuit::Show(track->circuit, nullptr);
}

brevix::Array<int32_t>* OptionsController::CalcularNumeros()
{
    static constexpr int32_t kPool[kOpponents] = {15, 20, 25, 30};
    brevix::Array<int32_t>* numbers = brevix::NewArray<int32_t>(kOpponents);
    // Draws until the value is not among the slots already filled. The first slot searches an
    // empty range and takes its first draw; the last has one free value out of four, so it needs
    // four draws on average. This ends only because the pool holds as many different amounts as
    // there are slots: a repeated amount would leave the last slot looping for ever.
    for (int32_t slot = 0; slot < kOpponents; ++slot)
    {
        int32_t value = 0;
        bool taken = true;
        while (taken)
        {
            value = kPool[OrmelEngine::Random::Range(0, kOpponents)];
            // Only the slots before this one are searched, so the unfilled rest of the array plays
            // no part in the test.
            taken = std::find(numbers->begin(), numbers->begin() + slot, value) != numbers->begin() + slot;
        }
        (*numbers)[slot] = value;
    }
    return numbers;
}

void OptionsController::RetunClick()
{
    // What the button does depends on where the camera is, not on ThisState: from the list it
    // loads the main scene, from a tournament it goes back to the list, and in the Customize state
    // it does nothing.
    switch (brevix::NotNull(MainCameraControl)->ThatState)
    {
    case CameraState::TournamentList:
        LoadCircuit::Show(ocd::Text(u"MainUI"), nullptr);
        break;
    case CameraState::Tournament:
        // While frames cannot be selected, the press is dropped and the tournament stays open.
        if (Frame::cantSelect)
            break;
        // The swipe is released and enabled before the list is announced, so the player can scroll
        // it as soon as it is shown.
        brevix::NotNull(brevix::NotNull(ControlTorneo)->SwipeCol)->block = false;
        brevix::NotNull(tournamentSwipe)->set_enabled(true);
        IM::RaiseShowTournamentList();
        // Written after the event, so it replaces any state a handler may have set meanwhile. The
        // switch above reads MainCameraControl, so a second press reaches the TournamentList case
        // only if both links lead to the same camera.
        brevix::NotNull(brevix::NotNull(IM::Manager)->camMove)->ThatState = CameraState::TournamentList;
        break;
    case CameraState::Customize:
        break;
    }
}

void OptionsController::BackToMain()
{
    // Stops the parts from reacting once the main menu is in front. ThisState and PartType stay as
    // they are; InitAnim sets the step again on the next ShowCustomize.
    CustomPart::noInteractuate = true;
    brevix::NotNull(myMenu)->lockButtons(false);
    ocd::Design(u"Torneo:Atras:Menu");
    IM::RaiseShowMainMenu();
}

void OptionsController::changeTextLanguage(OrmelEngine::GameObject* obj, brevix::String* child, brevix::String* key)
{
    // A key the language's table lacks shows itself, as the hub's other labels do.
    LocationText* entry = LocalizationManager::GetText(key);
    brevix::String* text = entry != nullptr ? entry->text : key;
    OrmelEngine::Transform* root = brevix::NotNull(obj)->get_transform();
    // Each label is a pair of text objects, so a child "Title" also needs a "TitleShadow" beside
    // it. Both must exist and carry a TextMesh; updating one alone would leave the shadow in the
    // old language.
    for (brevix::String* name : {child, brevix::Strings::Concat(child, ocd::Text(u"Shadow"))})
        brevix::NotNull(brevix::NotNull(root->Find(name))->GetComponent<OrmelEngine::TextMesh>())->set_text(text);
}

brevix::String* OptionsController::CupReport()
{
    TrackInfo* track = brevix::NotNull(CupsManager::get_InfoTrack());
    struct Cup
    {
        const char16_t* id;
        const char16_t* show;
    };
    // Maps the cup ids to the names used in reports. An id that is not listed keeps the initial
    // value of show, so a new cup needs a row here to be named in its report.
    static constexpr Cup kCups[] = {{CupsManager::TiskadelId, u"Tiskadel"}, {CupsManager::VeridaneId, u"Veridane"},
                                    {CupsManager::MarlowenId, u"Marlowen"}, {CupsManager::OstravelId, u"Ostravel"},
                                    {CupsManager::RetroId, u"Retro"}};
    const char16_t* show = u"";
    for (Cup cup : kCups)
        if (brevix::Strings::Equals(track->id, ocd::Text(cup.id)))
            show = cup.show;
    // A cup without a saved level reports level 1. For the Retro cup on a circuit "X" at level 3
    // the result is "Tournament:Retro:X_Level-3".
    int32_t level = GhostPrefs::GetInt(ocd::CupKey(track, u"-Level"), 1);
    return brevix::Strings::Concat(
        brevix::Strings::Concat(ocd::Text(u"Tournament:"), ocd::Text(show), ocd::Text(u":"), track->circuit),
        brevix::Strings::Concat(ocd::Text(u"_Level-"), brevix::NewStringUtf8(std::to_string(level))));
}

void OptionsController::Omniture() { OmnitureiOS::SendData(CupReport()); }

BREVIX_DEFINE_CLASS(OptionsController, OrmelEngine::BrevixBehaviour, kGameImage, "", "OptionsController",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = OptionsController;
    // The names given as text below are what Own and Invoke refer to, so they must stay in step
    // with the wiring table and with the calls in SetUp, OnDestroy and ToRunClick.
    d.AddStaticField("TC", &Self::TC);
    d.AddStaticField("canInteractuate", &Self::canInteractuate);
    StoredField(d.AddField("puUpgrade", &Self::puUpgrade));
    StoredField(d.AddField("puChar", &Self::puChar));
    StoredField(d.AddField("puItems", &Self::puItems));
    StoredField(d.AddField("partChasis", &Self::partChasis));
    StoredField(d.AddField("partWheels", &Self::partWheels));
    StoredField(d.AddField("partEscape", &Self::partEscape));
    StoredField(d.AddField("BuyPopUp", &Self::BuyPopUp));
    StoredField(d.AddField("MainCameraControl", &Self::MainCameraControl));
    StoredField(d.AddField("ControlTorneo", &Self::ControlTorneo));
    StoredField(d.AddField("myMenu", &Self::myMenu));
    StoredField(d.AddField("charsManager", &Self::charsManager));
    StoredField(d.AddField("ThisState", &Self::ThisState));
    StoredField(d.AddField("buttonCustomize", &Self::buttonCustomize));
    StoredField(d.AddField("buttonCustomizeTextN", &Self::buttonCustomizeTextN));
    StoredField(d.AddField("buttonCustomizeText", &Self::buttonCustomizeText));
    StoredField(d.AddField("buttonStats", &Self::buttonStats));
    StoredField(d.AddField("buttonStatsTextN", &Self::buttonStatsTextN));
    StoredField(d.AddField("buttonStatsText", &Self::buttonStatsText));
    StoredField(d.AddField("buttonCharacter", &Self::buttonCharacter));
    StoredField(d.AddField("buttonCharacterTextN", &Self::buttonCharacterTextN));
    StoredField(d.AddField("buttonCharacterText", &Self::buttonCharacterText));
    StoredField(d.AddField("CustomWheels", &Self::CustomWheels));
    StoredField(d.AddField("buttonWheelsTextN", &Self::buttonWheelsTextN));
    StoredField(d.AddField("buttonWheelsText", &Self::buttonWheelsText));
    StoredField(d.AddField("CustomChasis", &Self::CustomChasis));
    StoredField(d.AddField("buttonChasisTextN", &Self::buttonChasisTextN));
    StoredField(d.AddField("buttonChasisText", &Self::buttonChasisText));
    StoredField(d.AddField("CustomEscape", &Self::CustomEscape));
    StoredField(d.AddField("buttonEscapeTextN", &Self::buttonEscapeTextN));
    StoredField(d.AddField("buttonEscapeText", &Self::buttonEscapeText));
    StoredField(d.AddField("UpgradeAcc", &Self::UpgradeAcc));
    StoredField(d.AddField("UpgradeSpeed", &Self::UpgradeSpeed));
    StoredField(d.AddField("UpgradeTurbo", &Self::UpgradeTurbo));
    StoredField(d.AddField("collMoto", &Self::collMoto));
    StoredField(d.AddField("collItens", &Self::collItens));
    // These two are registered without StoredField because they are set at run time: the flag by
    // the steps, the swipe by SetUp.
    d.AddField("cantUpgradeNotice", &Self::cantUpgradeNotice, kFieldPrivate);
    d.AddField("tournamentSwipe", &Self::tournamentSwipe, kFieldPrivate);
    d.AddMethod<&Self::SetUp>("SetUp", kMethodPublic);
    // The one parameter listed here corresponds to the count of 1 that SetUp and OnDestroy pass
    // when they build this handler.
    d.AddMethod<&Self::InitAnim>("InitAnim", kMethodPrivate, {"state"});
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::GoToCups>("GoToCups");
    d.AddMethod<&Self::GotoCustomize>("GotoCustomize");
    d.AddMethod<&Self::GotoStats>("GotoStats");
    d.AddMethod<&Self::GotoCharacter>("GotoCharacter");
    d.AddMethod<&Self::GotoChasisMenu>("GotoChasisMenu");
    d.AddMethod<&Self::GotoWheelsMenu>("GotoWheelsMenu");
    d.AddMethod<&Self::GotoEscapeMenu>("GotoEscapeMenu");
    d.AddMethod<&Self::BuyAcc>("BuyAcc");
    d.AddMethod<&Self::BuySpeed>("BuySpeed");
    d.AddMethod<&Self::BuyTurbo>("BuyTurbo");
    d.AddMethod<&Self::ToRunClick>("ToRunClick");
    d.AddMethod<&Self::RetunClick>("RetunClick");
    d.AddMethod<&Self::BackToMain>("BackToMain");
    d.AddMethod<&Self::ModeCup>("ModeCup");
    d.AddMethod<&Self::changeTextLanguage>("changeTextLanguage", kMethodPublic, {"obj", "child", "key"});
    d.AddMethod<&Self::Omniture>("Omniture");
    d.AddMethod<&Self::DeactivateMenu>("DeactivateMenu");
    d.AddMethod<&Self::DeactivateParts>("DeactivateParts");
    d.AddMethod<&Self::ActivateMenuCustom>("ActivateMenuCustom", kMethodPublic, {"b"});
    d.AddMethod<&Self::ActivateMenuStats>("ActivateMenuStats", kMethodPublic, {"b"});
    d.AddMethod<&Self::ActivateMenuCharacters>("ActivateMenuCharacters", kMethodPublic, {"b"});
    d.AddMethod<&Self::ActivateChasis>("ActivateChasis", kMethodPublic, {"b"});
    d.AddMethod<&Self::ActivateWheels>("ActivateWheels", kMethodPublic, {"b"});
    d.AddMethod<&Self::ActivateEscaoe>("ActivateEscaoe", kMethodPublic, {"b"});
    d.AddMethod<&Self::CalcularNumeros>("CalcularNumeros");
    d.AddMethod<&Self::fullUpgrade>("fullUpgrade", kMethodPublic, {"upgrade"});
}
} // namespace Game
