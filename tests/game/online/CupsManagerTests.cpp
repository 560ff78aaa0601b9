// The cups screen against a loopback game server: a new week's reset and its notice, the
// previous week's ranking and the rewards that follow it, a reply whose dates do not read
// taken as a failed request, the countdown on the server's clock, the arrows; and the cup race
// state: the drivers' points, the series time sent only when it is better and kept only once
// the server took it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/online/CupReplies.h"
#include "game/online/Tournaments.h"
#include "game/online/UserInfo.h"
#include "game/online/Web.h"
#include "game/online/WeeklySteps.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/System/DateTime.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "support/GameProcess.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/online/FakeGameServer.h"

namespace onlinetest
{
namespace cupstest
{
using Game::CupsManager;
using Game::Web;
using Strings = std::vector<std::string>;

brevix::String* T(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

// Assertions go through these two helpers because EXPECT_EQ on two brevix::String pointers would
// compare addresses, while std::string compares the text itself.
std::string U(brevix::String* text)
{
    return brevix::ToUtf8(text);
}

// Debug.Log's lines while it lives.
class Logged
{
public:
    // The lines live in a static, so they are emptied here or a test would still see what an
    // earlier instance caught. Make the instance before the step whose lines are checked; what was
    // logged earlier is not caught.
    Logged()
    {
        Lines().clear();
        SetLogListener(&Listener);
    }
    // Unhooks the listener but leaves the lines, which stay readable until the next instance
    // empties them. There is one listener slot, so two instances must not overlap: the end of the
    // first would silence the second.
    ~Logged() { SetLogListener(nullptr); }
    // Static because the listener is a plain function pointer with no object passed to it.
    static Strings& Lines()
    {
        static Strings lines;
        return lines;
    }
    static bool Has(const std::string& line)
    {
        return std::find(Lines().begin(), Lines().end(), line) != Lines().end();
    }

private:
    // Keeps the text up to its first line break, so "a\nb" is stored as "a" and Has can compare
    // whole lines. Text without a break is kept entire, since find then gives npos and substr
    // takes everything.
    static void Listener(const char* text, int, const char*, int, uint32_t, int, int)
    {
        std::string line = text;
        Lines().push_back(line.substr(0, line.find('\n')));
    }
};

// The fake game server as the cups use it: ranking replies answered in the order they are
// asked for, a standing rewards body and score reply, and every request as "path?form".
class CupsServer
{
public:
    std::string Url() { return m_Fake.Base(); }
    // The next ranking request gets this body.
    void Ranking(std::string body) { m_Fake.Queue(Kind::kRanking, fakeserver::FakeAnswer::Body(std::move(body))); }
    // Every ranking request gets this body once the queued ones are used.
    void RankingAnswer(fakeserver::FakeAnswer answer) { m_Fake.Queue(Kind::kRanking, std::move(answer)); }
    // A standing body answers however many requests come, which the retry tests need. A queued
    // body is used up by one request.
    void EveryRanking(std::string body) { m_Fake.Stand(Kind::kRanking, fakeserver::FakeAnswer::Body(std::move(body))); }
    void Rewards(std::string body) { m_Fake.Stand(Kind::kRewards, fakeserver::FakeAnswer::Body(std::move(body))); }
    void Score(std::string body) { m_Fake.Stand(Kind::kSendScore, fakeserver::FakeAnswer::Body(std::move(body))); }
    // Returns a fresh copy of all requests since the test began. Nothing here empties the list, so
    // a test with several phases must count from where it stood, as in asked + 2.
    Strings Requests()
    {
        Strings lines;
        for (const fakeserver::FakeRequest& request : m_Fake.Requests())
            lines.push_back(request.path + "?" + request.body);
        return lines;
    }

private:
    using Kind = fakeserver::FakeGameServer;
    fakeserver::FakeGameServer m_Fake;
};

// A ranking reply: the week, the server's dates, the circuit and, per serie, one group of
// rows named "<serie>-<n>".
std::string RankingReply(int week, const std::string& now, const std::string& end, int trace = 2, int rows = 2)
{
    // Row n has the time 60 + n and a half, and its name starts with the serie. Serie 2's second
    // row is therefore "2-2" at 62.5, and a row that landed in the wrong frame shows by its name.
    std::string series;
    for (int serie = 1; serie <= 5; ++serie)
    {
        std::string users;
        for (int n = 1; n <= rows; ++n)
            users += std::string(n > 1 ? "," : "") + "{\"userId\":\"u" + std::to_string(n) + "\",\"userName\":\"" +
                     std::to_string(serie) + "-" + std::to_string(n) + "\",\"time\":" + std::to_string(60 + n) + ".5}";
        // Each serie is a list holding one group object, and the group holds the users. The comma
        // goes before each item but the first, which keeps the JSON valid for whatever row count
        // is asked.
        series += std::string(serie > 1 ? "," : "") + "[{\"users\":[" + users + "]}]";
    }
    // The dates go in as given, without a check, so a test can pass an end that is not after the
    // current date. The damaged-reply test replaces parts of this exact text, so a change of
    // spelling or field order here must be followed there.
    return "{\"success\":true,\"tournament\":{\"week\":" + std::to_string(week) + ",\"currentDate\":\"" + now +
           "\",\"finishDate\":\"" + end + "\"},\"trace\":" + std::to_string(trace) + ",\"series\":[" + series + "]}";
}

// The two dates are written differently, one with slashes and one with dots, and both are day
// first: 12 May 2015. From 10:00:00 to 12:40:05 leaves 2 hours, 40 minutes and 5 seconds, the span
// the countdown test expects.
const char* const kNow = "12/05/2015 10:00:00";
const char* const kEnd = "12.05.2015 12:40:05";

// The game keeps its web events, its race state and its pop-up pointers in statics that outlive
// one test. The fixture therefore clears them both before and after each test, and points Web at
// its own server.
class CupsTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        ResetStatics();
        Web::gameServerBase = T(m_Server.Url());
        AddScript<Web>(Make("Web", Vector3f(0, 0, 0)));
    }
    // The server is a member and dies with the fixture, so its address is taken out of Web here.
    // The fixed clock is cleared here and not in the test that sets it, because a failed ASSERT
    // leaves a test early.
    void TearDown() override
    {
        ResetStatics();
        Web::gameServerBase = nullptr;
        brevix::ClearFixedClock();
        TouchTest::TearDown();
    }
    // The web events come in pairs of success and fail, and several tests wait for one to become
    // null as the sign that a request is over. A handler left from an earlier test would break
    // those waits, so all six are emptied.
    static void ResetStatics()
    {
        for (Game::WebEvent** event :
             {&Web::GetRankingSuccess, &Web::GetRankingFail, &Web::GetRewardsSuccess, &Web::GetRewardsFail,
              &Web::SendScoreSuccess, &Web::SendScoreFail})
            *event = nullptr;
        CupsManager::s_InfoTrack = nullptr;
        CupsManager::oldPoints = nullptr;
        CupsManager::CanPlayTournament = false;
        CupsManager::swipePosition = 0;
        CupsManager::sendTries = 0;
        CupsManager::sendingCup = nullptr;
        Game::IM::startsIn = Game::StartPoint::Menu;
        Game::HidePopUp::HPU = nullptr;
        Game::CupFinish::CF = nullptr;
    }
    // The rewards the cup-end pop-up was handed last; null before any.
    static brevix::List<Game::CupFinishReward*>* ShownRewards()
    {
        // A non-null currentReward is taken as the sign that the pop-up was filled. The list alone
        // is not enough, so null is returned until then, even when the pop-up object exists.
        Game::CupFinish* finish = Game::CupFinish::CF;
        return finish != nullptr && finish->currentReward != nullptr ? finish->Rewards : nullptr;
    }
    // Makes ShownRewards answer null again without touching the list. CF must already be set, so
    // Screen has to run first.
    static void ForgetRewards() { Game::CupFinish::CF->currentReward = nullptr; }

