/*
 * Passes calls from the game's scripts to the native game service and brings its answers back as
 * events. Each call first asks PluginsPresent; without the plugins it does nothing or returns
 * false or an empty string. Requests answered later first make sure that a receiver object exists,
 * and the native side then calls that object's methods with a single string. Those methods raise
 * static events, turning the string into a list where several entries are expected. The end of the
 * file registers the classes and enums with the runtime under the names used in scripts.
 */
#include "game/online/GameCenterBinding.h"

#include "game/GameScripts.h"
#include "game/PluginPlatform.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Math/MathCommon.h"

namespace Game
{
namespace gamecenterbinding_detail
{
using brevix::String;
// Each slot is tied to a native function by its full signature text. The C++ type and the text
// must agree: int64_t with System.Int64, float with System.Single. A mismatch would pass arguments
// wrongly or leave the function unfound.
OrmelEngine::InternalCallSlot<bool()> s_IsPlayerAuthenticated("__Internal::GameServiceIsPlayerAuthenticated()");
OrmelEngine::InternalCallSlot<void(String*, float)> s_ReportAchievement(
    "__Internal::GameServiceReportAchievement(System.String,System.Single)");
OrmelEngine::InternalCallSlot<void(int64_t, String*)> s_ReportScore(
    "__Internal::GameServiceReportScore(System.Int64,System.String)");
OrmelEngine::InternalCallSlot<void()> s_Authenticate("__Internal::GameServiceAuthenticateLocalPlayer()");
OrmelEngine::InternalCallSlot<String*()> s_PlayerIdentifier("__Internal::GameServicePlayerIdentifier()");
OrmelEngine::InternalCallSlot<String*()> s_PlayerAlias("__Internal::GameServicePlayerAlias()");
OrmelEngine::InternalCallSlot<void(int32_t)> s_ShowViewController("__Internal::GameServiceShowViewController(System.Int32)");
OrmelEngine::InternalCallSlot<void(int32_t)> s_ShowLeaderboard("__Internal::GameServiceShowLeaderboard(System.Int32)");
OrmelEngine::InternalCallSlot<void()> s_GetAchievements("__Internal::GameServiceGetAchievements()");
OrmelEngine::InternalCallSlot<void(String*)> s_RetrieveScores("__Internal::GameServiceRetrieveScores(System.String)");
OrmelEngine::InternalCallSlot<void()> s_ShowCompletionBanner("__Internal::GameServiceShowCompletionBanner()");

} // namespace gamecenterbinding_detail

namespace gcb = gamecenterbinding_detail;

void GameCenterBinding::authenticateLocalPlayer()
{
    if (!PluginsPresent())
        return;
    // The receiver is made before the request, so that the answer has an object to arrive at.
    GameCenterManager::Receiver();
    gcb::s_Authenticate.Get()();
}

// The && stops at a missing plugin, so the native function is called only where it exists;
// otherwise the player counts as not signed in.
bool GameCenterBinding::isPlayerAuthenticated()
{
    return PluginsPresent() && gcb::s_IsPlayerAuthenticated.Get()();
}

// Gives an empty string, not null, without the plugins, so callers can use the result as text.
brevix::String* GameCenterBinding::playerIdentifier()
{
    return PluginsPresent() ? gcb::s_PlayerIdentifier.Get()() : brevix::Strings::Empty();
}

brevix::String* GameCenterBinding::playerAlias()
{
    return PluginsPresent() ? gcb::s_PlayerAlias.Get()() : brevix::Strings::Empty();
}

// The native side takes a plain integer, so the numeric values of the enum are part of the
// contract with it and must not be reordered.
void GameCenterBinding::showGameCenterViewController(GameCenterViewControllerState viewState)
{
    if (PluginsPresent())
        gcb::s_ShowViewController.Get()(static_cast<int32_t>(viewState));
}

// As with the view state, the enum goes over as its integer value.
void GameCenterBinding::showLeaderboardWithTimeScope(GameCenterLeaderboardTimeScope timeScope)
{
    if (PluginsPresent())
        gcb::s_ShowLeaderboard.Get()(static_cast<int32_t>(timeScope));
}

void GameCenterBinding::reportAchievement(brevix::String* identifier, float percent)
{
    if (PluginsPresent())
        gcb::s_ReportAchievement.Get()(identifier, percent);
}

// The score is passed as a 64-bit integer, so a caller holding a fraction has to choose its unit
// and round beforehand.
void GameCenterBinding::reportScore(int64_t score, brevix::String* leaderboard)
{
    if (PluginsPresent())
        gcb::s_ReportScore.Get()(score, leaderboard);
}

void GameCenterBinding::getAchievements()
{
    if (!PluginsPresent())
        return;
    // The list arrives later through achievementsLoaded, so subscribe to achievementsLoadedEvent
    // before calling this.
    GameCenterManager::Receiver();
    gcb::s_GetAchievements.Get()();
}

// Returns nothing itself: the scores come through scoresForPlayerIdLoadedEvent, which carries no
// player id as a separate argument.
void GameCenterBinding::retrieveScoresForPlayerId(brevix::String* playerId)
{
    if (!PluginsPresent())
        return;
    GameCenterManager::Receiver();
    gcb::s_RetrieveScores.Get()(playerId);
}

void GameCenterBinding::showCompletionBannerForAchievements()
{
    if (PluginsPresent())
        gcb::s_ShowCompletionBanner.Get()();
}

// The events are static, so subscribers need no receiver object and their handlers outlive scene
// changes. A subscriber that goes away has to take its handler off itself.
brevix::Action* GameCenterManager::playerAuthenticatedEvent = nullptr;
brevix::Action* GameCenterManager::reportAchievementFinishedEvent = nullptr;
brevix::ActionOf<brevix::List<brevix::Object*>*>* GameCenterManager::achievementsLoadedEvent = nullptr;
brevix::Action* GameCenterManager::resetAchievementsFinishedEvent = nullptr;
brevix::ActionOf<brevix::List<brevix::Object*>*>* GameCenterManager::scoresForPlayerIdLoadedEvent = nullptr;
brevix::Action* GameCenterManager::reportScoreFinishedEvent = nullptr;
// The one receiver, created on demand by Receiver.
GameCenterManager* GameCenterManager::instance = nullptr;

GameCenterManager* GameCenterManager::Receiver()
{
    // The engine's own test is used instead of a plain null check, so a receiver that has been
    // destroyed is replaced too.
    if (!OrmelEngine::Object::op_Implicit(instance))
    {
        auto* holder = brevix::New<OrmelEngine::GameObject>();
        holder->ctor_name(brevix::Intern(u"GameCenterManager"));
        instance = holder->AddComponent<GameCenterManager>();
        // Keeps the holder through scene loads; otherwise an answer arriving after a scene change
        // would find no receiver.
        OrmelEngine::Object::DontDestroyOnLoad(holder);
    }
    return instance;
}

// The argument is ignored: subscribers learn only that the sign-in took place and can ask
// playerIdentifier for the id.
void GameCenterManager::playerAuthenticated(brevix::String*)
{
    Raise(playerAuthenticatedEvent);
}

// A plugin message carries one string, so the entries come packed together and are split into a
// list before the event is raised.
void GameCenterManager::achievementsLoaded(brevix::String* identifiers)
{
    Raise(achievementsLoadedEvent, PluginMessageLines(identifiers));
}

void GameCenterManager::scoresForPlayerIdLoaded(brevix::String* scores)
{
    Raise(scoresForPlayerIdLoadedEvent, PluginMessageLines(scores));
}

// Scripts find the methods by these names, so a rename in C++ must leave the strings alone.
BREVIX_DEFINE_CLASS(GameCenterBinding, brevix::Object, kGameImage, "", "GameCenterBinding", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = GameCenterBinding;
    d.AddMethod<&Self::authenticateLocalPlayer>("authenticateLocalPlayer", kMethodPublic);
    d.AddMethod<&Self::isPlayerAuthenticated>("isPlayerAuthenticated", kMethodPublic);
    d.AddMethod<&Self::playerIdentifier>("playerIdentifier", kMethodPublic);
    d.AddMethod<&Self::playerAlias>("playerAlias", kMethodPublic);
    d.AddMethod<&Self::showGameCenterViewController>("showGameCenterViewController", kMethodPublic, {"viewState"});
    d.AddMethod<&Self::showLeaderboardWithTimeScope>("showLeaderboardWithTimeScope", kMethodPublic, {"timeScope"});
    d.AddMethod<&Self::reportAchievement>("reportAchievement", kMethodPublic, {"identifier", "percent"});
    d.AddMethod<&Self::reportScore>("reportScore", kMethodPublic, {"score", "leaderboard"});
    d.AddMethod<&Self::getAchievements>("getAchievements", kMethodPublic);
    d.AddMethod<&Self::retrieveScoresForPlayerId>("retrieveScoresForPlayerId", kMethodPublic, {"playerId"});
    d.AddMethod<&Self::showCompletionBannerForAchievements>("showCompletionBannerForAchievements", kMethodPublic);
}

BREVIX_DEFINE_CLASS(GameCenterManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "GameCenterManager",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = GameCenterManager;
    d.AddStaticField("playerAuthenticatedEvent", &Self::playerAuthenticatedEvent);
    d.AddStaticField("reportAchievementFinishedEvent", &Self::reportAchievementFinishedEvent);
    d.AddStaticField("achievementsLoadedEvent", &Self::achievementsLoadedEvent);
    d.AddStaticField("resetAchievementsFinishedEvent", &Self::resetAchievementsFinishedEvent);
    d.AddStaticField("scoresForPlayerIdLoadedEvent", &Self::scoresForPlayerIdLoadedEvent);
    d.AddStaticField("reportScoreFinishedEvent", &Self::reportScoreFinishedEvent);
    d.AddStaticField("instance", &Self::instance, kFieldPrivate);
    // The native side reaches these three by name with one string argument, so both the name and
    // the single parameter have to stay.
    d.AddMethod<&Self::playerAuthenticated>("playerAuthenticated", kMethodPublic, {"playerId"});
    d.AddMethod<&Self::achievementsLoaded>("achievementsLoaded", kMethodPublic, {"identifiers"});
    d.AddMethod<&Self::scoresForPlayerIdLoaded>("scoresForPlayerIdLoaded", kMethodPublic, {"scores"});
}
} // namespace Game

// Registers the value names for the runtime; the numbers behind them are what
// showGameCenterViewController sends.
BREVIX_DEFINE_ENUM(Game::GameCenterViewControllerState, Game::kGameImage, "", "GameCenterViewControllerState")
{
    BREVIX_ENUM_VALUE(Game::GameCenterViewControllerState, Leaderboards);
    BREVIX_ENUM_VALUE(Game::GameCenterViewControllerState, Achievements);
}

// A value added to the enum needs an entry here too, or the runtime will not know its name.
BREVIX_DEFINE_ENUM(Game::GameCenterLeaderboardTimeScope, Game::kGameImage, "", "GameCenterLeaderboardTimeScope")
{
    BREVIX_ENUM_VALUE(Game::GameCenterLeaderboardTimeScope, Today);
    BREVIX_ENUM_VALUE(Game::GameCenterLeaderboardTimeScope, Week);
    BREVIX_ENUM_VALUE(Game::GameCenterLeaderboardTimeScope, AllTime);
}
