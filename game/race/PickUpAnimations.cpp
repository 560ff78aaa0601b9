/*
 * Makes a collected coin or diamond fly from its place on the track to a target on the HUD, with
 * sound. Both behaviours listen for pickups and pass their own template and target to
 * PickUpFlight::Fly, which converts the position between the two cameras and starts the tweens.
 * Coins also play a chime that moves up and down a scale during a streak and a further sound on
 * arrival. At the end of the race both stop listening for pickups.
 */
#include "game/race/PickUpAnimations.h"

#include "game/GameScripts.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
namespace pickupflight_detail
{
using OrmelEngine::Vector3;

// The last argument is the number of parameters of the method looked up by name, here one and for
// diamonds two.
brevix::ActionOf<OrmelEngine::GameObject*>* CoinHandler(CoinAnimation* animation)
{
    return Handler<brevix::ActionOf<OrmelEngine::GameObject*>>(CoinAnimation::StaticClass(), animation, "GotCoin", 1);
}

brevix::ActionOf2<int32_t, OrmelEngine::GameObject*>* DiamondHandler(DiamondAnimation* animation)
{
    return Handler<brevix::ActionOf2<int32_t, OrmelEngine::GameObject*>>(DiamondAnimation::StaticClass(), animation,
                                                                         "OnGotDiamond", 2);
}
} // namespace pickupflight_detail

OrmelEngine::GameObject* PickUpFlight::Fly(OrmelEngine::BrevixBehaviour* sender, OrmelEngine::GameObject* templ,
                                           OrmelEngine::GameObject* collected, OrmelEngine::Camera* interfaceCam,
                                           OrmelEngine::Transform* dest, float depth, float growth)
{
    using OrmelEngine::Vector3;
    using Tween::iTween;
    OrmelEngine::Camera* raceCamera = At(OrmelEngine::Camera::get_allCameras(), GM::get_GetCamIndex());
    OrmelEngine::Transform* seen = brevix::NotNull(collected)->get_transform();
    Vector3 screen = raceCamera->WorldToScreenPoint(seen->get_position());
    // After WorldToScreenPoint, z is the distance from the race camera. It is replaced by the
    // distance wanted from the interface camera, because ScreenToWorldPoint reads z that way.
    screen.z = depth;
    const Vector3 start = brevix::NotNull(interfaceCam)->ScreenToWorldPoint(screen);
    auto* copy = static_cast<OrmelEngine::GameObject*>(
        OrmelEngine::Object::Instantiate(brevix::NotNull(templ), start, OrmelEngine::Quaternion::get_identity()));
    // The back vector is (0, 0, -1), so subtracting it adds 1 to z: a target at z 10 gives an end
    // point at z 11.
    const Vector3 to = brevix::NotNull(dest)->get_position() - Vector3::get_back();
    // On arrival the tween calls "AudioAddCoin" by name on the sender's object, not on the copy.
    iTween::MoveTo(copy, Tween::Options({{"position", brevix::BoxValue(to)},
                                         {"time", brevix::BoxValue(kSeconds)},
                                         {"easetype", brevix::BoxValue(Tween::EaseType::easeInCirc)},
                                         {"oncomplete", brevix::Intern(u"AudioAddCoin")},
                                         {"oncompletetarget", sender->get_gameObject()}}));
    // The final size comes from the collected object, not the template: a local scale of 0.5 with
    // growth 2 ends at 1. It uses the same time as the movement, so both finish together.
    iTween::ScaleTo(copy, Tween::Options({{"scale", brevix::BoxValue(seen->get_localScale() * growth)},
                                          {"time", brevix::BoxValue(kSeconds)},
                                          {"easetype", brevix::BoxValue(Tween::EaseType::easeInCirc)}}));
    // The copy's life must not be shorter than the flight, or it would vanish before arriving and
    // the completion call would be lost.
    OrmelEngine::Object::Destroy(copy, kLife);
    return copy;
}

void CoinAnimation::ctor()
{
    BrevixBehaviour::ctor();
    // With the zero a new object starts with, the chime index would never move.
    dir = 1;
}

void CoinAnimation::Awake()
{
    Subscribe(GM::GotCoin, pickupflight_detail::CoinHandler(this));
    Subscribe(GM::EndRace, Handler<brevix::Action>(StaticClass(), this, "StopCoins", 0));
}

void CoinAnimation::StopCoins()
{
    // Coins picked up after the finish neither fly nor sound.
    Unsubscribe(GM::GotCoin, pickupflight_detail::CoinHandler(this));
}