    // The cups screen with five frames as its children, the hub's notice banner and the
    // countdown label.
    CupsManager* Screen()
    {
        // Builds the parts but does not call Setup on the cups, so a test can still seed saved
        // values or add arrows first. The banner and the cup-end pop-up are set up here, because
        // Notice and ForgetRewards read them through their statics.
        Ormel::GameObject* root = Make("Cups", Vector3f(0, 0, 0));
        auto* cups = AddScript<CupsManager>(root);
        AddScript<Game::SwipeCupControl>(root);
        cups->provisionalTimer =
            Script(Make("Timer", Vector3f(0, 0, 0), {kClassTextMesh}))->GetComponent<OrmelEngine::TextMesh>();
        for (int i = 0; i < 5; ++i)
        {
            // Frame i, cup i and the id "Ti" belong together, while series count from 1. Index 1
            // is thus cup "T1" and serie 2.
            auto* frame = AddScript<Game::CupFrame>(Make("Frame" + std::to_string(i), Vector3f(0, 0, 0)));
            frame->get_transform()->SetParent(cups->get_transform());
            auto* data = Game::NewObject<Game::CupData>();
            data->id = T("T" + std::to_string(i));
            // The number is ten times the cup plus the circuit's index, so "Circuit31" can only be
            // cup 3, circuit 1.
            for (int k = 0; k < 4; ++k)
                (*data->circuit)[k] = T("Circuit" + std::to_string(10 * i + k));
            // The drivers are Kart0 to Kart3 and then Me at index 4. Index 0 is the slot the retro
            // cup's lead is checked in.
            for (int k = 0; k < 5; ++k)
                (*data->charracters)[k] = T(k == 4 ? "Me" : "Kart" + std::to_string(k));
            (*cups->Cup)[i] = data;
            (*cups->Frames)[i] = frame;
        }
        // The text, the icons and the animation component are all in place before the banner's
        // Setup is called.
        auto* banner = AddScript<Game::HidePopUp>(Make("Banner", Vector3f(0, 0, 0)));
        banner->get_gameObject()->AddComponent<Game::ShowAndHideAnim>();
        banner->tx = Script(Make("BannerText", Vector3f(0, 0, 0), {kClassTextMesh}))->GetComponent<OrmelEngine::TextMesh>();
        auto icon = [&](const char* name) {
            return Script(Make(name, Vector3f(0, 0, 0), {kClassSpriteRenderer}))->GetComponent<OrmelEngine::SpriteRenderer>();
        };
        banner->loseCup = icon("LoseCup");
        banner->spell = icon("Spell");
        banner->batery = icon("Batery");
        banner->diamonds = icon("Diamonds");
        banner->cup = icon("Cup");
        banner->Setup();
        AddScript<Game::CupFinish>(Make("CupEnd", Vector3f(0, 0, 0)))->Setup();
        return cups;
    }
    std::string Notice() { return U(Game::HidePopUp::HPU->tx->get_text()); }
    // The banner's icons that show, by name.
    static Strings NoticeIcons()
    {
        Game::HidePopUp* banner = Game::HidePopUp::HPU;
        Strings shown;
        // A braced list in a range-for needs one common element type, hence the casts to Renderer.
        // The result follows the order of this list, not the order in which the icons were
        // switched on.
        for (OrmelEngine::Renderer* icon : {banner->loseCup, banner->spell, static_cast<OrmelEngine::Renderer*>(banner->batery),
                                            static_cast<OrmelEngine::Renderer*>(banner->diamonds),
                                            static_cast<OrmelEngine::Renderer*>(banner->cup)})
            if (icon->get_enabled())
                shown.push_back(U(icon->get_gameObject()->get_name()));
        return shown;
    }

