/*
 * Sends Game Center requests to the engine and turns the engine's answers into script callbacks. A
 * request stores its callback in a static field and then calls a binding; the matching entry point
 * later reads that field and invokes it. Friends, users and achievement descriptions arrive
 * piecemeal in static arrays: a clear call sizes the array, set calls fill in records and images,
 * and a trigger hands the array over. Several requests check authentication first and otherwise
 * answer at once with false or an empty array. Loading a leaderboard goes through a GcLeaderboard,
 * which links the engine's load to the script's Leaderboard.
 */
#include "scriptapi/SocialPlatforms/GameCenterPlatform.h"

#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/SocialPlatforms/SocialPlatformsCommon.h"

// Both prefixes end in "::" and are joined to the method text by literal concatenation, so a slot
// holds the complete signature.
#define ORMEL_GAME_CENTER_CLASS "OrmelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"
#define ORMEL_GC_LEADERBOARD_CLASS "OrmelEngine.SocialPlatforms.GameCenter.GcLeaderboard::"

namespace OrmelEngine::SocialPlatforms::GameCenter
{
using brevix::Array;
using brevix::String;
using Impl::Achievement;
using Impl::AchievementDescription;
using Impl::Leaderboard;
using Impl::LocalUser;
using Impl::Score;
using Impl::UserProfile;

namespace
{
// In these slots the C++ function type and the parameter list in the text must describe the same
// function; the compiler checks neither against the other.
InternalCallSlot<void()> s_Authenticate(ORMEL_GAME_CENTER_CLASS "Internal_Authenticate()");
InternalCallSlot<bool()> s_Authenticated(ORMEL_GAME_CENTER_CLASS "Internal_Authenticated()");
InternalCallSlot<String*()> s_UserName(ORMEL_GAME_CENTER_CLASS "Internal_UserName()");
InternalCallSlot<String*()> s_UserID(ORMEL_GAME_CENTER_CLASS "Internal_UserID()");
InternalCallSlot<bool()> s_Underage(ORMEL_GAME_CENTER_CLASS "Internal_Underage()");
InternalCallSlot<Texture2D*()> s_UserImage(ORMEL_GAME_CENTER_CLASS "Internal_UserImage()");
InternalCallSlot<void()> s_LoadFriends(ORMEL_GAME_CENTER_CLASS "Internal_LoadFriends()");
InternalCallSlot<void()> s_LoadAchievementDescriptions(ORMEL_GAME_CENTER_CLASS "Internal_LoadAchievementDescriptions()");
InternalCallSlot<void()> s_LoadAchievements(ORMEL_GAME_CENTER_CLASS "Internal_LoadAchievements()");
InternalCallSlot<void(String*, double)> s_ReportProgress(ORMEL_GAME_CENTER_CLASS
                                                         "Internal_ReportProgress(System.String,System.Double)");
// The score crosses as one 64-bit integer here, whereas results come back as two 32-bit words in
// GcScoreData.
InternalCallSlot<void(int64_t, String*)> s_ReportScore(ORMEL_GAME_CENTER_CLASS
                                                       "Internal_ReportScore(System.Int64,System.String)");
InternalCallSlot<void(String*)> s_LoadScores(ORMEL_GAME_CENTER_CLASS "Internal_LoadScores(System.String)");
InternalCallSlot<void()> s_ShowAchievementsUI(ORMEL_GAME_CENTER_CLASS "Internal_ShowAchievementsUI()");
InternalCallSlot<void()> s_ShowLeaderboardUI(ORMEL_GAME_CENTER_CLASS "Internal_ShowLeaderboardUI()");
InternalCallSlot<void(Array<String*>*)> s_LoadUsers(ORMEL_GAME_CENTER_CLASS "Internal_LoadUsers(System.String[])");
InternalCallSlot<void()> s_ResetAllAchievements(ORMEL_GAME_CENTER_CLASS "Internal_ResetAllAchievements()");
InternalCallSlot<void(bool)> s_ShowDefaultAchievementBanner(ORMEL_GAME_CENTER_CLASS
                                                            "Internal_ShowDefaultAchievementBanner(System.Boolean)");
InternalCallSlot<void(String*, int32_t)> s_ShowSpecificLeaderboardUI(
    ORMEL_GAME_CENTER_CLASS "Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)");

// These are instance methods: the receiver is the first C++ parameter but does not appear in the
// signature text.
InternalCallSlot<void(GcLeaderboard*, String*, int32_t, int32_t, int32_t, int32_t)> s_BoardLoadScores(
    ORMEL_GC_LEADERBOARD_CLASS
    "Internal_LoadScores(System.String,System.Int32,System.Int32,System.Int32,System.Int32)");
InternalCallSlot<void(GcLeaderboard*, String*, int32_t, Array<String*>*)> s_BoardLoadScoresWithUsers(
    ORMEL_GC_LEADERBOARD_CLASS "Internal_LoadScoresWithUsers(System.String,System.Int32,System.String[])");
InternalCallSlot<bool(GcLeaderboard*)> s_BoardLoading(ORMEL_GC_LEADERBOARD_CLASS "Loading()");
InternalCallSlot<void(GcLeaderboard*)> s_BoardDispose(ORMEL_GC_LEADERBOARD_CLASS "Dispose()");

void Log(std::u16string_view text)
{
    Debug::Log(brevix::Intern(text));
}

// A Score[] of the records, seen as the IScore[] the records' interfaces take.
Array<IScore*>* ScoresOf(Array<GcScoreData>* scoreDatas)
{
    // A null array raises here, before anything is allocated.
    int32_t count = brevix::NotNull(scoreDatas)->Count();
    Array<Score*>* scores = brevix::NewArray<Score*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*scores)[i] = (*scoreDatas)[i].ToScore();
    // Nothing is copied. The elements are object pointers either way, so the same array is handed
    // on under its interface type.
    return reinterpret_cast<Array<IScore*>*>(scores);
}

Array<IUserProfile*>* AsProfiles(Array<UserProfile*>* profiles)
{
    // The result is the same array object, so a profile stored later in the static array also
    // shows up for whoever holds this view.
    return reinterpret_cast<Array<IUserProfile*>*>(profiles);
}

// A leaderboard as the Leaderboard class: another class raises InvalidCastException, as the
// script's cast does.
Leaderboard* AsLeaderboard(ILeaderboard* board)
{
    // Null passes through unchanged, as with a script cast; a caller that needs a board must test
    // for it afterwards.
    if (board != nullptr && !brevix::IsInstanceOf(board, Leaderboard::StaticClass()))
        brevix::RaiseInvalidCast();
    return reinterpret_cast<Leaderboard*>(board);
}
} // namespace

