// The Game Center platform through the script API, its internal calls and the shell's layer
// over the stand-in service: verification before authentication, the callback slots, the
// local user, the collections with their images, scores and leaderboard loads, and the
// native requests the calls make.
#include <gtest/gtest.h>

#include "platform/apple/RunLoop.h"
#include "scriptapi/SocialPlatforms/SocialPlatformsCommon.h"
#include "tests/scriptapi/GameCenter/GameCenterTestSupport.h"

namespace gcplatformtest
{
using namespace gctest;
using namespace OrmelEngine::SocialPlatforms::Impl;

namespace
{
using PlatformTest = GameCenterTest;

// Hands over the lines the callbacks have written so far and leaves the list empty, so each check
// sees only what was called since the one before. An empty result is used to show that a callback
// has not run yet.
std::vector<std::string> Calls()
{
    return std::exchange(Callbacks::Calls(), {});
}

// Reads the platform's field directly. Going through get_localUser() could fill the user as a side
// effect and hide what a test wants to see.
LocalUser* TheLocalUser()
{
    return GameCenterPlatform::m_LocalUser;
}

ILeaderboard* AsBoard(Leaderboard* board)
{
    return AsInterface<ILeaderboard>(board);
}

// Gives a default query when none was made, because back() on an empty vector is undefined.
apple::GameKitLeaderboardQuery LastQuery()
{
    std::vector<apple::GameKitLeaderboardQuery> queries = apple::GameKitLeaderboardQueries();
    return queries.empty() ? apple::GameKitLeaderboardQuery() : queries.back();
}

// Only the width is compared. A missing texture gives -1, so the expectation fails with a readable
// value instead of a crash on null.
int32_t TextureSide(Texture2D* texture)
{
    return texture != nullptr ? texture->get_width() : -1;
}
} // namespace

// The service is there but nobody is signed in. Each operation must refuse on its own: call its
// callback before it returns, log once, and leave the service, the callback slots and the list of
// boards untouched.
TEST_F(PlatformTest, VerifiedOperationsFailAtOnceBeforeAuthentication)
{
    FillService();
    platform->ReportScore(10, Text("laps"), First());
    // No DeliverAll comes first: the refusal runs the callback inside ReportScore and does not go
    // through the result queue.
    EXPECT_EQ(std::vector<std::string>({"first false"}), Calls());
    EXPECT_EQ(1, log.CountContaining("Must authenticate first"));
    EXPECT_TRUE(apple::GameKitRequestLog().empty());
    // The callback was called directly and not stored, so a later answer has nothing stale to
    // call.
    EXPECT_EQ(nullptr, GameCenterPlatform::s_ScoreCallback);

    platform->LoadUsers(brevix::NewArray<brevix::String*>(0), Callback<UsersCallback>("Users"));
    platform->LoadAchievementDescriptions(Callback<AchievementDescriptionsCallback>("Descriptions"));
    platform->LoadAchievements(Callback<AchievementsCallback>("Achievements"));
    platform->LoadScores(Text("laps"), Callback<ScoresCallback>("Scores"));
    platform->ReportProgress(Text("a1"), 10.0, Second());
    platform->LoadScores(AsBoard(Leaderboard::New()), Second());
    EXPECT_EQ(std::vector<std::string>(
                  {"users 0", "descriptions 0", "achievements 0", "scores 0", "second false", "second false"}),
              Calls());
    // The failures are empty arrays of the record classes.
    EXPECT_EQ(UserProfile::StaticClass(), Callbacks::users->klass->elementClass);
    EXPECT_EQ(Score::StaticClass(), Callbacks::scores->klass->elementClass);
    EXPECT_FALSE(platform->GetLoading(AsBoard(Leaderboard::New())));
    // One from ReportScore, six from the calls after it, and one from GetLoading, which also
    // checks for authentication and answers false.
    EXPECT_EQ(8, log.CountContaining("Must authenticate first"));
    EXPECT_TRUE(apple::GameKitRequestLog().empty());
    // The refusal comes before the board gets a record, so the failed LoadScores leaves nothing
    // behind.
    EXPECT_EQ(0u, GameCenterPlatform::m_GcBoards->get_Count());

    // The callback is called without a null check, so a refused operation raises when it was given
    // none. The first 22 characters are just the exception's name.
    EXPECT_EQ("NullReferenceException", RaisedBy([&] { platform->ReportScore(1, Text("laps"), nullptr); }).substr(0, 22));
}

// Authentication has a single callback slot and does not clear it after use. The second call
// therefore replaces the first caller's callback, while both requests still go to the service and
// each answer calls whatever the slot holds.
TEST_F(PlatformTest, TwoAuthenticationsBeforeTheAnswerCallOnlyTheSecondAndEveryLateAnswerCallsItAgain)
{
    FillService();
    platform->get_localUser();
    platform->Authenticate(nullptr, First());
    platform->Authenticate(nullptr, Second());
    EXPECT_EQ(std::vector<std::string>({"authenticate", "authenticate"}), apple::GameKitRequestLog());
    // Answers the first request only. Its result still goes to the second callback, as the first
    // is no longer stored.
    apple::GameKitAnswerNextRequest();
    apple::RunMainRunLoopPerforms();
    EXPECT_TRUE(Calls().empty());
    // The answer waits in the queue for the end of a frame.
    EXPECT_TRUE(apple::DeliverGameCenterResult());
    EXPECT_EQ(std::vector<std::string>({"second true"}), Calls());
    // Now the second request is answered, and the same callback runs once more.
    AnswerAndDeliver();
    EXPECT_EQ(std::vector<std::string>({"second true"}), Calls());

    // Signed in: asked again, the answer is queued without asking the service.
    platform->Authenticate(nullptr, First());
    // Still the two requests from before: the third call made none, though its callback waits for
    // the delivery like the others.
    EXPECT_EQ(2u, apple::GameKitRequestLog().size());
    DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"first true"}), Calls());
}

