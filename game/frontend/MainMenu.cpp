/*
 * Runs the main menu's buttons and, in a second component, a chain of blinking lights. SetUp ties
 * the buttons and the menu's show and hide events to methods of MainMenu, and OnDestroy unties the
 * same set. Quick draws a circuit and loads the race scene, while Adventure and EnterCups set the
 * game type and then raise the customise event, which also sends the menu away through EndAnim.
 * Cups may first have to ask the server for the ranking, and its success and failure handlers
 * either enter the cups or schedule another try.
 */
#include "game/frontend/MainMenu.h"

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/framework/MouseUpdate.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/GT.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/TutorialBadge.h"
#include "game/online/Tournaments.h"
#include "game/online/Web.h"
#include "game/online/WeeklySteps.h"
#include "game/race/GM.h"
#include "game/race/LoadCircuit.h"
#include "game/save/GhostPrefs.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
namespace mainmenudetail
{
brevix::String* Text(const char16_t* text) { return brevix::Intern(text); }

void Design(const char16_t* name) { GA_Design::NewEvent(Text(name)); }

// The delay lets two fades be ordered for one object in advance, as Sequency does.
void Fade(OrmelEngine::GameObject* target, float alpha, float time, float delay)
{
    Tween::iTween::ColorTo(target, Tween::Options({{"a", brevix::BoxValue(alpha)},
                                                   {"time", brevix::BoxValue(time)},
                                                   {"delay", brevix::BoxValue(delay)}}));
}

// Builds a new delegate on each call. Removing one still works because delegates compare by target
// and method, so the name has to be the same when subscribing and unsubscribing.
template <class D>
D* Own(MainMenu* menu, const char* method, int32_t parameters)
{
    return Handler<D>(MainMenu::StaticClass(), menu, method, parameters);
}
} // namespace mainmenudetail

bool MainMenu::Echo = false;

void MainMenu::ctor()
{
    BrevixBehaviour::ctor();
    // New only allocates, so the list's own ctor has to be called before use. With an empty list
    // the animation loops simply do nothing.
    anims = brevix::New<brevix::List<ShowAndHideAnim*>>();
    anims->ctor();
}

void MainMenu::SetUp()
{
    using namespace mainmenudetail;
    // The second event is also raised by this menu's own LoadInterface, so leaving for the
    // adventure or the cups runs EndAnim as well.
    IM::add_ShowMainMenu(Own<brevix::Action>(this, "InitAnim", 0));
    IM::add_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "EndAnim", 1));
    // Pairs each button with the name of its method. OnDestroy repeats this table, and a button
    // added here has to be added there too. All four buttons are required at this point.
    struct Wiring
    {
        BasicButton* MainMenu::*button;
        const char* handler;
    };
    for (Wiring w : {Wiring{&MainMenu::ConfigButton, "Config"}, Wiring{&MainMenu::QuickRaceButton, "Quick"},
                     Wiring{&MainMenu::CupButton, "Cups"}, Wiring{&MainMenu::AdventureButton, "Adventure"}})
        Subscribe(brevix::NotNull(this->*w.button)->onClick, Own<brevix::Action>(this, w.handler, 0));
    // The badge is shown by the first SetUp alone: the saved 1 keeps it from being switched on
    // again for as long as that preference lasts.
    if (GhostPrefs::GetInt(Text(u"NewBadge"), 0) == 0)
    {
        brevix::NotNull(New)->SetActive(true);
        GhostPrefs::SetInt(Text(u"NewBadge"), 1);
    }
    // The parts start out hidden without an animation, ready for InitAnim to bring them in.
    HideImd();
}

void MainMenu::InitAnim()
{
    // A menu shown again within a second of EndAnim still has Die pending, which would switch it
    // off while the player is looking at it.
    CancelInvoke(mainmenudetail::Text(u"Die"));
    get_gameObject()->SetActive(true);
    for (int32_t i = 0; i < anims->get_Count(); ++i)
        brevix::NotNull(anims->get_Item(i))->Show();
    if (Echo)
        TutorialManager::ShowBadge(TutorialManager::Flag::Store);
}

// The same exit serves every customise state, so the argument is not used. The object stays active
// for one more second to let the hiding animations play.
void MainMenu::EndAnim(CustomState)
{
    for (int32_t i = 0; i < anims->get_Count(); ++i)
        brevix::NotNull(anims->get_Item(i))->Hide();
    Invoke(mainmenudetail::Text(u"Die"), 1.0f);
}

