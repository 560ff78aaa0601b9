#pragma once
// The small types the race core shares: the event types of the karts and of the race state,
// the camera-zone zoom and the ground kinds, and the records and components that the race
// state and the kart refer to while their own behaviour comes with the pick-ups and the
// power-ups (the pick-up `Iten`, the launcher `PowerUpUser`, the effect `PowerUpActive` with its
// `EffectDescriptor`).
#include <cstdint>
#include <string_view>

#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
// The camera-zone distance: "CZI" close, "CZN" normal, "CZO" far.
enum class Zoom : int32_t
{
    close = 0,
    normal = 1,
    far = 2
};

// The surfaces a wheel can stand on.
enum class Ground : int32_t
{
    dirt = 0,
    water = 1,
    asphalt = 2,
    wood = 3,
    metal = 4,
    none = 5
};

struct PowerUpUser;
// The race camera (Cam.h).
struct Cam;

// Whether the component's game object bears the tag (a ground or trigger kind).
inline bool HasTag(OrmelEngine::Component* component, std::u16string_view tag)
{
    return brevix::NotNull(brevix::NotNull(component)->get_tag())->View() == tag;
}

// ---- Event types -----------------------------------------------------------------------------

struct NewLap : brevix::DelegateOf<void(int32_t)>
{
    BREVIX_CLASS(NewLap)
};
struct ActivateTurbo : brevix::DelegateOf<void()>
{
    BREVIX_CLASS(ActivateTurbo)
};
struct DeactivateTurbo : brevix::DelegateOf<void()>
{
    BREVIX_CLASS(DeactivateTurbo)
};
struct OnUsePowerUp : brevix::DelegateOf<void(PowerUpUser*)>
{
    BREVIX_CLASS(OnUsePowerUp)
};
struct HardCollision : brevix::DelegateOf<void(float, OrmelEngine::Vector3)>
{
    BREVIX_CLASS(HardCollision)
};
struct InvertControls : brevix::DelegateOf<void(bool)>
{
    BREVIX_CLASS(InvertControls)
};
struct RocksChange : brevix::DelegateOf<void(bool)>
{
    BREVIX_CLASS(RocksChange)
};

// ---- Referred to before their own behaviour exists ---------------------------------------------

// A pick-up on the track that can be moved.
struct Iten : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(Iten)
};

// The power-up launcher a kart holds.
struct PowerUpUser : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(PowerUpUser)
};

// What an effect does to the kart it is on while it lasts.
struct EffectDescriptor : brevix::Object
{
    // Factor on the kart's speed limit.
    float maxVel;
    // The speed limit before the effect.
    float backVel;
    float force;
    // Seconds.
    float time;
    // Grip; below 0.1 the kart slides undriven.
    float drift;
    float backDrift;
    float frontFriction;
    float forwardFriction;
    int32_t coinMultipliter;
    bool damage;
    bool turbo;
    bool canTurn;
    bool remover;
    bool removable;

    void ctor();
    // Keeps the speed limit to give back and answers the factor.
    float SetMaxVel(float backVelocity);
    float RecoverMaxVel() { return backVel; }
    float SetDrift(float back);
    float RecoverDrift() { return backDrift; }
    BREVIX_CLASS(EffectDescriptor)
};

// The effect on a kart.
struct PowerUpActive : OrmelEngine::BrevixBehaviour
{
    // Called once when the effect ends.
    brevix::Action* EndEffect;
    EffectDescriptor* descriptor;
    BREVIX_CLASS(PowerUpActive)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Zoom)
BREVIX_ENUM_DECL(Game::Ground)
