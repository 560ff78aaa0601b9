/*
 * Turns each kind's row of constants into a descriptor on the effect, then puts the effect's
 * object and screen overlay in place. InitPowerUp comes first in every kind: it fills the
 * descriptor and, in the kinds with a kart field, stores the kart that the frame updates and
 * endings read later. Most kinds go through Prepare and AttachTo and end in EndWithOverlay; the
 * anchor, the boost and the magnet fill their descriptor directly and raise no overlay. The
 * overlay events are shared through GM and are meant for the player's kart alone. The class
 * definitions at the end register fields and methods under the names the script runtime uses.
 */
#include "game/race/PowerUpEffects.h"

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
using OrmelEngine::Quaternion;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
// What each kind does to the kart: one row of the effects' table.
struct EffectValues
{
    float time;
    // 1 in the rows that leave speed alone; the lowest is the water's 0.1.
    float maxVel;
    float drift;
    // 2 only in the doubler's row.
    int32_t coinMultipliter;
    bool damage;
    bool turbo;
    // True in the seven damaging rows and the boost; false for the doubler, the magnet and the
    // shield.
    bool removable;
    // True for the boost alone.
    bool remover;
    // 0 for none.
    int32_t overlay;
};

// The rows are filled by position, so a field added to or moved within EffectValues shifts the
// values of every row. This one reads: time 5, maxVel 0.5, drift 1, one coin per coin, damage, no
// turbo, removable, no remover, no overlay.
constexpr EffectValues kAnchor{5.0f, 0.5f, 1.0f, 1, true, false, true, false, 0};
constexpr EffectValues kBoost{2.0f, 1.0f, 1.0f, 1, false, true, true, true, 0};
constexpr EffectValues kBubble{2.0f, 0.2f, 1.0f, 1, true, false, true, false, 8};
constexpr EffectValues kCloud{5.0f, 0.9f, 1.0f, 1, true, false, true, false, 1};
constexpr EffectValues kDouble{10.0f, 1.0f, 1.0f, 2, false, false, false, false, 6};
// The one row with no drift at all; maxVel stays at 1, so the ice acts through drift and the
// damage flag.
constexpr EffectValues kIce{2.0f, 1.0f, 0.0f, 1, true, false, true, false, 2};
constexpr EffectValues kMagnet{10.0f, 1.0f, 1.0f, 1, false, false, false, false, 0};
constexpr EffectValues kOil{2.0f, 0.8f, 1.0f, 1, true, false, true, false, 4};
constexpr EffectValues kShield{10.0f, 1.0f, 1.0f, 1, false, false, false, false, 5};
constexpr EffectValues kTomato{5.0f, 0.9f, 1.0f, 1, true, false, true, false, 3};
constexpr EffectValues kWater{2.0f, 0.1f, 1.0f, 1, true, false, true, false, 7};

// The grip a cloud or a tomato leaves a kart that shows no overlay.
constexpr float kGripWithoutOverlay = 0.4f;

// A new descriptor of the row's values, or `kept` filled as a new one would be: every field
// cleared, the constructor's defaults, then the row's.
EffectDescriptor* Describe(const EffectValues& values, EffectDescriptor* kept = nullptr)
{
    EffectDescriptor* descriptor = kept;
    if (descriptor == nullptr)
        descriptor = NewObject<EffectDescriptor>();
    else
    {
        // backVel, backDrift and the two frictions have no column in the row, so a reused
        // descriptor would otherwise carry over what was written to them during its last use.
        descriptor->backVel = 0.0f;
        descriptor->time = 0.0f;
        descriptor->backDrift = 0.0f;
        descriptor->frontFriction = 0.0f;
        descriptor->forwardFriction = 0.0f;
        descriptor->damage = false;
        descriptor->turbo = false;
        descriptor->remover = false;
        descriptor->removable = false;
        descriptor->ctor();
    }
    // The row comes last, so it wins over the constructor's defaults. The overlay number is not
    // copied; Prepare and the endings take it from the row. Callers may change the descriptor
    // afterwards, as the cloud and the tomato do with drift, without touching the shared row.
    descriptor->time = values.time;
    descriptor->maxVel = values.maxVel;
    descriptor->drift = values.drift;
    descriptor->coinMultipliter = values.coinMultipliter;
    descriptor->damage = values.damage;
    descriptor->turbo = values.turbo;
    descriptor->removable = values.removable;
    descriptor->remover = values.remover;
    return descriptor;
}

