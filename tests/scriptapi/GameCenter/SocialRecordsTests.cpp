// The social platform's records and the Game Center data records that turn into them: the
// defaults and text forms, the score's two words, dates in seconds since 1970, the friend
// flag, and AddToArray's bounds.
#include <gtest/gtest.h>

#include "platform/script_runtime/corlib/Reflection.h"
#include "tests/scriptapi/GameCenter/GameCenterTestSupport.h"

namespace gcrecordstest
{
using namespace gctest;
using namespace OrmelEngine::SocialPlatforms::Impl;

namespace
{
using RecordsTest = GameCenterTest;

// The time defaults to midnight, so Date(1970, 1, 2) is exactly 86400 seconds after the start of
// 1970.
brevix::DateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return brevix::DateTime::Create(year, month, day, hour, minute, second);
}

// Only the two value words and the date vary between tests; the texts, the player and the rank of
// 3 are fixed, and the conversion test compares against them. The low word comes before the high
// one.
GcScoreData ScoreData(int32_t low, int32_t high, int32_t date)
{
    return GcScoreData{Text("laps"), low, high, date, Text("formatted"), Text("G:7"), 3};
}

// Calls a record's getter through the interface it implements, as scripts do.
template <class R>
R ThroughInterface(brevix::Object* record, brevix::Class* interface, const char* getter)
{
    // The getter is looked up on the interface, not on the record's class, so the virtual call has
    // to find the record's own implementation. R must be the getter's real return type, since the
    // lookup goes by name and parameter count alone.
    return brevix::CallVirtual<R>(record, brevix::ClassFindMethod(interface, getter, 0));
}
} // namespace

TEST_F(RecordsTest, DefaultsAndTextForms)
{
    auto* profile = brevix::New<UserProfile>();
    // New is followed by an explicit constructor call here, and the defaults are checked only
    // after it. The records made below with their own static New need no such second step.
    profile->ctor();
    // The parts are id, name, friend flag and state, in that order.
    EXPECT_EQ("0 - Uninitialized - False - Offline", TextOf(profile));
    ASSERT_NE(nullptr, profile->m_Image);
    EXPECT_EQ(32, profile->m_Image->get_width());
    EXPECT_EQ(32, profile->m_Image->get_height());
    profile->m_IsFriend = true;
    profile->m_State = UserState::OnlineAndBusy;
    EXPECT_EQ("0 - Uninitialized - True - OnlineAndBusy", TextOf(profile));

    LocalUser* user = LocalUser::New();
    EXPECT_EQ("0 - Uninitialized - False - Offline", TextOf(user));
    EXPECT_EQ(0, user->m_Friends->Count());
    EXPECT_FALSE(user->m_Authenticated);
    EXPECT_FALSE(user->m_Underage);

    Leaderboard* board = Leaderboard::New();
    // The range is written as first rank and count, so [1,10] means ten scores starting at rank 1.
    EXPECT_EQ("ID: 'Invalid' Title: 'Invalid' Loading: 'False' Range: [1,10] MaxRange: '0' Scores: '0' UserScope: "
              "'Global' TimeScope: 'AllTime' UserFilter: '0",
              TextOf(board));
    // This looks at the element class the array carries at run time, which is the concrete Score
    // and not the interface.
    EXPECT_EQ(Score::StaticClass(), board->m_Scores->klass->elementClass);
    // The field is viewed as the Score it holds, to reach the stored fields as well as the
    // getters. A rank of -1 is the default of a score that was given none.
    auto* local = reinterpret_cast<Score*>(board->m_LocalUserScore);
    EXPECT_EQ("Invalid", Utf8(local->get_leaderboardID()));
    EXPECT_EQ(0, local->get_value());
    EXPECT_EQ("0", Utf8(local->m_UserID));
    EXPECT_EQ(-1, local->m_Rank);
    EXPECT_EQ("", Utf8(local->m_FormattedValue));

    // The date is written month first, so 2 January 1970 reads 01/02/1970.
    Score* score = Score::New(Text("laps"), 42, Text("G:1"), Date(1970, 1, 2), Text("42"), 3);
    EXPECT_EQ("Rank: '3' Value: '42' Category: 'laps' PlayerID: 'G:1' Date: '01/02/1970 00:00:00", TextOf(score));

    Achievement* achievement = Achievement::New();
    // An achievement made without a date shows the smallest DateTime, the first day of year 1, and
    // not the start of 1970.
    EXPECT_EQ("unknown - 0 - False - False - 01/01/0001 00:00:00", TextOf(achievement));
    achievement = Achievement::New(Text("lap"), 62.5, true, false, Date(2014, 5, 6, 7, 8, 9));
    EXPECT_EQ("lap - 62.5 - True - False - 05/06/2014 07:08:09", TextOf(achievement));

    // The image is null and has no place in the text. The points come before the hidden flag
    // there, the reverse of the argument order.
    AchievementDescription* description =
        AchievementDescription::New(Text("a1"), Text("First"), nullptr, Text("won"), Text("not yet"), true, 10);
    EXPECT_EQ("a1 - First - won - not yet - 10 - True", TextOf(description));
}

