/*
 * Drives the race HUD from the countdown to the result. Awake subscribes to the race events and
 * sets up the menus and panels. The countdown methods pass their steps on as GM events and start
 * the race clock at the end. When the race ends, OnEndRace works out the player's place, compares
 * it with the saved best for the circuit, stores the better one, pays the adventure bonus and
 * plays a voice clip. Its results stay in static members, and the place saved under PlaceKey is
 * also what the tournament progress is counted from.
 */
#include "game/race/GUIManager.h"

#include "game/GameScripts.h"
#include "game/frontend/GT.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/GameCenterController.h"
#include "game/online/Tournaments.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/VehicleManager.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
namespace
{
using brevix::Strings;

// Binds an instance method without parameters by its text name, which has to be registered in the
// class definition at the end.
brevix::Action* HudHandler(GUIManager* manager, const char* method)
{
    return Handler<brevix::Action>(GUIManager::StaticClass(), manager, method, 0);
}

// The diamonds of the podium in the adventure, by place.
int32_t PodiumDiamonds(int32_t place)
{
    // Places count from 0: the winner is place 0 and gets 3, while fourth is place 3 and gets
    // nothing.
    switch (place)
    {
    case 0: return 3;
    case 1: return 2;
    case 2: return 1;
    default: return 0;
    }
}

// The place of the player's kart among every kart by finishing time; `previous` when the
// player's kart is not among them.
int32_t PlayerFinishingPlace(int32_t previous)
{
    brevix::Array<Car*>* cars = brevix::NotNull(GM::cars);
    // Sorts a copy, because GM::cars keeps its own order and playerOverallPosition is an index
    // into it. With times 61.2, 58.9 and 70.0 and the player at 58.9, the player's kart moves to
    // the front and the place is 0.
    brevix::List<Car*>* byTime = brevix::List<Car*>::Create(cars->Count());
    for (Car* car : *cars)
        byTime->Add(car);
    byTime->Sort([](Car* a, Car* b) {
        float first = brevix::NotNull(brevix::NotNull(a)->properties)->time;
        float second = brevix::NotNull(brevix::NotNull(b)->properties)->time;
        // Equal times compare as 0, so the order between such karts is left to the sort.
        return first < second ? -1 : (second < first ? 1 : 0);
    });
    int32_t place = byTime->IndexOf(GM::mainCar);
    return place >= 0 ? place : previous;
}

// Reports how many of the tournament's circuits are won, the one just raced included.
void ReportTournamentProgress(TournamentDesc* tournament)
{
    // Counts the circuits whose saved place is 0. Saved places of 0, 2, 0 and 1 report 2 won out
    // of 4. It reads the saved values back, so OnEndRace has to store the new place before calling
    // it.
    brevix::Array<CircuitDesc*>* circuits = brevix::NotNull(tournament->circuits);
    int32_t won = 0;
    for (CircuitDesc* circuit : *circuits)
        if (GhostPrefs::GetInt(GUIManager::PlaceKey(tournament->name, brevix::NotNull(circuit)->name),
                               GUIManager::kNoPlace) == 0)
            ++won;
    GameCenterController::SaveTournamentProgress(tournament->gameCenterID, circuits->Count(), won);
}
} // namespace

float GUIManager::s_finalTime = 0.0f;
// Also the fallback place when the player's kart is not in GM::cars, in which case the last value
// simply stays.
int32_t GUIManager::s_currentPos = 0;
int32_t GUIManager::s_oldPos = 0;
int32_t GUIManager::s_finalPosGeneral = 0;

// Joins the parts without a separator: "Cup" and "Desert" give "CupDesertP". Places are saved
// under this text, so changing its form would lose touch with those already stored.
brevix::String* GUIManager::PlaceKey(brevix::String* tournament, brevix::String* circuit)
{
    return Strings::Concat(tournament, circuit, brevix::Intern(u"P"));
}

void GUIManager::Awake()
{
    Subscribe(GM::EndRace, HudHandler(this, "OnEndRace"));
    // The balance before anything is earned in this race, kept so that it can be compared later.
    GM::startCircuitMoney = Money::get_GameMoney();
    Subscribe(GM::EndStartAnimation, HudHandler(this, "OnEndStartAnimation"));
    brevix::NotNull(pauseMenu)->Setup();
    brevix::NotNull(score)->Setup();
    // The ranking panel may be absent from a scene; the other panels are required.
    if (OrmelEngine::Object::op_Implicit(ranking))
        ranking->Setup();
    brevix::NotNull(league)->Setup();
    brevix::NotNull(popup)->SetUp();
    brevix::NotNull(popUpParentalControl)->Setup();
}

// Only announces the request. The HUD's own Skip trigger follows when EndStartAnimation is raised.
void GUIManager::OnPressSkip()
{
    Raise(GM::PressSkip);
}

void GUIManager::OnStartCountdown()
{
    brevix::NotNull(cuntdownAudio)->Play();
}

void GUIManager::OnCountDown(int32_t step)
{
    Raise(GM::CountDown, step);
}

void GUIManager::OnEndCountdown()
{
    // Set before Start is raised, so that handlers asking for the running time find the clock
    // already going.
    GM::startTime = OrmelEngine::Time::get_time();
    Raise(GM::Start);
}