TEST_F(PlatformTest, TheAuthenticationAnswerFillsTheLocalUser)
{
    FillService();
    ILocalUser* user = platform->get_localUser();
    EXPECT_EQ(AsInterface<ILocalUser>(TheLocalUser()), user);
    // The user's id before anything has been filled in.
    EXPECT_EQ("0", Utf8(TheLocalUser()->get_id()));
    platform->Authenticate(nullptr, First());
    AnswerAndDeliver();
    EXPECT_EQ(std::vector<std::string>({"first true"}), Calls());
    EXPECT_TRUE(TheLocalUser()->get_authenticated());
    EXPECT_EQ("Me", Utf8(TheLocalUser()->get_userName()));
    EXPECT_EQ("G:1", Utf8(TheLocalUser()->get_id()));
    EXPECT_TRUE(TheLocalUser()->get_underage());
    EXPECT_EQ(4, TextureSide(TheLocalUser()->get_image()));
    // The photo is made into a texture once.
    Texture2D* image = TheLocalUser()->get_image();
    // Filling the user again must keep the texture it has. The pointers are compared, so a new
    // texture with the same content would fail.
    GameCenterPlatform::PopulateLocalUser();
    EXPECT_EQ(image, TheLocalUser()->get_image());
}

// The player can be signed in on the service before the script side has had its answer. Reading
// the local user in that gap must not give an empty one, so get_localUser fills it on the spot,
// but only the first time.
TEST_F(PlatformTest, ReadingTheLocalUserOfAnAuthenticatedPlatformFillsAUserNeverFilled)
{
    FillService();
    apple::GameKitGetService().localPlayer.photo.reset();
    // Authenticated on the service, the answer not yet delivered.
    apple::GameCenterAuthenticate();
    apple::GameKitAnswerAllRequests();
    apple::RunMainRunLoopPerforms();
    ASSERT_TRUE(GameCenterPlatform::Internal_Authenticated());
    ILocalUser* user = platform->get_localUser();
    ASSERT_NE(nullptr, user);
    EXPECT_EQ("Me", Utf8(TheLocalUser()->get_userName()));
    EXPECT_EQ("G:1", Utf8(TheLocalUser()->get_id()));
    EXPECT_TRUE(TheLocalUser()->get_underage());
    EXPECT_TRUE(TheLocalUser()->get_authenticated());
    // Without a photo, the default image.
    EXPECT_EQ(76, TextureSide(TheLocalUser()->get_image()));

    // Once filled it is not filled again.
    TheLocalUser()->SetUserName(Text("renamed"));
    platform->get_localUser();
    EXPECT_EQ("renamed", Utf8(TheLocalUser()->get_userName()));
}