    // Frames until the condition holds, at most 500 of them (about five seconds unless the
    // frames are longer).
    static bool RunUntil(const std::function<bool()>& done, double seconds = 0.01)
    {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds runs no frame at all. The step sets how much engine time 500 frames cover:
        // 5 seconds at 0.01, 50 at 0.1 and 250 at 0.5. The retry tests need the longer steps,
        // because their waits are counted in engine time.
        for (int frame = 0; frame < 500; ++frame)
        {
            if (done())
                return true;
            ormel::support::RunFrame(seconds);
            // The answers come over a real connection, so the transfers need real time beside the
            // engine's frames. Large frame steps alone would not bring a reply in.
            webtest::RunLoopWhileTransfersOpen(0.005);
        }
        return done();
    }
    // Runs a little longer, so that a request that should not come would have come.
    static void Settle()
    {
        // Twenty frames of 0.01 make 0.2 seconds of engine time. That catches a request sent at
        // once, but not a retry still waiting out its first delay of 2 seconds.
        for (int frame = 0; frame < 20; ++frame)
        {
            ormel::support::RunFrame(0.01);
            webtest::RunLoopWhileTransfersOpen(0.005);
        }
    }
    // The screen opened from the hub's cups: it asks for this week's ranking itself.
    void Open(CupsManager* cups)
    {
        // The start point has to be set before Setup runs, since ResetStatics leaves it at Menu.
        Game::IM::startsIn = Game::StartPoint::Cups;
        cups->Setup();
    }

    CupsServer m_Server;
};

// The question mark matches the "path?form" lines of CupsServer::Requests, so these can be
// compared whole or used as a prefix.
const std::string kRanking = std::string(Web::kRankingPath) + "?";
const std::string kRewards = std::string(Web::kRewardsPath) + "?";

TEST_F(CupsTest, AFirstReplyOfAnotherWeekResetsEveryCupOnceThenAsksLastWeekAndTheRewards)
{
    // The order of the two queued bodies matters: the first answers this week's request and the
    // second last week's. Trace 3 and three rows in week 6 differ from the defaults, so the checks
    // below can tell the two replies apart.
    m_Server.Ranking(RankingReply(7, kNow, kEnd, 3));
    m_Server.Ranking(RankingReply(6, kNow, kEnd, 1, 3));
    m_Server.Rewards("{\"success\":true,\"rewards\":[{\"id\":\"r9\",\"serie\":2,\"position\":1},"
                     "{\"id\":\"r10\",\"serie\":5,\"position\":3}]}");
    // The seeds cover different keys in two cups, so a reset that missed a cup or a kind of key
    // would leave one behind.
    for (const char* key : {"T1-SerieTime", "T1-PlayPriceDiamond", "T1-Unlocked", "T4-PlayPriceDiamond"})
        Game::CryptoPlayerPrefs::SetInt(T(key), 3);
    // Lead 2 is the last of the three, so moving it on must go round to 0: the name changes from
    // "Hestrel" to "Cirrela".
    Game::GhostPrefs::SetInt(T("CurrentGirl"), 2);
    CupsManager* cups = Screen();
    Logged log;
    Open(cups);
    EXPECT_EQ(U((*(*cups->Cup)[4]->charracters)[0]), "Hestrel") << "the retro cup's lead of the week";
    // The new week's notice, with the cup of the tournament's end and no other icon; once: cleared
    // as it shows, it stays cleared through last week's ranking and the rewards.
    ASSERT_TRUE(RunUntil([this] { return Notice() == "txFinishedTournament"; }));
    EXPECT_EQ(NoticeIcons(), (Strings{"Cup"}));
    // The text and the icon are wiped by hand so that a second notice would be visible. Without
    // this the checks further down could not tell it from the first.
    Game::HidePopUp::HPU->tx->set_text(T(""));
    Game::HidePopUp::HPU->cup->set_enabled(false);
    ASSERT_TRUE(RunUntil([] { return ShownRewards() != nullptr; }));
    Settle();

    // This week is asked for with the smallest 32-bit integer, as the client does not know its
    // number yet. The reply says 7, so the next request is for 7 - 1 = 6. Comparing the whole list
    // also proves the order and that nothing was asked twice.
    EXPECT_EQ(m_Server.Requests(), (Strings{kRanking + "week=-2147483648", kRanking + "week=6", kRewards + "userId=" +
                                                                                                     U(Game::UserInfo::get_userID())}));
    for (const char* key : {"T1-SerieTime", "T1-PlayPriceDiamond", "T1-Unlocked", "T4-PlayPriceDiamond"})
        EXPECT_FALSE(Game::CryptoPlayerPrefs::HasKey(T(key))) << key;
    EXPECT_EQ(Game::GhostPrefs::GetInt(T("CurrentGirl"), -1), 0) << "the retro cup's lead moved on";
    EXPECT_EQ(U((*(*cups->Cup)[4]->charracters)[0]), "Cirrela");
    EXPECT_EQ(Notice(), "") << "the notice showed once";
    EXPECT_EQ(NoticeIcons(), Strings{});
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("CurrentWeekTournaments"), 0), 7);
    EXPECT_TRUE(CupsManager::CanPlayTournament);

    // Every frame took its week's circuit and both weeks' rows of its own serie.
    Game::CupFrame* second = (*cups->Frames)[1];
    // Index 1 holds serie 2. Two current rows against three of last week show that the replies did
    // not overwrite each other.
    EXPECT_EQ(second->serieNumber, 2);
    EXPECT_EQ((*cups->Cup)[1]->currentTrack, 3);
    ASSERT_EQ(second->currentRanking->get_Count(), 2);
    EXPECT_EQ(U(second->currentRanking->get_Item(1)->name), "2-2");
    EXPECT_EQ(second->currentRanking->get_Item(1)->position, 2);
    EXPECT_FLOAT_EQ(second->currentRanking->get_Item(1)->time, 62.5f);
    EXPECT_EQ(second->lastRanking->get_Count(), 3);

    brevix::List<Game::CupFinishReward*>* rewards = ShownRewards();
    ASSERT_EQ(rewards->get_Count(), 2);
    EXPECT_EQ(U(rewards->get_Item(1)->id), "r10");
    EXPECT_EQ(rewards->get_Item(1)->serie, 5);
    EXPECT_EQ(rewards->get_Item(1)->position, 3);
    for (Game::WebEvent* event : {Web::GetRankingSuccess, Web::GetRankingFail, Web::GetRewardsSuccess, Web::GetRewardsFail})
        EXPECT_EQ(event, nullptr) << "every handler emptied its pair";
    // The log keeps the replies' lengths, never their rows.
    EXPECT_TRUE(Logged::Has("Current Ranking Success! (a reply of " +
                            std::to_string(RankingReply(7, kNow, kEnd, 3).size()) + " characters)"));
    // The replies are full of "userId" fields, so a line containing that word would mean a body
    // was written to the log.
    for (const std::string& line : Logged::Lines())
        EXPECT_EQ(line.find("userId"), std::string::npos) << line;

    // The same week again deletes nothing and shows no notice.
    Game::CryptoPlayerPrefs::SetInt(T("T1-PlayPriceDiamond"), 2);
    Game::HidePopUp::HPU->tx->set_text(T(""));
    ForgetRewards();
    // The handler is called directly, with no request behind it. The saved week is 7 by now and
    // the reply says 7 again, so the price set above must survive.
    cups->GetRankingSuccess(T(RankingReply(7, kNow, kEnd)));
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("T1-PlayPriceDiamond"), 0), 2);
    EXPECT_EQ(Notice(), "");
}