// The kart, the descriptor and the overlay, the steps every kind that keeps its kart takes;
// answers whether the overlay was raised, that is whether the kart is the player's and still
// racing.
template <class T>
bool Prepare(T* effect, Car* car, const EffectValues& values)
{
    // Stored for every kart, not only the player's: the endings compare it with GM::mainCar and
    // the water's Update moves it.
    effect->c = car;
    // An effect of the pool taken again (not started since) fills the descriptor its last
    // initialisation made: nothing holds that one since the effect ended.
    EffectDescriptor* kept = effect->EndEffect == nullptr ? effect->ownDescriptor : nullptr;
    // ownDescriptor remembers the object made here, so that the next initialisation can find it
    // for reuse even if descriptor has been pointed elsewhere.
    effect->descriptor = effect->ownDescriptor = Describe(values, kept);
    // The kart is compared first, so finishedRace is read only for the player's kart. A player who
    // has crossed the line counts as having no overlay, just like a computer driver.
    bool overlay = car == GM::mainCar && !brevix::NotNull(car)->finishedRace;
    if (overlay)
        Raise(GM::ActivatePowerUpEffect, values.overlay);
    return overlay;
}

// The effect's object under the kart, at the local position.
void AttachTo(PowerUpActive* effect, Car* car, Vector3 localPosition)
{
    // The parent is set before the position, so the offset is measured from the kart and the
    // object travels with it. In the other order the offset would be taken against the former
    // parent.
    Transform* self = effect->get_transform();
    self->set_parent(brevix::NotNull(car)->get_transform());
    self->set_localPosition(localPosition);
}

// The ending of the kinds with an overlay: the base's ending, then the overlay goes off on the
// player's kart, whether or not it was on.
template <class T>
void EndWithOverlay(T* effect, int32_t overlay)
{
    // The qualified name picks the base's ending. A plain DestroyEffect() would find T's own,
    // which calls this function again without end.
    effect->PowerUpActive::DestroyEffect();
    if (effect->c == GM::mainCar)
        Raise(GM::DeactivatePowerUpEffect, overlay);
}

// The tomato turns its overlay off before its object goes, however it ends.
void EndTomato(TomatoActive* tomato)
{
    // The tomato does not go through the base's DestroyEffect: it raises EndEffect, stops its
    // coroutines and destroys its object here, with the overlay event placed before the
    // destruction. Both of its endings lead here.
    Raise(tomato->EndEffect);
    tomato->StopAllCoroutines();
    if (tomato->c == GM::mainCar)
        Raise(GM::DeactivatePowerUpEffect, kTomato.overlay);
    OrmelEngine::Object::Destroy(tomato->get_gameObject());
}

constexpr Vector3 kAboveKart{0.0f, 0.35f, 0.0f};
} // namespace

// The anchor has no field for the kart and is not parented to it: it takes the kart's position
// once, and from then on only the joint ties the two together.
void AnchorActive::InitPowerUp(Car* car)
{
    descriptor = Describe(kAnchor);
    Transform* kart = brevix::NotNull(car)->get_transform();
    Transform* self = get_transform();
    self->set_position(kart->get_position());
    Vector3 own = self->get_eulerAngles();
    // Only the heading comes from the kart; the tilt about x and z stays the object's own. A kart
    // heading 90 degrees gives an anchor heading 270.
    self->set_eulerAngles(Vector3{own.x, kart->get_eulerAngles().y + 180.0f, own.z});
    // Connected last, when the anchor already has its final pose beside the kart. The object needs
    // a HingeJoint for this.
    brevix::NotNull(GetComponent<OrmelEngine::HingeJoint>())
        ->set_connectedBody(car->GetComponent<OrmelEngine::Rigidbody>());
}

