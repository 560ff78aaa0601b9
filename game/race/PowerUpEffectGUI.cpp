/*
 * Shows and sounds what happens to the player's kart, by two separate paths. The overlays
 * subscribe to GM's static events in Awake, act on the one number they hold and unsubscribe in
 * OnDestroy. The screen crack follows the wheels' rocksChange instead: OnRocks schedules
 * CreateRock, which schedules its own successor and sends a rock flying, and the tweens'
 * completions turn the rock into a crack and later remove it. A ScreenCrackHit carries the objects
 * from a tween to its completion, since the completion takes no arguments.
 */
#include "game/race/PowerUpEffectGUI.h"

#include "game/GameScripts.h"
#include "game/race/Cam.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/WheelSincronizeUnited.h"
#include "platform/tween/LeanTween.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Particles/ParticleSystem.h"

namespace Game
{
using OrmelEngine::Vector3;

namespace
{
// Serves as the distance from the GUI camera for the screen's corners and as the z of a rock's
// start and target. Both ends of the flight share it, so a rock's growth alone makes it seem to
// come nearer.
constexpr float kScreenDepth = 100.0f;

template <class T>
brevix::ActionOf<int32_t>* EffectHandler(T* self, const char* method)
{
    // Asked for again when the overlay unsubscribes instead of being kept, so removal depends on
    // the same object and method name giving an equal handler. The name has to be one registered
    // in the class's description.
    return Handler<brevix::ActionOf<int32_t>>(T::StaticClass(), self, method, 1);
}

// The overlay's ActivateEffect on GM.ActivatePowerUpEffect and, when it answers deactivations,
// its DeactivateEffect on GM.DeactivatePowerUpEffect; or off both.
template <class T>
void Listen(T* self, bool listen, bool deactivations)
{
    // OnDestroy must pass the same deactivations value as Awake: with false after true, the static
    // event would keep the handler of a destroyed overlay.
    auto change = listen ? &Subscribe<brevix::ActionOf<int32_t>> : &Unsubscribe<brevix::ActionOf<int32_t>>;
    change(GM::ActivatePowerUpEffect, EffectHandler(self, "ActivateEffect"));
    if (deactivations)
        change(GM::DeactivatePowerUpEffect, EffectHandler(self, "DeactivateEffect"));
}

OrmelEngine::ParticleSystem* Particles(OrmelEngine::Component* self)
{
    return brevix::NotNull(self->GetComponent<OrmelEngine::ParticleSystem>());
}

OrmelEngine::AudioSource* Audio(OrmelEngine::Component* self)
{
    // Fetched only when a sound is due, so a PowerUpEffectGUI with playSound off needs no audio
    // source.
    return brevix::NotNull(self->GetComponent<OrmelEngine::AudioSource>());
}

// The sheet's material colour made transparent, its red, green and blue kept.
void ClearAlpha(OrmelEngine::GameObject* sheet)
{
    OrmelEngine::Material* material = brevix::NotNull(sheet->GetComponent<OrmelEngine::Renderer>())->get_material();
    OrmelEngine::Color colour = brevix::NotNull(material)->get_color();
    colour.a = 0.0f;
    material->set_color(colour);
}
} // namespace

// ---- PowerUpEffectGUI ------------------------------------------------------------------------

void PowerUpEffectGUI::Awake()
{
    Particles(this)->Stop();
    Listen(this, true, true);
}

void PowerUpEffectGUI::OnDestroy()
{
    Listen(this, false, true);
}

void PowerUpEffectGUI::ActivateEffect(int32_t effect)
{
    if (effect != effectIndex)
        return;
    Particles(this)->Play();
    if (playSound)
        Audio(this)->Play();
}

void PowerUpEffectGUI::DeactivateEffect(int32_t effect)
{
    if (effect == effectIndex)
        Particles(this)->Stop();
}

// ---- PowerUpEffectGUIAudios ------------------------------------------------------------------

void PowerUpEffectGUIAudios::Awake()
{
    Listen(this, true, false);
}

void PowerUpEffectGUIAudios::OnDestroy()
{
    Listen(this, false, false);
}

void PowerUpEffectGUIAudios::ActivateEffect(int32_t effect)
{
    if (effect != effectIndex)
        return;
    // Source 0 starts within 0.01 s and source 3 between 0.15 and 0.16 s. The jitter is smaller
    // than the 0.05 s step, so the order never changes.
    for (int32_t i = 0; i < brevix::NotNull(audios)->Count(); ++i)
        brevix::NotNull((*audios)[i])->PlayDelayed((float)i * 0.05f + OrmelEngine::Random::get_value() * 0.01f);
}

// ---- PowerUpEffecIce -------------------------------------------------------------------------

void PowerUpEffecIce::Awake()
{
    Particles(this)->Stop();
    Listen(this, true, true);
    brevix::NotNull(iceBack)->SetActive(false);
    ClearAlpha(iceBack);
}

void PowerUpEffecIce::OnDestroy()
{
    Listen(this, false, true);
}

void PowerUpEffecIce::ActivateEffect(int32_t effect)
{
    if (effect != effectIndex)
        return;
    Particles(this)->Play();
    Audio(this)->Play();
    // A fade-out from the last effect may still be waiting out its delay; without the stop it
    // would fade the new sheet, and EndComplete would switch it off during the effect.
    Tween::iTween::Stop(iceBack);
    brevix::NotNull(iceBack)->SetActive(true);
    ClearAlpha(iceBack);
    Tween::iTween::ColorTo(iceBack, Tween::Options({{"a", brevix::BoxValue(0.5f)}}));
}

void PowerUpEffecIce::DeactivateEffect(int32_t effect)
{
    if (effect != effectIndex)
        return;
    Particles(this)->Stop();
    // The tween runs on iceBack while EndComplete belongs to this component, so the target is
    // named; otherwise iTween would look for it on the sheet. The sheet keeps its opacity for a
    // second after the particles stop.
    Tween::iTween::ColorTo(iceBack, Tween::Options({{"a", brevix::BoxValue(0)},
                                                    {"delay", brevix::BoxValue(1)},
                                                    {"oncomplete", brevix::Intern(u"EndComplete")},
                                                    {"oncompletetarget", get_gameObject()}}));
}

void PowerUpEffecIce::EndComplete()
{
    brevix::NotNull(iceBack)->SetActive(false);
}

// ---- ScreenCrack -----------------------------------------------------------------------------

void ScreenCrack::Start()
{
    // Leaving here also keeps CreateRock from being scheduled: OnRocks is subscribed further down,
    // so mainCar, min and max are not read before they are set.
    if (!OrmelEngine::Object::op_Implicit(GM::mainCar))
        return;
    mainCar = GM::mainCar->get_transform();
    auto* wheels = brevix::NotNull(GM::mainCar->GetComponent<WheelSincronizeUnited>());
    Subscribe(wheels->rocksChange, Handler<RocksChange>(StaticClass(), this, "OnRocks", 1));
    // The bottom left and top right of the screen, taken once: the corners hold for the camera and
    // screen size at Start.
    min = brevix::NotNull(guiCam)->ScreenToWorldPoint(Vector3{0.0f, 0.0f, kScreenDepth});
    max = guiCam->ScreenToWorldPoint(Vector3{(float)OrmelEngine::Screen::get_width(),
                                             (float)OrmelEngine::Screen::get_height(), kScreenDepth});
}

void ScreenCrack::OnRocks(bool start)
{
    // Cancelling reaches just the pending rock; one in flight still hits and leaves its crack.
    if (start)
        Invoke(brevix::Intern(u"CreateRock"), OrmelEngine::Random::get_value() * 2.0f);
    else
        CancelInvoke(brevix::Intern(u"CreateRock"));
}

void ScreenCrack::CreateRock()
{
    using OrmelEngine::Random;
    // Scheduled before anything else, so the chain goes on until OnRocks cancels it by this same
    // name. A random value of 0.5 brings the next rock in 2 s.
    Invoke(brevix::Intern(u"CreateRock"), Random::get_value() * 2.0f + 1.0f);
    // The two cameras meet on the screen: the kart's world position becomes a pixel of the game
    // camera, and that pixel a point of the GUI camera, whose x and y give the rock's start.
    Vector3 s = brevix::NotNull(gameCam)->WorldToScreenPoint(brevix::NotNull(mainCar)->get_position());
    Vector3 start = brevix::NotNull(guiCam)->ScreenToWorldPoint(s);
    float v = Random::get_value() * 0.3f + 0.3f;
    Vector3 target{OrmelEngine::Mathf::Lerp(min.x, max.x, Random::get_value()),
                   OrmelEngine::Mathf::Lerp(min.y, max.y, Random::get_value()), kScreenDepth};
    auto* flying = OrmelEngine::StrictCast<OrmelEngine::GameObject>(OrmelEngine::Object::Instantiate(
        rock, Vector3{start.x, start.y, kScreenDepth}, Random::get_rotation()));
    auto* hit = brevix::New<ScreenCrackHit>();
    hit->owner = this;
    hit->rockObject = flying;
    // With v at 0.45 the rock is fully grown and turned after 0.45 s and arrives after 0.55 s: the
    // extra 0.1 s has it at full size when it hits.
    Tween::LeanTween::move(flying, target, v + 0.1f)
        ->setEase(Tween::LeanTweenType::easeInBack)
        ->setOnComplete(Handler<brevix::Action>(ScreenCrackHit::StaticClass(), hit, "OnRockArrived", 0));
    Tween::LeanTween::scale(flying, Vector3{1.0f, 1.0f, 1.0f} * (Random::get_value() * 75.0f + 75.0f), v)
        ->setEase(Tween::LeanTweenType::easeInExpo);
    Tween::LeanTween::rotate(flying, Random::get_rotation().get_eulerAngles(), v);
}

void ScreenCrackHit::OnRockArrived()
{
    ScreenCrack* self = brevix::NotNull(owner);
    using OrmelEngine::Random;
    // The rock stays 0.05 s longer, so it still covers the spot as the crack appears, and its
    // position can be read below.
    OrmelEngine::Object::Destroy(rockObject, 0.05f);
    OrmelEngine::Transform* original = brevix::NotNull(self->crack)->get_transform();
    auto* copy = OrmelEngine::StrictCast<OrmelEngine::GameObject>(OrmelEngine::Object::Instantiate(
        self->crack, rockObject->get_transform()->get_position(), original->get_rotation()));
    // The template is inactive and so is its copy, which would otherwise stay unseen.
    copy->SetActive(true);
    OrmelEngine::Transform* placed = copy->get_transform();
    placed->set_localEulerAngles(Vector3{0.0f, 0.0f, Random::get_value() * 360.0f});
    placed->set_localScale(original->get_localScale() * (1.0f + Random::get_value() * 0.5f));
    brevix::NotNull(GM::get_gameCamera())->Shake(0.5f, 0.25f);
    brevix::NotNull(self->audioCrack)->Play();
    // Each crack gets its own carrier: rocks come as little as 1 s apart and a crack lasts 3.1 s,
    // so several fades can be pending at once. rockObject is left unset, since OnCrackFaded uses
    // crackObject alone.
    auto* fade = brevix::New<ScreenCrackHit>();
    fade->owner = self;
    fade->crackObject = copy;
    Tween::LeanTween::alpha(copy, 0.0f, 0.1f)
        ->setDelay(3.0f)
        ->setOnComplete(Handler<brevix::Action>(ScreenCrackHit::StaticClass(), fade, "OnCrackFaded", 0));
}

void ScreenCrackHit::OnCrackFaded()
{
    OrmelEngine::Object::Destroy(crackObject);
}

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(PowerUpEffectGUI, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpEffectGUI",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = PowerUpEffectGUI;
    // The code here never assigns these two, so an overlay takes its number and its sound choice
    // from stored data.
    StoredField(d.AddField("effectIndex", &Self::effectIndex, kFieldPrivate));
    StoredField(d.AddField("playSound", &Self::playSound, kFieldPrivate));
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::ActivateEffect>("ActivateEffect", kMethodPrivate, {"effect"});
    d.AddMethod<&Self::DeactivateEffect>("DeactivateEffect", kMethodPrivate, {"effect"});
}

BREVIX_DEFINE_CLASS(PowerUpEffectGUIAudios, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpEffectGUIAudios",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = PowerUpEffectGUIAudios;
    StoredField(d.AddField("effectIndex", &Self::effectIndex, kFieldPrivate));
    StoredField(d.AddField("audios", &Self::audios, kFieldPrivate));
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::ActivateEffect>("ActivateEffect", kMethodPrivate, {"effect"});
}

BREVIX_DEFINE_CLASS(PowerUpEffecIce, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpEffecIce",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PowerUpEffecIce;
    d.AddField("effectIndex", &Self::effectIndex);
    d.AddField("iceBack", &Self::iceBack);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::ActivateEffect>("ActivateEffect", kMethodPrivate, {"effect"});
    d.AddMethod<&Self::DeactivateEffect>("DeactivateEffect", kMethodPrivate, {"effect"});
    // iTween finds this method by the name given in DeactivateEffect, so the two have to stay the
    // same.
    d.AddMethod<&Self::EndComplete>("EndComplete", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(ScreenCrack, OrmelEngine::BrevixBehaviour, kGameImage, "", "ScreenCrack", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = ScreenCrack;
    StoredField(d.AddField("gameCam", &Self::gameCam, kFieldPrivate));
    StoredField(d.AddField("guiCam", &Self::guiCam, kFieldPrivate));
    StoredField(d.AddField("crack", &Self::crack, kFieldPrivate));
    StoredField(d.AddField("rock", &Self::rock, kFieldPrivate));
    StoredField(d.AddField("audioCrack", &Self::audioCrack, kFieldPrivate));
    // Start fills these three at run time, so they are not marked as stored like the five above.
    d.AddField("mainCar", &Self::mainCar, kFieldPrivate);
    d.AddField("min", &Self::min, kFieldPrivate);
    d.AddField("max", &Self::max, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnRocks>("OnRocks", kMethodPrivate, {"start"});
    d.AddMethod<&Self::CreateRock>("CreateRock", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(ScreenCrackHit, brevix::Object, kGameImage, "", "ScreenCrackHit", brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = ScreenCrackHit;
    d.AddField("owner", &Self::owner);
    d.AddField("rockObject", &Self::rockObject);
    d.AddField("crackObject", &Self::crackObject);
    // CreateRock and OnRockArrived pass these names as strings when they bind the completions, so
    // a rename has to reach both places.
    d.AddMethod<&Self::OnRockArrived>("OnRockArrived");
    d.AddMethod<&Self::OnCrackFaded>("OnCrackFaded");
}
} // namespace Game
