// What happens to a kart through contact and power-ups: the triggers it drives through, the
// hits it takes, its two effect slots, the turbo, and holding and firing a launcher.
#include <string_view>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/PickUpEffectPool.h"
#include "game/race/PlayerAnimation.h"
#include "game/race/PopupInGame.h"
#include "game/race/PowerUpGround.h"
#include "game/race/PowerUpItems.h"
#include "game/race/PowerUpUser.h"
#include "game/race/RaceLayers.h"
#include "game/race/RaceRanking.h"
#include "game/race/VehicleManager.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Mathf;
using OrmelEngine::Vector3;

namespace
{
// Layers of what a kart collides with.
constexpr int32_t kHardObstacleLayer = 15;
constexpr int32_t kSolidGroundPowerUpLayer = 18;

// Hits faster than this play the driver's impact animation; a hard obstacle hit faster than
// kHardCollisionSpeed is reported.
constexpr float kImpactSpeed = 5.5f;
constexpr float kHardCollisionSpeed = 2.0f;
constexpr float kBounce = 7000.0f;
constexpr float kHitSlowdown = 0.75f;
constexpr float kKartHitHealth = 0.00022f;
constexpr float kHardHitHealth = 0.0011f;
constexpr float kEffectDamageHealth = 0.00044f;

// Where a launcher rides on the kart that picked it up.
constexpr Vector3 kHeldOffset{0.0f, 0.0f, -0.5f};
// How long a coin's or a diamond's pick-up effect stays.
constexpr float kPickUpEffectSeconds = 1.0f;

// The coin milestones, in the order they are examined: the wallet's total must be more than
// `total` and the saved flag 0; a milestone without a key reports the big-bank achievement.
struct Milestone
{
    int32_t total;
    const char16_t* flag;
    const char16_t* key;
    const char16_t* fallback;
};
constexpr Milestone kMilestones[] = {
    {1200, u"M1200", u"cong200",
     u"Congratulations, you got more than 1200 coins. You can buy better equipment."},
    {1600, u"M1600", u"cong600",
     u"Congratulations, you got more than 600 coins. You can buy better equipment."},
    {1900, u"M1900", u"cong900",
     u"Congratulations, you got more than 900 coins. You can buy better equipment."},
    {10000, u"M10000", nullptr, nullptr},
};
// The message pop-up's line length.
constexpr int32_t kMessageLine = 40;

void ShowMilestoneMessage(const Milestone& milestone)
{
    LocationText* entry = LocalizationManager::GetText(brevix::Intern(milestone.key));
    brevix::String* text = entry != nullptr ? entry->text : brevix::Intern(milestone.fallback);
    OrmelEngine::Font* font = nullptr;
    if (entry != nullptr && entry->font != nullptr && entry->font->length > 0)
        font = FontStore::GetFont(entry->font);
    text = StringHelper::StringBreaker(text, kMessageLine, static_cast<int32_t>(LocalizationManager::get_UseLanguage()) == LocalizationManager::kArabic);
    PopupInGame::AddMessage(text, font);
}

// At most one milestone a coin: the first one passed whose flag is not yet set.
void CheckMilestones()
{
    int32_t coins = Money::get_GameMoney();
    for (const Milestone& milestone : kMilestones)
    {
        brevix::String* flag = brevix::Intern(milestone.flag);
        if (coins <= milestone.total || GhostPrefs::GetInt(flag, 0) != 0)
            continue;
        GhostPrefs::SetInt(flag, 1);
        if (milestone.key != nullptr)
            ShowMilestoneMessage(milestone);
        else
            Money::MoneyAchievement();
        return;
    }
}

// The pick-up effect at the picked object's place, facing as the kart does, gone a second later.
void PickUpEffect(OrmelEngine::GameObject* prefab, OrmelEngine::GameObject* picked, Car* car)
{
    PickUpEffectPool::get_Instance()->Show(prefab, picked->get_transform()->get_position(),
                                           car->get_transform()->get_rotation(), kPickUpEffectSeconds);
}

// The kart's kept handler of the method, made when the kart has none yet (Awake makes both).
brevix::Action* CarHandler(Car* car, brevix::Action*& kept, const char* method)
{
    if (kept == nullptr)
        kept = Handler<brevix::Action>(Car::StaticClass(), car, method, 0);
    return kept;
}
} // namespace

