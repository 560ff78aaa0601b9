/*
 * Carries the start-up from the saved data to the first playable scene as a chain of callbacks.
 * Start prepares everything and starts the fade-in, whose end calls OnLogosShown; that goes on to
 * FadeOutAndLeave, either directly or by way of the legal pop-up and OnAcceptTerms. NextLevel is
 * reached from the end of the fade-out or from a pointer release in Update. The saved key
 * "AcceptedTerms" is the gate for both routes. The wipe of old preferences has to come before any
 * other step that saves.
 */
#include "game/frontend/LogosScene.h"

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedComponents.h"
#include "game/frontend/UIManager.h"
#include "game/online/GameCenterBinding.h"
#include "game/online/GameCenterController.h"
#include "game/online/UserInfo.h"
#include "game/race/LoadCircuit.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
namespace logosscene_detail
{
using brevix::Intern;
using brevix::String;

// A saved text that stands for a retired part is set back to the part every kart starts with.
void Retire(const char16_t* key, const char16_t* starter, std::initializer_list<const char16_t*> retired)
{
    // The starter is also the default, so a missing key matches no retired part and nothing is
    // written. A saved "WHL-032" becomes "WHL-001"; a part outside the list stays.
    String* current = CryptoPlayerPrefs::GetString(Intern(key), Intern(starter));
    for (const char16_t* part : retired)
        if (brevix::Strings::Equals(current, Intern(part)))
        {
            CryptoPlayerPrefs::SetString(Intern(key), Intern(starter));
            return;
        }
}

// A handler without a target does not depend on this scene's component, so it can still be called
// after the scene has gone.
template <class D>
D* StaticHandler(brevix::Class* klass, const char* method, int32_t parameters)
{
    return Handler<D>(klass, nullptr, method, parameters);
}
} // namespace logosscene_detail

void LogosManager::RestartPrefs()
{
    // The mark is kept among the same preferences that are wiped, so it has to be written after
    // both deletions; written earlier, it would be lost and each start would wipe the player's
    // progress again.
    if (CryptoPlayerPrefs::GetInt(brevix::Intern(u"RestartValues")) != 0)
        return;
    OrmelEngine::PlayerPrefs::DeleteAll();
    CryptoPlayerPrefs::DeleteAll();
    CryptoPlayerPrefs::SetInt(brevix::Intern(u"RestartValues"), 1);
}

void LogosManager::RestoreClasicMoto()
{
    using logosscene_detail::Retire;
    // Needs RestartPrefs to have run first, because the wipe would take this mark with it. After a
    // fresh wipe no part is saved and Retire finds nothing to change.
    if (CryptoPlayerPrefs::GetInt(brevix::Intern(u"RestoreMoto")) != 0)
        return;
    Retire(u"MyWheels", u"WHL-001", {u"WHL-032", u"WHL-033"});
    Retire(u"MyChasis", u"CHS-001", {u"CHS-022", u"CHS-023", u"CHS-024"});
    Retire(u"MyEscape", u"ESC-001", {u"ESC-021", u"ESC-022"});
    // Each retired part's own entry is zeroed whether or not the part was mounted. The mark below
    // comes last, so a run broken off halfway is repeated in full, which does no harm.
    for (const char16_t* part : {u"WHL-032", u"WHL-033", u"CHS-022", u"CHS-023", u"CHS-024", u"ESC-021", u"ESC-022"})
        CryptoPlayerPrefs::SetInt(brevix::Intern(part), 0);
    CryptoPlayerPrefs::SetInt(brevix::Intern(u"RestoreMoto"), 1);
}

// All or nothing: one entry of another type rejects the whole list and leaves the controller's
// list as it was. A null or an empty list is passed on.
void LogosManager::AchievementsLoaded(brevix::List<brevix::Object*>* achievements)
{
    // The plug-in's message may carry bare identifiers; only records are the controller's list.
    if (achievements != nullptr)
        for (int32_t i = 0; i < achievements->get_Count(); ++i)
            if (!brevix::IsInstanceOf(achievements->get_Item(i), GameCenterAchievement::StaticClass()))
                return;
    // This cast checks nothing at run time; the loop above is what makes it valid.
    GameCenterController::LoadAchievements(reinterpret_cast<brevix::List<GameCenterAchievement*>*>(achievements));
}

