#pragma once
// OrmelEngine.SocialPlatforms.GameCenter.GameCenterPlatform: the social platform over Game
// Center. Every operation is asynchronous: the script call keeps its callback in a static
// slot of the class and starts a native request; later, on the main thread, the engine
// invokes one of the static entry points below by name, which turns the native result into
// records and calls the kept callback. A slot holds one callback: a second request of a kind
// before the first answered replaces it, and a late duplicate answer calls it again.
//
// GcLeaderboard binds one Leaderboard to one native leaderboard load.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/SocialPlatforms/GameCenterData.h"

namespace OrmelEngine::SocialPlatforms::GameCenter
{
struct GcLeaderboard : brevix::Object
{
    // The native record of the load; written by the native side.
    void* m_InternalLeaderboard;
    Impl::Leaderboard* m_GenericLeaderboard;

    void ctor(Impl::Leaderboard* board);
    static GcLeaderboard* New(Impl::Leaderboard* board);
    void Finalize();
    bool Contains(Impl::Leaderboard* board);
    // Invoked by the engine with a load's contents; each does nothing without a leaderboard.
    void SetScores(brevix::Array<GcScoreData>* scoreDatas);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(brevix::String* title);

    void Internal_LoadScores(brevix::String* category, int32_t from, int32_t count, int32_t playerScope,
                             int32_t timeScope);
    void Internal_LoadScoresWithUsers(brevix::String* category, int32_t timeScope,
                                      brevix::Array<brevix::String*>* userIDs);
    bool Loading();
    void Dispose();
    BREVIX_CLASS(GcLeaderboard)
};

struct GameCenterPlatform : brevix::Object
{
    static BoolCallback* s_AuthenticateCallback;
    static BoolCallback* s_FriendsCallback;
    static AchievementDescriptionsCallback* s_AchievementDescriptionLoaderCallback;
    static AchievementsCallback* s_AchievementLoaderCallback;
    static BoolCallback* s_ProgressCallback;
    static BoolCallback* s_ScoreCallback;
    static ScoresCallback* s_ScoreLoaderCallback;
    static BoolCallback* s_LeaderboardCallback;
    static UsersCallback* s_UsersCallback;
    static brevix::Array<Impl::AchievementDescription*>* s_adCache;
    static brevix::Array<Impl::UserProfile*>* s_friends;
    static brevix::Array<Impl::UserProfile*>* s_users;
    static BoolCallback* s_ResetAchievements;
    static Impl::LocalUser* m_LocalUser;
    static brevix::List<GcLeaderboard*>* m_GcBoards;

    static void cctor();
    void ctor() {}

    // The one local user, made on first use; filled from the platform when it is
    // authenticated and was never filled.
    ILocalUser* get_localUser();
    // The callback's slot is set and the native request started; `user` is not used.
    void Authenticate(ILocalUser* user, BoolCallback* callback);
    void LoadFriends(ILocalUser* user, BoolCallback* callback);
    // These verify the authentication first: without it they log "Must authenticate first"
    // and call the callback at once with false or an empty array.
    void LoadUsers(brevix::Array<brevix::String*>* userIDs, UsersCallback* callback);
    void ReportProgress(brevix::String* id, double progress, BoolCallback* callback);
    void LoadAchievementDescriptions(AchievementDescriptionsCallback* callback);
    void LoadAchievements(AchievementsCallback* callback);
    void ReportScore(int64_t score, brevix::String* board, BoolCallback* callback);
    void LoadScores(brevix::String* category, ScoresCallback* callback);
    // A user filter loads by the users and the time scope only, else by range and scopes.
    void LoadScores(ILeaderboard* board, BoolCallback* callback);
    // Whether the first load started for the board still runs; false for a board never
    // loaded or when not authenticated.
    bool GetLoading(ILeaderboard* board);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    ILeaderboard* CreateLeaderboard();
    IAchievement* CreateAchievement();
    static void ResetAllAchievements(BoolCallback* callback);
    static void ShowDefaultAchievementCompletionBanner(bool value);
    static void ShowLeaderboardUI(brevix::String* leaderboardID, TimeScope timeScope);

    // The entry points the engine invokes.
    static void AuthenticateCallbackWrapper(int32_t result);
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t number);
    static void SetFriendImage(Texture2D* texture, int32_t number);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t number);
    static void SetAchievementDescriptionImage(Texture2D* texture, int32_t number);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(brevix::Array<GcAchievementData>* result);
    static void ProgressCallbackWrapper(bool success);
    static void ScoreCallbackWrapper(bool success);
    static void ScoreLoaderCallbackWrapper(brevix::Array<GcScoreData>* result);
    static void LeaderboardCallbackWrapper(bool success);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t number);
    static void SetUserImage(Texture2D* texture, int32_t number);
    static void TriggerUsersCallbackWrapper();
    static void TriggerResetAchievementCallback(bool result);

    // A new array of `size` empty entries unless the array already has that length.
    static void SafeClearArray(brevix::Array<Impl::UserProfile*>*& array, int32_t size);
    // A null texture is logged and replaced by a new 76 x 76 one.
    static void SafeSetUserImage(brevix::Array<Impl::UserProfile*>*& array, Texture2D* texture, int32_t number);
    static void PopulateLocalUser();
    bool VerifyAuthentication();

    static void Internal_Authenticate();
    static bool Internal_Authenticated();
    static brevix::String* Internal_UserName();
    static brevix::String* Internal_UserID();
    static bool Internal_Underage();
    static Texture2D* Internal_UserImage();
    static void Internal_LoadFriends();
    static void Internal_LoadAchievementDescriptions();
    static void Internal_LoadAchievements();
    static void Internal_ReportProgress(brevix::String* id, double progress);
    static void Internal_ReportScore(int64_t score, brevix::String* category);
    static void Internal_LoadScores(brevix::String* category);
    static void Internal_ShowAchievementsUI();
    static void Internal_ShowLeaderboardUI();
    static void Internal_LoadUsers(brevix::Array<brevix::String*>* userIds);
    static void Internal_ResetAllAchievements();
    static void Internal_ShowDefaultAchievementBanner(bool value);
    static void Internal_ShowSpecificLeaderboardUI(brevix::String* leaderboardID, int32_t timeScope);
    BREVIX_CLASS(GameCenterPlatform)
};
} // namespace OrmelEngine::SocialPlatforms::GameCenter
