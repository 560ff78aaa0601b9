#pragma once
// The script side of the game service's native plug-in: signing in, the signed-in player, its
// screens, achievements and scores. The plug-in's entry points are imported from the statically
// linked "__Internal"; its answers arrive as messages to the game object "GameCenterManager",
// whose events the logos scene and the configuration screen subscribe to. Every call does
// nothing (and answers false or the empty text) off the iPhone player.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
enum class GameCenterViewControllerState : int32_t
{
    Leaderboards = 0,
    Achievements = 1
};

enum class GameCenterLeaderboardTimeScope : int32_t
{
    Today = 0,
    Week = 1,
    AllTime = 2
};

struct GameCenterBinding : brevix::Object
{
    // Its outcome arrives as GameCenterManager.playerAuthenticatedEvent; none when refused.
    static void authenticateLocalPlayer();
    static bool isPlayerAuthenticated();
    static brevix::String* playerIdentifier();
    static brevix::String* playerAlias();
    static void showGameCenterViewController(GameCenterViewControllerState viewState);
    static void showLeaderboardWithTimeScope(GameCenterLeaderboardTimeScope timeScope);
    // Percent 0 to 100 of the achievement with that identifier.
    static void reportAchievement(brevix::String* identifier, float percent);
    static void reportScore(int64_t score, brevix::String* leaderboard);
    static void getAchievements();
    static void retrieveScoresForPlayerId(brevix::String* playerId);
    static void showCompletionBannerForAchievements();
    BREVIX_CLASS(GameCenterBinding)
};

struct GameCenterManager : OrmelEngine::BrevixBehaviour
{
    static brevix::Action* playerAuthenticatedEvent;
    static brevix::Action* reportAchievementFinishedEvent;
    // The identifiers of the player's achievements, as texts.
    static brevix::ActionOf<brevix::List<brevix::Object*>*>* achievementsLoadedEvent;
    static brevix::Action* resetAchievementsFinishedEvent;
    static brevix::ActionOf<brevix::List<brevix::Object*>*>* scoresForPlayerIdLoadedEvent;
    static brevix::Action* reportScoreFinishedEvent;
    static GameCenterManager* instance;

    // The receiving object, made once and kept across scene loads.
    static GameCenterManager* Receiver();
    // The plug-in's messages.
    void playerAuthenticated(brevix::String* playerId);
    void achievementsLoaded(brevix::String* identifiers);
    void scoresForPlayerIdLoaded(brevix::String* scores);
    BREVIX_CLASS(GameCenterManager)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::GameCenterViewControllerState)
BREVIX_ENUM_DECL(Game::GameCenterLeaderboardTimeScope)
