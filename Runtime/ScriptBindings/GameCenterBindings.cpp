// The internal calls of OrmelEngine.SocialPlatforms.GameCenter.GameCenterPlatform and
// GcLeaderboard over the shell's Game Center layer (platform/apple/GameCenter.h), and the
// engine's side of that layer's answers: the script entry points of GameCenterPlatform
// invoked by name with the records built from the platform's results, and a leaderboard
// load's contents handed to the GcLeaderboard that started it.
//
// A GcLeaderboard keeps its native record in m_InternalLeaderboard. A load in progress holds
// its GcLeaderboard by a handle until the answer is in. A second load on one GcLeaderboard
// lets go of the first record, which lives on until its answer while its load runs (the
// answer still reaches the GcLeaderboard through it); Dispose lets go of the record and the
// answer of a load it still ran is dropped.

#include "Runtime/ScriptBindings/GameCenterBindings.h"

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/apple/GameCenter.h"

namespace
{
// The script records' layouts, as the script classes of the Game Center namespace lay them
// out (test_scriptapi_gamecenter reads every field back from the records the scripts make
// of them).
struct GcUserProfileData
{
    // Filled from the player's alias by CallWithProfile; a null reference can only come from the
    // string call itself, as the record starts zeroed.
    ScriptingString* userName;
    ScriptingString* userID;
    // A flag held as 0 or 1 in a full 32-bit field. Narrowing it to bool would change the layout
    // the script side reads.
    int32_t isFriend;
    // Stays null in the records built here. The picture travels on its own through SetFriendImage
    // or SetUserImage, with an index of its own.
    ScriptingObject* image;
};

// Handed to the script method by address, so fields are matched by offset and width alone.
// Reordering or resizing one here without the same change in the script struct makes every later
// field read wrong bytes.
struct GcAchievementDescriptionData
{
    ScriptingString* m_Identifier;
    ScriptingString* m_Title;
    // Left null by SetAchievementDescription; SetAchievementDescriptionImage delivers the picture
    // in a separate call.
    ScriptingObject* m_Image;
    ScriptingString* m_AchievedDescription;
    ScriptingString* m_UnachievedDescription;
    int32_t m_Hidden;
    int32_t m_Points;
};

// Written straight into the elements of a script array, so its size matters as well as its
// offsets. With 8-byte pointers the fields take 8 + 8 + 4 + 4 + 4 = 28 bytes, padded to 32 for the
// double.
struct GcAchievementData
{
    ScriptingString* m_Identifier;
    double m_PercentCompleted;
    int32_t m_Completed;
    int32_t m_Hidden;
    int32_t m_LastReportedDate;
};

// Used in two ways: stored by value as an array element in ScoreArray, and passed by address for
// the local player's score in LeaderboardLoaded. Both rest on this one layout.
struct GcScoreData
{
    ScriptingString* m_Category;
    // The low and high halves of one 64-bit score; ScoreData does the split.
    int32_t m_ValueLow;
    int32_t m_ValueHigh;
    int32_t m_Date;
    ScriptingString* m_FormattedValue;
    ScriptingString* m_PlayerID;
    int32_t m_Rank;
};

// Dates travel as whole seconds in 32 bits; a date beyond them is held at the edge.
int32_t Seconds32(int64_t seconds)
{
    // The comparison runs in 64 bits before the cast. 3000000000 becomes 2147483647, where a bare
    // cast would wrap it to -1294967296, a date before 1970.
    return seconds < INT32_MIN ? INT32_MIN : seconds > INT32_MAX ? INT32_MAX : (int32_t)seconds;
}

// Copies the script strings out as UTF-8 in their array order. A null array gives an empty list,
// the same as an array of length zero.
std::vector<std::string> Utf8Strings(ScriptingArray* array)
{
    std::vector<std::string> texts;
    uint32_t count = array != nullptr ? ScriptArrayLength(array) : 0;
    for (uint32_t i = 0; i < count; ++i)
        texts.push_back(ScriptStringToUtf8(ScriptArrayGetString(array, (int32_t)i)));
    return texts;
}

// ---- Textures of the platform's images --------------------------------------------------------

// An image the platform handed over, as a new texture, upright (the platform's rows run from
// the top, a texture's from the bottom); null for an image whose size and bytes disagree.
Texture2D* TextureFromImage(const apple::GameKitImage& image)
{
    // The sign and size limits are tested first, so the product below only sees small positive
    // numbers, and it is taken in size_t rather than int. Four bytes per pixel are expected: 76 x
    // 76 needs exactly 23104. The blit reads width x height pixels from the buffer, so a shorter
    // one would be read past its end.
    if (image.width <= 0 || image.height <= 0 || image.width > Texture2D::kMaxTextureSize ||
        image.height > Texture2D::kMaxTextureSize ||
        image.rgba.size() != (size_t)image.width * (size_t)image.height * 4)
        return nullptr;
    Texture2D* texture = CreateTexture2DObject(kMemTexture);
    if (texture == nullptr)
        return nullptr;
    ImageDescription destination;
    // The short circuit matters: the writable image is asked for only once InitTexture has
    // succeeded.
    if (!texture->InitTexture(image.width, image.height, kTexFormatARGB32, 0, 1) ||
        !texture->GetWritableImage(destination, 0, 0))
    {
        // The object exists already at this point, so a failed setup has to delete it before
        // returning null.
        DeleteObject(texture);
        return nullptr;
    }
    // A description over the platform's bytes, with rows of width * 4 bytes (304 for a width of
    // 76). The const_cast only satisfies the pointer type; the bytes serve as the source of the
    // blit.
    ImageDescription source(image.width, image.height, image.width * 4, kTexFormatRGBA32,
                            const_cast<uint8_t*>(image.rgba.data()));
    // Source and destination order their channels differently, RGBA against ARGB, so a plain
    // memory copy would land red in the alpha byte. The flip works on the destination, which
    // leaves the caller's const image as it was. Apply follows once the pixels are final.
    BlitImage(destination, source);
    FlipImageY(destination);
    texture->Apply(false, false);
    return texture;
}

// The default image: a transparent 76 x 76 texture.
Texture2D* DefaultUserImage()
{
    // The buffer length must agree with the two sizes, or TextureFromImage turns the image down.
    // Zero in every byte makes alpha zero too, hence transparent.
    apple::GameKitImage blank{76, 76, std::vector<uint8_t>(76 * 76 * 4, 0)};
    return TextureFromImage(blank);
}

// Passes a null on when no texture could be made. CallWithImage still makes its call then, so the
// script method receives the index with a null image.
ScriptingObject* TextureObject(const apple::GameKitImage& image)
{
    Texture2D* texture = TextureFromImage(image);
    return texture != nullptr ? ScriptObjectFor(texture) : nullptr;
}

// The local player's image: the photo while authenticated, made once per player; otherwise
// a default image, made once.
struct UserImageCache
{
    // Kept as an id and not as a pointer, because the texture can be destroyed elsewhere between
    // two calls; the id is looked up again on each use. 0 means nothing is cached.
    InstanceID texture = 0;
    // The player whose photo the texture holds; empty for the default image.
    std::string playerID;
};

// One cache for the whole process, built on first use.
UserImageCache& UserImage()
{
    static UserImageCache cache;
    return cache;
}

// ---- The answers ----------------------------------------------------------------------------

class ScriptAnswers : public apple::GameCenterAnswers
{
public:
    // The method name arrives as data, and the argument's script type is picked from the signature
    // of the method found. The script method's parameter list therefore decides how the same
    // integer is passed.
    void InvokeResult(const std::string& method, int32_t argument) override
    {
        ScriptingClassPtr platform = PlatformClass();
        if (platform == nullptr)
            return;
        ScriptingInvocation invocation(platform, method.c_str());
        // The sentinel kGameCenterNoArgument means the method is called with no argument at all.
        // The null test comes before the signature is read, as a name that finds no method has no
        // parameters to look at.
        if (argument != apple::kGameCenterNoArgument && !invocation.method.IsNull())
        {
            // The results that answer true or false reach methods that take a bool.
            const CommonScriptingClasses* common = CommonClasses();
            ScriptingTypePtr type = ScriptMethodParameterCount(invocation.method.method) > 0
                                        ? ScriptMethodParameterType(invocation.method.method, 0)
                                        : nullptr;
            // An argument of 1 reaches a bool parameter as true and an int parameter as 1. For a
            // bool, any non-zero value counts as true.
            if (type != nullptr && ScriptClassFromType(type) == common->boolean)
                invocation.arguments.AddBoolean(argument != 0);
            else
                invocation.arguments.AddInt(argument);
        }
        invocation.Call();
    }

