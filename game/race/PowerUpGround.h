#pragma once
// An object on the track that acts on the kart that runs into it: it creates the matching
// effect next to itself, initialises it for that kart and hands it to the kart, which runs it.
// The burst kinds (anchor, cloud, tomato, random) throw their pieces apart and are gone five
// seconds later; the bubble kinds (bubble, ice, water) are gone 0.2 s later, or at once when
// an object on layer 19 touches them; the oil slick and the boost strip stay and act on every
// kart. The anchor, cloud, tomato and bubble kinds pop up untouchable for their first quarter
// second.
//
// The base and the kinds are script classes with the virtual operation Activate; CallActivate
// dispatches through the object's class.
#include "game/race/PowerUpActive.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
struct Car;

struct PowerUpGround : OrmelEngine::BrevixBehaviour
{
    // The base acts on nothing.
    PowerUpActive* Activate(Car* car);
    PowerUpActive* CallActivate(Car* car);
    BREVIX_CLASS(PowerUpGround)
};

struct AnchorGround : PowerUpGround
{
    // The effect's prefab.
    OrmelEngine::GameObject* activate;
    // Pops up with an elastic overshoot, untouchable for a quarter second.
    brevix::Enumerator Start();
    PowerUpActive* Activate(Car* car);
    BREVIX_CLASS(AnchorGround)
};

struct CloudGround : PowerUpGround
{
    OrmelEngine::GameObject* activate;
    brevix::Enumerator Start();
    PowerUpActive* Activate(Car* car);
    BREVIX_CLASS(CloudGround)
};

// Bursts with a bang.
struct TomatoGround : PowerUpGround
{
    OrmelEngine::GameObject* activate;
    OrmelEngine::AudioClip* bangSound;
    brevix::Enumerator Start();
    PowerUpActive* Activate(Car* car);
    BREVIX_CLASS(TomatoGround)
};

// Acts at once with one of its effects, chosen at random, and bursts with a bang; pieces
// without a collider are destroyed rather than thrown.
struct RandomGround : PowerUpGround
{
    brevix::Array<OrmelEngine::GameObject*>* activate;
    OrmelEngine::AudioClip* bangSound;
    PowerUpActive* Activate(Car* car);
    BREVIX_CLASS(RandomGround)
};

struct BubbleGround : PowerUpGround
{
    OrmelEngine::GameObject* activate;
    // Untouchable for a quarter second.
    brevix::Enumerator Start();
    // Layer 19 removes it; a kart switches its collider off.
    void OnTriggerEnter(OrmelEngine::Collider* coll);
    PowerUpActive* Activate(Car* car);
    BREVIX_CLASS(BubbleGround)
};

struct IceGround : PowerUpGround
{
    OrmelEngine::GameObject* activate;
    brevix::Enumerator Start();
    void OnTriggerEnter(OrmelEngine::Collider* coll);
    PowerUpActive* Activate(Car* car);
    BREVIX_CLASS(IceGround)
};

struct WaterGround : PowerUpGround
{
    OrmelEngine::GameObject* activate;
    brevix::Enumerator Start();
    void OnTriggerEnter(OrmelEngine::Collider* coll);
    PowerUpActive* Activate(Car* car);
    BREVIX_CLASS(WaterGround)
};

// Stays, and every kart that runs over it gets a new effect.
struct OilSlick : PowerUpGround
{
    OrmelEngine::GameObject* powerUp;
    PowerUpActive* Activate(Car* car);
    BREVIX_CLASS(OilSlick)
};

// Stays; sounds only for the player's kart.
struct BoostPath : PowerUpGround
{
    OrmelEngine::GameObject* powerUp;
    OrmelEngine::AudioSource* powerUpAudio;
    PowerUpActive* Activate(Car* car);
    BREVIX_CLASS(BoostPath)
};
} // namespace Game
