/*
 * Runs a power-up's effect from its start to its end and keeps the finished object for another
 * use. TakePooled hands out an object, CallInitPowerUp gives it a descriptor, and CallStartEffect
 * runs a countdown whose second step calls CallDestroyEffect. The base ending raises the callback,
 * stops the coroutines and gives the object back to the static pool, or destroys it. The
 * descriptor has to be there before the start, because the countdown's first step reads its time
 * and raises on null.
 */
#include "game/race/PowerUpActive.h"

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/KeptEnumerator.h"
#include "game/race/PrefabCopyPool.h"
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
    // A copy without an effect is still returned but not listed, so the pool neither counts it nor
    // hands it out again.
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

// Stores one value and returns another: with maxVel 1.5, SetMaxVel(20) keeps 20 for RecoverMaxVel
// and returns 1.5, leaving the multiplication to the caller. A second call overwrites the kept
// limit, so passing an already scaled one loses the original.
float EffectDescriptor::SetMaxVel(float backVelocity)
{
    backVel = backVelocity;
    return maxVel;
}

// Works as SetMaxVel does: the argument is kept for RecoverDrift, and the result does not depend
// on it.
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
    // The countdown's first step only reads the time; the callback is kept after it. Nothing
    // stops the countdown by its handle (the endings stop all the effect's coroutines): none is
    // made.
    StartCoroutineWithoutHandle(Countdown().AsEnumerator());
    EndEffect = endEffect;
}

void PowerUpActive::MakeCountdown()
{
    // Only an ended countdown is reused. One at kNotStarted or kWaiting may still be stepped by
    // its run, and rewinding it would let two runs share one state, so that run keeps it and the
    // effect gets another.
    if (countdown != nullptr && countdown->step == EffectCountdown::kEnded)
        return;
    countdown = brevix::New<EffectCountdown>();
    countdown->effect = this;
    countdown->wait = brevix::New<OrmelEngine::WaitForSeconds>();
    // Born ended, so that a countdown made ahead by PreparePooled passes the test above and
    // Countdown rewinds it instead of making a second.
    countdown->step = EffectCountdown::kEnded;
}

brevix::Enumerator PowerUpActive::Countdown()
{
    MakeCountdown();
    countdown->current = nullptr;
    countdown->step = EffectCountdown::kNotStarted;
    return brevix::Enumerator(countdown);
}

// With a time of 5, the first call sets the wait to 5 and returns true, the second, 5 s later,
// ends the effect and returns false, and further calls just return false.
bool EffectCountdown::MoveNext()
{
    if (step == kNotStarted)
    {
        // Ended should the descriptor be missing, as the coroutine's body ended there.
        step = kEnded;
        // Read at the first step, as the coroutine's body read it.
        wait->ctor(brevix::NotNull(brevix::NotNull(effect)->descriptor)->time);
        current = wait;
        step = kWaiting;
        return true;
    }
    if (step == kWaiting)
    {
        // Marked ended before the call, so a further step during or after the ending cannot end
        // the effect twice.
        step = kEnded;
        current = nullptr;
        effect->CallDestroyEffect();
    }
    return false;
}

void EffectCountdown::Reset() { RaiseResetNotSupported(); }

void PowerUpActive::EndAndDestroy()
{
    // Raised first, while the effect is still listed as in use, so a callback that takes an effect
    // from the pool is not handed this one.
    Raise(EndEffect);
    // An effect replaced early still has its countdown waiting; left running, it could end a later
    // use of the same object.
    StopAllCoroutines();
    // No run steps the countdown now: the next start may start it again.
    if (countdown != nullptr)
        countdown->step = EffectCountdown::kEnded;
    if (!ReturnToPool())
        OrmelEngine::Object::Destroy(get_gameObject());
}

bool PowerUpActive::ReturnToPool()
{
    return prefabcopypool::GiveBack(EffectPool(), this, &PooledEffectObject::effect, [](PowerUpActive*) {});
}