void MainMenu::HideImd()
{
    for (int32_t i = 0; i < anims->get_Count(); ++i)
        brevix::NotNull(anims->get_Item(i))->HideImd();
}

void MainMenu::Die() { get_gameObject()->SetActive(false); }

void MainMenu::lockButtons(bool _lock)
{
    for (BasicButton* button : {ConfigButton, QuickRaceButton, CupButton, AdventureButton})
        brevix::NotNull(button)->block = _lock;
}

void MainMenu::Switched(float _value)
{
    Tween::iTween::ColorTo(brevix::NotNull(MainBG),
                           Tween::Options({{"a", brevix::BoxValue(_value)}, {"time", brevix::BoxValue(0.25f)}}));
}

void MainMenu::Config()
{
    mainmenudetail::Design(u"Menu:Configurar");
    IM::RaiseShowConfiguration();
    MouseUpdate::Lock();
}

// Splits the text into its lines that are not empty; null gives an empty list, not null. For
// "A\r\nB" the first pass finds the end at 1, steps over both end characters to 3 and adds "A";
// the second finds no further end and adds "B".
brevix::List<brevix::String*>* MainMenu::CircuitLines(brevix::String* text)
{
    auto* lines = brevix::New<brevix::List<brevix::String*>>();
    lines->ctor();
    if (text == nullptr)
        return lines;
    // Read as a text reader reads lines: "\r\n", "\r" and "\n" each end one.
    std::u16string_view all = text->View();
    size_t start = 0;
    while (start < all.size())
    {
        size_t end = all.find_first_of(u"\r\n", start);
        // Without another line end the rest of the text is the last line, and `next` becomes the
        // size, which ends the loop.
        size_t next = end == std::u16string_view::npos ? all.size() : end + 1;
        if (end != std::u16string_view::npos && all[end] == u'\r' && next < all.size() && all[next] == u'\n')
            ++next;
        std::u16string_view line = all.substr(start, (end == std::u16string_view::npos ? all.size() : end) - start);
        // Blank lines are dropped, so a trailing line end cannot make Quick draw a circuit without
        // a name. A line of spaces is kept as it is.
        if (!line.empty())
            lines->Add(brevix::NewString(line));
        start = next;
    }
    return lines;
}

void MainMenu::Quick()
{
    auto* resource = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(mainmenudetail::Text(u"ListLevels"));
    if (resource == nullptr)
    {
        OrmelEngine::Debug::LogError(mainmenudetail::Text(u"The circuit list \"ListLevels\" is missing: no quick race"));
        return;
    }
    brevix::List<brevix::String*>* circuits = CircuitLines(resource->get_text());
    // An empty list has nothing to draw: the player stays in the menu.
    if (circuits->get_Count() == 0)
    {
        OrmelEngine::Debug::LogError(mainmenudetail::Text(u"The circuit list \"ListLevels\" names no circuit: no quick race"));
        return;
    }
    // The index runs from 0 to the count less one: three circuits give 0, 1 or 2. The name is
    // stored now, and the scene change follows half a second later in LoadRandomRace.
    LoadCircuit::levelName = circuits->get_Item(OrmelEngine::Random::Range(0, circuits->get_Count()));
    Invoke(mainmenudetail::Text(u"LoadRandomRace"), 0.5f);
}

void MainMenu::LoadRandomRace()
{
    GM::inTournament = false;
    // A quick race is no cup race: the game type a cup race left behind would have it race the
    // cup's laps, book the cup's points and leave for the cup's screens.
    GT::Game = TypeGame::Adventure;
    mainmenudetail::Design(u"Menu:CarreraRapida");
    OrmelEngine::Application::LoadLevel(mainmenudetail::Text(u"LoadCircuit"));
}

// Reads GT::Game to choose the screen, so callers have to set the game type first.
void MainMenu::LoadInterface()
{
    mainmenudetail::Design(u"Menu:Aventura");
    IM::RaiseShowCustomize(GT::Game == TypeGame::Cups ? CustomState::Cups : CustomState::Custom);
}

void MainMenu::Adventure()
{
    // Left at Cups from an earlier visit, the type would make LoadInterface open the cups instead.
    GT::Game = TypeGame::Adventure;
    lockButtons(true);
    GM::inTournament = true;
    LoadInterface();
    mainmenudetail::Design(u"Menu:Adventure");
    MouseUpdate::Lock();
}