void CoinAnimation::GotCoin(OrmelEngine::GameObject* collected)
{
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    PickUpFlight::Fly(this, coin, collected, interfaceCam, dest, kDepth, kGrowth);
    const float now = OrmelEngine::Time::get_time();
    // The time is stored just when a streak starts, so the window counts from the streak's first
    // coin, not the latest. With a window of 2 seconds, coins at 10, 11 and 11.9 form one streak,
    // and one at 12.5 starts again at the first chime.
    if (now - lastCoinTime > kStreakSeconds)
    {
        coinIndex = 0;
        lastCoinTime = now;
    }
    brevix::NotNull(audiosSources)->PlayOneShot(At(coins, coinIndex), SoundEffectsStatic::get_Volume());
    // The index runs back and forth without repeating the ends: four chimes play 0, 1, 2, 3, 2, 1,
    // 0, 1. It needs at least two chimes, since chimes - 2 is negative otherwise. A streak that
    // restarts while dir is -1 plays 0, steps to -1 and is turned to 1 here.
    coinIndex += dir;
    const int32_t chimes = coins->Count();
    if (coinIndex >= chimes)
    {
        coinIndex = chimes - 2;
        dir = -1;
    }
    else if (coinIndex < 0)
    {
        coinIndex = 1;
        dir = 1;
    }
}

// Called by the tween when a coin arrives, so it sounds later than the chime of the pickup.
void CoinAnimation::AudioAddCoin()
{
    brevix::NotNull(audiosSources)->PlayOneShot(coinClip, SoundEffectsStatic::get_Volume());
}

// The event belongs to the player's car, not to GM, so GM::mainCar has to be set before this runs;
// a null one raises an exception.
void DiamondAnimation::Start()
{
    Subscribe(brevix::NotNull(GM::mainCar)->_gotSecondaryCoin, pickupflight_detail::DiamondHandler(this));
    Subscribe(GM::EndRace, Handler<brevix::Action>(StaticClass(), this, "StopDiamonds", 0));
}

void DiamondAnimation::StopDiamonds()
{
    // The car may already be gone when the race ends, and its event with it.
    if (GM::mainCar != nullptr)
        Unsubscribe(GM::mainCar->_gotSecondaryCoin, pickupflight_detail::DiamondHandler(this));
}

// The first argument is ignored: one diamond flies for each event, whatever the number.
void DiamondAnimation::OnGotDiamond(int32_t, OrmelEngine::GameObject* collected)
{
    // Played at the diamond's place in the world, so it does not depend on this object. The two
    // volumes multiply: 0.5 and 0.8 give 0.4, and either at 0 silences it.
    OrmelEngine::AudioSource::PlayClipAtPoint(diamondClip, brevix::NotNull(collected)->get_transform()->get_position(),
                                              SoundEffectInGame::get_Volume() * SoundEffectsStatic::get_Volume());
    PickUpFlight::Fly(this, diamond, collected, interfaceCam, dest, kDepth, kGrowth);
}

BREVIX_DEFINE_CLASS(CoinAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "CoinAnimation", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CoinAnimation;
    d.AddField("coin", &Self::coin);
    d.AddField("dest", &Self::dest);
    d.AddField("interfaceCam", &Self::interfaceCam);
    d.AddField("audiosSources", &Self::audiosSources);
    d.AddField("coinClip", &Self::coinClip);
    d.AddField("coins", &Self::coins);
    d.AddField("coinIndex", &Self::coinIndex, kFieldPrivate);
    d.AddField("dir", &Self::dir, kFieldPrivate);
    d.AddField("lastCoinTime", &Self::lastCoinTime, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    // "GotCoin", "AudioAddCoin" and "StopCoins" are called by name, from the handlers and from the
    // tween, so renaming one means changing those strings too.
    d.AddMethod<&Self::GotCoin>("GotCoin", kMethodPrivate, {"collected"});
    d.AddMethod<&Self::AudioAddCoin>("AudioAddCoin", kMethodPublic);
    d.AddMethod<&Self::StopCoins>("StopCoins", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(DiamondAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "DiamondAnimation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = DiamondAnimation;
    d.AddField("diamond", &Self::diamond);
    d.AddField("dest", &Self::dest);
    d.AddField("interfaceCam", &Self::interfaceCam);
    d.AddField("diamondClip", &Self::diamondClip);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    // Registered with both parameters, although the method ignores the first, because the handler
    // asks for a method of two.
    d.AddMethod<&Self::OnGotDiamond>("OnGotDiamond", kMethodPrivate, {"count", "collected"});
    d.AddMethod<&Self::StopDiamonds>("StopDiamonds", kMethodPrivate);
}
} // namespace Game
