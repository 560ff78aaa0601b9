#pragma once
// Coins and diamonds the player's kart collects fly on the HUD from where they were seen to
// their counter, growing as they go. `CoinAnimation` plays a chime for each coin that climbs and
// falls through its chimes within a streak of 2 s, and the arrival sound when a flying coin or
// diamond lands; `DiamondAnimation` sends diamonds on the same flight with their own sound. Both
// stop reacting at the finish; copies in flight land.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"

namespace Game
{
struct CoinAnimation : OrmelEngine::BrevixBehaviour
{
    static constexpr float kStreakSeconds = 2.0f;
    static constexpr float kDepth = 9.5f;
    static constexpr float kGrowth = 2.0f;

    OrmelEngine::GameObject* coin;
    OrmelEngine::Transform* dest;
    OrmelEngine::Camera* interfaceCam;
    OrmelEngine::AudioSource* audiosSources;
    OrmelEngine::AudioClip* coinClip;
    brevix::Array<OrmelEngine::AudioClip*>* coins;
    int32_t coinIndex;
    int32_t dir;
    // Game time at which the streak began.
    float lastCoinTime;

    void ctor();
    void Awake();
    void GotCoin(OrmelEngine::GameObject* collected);
    void AudioAddCoin();
    // The finish: coins no longer fly.
    void StopCoins();
    BREVIX_CLASS(CoinAnimation)
};

struct DiamondAnimation : OrmelEngine::BrevixBehaviour
{
    static constexpr float kDepth = 9.25f;
    static constexpr float kGrowth = 1.1f;

    OrmelEngine::GameObject* diamond;
    OrmelEngine::Transform* dest;
    OrmelEngine::Camera* interfaceCam;
    OrmelEngine::AudioClip* diamondClip;

    void Start();
    void OnGotDiamond(int32_t count, OrmelEngine::GameObject* collected);
    void StopDiamonds();
    BREVIX_CLASS(DiamondAnimation)
};

// The flight's numbers, shared by both.
struct PickUpFlight
{
    static constexpr float kSeconds = 0.5f;
    // The copy goes just after it lands.
    static constexpr float kLife = 0.51f;
    // A copy of the template leaves the collected object's place on the screen at the HUD
    // camera's depth and flies to the counter, growing to its scale times the factor; its
    // landing is sent to the sender's game object.
    static OrmelEngine::GameObject* Fly(OrmelEngine::BrevixBehaviour* sender, OrmelEngine::GameObject* templ,
                                        OrmelEngine::GameObject* collected, OrmelEngine::Camera* interfaceCam,
                                        OrmelEngine::Transform* dest, float depth, float growth);
};
} // namespace Game