// FillService is left out in the first half, which makes Game Center unavailable. Unlike the
// verified operations, Authenticate and LoadFriends do not call back at once: their false goes
// into the queue and arrives with the next delivery.
TEST_F(PlatformTest, UnavailableAuthenticationAndEarlyFriendsQueueFalse)
{
    // Game Center missing: answered false without asking, and the queries answer nothing.
    platform->get_localUser();
    platform->Authenticate(nullptr, First());
    platform->LoadFriends(nullptr, Second());
    EXPECT_TRUE(apple::GameKitRequestLog().empty());
    // The text queries give an empty string and not null, so callers can use the result without a
    // check.
    EXPECT_EQ("", Utf8(GameCenterPlatform::Internal_UserName()));
    EXPECT_EQ("", Utf8(GameCenterPlatform::Internal_UserID()));
    EXPECT_FALSE(GameCenterPlatform::Internal_Underage());
    EXPECT_TRUE(Calls().empty());
    DeliverAll();
    // The queued answers come out in the order in which they were asked.
    EXPECT_EQ(std::vector<std::string>({"first false", "second false"}), Calls());
    EXPECT_FALSE(TheLocalUser()->get_authenticated());

    // Available but not signed in: friends are refused at once too.
    FillService();
    platform->LoadFriends(nullptr, Second());
    EXPECT_TRUE(apple::GameKitRequestLog().empty());
    DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"second false"}), Calls());
}

TEST_F(PlatformTest, FriendsAndUsersArriveWithTheirImages)
{
    SignIn();
    platform->LoadFriends(nullptr, First());
    apple::GameKitAnswerAllRequests();
    apple::RunMainRunLoopPerforms();
    // The records are in; the trigger waits for the end of the frame.
    EXPECT_EQ(2, GameCenterPlatform::s_friends->Count());
    EXPECT_TRUE(Calls().empty());
    DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"first true"}), Calls());
    brevix::Array<IUserProfile*>* friends = TheLocalUser()->get_friends();
    ASSERT_EQ(2, friends->Count());
    // The array's elements are typed as interface pointers; the objects behind them are user
    // profiles, and the cast gives access to their class's members.
    auto* ann = reinterpret_cast<UserProfile*>((*friends)[0]);
    auto* bob = reinterpret_cast<UserProfile*>((*friends)[1]);
    EXPECT_EQ("G:2 - Ann - True - Offline", TextOf(ann));
    EXPECT_EQ(8, TextureSide(ann->get_image()));
    // Bob has no photo and his image stays null. The default image appears only where an image is
    // set with a null texture, or for the local user.
    EXPECT_EQ(nullptr, bob->get_image());

    // The null id yields no record, so three ids give two users. They come back in the order asked
    // for, and Ann is marked as a friend while Cy is not.
    brevix::Array<brevix::String*>* ids = brevix::NewArray<brevix::String*>(3);
    (*ids)[0] = Text("G:4");
    (*ids)[1] = Text("G:2");
    (*ids)[2] = nullptr;
    platform->LoadUsers(ids, Callback<UsersCallback>("Users"));
    AnswerAndDeliver();
    EXPECT_EQ(std::vector<std::string>({"users 2"}), Calls());
    EXPECT_EQ("G:4 - Cy - False - Offline", TextOf((*Callbacks::users)[0]));
    EXPECT_EQ("G:2 - Ann - True - Offline", TextOf((*Callbacks::users)[1]));
}

