#include "game/race/PowerUpActive.h"

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
brevix::List<PooledEffectObject>* PowerUpActive::pool = nullptr;

namespace
{
brevix::List<PooledEffectObject>* EffectPool()
{
    if (PowerUpActive::pool == nullptr)
        PowerUpActive::pool = brevix::List<PooledEffectObject>::Create();
    return PowerUpActive::pool;
}

// A new copy of the prefab, listed with `inUse` when it has an effect.
OrmelEngine::GameObject* MakePooledEffect(OrmelEngine::GameObject* prefab, bool inUse)
{
    auto* copy = OrmelEngine::StrictCast<OrmelEngine::GameObject>(OrmelEngine::Object::Instantiate(prefab));
    PowerUpActive* effect = brevix::NotNull(copy)->GetComponent<PowerUpActive>();
    if (OrmelEngine::Object::op_Implicit(effect))
        EffectPool()->Add(PooledEffectObject{prefab, effect, inUse});
    return copy;
}
} // namespace
void EffectDescriptor::ctor()
{
    maxVel = 1.0f;
    force = 1.0f;
    drift = 1.0f;
    coinMultipliter = 1;
    canTurn = true;
}

float EffectDescriptor::SetMaxVel(float backVelocity)
{
    backVel = backVelocity;
    return maxVel;
}

float EffectDescriptor::SetDrift(float back)
{
    backDrift = back;
    return drift;
}

void PowerUpActive::InitPowerUp(Car*)
{
    descriptor = NewObject<EffectDescriptor>();
}

void PowerUpActive::StartEffect(brevix::Action* endEffect)
{
    // The countdown's first step only reads the time; the callback is kept after it.
    StartCoroutine(Countdown().AsEnumerator());
    EndEffect = endEffect;
}

brevix::Enumerator PowerUpActive::Countdown()
{
    auto* wait = OrmelEngine::NewWaitForSeconds(brevix::NotNull(descriptor)->time);
    co_yield wait;
    CallDestroyEffect();
}

void PowerUpActive::EndAndDestroy()
{
    Raise(EndEffect);
    StopAllCoroutines();
    if (!ReturnToPool())
        OrmelEngine::Object::Destroy(get_gameObject());
}

bool PowerUpActive::ReturnToPool()
{
    brevix::List<PooledEffectObject>* effects = EffectPool();
    for (int32_t i = 0; i < effects->get_Count(); ++i)
    {
        PooledEffectObject slot = effects->get_Item(i);
        if (slot.effect != this)
            continue;
        get_gameObject()->SetActive(false);
        get_transform()->set_parent(nullptr);
        slot.inUse = false;
        effects->set_Item(i, slot);
        return true;
    }
    return false;
}

OrmelEngine::GameObject* PowerUpActive::TakePooled(OrmelEngine::GameObject* prefab)
{
    brevix::List<PooledEffectObject>* effects = EffectPool();
    for (int32_t i = effects->get_Count() - 1; i >= 0; --i)
    {
        PooledEffectObject slot = effects->get_Item(i);
        if (!OrmelEngine::Object::op_Implicit(slot.effect))
        {
            effects->RemoveAt(i);
            continue;
        }
        if (slot.prefab != prefab || slot.inUse)
            continue;
        OrmelEngine::Transform* from = prefab->get_transform();
        OrmelEngine::Transform* self = slot.effect->get_transform();
        self->set_localPosition(from->get_localPosition());
        self->set_localRotation(from->get_localRotation());
        self->set_localScale(from->get_localScale());
        slot.effect->EndEffect = nullptr;
        slot.effect->get_gameObject()->SetActive(true);
        slot.inUse = true;
        effects->set_Item(i, slot);
        return slot.effect->get_gameObject();
    }
    return MakePooledEffect(prefab, true);
}

void PowerUpActive::PreparePooled(OrmelEngine::GameObject* prefab, int32_t count)
{
    if (!OrmelEngine::Object::op_Implicit(prefab))
        return;
    int32_t unused = 0;
    for (int32_t i = 0; i < EffectPool()->get_Count(); ++i)
    {
        const PooledEffectObject& slot = EffectPool()->get_Item(i);
        unused += slot.prefab == prefab && !slot.inUse && OrmelEngine::Object::op_Implicit(slot.effect);
    }
    for (; unused < count; ++unused)
    {
        OrmelEngine::GameObject* copy = MakePooledEffect(prefab, false);
        PowerUpActive* effect = copy->GetComponent<PowerUpActive>();
        if (!OrmelEngine::Object::op_Implicit(effect))
        {
            OrmelEngine::Object::Destroy(copy);
            return;
        }
        effect->ReturnToPool();
    }
}

