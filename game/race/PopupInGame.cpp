#include "game/race/PopupInGame.h"

#include "game/GameScripts.h"

namespace Game
{
PopupInGame* PopupInGame::instance = nullptr;

void PopupInGame::AddMessage(brevix::String* text, OrmelEngine::Font* font)
{
    PopupInGame* banner = instance;
    if (!OrmelEngine::Object::op_Implicit(banner))
        return;
    if (banner->showing)
        banner->queue->Add(text);
    else
        banner->ShowMessage(text, font);
}

void PopupInGame::Awake()
{
    queue = brevix::List<brevix::String*>::Create();
    instance = this;
}

void PopupInGame::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void PopupInGame::ShowMessage(brevix::String* text, OrmelEngine::Font* messageFont)
{
    showing = true;
    font = messageFont;
    if (OrmelEngine::Object::op_Implicit(textMessage))
        textMessage->set_text(text);
    Invoke(brevix::Intern(u"EndMessage"), kShowSeconds);
}

void PopupInGame::EndMessage()
{
    showing = false;
    if (queue->get_Count() == 0)
        return;
    brevix::String* next = queue->get_Item(0);
    queue->RemoveAt(0);
    ShowMessage(next, nullptr);
}

BREVIX_DEFINE_CLASS(PopupInGame, OrmelEngine::BrevixBehaviour, kGameImage, "", "PopupInGame", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PopupInGame;
    d.AddField("textMessage", &Self::textMessage);
    d.AddField("font", &Self::font, kFieldPrivate);
    d.AddField("showing", &Self::showing, kFieldPrivate);
    d.AddField("queue", &Self::queue, kFieldPrivate);
    d.AddStaticField("instance", &PopupInGame::instance, kFieldPrivate);
    d.AddMethod<&Self::AddMessage>("AddMessage", kMethodPublic, {"text", "font"});
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::EndMessage>("EndMessage");
}
} // namespace Game
