/*
 * Teaches the game through four separate components. TutorialInterface leads a guided race:
 * clicks, laps and timed Invoke calls advance its animator and texts until FinishLap sets kill and
 * the next accepted click leaves. TutorialHand fades a hint in when GM::invertControls is raised
 * and out at the first steering event. TutorialGame shows one-time tips at a changed pace and
 * restores the earlier pace on closing. TutorialScene is a page that loads the circuit on a click
 * or after a wait. Invoke and the event handlers refer to methods by their registered names.
 */
#include "game/race/TutorialRace.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/frontend/GT.h"
#include "game/online/Tournaments.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/LoadCircuit.h"
#include "game/race/PauseMenu.h"
#include "game/race/ResultEvents.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
namespace tutorialrace_detail
{
brevix::String* Name(const char16_t* text)
{
    return brevix::Intern(text);
}

brevix::String* MainMenu()
{
    return Name(u"MainUI");
}

// The scene holds the race's end screens (their timeline), which show the guided race's results.
bool HasEndScreens()
{
    return OrmelEngine::Object::op_Implicit(
        OrmelEngine::Object::FindObjectOfType(OrmelEngine::SystemTypeOf<ResultEvents>()));
}

NewLap* LapHandler(TutorialInterface* guide, const char* method)
{
    return Handler<NewLap>(TutorialInterface::StaticClass(), guide, method, 1);
}

InvertControls* SideHandler(TutorialHand* hand)
{
    return Handler<InvertControls>(TutorialHand::StaticClass(), hand, "OnControlEnable", 1);
}

brevix::ActionOf<OrmelEngine::Vector3>* SteerHandler(TutorialHand* hand)
{
    return Handler<brevix::ActionOf<OrmelEngine::Vector3>>(TutorialHand::StaticClass(), hand, "OnTouchControls", 1);
}

// The tips' subscriptions, each a method of the tips' class.
template <class D>
D* TipHandler(TutorialGame* tips, const char* method, int32_t parameters)
{
    return Handler<D>(TutorialGame::StaticClass(), tips, method, parameters);
}

void Shown(OrmelEngine::GameObject* object, bool shown)
{
    brevix::NotNull(object)->SetActive(shown);
}
} // namespace tutorialrace_detail

// ---- TutorialInterface ------------------------------------------------------------------------

void TutorialInterface::ShowStep(bool clamp)
{
    // An id without an entry leaves the text object as it is, yet the index still moves on, so
    // later steps keep their place.
    if (LocationText* entry = LocalizationManager::GetText(At(textIds, idIndex)))
    {
        OrmelEngine::UI::Text* text = brevix::NotNull(At(texts, idIndex));
        text->set_text(entry->text);
        // The step's text takes the font its entry names, as every localised text does: the HUD's
        // font has no glyphs of the CJK languages.
        if (!brevix::Strings::IsNullOrEmpty(entry->font))
            if (OrmelEngine::Font* font = FontStore::GetFont(entry->font))
                text->set_font(font);
    }
    // With 5 ids, showing index 4 would leave the index at 5. The clamp puts it back to 4, so
    // further calls show the last text again instead of reading past the end.
    idIndex += 1;
    if (clamp && idIndex >= textIds->Count())
        idIndex = textIds->Count() - 1;
}

void TutorialInterface::Start()
{
    using namespace tutorialrace_detail;
    // Listens to the player's own kart, so GM::mainCar must be set before this runs. FinishLap is
    // not subscribed yet; PowerUps does that.
    Subscribe(brevix::NotNull(GM::mainCar)->newLap, LapHandler(this, "OnNewLap"));
    GM::inTutorial = true;
    Shown(powerUps, false);
    GM::laps = kLaps;
    ShowStep(false);
    CryptoPlayerPrefs::SetString(Name(u"OnClearTutorial"), tutorialrace_detail::MainMenu());
    brevix::NotNull(pause)->Setup();
}