// ---- GcLeaderboard -------------------------------------------------------------------------

void GcLeaderboard::ctor(Leaderboard* board)
{
    m_GenericLeaderboard = board;
}

// Allocates and then runs the constructor as a separate step, so that the wrapper is tied to its
// board before anyone else sees it.
GcLeaderboard* GcLeaderboard::New(Leaderboard* board)
{
    auto* gcBoard = brevix::New<GcLeaderboard>();
    gcBoard->ctor(board);
    return gcBoard;
}

// System.Object's finalizer, which would run after Dispose, has nothing to do.
void GcLeaderboard::Finalize()
{
    // Ends the wrapper through the same binding as an explicit Dispose.
    Dispose();
}

bool GcLeaderboard::Contains(Leaderboard* board)
{
    // Compares identity, not ids: two Leaderboard objects with the same id count as different
    // boards.
    return m_GenericLeaderboard == board;
}

// Converts the records and puts them into the script's board. Without a board the records are
// dropped before any conversion, as the other setters here also do.
void GcLeaderboard::SetScores(Array<GcScoreData>* scoreDatas)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetScores(ScoresOf(scoreDatas));
}

void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    // The record is converted to a Score first and then seen through the interface that the
    // board's setter takes.
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetLocalUserScore(AsInterface<IScore>(scoreData.ToScore()));
}

void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetMaxRange(maxRange);
}

void GcLeaderboard::SetTitle(String* title)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetTitle(title);
}

// Loads by position and scope; the two scopes come as plain integers, cast from their enumerations
// by the caller.
void GcLeaderboard::Internal_LoadScores(String* category, int32_t from, int32_t count, int32_t playerScope,
                                        int32_t timeScope)
{
    s_BoardLoadScores.Get()(this, category, from, count, playerScope, timeScope);
}

// Loads the scores of the named users. It takes a time scope but no range and no player scope, so
// these settings of a board have no part in such a load.
void GcLeaderboard::Internal_LoadScoresWithUsers(String* category, int32_t timeScope, Array<String*>* userIDs)
{
    s_BoardLoadScoresWithUsers.Get()(this, category, timeScope, userIDs);
}

bool GcLeaderboard::Loading() { return s_BoardLoading.Get()(this); }
void GcLeaderboard::Dispose() { s_BoardDispose.Get()(this); }

// ---- GameCenterPlatform: the script-facing operations --------------------------------------

BoolCallback* GameCenterPlatform::s_AuthenticateCallback;
// Each kind of request has one callback field, shared by all instances. A new request overwrites
// it, and the entry points leave it set after invoking it, so an answer goes to the callback
// stored last.
BoolCallback* GameCenterPlatform::s_FriendsCallback;
AchievementDescriptionsCallback* GameCenterPlatform::s_AchievementDescriptionLoaderCallback;
AchievementsCallback* GameCenterPlatform::s_AchievementLoaderCallback;
BoolCallback* GameCenterPlatform::s_ProgressCallback;
BoolCallback* GameCenterPlatform::s_ScoreCallback;
ScoresCallback* GameCenterPlatform::s_ScoreLoaderCallback;
BoolCallback* GameCenterPlatform::s_LeaderboardCallback;
UsersCallback* GameCenterPlatform::s_UsersCallback;
// Descriptions gathered by index until the trigger hands the array itself to the callback.
Array<AchievementDescription*>* GameCenterPlatform::s_adCache;
// Replaced only when the announced size differs from the current length; see SafeClearArray.
Array<UserProfile*>* GameCenterPlatform::s_friends;
Array<UserProfile*>* GameCenterPlatform::s_users;
BoolCallback* GameCenterPlatform::s_ResetAchievements;
// Null until get_localUser is first called; PopulateLocalUser and the friends trigger raise if
// that has not happened.
LocalUser* GameCenterPlatform::m_LocalUser;
// Gains a wrapper for each board load that gets as far as creating one; GetLoading searches it by
// board.
brevix::List<GcLeaderboard*>* GameCenterPlatform::m_GcBoards;