void AnchorActive::CompleteDestroyAnimation()
{
    OrmelEngine::Debug::Log(brevix::Intern(u"Destroy HHHHH"));
}

// The kart is not used: the object stays where it was created, and the whole effect lies in the
// descriptor with its turbo and remover flags.
void BoostActive::InitPowerUp(Car*)
{
    descriptor = Describe(kBoost);
}

void BubbleActive::InitPowerUp(Car* car)
{
    Prepare(this, car, kBubble);
    AttachTo(this, car, kAboveKart);
}

void BubbleActive::DestroyEffect() { EndWithOverlay(this, kBubble.overlay); }

void CloudActive::InitPowerUp(Car* car)
{
    // Prepare has just written the row's drift of 1, so this has to follow it. A computer driver
    // ends up with 0.4, while the player still racing keeps 1 and gets the overlay instead.
    if (!Prepare(this, car, kCloud))
        descriptor->drift = kGripWithoutOverlay;
    Vector3 up = car->get_transform()->get_up();
    AttachTo(this, car, up * 0.75f);
    // Relative to the kart, as the parent is already set: the cloud stays turned half round to it
    // through every bend.
    get_transform()->set_localEulerAngles(Vector3{0.0f, 180.0f, 0.0f});
}

void CloudActive::DestroyEffect() { EndWithOverlay(this, kCloud.overlay); }

void DoubleActive::InitPowerUp(Car* car)
{
    Prepare(this, car, kDouble);
    AttachTo(this, car, kAboveKart);
    // Handed to the kart last, when the descriptor is filled and the object is in place.
    car->AddPowerUpEffect(this);
}

void DoubleActive::DestroyEffect() { EndWithOverlay(this, kDouble.overlay); }

void IceActive::InitPowerUp(Car* car)
{
    Prepare(this, car, kIce);
    AttachTo(this, car, Vector3{0.0f, 0.0f, 0.0f});
    // 270 degrees about x is the same as -90: the model is tipped a quarter turn and sits at the
    // kart's own origin.
    get_transform()->set_localRotation(Quaternion::Euler(270.0f, 0.0f, 0.0f));
}

void IceActive::DestroyEffect() { EndWithOverlay(this, kIce.overlay); }

void MagnetActive::InitPowerUp(Car* car)
{
    // Leaves before anything is stored, so on another kart c, tar and the descriptor are not set
    // and the kart's list of effects is not touched.
    if (car != GM::mainCar)
    {
        OrmelEngine::Object::Destroy(get_gameObject());
        return;
    }
    c = car;
    descriptor = Describe(kMagnet);
    // The magnet follows this transform in Update instead of being parented, which lets its
    // rotation trail behind the kart's.
    tar = car->get_transform();
    car->AddPowerUpEffect(this);
}

void MagnetActive::Update()
{
    Transform* self = get_transform();
    float dt = OrmelEngine::Time::get_deltaTime();
    // Without a target the magnet stays where it is, but its rings go on shrinking.
    if (OrmelEngine::Object::op_Implicit(tar))
    {
        self->set_position(tar->get_position());
        // The position is copied exactly while the rotation closes only a share dt of the gap: at
        // 0.02 s a frame, 2 percent of the remaining turn.
        self->set_rotation(Quaternion::Lerp(self->get_rotation(), tar->get_rotation(), dt));
    }
    for (int32_t i = 0; i < self->get_childCount(); ++i)
    {
        Transform* ring = self->GetChild(i);
        // A ring that has shrunk below a tenth starts again at full size, which keeps the pulse
        // going.
        if (ring->get_localScale().x < 0.1f)
            ring->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
        // The speed is drawn anew for each ring and frame and may be negative. With dt 0.02 a draw
        // of 2 takes 0.04 off the scale and a draw of -0.5 adds 0.01; the mean of 0.75 a second
        // brings a ring from 1 to 0.1 in about 1.2 s.
        ring->set_localScale(ring->get_localScale() - Vector3{1.0f, 1.0f, 1.0f} * dt * OrmelEngine::Random::Range(-0.5f, 2.0f));
        OrmelEngine::Renderer* renderer = brevix::NotNull(ring->GetComponent<OrmelEngine::Renderer>());
        // The rim follows the ring's size: 0 at full scale, 1.8 at a scale of 0.1.
        brevix::NotNull(renderer->get_material())
            ->SetFloat(brevix::Intern(u"_RimPower"), (1.0f - ring->get_localScale().x) * 2.0f);
    }
}

