#pragma once
// The result panels' "Result" timeline in a race of the game: the panels' animators carry no
// clip, so this component raises the clip's events itself. After the ranking hands over
// (GM.EndScore) it sends each event's name to its panel's game object once the event's time,
// in scaled seconds after the hand-over, has come, in the order the scene lists them; a pause
// (time scale 0) holds the timeline as it holds the panels' counts. When the end screens come
// (the ranking's wait after the finish) it puts the race's own HUD away (`putAway`: the wheel,
// the counters, the mini-map), which would otherwise stand over and under them.
#include <algorithm>

#include "game/GameScripts.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
// One step of a timeline of events: the scene's three lists (each event's target, the method
// it calls there and its time), `since` the scaled seconds since the timeline began and `raised`
// how many it raised before. Sends, in the lists' order, each event whose time has come to its
// target's game object and counts it in `raised`; a list cut short (damaged scene data) ends them,
// an event without a live target or a name is passed over. `onRaised(name)` follows each sent one.
template <class OnRaised>
void RaiseDueEvents(brevix::Array<OrmelEngine::Transform*>* targets, brevix::Array<brevix::String*>* names,
                    brevix::Array<float>* times, float since, int32_t& raised, OnRaised onRaised)
{
    if (targets == nullptr || names == nullptr || times == nullptr)
        return;
    const int32_t count = std::min({targets->Count(), names->Count(), times->Count()});
    while (raised < count && (*times)[raised] <= since)
    {
        OrmelEngine::Transform* target = (*targets)[raised];
        brevix::String* name = (*names)[raised];
        ++raised;
        if (!OrmelEngine::Object::op_Implicit(target) || name == nullptr)
            continue;
        target->get_gameObject()->SendMessage(name);
        onRaised(name);
    }
}

struct ResultEvents : OrmelEngine::BrevixBehaviour
{
    // Stored: each event's panel, the method it calls there and its time.
    brevix::Array<OrmelEngine::Transform*>* eventTargets;
    brevix::Array<brevix::String*>* eventNames;
    brevix::Array<float>* eventTimes;
    brevix::Array<OrmelEngine::GameObject*>* putAway;
    // Run time: the scaled seconds since GM.EndScore (negative before it) and the events raised.
    float m_SinceScore;
    int32_t m_Raised;

    void Awake();
    void OnDestroy();
    void Update();
    void OnEndRace();
    void OnEndScore();
    void PutAway();
    BREVIX_CLASS(ResultEvents)
};
} // namespace Game