// Starts the collections empty instead of null, so that counts can be read before the first
// answer. The callbacks and the local user stay null.
void GameCenterPlatform::cctor()
{
    s_adCache = brevix::NewArray<AchievementDescription*>(0);
    s_friends = brevix::NewArray<UserProfile*>(0);
    s_users = brevix::NewArray<UserProfile*>(0);
    m_GcBoards = brevix::List<GcLeaderboard*>::Create();
}

ILocalUser* GameCenterPlatform::get_localUser()
{
    // Created on first use and kept, so callers share one object whose contents change in place.
    if (m_LocalUser == nullptr)
        m_LocalUser = LocalUser::New();
    // The id "0" marks a user that has not been filled in. Once another id has been set, later
    // reads return the object without fetching its data again.
    if (Internal_Authenticated() && brevix::Strings::Equals(m_LocalUser->get_id(), brevix::Intern(u"0")))
        PopulateLocalUser();
    return AsInterface<ILocalUser>(m_LocalUser);
}

// The user argument is ignored, since there is one local user. The callback is stored before the
// engine is called, so that an answer arriving during the call already finds it.
void GameCenterPlatform::Authenticate(ILocalUser*, BoolCallback* callback)
{
    s_AuthenticateCallback = callback;
    Internal_Authenticate();
}

// Makes no authentication check of its own, unlike the loads further down, and likewise ignores
// the user.
void GameCenterPlatform::LoadFriends(ILocalUser*, BoolCallback* callback)
{
    s_FriendsCallback = callback;
    Internal_LoadFriends();
}

bool GameCenterPlatform::VerifyAuthentication()
{
    // The method handles are looked up once, at the first call, and kept for later ones.
    static const brevix::Method* const localUser = brevix::ClassFindMethod(StaticClass(), "get_localUser", 0);
    static const brevix::Method* const authenticated =
        brevix::ClassFindMethod(ILocalUser::StaticClass(), "get_authenticated", 0);
    // Reading the local user is more than a lookup: it may create the user and fill it in from the
    // engine, so the test below sees a login that has just completed.
    ILocalUser* user = brevix::CallVirtual<ILocalUser*>(this, localUser);
    if (brevix::CallVirtual<bool>(brevix::NotNull(user), authenticated))
        return true;
    // Only logged here; telling the script about the failure is left to the calling method.
    Log(u"Must authenticate first");
    return false;
}

void GameCenterPlatform::LoadUsers(Array<String*>* userIDs, UsersCallback* callback)
{
    // Without authentication the callback runs at once, before this method returns, and a null
    // callback raises. With authentication a null callback is accepted, as the trigger skips it.
    if (!VerifyAuthentication())
        return brevix::NotNull(callback)->Invoke(EmptyRecordArray<UserProfile, IUserProfile>());
    s_UsersCallback = callback;
    Internal_LoadUsers(userIDs);
}

// The progress value goes to the engine as given, without a range check or rounding.
void GameCenterPlatform::ReportProgress(String* id, double progress, BoolCallback* callback)
{
    if (!VerifyAuthentication())
        return brevix::NotNull(callback)->Invoke(false);
    s_ProgressCallback = callback;
    Internal_ReportProgress(id, progress);
}

void GameCenterPlatform::LoadAchievementDescriptions(AchievementDescriptionsCallback* callback)
{
    // The empty array is built from the record class and typed as the interface, so the callback
    // can read its length without a null test.
    if (!VerifyAuthentication())
        return brevix::NotNull(callback)->Invoke(EmptyRecordArray<AchievementDescription, IAchievementDescription>());
    s_AchievementDescriptionLoaderCallback = callback;
    Internal_LoadAchievementDescriptions();
}

void GameCenterPlatform::LoadAchievements(AchievementsCallback* callback)
{
    // An empty result can therefore mean a failed check as well as a player without achievements;
    // the log tells them apart.
    if (!VerifyAuthentication())
        return brevix::NotNull(callback)->Invoke(EmptyRecordArray<Achievement, IAchievement>());
    s_AchievementLoaderCallback = callback;
    Internal_LoadAchievements();
}

// The board's id is passed on as the binding's category parameter.
void GameCenterPlatform::ReportScore(int64_t score, String* board, BoolCallback* callback)
{
    if (!VerifyAuthentication())
        return brevix::NotNull(callback)->Invoke(false);
    s_ScoreCallback = callback;
    Internal_ReportScore(score, board);
}

