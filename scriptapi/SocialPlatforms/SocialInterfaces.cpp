/*
 * Describes the Range value type, the social interfaces and the three enumerations to the script
 * runtime, and defines three helpers that the record classes share. The interfaces hold abstract
 * methods, so nothing here carries out a platform operation; the behaviour comes from classes that
 * implement them, such as the records in SocialRecords.cpp, which register methods under these
 * same names. A property appears as its get_ and set_ methods, and one without a set_ method is
 * read-only through the interface.
 */
#include "scriptapi/SocialPlatforms/SocialInterfaces.h"

#include "platform/script_runtime/corlib/Reflection.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/SocialPlatforms/SocialPlatformsCommon.h"

namespace OrmelEngine::SocialPlatforms
{
// Stores both numbers unchecked, so zero or negative values are kept. The second is a count, not
// the last rank: (1, 10) covers ranks 1 to 10, and (11, 10) covers 11 to 20.
void Range::ctor(int32_t fromValue, int32_t valueCount)
{
    from = fromValue;
    count = valueCount;
}

// Copies the parts in order into a script array, the form Strings::Concat takes here. The list
// holds object references, so numbers, bools and enums have to be boxed first.
brevix::String* Concatenate(std::initializer_list<brevix::Object*> parts)
{
    auto* array = brevix::NewArray<brevix::Object*>((int32_t)parts.size());
    int32_t i = 0;
    for (brevix::Object* part : parts)
        (*array)[i++] = part;
    return brevix::Strings::Concat(array);
}

// Allocation and sizing are separate steps: New takes no size, and ctor_size gives the texture its
// dimensions before anyone sees it.
Texture2D* NewTexture(int32_t width, int32_t height)
{
    auto* texture = brevix::New<Texture2D>();
    texture->ctor_size(width, height);
    return texture;
}

// Takes the field by reference so that the mark lands on the registered description that AddField
// returns; on a copy it would be lost.
void MarkCompilerGenerated(brevix::Field& field)
{
    field.customAttributes.push_back(brevix::Attr<brevix::CompilerGeneratedAttribute>());
}

using namespace brevix;

BREVIX_DEFINE_VALUETYPE(Range, kEngineImage, kNamespace, "Range", kValueTypeFlags)
{
    // Both fields are plain int32_t. This has to change if Range ever gains a field that refers to
    // an object.
    d.klass()->hasReferences = false;
    d.AddField("from", &Range::from, kFieldPublic);
    d.AddField("count", &Range::count, kFieldPublic);
    d.AddCtor<&Range::ctor>(kMethodPublic, {"fromValue", "valueCount"});
}

// Getters alone: changing a profile takes the setters of the class UserProfile, which are not part
// of this interface.
BREVIX_DEFINE_INTERFACE(IUserProfile, kEngineImage, kNamespace, "IUserProfile")
{
    d.AddAbstractMethod<String*()>("get_userName");
    d.AddAbstractMethod<String*()>("get_id");
    d.AddAbstractMethod<bool()>("get_isFriend");
    d.AddAbstractMethod<UserState()>("get_state");
    d.AddAbstractMethod<Texture2D*()>("get_image");
}

BREVIX_DEFINE_INTERFACE(ILocalUser, kEngineImage, kNamespace, "ILocalUser")
{
    // The C++ struct derives from Object, not from IUserProfile, so this call is what tells the
    // runtime that a local user is also a user profile.
    d.AddInterface(IUserProfile::StaticClass());
    d.AddAbstractMethod<Array<IUserProfile*>*()>("get_friends");
    d.AddAbstractMethod<bool()>("get_authenticated");
    d.AddAbstractMethod<bool()>("get_underage");
}

// Scripts can set the id and the percentage; completion, the hidden flag and the date are
// read-only here.
BREVIX_DEFINE_INTERFACE(IAchievement, kEngineImage, kNamespace, "IAchievement")
{
    d.AddAbstractMethod<String*()>("get_id");
    d.AddAbstractMethod<void(String*)>("set_id", {"value"});
    d.AddAbstractMethod<double()>("get_percentCompleted");
    d.AddAbstractMethod<void(double)>("set_percentCompleted", {"value"});
    d.AddAbstractMethod<bool()>("get_completed");
    d.AddAbstractMethod<bool()>("get_hidden");
    d.AddAbstractMethod<DateTime()>("get_lastReportedDate");
}

BREVIX_DEFINE_INTERFACE(IAchievementDescription, kEngineImage, kNamespace, "IAchievementDescription")
{
    d.AddAbstractMethod<String*()>("get_id");
    d.AddAbstractMethod<void(String*)>("set_id", {"value"});
    d.AddAbstractMethod<String*()>("get_title");
    d.AddAbstractMethod<Texture2D*()>("get_image");
    d.AddAbstractMethod<String*()>("get_achievedDescription");
    d.AddAbstractMethod<String*()>("get_unachievedDescription");
    d.AddAbstractMethod<bool()>("get_hidden");
    d.AddAbstractMethod<int32_t()>("get_points");
}

// The board and the value can be set, as needed to prepare a score; date, user, rank and formatted
// text can only be read.
BREVIX_DEFINE_INTERFACE(IScore, kEngineImage, kNamespace, "IScore")
{
    d.AddAbstractMethod<String*()>("get_leaderboardID");
    d.AddAbstractMethod<void(String*)>("set_leaderboardID", {"value"});
    d.AddAbstractMethod<int64_t()>("get_value");
    d.AddAbstractMethod<void(int64_t)>("set_value", {"value"});
    d.AddAbstractMethod<DateTime()>("get_date");
    d.AddAbstractMethod<String*()>("get_formattedValue");
    d.AddAbstractMethod<String*()>("get_userID");
    d.AddAbstractMethod<int32_t()>("get_rank");
}

// The settable members (id, scopes, range, user filter) say what to ask for; scores, title,
// maxRange and the local user's score are read-only here. Whether a load is running is asked of
// ISocialPlatform through GetLoading.
BREVIX_DEFINE_INTERFACE(ILeaderboard, kEngineImage, kNamespace, "ILeaderboard")
{
    d.AddAbstractMethod<String*()>("get_id");
    d.AddAbstractMethod<void(String*)>("set_id", {"value"});
    d.AddAbstractMethod<UserScope()>("get_userScope");
    d.AddAbstractMethod<void(UserScope)>("set_userScope", {"value"});
    d.AddAbstractMethod<Range()>("get_range");
    d.AddAbstractMethod<void(Range)>("set_range", {"value"});
    d.AddAbstractMethod<TimeScope()>("get_timeScope");
    d.AddAbstractMethod<void(TimeScope)>("set_timeScope", {"value"});
    d.AddAbstractMethod<IScore*()>("get_localUserScore");
    d.AddAbstractMethod<uint32_t()>("get_maxRange");
    d.AddAbstractMethod<Array<IScore*>*()>("get_scores");
    d.AddAbstractMethod<String*()>("get_title");
    d.AddAbstractMethod<void(Array<String*>*)>("SetUserFilter", {"userIDs"});
}

BREVIX_DEFINE_INTERFACE(ISocialPlatform, kEngineImage, kNamespace, "ISocialPlatform")
{
    d.AddAbstractMethod<ILocalUser*()>("get_localUser");
    d.AddAbstractMethod<void(Array<String*>*, UsersCallback*)>("LoadUsers", {"userIDs", "callback"});
    d.AddAbstractMethod<void(String*, double, BoolCallback*)>("ReportProgress", {"id", "progress", "callback"});
    d.AddAbstractMethod<void(AchievementDescriptionsCallback*)>("LoadAchievementDescriptions", {"callback"});
    d.AddAbstractMethod<void(AchievementsCallback*)>("LoadAchievements", {"callback"});
    d.AddAbstractMethod<IAchievement*()>("CreateAchievement");
    d.AddAbstractMethod<void(int64_t, String*, BoolCallback*)>("ReportScore", {"score", "board", "callback"});
    d.AddAbstractMethod<void(String*, ScoresCallback*)>("LoadScores", {"category", "callback"});
    d.AddAbstractMethod<ILeaderboard*()>("CreateLeaderboard");
    d.AddAbstractMethod<void()>("ShowAchievementsUI");
    d.AddAbstractMethod<void()>("ShowLeaderboardUI");
    d.AddAbstractMethod<void(ILocalUser*, BoolCallback*)>("Authenticate", {"user", "callback"});
    d.AddAbstractMethod<void(ILocalUser*, BoolCallback*)>("LoadFriends", {"user", "callback"});
    // Second LoadScores overload, told apart by its parameter types: the first hands an array of
    // scores to its callback, this one a bool.
    d.AddAbstractMethod<void(ILeaderboard*, BoolCallback*)>("LoadScores", {"board", "callback"});
    d.AddAbstractMethod<bool(ILeaderboard*)>("GetLoading", {"board"});
}
} // namespace OrmelEngine::SocialPlatforms

