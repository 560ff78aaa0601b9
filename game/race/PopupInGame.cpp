#include "game/race/PopupInGame.h"

#include <cmath>
#include <limits>

#include "game/GameScripts.h"
#include "platform/tween/LeanTween.h"

namespace Game
{
namespace
{
using Tween::LeanTween;
using Tween::LeanTweenType;

// The banner's local position with its y replaced.
OrmelEngine::Vector3 BannerAtLocalY(OrmelEngine::GameObject* banner, float y)
{
    OrmelEngine::Vector3 position = banner->get_transform()->get_localPosition();
    position.y = y;
    return position;
}

OrmelEngine::RectTransform* BannerRect(OrmelEngine::GameObject* banner)
{
    OrmelEngine::Transform* transform = banner->get_transform();
    return brevix::IsInstanceOf(transform, OrmelEngine::RectTransform::StaticClass())
               ? static_cast<OrmelEngine::RectTransform*>(transform)
               : nullptr;
}
} // namespace

PopupInGame* PopupInGame::inst = nullptr;

void PopupInGame::ctor()
{
    messages = brevix::Queue<brevix::String*>::Create();
}

void PopupInGame::SetUp()
{
    inst = this;
    OrmelEngine::GameObject* banner = get_gameObject();
    banner->SetActive(false);
    oPosY = banner->get_transform()->get_localPosition().y;
    OrmelEngine::RectTransform* rect = BannerRect(banner);
    oAnchoredY = rect != nullptr ? rect->get_anchoredPosition().y : std::numeric_limits<float>::quiet_NaN();
}

void PopupInGame::FollowFittedCanvas()
{
    // The HUD is set up when the scene wakes, before its canvas scaler fits the canvas to the
    // screen: a local height taken then belongs to the unfitted canvas. The anchored height does
    // not change with the fit, and the local height's offset from it is the anchors' place in the
    // canvas as it stands now (the same wherever the banner is on its slide).
    OrmelEngine::RectTransform* rect = BannerRect(get_gameObject());
    if (rect == nullptr || std::isnan(oAnchoredY))
        return;
    oPosY = oAnchoredY + (rect->get_localPosition().y - rect->get_anchoredPosition().y);
}

void PopupInGame::OnDestroy()
{
    if (inst == this)
        inst = nullptr;
}

void PopupInGame::AddMessage(brevix::String* message, OrmelEngine::Font* font)
{
    PopupInGame* banner = inst;
    if (!OrmelEngine::Object::op_Implicit(banner))
        return;
    if (banner->get_gameObject()->get_activeSelf())
        banner->messages->Enqueue(message);
    else
        banner->Show(message, font);
}

void PopupInGame::Show(brevix::String* message, OrmelEngine::Font* font)
{
    OrmelEngine::GameObject* banner = get_gameObject();
    banner->SetActive(true);
    brevix::NotNull(textMessage)->set_text(message);
    if (OrmelEngine::Object::op_Implicit(font))
        textMessage->set_font(font);
    // As every HUD panel slides: whatever moved the banner before settles first.
    LeanTween::cancel(banner);
    LeanTween::update();
    FollowFittedCanvas();
    LeanTween::moveLocal(banner, BannerAtLocalY(banner, oPosY - kSlideDistance), kSlideSeconds)
        ->setEase(LeanTweenType::easeOutQuad)
        ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "OnSlidDown", 0));
}

void PopupInGame::OnSlidDown()
{
    OrmelEngine::GameObject* banner = get_gameObject();
    LeanTween::moveLocal(banner, BannerAtLocalY(banner, oPosY), kSlideSeconds)
        ->setEase(LeanTweenType::easeInQuad)
        ->setDelay(kStillSeconds)
        ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "OnSlidBack", 0));
}

void PopupInGame::OnSlidBack()
{
    if (messages->get_Count() > 0)
        Show(messages->Dequeue(), nullptr);
    else
        get_gameObject()->SetActive(false);
}

BREVIX_DEFINE_CLASS(PopupInGame, OrmelEngine::BrevixBehaviour, kGameImage, "", "PopupInGame", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PopupInGame;
    d.AddStaticField("inst", &Self::inst);
    d.AddField("messages", &Self::messages, kFieldPrivate);
    d.AddField("textMessage", &Self::textMessage);
    d.AddField("oPosY", &Self::oPosY, kFieldPrivate);
    d.AddField("oAnchoredY", &Self::oAnchoredY, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::SetUp>("SetUp", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::AddMessage>("AddMessage", kMethodPublic, {"message", "font"});
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"message", "font"});
    d.AddMethod<&Self::OnSlidDown>("OnSlidDown", kMethodPrivate);
    d.AddMethod<&Self::OnSlidBack>("OnSlidBack", kMethodPrivate);
}
} // namespace Game
