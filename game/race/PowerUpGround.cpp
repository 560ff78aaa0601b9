/*
 * Makes the objects on the track appear, and when one is activated creates its effect at the
 * object's own pose, initialises it for the kart and returns it to the caller. CallActivate is the
 * way in and reaches the override of the object's class. Behind it stand three shared courses:
 * burst and vanish after five seconds, hide at once and vanish shortly after, or stay and act
 * again. The effect is a separate object, so removing the ground object does not end it.
 */
#include "game/race/PowerUpGround.h"

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/PowerUpEffects.h"
#include "game/race/RaceLayers.h"
#include "platform/script_runtime/Call.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
// Untouchable after it appears.
constexpr float kArmingSeconds = 0.25f;
// The pop-up of a burst kind.
constexpr float kPopSeconds = 0.4f;
// How long the burst and the bubble kinds stay after they acted.
constexpr float kBurstRemoval = 5.0f;
constexpr float kBubbleRemoval = 0.2f;
constexpr float kBurstForce = 200.0f;
constexpr float kBurstRadius = 10.0f;
// Objects on this layer remove bubble, ice and water objects without effect.
constexpr int32_t kRemoverLayer = 19;

// Every ground object that arms, bursts or hides needs a collider on itself; a child's does not
// count.
OrmelEngine::Collider* OwnCollider(PowerUpGround* ground)
{
    return brevix::NotNull(ground->GetComponent<OrmelEngine::Collider>());
}

// The collider is off for the first quarter second.
brevix::Enumerator Arm(PowerUpGround* ground)
{
    OwnCollider(ground)->set_enabled(false);
    auto* wait = OrmelEngine::NewWaitForSeconds(kArmingSeconds);
    co_yield wait;
    // Runs only when the wait is over; until then the collider reports no contact with a kart.
    OwnCollider(ground)->set_enabled(true);
}

// Pops up from nothing to its size with an elastic overshoot, armed after a quarter second.
brevix::Enumerator PopUpFromGround(PowerUpGround* ground)
{
    // An ordinary function, not a coroutine: the scaling starts as soon as Start is called, and
    // only the arming is handed back for the engine to run.
    Transform* self = ground->get_transform();
    // Read before the scale is set to zero, as it is the size the tween has to return to.
    Vector3 size = self->get_localScale();
    self->set_localScale(Vector3{0.0f, 0.0f, 0.0f});
    // Three pairs of name and value. The values are boxed because the array holds objects; another
    // option needs two more places.
    auto* options = brevix::NewArray<brevix::Object*>(6);
    (*options)[0] = brevix::Intern(u"scale");
    (*options)[1] = brevix::BoxValue(size);
    (*options)[2] = brevix::Intern(u"time");
    (*options)[3] = brevix::BoxValue(kPopSeconds);
    (*options)[4] = brevix::Intern(u"easetype");
    (*options)[5] = brevix::BoxValue(Tween::EaseType::easeOutElastic);
    // The tween takes 0.4 s and the collider comes back after 0.25, so the object can already be
    // hit for the last 0.15 s of its pop-up.
    Tween::iTween::ScaleTo(ground->get_gameObject(), Tween::iTween::Hash(options));
    return Arm(ground);
}

// The effect prefab made at the ground object's pose.
GameObject* SpawnAt(PowerUpGround* ground, GameObject* prefab)
{
    // No parent is given: the effect stands on its own in the scene and outlives the ground
    // object.
    Transform* self = ground->get_transform();
    return OrmelEngine::StrictCast<GameObject>(
        OrmelEngine::Object::Instantiate(prefab, self->get_position(), self->get_rotation()));
}

// The effect of the spawned object, initialised for the kart; a prefab without it is a
// missing reference.
template <class Effect>
PowerUpActive* InitEffect(GameObject* instance, Car* car)
{
    // With PowerUpActive as the type this finds whichever kind the prefab carries, which the
    // random object, the oil and the boost strip rely on. The component has to sit on the prefab's
    // root.
    Effect* effect = brevix::NotNull(brevix::NotNull(instance)->GetComponent<Effect>());
    effect->CallInitPowerUp(car);
    return effect;
}