void TutorialInterface::OnClickNext()
{
    // Downtime does nothing when it fires; being scheduled is what counts. While it is pending,
    // further presses are ignored, so a quick double tap moves the guide one step and not two.
    if (IsInvoking(tutorialrace_detail::Name(u"Downtime")))
        return;
    if (kill)
    {
        // Set by the click that ends the race, so that a second click cannot work out GM::laps
        // again.
        if (ended)
            return;
        // The race's end screens end the guided race as a race ends: the player's kart is over
        // the line (the last step came with its lap), so the race's laps end at the lap before,
        // and the field is placed and the results shown as after any finish.
        if (tutorialrace_detail::HasEndScreens() && GM::mainCar != nullptr)
        {
            ended = true;
            // A kart on lap 3 gives a race of 2 laps; max keeps the number from going below 0.
            GM::laps = std::max(0, GM::mainCar->get_lap() - 1);
            get_gameObject()->SetActive(false);
            return;
        }
        LoadCircuit::Show(tutorialrace_detail::MainMenu(), nullptr);
        return;
    }
    brevix::NotNull(anim)->SetTrigger(tutorialrace_detail::Name(u"Next"));
    // OnNewLap and PowerUps take the controls away, and this click gives them back. The test
    // avoids raising the event when they are already on.
    if (!GM::get_controlEnabled())
        Raise(GM::EnableControl, true);
    ShowStep(true);
    Invoke(tutorialrace_detail::Name(u"Downtime"), kDowntimeSeconds);
}

void TutorialInterface::SelectedLeft(bool value)
{
    if (IsInvoking(tutorialrace_detail::Name(u"Downtime")))
        return;
    Invoke(tutorialrace_detail::Name(u"Downtime"), kDowntimeSeconds);
    if (value)
        OnClickControl(true);
}

void TutorialInterface::SelectedRight(bool value)
{
    if (IsInvoking(tutorialrace_detail::Name(u"Downtime")))
        return;
    Invoke(tutorialrace_detail::Name(u"Downtime"), kDowntimeSeconds);
    if (value)
        OnClickControl(false);
}

void TutorialInterface::OnClickControl(bool left)
{
    using namespace tutorialrace_detail;
    // The first choice stands. While StartRace is pending, a second one would schedule the start
    // again and overwrite the saved side.
    if (IsInvoking(Name(u"StartRace")))
        return;
    Invoke(Name(u"StartRace"), kStartRaceSeconds);
    GM::set_invertedControls(left);
    CryptoPlayerPrefs::SetString(Name(u"GameControl"), Name(left ? u"Left" : u"Right"));
}

void TutorialInterface::StartRace()
{
    brevix::NotNull(anim)->SetTrigger(tutorialrace_detail::Name(u"Next"));
    Raise(GM::EndStartAnimation);
    // The guided race has no countdown, whose end starts the race clock in other races: its
    // clock starts here, so that its time runs and its results show it.
    GM::startTime = OrmelEngine::Time::get_time();
    // Releases the field: TorqueLook, for one, answers this event by taking its full steering
    // force.
    Raise(GM::Start);
    ShowStep(true);
}

// Target of the Invoke calls that hold off repeated presses. The body can be empty, because
// IsInvoking is all the guards ask, but the method must stay registered under this name.
void TutorialInterface::Downtime() {}

// Puts the player's kart at checkpoint 0 and the others at checkpoint 2, so a circuit with a field
// of karts needs at least three checkpoints. The power-up and coin steps both begin from this
// layout.
void TutorialInterface::RepositionCars()
{
    brevix::Array<OrmelEngine::Transform*>* checkPoints = GM::get_checkPoints();
    for (Car* car : *brevix::NotNull(GM::cars))
        brevix::NotNull(car)->RepositionAt(At(checkPoints, car == GM::mainCar ? 0 : 2));
}

void TutorialInterface::OnNewLap(int32_t lap)
{
    // The handler stays subscribed after this step; the test lets lap 2 alone open the power-up
    // panel.
    if (lap != 2)
        return;
    brevix::NotNull(anim)->SetTrigger(tutorialrace_detail::Name(u"Next"));
    // The player stays without controls until OnClickNext raises this event with true.
    Raise(GM::EnableControl, false);
    RepositionCars();
    tutorialrace_detail::Shown(powerUps, true);
}

