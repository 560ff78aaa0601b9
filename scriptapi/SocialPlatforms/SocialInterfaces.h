#pragma once
// OrmelEngine.SocialPlatforms: what scripts see of a social platform (Game Center): the
// platform's operations (ISocialPlatform) and its records through their interfaces (a
// user's profile, the local user, achievements and their descriptions, scores and
// leaderboards), the range of ranks a leaderboard loads, and the three enumerations.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/System/DateTime.h"

namespace OrmelEngine
{
struct Texture2D;
}

namespace OrmelEngine::SocialPlatforms
{
inline constexpr const char* kNamespace = "OrmelEngine.SocialPlatforms";

enum class UserState : int32_t
{
    Online = 0,
    OnlineAndAway = 1,
    OnlineAndBusy = 2,
    Offline = 3,
    Playing = 4
};

enum class UserScope : int32_t
{
    Global = 0,
    FriendsOnly = 1
};

enum class TimeScope : int32_t
{
    Today = 0,
    Week = 1,
    AllTime = 2
};

// Ranks from `from`, `count` of them.
struct Range
{
    int32_t from;
    int32_t count;
    void ctor(int32_t fromValue, int32_t valueCount);
    BREVIX_VALUETYPE(Range)
};

struct IUserProfile : brevix::Object
{
    BREVIX_CLASS(IUserProfile)
};
struct ILocalUser : brevix::Object
{
    BREVIX_CLASS(ILocalUser)
};
struct IAchievement : brevix::Object
{
    BREVIX_CLASS(IAchievement)
};
struct IAchievementDescription : brevix::Object
{
    BREVIX_CLASS(IAchievementDescription)
};
struct IScore : brevix::Object
{
    BREVIX_CLASS(IScore)
};
struct ILeaderboard : brevix::Object
{
    BREVIX_CLASS(ILeaderboard)
};
struct ISocialPlatform : brevix::Object
{
    BREVIX_CLASS(ISocialPlatform)
};

// The callbacks of the platform's operations.
using BoolCallback = brevix::ActionOf<bool>;
using UsersCallback = brevix::ActionOf<brevix::Array<IUserProfile*>*>;
using AchievementDescriptionsCallback = brevix::ActionOf<brevix::Array<IAchievementDescription*>*>;
using AchievementsCallback = brevix::ActionOf<brevix::Array<IAchievement*>*>;
using ScoresCallback = brevix::ActionOf<brevix::Array<IScore*>*>;

// An interface reference to a record of a class that implements it (the C++ types of the
// two are unrelated), and back.
template <class Interface, class Record>
Interface* AsInterface(Record* record)
{
    return reinterpret_cast<Interface*>(record);
}
} // namespace OrmelEngine::SocialPlatforms

BREVIX_ENUM_DECL(OrmelEngine::SocialPlatforms::UserState)
BREVIX_ENUM_DECL(OrmelEngine::SocialPlatforms::UserScope)
BREVIX_ENUM_DECL(OrmelEngine::SocialPlatforms::TimeScope)
