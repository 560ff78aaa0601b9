#pragma once
// The kart, the player's and the computer-driven ones alike: it drives its rigid body at the
// physics step (a smoothed target speed and driving force, a hard speed cap and a brake that
// closes in while nothing drives it), keeps its race data and raises its events. A kart stuck
// for more than 4 s while it should be driving is put back on the checkpoint it passed last.
//
// What happens to the kart through contact and power-ups (CarPickUps.cpp): the triggers it
// drives through (checkpoints, the out-of-track zone, item boxes, ground power-ups, coins,
// diamonds, camera zones), the hits it takes, its two effect slots (one for a turbo effect, one
// for any other), the turbo itself, and holding and firing a power-up launcher.
#include <cstdint>

#include "game/race/PowerUpActive.h"
#include "game/race/RaceTypes.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Particles/ParticleSystem.h"
#include "scriptapi/Physics/Collision.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
struct AITarget;
struct Node;
struct PlayerAnimation;
struct VehicleProperties;
struct WheelSincronizeUnited;

struct Car : OrmelEngine::BrevixBehaviour
{
    // ---- Fields ------------------------------------------------------------------------------
    bool ai;
    float torqueLookForce;
    float cVel;
    float cForce;
    float sVel;
    float sForce;
    float accelerationMag;
    float lastVelMag;
    WheelSincronizeUnited* _wheels;
    int32_t _lap;
    NewLap* newLap;
    float distance;
    float distAcc;
    OrmelEngine::Transform* turboEffect;
    brevix::Array<OrmelEngine::ParticleSystem*>* turbosEffects;
    ActivateTurbo* activateTurbo;
    DeactivateTurbo* deactivateTurbo;
    bool isTouchingWheel;
    bool started;
    bool finishedRace;
    PowerUpUser* powerUp;
    OnUsePowerUp* onUsePowerUp;
    VehicleProperties* properties;
    OrmelEngine::Transform* minimap;
    // The driver model's legacy animation, and the driver animation of this object.
    OrmelEngine::Animation* anim;
    PlayerAnimation* animationController;
    int32_t coinMultiplier;
    float trappedTime;
    brevix::Action* Disqualify;
    HardCollision* hardCollision;
    brevix::ActionOf<bool>* SetAICallBack;
    // The kart's rigid body, found at wake-up.
    OrmelEngine::Rigidbody* body;

    // Stored values of the properties.
    float _health;
    brevix::ActionOf<float>* _healthChange;
    float _maxVel;
    float _force;
    float _turboVel;
    float _turboForce;
    float _velMag;
    float _velNormal;
    Node* _currentNode;
    uint8_t _turbos;
    AITarget* _aiTarget;
    int32_t _pathIndex;
    PowerUpActive* _powerUpEffect;
    PowerUpActive* _powerUpTurbo;
    bool _disqualified;
    int32_t _primaryCoin;
    int32_t _secondaryCoin;
    brevix::ActionOf2<int32_t, OrmelEngine::GameObject*>* _gotSecondaryCoin;
    brevix::Action* _changeSecondaryCoin;
    bool _inTurbo;
    // The handlers an effect is started with (RemoveEffect, RemoveEffectTurbo), made once for
    // the kart: an effect keeps the one it is given and calls it once at its end, so every
    // effect of the kart can be handed the same one.
    brevix::Action* _removeEffect;
    brevix::Action* _removeEffectTurbo;

    // ---- Engine messages -----------------------------------------------------------------------
    void ctor();
    void Awake();
    void Start();
    void Update();
    void FixedUpdate();
    void OnDestroy();

    // ---- Operations ----------------------------------------------------------------------------
    // Releases the brake and drives with the kart's force.
    void Accelerate();
    // The steering wheel's touch: the throttle of the player's kart.
    void SetTouch(bool touching);
    // The race start: the centre of mass to the body's origin, then driving when the kart is
    // computer-driven or its player already touches the wheel.
    void StartRace();
    // Puts the kart on the transform, at rest, and turns the steering wheel to its heading.
    void RepositionAt(OrmelEngine::Transform* t);
    // The kart is out of the race; its marker on the mini-map fades to half opacity.
    void DisqualifyCall();