void TutorialInterface::OnClickPowerUps()
{
    tutorialrace_detail::Shown(powerUps, false);
    // The next step comes by itself after the delay; no further click is needed.
    Invoke(tutorialrace_detail::Name(u"PowerUps"), kPowerUpsSeconds);
}

void TutorialInterface::PowerUps()
{
    using namespace tutorialrace_detail;
    brevix::NotNull(anim)->SetTrigger(Name(u"Next"));
    // Subscribed this late so that earlier laps do not count: the next lap event of the player's
    // kart is the one that ends the guide.
    Subscribe(brevix::NotNull(GM::mainCar)->newLap, LapHandler(this, "FinishLap"));
    Raise(GM::EnableControl, false);
    RepositionCars();
    Shown(coins, true);
}

void TutorialInterface::FinishLap(int32_t)
{
    brevix::NotNull(anim)->SetTrigger(tutorialrace_detail::Name(u"Next"));
    Raise(GM::EnableControl, false);
    // From here on OnClickNext leaves the guide instead of advancing it. ShowStep still follows,
    // to put up the closing text.
    kill = true;
    ShowStep(true);
}

void TutorialInterface::OnClickSkip()
{
    LoadCircuit::Show(tutorialrace_detail::MainMenu(), nullptr);
}

// ---- TutorialHand -----------------------------------------------------------------------------

void TutorialHand::Start()
{
    Subscribe(GM::invertControls, tutorialrace_detail::SideHandler(this));
    image = GetComponent<OrmelEngine::UI::RawImage>();
    SetAlpha(0.0f);
}

void TutorialHand::OnDestroy()
{
    // The steering handler may have removed itself already or may not have been added. It is
    // dropped here for a hand that goes while still waiting for the first steering event.
    Unsubscribe(GM::invertControls, tutorialrace_detail::SideHandler(this));
    Unsubscribe(GM::SetWheelRotation, tutorialrace_detail::SteerHandler(this));
}

void TutorialHand::SetAlpha(float alpha)
{
    // Reads the colour back and changes alpha alone, so the tint stays as it was. The tweens below
    // call this at each step through its registered name.
    OrmelEngine::UI::RawImage* hand = brevix::NotNull(image);
    OrmelEngine::Color colour = hand->get_color();
    colour.a = alpha;
    hand->set_color(colour);
}

void TutorialHand::OnControlEnable(bool)
{
    auto* onStep = Handler<brevix::ActionOf<float>>(StaticClass(), this, "SetAlpha", 1);
    Tween::LeanTween::value(get_gameObject(), onStep, 0.0f, 1.0f, kFadeInSeconds)->setDelay(kFadeInDelay);
    // Subscribed at once, not after the fade, so steering during the delay or the fade-in already
    // sends the hand away.
    Subscribe(GM::SetWheelRotation, tutorialrace_detail::SteerHandler(this));
}

void TutorialHand::OnTouchControls(OrmelEngine::Vector3)
{
    // Two tweens writing one alpha would fight, so the fade-in goes before the fade-out begins.
    // The new tween starts from the alpha reached: interrupted at 0.6, it runs from 0.6 to 0
    // without a jump.
    Tween::LeanTween::cancel(get_gameObject());
    Tween::LeanTween::update();
    auto* onStep = Handler<brevix::ActionOf<float>>(StaticClass(), this, "SetAlpha", 1);
    Tween::LeanTween::value(get_gameObject(), onStep, brevix::NotNull(image)->get_color().a, 0.0f, kFadeOutSeconds);
    Unsubscribe(GM::SetWheelRotation, tutorialrace_detail::SteerHandler(this));
}

// ---- TutorialGame -----------------------------------------------------------------------------