// Calls the static setters directly, without the service, to reach indices and textures that a
// normal answer would not produce.
TEST_F(PlatformTest, ImageEntriesKeepTheirBoundsAndANullTextureBecomesA76SquareOne)
{
    GameCenterPlatform::ClearFriends(1);
    GameCenterPlatform::SetFriends(GcUserProfileData{Text("Ann"), Text("G:2"), 1, nullptr}, 0);
    GameCenterPlatform::SetFriendImage(nullptr, 0);
    EXPECT_EQ(1, log.CountContaining("Invalid texture when setting user image"));
    EXPECT_EQ(76, TextureSide((*GameCenterPlatform::s_friends)[0]->get_image()));
    // The array was made for one friend, so 1 is the first index outside it. It is logged and
    // ignored, with no exception.
    GameCenterPlatform::SetFriendImage(nullptr, 1);
    EXPECT_EQ(1, log.CountContaining("User number out of bounds when setting image"));

    GameCenterPlatform::ClearAchievementDescriptions(3);
    brevix::Array<AchievementDescription*>* cache = GameCenterPlatform::s_adCache;
    GcAchievementDescriptionData data{Text("a1"), Text("One"), nullptr, Text("yes"), Text("no"), 0, 5};
    GameCenterPlatform::SetAchievementDescription(data, 2);
    // The same size keeps the array together with its entries: slot 2 still holds its description
    // afterwards. Only a change of size, as from 3 to 2 at the end, makes a new one.
    GameCenterPlatform::ClearAchievementDescriptions(3);
    EXPECT_EQ(cache, GameCenterPlatform::s_adCache);
    ASSERT_NE(nullptr, (*cache)[2]);
    Texture2D* image = NewTexture(2, 2);
    GameCenterPlatform::SetAchievementDescriptionImage(image, 2);
    EXPECT_EQ(image, (*cache)[2]->get_image());
    // Index 3 of an array of 3 is only logged for an image, whereas setting a description there
    // raises. A caller has to respect the size for descriptions in particular.
    GameCenterPlatform::SetAchievementDescriptionImage(image, 3);
    EXPECT_EQ(1, log.CountContaining("Achievement description number out of bounds when setting image"));
    EXPECT_EQ("IndexOutOfRangeException: Array index is out of range.",
              RaisedBy([&] { GameCenterPlatform::SetAchievementDescription(data, 3); }));
    // Another size takes a new array.
    GameCenterPlatform::ClearAchievementDescriptions(2);
    EXPECT_NE(cache, GameCenterPlatform::s_adCache);
}

TEST_F(PlatformTest, EmptyAnswersAreLoggedAndDeliveredAllTheSame)
{
    SignIn();
    platform->LoadAchievementDescriptions(Callback<AchievementDescriptionsCallback>("Descriptions"));
    platform->LoadAchievements(Callback<AchievementsCallback>("Achievements"));
    AnswerAndDeliver();
    // The achievements arrive first although the descriptions were asked for first, and again in
    // the second round below. Code that uses both cannot rely on the order of its requests.
    EXPECT_EQ(std::vector<std::string>({"achievements 0", "descriptions 0"}), Calls());
    EXPECT_EQ(1, log.CountContaining("No achivevement descriptions returned"));
    EXPECT_EQ(1, log.CountContaining("No achivevements returned"));

    apple::GameKitService& service = apple::GameKitGetService();
    service.descriptions = {apple::GameKitAchievementDescription{"a1", "One", "won", "not yet", true, 5, Photo(3, 9)}};
    // The date is given in seconds since the start of 1970: 86400 is one day, which prints as
    // 01/02/1970.
    service.achievements = {apple::GameKitAchievement{"a1", 100.0, true, false, 86400}};
    platform->LoadAchievementDescriptions(Callback<AchievementDescriptionsCallback>("Descriptions"));
    platform->LoadAchievements(Callback<AchievementsCallback>("Achievements"));
    AnswerAndDeliver();
    EXPECT_EQ(std::vector<std::string>({"achievements 1", "descriptions 1"}), Calls());
    auto* description = reinterpret_cast<AchievementDescription*>((*Callbacks::descriptions)[0]);
    EXPECT_EQ("a1 - One - won - not yet - 5 - True", TextOf(description));
    // The photo is 3 wide and 9 high and the width is what is compared, so this also shows that
    // the two sides are not swapped.
    EXPECT_EQ(3, TextureSide(description->get_image()));
    EXPECT_EQ("a1 - 100 - True - False - 01/02/1970 00:00:00", TextOf((*Callbacks::achievements)[0]));
}