void PlayBang(PowerUpGround* ground, OrmelEngine::AudioClip* bang)
{
    OrmelEngine::AudioSource* source = brevix::NotNull(ground->GetComponent<OrmelEngine::AudioSource>());
    // The source is stopped before its clip is changed, so whatever it was playing gives way to
    // the bang.
    source->Stop();
    source->set_clip(bang);
    source->Play();
}

// The burst: the parent stays in place, no longer touchable, and its pieces fly apart.
// `dropBare` destroys a piece without a collider instead of throwing it.
void Burst(PowerUpGround* ground, bool dropBare)
{
    // Off first, so that no further kart runs into the parent and the flying pieces do not collide
    // with it.
    OwnCollider(ground)->set_enabled(false);
    // A kinematic body is not moved by forces, which holds the parent still while its children
    // leave.
    brevix::NotNull(ground->GetComponent<OrmelEngine::Rigidbody>())->set_isKinematic(true);
    Transform* self = ground->get_transform();
    Vector3 centre = self->get_position();
    for (int32_t i = 0; i < self->get_childCount(); ++i)
    {
        Transform* piece = self->GetChild(i);
        OrmelEngine::Collider* collider = piece->GetComponent<OrmelEngine::Collider>();
        // Without dropBare a piece lacking a collider is not skipped and goes on to the NotNull
        // below, so every child of an anchor, cloud or tomato needs both a collider and a body.
        if (dropBare && !OrmelEngine::Object::op_Implicit(collider))
        {
            OrmelEngine::Object::Destroy(piece->get_gameObject());
            continue;
        }
        brevix::NotNull(collider)->set_enabled(true);
        OrmelEngine::Rigidbody* body = brevix::NotNull(piece->GetComponent<OrmelEngine::Rigidbody>());
        // Has to come before the force: a kinematic body would ignore it.
        body->set_isKinematic(false);
        body->AddExplosionForce(kBurstForce, centre, kBurstRadius);
    }
}

// Ground is a template parameter because the prefab field `activate` is declared in each kind and
// not in the base.
template <class Effect, class Ground>
PowerUpActive* BurstActivate(Ground* ground, Car* car)
{
    GameObject* instance = SpawnAt(ground, ground->activate);
    // Only scheduled here: the object lives on for five seconds, time for the pieces to fly and
    // for a bang to sound.
    OrmelEngine::Object::Destroy(ground->get_gameObject(), kBurstRemoval);
    // The effect is set up before the pieces are thrown, while the ground object is still whole.
    PowerUpActive* effect = InitEffect<Effect>(instance, car);
    Burst(ground, false);
    return effect;
}

template <class Effect, class Ground>
PowerUpActive* BubbleActivate(Ground* ground, Car* car)
{
    GameObject* instance = SpawnAt(ground, ground->activate);
    // The removal is delayed so that the sound started below can be heard; the object itself looks
    // gone at once, since its renderer and collider go off now.
    OrmelEngine::Object::Destroy(ground->get_gameObject(), kBubbleRemoval);
    brevix::NotNull(ground->template GetComponent<OrmelEngine::Renderer>())->set_enabled(false);
    OwnCollider(ground)->set_enabled(false);
    PowerUpActive* effect = InitEffect<Effect>(instance, car);
    brevix::NotNull(ground->template GetComponent<OrmelEngine::AudioSource>())->Play();
    return effect;
}

// Contact alone gives no effect: this only removes or disarms the object, and the effect is
// created in Activate.
void BubbleTouched(PowerUpGround* ground, OrmelEngine::Collider* coll)
{
    int32_t layer = brevix::NotNull(coll)->get_gameObject()->get_layer();
    if (layer == kRemoverLayer)
        OrmelEngine::Object::Destroy(ground->get_gameObject());
    // One kart is enough: with the collider off a second one close behind does not touch the same
    // object.
    if (layer == kKartLayer)
        OwnCollider(ground)->set_enabled(false);
}
} // namespace

