#include "game/race/PopupInGame.h"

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
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::SetUp>("SetUp", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::AddMessage>("AddMessage", kMethodPublic, {"message", "font"});
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"message", "font"});
    d.AddMethod<&Self::OnSlidDown>("OnSlidDown", kMethodPrivate);
    d.AddMethod<&Self::OnSlidBack>("OnSlidBack", kMethodPrivate);
}
} // namespace Game