TEST_F(RecordsTest, ARecordWithoutItsArraysRaisesOnItsTextLikeTheScriptWould)
{
    Leaderboard* board = Leaderboard::New();
    board->SetScores(nullptr);
    // Only the first 22 characters are compared, which is the length of "NullReferenceException",
    // so the message after the type name does not matter.
    EXPECT_EQ("NullReferenceException", RaisedBy([&] { TextOf(board); }).substr(0, 22));
}

TEST_F(RecordsTest, ScoresJoinTheirWordsAndDatesCountSecondsFrom1970)
{
    // The value is the high word times 2^32 plus the low word read as unsigned. For the first row
    // the low word is stored as -1294967296; extending its sign would give that number instead of
    // 3000000000. The row {0, 1} gives 4294967296, and the last row puts the sign bit alone in the
    // high word.
    const struct
    {
        int32_t low;
        int32_t high;
        int64_t value;
    } words[] = {
        {static_cast<int32_t>(3000000000u), 0, 3000000000},
        {-1, -1, -1},
        {0, 1, 4294967296},
        {5, 0, 5},
        {0, static_cast<int32_t>(0x80000000u), INT64_MIN},
    };
    for (const auto& w : words)
        EXPECT_EQ(w.value, ScoreData(w.low, w.high, 0).ToScore()->get_value()) << w.low << " " << w.high;

    // 86400 is 24 * 60 * 60, so the date is midnight on 2 January 1970.
    Score* score = ScoreData(1, 0, 86400).ToScore();
    EXPECT_EQ(Date(1970, 1, 2), score->m_Date);
    EXPECT_EQ("laps", Utf8(score->get_leaderboardID()));
    EXPECT_EQ("G:7", Utf8(score->m_UserID));
    EXPECT_EQ("formatted", Utf8(score->m_FormattedValue));
    EXPECT_EQ(3, score->m_Rank);

    // The completed flag is 2 here and still counts as true, while the hidden flag of 0 is false.
    // The friend flag in the next test is stricter.
    GcAchievementData data{Text("a1"), 50.0, 2, 0, 0};
    Achievement* achievement = data.ToAchievement();
    EXPECT_EQ(Date(1970, 1, 1), achievement->get_lastReportedDate());
    // The kind is checked apart from the date: the record says neither local time nor UTC.
    EXPECT_EQ(brevix::DateTimeKind::Unspecified, achievement->get_lastReportedDate().get_Kind());
    EXPECT_TRUE(achievement->get_completed());
    EXPECT_FALSE(achievement->get_hidden());
    EXPECT_EQ(50.0, achievement->get_percentCompleted());
    data.m_LastReportedDate = 86400;
    EXPECT_EQ(Date(1970, 1, 2), data.ToAchievement()->get_lastReportedDate());

    // The hidden flag is 3 and reads as True in the text, again because it is not zero.
    GcAchievementDescriptionData descriptionData{Text("a2"), Text("Two"), nullptr, Text("yes"), Text("no"), 3, 25};
    AchievementDescription* description = descriptionData.ToAchievementDescription();
    EXPECT_EQ("a2 - Two - yes - no - 25 - True", TextOf(description));
}

