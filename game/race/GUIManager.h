#pragma once
// The behaviour at the root of the race HUD, the HUD's half of the race flow. When the scene
// wakes it wires the HUD's screens (pause menu, result panels, ranking, banner, parental gate)
// and notes the wallet's coins at the circuit's start; it drives the HUD animator through the
// opening's end and relays the countdown's end to the race state, which starts the clock and
// every kart; at the finish it works out the player's place, keeps the best place per
// tournament and circuit, reports the tournament's progress, pays the podium's diamonds in the
// adventure and plays the driver's happy or sad voice-over. Its four results outlive the scene
// for the result screens.
//
// The best place is saved under the tournament's name, the circuit scene's name and "P", run
// together as saved progress has always had them; before any tournament was chosen the name is
// the empty one.
#include <cstdint>

#include "game/race/EndScreens.h"
#include "game/race/PauseMenu.h"
#include "game/race/PopupInGame.h"
#include "game/save/ParentaslControlPopUpIngame.h"
#include "scriptapi/Animation/Animator.h"
#include "scriptapi/Audio/AudioSource.h"

namespace Game
{
struct GUIManager : OrmelEngine::BrevixBehaviour
{
    // The place read for a circuit with nothing saved: behind every real place.
    static constexpr int32_t kNoPlace = 5;
    static constexpr float kVoiceOverDelay = 2.0f;

    // Scene.
    OrmelEngine::Animator* anim;
    PauseMenu* pauseMenu;
    PopupInGame* popup;
    EndGameGUI* score;
    // May be absent.
    RankingGUI* ranking;
    EndLeagueGUI* league;
    ParentaslControlPopUpIngame* popUpParentalControl;
    OrmelEngine::AudioSource* cuntdownAudio;
    OrmelEngine::AudioSource* winLoseVO;

    static float s_finalTime;
    static int32_t s_currentPos;
    static int32_t s_oldPos;
    static int32_t s_finalPosGeneral;

    // The race time at the finish.
    static float get_finalTime() { return s_finalTime; }
    static void set_finalTime(float value) { s_finalTime = value; }
    // The player's finishing place, 0 first.
    static int32_t get_currentPos() { return s_currentPos; }
    static void set_currentPos(int32_t value) { s_currentPos = value; }
    // The best place saved before this race, kNoPlace when none.
    static int32_t get_oldPos() { return s_oldPos; }
    static void set_oldPos(int32_t value) { s_oldPos = value; }
    // The better of the two, saved after this race.
    static int32_t get_finalPosGeneral() { return s_finalPosGeneral; }
    static void set_finalPosGeneral(int32_t value) { s_finalPosGeneral = value; }

    // The key of the best place on a circuit of a tournament.
    static brevix::String* PlaceKey(brevix::String* tournament, brevix::String* circuit);

    void Awake();
    // Bound in the HUD scene: its skip control and the events of the animator's countdown.
    void OnPressSkip();
    void OnStartCountdown();
    void OnCountDown(int32_t step);
    void OnEndCountdown();
    // Through the race state's events.
    void OnEndStartAnimation();
    void OnEndRace();
    BREVIX_CLASS(GUIManager)
};
} // namespace Game