// Score and progress reports keep their callbacks in separate slots, so both can be under way at
// once and each answer finds its own.
TEST_F(PlatformTest, ReportsAndScoresComeBackThroughTheirCallbacks)
{
    SignIn();
    platform->ReportScore(80, Text("laps"), First());
    platform->ReportProgress(Text("a1"), 40.0, Second());
    // Two rounds of answers are needed. The first answers the score report and the load of the
    // achievements, and the progress report is only sent after that, so it is answered in the
    // second.
    apple::GameKitAnswerAllRequests();
    apple::RunMainRunLoopPerforms();
    // The progress is reported once the achievements are loaded.
    apple::GameKitAnswerAllRequests();
    apple::RunMainRunLoopPerforms();
    EXPECT_TRUE(Calls().empty());
    // Delivers one queued result and no more, so only the score's callback has run; DeliverAll
    // then brings the progress.
    EXPECT_TRUE(apple::DeliverGameCenterResult());
    EXPECT_EQ(std::vector<std::string>({"first true"}), Calls());
    DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"second true"}), Calls());
    GameCenterPlatform::ResetAllAchievements(Second());
    // The service is told to fail this request, and the failure reaches the callback as false.
    AnswerAndDeliver(true);
    EXPECT_EQ(std::vector<std::string>({"second false"}), Calls());

    platform->LoadScores(Text("laps"), Callback<ScoresCallback>("Scores"));
    AnswerAndDeliver();
    EXPECT_EQ(std::vector<std::string>({"scores 1"}), Calls());
    auto* best = reinterpret_cast<Score*>((*Callbacks::scores)[0]);
    // 3000000000 is above 2147483647, the largest 32-bit signed value, so a score cut to 32 bits
    // anywhere on its way would show here.
    EXPECT_EQ(3000000000, best->get_value());
    EXPECT_EQ("Rank: '1' Value: '3000000000' Category: 'laps' PlayerID: 'G:4' Date: '01/01/1970 00:00:00",
              TextOf(best));
    // Loading by category alone asks for a single entry, one score from rank 1, with fixed scopes;
    // the caller has no say in them. The board overload below takes these from the board.
    apple::GameKitLeaderboardQuery query = LastQuery();
    EXPECT_EQ("laps", query.category);
    EXPECT_EQ(2, query.timeScope);
    EXPECT_EQ(0, query.playerScope);
    EXPECT_EQ(1, query.rangeFrom);
    EXPECT_EQ(1, query.rangeCount);

    // A null category is asked for as "".
    platform->LoadScores(static_cast<brevix::String*>(nullptr), Callback<ScoresCallback>("Scores"));
    EXPECT_EQ("", LastQuery().category);
    AnswerAndDeliver();
    EXPECT_EQ(std::vector<std::string>({"scores 0"}), Calls());

    platform->ShowAchievementsUI();
    // TimeScope::Week reaches the service as the number 1, the second part of "leaderboard laps
    // 1".
    GameCenterPlatform::ShowLeaderboardUI(Text("laps"), TimeScope::Week);
    EXPECT_EQ(std::vector<std::string>({"achievements", "leaderboard laps 1"}), apple::GameKitShownScreens());
    GameCenterPlatform::ShowDefaultAchievementCompletionBanner(true);
    EXPECT_TRUE(apple::GameCenterShowsDefaultAchievementBanner());
}

