#pragma once
// Two small HUD behaviours. `ButtonRespaw` rises 120 into view once the player's kart has nearly
// stopped (below 1 a second; 1 counts as moving), from the race's first lap event on and never
// within 2 s of a respawn; a tap puts the kart back at its current path node and lowers it.
// `GameTypeActivate` keeps its object only in the game modes its mask names, so one HUD scene
// serves the adventure and the cups.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct ButtonRespaw : OrmelEngine::BrevixBehaviour
{
    static constexpr float kSlowest = 1.0f;
    static constexpr float kRise = 120.0f;
    static constexpr float kRiseSeconds = 1.0f;
    static constexpr float kLowerSeconds = 0.5f;
    static constexpr float kLockSeconds = 2.0f;

    bool show;
    // Game time of the last respawn; 0 before one.
    float lastTime;
    float oPosY;

    void Awake();
    void StartButton();
    void Start();
    void Update();
    void OnButtonRespawClick();
    BREVIX_CLASS(ButtonRespaw)
};

enum class GameTypeFilter : int32_t
{
    None = 0,
    Cup = 1,
    Adventure = 2
};

struct GameTypeActivate : OrmelEngine::BrevixBehaviour
{
    GameTypeFilter gameType;
    void Awake();
    BREVIX_CLASS(GameTypeActivate)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::GameTypeFilter)
