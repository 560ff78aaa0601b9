/*
 * Keeps one visible wheel matched to its physics wheel and gives it skid pieces, a skid sound and
 * particles. Start copies GM's effect prefabs and sets CalculatePos repeating; that probe reads
 * the ground under the collider and leaves a target height in destY, the current skid piece in
 * tire and the running emitter in activeEffect. LateUpdate uses all three every frame, which is
 * why the probe clears the pointers whenever it lets a piece or emitter go. WheelGroundSound only
 * reads the grounded flag.
 */
#include "game/race/WheelSincronize.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/race/GM.h"
#include "game/race/SkidMarks.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::GameObject;
using OrmelEngine::Mathf;
using OrmelEngine::ParticleEmitter;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
void SetEnergies(ParticleEmitter* emitter, float minimum, float maximum)
{
    emitter->set_minEnergy(minimum);
    emitter->set_maxEnergy(maximum);
}

// The prefab's own emitter, and a copy of the prefab whose emitter starts switched off.
void MakeEmitter(GameObject* prefab, ParticleEmitter*& copy, ParticleEmitter*& original)
{
    // The base energies are read from the prefab, which this code never alters; only the copy's
    // are set. Each probe can so scale from the same figures without the factors piling up. GM's
    // effects must be in place before Start runs.
    original = brevix::NotNull(brevix::NotNull(prefab)->GetComponent<ParticleEmitter>());
    auto* made = OrmelEngine::StrictCast<GameObject>(OrmelEngine::Object::Instantiate(prefab));
    copy = brevix::NotNull(brevix::NotNull(made)->GetComponent<ParticleEmitter>());
    copy->set_emit(false);
}
} // namespace

void WheelSincronize::ctor()
{
    BrevixBehaviour::ctor();
    slipDist = 0.4f;
    slipSize = 0.05f;
}

void WheelSincronize::Awake()
{
    hit = OrmelEngine::WheelHit{};
    thisTransform = get_transform();
    brevix::NotNull(GetComponent<OrmelEngine::AudioSource>())->set_enabled(false);
    // Offset from the wheel's centre to just above the ground, along the world's down and not the
    // kart's: a radius of 0.4 gives 0.36 below the centre.
    skidmarkDist = Vector3{0.0f, -1.0f, 0.0f} * 0.9f * brevix::NotNull(CorrespondingCollider)->get_radius();
    // Kept because LateUpdate goes on rewriting the local height; the airborne branch of the probe
    // measures from this one.
    initY = thisTransform->get_localPosition().y;
}

void WheelSincronize::Start()
{
    MakeEmitter(GM::effectAsphalt, effectAsphalt, oEffectAsphalt);
    MakeEmitter(GM::effectDirt, effectDirt, oEffectDirt);
    MakeEmitter(GM::effectWood, effectWood, oEffectWood);
    MakeEmitter(GM::effectWater, effectWater, oEffectWater);
    lastPosition = thisTransform->get_position();
    // The first probe comes one full interval after lastPosition is taken, so its speed is
    // measured over the right time.
    InvokeRepeating(brevix::Intern(u"CalculatePos"), kProbeInterval, kProbeInterval);
    // A fixed step of 0.02 s gives 0.2.
    pass = OrmelEngine::Time::get_fixedDeltaTime() / kProbeInterval;
}

