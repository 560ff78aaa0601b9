#pragma once
// The result panels' "Result" timeline in a race of the game: the panels' animators carry no
// clip, so this component raises the clip's events itself. After the ranking hands over
// (GM.EndScore) it sends each event's name to its panel's game object once the event's time,
// in scaled seconds after the hand-over, has come, in the order the scene lists them; a pause
// (time scale 0) holds the timeline as it holds the panels' counts. When the end screens come
// (the ranking's wait after the finish) it puts the race's own HUD away (`putAway`: the wheel,
// the counters, the mini-map), which would otherwise stand over and under them.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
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