// With the tournament already playable the cups open at once. Otherwise the request goes out, the
// loading display stays on, and one of the two reply handlers decides what happens next.
void MainMenu::Cups()
{
    if (CupsManager::CanPlayTournament)
    {
        EnterCups();
        return;
    }
    // Once each, however often the button is pressed while a request is out: a second
    // subscription would take every reply twice and double the requests that follow.
    SubscribeOnce(Web::GetRankingSuccess, mainmenudetail::Own<WebEvent>(this, "GetRankingSuccess", 1));
    SubscribeOnce(Web::GetRankingFail, mainmenudetail::Own<WebEvent>(this, "GetRankingFail", 1));
    // Asked only after both handlers are in place, so that no reply is missed.
    AskRanking();
    IM::Loader(true);
}

// Takes no parameters so that Invoke can call it by name for a later try.
void MainMenu::AskRanking() { Web::GetRanking(CupsManager::kCurrentWeek, 0, 0, 0); }

// Setting the events to null drops every subscriber, not this menu's alone. The next press of the
// cups button subscribes afresh.
void MainMenu::StopAsking()
{
    Web::GetRankingSuccess = nullptr;
    Web::GetRankingFail = nullptr;
    IM::Loader(false);
}

void MainMenu::GetRankingSuccess(brevix::String* reply)
{
    // A damaged reply is a failed try: handed on, it would open the cups on a week that does
    // not read, and the cups screen would ask again with nobody listening.
    cup_replies::RankingWeek week{};
    if (!weekly_steps::ReadWeek(reply, week))
    {
        GetRankingFail(reply);
        return;
    }
    // A retry may still be scheduled from an earlier failure; it would send another request after
    // the answer has come.
    if (tryConsult > 0)
        CancelInvoke(mainmenudetail::Text(u"AskRanking"));
    // Cleared before the reply is handed on, so a handler added during that call would not be
    // wiped out.
    Web::GetRankingSuccess = nullptr;
    Web::GetRankingFail = nullptr;
    // A later request starts its count of failures from zero again.
    tryConsult = 0;
    if (OrmelEngine::Object::op_Implicit(cupsManager))
        cupsManager->GetRankingSuccess(reply);
    IM::Loader(false);
    EnterCups();
}

void MainMenu::GetRankingFail(brevix::String*)
{
    if (tryConsult > kMaxFailures)
    {
        StopAsking();
        return;
    }
    // Not at once: a server that keeps failing would be asked every frame.
    ++tryConsult;
    // Keeps at most one retry pending. The delay is worked out from the count already raised, so
    // the first failure passes 1.
    CancelInvoke(mainmenudetail::Text(u"AskRanking"));
    Invoke(mainmenudetail::Text(u"AskRanking"), weekly_steps::RetryDelay(tryConsult));
}

// Reached directly from Cups or after a readable ranking reply. The game type is set before
// LoadInterface, which then raises the Cups state.
void MainMenu::EnterCups()
{
    GT::Game = TypeGame::Cups;
    lockButtons(true);
    GM::inTournament = true;
    // The badge comes at 0.5 seconds, before the Die that EndAnim schedules for 1.0 second
    // switches the menu off.
    Invoke(mainmenudetail::Text(u"TutorialCups"), 0.5f);
    LoadInterface();
    mainmenudetail::Design(u"Menu:Tournament");
    if (OrmelEngine::Object::op_Implicit(cupsManager) && !cupsManager->get_gameObject()->get_activeSelf())
        cupsManager->get_gameObject()->SetActive(true);
    MouseUpdate::Lock();
}

void MainMenu::TutorialCups() { TutorialManager::ShowBadge(TutorialManager::Flag::TournamentBuy); }

void MainMenu::OnDestroy()
{
    using namespace mainmenudetail;
    // The events belong to IM and not to this object; a handler left behind would be called on a
    // menu that has been destroyed.
    IM::remove_ShowMainMenu(Own<brevix::Action>(this, "InitAnim", 0));
    IM::remove_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "EndAnim", 1));
    struct Wiring
    {
        BasicButton* MainMenu::*button;
        const char* handler;
    };
    // A button may already be gone when the scene is taken down, so it is tested here and not
    // required as in SetUp.
    for (Wiring w : {Wiring{&MainMenu::ConfigButton, "Config"}, Wiring{&MainMenu::QuickRaceButton, "Quick"},
                     Wiring{&MainMenu::CupButton, "Cups"}, Wiring{&MainMenu::AdventureButton, "Adventure"}})
        if (OrmelEngine::Object::op_Implicit(this->*w.button))
            Unsubscribe((this->*w.button)->onClick, Own<brevix::Action>(this, w.handler, 0));
}

