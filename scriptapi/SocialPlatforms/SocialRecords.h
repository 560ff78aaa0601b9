#pragma once
// OrmelEngine.SocialPlatforms.Impl: the records a social platform hands to scripts, seen
// through the interfaces of SocialInterfaces.h: user profiles and the local user,
// achievements and their descriptions, scores and leaderboards. Each has its constructors
// with their defaults, the setters the platform fills it with, and a fixed text form.
#include <cstdint>

#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/SocialPlatforms/SocialInterfaces.h"

namespace OrmelEngine::SocialPlatforms::Impl
{
inline constexpr const char* kNamespace = "OrmelEngine.SocialPlatforms.Impl";

struct UserProfile : brevix::Object
{
    brevix::String* m_UserName;
    brevix::String* m_ID;
    bool m_IsFriend;
    UserState m_State;
    Texture2D* m_Image;

    // "Uninitialized", id "0", no friend, Offline, a new 32 x 32 texture.
    void ctor();
    void ctor_values(brevix::String* name, brevix::String* id, bool isFriend, UserState state, Texture2D* image);
    static UserProfile* New(brevix::String* name, brevix::String* id, bool isFriend, UserState state,
                            Texture2D* image);

    brevix::String* get_userName() { return m_UserName; }
    brevix::String* get_id() { return m_ID; }
    bool get_isFriend() { return m_IsFriend; }
    UserState get_state() { return m_State; }
    Texture2D* get_image() { return m_Image; }
    void SetUserName(brevix::String* name) { m_UserName = name; }
    void SetUserID(brevix::String* id) { m_ID = id; }
    void SetImage(Texture2D* image) { m_Image = image; }
    // id - userName - isFriend - state.
    brevix::String* ToString();
    BREVIX_CLASS(UserProfile)
};

struct LocalUser : UserProfile
{
    brevix::Array<IUserProfile*>* m_Friends;
    bool m_Authenticated;
    bool m_Underage;

    // The profile's defaults, no friends, not authenticated, not under age.
    void ctor();
    static LocalUser* New();

    brevix::Array<IUserProfile*>* get_friends() { return m_Friends; }
    bool get_authenticated() { return m_Authenticated; }
    bool get_underage() { return m_Underage; }
    void SetFriends(brevix::Array<IUserProfile*>* friends) { m_Friends = friends; }
    void SetAuthenticated(bool value) { m_Authenticated = value; }
    void SetUnderage(bool value) { m_Underage = value; }
    BREVIX_CLASS(LocalUser)
};

struct Achievement : brevix::Object
{
    bool m_Completed;
    bool m_Hidden;
    brevix::DateTime m_LastReportedDate;
    brevix::String* idField;
    double percentCompletedField;

    void ctor_full(brevix::String* id, double percentCompleted, bool completed, bool hidden,
                   brevix::DateTime lastReportedDate);
    // Not completed, not hidden, reported at DateTime.MinValue.
    void ctor_percent(brevix::String* id, double percent);
    // ("unknown", 0).
    void ctor();
    static Achievement* New(brevix::String* id, double percentCompleted, bool completed, bool hidden,
                            brevix::DateTime lastReportedDate);
    static Achievement* New();

    brevix::String* get_id() { return idField; }
    void set_id(brevix::String* value) { idField = value; }
    double get_percentCompleted() { return percentCompletedField; }
    void set_percentCompleted(double value) { percentCompletedField = value; }
    bool get_completed() { return m_Completed; }
    bool get_hidden() { return m_Hidden; }
    brevix::DateTime get_lastReportedDate() { return m_LastReportedDate; }
    // id - percentCompleted - completed - hidden - lastReportedDate.
    brevix::String* ToString();
    BREVIX_CLASS(Achievement)
};

struct AchievementDescription : brevix::Object
{
    brevix::String* m_Title;
    Texture2D* m_Image;
    brevix::String* m_AchievedDescription;
    brevix::String* m_UnachievedDescription;
    bool m_Hidden;
    int32_t m_Points;
    brevix::String* idField;

    void ctor(brevix::String* id, brevix::String* title, Texture2D* image, brevix::String* achievedDescription,
              brevix::String* unachievedDescription, bool hidden, int32_t points);
    static AchievementDescription* New(brevix::String* id, brevix::String* title, Texture2D* image,
                                       brevix::String* achievedDescription, brevix::String* unachievedDescription,
                                       bool hidden, int32_t points);