TEST_F(RecordsTest, OnlyFriendFlagOneIsAFriendAndAddToArrayKeepsItsBounds)
{
    const struct
    {
        int32_t flag;
        // Only exactly 1 makes a friend. A plain test against zero would wrongly accept the rows 2
        // and -1.
        bool isFriend;
    } flags[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& f : flags)
    {
        GcUserProfileData data{Text("Ann"), Text("G:2"), f.flag, nullptr};
        UserProfile* profile = data.ToUserProfile();
        EXPECT_EQ(f.isFriend, profile->get_isFriend()) << f.flag;
        EXPECT_EQ(UserState::Offline, profile->get_state());
        EXPECT_EQ(nullptr, profile->get_image());
    }

    brevix::Array<UserProfile*>* array = brevix::NewArray<UserProfile*>(2);
    // A second pointer to the array is kept to show afterwards that the refused calls did not put
    // another array in its place.
    brevix::Array<UserProfile*>* same = array;
    GcUserProfileData data{Text("Ann"), Text("G:2"), 1, nullptr};
    // The array has two slots, so 2 is the first index past the end, and -1 covers the lower
    // bound. The log is cleared on every pass, so the count of one belongs to that index alone.
    for (int32_t outside : {2, -1, 1000})
    {
        log.Clear();
        data.AddToArray(array, outside);
        EXPECT_EQ(1, log.CountContaining("Index number out of bounds when setting user data")) << outside;
    }
    EXPECT_EQ(same, array);
    EXPECT_EQ(nullptr, (*array)[0]);
    EXPECT_EQ(nullptr, (*array)[1]);
    // Index 1 is the last valid one, which together with the refused 2 pins the upper bound from
    // both sides.
    data.AddToArray(array, 1);
    ASSERT_NE(nullptr, (*array)[1]);
    EXPECT_EQ("G:2 - Ann - True - Offline", TextOf((*array)[1]));
}

TEST_F(RecordsTest, ScriptsReadTheRecordsThroughTheirInterfaces)
{
    // The two-argument form leaves the rank at -1, which is read back through the interface below.
    Score* score = Score::New(Text("laps"), 9);
    ASSERT_TRUE(brevix::IsInstanceOf(score, IScore::StaticClass()));
    EXPECT_EQ(9, ThroughInterface<int64_t>(score, IScore::StaticClass(), "get_value"));
    EXPECT_EQ(-1, ThroughInterface<int32_t>(score, IScore::StaticClass(), "get_rank"));

    LocalUser* user = LocalUser::New();
    // A local user has to answer to both interfaces: its id is read through the user profile's and
    // its sign-in state through the local user's.
    for (brevix::Class* interface : {ILocalUser::StaticClass(), IUserProfile::StaticClass()})
        EXPECT_TRUE(brevix::IsInstanceOf(user, interface));
    EXPECT_EQ("0", Utf8(ThroughInterface<brevix::String*>(user, IUserProfile::StaticClass(), "get_id")));
    EXPECT_FALSE(ThroughInterface<bool>(user, ILocalUser::StaticClass(), "get_authenticated"));

    Leaderboard* board = Leaderboard::New();
    EXPECT_TRUE(brevix::IsInstanceOf(board, ILeaderboard::StaticClass()));
    // The range is a struct returned by value, so this also covers a virtual call whose result is
    // not a single number or pointer.
    Range range = ThroughInterface<Range>(board, ILeaderboard::StaticClass(), "get_range");
    EXPECT_EQ(1, range.from);
    EXPECT_EQ(10, range.count);
    EXPECT_TRUE(brevix::IsInstanceOf(Achievement::New(), IAchievement::StaticClass()));
    EXPECT_TRUE(brevix::IsInstanceOf(platform, ISocialPlatform::StaticClass()));

    // The automatic properties' stored fields carry the compiler's mark.
    for (auto [klass, field] : {std::pair{Achievement::StaticClass(), "<percentCompleted>k__BackingField"},
                                std::pair{Leaderboard::StaticClass(), "<range>k__BackingField"},
                                std::pair{Score::StaticClass(), "<value>k__BackingField"}})
    {
        const brevix::Field* stored = brevix::ClassFieldByName(klass, field);
        // The assertion ends the test when a field is not found, so the attribute check below
        // never gets a null field.
        ASSERT_NE(nullptr, stored) << field;
        EXPECT_TRUE(brevix::FieldHasAttribute(stored, brevix::CompilerGeneratedAttribute::StaticClass())) << field;
    }
}
} // namespace gcrecordstest
