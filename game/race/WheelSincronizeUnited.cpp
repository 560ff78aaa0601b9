/*
 * Moves and spins all the wheels of one kart and gives them skid pieces and surface particles.
 * Start makes one set of effects as children of the kart and sets Calculate repeating; Calculate
 * walks the wheels, leaving each a target height and perhaps a skid piece, then settles the shared
 * effect and the grounded share. Update runs every frame between probes, easing the wheels toward
 * those heights and turning them. The rocks effect stands apart, driven only by trigger contacts,
 * which also raise rocksChange.
 */
#include "game/race/WheelSincronizeUnited.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/race/GM.h"
#include "game/race/SkidMarks.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::GameObject;
using OrmelEngine::Mathf;
using OrmelEngine::ParticleSystem;
using OrmelEngine::Quaternion;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
// A copy of a surface-effect prefab as a child of the kart at the local position; its
// particle system.
ParticleSystem* MakeEffect(GameObject* prefab, Transform* kart, Vector3 localPosition)
{
    auto* copy = OrmelEngine::StrictCast<GameObject>(OrmelEngine::Object::Instantiate(prefab));
    ParticleSystem* effect = brevix::NotNull(brevix::NotNull(copy)->GetComponent<ParticleSystem>());
    Transform* transform = copy->get_transform();
    // Parent first, then position: the local position is measured from the parent, so it has to be
    // set once the kart is that parent.
    transform->set_parent(kart);
    transform->set_localPosition(localPosition);
    effect->set_enableEmission(false);
    return effect;
}

void ReleaseTire(Wheel* wheel)
{
    if (wheel->tire != nullptr)
        wheel->tire->Release();
    wheel->tire = nullptr;
}
} // namespace

// One value for all karts: counting from 0, the first kart waits one kProbeStagger before its
// first probe and the third waits three.
float WheelSincronizeUnited::startTime = 0.0f;

void Wheel::ctor()
{
    slipSize = 0.05f;
}

void WheelSincronizeUnited::ctor()
{
    BrevixBehaviour::ctor();
    slipDist = 0.4f;
}

void WheelSincronizeUnited::Start()
{
    Transform* kart = get_transform();
    lastPosition = kart->get_position();
    hit = OrmelEngine::WheelHit{};
    effectAsphalt = MakeEffect(GM::effectAsphalt, kart, Vector3{0.0f, 0.0f, 0.0f});
    // The rate is saved before any probe runs, because Calculate overwrites it; scaling the live
    // rate instead would shrink it probe after probe.
    asphaltEmissionRate = effectAsphalt->get_emissionRate();
    effectDirt = MakeEffect(GM::effectDirt, kart, Vector3{0.0f, 0.0f, 0.0f});
    dirtEmissionRate = effectDirt->get_emissionRate();
    effectWood = MakeEffect(GM::effectWood, kart, Vector3{0.0f, 0.0f, 0.0f});
    woodEmissionRate = effectWood->get_emissionRate();
    effectWater = MakeEffect(GM::effectWater, kart, Vector3{0.0f, 0.0f, 0.0f});
    waterEmissionRate = effectWater->get_emissionRate();
    // Never becomes activeEffect, so nothing Calculate does turns it off.
    rocks = MakeEffect(GM::effectRocks, kart, Vector3{0.0f, 0.0f, -0.2f});
    rocks->get_transform()->set_localEulerAngles(Vector3{-90.0f, 0.0f, 0.0f});

    for (Wheel* wheel : *brevix::NotNull(wheels))
    {
        OrmelEngine::WheelCollider* collider = brevix::NotNull(brevix::NotNull(wheel)->collider);
        wheel->initY = brevix::NotNull(wheel->gameObject)->get_localPosition().y - collider->get_suspensionDistance();
        wheel->skidmarkDist = Vector3{0.0f, -1.0f, 0.0f} * 0.9f * collider->get_radius();
    }
    // Each kart probes a little after the one made before it, so that their probes fall on
    // different frames.
    startTime += kProbeStagger;
    InvokeRepeating(brevix::Intern(u"Calculate"), startTime, kProbeInterval);
}

