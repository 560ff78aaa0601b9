/*
 * Slides a HUD button up and down by tweening its local height, from a per-frame look at the
 * player's speed. The component sleeps from Awake until the first GM::NewLap; after that Update
 * and the tap handler share `show`, `lastTime` and `oPosY`, and `show` makes Update start a tween
 * on a change of state only. The second component decides once, in Awake, whether its object stays
 * in the current game mode.
 */
#include "game/race/RespawnButton.h"

#include "game/GameScripts.h"
#include "game/framework/ConfigLoader.h"
#include "game/frontend/GT.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/RaceRanking.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
namespace
{
using Tween::LeanTween;
using Tween::LeanTweenType;

brevix::Action* RespawnStartHandler(ButtonRespaw* button)
{
    // Subscribing and unsubscribing each build their own handler here, from the same target,
    // method name and argument count, so that both describe the same one.
    return Handler<brevix::Action>(ButtonRespaw::StaticClass(), button, "StartButton", 0);
}

// Whatever moved the button settles, then it heads for the local y.
void MoveRespawnButton(ButtonRespaw* button, float y, float seconds, LeanTweenType ease)
{
    OrmelEngine::GameObject* object = button->get_gameObject();
    // A move still running would write the same position as the new one, so it goes first.
    LeanTween::cancel(object);
    LeanTween::update();
    // Read after the cancel: x and z stay where the button is now, and only y is tweened.
    OrmelEngine::Vector3 to = object->get_transform()->get_localPosition();
    to.y = y;
    LeanTween::moveLocal(object, to, seconds)->setEase(ease);
}
} // namespace

void ButtonRespaw::Awake()
{
    Subscribe(GM::NewLap, RespawnStartHandler(this));
    // Update stays off until StartButton turns it on.
    set_enabled(false);
}

void ButtonRespaw::StartButton()
{
    // Only the first lap event matters, so the handler takes itself off.
    Unsubscribe(GM::NewLap, RespawnStartHandler(this));
    set_enabled(true);
}

void ButtonRespaw::Start()
{
    // Both heights are counted from this resting y, so repeated rises don't add up: resting at
    // -60, the button always rises to 60.
    oPosY = get_transform()->get_localPosition().y;
}

void ButtonRespaw::Update()
{
    Car* player = brevix::NotNull(GM::mainCar);
    if (player->get_currentNode() == nullptr)
        return;
    if (player->get_velMag() < kSlowest)
    {
        // A respawn at 30 s keeps the button down until 32 s. Testing `show` keeps a standing kart
        // from restarting the tween every frame.
        if (OrmelEngine::Time::get_time() - lastTime >= kLockSeconds && !show)
        {
            show = true;
            MoveRespawnButton(this, oPosY + kRise, kRiseSeconds, LeanTweenType::easeOutElastic);
        }
    }
    else if (show)
    {
        MoveRespawnButton(this, oPosY, kLowerSeconds, LeanTweenType::easeInQuad);
        show = false;
    }
}

void ButtonRespaw::OnButtonRespawClick()
{
    Car* player = brevix::NotNull(GM::mainCar);
    player->RepositionAt(brevix::NotNull(player->get_currentNode())->get_node());
    MoveRespawnButton(this, oPosY, kLowerSeconds, LeanTweenType::easeInQuad);
    show = false;
    // The repositioned kart may be standing still, and without this stamp the next Update could
    // raise the button again.
    lastTime = OrmelEngine::Time::get_time();
}

void GameTypeActivate::Awake()
{
    // With only Cup (1) set, the adventure tests 1 & 2 = 0 and the object goes; with None it goes
    // in both modes. A mode other than these two keeps it whatever the mask says.
    int32_t mask = static_cast<int32_t>(gameType);
    bool keep = true;
    if (GT::Game == TypeGame::Adventure)
        keep = (mask & static_cast<int32_t>(GameTypeFilter::Adventure)) != 0;
    else if (GT::Game == TypeGame::Cups)
        keep = (mask & static_cast<int32_t>(GameTypeFilter::Cup)) != 0;
    if (!keep)
        OrmelEngine::Object::Destroy(get_gameObject());
}

BREVIX_DEFINE_CLASS(ButtonRespaw, OrmelEngine::BrevixBehaviour, kGameImage, "", "ButtonRespaw", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ButtonRespaw;
    d.AddField("show", &Self::show);
    d.AddField("lastTime", &Self::lastTime);
    d.AddField("oPosY", &Self::oPosY);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::StartButton>("StartButton", kMethodPublic);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnButtonRespawClick>("OnButtonRespawClick", kMethodPublic);
}

BREVIX_DEFINE_CLASS(GameTypeActivate, OrmelEngine::BrevixBehaviour, kGameImage, "", "GameTypeActivate",
                    brevix::kTypePublic)
{
    // Edited as a mask in the scene: both bits keep the object in both modes.
    d.AddField("gameType", &GameTypeActivate::gameType)
        .customAttributes.push_back(brevix::CustomAttribute{
            BitMaskAttribute::StaticClass(), {}, {}, {brevix::ClassOf<GameTypeFilter>()}, {}});
    d.AddMethod<&GameTypeActivate::Awake>("Awake", brevix::kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::GameTypeFilter, Game::kGameImage, "", "GameTypeFilter")
{
    BREVIX_ENUM_VALUE(Game::GameTypeFilter, None);
    BREVIX_ENUM_VALUE(Game::GameTypeFilter, Cup);
    BREVIX_ENUM_VALUE(Game::GameTypeFilter, Adventure);
}
