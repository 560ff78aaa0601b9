#pragma once
// A power-up a kart has picked up and not yet used: a launcher on an object made from the
// power-up's prefab (`GM.powerUps`, by power-up number). It stays hidden and cannot be fired
// for `GM.POWERUP_WAIT` after it is made; fired, it drops an item behind the kart, throws one
// ahead, starts an effect on its own kart, or starts a turbo.
//
// The base and the ten launchers are script classes with two virtual operations, Attach and
// Release; the Call forms dispatch through the object's class.
//
// A launcher that goes (fired, or thrown away) goes back to the race's pool, hidden and without
// a parent, and a later launcher of the same prefab is that one again: placed as a new copy of
// the prefab stands, attached, hidden for the wait. Making one instantiated the prefab, its
// components and script objects, on the frame of the pick-up. A launcher that stays after it
// was fired (the turbo's, which lives on as the running turbo) is not taken back; the pool
// forgets launchers that were destroyed, and with them the race's scene.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct WaitForSeconds;
}

namespace Game
{
struct Car;
struct PowerUpActive;
struct PowerUpUser;

// A launcher's wait as the coroutine it runs (ActivateRelease): the first step hides the
// launcher and yields a WaitForSeconds of `GM.POWERUP_WAIT`, the second shows it, makes it
// usable and ends. One a launcher, with its one WaitForSeconds, started again each time the
// launcher is taken (the launcher stops its coroutines before it goes back to the pool, so no
// earlier run still steps it): a pooled launcher's wait makes no enumerator, coroutine frame or
// yielded object, where a new coroutine made all three every time.
struct LauncherWait : brevix::Object
{
    PowerUpUser* launcher;
    OrmelEngine::WaitForSeconds* wait;
    brevix::Object* current;
    // 0 before the first step, 1 waiting, 2 ended.
    int32_t step;

    bool MoveNext();
    brevix::Object* get_Current() { return current; }
    // As a coroutine's enumerator: not supported.
    void Reset();
    BREVIX_CLASS(LauncherWait)
};

// A launcher of the pool and the prefab it was made from; `inUse` while it is held, or fired
// and not back.
struct PooledLauncher
{
    OrmelEngine::GameObject* prefab;
    PowerUpUser* launcher;
    bool inUse;
    BREVIX_VALUETYPE(PooledLauncher)
};

struct PowerUpUser : OrmelEngine::BrevixBehaviour
{
    static brevix::List<PooledLauncher>* pool;

    // The launcher may be fired.
    bool rel;
    // Made with the launcher (MakeReleaseWait).
    LauncherWait* releaseWait;
    // -1 behind the kart, 1 ahead of it, 0 on its own kart.
    int32_t releaseDirection;

    // The launcher of power-up number `index` (held within the prefab table) for the kart whose
    // transform is `parent`; none without a prefab table, with an empty one, for an empty slot
    // and for a prefab without a launcher.
    static PowerUpUser* Create(int32_t index, OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    // Launchers of every prefab the item boxes give (numbers from 1; number 0 is the turbo
    // button's), made until the pool holds `count` unused ones of each: the race's start, so that
    // its pick-ups make none.
    static void Prepare(int32_t count);
    // The launchers of the prefab the pool holds, in use or not.
    static int32_t PooledOf(OrmelEngine::GameObject* prefab);
    // The base bodies: a child of the kart at the offset; fired, the object stays in the
    // world without a parent.
    void Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void Release();
    // Hidden for the wait, then shown and usable: the launcher's one wait, from its beginning.
    brevix::Enumerator ActivateRelease();
    // Makes the launcher's wait, unless it has one, and the script objects of the renderers it
    // hides and shows: when the launcher is made, so that no take of it makes them.
    void MakeReleaseWait();
    // Thrown away without firing.
    void DestroyPU();
    // Goes: back to the pool, its coroutine stopped; destroyed when the pool did not make it.
    void Retire();
    bool get_CanRelease() { return rel; }
    void set_CanRelease(bool value) { rel = value; }
    int32_t get_ReleaseDirection() { return releaseDirection; }

    void CallAttach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset);
    void CallRelease();
    BREVIX_CLASS(PowerUpUser)

protected:
    friend struct LauncherWait;
    // Shows or hides the object's renderer and those of its direct children.
    void ShowRenderers(bool shown);
    // Calls `use` with each of those renderers.
    template <class Use>
    void ForEachRenderer(Use use);
};
} // namespace Game
