#pragma once
// OrmelEngine.SocialPlatforms.GameCenter: the plain records in which the engine delivers Game
// Center results (user profiles, achievement descriptions, achievements, scores), each
// turning itself into the matching record of SocialRecords.h. Dates are whole seconds since
// 1970-01-01 00:00:00; a score's 64-bit value comes as two 32-bit words.
#include <cstdint>

#include "scriptapi/SocialPlatforms/SocialRecords.h"

namespace OrmelEngine::SocialPlatforms::GameCenter
{
inline constexpr const char* kNamespace = "OrmelEngine.SocialPlatforms.GameCenter";

struct GcUserProfileData
{
    brevix::String* userName;
    brevix::String* userID;
    // 1 is a friend; any other value is not.
    int32_t isFriend;
    Texture2D* image;

    Impl::UserProfile* ToUserProfile();
    // Element `number` becomes this profile; outside the array, logs "Index number out of
    // bounds when setting user data" and leaves it.
    void AddToArray(brevix::Array<Impl::UserProfile*>*& array, int32_t number);
    BREVIX_VALUETYPE(GcUserProfileData)
};

struct GcAchievementDescriptionData
{
    brevix::String* m_Identifier;
    brevix::String* m_Title;
    Texture2D* m_Image;
    brevix::String* m_AchievedDescription;
    brevix::String* m_UnachievedDescription;
    int32_t m_Hidden;
    int32_t m_Points;

    Impl::AchievementDescription* ToAchievementDescription();
    BREVIX_VALUETYPE(GcAchievementDescriptionData)
};

struct GcAchievementData
{
    brevix::String* m_Identifier;
    double m_PercentCompleted;
    int32_t m_Completed;
    int32_t m_Hidden;
    int32_t m_LastReportedDate;

    Impl::Achievement* ToAchievement();
    BREVIX_VALUETYPE(GcAchievementData)
};

struct GcScoreData
{
    brevix::String* m_Category;
    // The score's low 32 bits, read as unsigned, and its high 32 bits.
    int32_t m_ValueLow;
    int32_t m_ValueHigh;
    int32_t m_Date;
    brevix::String* m_FormattedValue;
    brevix::String* m_PlayerID;
    int32_t m_Rank;

    Impl::Score* ToScore();
    BREVIX_VALUETYPE(GcScoreData)
};

// 1970-01-01 00:00:00, kind unspecified, plus whole seconds.
brevix::DateTime SecondsSince1970(int32_t seconds);
} // namespace OrmelEngine::SocialPlatforms::GameCenter