    // ---- Contact and power-ups (CarPickUps.cpp) -------------------------------------------------
    void OnTriggerEnter(OrmelEngine::Collider* other);
    void OnCollisionEnter(OrmelEngine::Collision* collision);
    // A turbo effect goes to the turbo slot, ending a removable ordinary effect and the running
    // turbo effect, and fires the turbo; any other effect ends both running effects and takes
    // the ordinary slot. Null only raises GM.CarBoxCollider.
    void AddPowerUpEffect(PowerUpActive* pue);
    // The end callbacks of the two slots.
    void RemoveEffect();
    void RemoveEffectTurbo();
    // Starts a turbo: the speed cap jumps to the turbo's, the force starts at the turbo's and
    // falls back. Answers whether turbos remain; with none left the count stays at 0.
    bool ActivateTurboFunction();
    // The turbo's end after the kart's turboTime.
    brevix::Enumerator StopTurbo();
    // Fires the held launcher.
    void UsePowerUp();
    // Makes a launcher of that number and fires it at once.
    void CreateAndUsepowerUp(int32_t powerUpIndex);
    // A launcher is held and may be fired.
    bool get_HavePowerUp();
    // -1 behind, 1 ahead, 0 on the kart itself; 0 when nothing is held.
    int32_t get_PowerUpDirection();

    // ---- Properties ----------------------------------------------------------------------------
    float get_health() { return _health; }
    void set_health(float value) { _health = value; }
    brevix::ActionOf<float>* get_healthChange() { return _healthChange; }
    void set_healthChange(brevix::ActionOf<float>* value) { _healthChange = value; }
    float get_maxVel() { return _maxVel; }
    void set_maxVel(float value) { _maxVel = value; }
    float get_force() { return _force; }
    void set_force(float value) { _force = value; }
    float get_turboVel() { return _turboVel; }
    void set_turboVel(float value) { _turboVel = value; }
    float get_turboForce() { return _turboForce; }
    void set_turboForce(float value) { _turboForce = value; }
    float get_velMag() { return _velMag; }
    void set_velMag(float value) { _velMag = value; }
    float get_velNormal() { return _velNormal; }
    void set_velNormal(float value) { _velNormal = value; }
    Node* get_currentNode() { return _currentNode; }
    void set_currentNode(Node* value) { _currentNode = value; }
    uint8_t get_turbos() { return _turbos; }
    void set_turbos(uint8_t value) { _turbos = value; }
    AITarget* get_aiTarget() { return _aiTarget; }
    void set_aiTarget(AITarget* value) { _aiTarget = value; }
    int32_t get_pathIndex() { return _pathIndex; }
    void set_pathIndex(int32_t value) { _pathIndex = value; }
    PowerUpActive* get_powerUpEffect() { return _powerUpEffect; }
    void set_powerUpEffect(PowerUpActive* value) { _powerUpEffect = value; }
    PowerUpActive* get_powerUpTurbo() { return _powerUpTurbo; }
    void set_powerUpTurbo(PowerUpActive* value) { _powerUpTurbo = value; }
    bool get_disqualified() { return _disqualified; }
    void set_disqualified(bool value) { _disqualified = value; }
    int32_t get_primaryCoin() { return _primaryCoin; }
    void set_primaryCoin(int32_t value) { _primaryCoin = value; }
    int32_t get_secondaryCoin() { return _secondaryCoin; }
    void set_secondaryCoin(int32_t value) { _secondaryCoin = value; }
    bool get_inTurbo() { return _inTurbo; }
    void set_inTurbo(bool value) { _inTurbo = value; }
    int32_t get_lap() { return _lap; }
    // Raises newLap with the value, the same value again included.
    void set_lap(int32_t value);
    bool get_AI() { return ai; }
    // Raises SetAICallBack with the value.
    void set_AI(bool value);
    WheelSincronizeUnited* get_wheels() { return _wheels; }
    BREVIX_CLASS(Car)

private:
    // The turbo is over: the kart's own speed and force again, the flames out.
    void EndTurbo();
};

// Keeps the kart's pitch and roll within 50 degrees of level once the race has started.
struct ConservationOfAngularMomentum : OrmelEngine::BrevixBehaviour
{
    void Awake();
    void StartRace();
    void OnDestroy();
    void FixedUpdate();
    BREVIX_CLASS(ConservationOfAngularMomentum)
};
} // namespace Game