    void ClearFriends(int32_t size) override { CallWithInt("ClearFriends", size); }
    void SetFriend(const apple::GameKitPlayer& player, int32_t index) override
    {
        // The script method's name is plural although it takes one player and one index. The flag
        // is fixed at true, since this path carries friends only; SetUser takes the flag from its
        // caller.
        CallWithProfile("SetFriends", player, true, index);
    }
    void SetFriendImage(const apple::GameKitImage& image, int32_t index) override
    {
        CallWithImage("SetFriendImage", image, index);
    }
    void ClearUsers(int32_t size) override { CallWithInt("ClearUsers", size); }
    void SetUser(const apple::GameKitPlayer& player, bool isFriend, int32_t index) override
    {
        CallWithProfile("SetUser", player, isFriend, index);
    }
    void SetUserImage(const apple::GameKitImage& image, int32_t index) override
    {
        CallWithImage("SetUserImage", image, index);
    }
    void ClearAchievementDescriptions(int32_t size) override { CallWithInt("ClearAchievementDescriptions", size); }

    void SetAchievementDescription(const apple::GameKitAchievementDescription& description, int32_t index) override
    {
        // Zeroed first, so m_Image, which is not set below, goes over as null and not as a stray
        // pointer.
        GcAchievementDescriptionData data = {};
        data.m_Identifier = NewScriptString(description.identifier);
        data.m_Title = NewScriptString(description.title);
        data.m_AchievedDescription = NewScriptString(description.achievedDescription);
        data.m_UnachievedDescription = NewScriptString(description.unachievedDescription);
        data.m_Hidden = description.hidden ? 1 : 0;
        data.m_Points = description.maximumPoints;
        ScriptingInvocation invocation = Entry("SetAchievementDescription");
        // Only the address is handed over, so the record must stay in scope until Call has
        // returned.
        invocation.arguments.AddValueAddress(&data);
        invocation.arguments.AddInt(index);
        invocation.Call();
    }