OrmelEngine::GameObject* PowerUpActive::TakePooled(OrmelEngine::GameObject* prefab)
{
    PowerUpActive* effect = prefabcopypool::TakeUnused(EffectPool(), prefab, &PooledEffectObject::effect,
                                                       [](PowerUpActive* taken) { taken->EndEffect = nullptr; });
    return effect != nullptr ? effect->get_gameObject() : MakePooledEffect(prefab, true);
}

void PowerUpActive::PreparePooled(OrmelEngine::GameObject* prefab, int32_t count)
{
    if (!OrmelEngine::Object::op_Implicit(prefab))
        return;
    prefabcopypool::MeetPrefab(prefab);
    // The last argument limits the count to unused effects; PooledOf passes false to count them
    // all. With count 3 and one unused, the loop makes two; with three or more unused it makes
    // none.
    int32_t unused = prefabcopypool::CountOf(EffectPool(), prefab, &PooledEffectObject::effect, true);
    for (; unused < count; ++unused)
    {
        OrmelEngine::GameObject* copy = MakePooledEffect(prefab, false);
        PowerUpActive* effect = copy->GetComponent<PowerUpActive>();
        if (!OrmelEngine::Object::op_Implicit(effect))
        {
            // The prefab has no effect, so this copy is not in the pool and no further copy would
            // be: it is removed and the loop given up.
            OrmelEngine::Object::Destroy(copy);
            return;
        }
        effect->MakeCountdown();
        if (effect->ownDescriptor == nullptr)
            effect->ownDescriptor = NewObject<EffectDescriptor>();
        effect->ReturnToPool();
    }
}

int32_t PowerUpActive::PooledOf(OrmelEngine::GameObject* prefab)
{
    return prefabcopypool::CountOf(EffectPool(), prefab, &PooledEffectObject::effect, false);
}

void PowerUpActive::DestroyEffect() { EndAndDestroy(); }

void PowerUpActive::DestroyEffectIm() { EndAndDestroy(); }

// InitPowerUp is not virtual in C++, so calling it directly runs the base body. This form finds
// the kind's override by name and parameter count, which must match the registration below; the
// three forms after it work the same way.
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
    // Gives each of the four operations a virtual slot of its own, which the kinds override and
    // the Call forms dispatch through.
    constexpr uint32_t kNewVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddStaticField("pool", &Self::pool, kFieldPrivate);
    d.AddField("EndEffect", &Self::EndEffect);
    d.AddField("descriptor", &Self::descriptor);
    d.AddField("countdown", &Self::countdown, kFieldPrivate);
    d.AddField("ownDescriptor", &Self::ownDescriptor, kFieldPrivate);
    d.AddMethod<&Self::InitPowerUp>("InitPowerUp", kNewVirtual, {"car"});
    d.AddMethod<&Self::StartEffect>("StartEffect", kNewVirtual, {"endEffect"});
    d.AddMethod<&Self::DestroyEffect>("DestroyEffect", kNewVirtual);
    d.AddMethod<&Self::DestroyEffectIm>("DestroyEffectIm", kNewVirtual);
    d.AddMethod<&Self::Countdown>("Countdown");
    d.AddMethod<&Self::TakePooled>("TakePooled", kMethodPublic, {"prefab"});
    d.AddMethod<&Self::PreparePooled>("PreparePooled", kMethodPublic, {"prefab", "count"});
    d.AddMethod<&Self::PooledOf>("PooledOf", kMethodPublic, {"prefab"});
}

BREVIX_DEFINE_CLASS(EffectCountdown, brevix::Object, kGameImage, "", "EffectCountdown", brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = EffectCountdown;
    d.AddField("effect", &Self::effect, kFieldPrivate);
    DescribeKeptEnumerator(d);
}

BREVIX_DEFINE_VALUETYPE(PooledEffectObject, kGameImage, "", "PooledEffectObject", brevix::kTypePublic)
{
    d.AddField("prefab", &PooledEffectObject::prefab);
    d.AddField("effect", &PooledEffectObject::effect);
    d.AddField("inUse", &PooledEffectObject::inUse);
}
} // namespace Game