// Loads by id alone and returns the scores to the callback; the overload below writes them into a
// board and reports only success.
void GameCenterPlatform::LoadScores(String* category, ScoresCallback* callback)
{
    if (!VerifyAuthentication())
        return brevix::NotNull(callback)->Invoke(EmptyRecordArray<Score, IScore>());
    s_ScoreLoaderCallback = callback;
    Internal_LoadScores(category);
}

void GameCenterPlatform::LoadScores(ILeaderboard* board, BoolCallback* callback)
{
    if (!VerifyAuthentication())
        return brevix::NotNull(callback)->Invoke(false);
    s_LeaderboardCallback = callback;
    // A board of a foreign class raises here, because the wrapper needs members of Leaderboard
    // that the interface does not offer.
    Leaderboard* leaderboard = AsLeaderboard(board);
    GcLeaderboard* gcBoard = GcLeaderboard::New(leaderboard);
    // Listed before the load starts, so that GetLoading can find the wrapper from the first
    // moment.
    m_GcBoards->Add(gcBoard);
    // The cast let null through, so this is where a null board raises.
    leaderboard = brevix::NotNull(leaderboard);
    Array<String*>* filter = leaderboard->GetUserFilter();
    // A user filter takes precedence over the range. With two ids in it, only those users and the
    // time scope are sent; with an empty filter, a range of from 1 and count 10 is sent along with
    // both scopes.
    if (brevix::NotNull(filter)->Count() > 0)
        gcBoard->Internal_LoadScoresWithUsers(leaderboard->get_id(), static_cast<int32_t>(leaderboard->get_timeScope()),
                                              filter);
    else
        gcBoard->Internal_LoadScores(leaderboard->get_id(), leaderboard->get_range().from,
                                     leaderboard->get_range().count, static_cast<int32_t>(leaderboard->get_userScope()),
                                     static_cast<int32_t>(leaderboard->get_timeScope()));
}

// Asks the wrapper that belongs to this board. The answer is false both for an idle board and for
// one that was never loaded through LoadScores.
bool GameCenterPlatform::GetLoading(ILeaderboard* board)
{
    if (!VerifyAuthentication())
        return false;
    // Runs in the order of adding and stops at the first match. The unchecked cast is enough here
    // because the pointer is only compared, not followed.
    for (GcLeaderboard* gcBoard : *m_GcBoards)
        if (gcBoard->Contains(reinterpret_cast<Leaderboard*>(board)))
            return gcBoard->Loading();
    return false;
}

// Passed straight to the engine, with no authentication check on the script side.
void GameCenterPlatform::ShowAchievementsUI() { Internal_ShowAchievementsUI(); }
void GameCenterPlatform::ShowLeaderboardUI() { Internal_ShowLeaderboardUI(); }

// Makes an empty board for the script to set up; the engine learns of it only when LoadScores is
// called with it.
ILeaderboard* GameCenterPlatform::CreateLeaderboard()
{
    return AsInterface<ILeaderboard>(Leaderboard::New());
}

IAchievement* GameCenterPlatform::CreateAchievement()
{
    return AsInterface<IAchievement>(Achievement::New());
}

// Stores the callback for TriggerResetAchievementCallback and makes no authentication check first.
void GameCenterPlatform::ResetAllAchievements(BoolCallback* callback)
{
    s_ResetAchievements = callback;
    Internal_ResetAllAchievements();
}

void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool value)
{
    Internal_ShowDefaultAchievementBanner(value);
}

// Opens one board, where the overload without arguments names none. The time scope crosses as its
// enumeration number.
void GameCenterPlatform::ShowLeaderboardUI(String* leaderboardID, TimeScope timeScope)
{
    Internal_ShowSpecificLeaderboardUI(leaderboardID, static_cast<int32_t>(timeScope));
}

// ---- GameCenterPlatform: the entry points ----------------------------------------------------

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    // Without a callback the local user is not refreshed here either; get_localUser does that on a
    // later read while the id is still "0".
    if (s_AuthenticateCallback == nullptr)
        return;
    // Must come before the callback, whose code is likely to read the local user straight away.
    PopulateLocalUser();
    // Only 1 means success; any other result arrives as false.
    s_AuthenticateCallback->Invoke(result == 1);
}

// Has to run before the friends are set, since a number outside the current array is only logged
// and its record lost.
void GameCenterPlatform::ClearFriends(int32_t size)
{
    SafeClearArray(s_friends, size);
}

void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t number)
{
    // The record is a by-value copy, and the array is passed by reference to the static field.
    data.AddToArray(s_friends, number);
}

