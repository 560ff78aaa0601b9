#pragma once
// The eleven power-up effects. The harmful ones (anchor, bubble, cloud, ice, oil, tomato,
// water) and the boost come from objects on the track, which create the effect and initialise
// it for the kart that touched them; the coin doubler, the magnet and the shield are fired by
// the kart that holds them and add themselves to it. Each kind sets its descriptor, shows its
// screen overlay while it is on the player's kart in the race, and places its object on or near
// the kart.
//
// Overlay numbers: 1 cloud, 2 ice, 3 tomato, 4 oil, 5 shield, 6 coin doubler, 7 water,
// 8 bubble; the anchor, the boost and the magnet show none.
#include "game/race/PowerUpActive.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
struct AnchorActive : PowerUpActive
{
    // Placed at the kart, facing back along it, and held to it by its hinge joint.
    void InitPowerUp(Car* car);
    // The prefab's animation event at the end of its destruction.
    void CompleteDestroyAnimation();
    BREVIX_CLASS(AnchorActive)
};

struct BoostActive : PowerUpActive
{
    void InitPowerUp(Car* car);
    BREVIX_CLASS(BoostActive)
};

struct BubbleActive : PowerUpActive
{
    Car* c;
    void InitPowerUp(Car* car);
    void DestroyEffect();
    BREVIX_CLASS(BubbleActive)
};

struct CloudActive : PowerUpActive
{
    Car* c;
    // On a kart without the overlay (a computer driver's, or the player's after the finish)
    // the cloud leaves some grip instead.
    void InitPowerUp(Car* car);
    void DestroyEffect();
    void CompleteDestroyAnimation() {}
    BREVIX_CLASS(CloudActive)
};

struct DoubleActive : PowerUpActive
{
    Car* c;
    void InitPowerUp(Car* car);
    void DestroyEffect();
    BREVIX_CLASS(DoubleActive)
};

struct IceActive : PowerUpActive
{
    Car* c;
    void InitPowerUp(Car* car);
    void DestroyEffect();
    BREVIX_CLASS(IceActive)
};

// Pulls coins and diamonds in while it lasts; on any kart but the player's it destroys itself
// at once and never reaches the kart.
struct MagnetActive : PowerUpActive
{
    Car* c;
    // The transform the magnet follows.
    OrmelEngine::Transform* tar;
    void InitPowerUp(Car* car);
    // Follows the kart and shrinks its rings towards it at random speeds.
    void Update();
    // Coins and diamonds within its reach move towards it, the faster the closer.
    void OnTriggerStay(OrmelEngine::Collider* other);
    BREVIX_CLASS(MagnetActive)
};

struct OilActive : PowerUpActive
{
    Car* c;
    void InitPowerUp(Car* car);
    void DestroyEffect();
    BREVIX_CLASS(OilActive)
};

struct ShieldActive : PowerUpActive
{
    Car* c;
    void InitPowerUp(Car* car);
    void DestroyEffect();
    BREVIX_CLASS(ShieldActive)
};

// Turns its overlay off whenever it ends, also when another tomato replaces it.
struct TomatoActive : PowerUpActive
{
    Car* c;
    void InitPowerUp(Car* car);
    void DestroyEffect();
    void DestroyEffectIm();
    BREVIX_CLASS(TomatoActive)
};

// Lifts the kart while it lasts.
struct WaterActive : PowerUpActive
{
    Car* c;
    void InitPowerUp(Car* car);
    void DestroyEffect();
    void Update();
    BREVIX_CLASS(WaterActive)
};
} // namespace Game