void WheelSincronize::CalculatePos()
{
    Vector3 position = thisTransform->get_position();
    // Speed comes from the distance covered since the last probe: 2 units in 0.1 s are 20 a
    // second, and with a maxVel of 40 the ratio is 0.5.
    float speed = ((position - lastPosition) / kProbeInterval).get_magnitude();
    lastPosition = position;
    float ratio = Mathf::Clamp(speed / GM::maxVel, -1.0f, 1.0f);
    OrmelEngine::AudioSource* audio = brevix::NotNull(GetComponent<OrmelEngine::AudioSource>());
    OrmelEngine::WheelCollider* collider = brevix::NotNull(CorrespondingCollider);
    // At most one of the four copies is active: the outgoing one stops emitting before the new one
    // replaces it, and passing the same emitter again leaves it running.
    auto switchTo = [this](ParticleEmitter* emitter) {
        if (activeEffect != nullptr && activeEffect != emitter)
            activeEffect->set_emit(false);
        activeEffect = emitter;
    };
    // Forgetting the piece also stops LateUpdate from dragging it along; without a piece this does
    // nothing.
    auto release = [this] {
        if (tire != nullptr)
            tire->Release();
        tire = nullptr;
    };

    _isGrounded = collider->GetGroundHit(hit);
    float localY = thisTransform->get_localPosition().y;
    destY = localY;
    GameObject* pending = nullptr;
    if (_isGrounded)
    {
        // d is the height of the wheel's centre above the contact along the collider's up axis. At
        // rest on the ground it equals the radius: with a radius of 0.4 and d of 0.5 the wheel
        // floats 0.1 too high, and destY comes out 0.1 below localY.
        float d = Vector3::Dot(position - hit.m_Point, collider->get_transform()->get_up());
        destY = localY - (d - collider->get_radius());
        float slip = std::fabs(hit.m_SidewaysSlip);
        OrmelEngine::Collider* ground = brevix::NotNull(hit.m_Collider);
        if (slip > 1.0f)
        {
            // lastSlipPos is renewed at every sliding probe, so in a steady slide this is the
            // distance of one probe: with slipDist 0.4, more than 4 units a second lays a new
            // piece each time, and a slower slide keeps dragging the same one.
            if (Vector3::Distance(hit.m_Point, lastSlipPos) > slipDist || tire == nullptr)
            {
                // Made where the prefab stands and kept inactive until the probe is over.
                pending = OrmelEngine::StrictCast<GameObject>(OrmelEngine::Object::Instantiate(brevix::NotNull(SlipPrefab)));
                brevix::NotNull(pending)->SetActive(false);
                // The old piece is let go before tire is overwritten, or it would never get its
                // Release.
                release();
                tire = brevix::NotNull(pending->GetComponent<Skidmark>());
                tire->set_scale(slipSize);
            }
            lastSlipPos = hit.m_Point;
            audio->set_enabled(true);
            audio->set_time(OrmelEngine::Random::Range(0.0f, brevix::NotNull(audio->get_clip())->get_length()));
            audio->Play();

            float factor = 0.25f;
            ParticleEmitter* chosen = nullptr;
            if (HasTag(ground, u"RM") || HasTag(ground, u"RA"))
            {
                chosen = effectAsphalt;
                chosen->set_emit(true);
                // Asphalt grows with the square of the slip rather than with speed: a slip of 2
                // turns a prefab energy of 0.5 into 2.
                SetEnergies(chosen, Mathf::Clamp(slip * slip * oEffectAsphalt->get_minEnergy(), 0.0f, 20.0f),
                            Mathf::Clamp(slip * slip * oEffectAsphalt->get_maxEnergy(), 0.0f, 20.0f));
                factor = 0.5f;
            }
            else if (HasTag(ground, u"RD") || HasTag(ground, u"RW"))
            {
                bool dirt = HasTag(ground, u"RD");
                chosen = dirt ? effectDirt : effectWood;
                ParticleEmitter* base = dirt ? oEffectDirt : oEffectWood;
                chosen->set_emit(true);
                SetEnergies(chosen, ratio * base->get_minEnergy(), ratio * base->get_maxEnergy());
                factor = dirt ? 0.01f : 0.1f;
            }
            else if (HasTag(ground, u"WR"))
            {
                chosen = effectWater;
                // Water does not emit steadily: emission stays off and Emit is called once a
                // probe.
                chosen->set_emit(false);
                SetEnergies(chosen, ratio * oEffectWater->get_minEnergy(), ratio * oEffectWater->get_maxEnergy());
                chosen->Emit();
                factor = 0.0f;
            }
            if (chosen != nullptr)
            {
                switchTo(chosen);
                chosen->get_transform()->set_position(position + skidmarkDist);
            }
            // Only the slip beyond the threshold is heard: a slip of 2 on RM gives 1 * 0.5 * 0.5 =
            // 0.25 before the two volume settings, while the factor of 0 on WR mutes it.
            audio->set_volume((slip - 1.0f) * factor * 0.5f * SoundEffectInGame::get_Volume() *
                              SoundEffectsStatic::get_Volume());
        }
        else if (HasTag(ground, u"WR"))
        {
            // A rolling wheel works only water and dirt, at half the energies of a sliding one.
            switchTo(effectWater);
            effectWater->set_emit(false);
            SetEnergies(effectWater, ratio * oEffectWater->get_minEnergy() * 0.5f,
                        ratio * oEffectWater->get_maxEnergy() * 0.5f);
            effectWater->Emit();
        }
        else if (HasTag(ground, u"RD"))
        {
            switchTo(effectDirt);
            effectDirt->set_emit(true);
            SetEnergies(effectDirt, ratio * oEffectDirt->get_minEnergy() * 0.5f,
                        ratio * oEffectDirt->get_maxEnergy() * 0.5f);
        }
    }
    else
    {
        if (audio->get_enabled())
            audio->set_enabled(false);
        // In the air the wheel hangs at the suspension's full reach: initY 0.3 with a suspension
        // distance of 0.2 gives 0.1.
        destY = initY - collider->get_suspensionDistance();
        release();
        if (activeEffect != nullptr)
            activeEffect->set_emit(false);
        activeEffect = nullptr;
    }

    if (pending != nullptr)
        pending->SetActive(true);
    // A mark ends once the wheel has left the place it last slid.
    if (tire != nullptr && Vector3::Distance(hit.m_Point, lastSlipPos) > slipDist)
    {
        // Reached only by a wheel that no longer slides but still touches the ground: a sliding
        // probe has just made the distance zero, and the airborne branch has already cleared tire.
        release();
        if (activeEffect != nullptr)
            activeEffect->set_emit(false);
        activeEffect = nullptr;
    }
    passCount = 0;
}