// The friend's record must already be in place: an empty element raises when its image is set.
void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t number)
{
    SafeSetUserImage(s_friends, texture, number);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    // The local user receives the friends whatever the result is, and before the callback runs, so
    // a handler finds them already in place.
    if (s_friends != nullptr)
        brevix::NotNull(m_LocalUser)->SetFriends(AsProfiles(s_friends));
    if (s_FriendsCallback != nullptr)
        s_FriendsCallback->Invoke(result == 1);
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    // With an unchanged size the old descriptions stay until they are overwritten: clearing to 5
    // twice in a row keeps the first five. A different size starts again with null elements.
    if (s_adCache == nullptr || s_adCache->Count() != size)
        s_adCache = brevix::NewArray<AchievementDescription*>(size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t number)
{
    Array<AchievementDescription*>* cache = brevix::NotNull(s_adCache);
    // Stricter than setting a friend or user: a number outside the array raises instead of being
    // logged.
    if (number < 0 || number >= cache->Count())
        brevix::RaiseIndexOutOfRange();
    (*cache)[number] = data.ToAchievementDescription();
}

void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t number)
{
    // The description must have been stored before its image, as a null element raises. A number
    // out of range is logged and the image dropped.
    if (number >= 0 && number < brevix::NotNull(s_adCache)->Count())
        brevix::NotNull((*s_adCache)[number])->SetImage(texture);
    else
        Log(u"Achievement description number out of bounds when setting image");
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    if (s_AchievementDescriptionLoaderCallback == nullptr || s_adCache == nullptr)
        return;
    // An empty result is logged but still delivered, so the script always gets its answer once a
    // callback is set.
    if (s_adCache->Count() == 0)
        Log(u"No achivevement descriptions returned");
    // Hands out the cache itself, not a copy, so later set calls change what the script holds.
    s_AchievementDescriptionLoaderCallback->Invoke(
        reinterpret_cast<Array<IAchievementDescription*>*>(s_adCache));
}

void GameCenterPlatform::AchievementCallbackWrapper(Array<GcAchievementData>* result)
{
    // Tested first, so that without a listener the result is neither read nor converted, and even
    // a null result passes.
    if (s_AchievementLoaderCallback == nullptr)
        return;
    int32_t count = brevix::NotNull(result)->Count();
    if (count == 0)
        Log(u"No achivevements returned");
    // A fresh array for each answer, unlike the descriptions, which are kept in a static cache.
    Array<Achievement*>* achievements = brevix::NewArray<Achievement*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*achievements)[i] = (*result)[i].ToAchievement();
    s_AchievementLoaderCallback->Invoke(reinterpret_cast<Array<IAchievement*>*>(achievements));
}

void GameCenterPlatform::ProgressCallbackWrapper(bool success)
{
    // A null callback is a request made without interest in the outcome, so the answer is dropped.
    if (s_ProgressCallback != nullptr)
        s_ProgressCallback->Invoke(success);
}

void GameCenterPlatform::ScoreCallbackWrapper(bool success)
{
    if (s_ScoreCallback != nullptr)
        s_ScoreCallback->Invoke(success);
}

void GameCenterPlatform::ScoreLoaderCallbackWrapper(Array<GcScoreData>* result)
{
    // The conversion happens only when someone listens; a null result then raises inside ScoresOf.
    if (s_ScoreLoaderCallback != nullptr)
        s_ScoreLoaderCallback->Invoke(ScoresOf(result));
}

// Carries a success flag alone. The scores themselves reach the board through the setters of
// GcLeaderboard.
void GameCenterPlatform::LeaderboardCallbackWrapper(bool success)
{
    if (s_LeaderboardCallback != nullptr)
        s_LeaderboardCallback->Invoke(success);
}

void GameCenterPlatform::ClearUsers(int32_t size)
{
    // Follows the same sequence as the friends, on a separate array: size it, fill in records, add
    // images, trigger.
    SafeClearArray(s_users, size);
}

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t number)
{
    data.AddToArray(s_users, number);
}

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t number)
{
    SafeSetUserImage(s_users, texture, number);
}

void GameCenterPlatform::TriggerUsersCallbackWrapper()
{
    // There is no result flag, so the callback receives the array as it stands, possibly with null
    // elements where no record was set.
    if (s_UsersCallback != nullptr)
        s_UsersCallback->Invoke(AsProfiles(s_users));
}

void GameCenterPlatform::TriggerResetAchievementCallback(bool result)
{
    if (s_ResetAchievements != nullptr)
        s_ResetAchievements->Invoke(result);
}

// ---- GameCenterPlatform: helpers and bindings ---------------------------------------------

void GameCenterPlatform::SafeClearArray(Array<UserProfile*>*& array, int32_t size)
{
    // The array comes by reference to its pointer, so a new one lands in the caller's static
    // field. Despite the name, an array of the right length is kept with its contents.
    if (array == nullptr || array->Count() != size)
        array = brevix::NewArray<UserProfile*>(size);
}

// Shared by friends and users. The index is checked against the array's length, and the element
// must hold a profile, since null raises.
void GameCenterPlatform::SafeSetUserImage(Array<UserProfile*>*& array, Texture2D* texture, int32_t number)
{
    if (texture == nullptr)
    {
        Log(u"Invalid texture when setting user image");
        // A blank 76 by 76 texture stands in, so the profile still gets an image. This happens
        // before the index test, so a bad call can log both messages.
        texture = NewTexture(76, 76);
    }
    if (number >= 0 && number < brevix::NotNull(array)->Count())
        brevix::NotNull((*array)[number])->SetImage(texture);
    else
        Log(u"User number out of bounds when setting image");
}

