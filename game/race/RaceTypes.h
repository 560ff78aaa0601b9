#pragma once
// The small types the race core shares: the event types of the karts and of the race state,
// the camera-zone zoom and the ground kinds, and the pick-up `Iten` that the race state refers
// to while its own behaviour comes with the item boxes.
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
struct PowerUpActive;
struct EffectDescriptor;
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
} // namespace Game

BREVIX_ENUM_DECL(Game::Zoom)
BREVIX_ENUM_DECL(Game::Ground)
