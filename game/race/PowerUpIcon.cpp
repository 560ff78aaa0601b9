/*
 * Shows the held power-up as a touchable icon and fires it through the player's kart. GM's
 * SetPowerUpIcon event starts a round: the icon on the touched side clears itself, waits in a
 * coroutine, then pops up with its image and a live collider. The button's events lead to
 * Disappear, which uses the power-up and starts the shrinking tween, and the tween's end hides the
 * icon. Start has to read the scene's scale before Anim can grow the icon back to it.
 */
#include "game/race/PowerUpIcon.h"

#include "game/GameScripts.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
using OrmelEngine::Vector3;

namespace
{
constexpr float kScaleSeconds = 0.2f;

OrmelEngine::Renderer* IconRenderer(PowerUpIcon* icon)
{
    return brevix::NotNull(icon->GetComponent<OrmelEngine::Renderer>());
}

OrmelEngine::Collider* IconCollider(PowerUpIcon* icon)
{
    return brevix::NotNull(icon->GetComponent<OrmelEngine::Collider>());
}

void PlayOnce(PowerUpIcon* icon, OrmelEngine::AudioClip* clip)
{
    // The volume is read at each play, so a changed setting counts from the next sound on.
    brevix::NotNull(icon->GetComponent<OrmelEngine::AudioSource>())->PlayOneShot(clip, SoundEffectsStatic::get_Volume());
}

// The option table of a scale tween to `scale`; `onComplete` names a method or is null.
brevix::Hashtable* ScaleOptions(Vector3 scale, Tween::EaseType ease, const char16_t* onComplete)
{
    // The table alternates names and values: three pairs take 6 slots, and the callback's pair
    // makes it 8.
    auto* options = brevix::NewArray<brevix::Object*>(onComplete != nullptr ? 8 : 6);
    (*options)[0] = brevix::Intern(u"scale");
    (*options)[1] = brevix::BoxValue(scale);
    (*options)[2] = brevix::Intern(u"time");
    (*options)[3] = brevix::BoxValue(kScaleSeconds);
    (*options)[4] = brevix::Intern(u"easetype");
    (*options)[5] = brevix::BoxValue(ease);
    if (onComplete != nullptr)
    {
        (*options)[6] = brevix::Intern(u"oncomplete");
        (*options)[7] = brevix::Intern(onComplete);
    }
    return Tween::iTween::Hash(options);
}

brevix::ActionOf<int32_t>* SetIconHandler(PowerUpIcon* icon)
{
    // Awake and OnDestroy both build the handler here, so the two name the same target and method.
    // The 1 is the method's parameter count.
    return Handler<brevix::ActionOf<int32_t>>(PowerUpIcon::StaticClass(), icon, "SetPowerUpIcon", 1);
}
} // namespace

void PowerUpIcon::ctor()
{
    BrevixBehaviour::ctor();
    // An icon counts as the left-hand one unless its field is set otherwise.
    left = true;
}

void PowerUpIcon::Awake()
{
    brevix::Class* klass = StaticClass();
    BasicButton* touch = brevix::NotNull(button);
    Subscribe(touch->onClick, Handler<brevix::Action>(klass, this, "Disappear", 0));
    Subscribe(GM::SetPowerUpIcon, SetIconHandler(this));
    Subscribe(touch->onStateChange, Handler<brevix::ActionOf<ButtonClickStates>>(klass, this, "ButtonStateChange", 1));
}

void PowerUpIcon::Start()
{
    // The scale must be read before it is zeroed below, or Anim would grow the icon to nothing.
    oScale = get_transform()->get_localScale();
    Hide();
    get_transform()->set_localScale(Vector3{0.0f, 0.0f, 0.0f});
}

void PowerUpIcon::OnDestroy()
{
    // GM's event is static and outlives this icon, so the handler has to be taken off here.
    Unsubscribe(GM::SetPowerUpIcon, SetIconHandler(this));
}

void PowerUpIcon::Hide()
{
    OrmelEngine::Renderer* renderer = IconRenderer(this);
    renderer->set_enabled(false);
    // The image goes too, so the material does not keep the last power-up's picture. The scale is
    // left alone; Anim resets it before the next showing.
    brevix::NotNull(renderer->get_material())->set_mainTexture(nullptr);
    IconCollider(this)->set_enabled(false);
}