void LogosManager::SubscribeGameCenter()
{
    using brevix::Action;
    using Lines = brevix::ActionOf<brevix::List<brevix::Object*>*>;
    using logosscene_detail::StaticHandler;
    // The handlers are found by the text of their names, so each has to match a registered method
    // with that number of parameters.
    brevix::Class* binding = GameCenterBinding::StaticClass();
    brevix::Class* controller = GameCenterController::StaticClass();
    SubscribeOnce(GameCenterManager::playerAuthenticatedEvent,
                  StaticHandler<Action>(binding, "showCompletionBannerForAchievements", 0));
    SubscribeOnce(GameCenterManager::playerAuthenticatedEvent, StaticHandler<Action>(binding, "getAchievements", 0));
    SubscribeOnce(GameCenterManager::playerAuthenticatedEvent,
                  StaticHandler<Action>(controller, "RetrieveScoresForPlayer", 0));
    SubscribeOnce(GameCenterManager::reportAchievementFinishedEvent,
                  StaticHandler<Action>(controller, "ReloadAchievements", 0));
    SubscribeOnce(GameCenterManager::achievementsLoadedEvent,
                  StaticHandler<Lines>(StaticClass(), "AchievementsLoaded", 1));
    // After a reset the achievements are asked for again, so the list held by the controller
    // follows the reset.
    SubscribeOnce(GameCenterManager::resetAchievementsFinishedEvent,
                  StaticHandler<Action>(binding, "getAchievements", 0));
    SubscribeOnce(GameCenterManager::scoresForPlayerIdLoadedEvent,
                  StaticHandler<Lines>(controller, "LoadScoresForPlayer", 1));
    SubscribeOnce(GameCenterManager::reportScoreFinishedEvent,
                  StaticHandler<Action>(controller, "LoadScoresForPlayerAgain", 0));
    SubscribeOnce(GameCenterManager::playerAuthenticatedEvent,
                  StaticHandler<Action>(UserInfo::StaticClass(), "SetUserPropieties", 0));
    // Comes after the subscriptions, so that a quick login finds its handlers already in place.
    GameCenterBinding::authenticateLocalPlayer();
}

brevix::Enumerator LogosManager::Start()
{
    RestartPrefs();
    RestoreClasicMoto();
    brevix::NotNull(popUpLegal)->Setup(0.0f);
    LocalizationManager::Init();
    UIUpdateText::SyncText = UIManager::DynamicFont();
    SubscribeGameCenter();
    ready = true;
    while (!ready)
        co_yield nullptr;
    // The logos are fully visible 0.25 + 0.25 = 0.5 seconds after this point. With the terms
    // already accepted, the wait of 2.5 and the fade-out of 0.25 follow, so the next scene is
    // asked for after about 3.25 seconds if nobody taps.
    Tween::LeanTween::alpha(get_gameObject(), 1.0f, kFadeSeconds)
        ->setDelay(kFadeInDelay)
        ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "OnLogosShown", 0));
}

void LogosManager::OnLogosShown()
{
    // Only the presence of the key counts, not its value.
    if (CryptoPlayerPrefs::HasKey(brevix::Intern(u"AcceptedTerms")))
        FadeOutAndLeave();
    else
        brevix::NotNull(popUpLegal)->Show(0.0f);
}

void LogosManager::FadeOutAndLeave()
{
    // The wait is the delay of the fade-out itself, so the whole pause belongs to one tween that
    // Update can stop.
    Tween::LeanTween::alpha(get_gameObject(), 0.0f, kFadeSeconds)
        ->setDelay(kShownSeconds)
        ->setOnComplete(Handler<brevix::Action>(StaticClass(), nullptr, "NextLevel", 0));
}

void LogosManager::Update()
{
    // Until the terms are accepted a release does nothing here, so tapping cannot get past the
    // legal pop-up.
    if (!OrmelEngine::Input::GetMouseButtonUp(0) || !CryptoPlayerPrefs::HasKey(brevix::Intern(u"AcceptedTerms")))
        return;
    // A tween left running would reach its end and call OnLogosShown or NextLevel after the scene
    // change was already asked for.
    if (Tween::LeanTween::isTweening(get_gameObject()))
        Tween::LeanTween::pause(get_gameObject());
    NextLevel();
}