void TutorialGame::Awake()
{
    using namespace tutorialrace_detail;
    // Subscribes before Start decides whether the circuit wants tips at all. If it does not, Start
    // destroys the object and OnDestroy takes these handlers off again.
    Subscribe(GM::Start, TipHandler<brevix::Action>(this, "RaceStarted", 0));
    Subscribe(GM::NewLap, TipHandler<brevix::Action>(this, "RotateWheel", 0));
    Subscribe(GM::SetPowerUpIcon, TipHandler<brevix::ActionOf<int32_t>>(this, "ShowPowerUp", 1));
    Subscribe(GM::GotCoin, TipHandler<brevix::ActionOf<OrmelEngine::GameObject*>>(this, "GotCoin", 1));
    Subscribe(GM::CarBoxCollider, TipHandler<brevix::ActionOf<Car*>>(this, "BoxCollision", 1));
    Subscribe(brevix::NotNull(closeButton)->onClick, TipHandler<brevix::Action>(this, "closeClick", 0));
}

void TutorialGame::OnDestroy()
{
    using namespace tutorialrace_detail;
    // Tips already shown have removed their own handlers; the calls here matter for those that
    // have not come up.
    Unsubscribe(GM::Start, TipHandler<brevix::Action>(this, "RaceStarted", 0));
    Unsubscribe(GM::NewLap, TipHandler<brevix::Action>(this, "RotateWheel", 0));
    Unsubscribe(GM::SetPowerUpIcon, TipHandler<brevix::ActionOf<int32_t>>(this, "ShowPowerUp", 1));
    Unsubscribe(GM::GotCoin, TipHandler<brevix::ActionOf<OrmelEngine::GameObject*>>(this, "GotCoin", 1));
    Unsubscribe(GM::CarBoxCollider, TipHandler<brevix::ActionOf<Car*>>(this, "BoxCollision", 1));
    if (closeButton != nullptr)
        Unsubscribe(closeButton->onClick, TipHandler<brevix::Action>(this, "closeClick", 0));
    // A tip still open when the race is left (the guided race's skip) would leave every later
    // scene at the tip's pace.
    if (slowed)
    {
        slowed = false;
        OrmelEngine::Time::set_fixedDeltaTime(savedFixedStep);
        OrmelEngine::Time::set_timeScale(savedTimeScale);
        OrmelEngine::AudioListener::set_volume(savedListenerVolume);
    }
}

void TutorialGame::Start()
{
    using namespace tutorialrace_detail;
    if (GM::currentCircuit != nullptr && GM::currentCircuit->tutorial)
    {
        DeactivateAll();
        return;
    }
    OrmelEngine::Object::Destroy(get_gameObject());
}

void TutorialGame::RaceStarted()
{
    if (!touch)
        ActivateTutorial(tutorialTouch);
    // Removing the handler makes this a one-time tip, and it goes even when touch suppressed the
    // panel. The handlers below follow the same pattern.
    Unsubscribe(GM::Start, tutorialrace_detail::TipHandler<brevix::Action>(this, "RaceStarted", 0));
}

void TutorialGame::RotateWheel()
{
    ActivateTutorial(tutorialControl);
    Unsubscribe(GM::NewLap, tutorialrace_detail::TipHandler<brevix::Action>(this, "RotateWheel", 0));
}

void TutorialGame::ShowPowerUp(int32_t)
{
    ActivateTutorial(tutorialPowerUps);
    Unsubscribe(GM::SetPowerUpIcon, tutorialrace_detail::TipHandler<brevix::ActionOf<int32_t>>(this, "ShowPowerUp", 1));
}

void TutorialGame::GotCoin(OrmelEngine::GameObject*)
{
    ActivateTutorial(tutorialCoins);
    Unsubscribe(GM::GotCoin,
                tutorialrace_detail::TipHandler<brevix::ActionOf<OrmelEngine::GameObject*>>(this, "GotCoin", 1));
}

void TutorialGame::BoxCollision(Car* car)
{
    // Hits by other karts return before the Unsubscribe, so the tip goes on waiting for the
    // player's own.
    if (car != GM::mainCar)
        return;
    ActivateTutorial(tutorialBox);
    Unsubscribe(GM::CarBoxCollider, tutorialrace_detail::TipHandler<brevix::ActionOf<Car*>>(this, "BoxCollision", 1));
}