void WheelSincronize::LateUpdate()
{
    Vector3 contact = thisTransform->get_position() + skidmarkDist;
    if (tire != nullptr)
        tire->get_transform()->set_position(contact);
    if (activeEffect != nullptr)
        activeEffect->get_transform()->set_position(contact);
    // Each frame since the probe moves a larger share of the way: between probes the wheel
    // goes past its height, as it always did.
    ++passCount;
    Vector3 local = thisTransform->get_localPosition();
    // The share is of the gap still left: with pass 0.2 a gap of 1 becomes 0.8, then 0.48, then
    // 0.192.
    local.y += (destY - local.y) * pass * (float)passCount;
    thisTransform->set_localPosition(local);
    OrmelEngine::WheelCollider* collider = brevix::NotNull(CorrespondingCollider);
    thisTransform->set_rotation(collider->get_transform()->get_rotation() *
                                OrmelEngine::Quaternion::Euler(rotationValue, _steerAngle, 270.0f));
    // One revolution a minute is 360 / 60 = 6 degrees a second: 100 rpm over a 0.02 s frame adds
    // 12 degrees, shown from the next frame on.
    rotationValue += collider->get_rpm() * 6.0f * OrmelEngine::Time::get_deltaTime();
}

void WheelGroundSound::Awake()
{
    wheel = GetComponent<WheelSincronize>();
    source = GetComponent<OrmelEngine::AudioSource>();
}

void WheelGroundSound::Update()
{
    OrmelEngine::AudioSource* audio = brevix::NotNull(source);
    if (brevix::NotNull(wheel)->get_isGrounded())
    {
        // The isPlaying test keeps Play from being called again every frame on the ground; a
        // source without a clip is left alone.
        if (!audio->get_isPlaying() && OrmelEngine::Object::op_Implicit(audio->get_clip()))
            audio->Play();
    }
    else if (audio->get_isPlaying())
        audio->Pause();
}

BREVIX_DEFINE_CLASS(WheelSincronize, OrmelEngine::BrevixBehaviour, kGameImage, "", "WheelSincronize",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = WheelSincronize;
    d.AddField("CorrespondingCollider", &Self::CorrespondingCollider);
    d.AddField("SlipPrefab", &Self::SlipPrefab);
    d.AddField("rotationValue", &Self::rotationValue);
    d.AddField("slipDist", &Self::slipDist, kFieldPrivate);
    d.AddField("slipSize", &Self::slipSize, kFieldPrivate);
    d.AddField("hit", &Self::hit);
    d.AddField("effectAsphalt", &Self::effectAsphalt, kFieldPrivate);
    d.AddField("effectDirt", &Self::effectDirt, kFieldPrivate);
    d.AddField("effectWood", &Self::effectWood, kFieldPrivate);
    d.AddField("effectWater", &Self::effectWater, kFieldPrivate);
    d.AddField("oEffectAsphalt", &Self::oEffectAsphalt, kFieldPrivate);
    d.AddField("oEffectDirt", &Self::oEffectDirt, kFieldPrivate);
    d.AddField("oEffectWood", &Self::oEffectWood, kFieldPrivate);
    d.AddField("oEffectWater", &Self::oEffectWater, kFieldPrivate);
    d.AddField("activeEffect", &Self::activeEffect, kFieldPrivate);
    d.AddField("thisTransform", &Self::thisTransform, kFieldPrivate);
    d.AddField("lastPosition", &Self::lastPosition, kFieldPrivate);
    d.AddField("lastSlipPos", &Self::lastSlipPos, kFieldPrivate);
    d.AddField("skidmarkDist", &Self::skidmarkDist, kFieldPrivate);
    d.AddField("tire", &Self::tire, kFieldPrivate);
    d.AddField("initY", &Self::initY, kFieldPrivate);
    d.AddField("destY", &Self::destY, kFieldPrivate);
    d.AddField("pass", &Self::pass, kFieldPrivate);
    d.AddField("passCount", &Self::passCount, kFieldPrivate);
    d.AddField("isGrounded", &Self::_isGrounded, kFieldPrivate);
    d.AddField("steerAngle", &Self::_steerAngle, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    // The name must stay the same as the string Start gives InvokeRepeating.
    d.AddMethod<&Self::CalculatePos>("CalculatePos");
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_isGrounded>("get_isGrounded", kProperty);
    d.AddMethod<&Self::get_steerAngle>("get_steerAngle", kProperty);
    d.AddMethod<&Self::set_steerAngle>("set_steerAngle", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(WheelGroundSound, OrmelEngine::BrevixBehaviour, kGameImage, "", "WheelGroundSound",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("wheel", &WheelGroundSound::wheel, kFieldPrivate);
    d.AddField("source", &WheelGroundSound::source, kFieldPrivate);
    d.AddMethod<&WheelGroundSound::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&WheelGroundSound::Update>("Update", kMethodPrivate);
}
} // namespace Game