    void SetAchievementDescriptionImage(const apple::GameKitImage& image, int32_t index) override
    {
        CallWithImage("SetAchievementDescriptionImage", image, index);
    }

    void Achievements(const std::vector<apple::GameKitAchievement>& achievements) override
    {
        const CommonScriptingClasses* common = CommonClasses();
        // Without the element class no array can be made, and the script callback is then not
        // invoked at all.
        if (common == nullptr || common->gcAchievementData == nullptr)
            return;
        // An empty result still makes an array of length zero and still calls the wrapper, so the
        // script learns that the load has ended.
        ScriptingArray* array = ScriptArrayNew(common->gcAchievementData, (uint32_t)achievements.size());
        for (size_t i = 0; i < achievements.size(); ++i)
        {
            const apple::GameKitAchievement& achievement = achievements[i];
            // The elements are structs lying in the array itself, so the fields are filled in
            // place. The size given here has to be the script struct's own, or elements after the
            // first would be addressed wrongly.
            auto* data = static_cast<GcAchievementData*>(
                ScriptArrayElementAddress(array, (int32_t)i, sizeof(GcAchievementData)));
            data->m_Identifier = NewScriptString(achievement.identifier);
            data->m_PercentCompleted = achievement.percentComplete;
            data->m_Completed = achievement.completed ? 1 : 0;
            data->m_Hidden = achievement.hidden ? 1 : 0;
            data->m_LastReportedDate = Seconds32(achievement.lastReportedDate);
        }
        ScriptingInvocation invocation = Entry("AchievementCallbackWrapper");
        invocation.arguments.AddArray(array);
        invocation.Call();
    }