// A board is loaded in one of two ways. Without a user filter its range and both scopes go into
// the query; with one, only the user ids and the time scope do. The answer is written back into
// the same board object.
TEST_F(PlatformTest, ALeaderboardLoadsByRangeAndScopesOrByItsUsersAndFillsTheBoard)
{
    SignIn();
    Leaderboard* board = Leaderboard::New();
    board->set_id(Text("laps"));
    Range range;
    // The second number is a count, not an end: this asks for up to five scores from rank 2 on.
    range.ctor(2, 5);
    board->set_range(range);
    board->set_userScope(UserScope::FriendsOnly);
    board->set_timeScope(TimeScope::Week);
    // A board that was not loaded yet has no record in the platform's list and counts as not
    // loading.
    EXPECT_FALSE(platform->GetLoading(AsBoard(board)));

    platform->LoadScores(AsBoard(board), First());
    apple::GameKitLeaderboardQuery query = LastQuery();
    EXPECT_EQ("laps", query.category);
    EXPECT_EQ(2, query.rangeFrom);
    EXPECT_EQ(5, query.rangeCount);
    EXPECT_EQ(1, query.playerScope);
    EXPECT_EQ(1, query.timeScope);
    EXPECT_TRUE(query.playerIDs.empty());
    EXPECT_TRUE(platform->GetLoading(AsBoard(board)));
    AnswerAndDeliver();
    EXPECT_FALSE(platform->GetLoading(AsBoard(board)));
    EXPECT_EQ(std::vector<std::string>({"first true"}), Calls());
    // Friends only, from rank 2: Ann below the local player.
    EXPECT_EQ("ID: 'laps' Title: 'Fastest laps' Loading: 'False' Range: [2,5] MaxRange: '2' Scores: '1' UserScope: "
              "'FriendsOnly' TimeScope: 'Week' UserFilter: '0",
              TextOf(board));
    EXPECT_EQ("Rank: '2' Value: '50' Category: 'laps' PlayerID: 'G:2' Date: '01/02/1970 00:00:00",
              TextOf((*board->get_scores())[0]));
    // The local player's own score is kept apart from the list. At rank 1 it lies outside a range
    // that starts at 2, yet it is still filled in.
    EXPECT_EQ(1, reinterpret_cast<Score*>(board->get_localUserScore())->m_Rank);

    // A user filter: the users and the time scope only.
    brevix::Array<brevix::String*>* filter = brevix::NewArray<brevix::String*>(2);
    (*filter)[0] = Text("G:4");
    (*filter)[1] = Text("G:1");
    board->SetUserFilter(filter);
    platform->LoadScores(AsBoard(board), Second());
    query = LastQuery();
    EXPECT_EQ(std::vector<std::string>({"G:4", "G:1"}), query.playerIDs);
    // The board still has its range [2,5] and FriendsOnly, but neither is sent along with a
    // filter: the query shows 1, 10 and 0. Only the week scope is carried over.
    EXPECT_EQ(1, query.rangeFrom);
    EXPECT_EQ(10, query.rangeCount);
    EXPECT_EQ(0, query.playerScope);
    EXPECT_EQ(1, query.timeScope);
    AnswerAndDeliver();
    EXPECT_EQ(std::vector<std::string>({"second true"}), Calls());
    EXPECT_EQ(2, board->get_scores()->Count());
    EXPECT_EQ(2u, board->get_maxRange());
    // Every load is kept; the earliest of the board answers GetLoading.
    EXPECT_EQ(2, GameCenterPlatform::m_GcBoards->get_Count());

    // A score passed off as a board: the cast is checked when LoadScores uses the object, and the
    // call raises instead of reading it as something else. The first 22 characters are the
    // exception's name, the colon and the space.
    EXPECT_EQ("InvalidCastException: ",
              RaisedBy([&] { platform->LoadScores(reinterpret_cast<ILeaderboard*>(Score::New(Text("x"), 1)), First()); })
                  .substr(0, 22));
}