void TutorialGame::ActivateTutorial(OrmelEngine::GameObject* panel)
{
    using namespace tutorialrace_detail;
    // Stays off while a tip is open; GoNormal switches it on again.
    brevix::NotNull(pauseCollider)->set_enabled(false);
    Shown(panel, true);
    Shown(back, true);
    // The pace to come back to is the one before the first open tip, not a tip's own.
    if (!slowed)
    {
        // With a time scale of 1 before the first tip, a second tip opened over it still leaves 1
        // saved.
        savedFixedStep = OrmelEngine::Time::get_fixedDeltaTime();
        savedTimeScale = OrmelEngine::Time::get_timeScale();
        savedListenerVolume = OrmelEngine::AudioListener::get_volume();
        slowed = true;
    }
    OrmelEngine::Time::set_fixedDeltaTime(kTipFixedStep);
    OrmelEngine::Time::set_timeScale(kTipTimeScale);
    OrmelEngine::AudioListener::set_volume(kTipListenerVolume);
    Shown(brevix::NotNull(closeButton)->get_gameObject(), true);
}

void TutorialGame::closeClick()
{
    GoNormal();
}

void TutorialGame::GoNormal()
{
    brevix::NotNull(pauseCollider)->set_enabled(true);
    DeactivateAll();
    // GoNormal is public and can run with no tip open. The saved values then describe no current
    // pace, so nothing is restored.
    if (!slowed)
        return;
    slowed = false;
    OrmelEngine::Time::set_fixedDeltaTime(savedFixedStep);
    OrmelEngine::Time::set_timeScale(savedTimeScale);
    OrmelEngine::AudioListener::set_volume(savedListenerVolume);
}

void TutorialGame::DeactivateAll()
{
    using namespace tutorialrace_detail;
    // Leaves the pace alone, so Start can call this before any tip has opened. All five panels
    // must be assigned, as Shown passes each through NotNull.
    for (OrmelEngine::GameObject* panel : {tutorialBox, tutorialCoins, tutorialControl, tutorialPowerUps, tutorialTouch})
        Shown(panel, false);
    Shown(brevix::NotNull(closeButton)->get_gameObject(), false);
    Shown(back, false);
}

// ---- TutorialScene ----------------------------------------------------------------------------

brevix::String* TutorialScene::tutorialTX = nullptr;

void TutorialScene::cctor()
{
    tutorialTX = brevix::Intern(u"");
}

brevix::Enumerator TutorialScene::Start()
{
    Subscribe(brevix::NotNull(button)->onClick, Handler<brevix::Action>(StaticClass(), this, "OnClick", 0));
    if (GT::Game == TypeGame::Cups)
    {
        // In Cups the page shows the turbo picture instead. The child is found by name, so
        // renaming it in the scene breaks this lookup.
        OrmelEngine::Transform* picture =
            brevix::NotNull(brevix::NotNull(tutorial)->get_transform()->Find(brevix::Intern(u"ImgTutorialPowerUps")));
        brevix::NotNull(picture->GetComponent<OrmelEngine::SpriteRenderer>())->set_sprite(turbo);
    }
    auto* wait = OrmelEngine::NewWaitForSeconds(kWaitSeconds);
    // Without a click, the page moves on by itself after this wait.
    co_yield wait;
    OnClick();
}

void TutorialScene::OnClick()
{
    // Ends the wait still running in Start, which would otherwise call OnClick again and ask for
    // the circuit a second time.
    StopAllCoroutines();
    // levelName is a static field read before LoadCircuit::Show is entered, so the class has to be
    // initialised first.
    brevix::RunClassInit(LoadCircuit::StaticClass());
    LoadCircuit::Show(LoadCircuit::levelName, nullptr);
}

