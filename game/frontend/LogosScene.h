#pragma once
// The logos scene "LogosScene", between the logo movie and the game: it prepares the saved data
// (the one-time wipe of what older versions stored, the retirement of kart parts that are no
// longer sold), starts localisation and Game Center, fades the logos in, asks for the terms of
// use on first run, fades the logos out and loads the scene the saved text "OnClearTutorial"
// names ("Tutorial" until the guided race has started once, then "MainUI").
#include "game/frontend/PopUps.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct LogosManager : OrmelEngine::BrevixBehaviour
{
    // The fade in and out, the wait before the fade-in and the wait before the fade-out.
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kFadeInDelay = 0.25f;
    static constexpr float kShownSeconds = 2.5f;

    // The scene's loading spinner; may be absent.
    OrmelEngine::GameObject* loader;
    // The terms of use, with the accept button and the privacy and terms links.
    UIPopUp* popUpLegal;
    bool ready;

    void ctor() { BrevixBehaviour::ctor(); }
    brevix::Enumerator Start();
    void Update();
    // The pop-up's buttons, called by the UI kit by name.
    void OnAcceptTerms();
    void OnClickPrivacy();
    void OnClickTerms();
    // The end of the fade-in: the terms, or the way out when they were accepted before.
    void OnLogosShown();
    // The logos fade out after the wait, then the next scene loads.
    void FadeOutAndLeave();
    void Loader(bool active);
    // The legal links: the connectivity check, then the network's page or the local copy, the
    // spinner off first.
    void CheckLegalPage(bool privacy);
    void OnPrivacyOnline();
    void OnPrivacyOffline();
    void OnTermsOnline();
    void OnTermsOffline();

    static void NextLevel();
    // Once an installation: every plain, then every encrypted preference goes.
    static void RestartPrefs();
    // Once: the retired wheels, chassis and exhausts are taken back.
    static void RestoreClasicMoto();
    // The Game Center plug-in's events get their handlers, then the player is asked to log in.
    static void SubscribeGameCenter();
    // The achievements the plug-in loaded become the controller's list when they are records.
    static void AchievementsLoaded(brevix::List<brevix::Object*>* achievements);
    BREVIX_CLASS(LogosManager)
};
} // namespace Game