int32_t PowerUpActive::PooledOf(OrmelEngine::GameObject* prefab)
{
    int32_t count = 0;
    for (int32_t i = 0; i < EffectPool()->get_Count(); ++i)
    {
        const PooledEffectObject& slot = EffectPool()->get_Item(i);
        count += slot.prefab == prefab && OrmelEngine::Object::op_Implicit(slot.effect);
    }
    return count;
}

void PowerUpActive::DestroyEffect() { EndAndDestroy(); }

void PowerUpActive::DestroyEffectIm() { EndAndDestroy(); }

void PowerUpActive::CallInitPowerUp(Car* car)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(PowerUpActive, "InitPowerUp", 1), car);
}

void PowerUpActive::CallStartEffect(brevix::Action* endEffect)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(PowerUpActive, "StartEffect", 1), endEffect);
}

void PowerUpActive::CallDestroyEffect()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(PowerUpActive, "DestroyEffect", 0));
}

void PowerUpActive::CallDestroyEffectIm()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(PowerUpActive, "DestroyEffectIm", 0));
}

BREVIX_DEFINE_CLASS(EffectDescriptor, brevix::Object, kGameImage, "", "EffectDescriptor",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = EffectDescriptor;
    d.AddField("maxVel", &Self::maxVel);
    d.AddField("backVel", &Self::backVel);
    d.AddField("force", &Self::force);
    d.AddField("time", &Self::time);
    d.AddField("drift", &Self::drift);
    d.AddField("backDrift", &Self::backDrift, kFieldPrivate);
    d.AddField("frontFriction", &Self::frontFriction);
    d.AddField("forwardFriction", &Self::forwardFriction);
    d.AddField("coinMultipliter", &Self::coinMultipliter);
    d.AddField("damage", &Self::damage);
    d.AddField("turbo", &Self::turbo);
    d.AddField("canTurn", &Self::canTurn);
    d.AddField("remover", &Self::remover);
    d.AddField("removable", &Self::removable);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::SetMaxVel>("SetMaxVel", kMethodPublic, {"backVelocity"});
    d.AddMethod<&Self::RecoverMaxVel>("RecoverMaxVel");
    d.AddMethod<&Self::SetDrift>("SetDrift", kMethodPublic, {"back"});
    d.AddMethod<&Self::RecoverDrift>("RecoverDrift");
}

BREVIX_DEFINE_CLASS(PowerUpActive, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpActive", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PowerUpActive;
    constexpr uint32_t kNewVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddStaticField("pool", &Self::pool, kFieldPrivate);
    d.AddField("EndEffect", &Self::EndEffect);
    d.AddField("descriptor", &Self::descriptor);
    d.AddMethod<&Self::InitPowerUp>("InitPowerUp", kNewVirtual, {"car"});
    d.AddMethod<&Self::StartEffect>("StartEffect", kNewVirtual, {"endEffect"});
    d.AddMethod<&Self::DestroyEffect>("DestroyEffect", kNewVirtual);
    d.AddMethod<&Self::DestroyEffectIm>("DestroyEffectIm", kNewVirtual);
    d.AddMethod<&Self::Countdown>("Countdown");
    d.AddMethod<&Self::TakePooled>("TakePooled", kMethodPublic, {"prefab"});
    d.AddMethod<&Self::PreparePooled>("PreparePooled", kMethodPublic, {"prefab", "count"});
    d.AddMethod<&Self::PooledOf>("PooledOf", kMethodPublic, {"prefab"});
}

BREVIX_DEFINE_VALUETYPE(PooledEffectObject, kGameImage, "", "PooledEffectObject", brevix::kTypePublic)
{
    d.AddField("prefab", &PooledEffectObject::prefab);
    d.AddField("effect", &PooledEffectObject::effect);
    d.AddField("inUse", &PooledEffectObject::inUse);
}
} // namespace Game
