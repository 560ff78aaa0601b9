#pragma once
// A power-up a kart has picked up and not yet used: a launcher on an object made from the
// power-up's prefab (`GM.powerUps`, by power-up number). It stays hidden and cannot be fired
// for `GM.POWERUP_WAIT` after it is made; fired, it drops an item behind the kart, throws one
// ahead, starts an effect on its own kart, or starts a turbo.
//
// The base and the ten launchers are script classes with two virtual operations, Attach and
// Release; the Call forms dispatch through the object's class.
#include <cstdint>

#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
struct Car;
struct PowerUpActive;

struct PowerUpUser : OrmelEngine::BrevixBehaviour
{
    // The launcher may be fired.
    bool rel;
    // -1 behind the kart, 1 ahead of it, 0 on its own kart.
    int32_t releaseDirection;

    // The launcher of power-up number `index` (held within the prefab table) for the kart whose
    // transform is `parent`; none without a prefab table, with an empty one, for an empty slot
    // and for a prefab without a launcher.
    static PowerUpUser* Create(int32_t index, OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    // The base bodies: a child of the kart at the offset; fired, the object stays in the
    // world without a parent.
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    // Hidden for the wait, then shown and usable.
    brevix::Enumerator ActivateRelease();
    // Thrown away without firing.
    void DestroyPU();
    bool get_CanRelease() { return rel; }
    void set_CanRelease(bool value) { rel = value; }
    int32_t get_ReleaseDirection() { return releaseDirection; }

    void CallAttach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void CallRelease();
    BREVIX_CLASS(PowerUpUser)

protected:
    // Shows or hides the object's renderer and those of its direct children.
    void ShowRenderers(bool shown);
};
} // namespace Game