    void Scores(const std::vector<apple::GameKitScore>& scores) override
    {
        // Null only when the score class is unavailable. No scores gives an empty array, and the
        // wrapper is called with it.
        ScriptingArray* array = ScoreArray(scores);
        if (array == nullptr)
            return;
        ScriptingInvocation invocation = Entry("ScoreLoaderCallbackWrapper");
        invocation.arguments.AddArray(array);
        invocation.Call();
    }

    // The owner is the handle made in StartLeaderboardLoad, which leads back to the script object
    // that asked. The results go in through its setters one call at a time: scores, local score if
    // there is one, range, title. The handle is not freed here; that is left to
    // ReleaseLeaderboardOwner.
    void LeaderboardLoaded(uint32_t owner, const apple::GameKitLeaderboardResult& result) override
    {
        ScriptingObject* board = ScriptGCHandleTarget(owner);
        ScriptingArray* scores = ScoreArray(result.scores);
        // Both are needed: without the object there is no target, and without the array none of
        // the setters is called, title and range included.
        if (board == nullptr || scores == nullptr)
            return;
        ScriptingClassPtr klass = ScriptObjectClass(board);
        ScriptingInvocation setScores(klass, "SetScores");
        // These are instance methods, so each invocation needs its target set, unlike the platform
        // class's entry points above.
        setScores.target = board;
        setScores.arguments.AddArray(scores);
        setScores.Call();
        // With no local score the setter is skipped, and the object keeps whatever local score it
        // held from an earlier load.
        if (result.localPlayerScore.has_value())
        {
            GcScoreData local = ScoreData(*result.localPlayerScore);
            ScriptingInvocation setLocal(klass, "SetLocalScore");
            setLocal.target = board;
            setLocal.arguments.AddValueAddress(&local);
            setLocal.Call();
        }
        ScriptingInvocation setMaxRange(klass, "SetMaxRange");
        setMaxRange.target = board;
        setMaxRange.arguments.AddInt((int32_t)result.maxRange);
        setMaxRange.Call();
        ScriptingInvocation setTitle(klass, "SetTitle");
        setTitle.target = board;
        setTitle.arguments.AddObject(NewScriptString(result.title));
        setTitle.Call();
    }

    // Ends the handle made for one load. Until this call it keeps the script object reachable for
    // the answer; afterwards the number must not be looked up again.
    void ReleaseLeaderboardOwner(uint32_t owner) override { ScriptGCHandleFree(owner); }

private:
    // Gives null while the common classes or the platform class are not there; its callers test
    // for that before using the class.
    static ScriptingClassPtr PlatformClass()
    {
        const CommonScriptingClasses* common = CommonClasses();
        return common != nullptr ? common->gameCenterPlatform : nullptr;
    }

    // An entry point of the platform class (no method without the class: nothing is called).
    static ScriptingInvocation Entry(const char* method)
    {
        ScriptingClassPtr platform = PlatformClass();
        return platform != nullptr ? ScriptingInvocation(platform, method) : ScriptingInvocation();
    }

    static void CallWithInt(const char* method, int32_t value)
    {
        ScriptingInvocation invocation = Entry(method);
        invocation.arguments.AddInt(value);
        invocation.Call();
    }

    // Passes the record first and the index second; the script methods named by its callers must
    // take their parameters in that order.
    static void CallWithProfile(const char* method, const apple::GameKitPlayer& player, bool isFriend, int32_t index)
    {
        GcUserProfileData data = {};
        data.userName = NewScriptString(player.alias);
        data.userID = NewScriptString(player.playerID);
        data.isFriend = isFriend ? 1 : 0;
        ScriptingInvocation invocation = Entry(method);
        invocation.arguments.AddValueAddress(&data);
        invocation.arguments.AddInt(index);
        invocation.Call();
    }