// Follows the native record behind a GcLeaderboard by counting the live ones. A record must
// outlive its running load, because the answer is written through it, and must be gone soon after,
// so the count is checked at every step against the number at the start.
TEST_F(PlatformTest, ASecondLoadLetsGoOfTheFirstRecordOnlyOnceItsAnswerIsIn)
{
    SignIn();
    Leaderboard* board = Leaderboard::New();
    board->set_id(Text("laps"));
    GcLeaderboard* gcBoard = GcLeaderboard::New(board);
    EXPECT_FALSE(gcBoard->Loading());
    // Disposing an object that has not loaded anything must work without a record to release.
    gcBoard->Dispose();

    size_t before = apple::GcLeaderboardRecordCount();
    gcBoard->Internal_LoadScores(Text("laps"), 1, 1, 0, 2);
    // Kept only to be compared with the later pointer. It must not be used as a record once the
    // first answer is in.
    void* first = gcBoard->m_InternalLeaderboard;
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(gcBoard->Loading());
    // Replaced while the first load runs: both records live, the first until its answer.
    gcBoard->Internal_LoadScores(Text("laps"), 1, 10, 0, 2);
    EXPECT_NE(first, gcBoard->m_InternalLeaderboard);
    EXPECT_EQ(before + 2, apple::GcLeaderboardRecordCount());
    apple::GameKitAnswerNextRequest();
    apple::RunMainRunLoopPerforms();
    EXPECT_EQ(before + 1, apple::GcLeaderboardRecordCount());
    // The first answer still reached the board through its record.
    EXPECT_EQ(1, board->get_scores()->Count());
    apple::GameKitAnswerNextRequest();
    apple::RunMainRunLoopPerforms();
    // Three scores from the second load, which asked for up to ten, replace the single one that
    // the first load had written.
    EXPECT_EQ(3, board->get_scores()->Count());
    DeliverAll();

    // Replaced after its load: released at once. A null category is asked for as "".
    gcBoard->Internal_LoadScoresWithUsers(nullptr, 0, nullptr);
    EXPECT_EQ("", LastQuery().category);
    EXPECT_TRUE(LastQuery().playerIDs.empty());
    // Still one more than at the start: the old record had no load running and was released at
    // once, and the new one took its place.
    EXPECT_EQ(before + 1, apple::GcLeaderboardRecordCount());
    AnswerAndDeliver();

    // Disposed while loading: the answer is dropped, the record freed once it is in.
    gcBoard->Internal_LoadScores(Text("laps"), 1, 10, 0, 2);
    EXPECT_EQ(before + 1, apple::GcLeaderboardRecordCount());
    // The object lets go of its record while the load runs, so it no longer counts as loading, but
    // the record itself has to stay until the answer arrives.
    gcBoard->Dispose();
    EXPECT_EQ(nullptr, gcBoard->m_InternalLeaderboard);
    EXPECT_FALSE(gcBoard->Loading());
    // A second Dispose finds no record and must not release the first one again.
    gcBoard->Dispose();
    // A marker for the dropped answer: an answer that reached the board would put the
    // leaderboard's own title here.
    board->SetTitle(Text("before"));
    apple::GameKitAnswerAllRequests();
    apple::RunMainRunLoopPerforms();
    EXPECT_EQ("before", Utf8(board->get_title()));
    EXPECT_EQ(0u, apple::GameCenterQueuedResultCount());
    // Back to the number at the start, so none of the records made in this test is left.
    EXPECT_EQ(before, apple::GcLeaderboardRecordCount());
    // Finalizing after Dispose must find nothing left to release.
    gcBoard->Finalize();
}
} // namespace gcplatformtest