void Car::OnTriggerEnter(OrmelEngine::Collider* other)
{
    std::u16string_view tag = brevix::NotNull(brevix::NotNull(other)->get_tag())->View();
    OrmelEngine::GameObject* picked = other->get_gameObject();
    if (tag == u"CP")
        Raise(GM::carInCheckpoint, this, other);
    else if (tag == u"OUT")
    {
        // A kart that never passed a checkpoint has nowhere to go back to.
        if (_currentNode == nullptr)
            return;
        RepositionAt(_currentNode->get_node());
    }
    else if (tag == u"PU")
    {
        if (OrmelEngine::Object::op_Implicit(other->GetComponent<PowerUpIten>()))
        {
            if (OrmelEngine::Object::op_Implicit(powerUp))
                powerUp->DestroyPU();
            // The share of the field ahead of the kart picks the curves' values.
            int32_t place = brevix::NotNull(GM::positionsDic)->get_Item(this);
            float t = (float)place / (float)brevix::NotNull(GM::cars)->Count();
            brevix::Array<OrmelEngine::AnimationCurve*>* chances = brevix::NotNull(GM::powerUpChances);
            float total = 0.0f;
            for (OrmelEngine::AnimationCurve* curve : *chances)
                total += brevix::NotNull(curve)->Evaluate(t);
            float r = OrmelEngine::Random::Range(0.0f, total);
            int32_t number = 0;
            float sum = 0.0f;
            for (int32_t k = 0; k < (int32_t)chances->Count(); ++k)
            {
                sum += (*chances)[k]->Evaluate(t);
                if (r < sum)
                {
                    number = k;
                    break;
                }
            }
            // Number 0 is the turbo button's: curve 0's share goes to number 1.
            if (number == 0)
                number = 1;
            powerUp = PowerUpUser::Create(number, get_transform(), kHeldOffset);
            if (this == GM::mainCar)
                Raise(GM::SetPowerUpIcon, number);
        }
    }
    else if (tag == u"PUA")
    {
        PowerUpGround* ground = other->GetComponent<PowerUpGround>();
        if (OrmelEngine::Object::op_Implicit(ground))
            AddPowerUpEffect(ground->CallActivate(this));
    }
    else if (tag == u"C")
    {
        // What the player's kart picks up once over the line is no part of its race: the end
        // screens count the race's, and the wallet holds what they count.
        if (this == GM::mainCar && !finishedRace)
        {
            _primaryCoin += coinMultiplier;
            Money::set_GameMoney(Money::get_GameMoney() + 2 * coinMultiplier);
            GhostPrefs::SetInt(brevix::Intern(u"Money"), Money::get_GameMoney());
            Raise(GM::GotCoin, picked);
            CheckMilestones();
        }
        // Any kart takes the coin off the track.
        OrmelEngine::Object::Destroy(picked);
        PickUpEffect(GM::effectCoin, picked, this);
    }
    else if (tag == u"D")
    {
        // Only the player's kart takes a diamond, and only while it races.
        if (this == GM::mainCar && !finishedRace)
        {
            _secondaryCoin += 1;
            Money::set_GameDiamonds(Money::get_GameDiamonds() + 2);
            Raise(_gotSecondaryCoin, 1, picked);
            OrmelEngine::Object::Destroy(picked);
            PickUpEffect(GM::effectDiamond, picked, this);
        }
    }

    if (ai || GM::FarCamZoom == nullptr)
        return;
    if (tag == u"CZI")
        Raise(GM::FarCamZoom, Zoom::close);
    else if (tag == u"CZO")
        Raise(GM::FarCamZoom, Zoom::far);
    else if (tag == u"CZN")
        Raise(GM::FarCamZoom, Zoom::normal);
}

void Car::OnCollisionEnter(OrmelEngine::Collision* collision)
{
    OrmelEngine::GameObject* other = brevix::NotNull(collision)->get_gameObject();
    int32_t layer = other->get_layer();
    brevix::Array<OrmelEngine::ContactPoint>* contacts = collision->get_contacts();
    bool touched = contacts != nullptr && contacts->Count() > 0;
    float speed = collision->get_relativeVelocity().get_magnitude();
    bool impact = speed > kImpactSpeed && OrmelEngine::Object::op_Implicit(animationController) && touched;
    if (layer == kKartLayer)
    {
        if (impact)
            animationController->CollisionPosition((*contacts)[0].get_point());
        _health = Mathf::Clamp01(_health - kKartHitHealth);
        Raise(_healthChange, _health);
    }
    else if (layer == kSolidGroundPowerUpLayer)
    {
        PowerUpGround* ground = other->GetComponent<PowerUpGround>();
        if (brevix::NotNull(other->get_tag())->View() == u"PUA" && OrmelEngine::Object::op_Implicit(ground))
            AddPowerUpEffect(ground->CallActivate(this));
    }
    else if (layer == kHardObstacleLayer)
    {
        OrmelEngine::ContactPoint first = At(contacts, 0);
        Vector3 n = first.get_normal();
        OrmelEngine::Transform* self = get_transform();
        float z = self->InverseTransformDirection(n).z;
        Vector3 f = self->get_forward();
        // The kart's heading mirrored at the obstacle: a head-on hit throws it back hardest.
        Vector3 reflected = f - n * (2.0f * Vector3::Dot(f, n));
        brevix::NotNull(body)->AddForce(reflected * kBounce * _velNormal * -z, OrmelEngine::ForceMode::Impulse);
        sForce *= kHitSlowdown;
        sVel *= kHitSlowdown;
        if (impact)
            animationController->CollisionPosition(first.get_point());
        if (speed > kHardCollisionSpeed)
            Raise(hardCollision, speed, first.get_point());
        _health = Mathf::Clamp01(_health - kHardHitHealth);
        Raise(_healthChange, _health);
    }
}