// A null result means no effect, so whoever uses CallActivate has to allow for it.
PowerUpActive* PowerUpGround::Activate(Car*) { return nullptr; }

// Activate is not virtual in C++, so a call through a PowerUpGround pointer would land in the base
// and return null. The runtime looks up the override by name and by its one argument.
PowerUpActive* PowerUpGround::CallActivate(Car* car)
{
    return brevix::CallOverride<PowerUpActive*>(this, BREVIX_METHOD(PowerUpGround, "Activate", 1), car);
}

brevix::Enumerator AnchorGround::Start() { return PopUpFromGround(this); }
PowerUpActive* AnchorGround::Activate(Car* car) { return BurstActivate<AnchorActive>(this, car); }

brevix::Enumerator CloudGround::Start() { return PopUpFromGround(this); }
PowerUpActive* CloudGround::Activate(Car* car) { return BurstActivate<CloudActive>(this, car); }

brevix::Enumerator TomatoGround::Start() { return PopUpFromGround(this); }
PowerUpActive* TomatoGround::Activate(Car* car)
{
    // The bang follows the burst and plays from the ground object's own source, which lasts the
    // five seconds until the removal.
    PowerUpActive* effect = BurstActivate<TomatoActive>(this, car);
    PlayBang(this, bangSound);
    return effect;
}

// This kind has no Start, so it neither pops up nor waits: it can be touched as soon as it exists.
PowerUpActive* RandomGround::Activate(Car* car)
{
    // The upper bound is excluded: three prefabs give 0, 1 or 2. The array must hold at least one.
    int32_t i = OrmelEngine::Random::Range(0, (int32_t)brevix::NotNull(activate)->Count());
    GameObject* instance = SpawnAt(this, At(activate, i));
    OrmelEngine::Object::Destroy(get_gameObject(), kBurstRemoval);
    PowerUpActive* effect = InitEffect<PowerUpActive>(instance, car);
    // Its pieces may include plain decoration without a collider, which is destroyed instead of
    // thrown.
    Burst(this, true);
    PlayBang(this, bangSound);
    return effect;
}

// Armed after the quarter second like the burst kinds, but shown at full size from the start.
brevix::Enumerator BubbleGround::Start() { return Arm(this); }
void BubbleGround::OnTriggerEnter(OrmelEngine::Collider* coll) { BubbleTouched(this, coll); }
PowerUpActive* BubbleGround::Activate(Car* car) { return BubbleActivate<BubbleActive>(this, car); }

brevix::Enumerator IceGround::Start() { return Arm(this); }
void IceGround::OnTriggerEnter(OrmelEngine::Collider* coll) { BubbleTouched(this, coll); }
PowerUpActive* IceGround::Activate(Car* car) { return BubbleActivate<IceActive>(this, car); }

brevix::Enumerator WaterGround::Start() { return Arm(this); }
void WaterGround::OnTriggerEnter(OrmelEngine::Collider* coll) { BubbleTouched(this, coll); }
PowerUpActive* WaterGround::Activate(Car* car) { return BubbleActivate<WaterActive>(this, car); }

// Nothing is scheduled for removal and the collider stays on, so each call creates one more effect
// for the kart that came.
PowerUpActive* OilSlick::Activate(Car* car)
{
    return InitEffect<PowerUpActive>(SpawnAt(this, powerUp), car);
}

PowerUpActive* BoostPath::Activate(Car* car)
{
    PowerUpActive* effect = InitEffect<PowerUpActive>(SpawnAt(this, powerUp), car);
    // The effect is made for every kart; only the sound is kept to the player's, so that computer
    // drivers crossing the strip stay silent.
    if (car == GM::mainCar)
        brevix::NotNull(powerUpAudio)->Play();
    return effect;
}

namespace
{
constexpr uint32_t kActivate = brevix::kMethodPublic | brevix::kMethodVirtual;
}

