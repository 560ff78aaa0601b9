/*
 * Drives a cup race's results without a player. Awake sets the game type and the track, then
 * subscribes to two events of GM. EndRace schedules CloseRanking, which completes the ranking;
 * EndScore starts the clock that Update advances and hands to RaiseDueEvents. OnDestroy takes the
 * same two subscriptions off again.
 */
#include "game/demo/ResultsDemo.h"

#include <algorithm>
#include <string>

#include "game/frontend/GT.h"
#include "game/online/Tournaments.h"
#include "game/race/GM.h"
#include "game/race/ResultEvents.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"

namespace Demo
{
namespace resultsdemo_detail
{
void ResultsDemoLogLine(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("ResultsDemo: " + text));
}

// Holds the list of heard events in one place, so that Awake and OnDestroy work on the same pairs
// of event and handler. The lambdas take the event as a reference to its pointer, so Subscribe and
// Unsubscribe work on GM's own variable. The handlers are named by string and argument count,
// which must agree with the registration below.
template <class Each>
void ForEachHeardEvent(ResultsDemo* demo, Each each)
{
    each(Game::GM::EndRace, Game::Handler<brevix::Action>(ResultsDemo::StaticClass(), demo, "OnEndRace", 0));
    each(Game::GM::EndScore, Game::Handler<brevix::Action>(ResultsDemo::StaticClass(), demo, "OnEndScore", 0));
}
} // namespace resultsdemo_detail

void ResultsDemo::Awake()
{
    // Before the race's manager wakes: it reads the game type and the cup's laps.
    Game::GT::Game = Game::TypeGame::Cups;
    Game::TrackInfo* track = Game::CupsManager::get_InfoTrack();
    track->id = cupId != nullptr ? cupId : brevix::EmptyString();
    track->laps = 1;
    // Negative means that the score has not ended yet: Update returns at once until OnEndScore
    // sets this to 0.
    m_SinceScore = -1.0f;
    m_Raised = 0;
    resultsdemo_detail::ForEachHeardEvent(this, [](auto*& event, auto* handler) { Game::Subscribe(event, handler); });
    resultsdemo_detail::ResultsDemoLogLine("cup " + brevix::ToUtf8(track->id));
}

// Both events outlive the scene, which a retry loads anew.
void ResultsDemo::OnDestroy()
{
    resultsdemo_detail::ForEachHeardEvent(this, [](auto*& event, auto* handler) { Game::Unsubscribe(event, handler); });
}

void ResultsDemo::Update()
{
    if (m_SinceScore < 0.0f)
        return;
    m_SinceScore += OrmelEngine::Time::get_deltaTime();
    // The events in the order the scene lists them, each once its time has come.
    Game::RaiseDueEvents(eventTargets, eventNames, eventTimes, m_SinceScore, m_Raised, [](brevix::String* name) {
        resultsdemo_detail::ResultsDemoLogLine(brevix::ToUtf8(name) + " raised");
    });
}

void ResultsDemo::OnEndRace()
{
    // The delay is the ranking's own wait plus the stored time: with rankingSeconds at 2 the call
    // comes 2 seconds after kWaitSeconds have passed. The method is given by name, so renaming it
    // means changing this string too.
    Invoke(brevix::Intern(u"CloseRanking"), Game::RankingGUI::kWaitSeconds + rankingSeconds);
}

void ResultsDemo::OnEndScore()
{
    // Clock and count are reset together, so a second EndScore would go through the event list
    // from its start.
    m_SinceScore = 0.0f;
    m_Raised = 0;
}

void ResultsDemo::CloseRanking()
{
    // If the ranking tests false when the delayed call arrives, neither the log line nor
    // OnComplete happens.
    if (!OrmelEngine::Object::op_Implicit(ranking))
        return;
    resultsdemo_detail::ResultsDemoLogLine("ranking closed");
    ranking->OnComplete();
}

void ResultsDemo::OnRetry()
{
    // Names the level that is loaded at the tap; this method loads nothing itself.
    resultsdemo_detail::ResultsDemoLogLine("retry loads " +
                                           brevix::ToUtf8(OrmelEngine::Application::get_loadedLevelName()));
}

BREVIX_DEFINE_CLASS(ResultsDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "ResultsDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ResultsDemo;
    d.AddField("cupId", &Self::cupId);
    d.AddField("ranking", &Self::ranking);
    d.AddField("rankingSeconds", &Self::rankingSeconds);
    d.AddField("eventTargets", &Self::eventTargets);
    d.AddField("eventNames", &Self::eventNames);
    d.AddField("eventTimes", &Self::eventTimes);
    d.AddField("m_SinceScore", &Self::m_SinceScore, kFieldPrivate);
    d.AddField("m_Raised", &Self::m_Raised, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnEndRace>("OnEndRace", kMethodPublic);
    d.AddMethod<&Self::OnEndScore>("OnEndScore", kMethodPublic);
    d.AddMethod<&Self::CloseRanking>("CloseRanking", kMethodPublic);
    d.AddMethod<&Self::OnRetry>("OnRetry", kMethodPublic);
}
} // namespace Demo