TEST_F(CupsTest, WeekOneAsksNoPreviousWeekAndNoRewardsAndAnAbsentWeekCountsAsOne)
{
    m_Server.Ranking(RankingReply(1, kNow, kEnd));
    // No week has been saved yet, and that counts as week 1. The reply's week 1 is then no change,
    // and the value 4 must stay.
    Game::CryptoPlayerPrefs::SetInt(T("T0-PlayPriceDiamond"), 4);
    CupsManager* cups = Screen();
    Open(cups);
    ASSERT_TRUE(RunUntil([] { return CupsManager::CanPlayTournament; }));
    Settle();
    EXPECT_EQ(m_Server.Requests(), (Strings{kRanking + "week=-2147483648"}));
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("T0-PlayPriceDiamond"), 0), 4) << "week 1 is the saved week";
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(ShownRewards(), nullptr);

    // Week 2 asks week 1, with serie, page and limit 0, then the rewards (here none: no pop-up).
    m_Server.Ranking(RankingReply(2, kNow, kEnd));
    m_Server.Ranking(RankingReply(1, kNow, kEnd));
    cups->GetCurrentRanking();
    // The success handler is subscribed by hand, since this request does not come from Open. Doing
    // it after the call is early enough, because the reply is handled in the frames that RunUntil
    // runs.
    Game::Subscribe(Web::GetRankingSuccess,
                    Game::Handler<Game::WebEvent>(CupsManager::StaticClass(), cups, "GetRankingSuccess", 1));
    // Four in all: the one from the first half, then week 2's ranking, week 1's ranking and the
    // rewards. Indexes 2 and 3 are therefore the last two.
    ASSERT_TRUE(RunUntil([&] { return m_Server.Requests().size() == 4; }));
    Settle();
    EXPECT_EQ(m_Server.Requests()[2], kRanking + "week=1");
    EXPECT_EQ(m_Server.Requests()[3].rfind(kRewards, 0), 0u);
    EXPECT_EQ(ShownRewards(), nullptr);
}

TEST_F(CupsTest, AReplyWhoseDatesDoNotReadIsAFailedRankingTriedFourTimesMore)
{
    // The current date is a bare number instead of a text. The trace and the series are absent
    // too, yet the logged reason names the date, so the date is checked before them.
    const std::string numbers =
        "{\"success\":true,\"tournament\":{\"week\":3,\"currentDate\":20150512,\"finishDate\":\"12.05.2015 12:40:05\"}}";
    m_Server.EveryRanking(numbers);
    CupsManager* cups = Screen();
    Logged log;
    Open(cups);
    // The success event becoming null is the sign that the screen has given up. The step of 0.1
    // gives 50 seconds of engine time, so that all four growing waits fit in.
    ASSERT_TRUE(RunUntil([] { return Web::GetRankingSuccess == nullptr; }, 0.1));
    Settle();
    EXPECT_EQ(m_Server.Requests().size(), 5u) << "one try and four retries";
    EXPECT_FALSE(CupsManager::CanPlayTournament);
    EXPECT_EQ(Web::GetRankingFail, nullptr);
    EXPECT_TRUE(Logged::Has("The ranking reply cannot be read: \"currentDate\" is not a date"));
    EXPECT_TRUE(Logged::Has("Current Ranking Fail (a reply of " + std::to_string(numbers.size()) + " characters)"));
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("CurrentWeekTournaments"), 0), 0) << "nothing of it was taken";
    EXPECT_FALSE(cups->runningTime);
}