// The loop overwrites hit, slip and lastOnGround for each wheel, so the part after it sees the
// last wheel of the array; reordering the wheels changes which one picks the particles.
void WheelSincronizeUnited::Calculate()
{
    Transform* kart = get_transform();
    Vector3 position = kart->get_position();
    float speed = ((position - lastPosition) / kProbeInterval).get_magnitude();
    lastPosition = position;
    float ratio = Mathf::Clamp(speed / GM::maxVel, -1.0f, 1.0f);

    float onGroundCount = 0.0f;
    float slip = 0.0f;
    bool lastOnGround = false;
    int32_t count = brevix::NotNull(wheels)->Count();
    // Any one wheel lifting off or ending its mark stops the shared effect, even while others
    // touch the ground; the part after the loop may start it again in the same call.
    auto stopActiveEffect = [this] {
        if (activeEffect != nullptr)
            activeEffect->set_enableEmission(false);
        activeEffect = nullptr;
    };
    for (int32_t i = 0; i < count; ++i)
    {
        Wheel* wheel = brevix::NotNull((*wheels)[i]);
        OrmelEngine::WheelCollider* collider = brevix::NotNull(wheel->collider);
        bool onGround = collider->GetGroundHit(hit);
        Transform* visible = brevix::NotNull(wheel->gameObject);
        float localY = visible->get_localPosition().y;
        wheel->destY = localY;
        if (onGround)
        {
            onGroundCount += 1.0f;
            // Distance of the wheel's centre from the contact along the collider's up axis, equal
            // to the radius when the wheel just rests. With a radius of 0.3 and d of 0.25 the
            // wheel is 0.05 into the ground, so destY is localY + 0.05.
            float d = Vector3::Dot(visible->get_position() - hit.m_Point, collider->get_transform()->get_up());
            wheel->destY = localY - (d - collider->get_radius());
            slip = std::fabs(hit.m_SidewaysSlip);
            if (slip > 1.0f)
            {
                // In a steady slide this is the distance since the previous probe, as lastSlipPos
                // is renewed below each time. A slow slide stays within slipDist and makes no new
                // piece; a fast one makes one at each probe.
                if (Vector3::Distance(hit.m_Point, wheel->lastSlipPos) > slipDist)
                {
                    GameObject* prefab = brevix::NotNull(slipObject);
                    auto* piece = OrmelEngine::StrictCast<GameObject>(
                        OrmelEngine::Object::Instantiate(prefab, hit.m_Point, prefab->get_transform()->get_rotation()));
                    ReleaseTire(wheel);
                    wheel->tire = brevix::NotNull(brevix::NotNull(piece)->GetComponent<Skidmark>());
                    wheel->tire->set_scale(wheel->slipSize);
                }
                // Makes the distance zero for a wheel still sliding, so the ending test further
                // down cannot drop the piece just made.
                wheel->lastSlipPos = hit.m_Point;
            }
        }
        else
        {
            wheel->destY = wheel->initY - collider->get_suspensionDistance();
            ReleaseTire(wheel);
            stopActiveEffect();
        }
        // A mark ends once the wheel has left the place it last slid.
        if (wheel->tire != nullptr && Vector3::Distance(hit.m_Point, wheel->lastSlipPos) > slipDist)
        {
            // With slipDist 0.4, a wheel that grips again and rolls 0.5 past its last sliding
            // point ends its mark here.
            ReleaseTire(wheel);
            stopActiveEffect();
        }
        lastOnGround = onGround;
    }

    // The surface particles follow the last wheel, and only while it is on the ground.
    if (lastOnGround && OrmelEngine::Object::op_Implicit(hit.m_Collider))
    {
        OrmelEngine::Collider* ground = hit.m_Collider;
        ParticleSystem* chosen = nullptr;
        float baseRate = 0.0f;
        // Cleared for water, which becomes the active effect with emission off: choosing it
        // silences the effect before it while showing nothing itself.
        bool emit = true;
        if (slip > 1.0f)
        {
            if (HasTag(ground, u"RM") || HasTag(ground, u"RA"))
                chosen = effectAsphalt, baseRate = asphaltEmissionRate;
            else if (HasTag(ground, u"RD"))
                chosen = effectDirt, baseRate = dirtEmissionRate;
            else if (HasTag(ground, u"RW"))
                chosen = effectWood, baseRate = woodEmissionRate;
            else if (HasTag(ground, u"WR"))
                chosen = effectWater, baseRate = waterEmissionRate, emit = false;
        }
        else
        {
            // Without sliding only dirt sprays, at half rate; water stays quiet.
            if (HasTag(ground, u"RD"))
                chosen = effectDirt, baseRate = dirtEmissionRate * 0.5f;
            else if (HasTag(ground, u"WR"))
                chosen = effectWater, baseRate = waterEmissionRate * 0.5f, emit = false;
        }
        if (chosen != nullptr)
        {
            // The old effect has to stop here, since activeEffect is the only record of which one
            // is running.
            if (activeEffect != nullptr && activeEffect != chosen)
                activeEffect->set_enableEmission(false);
            activeEffect = chosen;
            chosen->set_enableEmission(emit);
            // Half of maxVel on a base rate of 40 gives 20, or 10 when rolling on dirt, whose base
            // was halved above.
            chosen->set_emissionRate(ratio * baseRate);
        }
    }
    // Three of four wheels down give 0.75; an empty array gives 0 rather than a division by zero.
    _grounded = count > 0 ? onGroundCount / (float)count : 0.0f;
    lastPosition = position;
}