void PowerUpIcon::SetPowerUpIcon(int32_t index)
{
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    if (left != GM::lastTouchSide)
    {
        // The icon on the other side takes it.
        Hide();
        return;
    }
    // The old power-up is cleared before the new one is looked at: a press still held is announced
    // as released, the icon is hidden, and an Anim still waiting is stopped so it cannot show the
    // earlier image.
    Raise(GM::releaseButtonPowerUp);
    OutAnimationComplete();
    StopAllCoroutines();
    if (index < 0)
        return;
    StartCoroutine(Anim(index).AsEnumerator());
    PlayOnce(this, gotPU);
}

brevix::Enumerator PowerUpIcon::Anim(int32_t index)
{
    // As long as the launcher is not usable.
    auto* wait = OrmelEngine::NewWaitForSeconds(GM::POWERUP_WAIT);
    co_yield wait;
    PlayOnce(this, randomDone);
    IconCollider(this)->set_enabled(true);
    OrmelEngine::Renderer* renderer = IconRenderer(this);
    renderer->set_enabled(true);
    brevix::NotNull(renderer->get_material())->set_mainTexture(At(GM::powerUpsImages, index));
    // Starting from zero makes the tween a growth to full size, whatever scale the last shrink
    // left.
    get_transform()->set_localScale(Vector3{0.0f, 0.0f, 0.0f});
    Tween::iTween::ScaleTo(get_gameObject(), ScaleOptions(oScale, Tween::EaseType::easeOutElastic, nullptr));
}

void PowerUpIcon::Disappear()
{
    brevix::NotNull(GM::mainCar)->UsePowerUp();
    // The tween calls OutAnimationComplete by name after 0.2 seconds, so that name has to match
    // the one described at the end of the class definition.
    Tween::iTween::ScaleTo(get_gameObject(), ScaleOptions(Vector3{0.0f, 0.0f, 0.0f}, Tween::EaseType::easeInElastic,
                                                          u"OutAnimationComplete"));
    // The collider goes off at once, while the renderer stays on so the shrinking can be seen.
    IconCollider(this)->set_enabled(false);
}

void PowerUpIcon::OutAnimationComplete()
{
    Hide();
}

void PowerUpIcon::ButtonStateChange(ButtonClickStates state)
{
    switch (state)
    {
    case ButtonClickStates::StartPress:
    case ButtonClickStates::RollOver:
    case ButtonClickStates::Press:
        Raise(GM::pressButtonPowerUp);
        break;
    case ButtonClickStates::Normal:
    case ButtonClickStates::EndPress:
    case ButtonClickStates::EndPressRollOver:
        Raise(GM::releaseButtonPowerUp);
        Disappear();
        break;
    // Rolling off neither raises an event nor fires; the power-up stays held until one of the
    // three states above arrives.
    case ButtonClickStates::RoolOff:
        break;
    }
}

BREVIX_DEFINE_CLASS(PowerUpIcon, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpIcon", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = PowerUpIcon;
    // The button comes from the scene although it is private, hence StoredField; oScale is filled
    // by Start instead.
    StoredField(d.AddField("button", &Self::button, kFieldPrivate));
    d.AddField("oScale", &Self::oScale, kFieldPrivate);
    d.AddField("gotPU", &Self::gotPU);
    d.AddField("randomDone", &Self::randomDone);
    d.AddField("left", &Self::left);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::SetPowerUpIcon>("SetPowerUpIcon", kMethodPublic, {"index"});
    d.AddMethod<&Self::Anim>("Anim", kMethodPublic, {"index"});
    // Handler and the tween find these methods by the names given here, so a rename has to be made
    // in both places.
    d.AddMethod<&Self::Disappear>("Disappear");
    d.AddMethod<&Self::OutAnimationComplete>("OutAnimationComplete");
    d.AddMethod<&Self::ButtonStateChange>("ButtonStateChange", kMethodPrivate, {"state"});
}
} // namespace Game