// Copies the engine's current view of the player into the shared LocalUser object, so references
// that scripts already hold see the new values. The object must exist by then.
void GameCenterPlatform::PopulateLocalUser()
{
    LocalUser* user = brevix::NotNull(m_LocalUser);
    // Asks the engine again instead of assuming success, because the authentication entry point
    // calls this whatever its result was.
    user->SetAuthenticated(Internal_Authenticated());
    user->SetUserName(Internal_UserName());
    user->SetUserID(Internal_UserID());
    user->SetUnderage(Internal_Underage());
    user->SetImage(Internal_UserImage());
}

// The bindings from here on add no checks or conversions; they fetch the engine function from its
// slot and call it.
void GameCenterPlatform::Internal_Authenticate() { s_Authenticate.Get()(); }
bool GameCenterPlatform::Internal_Authenticated() { return s_Authenticated.Get()(); }
String* GameCenterPlatform::Internal_UserName() { return s_UserName.Get()(); }
String* GameCenterPlatform::Internal_UserID() { return s_UserID.Get()(); }
bool GameCenterPlatform::Internal_Underage() { return s_Underage.Get()(); }
Texture2D* GameCenterPlatform::Internal_UserImage() { return s_UserImage.Get()(); }
void GameCenterPlatform::Internal_LoadFriends() { s_LoadFriends.Get()(); }
void GameCenterPlatform::Internal_LoadAchievementDescriptions() { s_LoadAchievementDescriptions.Get()(); }
void GameCenterPlatform::Internal_LoadAchievements() { s_LoadAchievements.Get()(); }
void GameCenterPlatform::Internal_ReportProgress(String* id, double progress) { s_ReportProgress.Get()(id, progress); }
// What ReportScore calls a board arrives here as the category.
void GameCenterPlatform::Internal_ReportScore(int64_t score, String* category) { s_ReportScore.Get()(score, category); }
void GameCenterPlatform::Internal_LoadScores(String* category) { s_LoadScores.Get()(category); }
void GameCenterPlatform::Internal_ShowAchievementsUI() { s_ShowAchievementsUI.Get()(); }
void GameCenterPlatform::Internal_ShowLeaderboardUI() { s_ShowLeaderboardUI.Get()(); }
void GameCenterPlatform::Internal_LoadUsers(Array<String*>* userIds) { s_LoadUsers.Get()(userIds); }
void GameCenterPlatform::Internal_ResetAllAchievements() { s_ResetAllAchievements.Get()(); }
void GameCenterPlatform::Internal_ShowDefaultAchievementBanner(bool value) { s_ShowDefaultAchievementBanner.Get()(value); }
void GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(String* leaderboardID, int32_t timeScope)
{
    s_ShowSpecificLeaderboardUI.Get()(leaderboardID, timeScope);
}

using namespace brevix;

// Describes the wrapper to the runtime. Apart from the finalizer, its methods have assembly
// access, so scripts outside the engine's own assembly cannot call them.
BREVIX_DEFINE_CLASS(GcLeaderboard, brevix::Object, kEngineImage, kNamespace, "GcLeaderboard", kTypePublic)
{
    using B = GcLeaderboard;
    d.AddField("m_InternalLeaderboard", &B::m_InternalLeaderboard, kFieldPrivate);
    d.AddField("m_GenericLeaderboard", &B::m_GenericLeaderboard, kFieldPrivate);
    d.AddCtor<&B::ctor>(kMethodAssembly, {"board"});
    // Family access and the virtual flag match System.Object's finalizer, which this method
    // overrides.
    d.AddMethod<&B::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    d.AddMethod<&B::Contains>("Contains", kMethodAssembly, {"board"});
    d.AddMethod<&B::SetScores>("SetScores", kMethodAssembly, {"scoreDatas"});
    d.AddMethod<&B::SetLocalScore>("SetLocalScore", kMethodAssembly, {"scoreData"});
    d.AddMethod<&B::SetMaxRange>("SetMaxRange", kMethodAssembly, {"maxRange"});
    d.AddMethod<&B::SetTitle>("SetTitle", kMethodAssembly, {"title"});
    // The receiver is not listed among the names; they start with the first parameter of the
    // signature text.
    AddBinding<&B::Internal_LoadScores>(d, "Internal_LoadScores", kMethodAssembly,
                                        {"category", "from", "count", "playerScope", "timeScope"});
    AddBinding<&B::Internal_LoadScoresWithUsers>(d, "Internal_LoadScoresWithUsers", kMethodAssembly,
                                                 {"category", "timeScope", "userIDs"});
    AddBinding<&B::Loading>(d, "Loading", kMethodAssembly);
    AddBinding<&B::Dispose>(d, "Dispose", kMethodAssembly);
}