// What a damaged reply could reach: the saved week, every cup's best time, price and paid flag,
// and the retro cup's lead.
Strings SavedState()
{
    // The defaults of -1 and the word "none" keep a missing key apart from a stored 0. A value
    // that was written where there was none, or deleted, then shows up in the comparison.
    Strings saved{"week " + std::to_string(Game::CryptoPlayerPrefs::GetInt(T("CurrentWeekTournaments"), -1)),
                  "lead " + std::to_string(Game::GhostPrefs::GetInt(T("CurrentGirl"), -1))};
    for (int cup = 0; cup < 5; ++cup)
        for (const char* suffix : {"-SerieTime", "-PlayPriceDiamond", "-Unlocked"})
        {
            const std::string key = "T" + std::to_string(cup) + suffix;
            saved.push_back(key + " " + (Game::CryptoPlayerPrefs::HasKey(T(key))
                                             ? std::to_string(Game::CryptoPlayerPrefs::GetInt(T(key), 0))
                                             : std::string("none")));
        }
    return saved;
}

std::string Replaced(std::string text, const std::string& what, const std::string& by)
{
    // Replaces the first match and no other, so a change to a row damages one row of serie 1 and
    // leaves the rest good. A text that is not found fails the test, since the case would
    // otherwise send an undamaged reply unnoticed.
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    // Replacing at npos would throw, so after the failed check the text is returned as it came.
    return at == std::string::npos ? text : text.replace(at, what.size(), by);
}

TEST_F(CupsTest, ADamagedRankingChangesNothingSavedAndTheNextGoodOneIsReadAsIfItNeverCame)
{
    // Week 1: no last week's ranking follows to mix with the next case's requests.
    const std::string good = RankingReply(1, kNow, kEnd);
    // These pieces must match RankingReply's output letter for letter. The row below is serie 1's
    // first: name "1-1", time 60 + 1 and a half.
    const std::string week = "\"week\":1";
    const std::string now = "\"currentDate\":\"12/05/2015 10:00:00\"";
    const std::string end = "\"finishDate\":\"12.05.2015 12:40:05\"";
    const std::string row = "{\"userId\":\"u1\",\"userName\":\"1-1\",\"time\":61.5}";
    // Each case breaks one thing. 4294967301 is 2 to the power 32 plus 5, which would pass as week
    // 5 if it were cut to 32 bits. The week already over ends exactly at the current date, so
    // equal counts as not after. The users case moves the remaining rows into a list "x", which
    // keeps the JSON well formed and leaves the wrong type as the one fault.
    const struct
    {
        const char* what;
        fakeserver::FakeAnswer answer;
        // Empty for the two replies cut short: for those the test checks the retry and the saved
        // state, but no particular reason in the log.
        std::string logged;
    } cases[] = {
        {"week missing", fakeserver::FakeAnswer::Body(Replaced(good, week + ",", "")), "\"week\" is not a whole number"},
        {"week a text", fakeserver::FakeAnswer::Body(Replaced(good, week, "\"week\":\"1\"")), "\"week\" is not a whole number"},
        {"week a fraction", fakeserver::FakeAnswer::Body(Replaced(good, week, "\"week\":1.5")), "\"week\" is not a whole number"},
        {"week null", fakeserver::FakeAnswer::Body(Replaced(good, week, "\"week\":null")), "\"week\" is not a whole number"},
        {"week 0", fakeserver::FakeAnswer::Body(Replaced(good, week, "\"week\":0")), "\"week\" is not 1 or more"},
        {"week below 0", fakeserver::FakeAnswer::Body(Replaced(good, week, "\"week\":-3")), "\"week\" is not 1 or more"},
        {"week past 32 bits", fakeserver::FakeAnswer::Body(Replaced(good, week, "\"week\":4294967301")),
         "\"week\" is not a whole number"},
        {"no tournament", fakeserver::FakeAnswer::Body(Replaced(good, "\"tournament\"", "\"tournamen\"")),
         "\"week\" is not a whole number"},
        {"date missing", fakeserver::FakeAnswer::Body(Replaced(good, now + ",", "")), "\"currentDate\" is not a date"},
        {"date a number", fakeserver::FakeAnswer::Body(Replaced(good, end, "\"finishDate\":12052015")),
         "\"finishDate\" is not a date"},
        {"date out of range", fakeserver::FakeAnswer::Body(Replaced(good, end, "\"finishDate\":\"31.02.2015 12:40:05\"")),
         "\"finishDate\" is not a date"},
        {"week already over", fakeserver::FakeAnswer::Body(Replaced(good, end, "\"finishDate\":\"12.05.2015 10:00:00\"")),
         "\"finishDate\" is not after \"currentDate\""},
        {"trace missing", fakeserver::FakeAnswer::Body(Replaced(good, "\"trace\":2,", "")), "\"trace\" is not a whole number"},
        {"trace a text", fakeserver::FakeAnswer::Body(Replaced(good, "\"trace\":2", "\"trace\":\"2\"")),
         "\"trace\" is not a whole number"},
        {"series missing", fakeserver::FakeAnswer::Body(Replaced(good, "\"series\"", "\"serie\"")), "\"series\" is not a list"},
        {"users not a list", fakeserver::FakeAnswer::Body(Replaced(good, "\"users\":[" + row + ",", "\"users\":{\"a\":" + row + "},\"x\":[")),
         "a group's \"users\" is not a list"},
        {"name a number", fakeserver::FakeAnswer::Body(Replaced(good, "\"userName\":\"1-1\"", "\"userName\":11")),
         "a row's \"userName\" is not a text"},
        {"time a text", fakeserver::FakeAnswer::Body(Replaced(good, "\"time\":61.5", "\"time\":\"61.5\"")),
         "a row's \"time\" is not a number"},
        {"a row not an object", fakeserver::FakeAnswer::Body(Replaced(good, row, "[" + row + "]")),
         "a row of \"users\" is not an object"},
        {"body cut short", fakeserver::FakeAnswer::Body(good.substr(0, good.size() / 2)), ""},
        {"connection cut short", fakeserver::FakeAnswer::Truncated(good), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The saved week equals the good reply's week, so the good reply resets nothing either.
        // The state before and after can then be compared whole, and a difference must come from
        // the damaged reply.
        Game::CryptoPlayerPrefs::SetInt(T("CurrentWeekTournaments"), 1);
        // Lead 1 is "Pivetta". Had a damaged reply moved it on, the name checked below would be
        // another.
        Game::GhostPrefs::SetInt(T("CurrentGirl"), 1);
        for (const char* key : {"T0-SerieTime", "T1-PlayPriceDiamond", "T1-Unlocked", "T4-PlayPriceDiamond"})
            Game::CryptoPlayerPrefs::SetInt(T(key), 3);
        const Strings before = SavedState();
        const size_t asked = m_Server.Requests().size();
        // The case before left this true, and RunUntil would then return before a single frame had
        // run.
        CupsManager::CanPlayTournament = false;
        m_Server.RankingAnswer(c.answer);
        m_Server.Ranking(good);
        CupsManager* cups = Screen();
        Logged log;
        Open(cups);
        // The good reply arrives only after the first retry's wait of 2 seconds, about 20 frames
        // at this step.
        ASSERT_TRUE(RunUntil([] { return CupsManager::CanPlayTournament; }, 0.1));
        EXPECT_EQ(m_Server.Requests().size(), asked + 2) << "the damaged reply was tried again once, then the good one came";
        EXPECT_EQ(SavedState(), before);
        EXPECT_NE(Notice(), "txFinishedTournament") << "no new week was noticed";
        EXPECT_EQ(U((*(*cups->Cup)[4]->charracters)[0]), "Pivetta") << "the lead stayed";
        EXPECT_EQ(cups->tryConsult, 0) << "the good reply started the count again";
        if (!c.logged.empty())
        {
            EXPECT_TRUE(Logged::Has("The ranking reply cannot be read: " + c.logged));
        }
        Game::HidePopUp::HPU->tx->set_text(T(""));
    }
}

// The fake server sees a request over a real connection, a few frames after the game sent it
// when the machine is busy: the waits are told apart from each other and from asking every frame
// all the same.
constexpr double kSeenLate = 0.25;

// The engine's time of each request the fake saw over `frames` frames of `seconds`.
std::vector<double> RequestTimesOf(const std::function<size_t()>& count, int frames, double seconds)
{
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame)
    {
        ormel::support::RunFrame(seconds);
        webtest::RunLoopWhileTransfersOpen(0.002);
        // Adds one entry for each request not yet counted, so two seen in the same frame get the
        // same time. The time is when the fake had seen the request, which can be some frames
        // after it was sent.
        while (times.size() < count())
            times.push_back(OrmelEngine::Time::get_time());
    }
    return times;
}

