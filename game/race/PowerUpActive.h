#pragma once
// What a power-up does to a kart while it lasts. The effect is a component on its own game
// object, made from a prefab when the effect begins: it fills its descriptor (speed factor,
// grip, time, coin multiplier, whether it hurts, whether it is a turbo, whether a turbo ends
// it), counts its time down once the kart starts it, and at the end tells the kart through the
// callback it was started with and destroys its object (or hides it in the race's pool, below).
// The kart keeps at most one ordinary effect and one turbo effect (Car, the pick-ups).
//
// The base and the eleven kinds (PowerUpEffects.h) are script classes with virtual
// operations: the kinds override InitPowerUp and DestroyEffect (the tomato also
// DestroyEffectIm). The Call forms dispatch through the object's class, as script code calls
// them.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct WaitForSeconds;
}

namespace Game
{
struct Car;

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
    // A turbo that arrives while this effect runs ends it.
    bool removable;

    void ctor();
    // Keeps the speed limit to give back and answers the factor.
    float SetMaxVel(float backVelocity);
    float RecoverMaxVel() { return backVel; }
    float SetDrift(float back);
    float RecoverDrift() { return backDrift; }
    BREVIX_CLASS(EffectDescriptor)
};

struct PowerUpActive;

// An effect's countdown as the coroutine it runs (Countdown): the first step yields a
// WaitForSeconds of the descriptor's time, the second ends the effect (CallDestroyEffect). One an
// effect, with its one WaitForSeconds, started again at each start once a run of it has ended or
// been stopped (the base's ending stops the effect's coroutines): an effect of the pool started
// again makes no enumerator, coroutine frame or yielded object, where a new coroutine made all
// three every time.
struct EffectCountdown : brevix::Object
{
    // Not started, a run waiting (which may still step it), ended or stopped.
    enum Step : int32_t
    {
        kNotStarted = 0,
        kWaiting = 1,
        kEnded = 2
    };

    PowerUpActive* effect;
    OrmelEngine::WaitForSeconds* wait;
    brevix::Object* current;
    int32_t step;

    bool MoveNext();
    brevix::Object* get_Current() { return current; }
    // As a coroutine's enumerator: not supported.
    void Reset();
    BREVIX_CLASS(EffectCountdown)
};

// An effect of the race's pool and the prefab it was made from; `inUse` from the fire that
// shows it to its end.
struct PooledEffectObject
{
    OrmelEngine::GameObject* prefab;
    PowerUpActive* effect;
    bool inUse;
    BREVIX_VALUETYPE(PooledEffectObject)
};

// The coin doubler's and the shield's effects are kept once made: an effect that ends goes back
// to the pool, hidden and without a parent, and a later fire of its prefab shows that one again,
// placed as a new copy stands, its coroutines stopped and its callback cleared, so that its
// initialisation restarts it as a new one (its descriptor filled as a new one, the overlay, the
// countdown from its beginning). Making
// one instantiated the prefab with its components and script objects on the frame of the fire.
// The pool forgets effects that were destroyed (with their kart, with the race's scene).
struct PowerUpActive : OrmelEngine::BrevixBehaviour
{
    static brevix::List<PooledEffectObject>* pool;

    // Called once when the effect ends.
    brevix::Action* EndEffect;
    EffectDescriptor* descriptor;
    // The effect's countdown (MakeCountdown).
    EffectCountdown* countdown;
    // The effect's own descriptor, which its next initialisation fills instead of making one
    // (PowerUpEffects.cpp): made with an effect of the pool, then the one its last
    // initialisation made; nothing else holds it once the effect ended.
    EffectDescriptor* ownDescriptor;

    // The base bodies of the virtual operations.
    // A descriptor with the defaults; the kart is not kept.
    void InitPowerUp(Car* car);
    // Starts the countdown, then keeps the callback.
    void StartEffect(brevix::Action* endEffect);
    // The end of the effect's time, and the end because another effect replaces it: the
    // callback, no more coroutines, and the object goes at the end of the frame.
    void DestroyEffect();
    void DestroyEffectIm();
    // Waits the descriptor's time, then ends the effect: the effect's countdown, from its
    // beginning.
    brevix::Enumerator Countdown();
    // Makes the effect's countdown unless it has one that no run still steps: when an effect of
    // the pool is made (with its own descriptor), so that no start of it makes one.
    void MakeCountdown();

    // An object of the prefab for a fire: a hidden one of the pool, or a new copy, listed in use
    // when it has an effect. A null prefab raises as instantiating it does.
    static OrmelEngine::GameObject* TakePooled(OrmelEngine::GameObject* prefab);
    // Hidden effects of the prefab, made until the pool holds `count` unused ones (the race's
    // start, so that its fires make none); nothing for a null prefab.
    static void PreparePooled(OrmelEngine::GameObject* prefab, int32_t count);
    // The effects of the prefab the pool holds, in use or not.
    static int32_t PooledOf(OrmelEngine::GameObject* prefab);

    // Through the object's class.
    void CallInitPowerUp(Car* car);
    void CallStartEffect(brevix::Action* endEffect);
    void CallDestroyEffect();
    void CallDestroyEffectIm();
    BREVIX_CLASS(PowerUpActive)

protected:
    // The base's ending: the callback, the coroutines, and the object back to the pool, or
    // destroyed at the end of the frame when the pool did not make it.
    void EndAndDestroy();
    // Hidden and without a parent, unused in the pool; false when the pool did not make it.
    bool ReturnToPool();
};
} // namespace Game