    static void CallWithImage(const char* method, const apple::GameKitImage& image, int32_t index)
    {
        ScriptingInvocation invocation = Entry(method);
        invocation.arguments.AddObject(TextureObject(image));
        invocation.arguments.AddInt(index);
        invocation.Call();
    }

    static GcScoreData ScoreData(const apple::GameKitScore& score)
    {
        GcScoreData data = {};
        data.m_Category = NewScriptString(score.category);
        // Going through unsigned keeps the bits as they are. A score of 5000000000 splits into low
        // 705032704 and high 1, as 1 * 4294967296 + 705032704 gives it back; -1 gives -1 in both
        // halves. The low half can look negative by itself, so the reader has to join it as
        // unsigned.
        data.m_ValueLow = (int32_t)(uint32_t)((uint64_t)score.value & 0xFFFFFFFFu);
        data.m_ValueHigh = (int32_t)(uint32_t)((uint64_t)score.value >> 32);
        data.m_Date = Seconds32(score.date);
        data.m_FormattedValue = NewScriptString(score.formattedValue);
        data.m_PlayerID = NewScriptString(score.playerID);
        data.m_Rank = score.rank;
        return data;
    }

    // Shared by Scores and LeaderboardLoaded. Null means the class is missing, never that there
    // were no scores.
    static ScriptingArray* ScoreArray(const std::vector<apple::GameKitScore>& scores)
    {
        const CommonScriptingClasses* common = CommonClasses();
        if (common == nullptr || common->gcScoreData == nullptr)
            return nullptr;
        ScriptingArray* array = ScriptArrayNew(common->gcScoreData, (uint32_t)scores.size());
        for (size_t i = 0; i < scores.size(); ++i)
            *static_cast<GcScoreData*>(ScriptArrayElementAddress(array, (int32_t)i, sizeof(GcScoreData))) =
                ScoreData(scores[i]);
        return array;
    }
};

// ---- GameCenterPlatform ------------------------------------------------------------------------

void GameCenterPlatform_Internal_Authenticate() { apple::GameCenterAuthenticate(); }
bool GameCenterPlatform_Internal_Authenticated() { return apple::GameCenterAuthenticated(); }
ScriptingString* GameCenterPlatform_Internal_UserName() { return NewScriptString(apple::GameCenterPlayerAlias()); }
ScriptingString* GameCenterPlatform_Internal_UserID() { return NewScriptString(apple::GameCenterPlayerID()); }
bool GameCenterPlatform_Internal_Underage() { return apple::GameCenterPlayerUnderage(); }

// Returns the cached texture while it is alive and belongs to the present owner, and otherwise
// builds a new one and records it. Signing out or switching player changes the owner, which forces
// the rebuild.
ScriptingObject* GameCenterPlatform_Internal_UserImage()
{
    UserImageCache& cache = UserImage();
    const apple::GameKitImage* photo = apple::GameCenterPlayerPhoto();
    std::string owner = photo != nullptr ? apple::GameCenterPlayerID() : std::string();
    // A texture destroyed since the last call is no longer found by its id, so it is made anew
    // even for the same player.
    Object* cached = cache.texture != 0 ? PPtrToObject(cache.texture) : nullptr;
    if (cached != nullptr && cache.playerID == owner)
        return ScriptObjectFor(cached);
    Texture2D* texture = photo != nullptr ? TextureFromImage(*photo) : nullptr;
    // A photo the texture cannot take gives the default image.
    if (texture == nullptr)
    {
        owner.clear();
        texture = DefaultUserImage();
    }
    // If even the default image could not be made, 0 is stored, and the next call tries again.
    cache.texture = texture != nullptr ? texture->GetInstanceID() : 0;
    cache.playerID = owner;
    return texture != nullptr ? ScriptObjectFor(texture) : nullptr;
}

void GameCenterPlatform_Internal_LoadFriends() { apple::GameCenterLoadFriends(); }
void GameCenterPlatform_Internal_LoadAchievementDescriptions() { apple::GameCenterLoadAchievementDescriptions(); }
void GameCenterPlatform_Internal_LoadAchievements() { apple::GameCenterLoadAchievements(); }

void GameCenterPlatform_Internal_ReportProgress(ScriptingString* id, double progress)
{
    apple::GameCenterReportProgress(ScriptStringToUtf8(id), progress);
}

void GameCenterPlatform_Internal_ReportScore(int64_t score, ScriptingString* category)
{
    apple::GameCenterReportScore(score, ScriptStringToUtf8(category));
}

void GameCenterPlatform_Internal_LoadScores(ScriptingString* category)
{
    apple::GameCenterLoadScoresForCategory(ScriptStringToUtf8(category));
}

void GameCenterPlatform_Internal_ShowAchievementsUI() { apple::GameCenterShowAchievementsUI(); }
void GameCenterPlatform_Internal_ShowLeaderboardUI() { apple::GameCenterShowLeaderboardUI(); }

void GameCenterPlatform_Internal_LoadUsers(ScriptingArray* userIds)
{
    // A null array from the script is passed on as an empty list.
    apple::GameCenterLoadUsers(Utf8Strings(userIds));
}

void GameCenterPlatform_Internal_ResetAllAchievements() { apple::GameCenterResetAchievements(); }

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(bool value)
{
    apple::GameCenterSetShowDefaultAchievementBanner(value);
}

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(ScriptingString* leaderboardID, int32_t timeScope)
{
    apple::GameCenterShowSpecificLeaderboardUI(ScriptStringToUtf8(leaderboardID), timeScope);
}

// ---- GcLeaderboard -----------------------------------------------------------------------------

// Process end: the owner goes, and so does the record (or, loading, after its answer).
void DropLeaderboardRecord(void* record)
{
    // The owner is dropped while the record is sure to exist, since the release may end it. The
    // void pointer fits the callback given to AddLiveNativeRecord; GcLeaderboard_Dispose calls the
    // same function directly.
    auto* native = static_cast<apple::GcLeaderboardRecord*>(record);
    apple::GcLeaderboardRecordDropOwner(native);
    apple::GcLeaderboardRecordRelease(native);
}

// Null for a null object, for one that has not started a load, and for one already disposed, so
// callers need just one test.
apple::GcLeaderboardRecord* LeaderboardRecord(ScriptingObject* self)
{
    return self != nullptr ? static_cast<apple::GcLeaderboardRecord*>(ScriptHandleSlot(self)) : nullptr;
}

// Puts a new record in the object's slot, letting go of any earlier one first. Both script load
// calls end here, so the rules of ownership are kept in one place.
void StartLeaderboardLoad(ScriptingObject* self, const apple::GameKitLeaderboardQuery& query)
{
    // Comes before the slot is touched, as a null object has none.
    NullCheckOrRaise(self);
    // The earlier record goes; while its load runs it lives until its answer is in.
    if (apple::GcLeaderboardRecord* earlier = LeaderboardRecord(self))
    {
        // Cleared before the release, so the script object does not point at a record that may be
        // gone if a later step fails.
        ScriptHandleSlot(self) = nullptr;
        // Taking the record off the live list decides who releases it: if it was no longer listed,
        // it is not released a second time. Only the release is done here, without dropping the
        // owner as Dispose does, which is why the running load can still answer.
        if (TakeLiveNativeRecord(earlier))
            apple::GcLeaderboardRecordRelease(earlier);
    }
    // Every load gets a handle of its own, even on the same object. Two overlapping loads can then
    // each free theirs without cutting off the other.
    apple::GcLeaderboardRecord* record = apple::GcLeaderboardRecordLoad(query, ScriptGCHandleNew(self));
    // Listed with its cleanup function, so a record still held at process end is dropped as
    // Dispose would drop it. Both release paths depend on this entry, since they release only what
    // they can take from the list.
    AddLiveNativeRecord(record, DropLeaderboardRecord);
    ScriptHandleSlot(self) = record;
}

// The scopes arrive here as player then time, while LoadScoresWithUsers takes the time scope
// earlier and no player scope. Both are plain integers, so a swap would compile unnoticed.
void GcLeaderboard_Internal_LoadScores(ScriptingObject* self, ScriptingString* category, int32_t from, int32_t count,
                                       int32_t playerScope, int32_t timeScope)
{
    apple::GameKitLeaderboardQuery query;
    query.category = ScriptStringToUtf8(category);
    query.timeScope = timeScope;
    query.playerScope = playerScope;
    query.rangeFrom = from;
    query.rangeCount = count;
    StartLeaderboardLoad(self, query);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(ScriptingObject* self, ScriptingString* category, int32_t timeScope,
                                                ScriptingArray* userIDs)
{
    apple::GameKitLeaderboardQuery query;
    query.category = ScriptStringToUtf8(category);
    query.timeScope = timeScope;
    // This script call carries no player scope or range, so fixed values fill those fields beside
    // the list of players.
    query.playerScope = 0;
    query.rangeFrom = 1;
    query.rangeCount = 10;
    query.playerIDs = Utf8Strings(userIDs);
    StartLeaderboardLoad(self, query);
}

bool GcLeaderboard_Loading(ScriptingObject* self)
{
    // The record can be null here, for instance after Dispose, and is passed on untested;
    // GcLeaderboardRecordLoading has to accept that.
    return apple::GcLeaderboardRecordLoading(LeaderboardRecord(self));
}

// Can be called repeatedly: the first call empties the slot, and later ones return early. A null
// object also returns quietly, where starting a load would raise.
void GcLeaderboard_Dispose(ScriptingObject* self)
{
    apple::GcLeaderboardRecord* record = LeaderboardRecord(self);
    if (record == nullptr)
        return;
    ScriptHandleSlot(self) = nullptr;
    // Releases only if the record was still on the live list, so process-end cleanup and Dispose
    // cannot both do it.
    if (TakeLiveNativeRecord(record))
        DropLeaderboardRecord(record);
}

// Builds the script name and the function name from the same two words: GcLeaderboard and Dispose
// give "OrmelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose" and &GcLeaderboard_Dispose.
// A binding must therefore be named Class_Method exactly, Internal_ prefix included where the
// script method has one.
#define ORMEL_GAME_CENTER_CALL(Class, Method)                                                      \
    InternalCallRegistration                                                                       \
    {                                                                                              \
        "OrmelEngine.SocialPlatforms.GameCenter." #Class "::" #Method, InternalCallAddress(&Class##_##Method) \
    }

// A new binding needs its function above and a row here; without the row its script name is not
// handed in with the others.
const InternalCallRegistration kGameCenterInternalCalls[] = {
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_Authenticate),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_Authenticated),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_UserName),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_UserID),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_Underage),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_UserImage),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_LoadFriends),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_LoadAchievementDescriptions),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_LoadAchievements),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_ReportProgress),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_ReportScore),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_LoadScores),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_ShowAchievementsUI),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_ShowLeaderboardUI),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_LoadUsers),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_ResetAllAchievements),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_ShowDefaultAchievementBanner),
    ORMEL_GAME_CENTER_CALL(GameCenterPlatform, Internal_ShowSpecificLeaderboardUI),
    ORMEL_GAME_CENTER_CALL(GcLeaderboard, Internal_LoadScores),
    ORMEL_GAME_CENTER_CALL(GcLeaderboard, Internal_LoadScoresWithUsers),
    ORMEL_GAME_CENTER_CALL(GcLeaderboard, Loading),
    ORMEL_GAME_CENTER_CALL(GcLeaderboard, Dispose),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kGameCenterInternalCalls);
} // namespace

void InstallGameCenterScriptAnswers()
{
    // Static because the Game Center layer is given a pointer to it and calls through that later.
    // Calling the function again hands over the same object.
    static ScriptAnswers answers;
    apple::GameCenterSetAnswers(&answers);
}