void WheelSincronizeUnited::Update()
{
    // Built once for all the wheels: they share one steering angle and one spin, which the end of
    // this method advances from the first wheel's rpm, each laid over its own collider's rotation.
    Quaternion spin = Quaternion::Euler(rotation, _steerAngle, 270.0f);
    // Not clamped: at a frame rate below the physics rate the wheels overshoot their heights.
    float k = OrmelEngine::Time::get_deltaTime() / OrmelEngine::Time::get_fixedDeltaTime();
    for (Wheel* wheel : *brevix::NotNull(wheels))
    {
        Transform* visible = brevix::NotNull(brevix::NotNull(wheel)->gameObject);
        Vector3 local = visible->get_localPosition();
        // At 60 frames a second and a fixed step of 0.02 s, k is about 0.83, so a gap of 0.06
        // closes by 0.05 in one frame.
        local.y += (wheel->destY - local.y) * k;
        visible->set_localPosition(local);
        visible->set_rotation(brevix::NotNull(wheel->collider)->get_transform()->get_rotation() * spin);
        if (wheel->tire != nullptr)
            wheel->tire->get_transform()->set_position(visible->get_position() + wheel->skidmarkDist);
    }
    // Revolutions per minute to degrees per second.
    rotation += brevix::NotNull(At(wheels, 0))->collider->get_rpm() * 6.0f * OrmelEngine::Time::get_deltaTime();
}

void WheelSincronizeUnited::OnTriggerEnter(OrmelEngine::Collider* other)
{
    if (!HasTag(other, u"RR"))
        return;
    rocks->Play();
    rocks->set_enableEmission(true);
    Raise(rocksChange, true);
}

void WheelSincronizeUnited::OnTriggerExit(OrmelEngine::Collider* other)
{
    if (!HasTag(other, u"RR"))
        return;
    // Emission is cut but the system is not stopped, so rocks already thrown can finish their
    // flight.
    rocks->set_enableEmission(false);
    Raise(rocksChange, false);
}

