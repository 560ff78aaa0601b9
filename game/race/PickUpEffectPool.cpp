/*
 * Keeps instantiated effects in one list of value slots and hands them out again by prefab. A
 * slot's `hideAt` is its whole state: negative means free to show, otherwise it is the game time
 * at which `Update` hides it. `Prepare` and `Show` both create through `Make`, and slots are never
 * removed, so indices stay valid. Slots are copied out of the list, so each change has to be
 * written back with `set_Item`.
 */
#include "game/race/PickUpEffectPool.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Particles/ParticleEmitter.h"

namespace Game
{
PickUpEffectPool* PickUpEffectPool::_instance = nullptr;

void PickUpEffectPool::ctor()
{
    BrevixBehaviour::ctor();
    effects = brevix::List<PooledEffect>::Create();
}

PickUpEffectPool* PickUpEffectPool::get_Instance()
{
    // The static pointer outlives the scene, so it may be set while its object is already
    // destroyed. The engine's conversion catches both that and null; a plain pointer test would
    // catch only null.
    if (!OrmelEngine::Object::op_Implicit(_instance))
    {
        auto* holder = brevix::New<OrmelEngine::GameObject>();
        holder->ctor_name(brevix::Intern(u"PickUpEffects"));
        _instance = holder->AddComponent<PickUpEffectPool>();
    }
    return _instance;
}

// Appends a slot and returns its index. The slot is marked free although its object has not been
// hidden yet, so the caller must either hide it or give it a `hideAt`; otherwise `Show` could hand
// out an effect that is still in view.
int32_t PickUpEffectPool::Make(OrmelEngine::GameObject* prefab, OrmelEngine::Vector3 position,
                               OrmelEngine::Quaternion rotation)
{
    auto* effect = static_cast<OrmelEngine::GameObject*>(
        brevix::NotNull(OrmelEngine::Object::Instantiate(prefab, position, rotation)));
    // Its transform's script object is made now, not at its first show, which places it.
    effect->get_transform();
    // The emitters are listed once: a look-up at every hide would make an array each time.
    PooledEffect slot{prefab, effect, effect->GetComponentsInChildren<OrmelEngine::ParticleEmitter>(true), -1.0f};
    effects->Add(slot);
    return effects->get_Count() - 1;
}

// Changes only the caller's copy of the slot. Without the write-back the list would keep the old
// `hideAt`, and `Update` would hide the effect again each frame.
void PickUpEffectPool::Hide(PooledEffect& slot)
{
    slot.hideAt = -1.0f;
    slot.effect->SetActive(false);
    // A legacy emitter keeps its particles while its object is inactive: shown again, the effect
    // would go on with the last one's.
    for (OrmelEngine::ParticleEmitter* emitter : *brevix::NotNull(slot.emitters))
        emitter->ClearParticles();
}

void PickUpEffectPool::Prepare(OrmelEngine::GameObject* prefab, int32_t count)
{
    if (!OrmelEngine::Object::op_Implicit(prefab))
        return;
    // Shown effects count too: with 3 held, a `count` of 5 makes two more and a `count` of 2 makes
    // none.
    for (int32_t have = CountOf(prefab); have < count; ++have)
    {
        int32_t index = Make(prefab, OrmelEngine::Vector3{0.0f, 0.0f, 0.0f}, OrmelEngine::Quaternion::get_identity());
        PooledEffect slot = effects->get_Item(index);
        Hide(slot);
        effects->set_Item(index, slot);
    }
}

OrmelEngine::GameObject* PickUpEffectPool::Show(OrmelEngine::GameObject* prefab, OrmelEngine::Vector3 position,
                                                OrmelEngine::Quaternion rotation, float seconds)
{
    // At 12 s of game time, 1.5 `seconds` gives 13.5, and the first `Update` at or after that
    // hides the effect. The sum must not be negative, since that would mark the slot as free.
    float hideAt = OrmelEngine::Time::get_time() + seconds;
    for (int32_t i = 0; i < effects->get_Count(); ++i)
    {
        PooledEffect slot = effects->get_Item(i);
        // Prefabs are matched by pointer. A slot whose object was destroyed is passed over but
        // stays in the list.
        if (slot.prefab != prefab || slot.hideAt >= 0.0f || !OrmelEngine::Object::op_Implicit(slot.effect))
            continue;
        // Placed before it is activated: the activation restarts its particle systems where it
        // stands.
        OrmelEngine::Transform* transform = slot.effect->get_transform();
        transform->set_position(position);
        transform->set_rotation(rotation);
        slot.hideAt = hideAt;
        slot.effect->SetActive(true);
        effects->set_Item(i, slot);
        return slot.effect;
    }
    // No free slot was found. The new effect is instantiated at the place itself, so only its time
    // is left to set.
    int32_t index = Make(prefab, position, rotation);
    PooledEffect slot = effects->get_Item(index);
    slot.hideAt = hideAt;
    effects->set_Item(index, slot);
    return slot.effect;
}

int32_t PickUpEffectPool::CountOf(OrmelEngine::GameObject* prefab)
{
    int32_t count = 0;
    for (int32_t i = 0; i < effects->get_Count(); ++i)
        if (effects->get_Item(i).prefab == prefab)
            ++count;
    return count;
}

void PickUpEffectPool::Update()
{
    float now = OrmelEngine::Time::get_time();
    for (int32_t i = 0; i < effects->get_Count(); ++i)
    {
        PooledEffect slot = effects->get_Item(i);
        // Free slots drop out first: their -1 would otherwise pass as a time long gone.
        if (slot.hideAt < 0.0f || now < slot.hideAt || !OrmelEngine::Object::op_Implicit(slot.effect))
            continue;
        Hide(slot);
        effects->set_Item(i, slot);
    }
}

BREVIX_DEFINE_CLASS(PickUpEffectPool, OrmelEngine::BrevixBehaviour, kGameImage, "", "PickUpEffectPool",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PickUpEffectPool;
    d.AddField("effects", &Self::effects, kFieldPrivate);
    d.AddStaticField("_instance", &PickUpEffectPool::_instance, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_Instance>("get_Instance", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::Prepare>("Prepare", kMethodPublic, {"prefab", "count"});
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"prefab", "position", "rotation", "seconds"});
    d.AddMethod<&Self::CountOf>("CountOf", kMethodPublic, {"prefab"});
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_VALUETYPE(PooledEffect, kGameImage, "", "PooledEffect", brevix::kTypePublic)
{
    d.AddField("prefab", &PooledEffect::prefab);
    d.AddField("effect", &PooledEffect::effect);
    d.AddField("emitters", &PooledEffect::emitters);
    d.AddField("hideAt", &PooledEffect::hideAt);
}
} // namespace Game