void MagnetActive::OnTriggerStay(OrmelEngine::Collider* other)
{
    // Matched by the exact name, so a pickup whose object is called anything else is left alone.
    std::u16string_view name = brevix::NotNull(brevix::NotNull(other)->get_name())->View();
    if (name != u"Coin" && name != u"Coin(Clone)" && name != u"diamond_ZV" && name != u"diamond_ZV(Clone)")
        return;
    Transform* item = other->get_transform();
    // Points from the item to the magnet. At a distance of 1 and dt 0.02 the step is 1.25 * 0.02 *
    // 5 = 0.125 units; at a distance of 2 it is only 0.025.
    Vector3 d = get_transform()->get_position() - item->get_position();
    // Not clamped: beyond 2.25 units the pull turns into a push.
    item->set_position(item->get_position() +
                       d.get_normalized() * (2.25f - d.get_magnitude()) * OrmelEngine::Time::get_deltaTime() * 5.0f);
}

// Not attached to the kart: the object stays where it was created, and only the descriptor and the
// overlay reach the kart.
void OilActive::InitPowerUp(Car* car)
{
    Prepare(this, car, kOil);
}

void OilActive::DestroyEffect() { EndWithOverlay(this, kOil.overlay); }

// The row is neutral (speed 1, drift 1, one coin, no flags), so what this adds is overlay 5 and
// the shield's presence among the kart's effects.
void ShieldActive::InitPowerUp(Car* car)
{
    Prepare(this, car, kShield);
    AttachTo(this, car, kAboveKart);
    car->AddPowerUpEffect(this);
}

void ShieldActive::DestroyEffect() { EndWithOverlay(this, kShield.overlay); }

void TomatoActive::InitPowerUp(Car* car)
{
    if (!Prepare(this, car, kTomato))
        descriptor->drift = kGripWithoutOverlay;
    Vector3 up = car->get_transform()->get_up();
    AttachTo(this, car, up * 0.5f + Vector3{0.0f, 0.0f, 0.5f});
    get_transform()->set_localEulerAngles(Vector3{0.0f, 180.0f, 0.0f});
}

void TomatoActive::DestroyEffect() { EndTomato(this); }

// The same ending as DestroyEffect, so the overlay goes off by either route.
void TomatoActive::DestroyEffectIm() { EndTomato(this); }

void WaterActive::InitPowerUp(Car* car)
{
    Prepare(this, car, kWater);
    AttachTo(this, car, kAboveKart);
}

void WaterActive::DestroyEffect() { EndWithOverlay(this, kWater.overlay); }

void WaterActive::Update()
{
    Transform* kart = brevix::NotNull(c)->get_transform();
    // Two units a second along the world's up axis, whatever the kart's tilt: 0.04 units in a
    // frame of 0.02 s. InitPowerUp must have stored the kart before the first frame.
    kart->set_position(kart->get_position() + Vector3{0.0f, 1.0f, 0.0f} * OrmelEngine::Time::get_deltaTime() * 2.0f);
}

namespace
{
// No kMethodNewSlot: the methods take over the base's virtual slots instead of opening new ones.
constexpr uint32_t kOverride = brevix::kMethodPublic | brevix::kMethodVirtual;
}

BREVIX_DEFINE_CLASS(AnchorActive, PowerUpActive, kGameImage, "", "AnchorActive", brevix::kTypePublic)
{
    d.AddMethod<&AnchorActive::InitPowerUp>("InitPowerUp", kOverride, {"car"});
    // Registered by name because the prefab's animation event calls it that way.
    d.AddMethod<&AnchorActive::CompleteDestroyAnimation>("CompleteDestroyAnimation");
}

