#pragma once
// The race HUD's message banner, as far as the race posts to it: one text shown for three
// seconds at a time, with the messages that arrive meanwhile waiting in a queue and following
// one after another. A message comes with a font or none (the banner's own); a queued message
// keeps only its text. Without a banner in the scene a message goes nowhere. The banner's
// slide in and out comes with the rest of the HUD.
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
struct PopupInGame : OrmelEngine::BrevixBehaviour
{
    static constexpr float kShowSeconds = 3.0f;

    // The banner's text (scene).
    OrmelEngine::TextMesh* textMessage;
    // The font of the message showing; null for the banner's own.
    OrmelEngine::Font* font;
    bool showing;
    brevix::List<brevix::String*>* queue;

    // The banner of the running scene.
    static PopupInGame* instance;

    static void AddMessage(brevix::String* text, OrmelEngine::Font* font);
    void Awake();
    void OnDestroy();
    // The message has been shown long enough: the next one in the queue follows.
    void EndMessage();
    BREVIX_CLASS(PopupInGame)

private:
    void ShowMessage(brevix::String* text, OrmelEngine::Font* messageFont);
};
} // namespace Game
