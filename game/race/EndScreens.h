#pragma once
// The result panels the HUD manager sets up when the race scene wakes, as far as the race's
// end reaches them so far: the end-of-race screen and the end-of-league screen show themselves
// when `GM.EndScore` is raised; the race ranking waits seven seconds after `GM.EndRace`, then
// hides again and raises `GM.EndScore` once. What the panels count up and show, and the cup
// ranking with its points, come with the result screens' own work.
#include "scriptapi/Core/Object.h"

namespace Game
{
// The panel of a race's result.
struct EndGameGUI : OrmelEngine::BrevixBehaviour
{
    // Subscribes the panel to GM.EndScore and hides it.
    void Setup();
    void OnDestroy();
    void OnEndScore();
    BREVIX_CLASS(EndGameGUI)
};

// The panel of a league race's result.
struct EndLeagueGUI : OrmelEngine::BrevixBehaviour
{
    void Setup();
    void OnDestroy();
    void OnEndScore();
    BREVIX_CLASS(EndLeagueGUI)
};

// The race ranking shown between the finish and the result panels.
struct RankingGUI : OrmelEngine::BrevixBehaviour
{
    static constexpr float kWaitSeconds = 7.0f;

    // Subscribes the ranking to GM.EndRace and hides it.
    void Setup();
    void OnDestroy();
    // Schedules End in game time.
    void OnEndrace();
    void End();
    // Hides the ranking and hands over to the result panels.
    void OnComplete();
    BREVIX_CLASS(RankingGUI)
};
} // namespace Game