// Makes all the lights transparent before the first one fades in; otherwise those waiting for
// their turn would be visible. Each child has to carry a renderer.
void MerryChrismas::Awake()
{
    OrmelEngine::Transform* self = get_transform();
    for (int32_t i = 0; i < self->get_childCount(); ++i)
    {
        OrmelEngine::Material* material = self->GetChild(i)->GetComponent<OrmelEngine::Renderer>()->get_material();
        OrmelEngine::Color color = material->get_color();
        color.a = 0.0f;
        material->set_color(color);
    }
    Sequency();
}

void MerryChrismas::Sequency()
{
    OrmelEngine::Transform* self = get_transform();
    int32_t count = self->get_childCount();
    // No lights, nothing to run.
    if (count == 0)
        return;
    // The number of children can differ from the last run, so the remembered position is checked
    // before it is used.
    if (index < 0 || index >= count)
        index = 0;
    OrmelEngine::GameObject* light = self->GetChild(index)->get_gameObject();
    // One light takes a 2-second turn: it fades in until 0.25, stays lit until 1.75 and is dark
    // again at 2.0, just when the next run begins.
    mainmenudetail::Fade(light, 1.0f, 0.25f, 0.0f);
    mainmenudetail::Fade(light, 0.0f, 0.25f, 1.75f);
    // With three lights the positions run 0, 1, 2 and back to 0.
    index = index + 1 == count ? 0 : index + 1;
    // Each run schedules the next, so the early return for no lights ends the chain until Sequency
    // is called again.
    Invoke(mainmenudetail::Text(u"Sequency"), 2.0f);
}

BREVIX_DEFINE_CLASS(MainMenu, OrmelEngine::BrevixBehaviour, kGameImage, "", "MainMenu", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = MainMenu;
    StoredField(d.AddField("ConfigButton", &Self::ConfigButton));
    StoredField(d.AddField("QuickRaceButton", &Self::QuickRaceButton));
    StoredField(d.AddField("CupButton", &Self::CupButton));
    StoredField(d.AddField("AdventureButton", &Self::AdventureButton));
    StoredField(d.AddField("control", &Self::control));
    StoredField(d.AddField("anims", &Self::anims));
    StoredField(d.AddField("MainBG", &Self::MainBG));
    StoredField(d.AddField("New", &Self::New));
    StoredField(d.AddField("cupsManager", &Self::cupsManager));
    d.AddField("tryConsult", &Self::tryConsult, kFieldPrivate);
    d.AddStaticField("Echo", &Self::Echo);
    d.AddCtor<&Self::ctor>();
    // The button handlers, the event handlers and the delayed calls are all looked up by these
    // names; the texts in SetUp, OnDestroy, Cups and the Invoke calls have to stay in step with
    // them.
    d.AddMethod<&Self::SetUp>("SetUp");
    d.AddMethod<&Self::InitAnim>("InitAnim");
    d.AddMethod<&Self::EndAnim>("EndAnim", kMethodPublic, {"state"});
    d.AddMethod<&Self::HideImd>("HideImd");
    d.AddMethod<&Self::Die>("Die");
    d.AddMethod<&Self::lockButtons>("lockButtons", kMethodPublic, {"_lock"});
    d.AddMethod<&Self::Switched>("Switched", kMethodPublic, {"_value"});
    d.AddMethod<&Self::Config>("Config");
    d.AddMethod<&Self::Quick>("Quick");
    d.AddMethod<&Self::Cups>("Cups");
    d.AddMethod<&Self::Adventure>("Adventure");
    d.AddMethod<&Self::GetRankingSuccess>("GetRankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::GetRankingFail>("GetRankingFail", kMethodPublic, {"error"});
    d.AddMethod<&Self::AskRanking>("AskRanking", kMethodPrivate);
    d.AddMethod<&Self::LoadRandomRace>("LoadRandomRace");
    d.AddMethod<&Self::TutorialCups>("TutorialCups");
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(MerryChrismas, OrmelEngine::BrevixBehaviour, kGameImage, "", "MerryChrismas", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = MerryChrismas;
    d.AddField("index", &Self::index, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    // Registered by name because the method schedules itself through Invoke.
    d.AddMethod<&Self::Sequency>("Sequency");
}
} // namespace Game