void GUIManager::OnEndStartAnimation()
{
    brevix::NotNull(anim)->SetTrigger(brevix::Intern(u"Skip"));
}

// The order matters: the place comes first, then the old best is read, then the better one is
// saved, and only then is the progress counted.
void GUIManager::OnEndRace()
{
    brevix::NotNull(anim)->SetTrigger(brevix::Intern(u"End"));
    Raise(GM::FarCamZoom, Zoom::far);
    s_finalTime = GM::get_runningTime();
    s_currentPos = PlayerFinishingPlace(s_currentPos);

    TournamentDesc* chosen = TournamentControl::lastTournament;
    // Without a chosen tournament the place is still saved, under a key with no tournament name.
    brevix::String* tournamentName = chosen != nullptr ? chosen->name : brevix::EmptyString();
    brevix::String* key = PlaceKey(tournamentName, OrmelEngine::Application::get_loadedLevelName());
    // Has to be read before SetInt below, or the race would be compared with itself and never
    // count as improved.
    s_oldPos = GhostPrefs::GetInt(key, kNoPlace);
    // Lower is better, and equalling the best is no improvement. An old place of 2 and a new one
    // of 1 save 1 and report progress; an old 0 and a new 3 write 0 back and report nothing.
    bool improved = s_currentPos < s_oldPos;
    s_finalPosGeneral = improved ? s_currentPos : s_oldPos;
    GhostPrefs::SetInt(key, s_finalPosGeneral);
    if (improved && GM::tournamentProperties != nullptr)
        ReportTournamentProgress(GM::tournamentProperties);

    if (GT::Game == TypeGame::Adventure)
    {
        // Paid by this race's place, not by improvement, so finishing second again pays 2 diamonds
        // again.
        int32_t bonus = PodiumDiamonds(s_currentPos);
        if (bonus > 0)
            Money::set_GameDiamonds(Money::get_GameDiamonds() + bonus);
    }

    // Places 0 to 2, the same three that earn diamonds, get the happy line.
    brevix::String* mood = s_currentPos <= 2 ? brevix::Intern(u"_Happy_Exclamation") : brevix::Intern(u"_Sad_Exclamation");
    brevix::String* path = Strings::Concat(brevix::Intern(u"VO/"), RaceCharracterSelection::get_CharracterName(), mood);
    auto* clip = OrmelEngine::Resources::Load<OrmelEngine::AudioClip>(path);
    // A character without a clip for this mood just stays silent.
    if (OrmelEngine::Object::op_Implicit(clip))
    {
        brevix::NotNull(winLoseVO)->set_clip(clip);
        winLoseVO->PlayDelayed(kVoiceOverDelay);
    }
}

BREVIX_DEFINE_CLASS(GUIManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "GUIManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = GUIManager;
    d.AddField("anim", &Self::anim);
    d.AddField("pauseMenu", &Self::pauseMenu);
    d.AddField("popup", &Self::popup);
    d.AddField("score", &Self::score);
    d.AddField("ranking", &Self::ranking);
    d.AddField("league", &Self::league);
    d.AddField("popUpParentalControl", &Self::popUpParentalControl);
    d.AddField("cuntdownAudio", &Self::cuntdownAudio);
    d.AddField("winLoseVO", &Self::winLoseVO);
    // Class-level, so the result can still be read when this HUD is gone; the registered names
    // leave out the prefix s_.
    d.AddStaticField("finalTime", &Self::s_finalTime, kFieldPrivate);
    d.AddStaticField("currentPos", &Self::s_currentPos, kFieldPrivate);
    d.AddStaticField("oldPos", &Self::s_oldPos, kFieldPrivate);
    d.AddStaticField("finalPosGeneral", &Self::s_finalPosGeneral, kFieldPrivate);
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_finalTime>("get_finalTime", kProperty);
    d.AddMethod<&Self::set_finalTime>("set_finalTime", kProperty, {"value"});
    d.AddMethod<&Self::get_currentPos>("get_currentPos", kProperty);
    d.AddMethod<&Self::set_currentPos>("set_currentPos", kProperty, {"value"});
    d.AddMethod<&Self::get_oldPos>("get_oldPos", kProperty);
    d.AddMethod<&Self::set_oldPos>("set_oldPos", kProperty, {"value"});
    d.AddMethod<&Self::get_finalPosGeneral>("get_finalPosGeneral", kProperty);
    d.AddMethod<&Self::set_finalPosGeneral>("set_finalPosGeneral", kProperty, {"value"});
    d.AddMethod<&Self::PlaceKey>("PlaceKey", kMethodPublic, {"tournament", "circuit"});
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnPressSkip>("OnPressSkip", kMethodPublic);
    d.AddMethod<&Self::OnStartCountdown>("OnStartCountdown", kMethodPublic);
    d.AddMethod<&Self::OnCountDown>("OnCountDown", kMethodPublic, {"step"});
    d.AddMethod<&Self::OnEndCountdown>("OnEndCountdown", kMethodPublic);
    // Private, yet they must stay registered under exactly these names, since Awake binds both
    // through HudHandler.
    d.AddMethod<&Self::OnEndStartAnimation>("OnEndStartAnimation", kMethodPrivate);
    d.AddMethod<&Self::OnEndRace>("OnEndRace", kMethodPrivate);
}
} // namespace Game