// Stands outside the namespace, like its BREVIX_ENUM_DECL in the header, hence the full names and
// the alias T. The numbers come from the header; a value added there needs a line here as well.
BREVIX_DEFINE_ENUM(OrmelEngine::SocialPlatforms::UserState, OrmelEngine::kEngineImage,
                   OrmelEngine::SocialPlatforms::kNamespace, "UserState")
{
    using T = OrmelEngine::SocialPlatforms::UserState;
    BREVIX_ENUM_VALUE(T, Online);
    BREVIX_ENUM_VALUE(T, OnlineAndAway);
    BREVIX_ENUM_VALUE(T, OnlineAndBusy);
    BREVIX_ENUM_VALUE(T, Offline);
    BREVIX_ENUM_VALUE(T, Playing);
}

BREVIX_DEFINE_ENUM(OrmelEngine::SocialPlatforms::UserScope, OrmelEngine::kEngineImage,
                   OrmelEngine::SocialPlatforms::kNamespace, "UserScope")
{
    using T = OrmelEngine::SocialPlatforms::UserScope;
    BREVIX_ENUM_VALUE(T, Global);
    BREVIX_ENUM_VALUE(T, FriendsOnly);
}

BREVIX_DEFINE_ENUM(OrmelEngine::SocialPlatforms::TimeScope, OrmelEngine::kEngineImage,
                   OrmelEngine::SocialPlatforms::kNamespace, "TimeScope")
{
    using T = OrmelEngine::SocialPlatforms::TimeScope;
    BREVIX_ENUM_VALUE(T, Today);
    BREVIX_ENUM_VALUE(T, Week);
    BREVIX_ENUM_VALUE(T, AllTime);
}