BREVIX_DEFINE_CLASS(BoostActive, PowerUpActive, kGameImage, "", "BoostActive", brevix::kTypePublic)
{
    d.AddMethod<&BoostActive::InitPowerUp>("InitPowerUp", kOverride, {"car"});
}

// The kinds that keep their kart: the field, the initialiser and the ending.
#define GAME_KART_EFFECT(T)                                              \
    d.AddField("c", &T::c, brevix::kFieldPrivate);                       \
    d.AddMethod<&T::InitPowerUp>("InitPowerUp", kOverride, {"car"});

BREVIX_DEFINE_CLASS(BubbleActive, PowerUpActive, kGameImage, "", "BubbleActive", brevix::kTypePublic)
{
    GAME_KART_EFFECT(BubbleActive)
    d.AddMethod<&BubbleActive::DestroyEffect>("DestroyEffect", kOverride);
}

BREVIX_DEFINE_CLASS(CloudActive, PowerUpActive, kGameImage, "", "CloudActive", brevix::kTypePublic)
{
    GAME_KART_EFFECT(CloudActive)
    d.AddMethod<&CloudActive::DestroyEffect>("DestroyEffect", kOverride);
    d.AddMethod<&CloudActive::CompleteDestroyAnimation>("CompleteDestroyAnimation");
}

BREVIX_DEFINE_CLASS(DoubleActive, PowerUpActive, kGameImage, "", "DoubleActive", brevix::kTypePublic)
{
    GAME_KART_EFFECT(DoubleActive)
    d.AddMethod<&DoubleActive::DestroyEffect>("DestroyEffect", kOverride);
}

BREVIX_DEFINE_CLASS(IceActive, PowerUpActive, kGameImage, "", "IceActive", brevix::kTypePublic)
{
    GAME_KART_EFFECT(IceActive)
    d.AddMethod<&IceActive::DestroyEffect>("DestroyEffect", kOverride);
}

BREVIX_DEFINE_CLASS(MagnetActive, PowerUpActive, kGameImage, "", "MagnetActive", brevix::kTypePublic)
{
    // No DestroyEffect is registered for the magnet, so it ends the way the base does.
    GAME_KART_EFFECT(MagnetActive)
    d.AddField("tar", &MagnetActive::tar, brevix::kFieldPrivate);
    // Update and OnTriggerStay are messages the engine sends by name; nothing in the code calls
    // them.
    d.AddMethod<&MagnetActive::Update>("Update", brevix::kMethodPrivate);
    d.AddMethod<&MagnetActive::OnTriggerStay>("OnTriggerStay", brevix::kMethodPrivate, {"other"});
}

BREVIX_DEFINE_CLASS(OilActive, PowerUpActive, kGameImage, "", "OilActive", brevix::kTypePublic)
{
    GAME_KART_EFFECT(OilActive)
    d.AddMethod<&OilActive::DestroyEffect>("DestroyEffect", kOverride);
}

BREVIX_DEFINE_CLASS(ShieldActive, PowerUpActive, kGameImage, "", "ShieldActive", brevix::kTypePublic)
{
    GAME_KART_EFFECT(ShieldActive)
    d.AddMethod<&ShieldActive::DestroyEffect>("DestroyEffect", kOverride);
}

BREVIX_DEFINE_CLASS(TomatoActive, PowerUpActive, kGameImage, "", "TomatoActive", brevix::kTypePublic)
{
    GAME_KART_EFFECT(TomatoActive)
    d.AddMethod<&TomatoActive::DestroyEffect>("DestroyEffect", kOverride);
    d.AddMethod<&TomatoActive::DestroyEffectIm>("DestroyEffectIm", kOverride);
}

BREVIX_DEFINE_CLASS(WaterActive, PowerUpActive, kGameImage, "", "WaterActive", brevix::kTypePublic)
{
    GAME_KART_EFFECT(WaterActive)
    d.AddMethod<&WaterActive::DestroyEffect>("DestroyEffect", kOverride);
    d.AddMethod<&WaterActive::Update>("Update", brevix::kMethodPrivate);
}

#undef GAME_KART_EFFECT
} // namespace Game