TEST_F(CupsTest, ARankingThatCannotMoveTheWeekOnIsAskedAgainOnlyAfterGrowingWaits)
{
    // The server's week has already ended by its own clock: asked again at once, the screen would
    // ask every frame.
    m_Server.EveryRanking(RankingReply(5, kNow, "12.05.2015 10:00:00"));
    CupsManager* cups = Screen();
    Open(cups);
    // 300 frames of a thirtieth of a second are 10 seconds. The tries fall at about 0, 2 and 2 + 4
    // = 6 seconds, and the next would come 8 seconds later at 14, outside the window, so three are
    // expected.
    const std::vector<double> times = RequestTimesOf([this] { return m_Server.Requests().size(); }, 300, 1.0 / 30.0);
    ASSERT_EQ(times.size(), 3u) << "300 frames: the first try and the retries after 2 and 4 more seconds";
    EXPECT_NEAR(times[1] - times[0], Game::weekly_steps::kFirstRetrySeconds, kSeenLate);
    EXPECT_NEAR(times[2] - times[1], 2 * Game::weekly_steps::kFirstRetrySeconds, kSeenLate);
    EXPECT_FALSE(CupsManager::CanPlayTournament);
    EXPECT_FALSE(cups->runningTime);
    // The waits grow to their longest and stop there; four retries, then the screen gives up.
    EXPECT_FLOAT_EQ(Game::weekly_steps::RetryDelay(3), 8.0f);
    // Thirty doublings would give an enormous delay, so a high try number has to stop at the
    // longest wait.
    EXPECT_FLOAT_EQ(Game::weekly_steps::RetryDelay(30), Game::weekly_steps::kLongestRetrySeconds);
    // The two remaining retries have longer waits, so the step goes up to half a second.
    RunUntil([] { return Web::GetRankingFail == nullptr; }, 0.5);
    EXPECT_EQ(m_Server.Requests().size(), 5u);

    // A good reply starts the waits again from the first.
    m_Server.EveryRanking(RankingReply(5, kNow, kEnd));
    // The count is put back by hand because the screen has just used up its retries. The good
    // reply must then leave it at 0.
    cups->tryConsult = 0;
    Open(cups);
    ASSERT_TRUE(RunUntil([] { return CupsManager::CanPlayTournament; }));
    EXPECT_EQ(cups->tryConsult, 0);
}

