#pragma once
// The screens between the finish and the way out of a race. The ranking waits seven seconds
// after `GM.EndRace`; in a cup race it lists every kart by time with its portrait, name and
// time, gives each the cup points of its place and keeps the cup scores and the series time,
// then hands over through `GM.EndScore` (in the adventure it hands over at once). The result
// panels wait for `GM.EndScore`: the end-of-race panel counts the race time, coins and diamonds
// up, shows the podium's stars and flies its bonus diamonds, keeps the tournament's star count
// up to date with the leaderboard and announces, once a tournament, the tournament the new count
// unlocks; the league panel counts the same without stars or bookkeeping. Their counters and
// stars are started by the "Result" animation's events; their buttons lead out of the race
// through the loading scene.
#include <cstdint>

#include "scriptapi/Animation/Animator.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Particles/ParticleSystem.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "scriptapi/ui/Text.h"

namespace Game
{
// The stars of a finishing place, 0 first: 3, 2, 1, then none.
int32_t StarsOfPlace(int32_t place);

// A count shown with at least four digits ("0007"), rounded half away from zero.
brevix::String* FourDigitCount(float value);

// The panel of a race's result.
struct EndGameGUI : OrmelEngine::BrevixBehaviour
{
    // The bonus diamonds' flights after the diamond count arrives, and when the flying diamond
    // goes for each place on the podium.
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kFlightDelays[3] = {0.2f, 0.75f, 1.3f};
    static constexpr float kFlightShare = 0.545f;
    static constexpr float kFlightTail = 0.205f;
    // The announcement's lines.
    static constexpr int32_t kAnnouncementWidth = 50;

    // Scene.
    OrmelEngine::UI::Text* finalTime;
    float finalTimeTime;
    float animatingTime;
    OrmelEngine::UI::Text* coins;
    float coinsTime;
    float animatingCoins;
    OrmelEngine::ParticleSystem* coinsParticles;
    OrmelEngine::UI::Text* diamonds;
    float diamondsTime;
    float animatingDiamonds;
    // Where bonus diamonds fly to: the local position of its parent.
    OrmelEngine::ParticleSystem* diamondsParticles;
    OrmelEngine::GameObject* star01;
    OrmelEngine::GameObject* star02;
    OrmelEngine::GameObject* star03;
    float starsTime;
    // Where bonus diamonds start from.
    OrmelEngine::UI::RawImage* position;
    int32_t targetCoins;
    int32_t baseCoins;
    int32_t targetDiamonds;
    int32_t baseDiamonds;
    OrmelEngine::AudioSource* coinCount;
    OrmelEngine::AudioSource* diamondCount;
    OrmelEngine::GameObject* diamondAnim;
    OrmelEngine::Animator* anim;

    // The saved flag of the announcement of the tournament the stars unlock.
    static brevix::String* AnnouncedKey(brevix::String* tournament);

    // One second for every count and between stars.
    void ctor();
    // Subscribes the panel to GM.EndScore and hides it.
    void Setup();
    void OnDestroy();
    void OnEndScore();
    void Update();
    // The "Result" animation's events.
    void StartTimerCount();
    void ShowStars();
    void StartCoinCount();
    void StartDiamondCount();
    // By name: delayed calls and the flights' completion.
    void ShowStar2();
    void ShowStar3();
    void AddPoint();
    void DisableDiamondAnim();
    // The buttons.
    void OnButtonRetry();
    void OnButtonConfigure();
    void OnButtonNext();
    BREVIX_CLASS(EndGameGUI)
};

// The panel of a league race's result.
struct EndLeagueGUI : OrmelEngine::BrevixBehaviour
{
    // Scene. `points` shows the race time.
    OrmelEngine::UI::Text* points;
    float pointsTime;
    float animatingPoints;
    OrmelEngine::UI::Text* coins;
    float coinsTime;
    float animatingCoins;
    OrmelEngine::ParticleSystem* coinsParticles;
    OrmelEngine::UI::Text* diamonds;
    float diamondsTime;
    float animatingDiamonds;
    OrmelEngine::ParticleSystem* diamondsParticles;
    OrmelEngine::UI::RawImage* position;
    int32_t targetCoins;
    int32_t baseCoins;
    int32_t targetDiamonds;
    int32_t baseDiamonds;
    OrmelEngine::AudioSource* coinCount;
    OrmelEngine::AudioSource* diamondCount;
    OrmelEngine::GameObject* diamondAnim;
    OrmelEngine::Animator* anim;

    void ctor();
    void Setup();
    void OnDestroy();
    void OnEndScore();
    void Update();
    void StartPointsCount();
    void StartCoinCount();
    void StartDiamondCount();
    // For a scene that calls them: what the end-of-race panel's do.
    void AddPoint();
    void DisableDiamondAnim();
    void OnButtonNext();
    BREVIX_CLASS(EndLeagueGUI)
};

// One row of the ranking: portrait, name and time.
struct RankingUser : OrmelEngine::BrevixBehaviour
{
    static constexpr const char* DATAPATH = "Textures/CharactersInterface/";

    OrmelEngine::UI::RawImage* character;
    OrmelEngine::UI::Text* characterName;
    OrmelEngine::UI::Text* pointsText;

    // The portrait "Textures/CharactersInterface/" + name + "_3" (none when absent), the name in
    // the colour, localised by the name without spaces (in the entry's font when the store has
    // it), and the time.
    void Configue(OrmelEngine::Color color, brevix::String* characterName, brevix::String* time);
    BREVIX_CLASS(RankingUser)
};

// The race ranking shown between the finish and the result panels.
struct RankingGUI : OrmelEngine::BrevixBehaviour
{
    static constexpr float kWaitSeconds = 7.0f;

    // Scene.
    // The player's marker, moved onto his row with his time.
    OrmelEngine::GameObject* badge;
    OrmelEngine::UI::Text* badgePoints;
    brevix::Array<RankingUser*>* positions;
    OrmelEngine::Color playerColor;
    OrmelEngine::Color aiColor;
    // The cup points of each place, first at 0.
    brevix::Array<int32_t>* points;
    OrmelEngine::Animator* anim;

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