void LogosManager::OnAcceptTerms()
{
    // Saved before the fade-out starts, so a release during it can already skip ahead.
    CryptoPlayerPrefs::SetInt(brevix::Intern(u"AcceptedTerms"), 1);
    brevix::NotNull(popUpLegal)->Hide();
    FadeOutAndLeave();
}

// The page is chosen by the handler names: `privacy` picks the pair, and the result of the check
// picks one of the two. The spinner stays on until that handler runs, and each of the four turns
// it off before opening the page.
void LogosManager::CheckLegalPage(bool privacy)
{
    Loader(true);
    brevix::Action* online = Handler<brevix::Action>(StaticClass(), this, privacy ? "OnPrivacyOnline" : "OnTermsOnline", 0);
    brevix::Action* offline =
        Handler<brevix::Action>(StaticClass(), this, privacy ? "OnPrivacyOffline" : "OnTermsOffline", 0);
    StartCoroutine(UIManager::CheckInternet(online, offline).AsEnumerator());
}

void LogosManager::OnClickPrivacy()
{
    CheckLegalPage(true);
}

void LogosManager::OnClickTerms()
{
    CheckLegalPage(false);
}

void LogosManager::OnPrivacyOnline()
{
    Loader(false);
    // The first flag selects privacy over terms, the second the online page over the local copy;
    // the terms without a connection are therefore (false, false).
    UIManager::OpenLegalPage(true, true);
}

void LogosManager::OnPrivacyOffline()
{
    Loader(false);
    UIManager::OpenLegalPage(true, false);
}

void LogosManager::OnTermsOnline()
{
    Loader(false);
    UIManager::OpenLegalPage(false, true);
}

void LogosManager::OnTermsOffline()
{
    Loader(false);
    UIManager::OpenLegalPage(false, false);
}

void LogosManager::Loader(bool active)
{
    if (OrmelEngine::Object::op_Implicit(loader))
        VEXATools::SetActive(loader, active);
}

// Static because the fade-out names it without a target, while Update calls it directly.
void LogosManager::NextLevel()
{
    LoadCircuit::Show(CryptoPlayerPrefs::GetString(brevix::Intern(u"OnClearTutorial"), brevix::Intern(u"Tutorial")),
                      nullptr);
}

BREVIX_DEFINE_CLASS(LogosManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "LogosManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LogosManager;
    d.AddField("loader", &Self::loader);
    d.AddField("popUpLegal", &Self::popUpLegal);
    d.AddField("ready", &Self::ready, kFieldPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    // The buttons, the tweens and the connectivity check reach their methods by these names, so a
    // rename here has to be repeated where the text is used.
    d.AddMethod<&Self::OnAcceptTerms>("OnAcceptTerms", kMethodPublic);
    d.AddMethod<&Self::OnClickPrivacy>("OnClickPrivacy", kMethodPublic);
    d.AddMethod<&Self::OnClickTerms>("OnClickTerms", kMethodPublic);
    d.AddMethod<&Self::OnLogosShown>("OnLogosShown", kMethodPrivate);
    d.AddMethod<&Self::FadeOutAndLeave>("FadeOutAndLeave", kMethodPrivate);
    d.AddMethod<&Self::Loader>("Loader", kMethodPublic, {"active"});
    d.AddMethod<&Self::NextLevel>("NextLevel", kMethodPublic);
    d.AddMethod<&Self::RestartPrefs>("RestartPrefs", kMethodPublic);
    d.AddMethod<&Self::RestoreClasicMoto>("RestoreClasicMoto", kMethodPublic);
    d.AddMethod<&Self::OnPrivacyOnline>("OnPrivacyOnline", kMethodPrivate);
    d.AddMethod<&Self::OnPrivacyOffline>("OnPrivacyOffline", kMethodPrivate);
    d.AddMethod<&Self::OnTermsOnline>("OnTermsOnline", kMethodPrivate);
    d.AddMethod<&Self::OnTermsOffline>("OnTermsOffline", kMethodPrivate);
    d.AddMethod<&Self::AchievementsLoaded>("AchievementsLoaded", kMethodPrivate, {"achievements"});
}
} // namespace Game