    brevix::String* get_id() { return idField; }
    void set_id(brevix::String* value) { idField = value; }
    brevix::String* get_title() { return m_Title; }
    Texture2D* get_image() { return m_Image; }
    brevix::String* get_achievedDescription() { return m_AchievedDescription; }
    brevix::String* get_unachievedDescription() { return m_UnachievedDescription; }
    bool get_hidden() { return m_Hidden; }
    int32_t get_points() { return m_Points; }
    void SetImage(Texture2D* image) { m_Image = image; }
    // id - title - achievedDescription - unachievedDescription - points - hidden.
    brevix::String* ToString();
    BREVIX_CLASS(AchievementDescription)
};

struct Score : brevix::Object
{
    brevix::DateTime m_Date;
    brevix::String* m_FormattedValue;
    brevix::String* m_UserID;
    int32_t m_Rank;
    brevix::String* leaderboardIDField;
    int64_t valueField;

    // User "0", now, no formatted value, rank -1.
    void ctor(brevix::String* leaderboardID, int64_t value);
    void ctor_full(brevix::String* leaderboardID, int64_t value, brevix::String* userID, brevix::DateTime date,
                   brevix::String* formattedValue, int32_t rank);
    static Score* New(brevix::String* leaderboardID, int64_t value);
    static Score* New(brevix::String* leaderboardID, int64_t value, brevix::String* userID, brevix::DateTime date,
                      brevix::String* formattedValue, int32_t rank);

    brevix::String* get_leaderboardID() { return leaderboardIDField; }
    void set_leaderboardID(brevix::String* value) { leaderboardIDField = value; }
    int64_t get_value() { return valueField; }
    void set_value(int64_t value) { valueField = value; }
    brevix::DateTime get_date() { return m_Date; }
    brevix::String* get_formattedValue() { return m_FormattedValue; }
    brevix::String* get_userID() { return m_UserID; }
    int32_t get_rank() { return m_Rank; }
    // Rank, value, category, player and date, without a closing quote after the date.
    brevix::String* ToString();
    BREVIX_CLASS(Score)
};

struct Leaderboard : brevix::Object
{
    bool m_Loading;
    IScore* m_LocalUserScore;
    uint32_t m_MaxRange;
    brevix::Array<IScore*>* m_Scores;
    brevix::String* m_Title;
    brevix::Array<brevix::String*>* m_UserIDs;
    brevix::String* idField;
    UserScope userScopeField;
    Range rangeField;
    TimeScope timeScopeField;

    // "Invalid", ranks 1 to 10 of everyone of all time, nothing loaded.
    void ctor();
    static Leaderboard* New();

    brevix::String* get_id() { return idField; }
    void set_id(brevix::String* value) { idField = value; }
    UserScope get_userScope() { return userScopeField; }
    void set_userScope(UserScope value) { userScopeField = value; }
    Range get_range() { return rangeField; }
    void set_range(Range value) { rangeField = value; }
    TimeScope get_timeScope() { return timeScopeField; }
    void set_timeScope(TimeScope value) { timeScopeField = value; }
    IScore* get_localUserScore() { return m_LocalUserScore; }
    uint32_t get_maxRange() { return m_MaxRange; }
    brevix::Array<IScore*>* get_scores() { return m_Scores; }
    brevix::String* get_title() { return m_Title; }
    void SetLocalUserScore(IScore* score) { m_LocalUserScore = score; }
    void SetMaxRange(uint32_t maxRange) { m_MaxRange = maxRange; }
    void SetScores(brevix::Array<IScore*>* scores) { m_Scores = scores; }
    void SetTitle(brevix::String* title) { m_Title = title; }
    // The players whose scores a load asks for; empty asks by the scopes.
    void SetUserFilter(brevix::Array<brevix::String*>* userIDs) { m_UserIDs = userIDs; }
    brevix::Array<brevix::String*>* GetUserFilter() { return m_UserIDs; }
    // The leaderboard's settings and what it holds, without a closing quote at the end.
    brevix::String* ToString();
    BREVIX_CLASS(Leaderboard)
};
} // namespace OrmelEngine::SocialPlatforms::Impl