// Reads the first wheel alone, which speaks for the rest as long as the torque is set through
// set_Brake, since that writes the same value to every wheel.
float WheelSincronizeUnited::get_Brake()
{
    return brevix::NotNull(brevix::NotNull(At(wheels, 0))->collider)->get_brakeTorque();
}

void WheelSincronizeUnited::set_Brake(float value)
{
    for (Wheel* wheel : *brevix::NotNull(wheels))
        brevix::NotNull(brevix::NotNull(wheel)->collider)->set_brakeTorque(value);
}

BREVIX_DEFINE_CLASS(Wheel, brevix::Object, kGameImage, "", "Wheel", brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    d.AddField("collider", &Wheel::collider);
    d.AddField("gameObject", &Wheel::gameObject);
    d.AddField("slipSize", &Wheel::slipSize);
    d.AddField("lastSlipPos", &Wheel::lastSlipPos);
    d.AddField("tire", &Wheel::tire);
    d.AddField("skidmarkDist", &Wheel::skidmarkDist);
    d.AddField("destY", &Wheel::destY);
    d.AddField("initY", &Wheel::initY);
    d.AddCtor<&Wheel::ctor>();
}

BREVIX_DEFINE_CLASS(WheelSincronizeUnited, OrmelEngine::BrevixBehaviour, kGameImage, "", "WheelSincronizeUnited",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = WheelSincronizeUnited;
    // Nothing in this code assigns wheels or slipObject, so they must come from the stored data
    // these three fields are marked for.
    StoredField(d.AddField("wheels", &Self::wheels, kFieldPrivate));
    StoredField(d.AddField("slipObject", &Self::slipObject, kFieldPrivate));
    StoredField(d.AddField("slipDist", &Self::slipDist, kFieldPrivate));
    d.AddField("rocksChange", &Self::rocksChange);
    d.AddField("hit", &Self::hit, kFieldPrivate);
    d.AddField("lastPosition", &Self::lastPosition, kFieldPrivate);
    d.AddField("effectAsphalt", &Self::effectAsphalt, kFieldPrivate);
    d.AddField("effectDirt", &Self::effectDirt, kFieldPrivate);
    d.AddField("effectWood", &Self::effectWood, kFieldPrivate);
    d.AddField("effectWater", &Self::effectWater, kFieldPrivate);
    d.AddField("asphaltEmissionRate", &Self::asphaltEmissionRate, kFieldPrivate);
    d.AddField("dirtEmissionRate", &Self::dirtEmissionRate, kFieldPrivate);
    d.AddField("woodEmissionRate", &Self::woodEmissionRate, kFieldPrivate);
    d.AddField("waterEmissionRate", &Self::waterEmissionRate, kFieldPrivate);
    d.AddField("activeEffect", &Self::activeEffect, kFieldPrivate);
    d.AddField("rocks", &Self::rocks, kFieldPrivate);
    d.AddField("rotation", &Self::rotation, kFieldPrivate);
    d.AddField("grounded", &Self::_grounded, kFieldPrivate);
    d.AddField("steerAngle", &Self::_steerAngle, kFieldPrivate);
    d.AddStaticField("startTime", &Self::startTime);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnTriggerEnter>("OnTriggerEnter", kMethodPrivate, {"other"});
    d.AddMethod<&Self::OnTriggerExit>("OnTriggerExit", kMethodPrivate, {"other"});
    // Start passes this same name to InvokeRepeating; change both together or the probe is no
    // longer found.
    d.AddMethod<&Self::Calculate>("Calculate");
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_grounded>("get_grounded", kProperty);
    d.AddMethod<&Self::get_steerAngle>("get_steerAngle", kProperty);
    d.AddMethod<&Self::set_steerAngle>("set_steerAngle", kProperty, {"value"});
    d.AddMethod<&Self::get_Brake>("get_Brake", kProperty);
    d.AddMethod<&Self::set_Brake>("set_Brake", kProperty, {"value"});
}
} // namespace Game
