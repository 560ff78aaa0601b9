/*
 * Converts the engine's plain Game Center records into the script-side profile, achievement,
 * description and score objects, and registers the records with the script runtime. Integer flags
 * become booleans, second counts become dates and split words become one 64-bit value on the way.
 * A profile can also place its converted self straight into a caller's array.
 */
#include "scriptapi/SocialPlatforms/GameCenterData.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"

namespace OrmelEngine::SocialPlatforms::GameCenter
{
using Impl::UserProfile;

brevix::DateTime SecondsSince1970(int32_t seconds)
{
    // Counts forward from midnight on 1 January 1970: 86400 gives 1970-01-02 00:00:00, and a
    // negative count gives an earlier date.
    return brevix::DateTime::Create(1970, 1, 1, 0, 0, 0, 0).AddSeconds(seconds);
}

UserProfile* GcUserProfileData::ToUserProfile()
{
    // The record carries no presence, so a converted profile starts as Offline.
    return UserProfile::New(userName, userID, isFriend == 1, UserState::Offline, image);
}

void GcUserProfileData::AddToArray(brevix::Array<UserProfile*>*& array, int32_t number)
{
    // The sign is tested first, so a negative number is logged without touching the array, while a
    // null array raises for any other number. With three elements, 0 to 2 are stored and 3 is
    // logged.
    if (number >= 0 && number < brevix::NotNull(array)->Count())
        (*array)[number] = ToUserProfile();
    else
        Debug::Log(brevix::Intern(u"Index number out of bounds when setting user data"));
}

Impl::AchievementDescription* GcAchievementDescriptionData::ToAchievementDescription()
{
    // Any non-zero value means hidden, a wider test than the comparison with 1 used for friends.
    return Impl::AchievementDescription::New(m_Identifier, m_Title, m_Image, m_AchievedDescription,
                                              m_UnachievedDescription, m_Hidden != 0, m_Points);
}

Impl::Achievement* GcAchievementData::ToAchievement()
{
    return Impl::Achievement::New(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                  SecondsSince1970(m_LastReportedDate));
}

Impl::Score* GcScoreData::ToScore()
{
    // The low word is made unsigned before it is widened; otherwise its sign would fill the upper
    // half. High 0 with low -1 gives 4294967295, and high -1 with low -1 gives -1.
    int64_t value = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(m_ValueHigh)) << 32) |
                                         static_cast<uint32_t>(m_ValueLow));
    // The argument order is not the field order: the player comes before the date, and the
    // formatted text and rank come last.
    return Impl::Score::New(m_Category, value, m_PlayerID, SecondsSince1970(m_Date), m_FormattedValue, m_Rank);
}

using namespace brevix;

BREVIX_DEFINE_VALUETYPE(GcUserProfileData, kEngineImage, kNamespace, "GcUserProfileData", kTypePublic)
{
    using D = GcUserProfileData;
    d.AddField("userName", &D::userName, kFieldPublic);
    d.AddField("userID", &D::userID, kFieldPublic);
    d.AddField("isFriend", &D::isFriend, kFieldPublic);
    d.AddField("image", &D::image, kFieldPublic);
    d.AddMethod<&D::ToUserProfile>("ToUserProfile", kMethodPublic);
    // Registered on the record itself, so it stores the profile made from the receiver's own
    // fields.
    d.AddMethod<&D::AddToArray>("AddToArray", kMethodPublic, {"array", "number"});
}

BREVIX_DEFINE_VALUETYPE(GcAchievementDescriptionData, kEngineImage, kNamespace, "GcAchievementDescriptionData",
                        kTypePublic)
{
    using D = GcAchievementDescriptionData;
    d.AddField("m_Identifier", &D::m_Identifier, kFieldPublic);
    d.AddField("m_Title", &D::m_Title, kFieldPublic);
    d.AddField("m_Image", &D::m_Image, kFieldPublic);
    d.AddField("m_AchievedDescription", &D::m_AchievedDescription, kFieldPublic);
    d.AddField("m_UnachievedDescription", &D::m_UnachievedDescription, kFieldPublic);
    d.AddField("m_Hidden", &D::m_Hidden, kFieldPublic);
    d.AddField("m_Points", &D::m_Points, kFieldPublic);
    d.AddMethod<&D::ToAchievementDescription>("ToAchievementDescription", kMethodPublic);
}

BREVIX_DEFINE_VALUETYPE(GcAchievementData, kEngineImage, kNamespace, "GcAchievementData", kTypePublic)
{
    using D = GcAchievementData;
    d.AddField("m_Identifier", &D::m_Identifier, kFieldPublic);
    d.AddField("m_PercentCompleted", &D::m_PercentCompleted, kFieldPublic);
    d.AddField("m_Completed", &D::m_Completed, kFieldPublic);
    d.AddField("m_Hidden", &D::m_Hidden, kFieldPublic);
    d.AddField("m_LastReportedDate", &D::m_LastReportedDate, kFieldPublic);
    d.AddMethod<&D::ToAchievement>("ToAchievement", kMethodPublic);
}

BREVIX_DEFINE_VALUETYPE(GcScoreData, kEngineImage, kNamespace, "GcScoreData", kTypePublic)
{
    using D = GcScoreData;
    d.AddField("m_Category", &D::m_Category, kFieldPublic);
    // The two halves stay separate fields for scripts as well; only ToScore joins them.
    d.AddField("m_ValueLow", &D::m_ValueLow, kFieldPublic);
    d.AddField("m_ValueHigh", &D::m_ValueHigh, kFieldPublic);
    d.AddField("m_Date", &D::m_Date, kFieldPublic);
    d.AddField("m_FormattedValue", &D::m_FormattedValue, kFieldPublic);
    d.AddField("m_PlayerID", &D::m_PlayerID, kFieldPublic);
    d.AddField("m_Rank", &D::m_Rank, kFieldPublic);
    d.AddMethod<&D::ToScore>("ToScore", kMethodPublic);
}
} // namespace OrmelEngine::SocialPlatforms::GameCenter
