#pragma once
// The race results demo's script, in the level "Results demo". When the scene wakes it makes the
// race a cup race of the cup `cupId` over one lap; after the finish it closes the ranking
// `rankingSeconds` after the ranking came up (what a player's tap on it would do), and after the
// ranking hands over through GM.EndScore it raises the result panels' animation events by name
// at the times the scene gives, as the "Result" clip would. It logs what it does as
// "ResultsDemo: <what>": "cup <id>" on waking, "ranking closed", "<event> raised", and
// "retry loads <scene>" when the result panel's Retry button is tapped.
#include "game/GameScripts.h"
#include "game/race/EndScreens.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct ResultsDemo : OrmelEngine::BrevixBehaviour
{
    // Stored.
    brevix::String* cupId;
    Game::RankingGUI* ranking;
    // How long the ranking stands before it is closed.
    float rankingSeconds;
    // The animation events: each name is sent to the game object of its target, its time in
    // seconds after GM.EndScore.
    brevix::Array<OrmelEngine::Transform*>* eventTargets;
    brevix::Array<brevix::String*>* eventNames;
    brevix::Array<float>* eventTimes;
    // Run time: the scaled time since GM.EndScore, negative before it, and how many events were
    // raised.
    float m_SinceScore;
    int32_t m_Raised;

    void Awake();
    void OnDestroy();
    void Update();
    void OnEndRace();
    void OnEndScore();
    void CloseRanking();
    // Bound to the Retry button before the panel's own call.
    void OnRetry();
    BREVIX_CLASS(ResultsDemo)
};
} // namespace Demo