TEST_F(CupsTest, TheCountdownIsTheServersClockPlusEngineTimeNeverTheDevicesDate)
{
    // The device's clock says another year entirely.
    brevix::SetFixedClock(brevix::DateTime::Create(2031, 1, 1, 0, 0, 0).get_Ticks());
    CupsManager* cups = Screen();
    cups->Setup();
    // The reply is handed in directly, so the countdown starts from an exact moment with no
    // network delay in it.
    cups->GetRankingSuccess(T(RankingReply(1, kNow, kEnd)));
    cups->Update();
    EXPECT_EQ(U(cups->provisionalTimer->get_text()), "02:40:05");
    // 30 seconds and a last frame of 0.1 make 30.1. From 02:40:05 that leaves 02:39:34.9, shown as
    // 02:39:34 because the fraction is dropped and not rounded.
    ormel::support::RunFor(30.0, 0.25);
    ormel::support::RunFrame(0.1);
    EXPECT_EQ(U(cups->provisionalTimer->get_text()), "02:39:34");

    const struct
    {
        // The hours do not roll over into days: 53 hours, 7 minutes and 9 seconds read "53:07:09".
        int64_t seconds;
        const char* shown;
    } spans[] = {{30, "00:00:30"}, {5 * 3600 + 45 * 60, "05:45:00"}, {53 * 3600 + 7 * 60 + 9, "53:07:09"},
                 {0, "00:00:00"}};
    for (const auto& span : spans)
        EXPECT_EQ(U(CupsManager::CountdownText(brevix::TimeSpan::FromTicks(span.seconds * brevix::TimeSpan::TicksPerSecond))),
                  span.shown);

    // The end of the week closes the races and asks for the new week.
    m_Server.Ranking(RankingReply(2, "12.05.2015 12:40:06", "19.05.2015 12:40:05"));
    m_Server.Ranking(RankingReply(1, kNow, kEnd));
    // One second is left, from 12:40:04 to 12:40:05, and the 1.5 seconds run next carry the clock
    // past it. Both answers are queued beforehand, because the end of the week sends the requests
    // by itself.
    cups->GetRankingSuccess(T(RankingReply(1, "12.05.2015 12:40:04", kEnd)));
    ormel::support::RunFor(1.5, 0.25);
    EXPECT_FALSE(cups->runningTime);
    ASSERT_TRUE(RunUntil([] { return CupsManager::CanPlayTournament; }));
    EXPECT_EQ(m_Server.Requests()[0], kRanking + "week=-2147483648");
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("CurrentWeekTournaments"), 0), 2);

    // A server clock at the calendar's end: the countdown ends the week, nothing raises.
    Web::GetRankingSuccess = Web::GetRankingFail = nullptr;
    // A DateTime cannot go beyond the end of the year 9999. Three seconds added to 23:59:58 would
    // pass that limit, so the clock must stop at the end of the week instead of computing such a
    // date.
    cups->GetRankingSuccess(T(RankingReply(2, "31.12.9999 23:59:58", "31.12.9999 23:59:59")));
    ormel::support::RunFor(3.0, 0.25);
    EXPECT_FALSE(cups->runningTime);
}

TEST_F(CupsTest, AFramesTimeShowsMinutesSecondsAndMillisecondsWithoutTheHours)
{
    // 61.007 seconds are 1 minute, 1 second and 7 milliseconds, padded to three digits. 3601
    // seconds show as "00:01:000", since the full hour is dropped.
    const struct
    {
        double seconds;
        const char* shown;
    } times[] = {{0.0, "00:00:000"}, {61.007, "01:01:007"}, {75.5, "01:15:500"}, {3601.0, "00:01:000"}};
    for (const auto& time : times)
        EXPECT_EQ(U(Game::CupFrame::TimeFormat(brevix::TimeSpan::FromSeconds(time.seconds))), time.shown) << time.seconds;
    // The serie is the cup's digit plus one, so "T0" gives 1 and "T4" gives 5. "T5" is just past
    // the last cup, and it and the empty id give -1.
    for (auto [id, serie] : {std::pair{"T0", 1}, std::pair{"T4", 5}, std::pair{"T5", -1}, std::pair{"", -1}})
        EXPECT_EQ(Game::CupFrame::SerieOf(T(id)), serie) << id;
}

TEST_F(CupsTest, ASavedRetroLeadOutsideTheThreeCountsAsTheFirst)
{
    CupsManager* cups = Screen();
    // Valid leads are 0 to 2. The values try one below, the first one above, and the largest
    // 32-bit integer, to which nothing can be added without overflow.
    for (int saved : {-4, 3, 2147483647})
    {
        Game::GhostPrefs::SetInt(T("CurrentGirl"), saved);
        cups->Setup();
        EXPECT_EQ(U((*(*cups->Cup)[4]->charracters)[0]), "Cirrela") << saved;
        (*cups->Frames)[4]->ResetTournament();
        EXPECT_EQ(Game::GhostPrefs::GetInt(T("CurrentGirl"), -1), 0) << saved;
    }
}

TEST_F(CupsTest, TheArrowsShowWithinTheCupsAndMoveTheCarouselOneCupAtATime)
{
    CupsManager* cups = Screen();
    // Loops over the addresses of the two fields, so that the assignment fills the screen's own
    // pointers. It comes before Setup, which decides which arrow shows first.
    for (Game::BasicButton** arrow : {&cups->arrowLeft, &cups->arrowRight})
        *arrow = AddScript<Game::BasicButton>(Make("Arrow", Vector3f(0, 0, 0), {kClassSpriteRenderer}));
    auto shown = [](Game::BasicButton* arrow) {
        return arrow->GetComponent<OrmelEngine::SpriteRenderer>()->get_enabled();
    };
    cups->Setup();
    EXPECT_FALSE(shown(cups->arrowLeft));
    EXPECT_TRUE(shown(cups->arrowRight));
    cups->OnArrowLeft();
    EXPECT_EQ(cups->SwipeCtrl->currentValue, 0) << "nothing left of the first cup";
    // Six presses from cup 0: the first four reach cup 4 and the last two must do nothing.
    for (int i = 0; i < 6; ++i)
        cups->OnArrowRight();
    EXPECT_EQ(cups->SwipeCtrl->currentValue, 4) << "nothing right of the last";
    EXPECT_TRUE(shown(cups->arrowLeft));
    EXPECT_FALSE(shown(cups->arrowRight));
    cups->OnArrowLeft();
    EXPECT_EQ(cups->SwipeCtrl->currentValue, 3);
    EXPECT_TRUE(shown(cups->arrowRight));

    // A race from the frame in front keeps its cup for the next visit.
    Game::CupFrame* frame = (*cups->Frames)[3];
    (*cups->Cup)[3]->currentTrack = 2;
    // Tracks count from 1 and the circuits from 0, so track 2 of cup 3 is index 1, "Circuit31".
    // The serie is 3 + 1 = 4, while the order keeps the track number 2.
    frame->GoToThisTournament();
    Game::TrackInfo* track = CupsManager::get_InfoTrack();
    EXPECT_EQ(U(track->id), "T3");
    EXPECT_EQ(U(track->circuit), "Circuit31");
    EXPECT_EQ(track->SerieNumber, 4);
    EXPECT_EQ(track->order, 2);
    EXPECT_EQ(track->laps, 3);
    EXPECT_FLOAT_EQ(track->difficultyMax, 1.1f);
    EXPECT_EQ(CupsManager::swipePosition, 3);
}

