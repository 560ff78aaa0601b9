#pragma once
// The pick-up effects of a race (a coin's, a diamond's), made once and shown again: a pick-up
// shows a hidden effect of its prefab at the pick-up's place, facing as the kart does, and hides
// it again the given seconds later. Showing an effect activates its object, which restarts its
// particle systems from their beginning with the buffers they already have; hiding it clears
// them and its legacy emitters' particles. A pick-up that finds every effect of its prefab
// shown makes one more, which then stays for the next ones. The effects live in the scene and go
// with it; the pool of the next race is made afresh.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct ParticleEmitter;
}

namespace Game
{
struct PooledEffect
{
    OrmelEngine::GameObject* prefab;
    OrmelEngine::GameObject* effect;
    brevix::Array<OrmelEngine::ParticleEmitter*>* emitters;
    // Game seconds at which a shown effect is hidden; negative while it is hidden.
    float hideAt;
    BREVIX_VALUETYPE(PooledEffect)
};

struct PickUpEffectPool : OrmelEngine::BrevixBehaviour
{
    brevix::List<PooledEffect>* effects;
    static PickUpEffectPool* _instance;

    void ctor();
    // The race's pool, made on an object of its own ("PickUpEffects") when there is none or its
    // object is gone.
    static PickUpEffectPool* get_Instance();
    // Hidden effects of the prefab, made until the pool holds `count` of them (the race's start,
    // so that its pick-ups make none); nothing for a null prefab.
    void Prepare(OrmelEngine::GameObject* prefab, int32_t count);
    // A hidden effect of the prefab (one more when every one is shown) shown at the place for
    // `seconds` of game time; the effect. A null prefab raises as instantiating it does.
    OrmelEngine::GameObject* Show(OrmelEngine::GameObject* prefab, OrmelEngine::Vector3 position,
                                  OrmelEngine::Quaternion rotation, float seconds);
    // The effects of the prefab the pool holds, shown or hidden.
    int32_t CountOf(OrmelEngine::GameObject* prefab);
    // Hides the effects whose time is up.
    void Update();
    BREVIX_CLASS(PickUpEffectPool)

private:
    int32_t Make(OrmelEngine::GameObject* prefab, OrmelEngine::Vector3 position, OrmelEngine::Quaternion rotation);
    static void Hide(PooledEffect& slot);
};
} // namespace Game