BREVIX_DEFINE_CLASS(GameCenterPlatform, brevix::Object, kEngineImage, kNamespace, "GameCenterPlatform", kTypePublic)
{
    using P = GameCenterPlatform;
    // The flags of methods that implement ISocialPlatform: virtual so that interface calls reach
    // them, final so that subclasses cannot override them.
    constexpr uint32_t kImplements = kMethodPublic | kMethodVirtual | kMethodFinal;
    // Entry points and helpers are private to scripts, though still registered by name with the
    // runtime.
    constexpr uint32_t kEntry = kMethodPrivate;
    d.AddInterface(ISocialPlatform::StaticClass());
    // Registered as static fields, which makes the stored callbacks and arrays known to the
    // runtime as part of the class.
    d.AddStaticField("s_AuthenticateCallback", &P::s_AuthenticateCallback, kFieldPrivate);
    d.AddStaticField("s_FriendsCallback", &P::s_FriendsCallback, kFieldPrivate);
    d.AddStaticField("s_AchievementDescriptionLoaderCallback", &P::s_AchievementDescriptionLoaderCallback,
                     kFieldPrivate);
    d.AddStaticField("s_AchievementLoaderCallback", &P::s_AchievementLoaderCallback, kFieldPrivate);
    d.AddStaticField("s_ProgressCallback", &P::s_ProgressCallback, kFieldPrivate);
    d.AddStaticField("s_ScoreCallback", &P::s_ScoreCallback, kFieldPrivate);
    d.AddStaticField("s_ScoreLoaderCallback", &P::s_ScoreLoaderCallback, kFieldPrivate);
    d.AddStaticField("s_LeaderboardCallback", &P::s_LeaderboardCallback, kFieldPrivate);
    d.AddStaticField("s_UsersCallback", &P::s_UsersCallback, kFieldPrivate);
    d.AddStaticField("s_adCache", &P::s_adCache, kFieldPrivate);
    d.AddStaticField("s_friends", &P::s_friends, kFieldPrivate);
    d.AddStaticField("s_users", &P::s_users, kFieldPrivate);
    d.AddStaticField("s_ResetAchievements", &P::s_ResetAchievements, kFieldPrivate);
    d.AddStaticField("m_LocalUser", &P::m_LocalUser, kFieldPrivate);
    d.AddStaticField("m_GcBoards", &P::m_GcBoards, kFieldPrivate);
    // The static constructor sets up the arrays and the board list, which the instance methods
    // rely on without creating them.
    d.AddStaticCtor<&P::cctor>();
    d.AddCtor<&P::ctor>();

    using LoadByCategory = void (P::*)(String*, ScoresCallback*);
    using LoadBoard = void (P::*)(ILeaderboard*, BoolCallback*);
    using ShowAll = void (P::*)();
    using ShowOne = void (*)(String*, TimeScope);
    d.AddMethod<&P::get_localUser>("get_localUser", kImplements | kMethodSpecialName);
    d.AddMethod<&P::Authenticate>("Authenticate", kImplements, {"user", "callback"});
    d.AddMethod<&P::LoadFriends>("LoadFriends", kImplements, {"user", "callback"});
    d.AddMethod<&P::LoadUsers>("LoadUsers", kImplements, {"userIDs", "callback"});
    d.AddMethod<&P::ReportProgress>("ReportProgress", kImplements, {"id", "progress", "callback"});
    d.AddMethod<&P::LoadAchievementDescriptions>("LoadAchievementDescriptions", kImplements, {"callback"});
    d.AddMethod<&P::LoadAchievements>("LoadAchievements", kImplements, {"callback"});
    d.AddMethod<&P::ReportScore>("ReportScore", kImplements, {"score", "board", "callback"});
    // The name has two overloads with two parameters each, so the cast on the first parameter's
    // type decides which one is registered.
    d.AddMethod<static_cast<LoadByCategory>(&P::LoadScores)>("LoadScores", kImplements, {"category", "callback"});
    d.AddMethod<static_cast<LoadBoard>(&P::LoadScores)>("LoadScores", kImplements, {"board", "callback"});
    d.AddMethod<&P::GetLoading>("GetLoading", kImplements, {"board"});
    d.AddMethod<static_cast<ShowAll>(&P::ShowAchievementsUI)>("ShowAchievementsUI", kImplements);
    d.AddMethod<static_cast<ShowAll>(&P::ShowLeaderboardUI)>("ShowLeaderboardUI", kImplements);
    d.AddMethod<&P::CreateLeaderboard>("CreateLeaderboard", kImplements);
    d.AddMethod<&P::CreateAchievement>("CreateAchievement", kImplements);
    // From here to the ShowLeaderboardUI overload, the methods are plain public additions to the
    // class and not interface implementations.
    d.AddMethod<&P::ResetAllAchievements>("ResetAllAchievements", kMethodPublic, {"callback"});
    d.AddMethod<&P::ShowDefaultAchievementCompletionBanner>("ShowDefaultAchievementCompletionBanner", kMethodPublic,
                                                            {"value"});
    // A static function, as its pointer type shows, while the overload without arguments is an
    // instance method.
    d.AddMethod<static_cast<ShowOne>(&P::ShowLeaderboardUI)>("ShowLeaderboardUI", kMethodPublic,
                                                             {"leaderboardID", "timeScope"});

    // The names and parameter names registered here are what a caller looks up, so a rename in C++
    // must not change the text by accident.
    d.AddMethod<&P::AuthenticateCallbackWrapper>("AuthenticateCallbackWrapper", kEntry, {"result"});
    d.AddMethod<&P::ClearFriends>("ClearFriends", kEntry, {"size"});
    d.AddMethod<&P::SetFriends>("SetFriends", kEntry, {"data", "number"});
    d.AddMethod<&P::SetFriendImage>("SetFriendImage", kEntry, {"texture", "number"});
    d.AddMethod<&P::TriggerFriendsCallbackWrapper>("TriggerFriendsCallbackWrapper", kEntry, {"result"});
    d.AddMethod<&P::ClearAchievementDescriptions>("ClearAchievementDescriptions", kEntry, {"size"});
    d.AddMethod<&P::SetAchievementDescription>("SetAchievementDescription", kEntry, {"data", "number"});
    d.AddMethod<&P::SetAchievementDescriptionImage>("SetAchievementDescriptionImage", kEntry, {"texture", "number"});
    d.AddMethod<&P::TriggerAchievementDescriptionCallback>("TriggerAchievementDescriptionCallback", kEntry);
    d.AddMethod<&P::AchievementCallbackWrapper>("AchievementCallbackWrapper", kEntry, {"result"});
    d.AddMethod<&P::ProgressCallbackWrapper>("ProgressCallbackWrapper", kEntry, {"success"});
    d.AddMethod<&P::ScoreCallbackWrapper>("ScoreCallbackWrapper", kEntry, {"success"});
    d.AddMethod<&P::ScoreLoaderCallbackWrapper>("ScoreLoaderCallbackWrapper", kEntry, {"result"});
    d.AddMethod<&P::LeaderboardCallbackWrapper>("LeaderboardCallbackWrapper", kEntry, {"success"});
    d.AddMethod<&P::ClearUsers>("ClearUsers", kEntry, {"size"});
    d.AddMethod<&P::SetUser>("SetUser", kEntry, {"data", "number"});
    d.AddMethod<&P::SetUserImage>("SetUserImage", kEntry, {"texture", "number"});
    d.AddMethod<&P::TriggerUsersCallbackWrapper>("TriggerUsersCallbackWrapper", kEntry);
    d.AddMethod<&P::TriggerResetAchievementCallback>("TriggerResetAchievementCallback", kEntry, {"result"});
    d.AddMethod<&P::SafeClearArray>("SafeClearArray", kEntry, {"array", "size"});
    d.AddMethod<&P::SafeSetUserImage>("SafeSetUserImage", kEntry, {"array", "texture", "number"});
    d.AddMethod<&P::PopulateLocalUser>("PopulateLocalUser", kEntry);
    // VerifyAuthentication looks up get_localUser by its registered name, so that text must stay
    // the same in both places.
    d.AddMethod<&P::VerifyAuthentication>("VerifyAuthentication", kEntry);

    // The bindings have assembly access: the platform's own methods use them, and game scripts go
    // through the public operations instead.
    AddBinding<&P::Internal_Authenticate>(d, "Internal_Authenticate", kMethodAssembly);
    AddBinding<&P::Internal_Authenticated>(d, "Internal_Authenticated", kMethodAssembly);
    AddBinding<&P::Internal_UserName>(d, "Internal_UserName", kMethodAssembly);
    AddBinding<&P::Internal_UserID>(d, "Internal_UserID", kMethodAssembly);
    AddBinding<&P::Internal_Underage>(d, "Internal_Underage", kMethodAssembly);
    AddBinding<&P::Internal_UserImage>(d, "Internal_UserImage", kMethodAssembly);
    AddBinding<&P::Internal_LoadFriends>(d, "Internal_LoadFriends", kMethodAssembly);
    AddBinding<&P::Internal_LoadAchievementDescriptions>(d, "Internal_LoadAchievementDescriptions", kMethodAssembly);
    AddBinding<&P::Internal_LoadAchievements>(d, "Internal_LoadAchievements", kMethodAssembly);
    AddBinding<&P::Internal_ReportProgress>(d, "Internal_ReportProgress", kMethodAssembly, {"id", "progress"});
    AddBinding<&P::Internal_ReportScore>(d, "Internal_ReportScore", kMethodAssembly, {"score", "category"});
    AddBinding<&P::Internal_LoadScores>(d, "Internal_LoadScores", kMethodAssembly, {"category"});
    AddBinding<&P::Internal_ShowAchievementsUI>(d, "Internal_ShowAchievementsUI", kMethodAssembly);
    AddBinding<&P::Internal_ShowLeaderboardUI>(d, "Internal_ShowLeaderboardUI", kMethodAssembly);
    AddBinding<&P::Internal_LoadUsers>(d, "Internal_LoadUsers", kMethodAssembly, {"userIds"});
    AddBinding<&P::Internal_ResetAllAchievements>(d, "Internal_ResetAllAchievements", kMethodAssembly);
    AddBinding<&P::Internal_ShowDefaultAchievementBanner>(d, "Internal_ShowDefaultAchievementBanner", kMethodAssembly,
                                                          {"value"});
    AddBinding<&P::Internal_ShowSpecificLeaderboardUI>(d, "Internal_ShowSpecificLeaderboardUI", kMethodAssembly,
                                                       {"leaderboardID", "timeScope"});
}
} // namespace OrmelEngine::SocialPlatforms::GameCenter
