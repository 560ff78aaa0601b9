#pragma once
// The small types the race core shares: the event types of the karts and of the race state,
// the camera-zone zoom and the ground kinds, and the pick-up `Iten` that the race state refers
// to.
#include <cstdint>
#include <string_view>

#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Collider;
}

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

// ---- Pick-ups ----------------------------------------------------------------------------------

// A pick-up on the track that can be moved (ItenPlacement.cpp). Any trigger contact switches its
// collider off and starts its ending; its two coroutine factories are virtual, in the slot order
// AnimEnd, AnimStart, and the base's only wait a frame.
struct Iten : OrmelEngine::BrevixBehaviour
{
    void OnTriggerEnter(OrmelEngine::Collider* other);
    void SetPosition(OrmelEngine::Vector3 pos);
    brevix::Enumerator AnimEnd();
    brevix::Enumerator AnimStart(OrmelEngine::Vector3 pos);
    // Through the object's class.
    brevix::Enumerator CallAnimEnd();
    brevix::Enumerator CallAnimStart(OrmelEngine::Vector3 pos);
    BREVIX_CLASS(Iten)

protected:
    // Asks the scene's placement for a new spot (GM.RepositionIten), when anything listens.
    void Reposition();
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Zoom)
BREVIX_ENUM_DECL(Game::Ground)
