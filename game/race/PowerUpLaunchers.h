#pragma once
// The ten power-up launchers. The anchor, the cloud and the tomato ride behind the kart and drop
// their item on the ground under them; the bubble, the ice and the water throw theirs one unit
// ahead of the kart; the coin doubler, the magnet and the shield start their effect on their
// own kart; the turbo starts a turbo and lives on as its running effect.
#include "game/race/PowerUpUser.h"

namespace Game
{
// Drop launchers: a child of the kart at half the offset, 0.3 up.
struct AnchorPUUser : PowerUpUser
{
    // The item dropped on the track.
    OrmelEngine::GameObject* release;
    void ctor();
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    // 0.75 above the ground under the launcher, tilted to the slope; 0.75 above the launcher
    // with its rotation over a gap.
    void Release();
    BREVIX_CLASS(AnchorPUUser)
};

// As the anchor, landing one unit higher.
struct CloudPUUser : PowerUpUser
{
    OrmelEngine::GameObject* release;
    void ctor();
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    BREVIX_CLASS(CloudPUUser)
};

struct TomatoPUUser : PowerUpUser
{
    OrmelEngine::GameObject* release;
    void ctor();
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    BREVIX_CLASS(TomatoPUUser)
};

// Throw launchers: the item appears one unit ahead of the kart.
struct BubblePUUser : PowerUpUser
{
    OrmelEngine::GameObject* release;
    // The kart's transform.
    OrmelEngine::Transform* p;
    void ctor();
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    BREVIX_CLASS(BubblePUUser)
};

struct IcePUUser : PowerUpUser
{
    OrmelEngine::GameObject* release;
    OrmelEngine::Transform* p;
    void ctor();
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    BREVIX_CLASS(IcePUUser)
};

struct WaterPUUser : PowerUpUser
{
    OrmelEngine::GameObject* release;
    OrmelEngine::Transform* p;
    void ctor();
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    BREVIX_CLASS(WaterPUUser)
};

// Self-fired launchers: the effect object is made and initialised for the holding kart.
struct DoublePUUser : PowerUpUser
{
    // The effect object.
    OrmelEngine::GameObject* release;
    // The holding kart.
    Car* p;
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    BREVIX_CLASS(DoublePUUser)
};

struct MagnetPUUser : PowerUpUser
{
    OrmelEngine::GameObject* release;
    Car* p;
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    BREVIX_CLASS(MagnetPUUser)
};

struct ShieldPUUser : PowerUpUser
{
    OrmelEngine::GameObject* release;
    Car* p;
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    BREVIX_CLASS(ShieldPUUser)
};

// The pooled effects of the coin doubler's and the shield's launchers in GM.powerUps, made
// hidden until the pool holds `count` unused ones of each (the race's start).
void PrepareOwnEffects(int32_t count);

// Hands the effect on its own object (a two-second turbo) to the kart; the object goes when
// that effect ends.
struct TurboPUUser : PowerUpUser
{
    PowerUpActive* ac;
    Car* c;
    void Awake();
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    // Without a kart nothing happens and the object stays.
    void Release();
    BREVIX_CLASS(TurboPUUser)
};
} // namespace Game