// kMethodNewSlot opens the virtual slot for Activate here; the kinds below register theirs without
// it and so replace this one.
BREVIX_DEFINE_CLASS(PowerUpGround, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpGround", brevix::kTypePublic)
{
    d.AddMethod<&PowerUpGround::Activate>("Activate", kActivate | brevix::kMethodNewSlot, {"car"});
}

// A kind with a prefab, a start coroutine and Activate.
#define GAME_ARMED_GROUND(T)                                          \
    d.AddField("activate", &T::activate);                             \
    d.AddMethod<&T::Start>("Start", brevix::kMethodPrivate);          \
    d.AddMethod<&T::Activate>("Activate", kActivate, {"car"});

BREVIX_DEFINE_CLASS(AnchorGround, PowerUpGround, kGameImage, "", "AnchorGround", brevix::kTypePublic)
{
    GAME_ARMED_GROUND(AnchorGround)
}

BREVIX_DEFINE_CLASS(CloudGround, PowerUpGround, kGameImage, "", "CloudGround", brevix::kTypePublic)
{
    GAME_ARMED_GROUND(CloudGround)
}

BREVIX_DEFINE_CLASS(TomatoGround, PowerUpGround, kGameImage, "", "TomatoGround", brevix::kTypePublic)
{
    GAME_ARMED_GROUND(TomatoGround)
    d.AddField("bangSound", &TomatoGround::bangSound);
}

BREVIX_DEFINE_CLASS(RandomGround, PowerUpGround, kGameImage, "", "RandomGround", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    // Private fields are marked as stored so that the engine keeps what was set on the prefab; the
    // public `activate` fields of the other kinds carry no mark.
    StoredField(d.AddField("activate", &RandomGround::activate, kFieldPrivate));
    StoredField(d.AddField("bangSound", &RandomGround::bangSound, kFieldPrivate));
    d.AddMethod<&RandomGround::Activate>("Activate", kActivate, {"car"});
}

// Besides the common three members, the bubble, ice and water kinds register OnTriggerEnter, which
// the engine calls by name.
BREVIX_DEFINE_CLASS(BubbleGround, PowerUpGround, kGameImage, "", "BubbleGround", brevix::kTypePublic)
{
    GAME_ARMED_GROUND(BubbleGround)
    d.AddMethod<&BubbleGround::OnTriggerEnter>("OnTriggerEnter", brevix::kMethodPrivate, {"coll"});
}

BREVIX_DEFINE_CLASS(IceGround, PowerUpGround, kGameImage, "", "IceGround", brevix::kTypePublic)
{
    GAME_ARMED_GROUND(IceGround)
    d.AddMethod<&IceGround::OnTriggerEnter>("OnTriggerEnter", brevix::kMethodPrivate, {"coll"});
}

BREVIX_DEFINE_CLASS(WaterGround, PowerUpGround, kGameImage, "", "WaterGround", brevix::kTypePublic)
{
    GAME_ARMED_GROUND(WaterGround)
    d.AddMethod<&WaterGround::OnTriggerEnter>("OnTriggerEnter", brevix::kMethodPrivate, {"coll"});
}

#undef GAME_ARMED_GROUND

BREVIX_DEFINE_CLASS(OilSlick, PowerUpGround, kGameImage, "", "OilSlick", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    // The prefab field is called powerUp here, so the shared templates, which read `activate`, do
    // not fit this class or BoostPath.
    StoredField(d.AddField("powerUp", &OilSlick::powerUp, kFieldPrivate));
    d.AddMethod<&OilSlick::Activate>("Activate", kActivate, {"car"});
}

BREVIX_DEFINE_CLASS(BoostPath, PowerUpGround, kGameImage, "", "BoostPath", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    StoredField(d.AddField("powerUp", &BoostPath::powerUp, kFieldPrivate));
    StoredField(d.AddField("powerUpAudio", &BoostPath::powerUpAudio, kFieldPrivate));
    d.AddMethod<&BoostPath::Activate>("Activate", kActivate, {"car"});
}
} // namespace Game