// Downtime, StartRace and PowerUps are reached through Invoke, OnNewLap and FinishLap through
// event handlers. Each needs its entry here under the exact name used in the code above.
BREVIX_DEFINE_CLASS(TutorialInterface, OrmelEngine::BrevixBehaviour, kGameImage, "", "TutorialInterface",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TutorialInterface;
    d.AddField("pause", &Self::pause);
    d.AddField("anim", &Self::anim);
    d.AddField("powerUps", &Self::powerUps);
    d.AddField("coins", &Self::coins);
    d.AddField("texts", &Self::texts);
    d.AddField("textIds", &Self::textIds);
    d.AddField("idIndex", &Self::idIndex, kFieldPrivate);
    d.AddField("kill", &Self::kill, kFieldPrivate);
    d.AddField("ended", &Self::ended, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnClickNext>("OnClickNext", kMethodPublic);
    d.AddMethod<&Self::SelectedLeft>("SelectedLeft", kMethodPublic, {"value"});
    d.AddMethod<&Self::SelectedRight>("SelectedRight", kMethodPublic, {"value"});
    d.AddMethod<&Self::OnClickControl>("OnClickControl", kMethodPublic, {"left"});
    d.AddMethod<&Self::StartRace>("StartRace", kMethodPublic);
    d.AddMethod<&Self::PowerUps>("PowerUps", kMethodPublic);
    d.AddMethod<&Self::Downtime>("Downtime", kMethodPublic);
    d.AddMethod<&Self::OnClickPowerUps>("OnClickPowerUps", kMethodPublic);
    d.AddMethod<&Self::OnNewLap>("OnNewLap", kMethodPublic, {"lap"});
    d.AddMethod<&Self::FinishLap>("FinishLap", kMethodPublic, {"lap"});
    d.AddMethod<&Self::OnClickSkip>("OnClickSkip", kMethodPublic);
}

BREVIX_DEFINE_CLASS(TutorialHand, OrmelEngine::BrevixBehaviour, kGameImage, "", "TutorialHand", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TutorialHand;
    d.AddField("image", &Self::image, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnControlEnable>("OnControlEnable", kMethodPrivate, {"left"});
    d.AddMethod<&Self::OnTouchControls>("OnTouchControls", kMethodPrivate, {"heading"});
    d.AddMethod<&Self::SetAlpha>("SetAlpha", kMethodPrivate, {"alpha"});
}

BREVIX_DEFINE_CLASS(TutorialGame, OrmelEngine::BrevixBehaviour, kGameImage, "", "TutorialGame", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TutorialGame;
    d.AddField("tutorialBox", &Self::tutorialBox);
    d.AddField("tutorialCoins", &Self::tutorialCoins);
    d.AddField("tutorialControl", &Self::tutorialControl);
    d.AddField("tutorialPowerUps", &Self::tutorialPowerUps);
    d.AddField("tutorialTouch", &Self::tutorialTouch);
    d.AddField("pauseCollider", &Self::pauseCollider);
    d.AddField("closeButton", &Self::closeButton);
    d.AddField("back", &Self::back);
    d.AddField("touch", &Self::touch, kFieldPrivate);
    d.AddField("slowed", &Self::slowed, kFieldPrivate);
    d.AddField("savedFixedStep", &Self::savedFixedStep, kFieldPrivate);
    d.AddField("savedTimeScale", &Self::savedTimeScale, kFieldPrivate);
    d.AddField("savedListenerVolume", &Self::savedListenerVolume, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::RaceStarted>("RaceStarted", kMethodPrivate);
    d.AddMethod<&Self::RotateWheel>("RotateWheel", kMethodPrivate);
    d.AddMethod<&Self::ShowPowerUp>("ShowPowerUp", kMethodPrivate, {"index"});
    d.AddMethod<&Self::GotCoin>("GotCoin", kMethodPrivate, {"coin"});
    d.AddMethod<&Self::BoxCollision>("BoxCollision", kMethodPrivate, {"car"});
    d.AddMethod<&Self::ActivateTutorial>("ActivateTutorial", kMethodPublic, {"panel"});
    d.AddMethod<&Self::GoNormal>("GoNormal", kMethodPublic);
    d.AddMethod<&Self::DeactivateAll>("DeactivateAll", kMethodPublic);
    d.AddMethod<&Self::closeClick>("closeClick", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(TutorialScene, OrmelEngine::BrevixBehaviour, kGameImage, "", "TutorialScene", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TutorialScene;
    d.AddField("button", &Self::button);
    d.AddField("back", &Self::back);
    d.AddField("tutorial", &Self::tutorial);
    d.AddField("turbo", &Self::turbo);
    d.AddStaticField("tutorialTX", &Self::tutorialTX);
    d.AddStaticCtor<&Self::cctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPublic);
}
} // namespace Game