// ---- The race state -------------------------------------------------------------------------

TEST_F(CupsTest, PointsTakeBackWhatTheStartBookedAndNothingIsKeptOutsideACup)
{
    // ResetStatics left no race, so the track has no cup id yet. Both calls must then log their
    // line and neither save points nor send a time.
    Logged log;
    CupsManager::SaveScore(T("Me"), 25);
    CupsManager::SendTime(50.0f);
    EXPECT_EQ(Logged::Lines(), (Strings{"You aren't in tournament", "You aren't in tournament"}));
    EXPECT_TRUE(m_Server.Requests().empty());
    EXPECT_EQ(CupsManager::GetPlayerScore(T("Me")), 0);

    CupsManager::get_InfoTrack()->id = T("T0");
    CupsManager::oldPoints = brevix::Dictionary<brevix::String*, int32_t>::Create();
    CupsManager::oldPoints->set_Item(T("Me"), 10);
    // The saved 40 already contain the 10 points booked at the start, so the race's 25 make 40 -
    // 10 + 25 = 55. Kart1 has no entry in oldPoints, and its 7 + 12 simply give 19.
    Game::GhostPrefs::SetInt(T("T0-Score-Me"), 40);
    Game::GhostPrefs::SetInt(T("T0-Score-Kart1"), 7);
    CupsManager::SaveScore(T("Me"), 25);
    CupsManager::SaveScore(T("Kart1"), 12);
    EXPECT_EQ(Game::GhostPrefs::GetInt(T("T0-Score-Me"), 0), 55);
    EXPECT_EQ(Game::GhostPrefs::GetInt(T("T0-Score-Kart1"), 0), 19) << "no provisional points: the race's only";
    EXPECT_EQ(CupsManager::GetPlayerScore(T("Me")), 55);
}

TEST_F(CupsTest, OnlyAStrictlyBetterTimeIsSentAndItIsKeptOnceTheServerTookIt)
{
    Game::TrackInfo* track = CupsManager::get_InfoTrack();
    track->id = T("T2");
    track->SerieNumber = 3;
    brevix::String* best = T("T2-SerieTime");
    const std::string kScore = std::string(Web::kSendScorePath) + "?";
    // The time is the last field of the form, so everything after "time=", which is 5 characters
    // long, is the value as it was sent.
    auto sentTimes = [&] {
        Strings times;
        for (const std::string& request : m_Server.Requests())
            times.push_back(request.substr(request.find("time=") + 5));
        return times;
    };

    // The first time of a week is always sent.
    m_Server.Score("{\"success\":true}");
    CupsManager::SendTime(75.5f);
    // The success event becomes null once the reply has been handled, so the saved best can be
    // read after this wait and not before.
    ASSERT_TRUE(RunUntil([] { return Web::SendScoreSuccess == nullptr; }));
    EXPECT_FLOAT_EQ(Game::CryptoPlayerPrefs::GetFloat(best, 0), 75.5f);
    ASSERT_EQ(m_Server.Requests().size(), 1u);
    EXPECT_EQ(m_Server.Requests()[0].rfind(kScore, 0), 0u);
    EXPECT_NE(m_Server.Requests()[0].find("&serie=3&time=75.5"), std::string::npos) << m_Server.Requests()[0];

    // 75.5 equals the saved best and 80 is slower, so neither may add to the single request so
    // far.
    CupsManager::SendTime(75.5f);
    CupsManager::SendTime(80.0f);
    Settle();
    EXPECT_EQ(m_Server.Requests().size(), 1u) << "an equal or worse time is not sent";

    // Refused: one try and four retries, then both events are empty and the old best stays,
    // so the next race of the week sends its time again.
    m_Server.Score("{\"success\":false}");
    CupsManager::SendTime(70.25f);
    ASSERT_TRUE(RunUntil([] { return Web::SendScoreSuccess == nullptr && Web::SendScoreFail == nullptr; }, 0.1))
        << "each retry after its wait";
    Settle();
    // The first entry is the accepted 75.5, followed by five of 70.25: one try and four retries.
    // The best is still 75.5 and the retry count is back at 0, ready for the next race.
    EXPECT_EQ(sentTimes(), (Strings{"75.5", "70.25", "70.25", "70.25", "70.25", "70.25"}));
    EXPECT_FLOAT_EQ(Game::CryptoPlayerPrefs::GetFloat(best, 0), 75.5f);
    EXPECT_EQ(CupsManager::sendTries, 0);

    m_Server.Score("{\"success\":true}");
    // The same 70.25 goes out again because the refused time was never saved and is still better
    // than 75.5. It is the seventh request in all, and this time it becomes the best.
    CupsManager::SendTime(70.25f);
    ASSERT_TRUE(RunUntil([] { return Web::SendScoreSuccess == nullptr; }));
    EXPECT_EQ(sentTimes().size(), 7u);
    EXPECT_FLOAT_EQ(Game::CryptoPlayerPrefs::GetFloat(best, 0), 70.25f);
}
} // namespace cupstest
} // namespace onlinetest