void Car::AddPowerUpEffect(PowerUpActive* pue)
{
    Raise(GM::CarBoxCollider, this);
    if (!OrmelEngine::Object::op_Implicit(pue))
        return;
    EffectDescriptor* d = brevix::NotNull(pue->descriptor);
    if (d->turbo)
    {
        // A turbo ends an effect that allows it, and the turbo running before it.
        if (OrmelEngine::Object::op_Implicit(_powerUpEffect) && brevix::NotNull(_powerUpEffect->descriptor)->removable)
            _powerUpEffect->CallDestroyEffectIm();
        if (OrmelEngine::Object::op_Implicit(_powerUpTurbo))
            _powerUpTurbo->CallDestroyEffectIm();
        _powerUpTurbo = pue;
        cVel = cVel * d->SetMaxVel(cVel);
        pue->CallStartEffect(CarHandler(this, _removeEffectTurbo, "RemoveEffectTurbo"));
    }
    else
    {
        // Any other effect ends both.
        if (OrmelEngine::Object::op_Implicit(_powerUpTurbo))
            _powerUpTurbo->CallDestroyEffectIm();
        if (OrmelEngine::Object::op_Implicit(_powerUpEffect))
            _powerUpEffect->CallDestroyEffectIm();
        _powerUpEffect = pue;
        cVel = cVel * d->SetMaxVel(cVel);
        pue->CallStartEffect(CarHandler(this, _removeEffect, "RemoveEffect"));
    }
    coinMultiplier = d->coinMultipliter;
    if (d->damage)
    {
        if (OrmelEngine::Object::op_Implicit(animationController))
            animationController->Damage(d->time);
        _health = Mathf::Clamp01(_health - kEffectDamageHealth);
        Raise(_healthChange, _health);
    }
    if (d->turbo)
        ActivateTurboFunction();
}

void Car::RemoveEffect()
{
    PowerUpActive* effect = brevix::NotNull(_powerUpEffect);
    if (_powerUpTurbo == nullptr)
        cVel = brevix::NotNull(effect->descriptor)->RecoverMaxVel();
    _powerUpEffect = nullptr;
    coinMultiplier = 1;
}

void Car::RemoveEffectTurbo()
{
    if (_powerUpTurbo == nullptr)
        return;
    cVel = brevix::NotNull(_powerUpTurbo->descriptor)->RecoverMaxVel();
    _powerUpTurbo = nullptr;
    // Every pending turbo timer goes with it.
    StopAllCoroutines();
    EndTurbo();
}

bool Car::ActivateTurboFunction()
{
    // A kart without turbos left still runs this one, and its count stays at 0.
    if (_turbos > 0)
        --_turbos;
    sVel = cVel = _turboVel * GM::maxVelTurbo;
    if (_powerUpTurbo != nullptr)
        cVel = cVel * brevix::NotNull(_powerUpTurbo->descriptor)->SetMaxVel(cVel);
    sForce = cForce = _turboForce * GM::carForceTurbo;
    // The force falls back to the kart's own through the smoothing; the speed cap stays.
    Accelerate();
    StartCoroutine(StopTurbo().AsEnumerator());
    for (OrmelEngine::ParticleSystem* flame : *brevix::NotNull(turbosEffects))
        flame->Play();
    Raise(activateTurbo);
    _inTurbo = true;
    return _turbos != 0;
}

brevix::Enumerator Car::StopTurbo()
{
    auto* wait = OrmelEngine::NewWaitForSeconds(brevix::NotNull(properties)->turboTime);
    co_yield wait;
    EndTurbo();
}

void Car::EndTurbo()
{
    brevix::NotNull(body)->set_freezeRotation(false);
    // Back to the kart's own speed, under the factor of a turbo effect that still runs.
    cVel = _maxVel * GM::maxVel;
    if (_powerUpTurbo != nullptr)
        cVel = cVel * brevix::NotNull(_powerUpTurbo->descriptor)->SetMaxVel(cVel);
    cForce = _force * GM::carForce;
    for (OrmelEngine::ParticleSystem* flame : *brevix::NotNull(turbosEffects))
        flame->Stop();
    Raise(deactivateTurbo);
    _inTurbo = false;
    Accelerate();
}

void Car::UsePowerUp()
{
    if (!OrmelEngine::Object::op_Implicit(powerUp))
        return;
    PowerUpUser* fired = powerUp;
    fired->CallRelease();
    Raise(onUsePowerUp, fired);
    powerUp = nullptr;
}

void Car::CreateAndUsepowerUp(int32_t powerUpIndex)
{
    if (OrmelEngine::Object::op_Implicit(powerUp))
        powerUp->DestroyPU();
    powerUp = PowerUpUser::Create(powerUpIndex, get_transform(), Vector3{0.0f, 0.0f, 0.0f});
    brevix::NotNull(powerUp)->CallRelease();
    powerUp = nullptr;
}

bool Car::get_HavePowerUp()
{
    return OrmelEngine::Object::op_Implicit(powerUp) && powerUp->get_CanRelease();
}

int32_t Car::get_PowerUpDirection()
{
    return OrmelEngine::Object::op_Implicit(powerUp) ? powerUp->get_ReleaseDirection() : 0;
}
} // namespace Game
