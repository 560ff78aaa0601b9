/*
 * Sends a timed list of messages after the score and hides the race's HUD some time after the
 * finish. GM::EndRace schedules PutAway, while GM::EndScore sets the clock to zero, which Update
 * then advances and hands to RaiseDueEvents. `m_SinceScore` is also the switch: while it is
 * negative, Update does nothing.
 */
#include "game/race/ResultEvents.h"

#include <algorithm>

#include "game/race/EndScreens.h"
#include "game/race/GM.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
namespace resultevents_detail
{
// Subscribing and unsubscribing walk this one list, so the two can't drift apart. The callbacks
// take the event by reference because they change the event itself.
template <class Each>
void ForEachHeardEvent(ResultEvents* events, Each each)
{
    each(GM::EndRace, Handler<brevix::Action>(ResultEvents::StaticClass(), events, "OnEndRace", 0));
    each(GM::EndScore, Handler<brevix::Action>(ResultEvents::StaticClass(), events, "OnEndScore", 0));
}
} // namespace resultevents_detail

void ResultEvents::Awake()
{
    m_SinceScore = -1.0f;
    m_Raised = 0;
    resultevents_detail::ForEachHeardEvent(this, [](auto*& event, auto* handler) { Subscribe(event, handler); });
}

// The events outlive the scene, which a retry loads anew.
void ResultEvents::OnDestroy()
{
    resultevents_detail::ForEachHeardEvent(this, [](auto*& event, auto* handler) { Unsubscribe(event, handler); });
}

// The end screens come when the ranking's wait is over.
void ResultEvents::OnEndRace()
{
    // The method is found by name, so the string has to match the one registered below.
    Invoke(brevix::Intern(u"PutAway"), RankingGUI::kWaitSeconds);
}

void ResultEvents::PutAway()
{
    // A missing list means nothing to hide, and empty or destroyed entries are skipped.
    for (int32_t i = 0; putAway != nullptr && i < putAway->Count(); ++i)
        if (OrmelEngine::GameObject* shown = (*putAway)[i]; OrmelEngine::Object::op_Implicit(shown))
            shown->SetActive(false);
}

void ResultEvents::OnEndScore()
{
    // Clock and count are reset together, so another hand-over plays the list from its first
    // event.
    m_SinceScore = 0.0f;
    m_Raised = 0;
}

void ResultEvents::Update()
{
    if (m_SinceScore < 0.0f)
        return;
    m_SinceScore += OrmelEngine::Time::get_deltaTime();
    // Several events can go out in one frame: with times 0.5 and 0.6, a step from 0.4 to 0.7 sends
    // both. The walk stops at the first event not yet due, so with times 1.0 and 0.4 the second
    // waits until 1.0.
    RaiseDueEvents(eventTargets, eventNames, eventTimes, m_SinceScore, m_Raised, [](brevix::String*) {});
}

BREVIX_DEFINE_CLASS(ResultEvents, OrmelEngine::BrevixBehaviour, kGameImage, "", "ResultEvents", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ResultEvents;
    d.AddField("eventTargets", &Self::eventTargets);
    d.AddField("eventNames", &Self::eventNames);
    d.AddField("eventTimes", &Self::eventTimes);
    d.AddField("putAway", &Self::putAway);
    d.AddField("m_SinceScore", &Self::m_SinceScore, kFieldPrivate);
    d.AddField("m_Raised", &Self::m_Raised, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnEndRace>("OnEndRace", kMethodPublic);
    d.AddMethod<&Self::OnEndScore>("OnEndScore", kMethodPublic);
    d.AddMethod<&Self::PutAway>("PutAway", kMethodPublic);
}
} // namespace Game
