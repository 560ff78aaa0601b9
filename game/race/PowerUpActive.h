#pragma once
// What a power-up does to a kart while it lasts. The effect is a component on its own game
// object, made from a prefab when the effect begins: it fills its descriptor (speed factor,
// grip, time, coin multiplier, whether it hurts, whether it is a turbo, whether a turbo ends
// it), counts its time down once the kart starts it, and at the end tells the kart through the
// callback it was started with and destroys its object. The kart keeps at most one ordinary
// effect and one turbo effect (Car, the pick-ups).
//
// The base and the eleven kinds (PowerUpEffects.h) are script classes with virtual
// operations: the kinds override InitPowerUp and DestroyEffect (the tomato also
// DestroyEffectIm). The Call forms dispatch through the object's class, as script code calls
// them.
#include <cstdint>

#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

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

struct PowerUpActive : OrmelEngine::BrevixBehaviour
{
    // Called once when the effect ends.
    brevix::Action* EndEffect;
    EffectDescriptor* descriptor;

    // The base bodies of the virtual operations.
    // A descriptor with the defaults; the kart is not kept.
    void InitPowerUp(Car* car);
    // Starts the countdown, then keeps the callback.
    void StartEffect(brevix::Action* endEffect);
    // The end of the effect's time, and the end because another effect replaces it: the
    // callback, no more coroutines, and the object goes at the end of the frame.
    void DestroyEffect();
    void DestroyEffectIm();
    // Waits the descriptor's time, then ends the effect.
    brevix::Enumerator Countdown();

    // Through the object's class.
    void CallInitPowerUp(Car* car);
    void CallStartEffect(brevix::Action* endEffect);
    void CallDestroyEffect();
    void CallDestroyEffectIm();
    BREVIX_CLASS(PowerUpActive)

protected:
    // The base's ending: the callback, the coroutines, the object.
    void EndAndDestroy();
};
} // namespace Game
