#pragma once
// The race HUD's message banner: a panel with one text that slides down 100 units from where it
// rests, stays three seconds and slides back, five seconds a message in all. A message that
// arrives while one shows waits in the queue and follows as soon as the one before it has slid
// back; a queued message keeps only its text, so it shows in whatever font the banner last had.
// The HUD manager sets the banner up when the race scene wakes; before that, and once it is gone,
// a message goes nowhere.
#include "platform/script_runtime/corlib/Collections/Queue.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/ui/Text.h"

namespace Game
{
struct PopupInGame : OrmelEngine::BrevixBehaviour
{
    static constexpr float kSlideDistance = 100.0f;
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr float kStillSeconds = 3.0f;

    // The banner of the running race scene, or none.
    static PopupInGame* inst;

    // Waiting messages, oldest first; made with the banner.
    brevix::Queue<brevix::String*>* messages;
    // The banner's text (scene).
    OrmelEngine::UI::Text* textMessage;
    // The banner's resting local y, taken at set-up and followed as the canvas is fitted (below).
    float oPosY;
    // The banner's resting anchored y, taken at set-up: the same place wherever the fitted canvas
    // puts the anchors. No number when the banner has no rect transform.
    float oAnchoredY;

    void ctor();
    // Registers this banner as the scene's and hides it.
    void SetUp();
    void OnDestroy();
    // Shows the message at once while the banner is hidden, else queues its text (the font is
    // dropped). Without a banner nothing happens.
    static void AddMessage(brevix::String* message, OrmelEngine::Font* font);
    // Shows the text, in the font when one is given (else in the text's own), and slides.
    void Show(brevix::String* message, OrmelEngine::Font* font);
    // The slide's completions: down, then back after the still time; then the next message or
    // the banner hides.
    void OnSlidDown();
    void OnSlidBack();
    // Takes the resting local y from the resting anchored y where the canvas stands now.
    void FollowFittedCanvas();
    BREVIX_CLASS(PopupInGame)
};
} // namespace Game
