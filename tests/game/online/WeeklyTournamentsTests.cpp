// The main menu's weekly tournaments against a loopback game server: the requests of the frame
// in view (this week, last week, none for a frame already filled), a new week's reset with its
// notice and rewards, the countdown, the retries and the connection pop-up, the series time;
// and a frame's price, best time, rows, lead character and hand-over to the running race.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/UIManager.h"
#include "game/garage/UICustomize.h"
#include "game/online/OnlineScreens.h"
#include "game/online/Tournaments.h"
#include "game/online/Web.h"
#include "game/online/WebConnection.h"
#include "game/online/WeeklyTournaments.h"
#include "game/online/WeeklySteps.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UICenterOnChild.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "support/GameServerProcess.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/online/FakeGameServer.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest
{
namespace weeklytest
{
using Game::TournamentsManager;
using Game::UITournament;
using Game::Web;
using Lines = std::vector<std::string>;
using Fake = fakeserver::FakeGameServer;

// A ranking reply of one serie's page: the week, the server's dates, the circuit and `rows`
// rows named "p<n>" with times 60 + n + 0.5.
std::string Ranking(int week, int trace = 2, int rows = 3, const std::string& now = "12/05/2015 10:00:00",
                    const std::string& end = "17.05.2015 15:00:00")
{
    // Row n = 2 becomes user "u2" named "p2" with the time 62.5, which a row later shows as
    // 01:02:500. The comma goes in front of each row but the first, so 0 rows give an empty but
    // valid list.
    std::string users;
    for (int n = 1; n <= rows; ++n)
        users += std::string(n > 1 ? "," : "") + "{\"userId\":\"u" + std::to_string(n) + "\",\"userName\":\"p" +
                 std::to_string(n) + "\",\"time\":" + std::to_string(60 + n) + ".5}";
    // "success" must be true, or the client raises the failure event. The week is written as a
    // bare number, which the damaged-reply test searches for. The default dates use slashes in one
    // and dots in the other, so both forms get read.
    return "{\"success\":true,\"tournament\":{\"week\":" + std::to_string(week) + ",\"currentDate\":\"" + now +
           "\",\"finishDate\":\"" + end + "\"},\"trace\":" + std::to_string(trace) + ",\"series\":[[{\"users\":[" + users +
           "]}]]}";
}

// A sprite over a whole texture of that size.
OrmelEngine::Sprite* CupPicture(int width, int height)
{
    // Builds the engine's own sprite, links it to the texture by instance id, and hands back the
    // script object that stands for it. Both rectangles cover the whole texture, so the sprite's
    // size is the width and height asked for.
    auto* texture = brevix::New<OrmelEngine::Texture2D>();
    texture->ctor_size(width, height);
    auto* sprite = static_cast<::Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->SetRect(Rectf(0, 0, static_cast<float>(width), static_cast<float>(height)));
    sprite->GetRenderData().texture = PPtr<::Texture2D>::FromInstanceID(texture->GetInstanceID());
    sprite->GetRenderData().textureRect = Rectf(0, 0, static_cast<float>(width), static_cast<float>(height));
    return static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(sprite));
}

// The fake server, the waiting and the log helpers are inherited. This class adds the screen, its
// frames and a reduced main menu, all built by hand instead of loaded from a scene.
class WeeklyTest : public ServedScreenTest
{
protected:
    void SetUp() override
    {
        Reset();
        ServedScreenTest::SetUp();
    }
    void TearDown() override
    {
        Reset();
        ServedScreenTest::TearDown();
    }
    // These statics outlive a test and may point at objects of a scene that is gone. It therefore
    // runs before the base fixture comes up and again before it goes down.
    static void Reset()
    {
        for (Game::WebEvent** event : {&Web::GetRankingSuccess, &Web::GetRankingFail, &Web::GetRewardsSuccess,
                                       &Web::GetRewardsFail, &Web::SendScoreSuccess, &Web::SendScoreFail})
            *event = nullptr;
        TournamentsManager::index = 0;
        TournamentsManager::instance = nullptr;
        Game::CupsManager::s_InfoTrack = nullptr;
        Game::CupsManager::sendTries = 0;
        Game::CupsManager::sendingCup = nullptr;
        Game::UIHiding::HPU = nullptr;
        Game::WebConnection::wc = nullptr;
        Game::WebConnection::Action = nullptr;
        Game::LoaderSpinner::mainUI = nullptr;
        Game::UIMessagePopUp::basicMessages = nullptr;
        Game::UIManager::uiManager = nullptr;
        Game::UIManager::UIZone = Game::Zone::Main;
    }


    // A frame with `rows` rows in each grid, for cup "T<i>" with four circuits "Circuit<i><k>".
    UITournament* Frame(int i, int rows)
    {
        // The frame's number i runs from 0, and the serie the server is asked for is i + 1. The
        // frame stands alone until Screen hangs it into the carousel, so a test can also use it by
        // itself.
        auto* frame = Widget<UITournament>("Frame" + std::to_string(i));
        frame->txTrackTime = Widget<Game::UILabel>("Time");
        frame->txPriceToPlay = Widget<Game::UILabel>("Price");
        frame->trackSprite = Widget<Game::UI2DSprite>("Track");
        for (Game::UIGrid** grid : {&frame->grdCurrentRanking, &frame->grdLastRanking})
        {
            *grid = Widget<Game::UIGrid>("Grid");
            for (int r = 0; r < rows; ++r)
            {
                // Counting from 100 keeps the names equally long, so their alphabetical order is
                // the order of the rows: "Row102" comes before "Row110", where "Row2" would come
                // after "Row10".
                auto* item = Widget<Game::UIRankingItem>("Row" + std::to_string(100 + r));
                item->txUserName = Widget<Game::UILabel>("Name");
                item->txUserTime = Widget<Game::UILabel>("RowTime");
                item->txUserPosition = Widget<Game::UILabel>("Position");
                item->get_transform()->SetParent((*grid)->get_transform());
            }
        }
        auto* data = Game::NewObject<Game::CupData>();
        data->id = T("T" + std::to_string(i));
        data->name = T("Cup" + std::to_string(i));
        // The race is handed these two values raised by a tenth, which the test of a frame's race
        // checks.
        data->difficultyMin = 0.5f;
        data->difficultyMax = 1.0f;
        for (int k = 0; k < 4; ++k)
            (*data->circuit)[k] = T("Circuit" + std::to_string(i) + std::to_string(k));
        // Entry 0 is the lead character. On the frame with i = 4 the game replaces it with the
        // stored choice, and the other entries keep these names.
        for (int k = 0; k < 5; ++k)
            (*data->charracters)[k] = T(k == 4 ? "Me" : "Kart" + std::to_string(k));
        frame->Data = data;
        return frame;
    }

    // The screen with seven frames on its carousel, the main menu's notice banner and the
    // connection pop-up; set up, not yet started.
    TournamentsManager* Screen(int rows = 3)
    {
        // The order of building matters: the frames, the banner, the spinner and the connection
        // pop-up are all in place before the screen's own Setup. The first ranking request comes
        // later, when the test runs frames and the engine calls Start.
        auto* screen = Widget<TournamentsManager>("Tournaments");
        screen->tournamentList = Widget<Game::UICenterOnChild>("Carousel");
        screen->btnSwipeLeft = Widget<Game::UI2DSprite>("Left");
        screen->btnSwipeRight = Widget<Game::UI2DSprite>("Right");
        screen->txTournamentTimer = Widget<Game::UILabel>("Timer");
        screen->finisTournament = Widget<Game::UIFinishTournament>("End");
        screen->Cup = brevix::NewArray<Game::CupData*>(7);
        screen->Frames = brevix::NewArray<UITournament*>(7);
        for (int i = 0; i < 7; ++i)
        {
            UITournament* frame = Frame(i, rows);
            // The carousel's children and the Frames array get the same order, so index i means
            // the same frame in both. Cup[i] is the frame's own Data object and not a copy: a lead
            // changed through the frame is seen through the cup.
            frame->get_transform()->SetParent(screen->tournamentList->get_transform());
            (*screen->Cup)[i] = frame->Data;
            (*screen->Frames)[i] = frame;
        }
        auto* banner = Widget<Game::UIHiding>("Banner");
        banner->h = Widget<Game::ShowAndHide>("BannerMover");
        banner->tx = Widget<Game::UILabel>("BannerText");
        for (Game::UI2DSprite** icon : {&banner->spell, &banner->diamonds, &banner->coins, &banner->cup})
            *icon = Widget<Game::UI2DSprite>("BannerIcon");
        banner->Setup();
        // The main menu's spinner, shown while a ranking is asked.
        Game::LoaderSpinner::mainUI = Script(Make("Loader", Vector3f(0, 0, 0)));
        Game::LoaderSpinner::mainUI->SetActive(false);
        auto* connection = Widget<Game::WebConnection>("Connection");
        connection->get_gameObject()->AddComponent<Game::UIPopUp>()->Center =
            Widget<Game::ShowAndHide>("ConnectionCenter")->get_transform();
        connection->Setup();
        screen->Setup();
        return screen;
    }

    // The main menu a frame hands over to: its message pop-up (the not-enough-coins icon a sprite
    // of its own), its header, and its garage, closed.
    Game::UIManager* MainMenu()
    {
        // Message and pop-up sit on the same object, and the pop-up is set up before the message.
        auto* message = Widget<Game::UIMessagePopUp>("Message");
        auto* popUp = message->get_gameObject()->AddComponent<Game::UIPopUp>();
        popUp->Center = Script(Make("MessageCenter", Vector3f(0, 0, 0)))->get_transform();
        message->textMessage = Widget<Game::UILabel>("MessageText");
        message->iconMessage = Widget<Game::UI2DSprite>("MessageIcon");
        message->iconNoMoney = CupPicture(8, 8);
        popUp->Setup(0.0f);
        message->Setup();
        // The frame reaches the menu by messages, which only an active object takes. The menu's
        // own wake wants its whole scene: here it stops at its first missing widget (an exception
        // in the log). Disabled, the manager never starts and still answers messages.
        Ormel::GameObject* holder = Make("MainMenu", Vector3f(0, 0, 0));
        // Inactive while the manager is added, so that its wake waits until the object is switched
        // on again, by which time the manager is already disabled.
        holder->SetActive(false);
        auto* menu = AddScript<Game::UIManager>(holder);
        menu->set_enabled(false);
        holder->SetActive(true);
        menu->txUserCoins = Widget<Game::UILabel>("Coins");
        menu->txUserDiamonds = Widget<Game::UILabel>("Diamonds");
        menu->MaskGarage = Script(Make("Mask", Vector3f(0, 0, 0)));
        menu->pCustom = Script(Make("Garage", Vector3f(0, 0, 0)));
        menu->pCustom->SetActive(false);
        Ormel::GameObject* garage = Make("Customize", Vector3f(0, 0, 0));
        garage->SetActive(false);
        menu->uiCustomize = AddScript<Game::UICustomize>(garage);
        menu->uiCustomize->EventListenerMoto = ColliderOf(Box("KartArea", Vector3f(0, 0, 5)));
        // Assigned last, once the labels, the mask and the garage that the menu reaches for are in
        // place.
        Game::UIManager::uiManager = menu;
        return menu;
    }
    // Asks for both signs of the hand-over, the zone and the visible panel, so that a half-done
    // one does not count as open.
    static bool GarageOpen()
    {
        return Game::UIManager::UIZone == Game::Zone::Vehicle && Game::UIManager::uiManager->pCustom->get_activeSelf();
    }
    // Takes back both signs that GarageOpen looks at, so that its next true proves a new opening.
    // It also clears the way after a paid play, since the test plays again from the main zone.
    static void CloseGarage()
    {
        Game::UIManager::UIZone = Game::Zone::Main;
        Game::UIManager::uiManager->pCustom->SetActive(false);
    }

    // Each request as "path?form".
    Lines Requests()
    {
        // The form comes without decoding, just as it was sent. A request without a form ends in
        // "?".
        Lines lines;
        for (const fakeserver::FakeRequest& request : m_Fake.Requests())
            lines.push_back(request.path + "?" + request.body);
        return lines;
    }
    // Reads position, name and time from the row's labels, joined by single blanks. An empty name
    // therefore leaves two blanks in a row, as in "4  00:00:000".
    static std::string Row(UITournament* frame, bool current, int index)
    {
        Game::UIGrid* grid = current ? frame->grdCurrentRanking : frame->grdLastRanking;
        auto* item = grid->GetChild(index)->GetComponent<Game::UIRankingItem>();
        return U(item->txUserPosition->get_text()) + " " + U(item->txUserName->get_text()) + " " +
               U(item->txUserTime->get_text());
    }
};

// The expected requests are put together as kAsk + week + "&serie=" + number + kPage, so the order
// of the fields is part of each comparison.
const std::string kAsk = std::string(Fake::kRanking) + "?week=";
const std::string kPage = "&page=1&limit=50";

// Counts requests while the player moves between frames and weeks. A frame filled once must not
// ask again, and last week's list is fetched when first wanted.
TEST_F(WeeklyTest, TheFrameInViewAsksItsSerieOnceAndLastWeekOnlyOnTheFirstPress)
{
    // The stored week equals the one in the reply, so no new week begins and no reset or rewards
    // request mixes into the list of requests.
    Game::CryptoPlayerPrefs::SetInt(T("CurrentWeekTournaments"), 9);
    // Set before the screen is built, so it opens on the third frame, which is serie 3.
    TournamentsManager::index = 2;
    m_Fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking(9)));
    TournamentsManager* screen = Screen();
    ASSERT_TRUE(RunUntil([&] { return (*screen->Frames)[2]->CanPlayTournament; })) << "the engine's Start";
    EXPECT_EQ(screen->currentFrame, (*screen->Frames)[2]);
    EXPECT_EQ(screen->tournamentList->index, 2);
    EXPECT_TRUE(screen->btnSwipeLeft->get_enabled());
    EXPECT_TRUE(screen->btnSwipeRight->get_enabled());

    // To the right and back: the filled frame asks nothing again.
    m_Fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking(9, 4)));
    screen->MoreRight();
    ASSERT_TRUE(RunUntil([&] { return (*screen->Frames)[3]->CanPlayTournament; }));
    screen->MoveLeft();
    // The condition is never true, so the wait runs to its end and gives an unwanted request time
    // to arrive.
    RunUntil([] { return false; });
    // For the running week the client sends the smallest int as the week and learns the real
    // number from the reply.
    EXPECT_EQ(Requests(), (Lines{kAsk + "-2147483648&serie=3" + kPage, kAsk + "-2147483648&serie=4" + kPage}));

    // Last week: the first press asks week 8, later presses only switch the grids.
    UITournament* frame = (*screen->Frames)[2];
    m_Fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking(8, 1, 2)));
    frame->OnClickLastTournament();
    ASSERT_TRUE(RunUntil([&] { return frame->lastRankingUpdated; }));
    // The reply said week 9, so last week is 9 - 1 = 8.
    EXPECT_EQ(Requests().back(), kAsk + "8&serie=3" + kPage);
    EXPECT_FALSE(frame->grdCurrentRanking->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(frame->grdLastRanking->get_gameObject()->get_activeSelf());
    // Index 1 is the second row: 62.5 seconds read as one minute, two seconds and 500 thousandths.
    EXPECT_EQ(Row(frame, false, 1), "2 p2 01:02:500");
    frame->OnClickCurrentTournament();
    EXPECT_TRUE(frame->grdCurrentRanking->get_gameObject()->get_activeSelf());
    frame->OnClickLastTournament();
    RunUntil([] { return false; });
    // Two for the running week and one for the last: neither switching back nor the second press
    // added one.
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_TRUE(frame->grdLastRanking->get_gameObject()->get_activeSelf());

    // The first frame: the left arrow does nothing and is disabled.
    TournamentsManager::index = 0;
    screen->MoveOn(screen->tournamentList->get_transform()->GetChild(0));
    size_t asked = Requests().size();
    // Lets the first frame's own request arrive before the arrow is tried. Otherwise it could come
    // in later and upset the count taken for the week check below.
    RunUntil([&] { return Requests().size() > asked; });
    screen->MoveLeft();
    EXPECT_EQ(TournamentsManager::index, 0);
    EXPECT_FALSE(screen->btnSwipeLeft->get_enabled());

    // Week 1 has no last week.
    screen->lastWeek = 0;
    asked = Requests().size();
    screen->OnLastRankingConsult();
    RunUntil([] { return false; });
    EXPECT_EQ(Requests().size(), asked);
}

// The stored week is 6 and the reply says 7, which starts the reset of all frames. The second half
// feeds in another reply of week 7 and checks that nothing of this happens again.
TEST_F(WeeklyTest, ANewWeekResetsEveryFrameOnceAndAsksTheRewardsTheSameWeekNothing)
{
    Game::CryptoPlayerPrefs::SetInt(T("CurrentWeekTournaments"), 6);
    // Keys of two different cups, to show that the reset reaches beyond the frame in view, which
    // is the first one here.
    for (const char* key : {"T1-SerieTime", "T1-PlayPriceDiamond", "T1-Unlocked", "T5-PlayPriceDiamond"})
        Game::CryptoPlayerPrefs::SetInt(T(key), 3);
    Game::GhostPrefs::SetInt(T("CurrentGirl"), 2);
    m_Fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking(7, 2, 3, "12.05.2015 10:00:00",
                                                                        "17.05.2015 15:00:00")));
    // A standing answer, so a second rewards request would also succeed and would show in the
    // count below.
    m_Fake.Stand(Fake::kRewards, fakeserver::FakeAnswer::Body(
                                     "{\"success\":true,\"rewards\":[{\"id\":\"r1\",\"serie\":6,\"position\":4}]}"));
    TournamentsManager* screen = Screen();
    EXPECT_EQ(U((*(*screen->Cup)[4]->charracters)[0]), "Hestrel") << "the retro lead of a stored 2";
    // The rewards come last in the chain of ranking reply, reset, rewards request and rewards
    // reply. Once they are there, the earlier steps can be checked.
    ASSERT_TRUE(RunUntil([&] { return screen->finisTournament->Rewards != nullptr; }));

    for (const char* key : {"T1-SerieTime", "T1-PlayPriceDiamond", "T1-Unlocked", "T5-PlayPriceDiamond"})
        EXPECT_FALSE(Game::CryptoPlayerPrefs::HasKey(T(key))) << key;
    // The fallback of -1 tells a stored 0 from a missing key, so this proves that 0 was written.
    EXPECT_EQ(Game::GhostPrefs::GetInt(T("CurrentGirl"), -1), 0);
    EXPECT_EQ(U((*(*screen->Cup)[4]->charracters)[0]), "Cirrela");
    Game::UIHiding* banner = Game::UIHiding::HPU;
    EXPECT_EQ(U(banner->tx->get_text()), "txFinishedTournament");
    EXPECT_TRUE(banner->h->visible);
    EXPECT_TRUE(banner->cup->get_gameObject()->get_activeSelf()) << "icon 3, the cup";
    for (Game::UI2DSprite* other : {banner->spell, banner->diamonds, banner->coins})
        EXPECT_FALSE(other->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("CurrentWeekTournaments"), 0), 7);
    ASSERT_EQ(screen->finisTournament->Rewards->get_Count(), 1);
    EXPECT_EQ(screen->finisTournament->Rewards->get_Item(0)->serie, 6);
    EXPECT_EQ(screen->finisTournament->Rewards->get_Item(0)->position, 4);
    const Lines asked = Requests();
    // Compared by the beginning, because each entry carries its form after the path.
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                            [](const std::string& r) { return r.rfind(Fake::kRewards, 0) == 0; }),
              1);
    // 5 days 5 hours left: the whole hours.
    EXPECT_EQ(U(screen->txTournamentTimer->get_text()).substr(0, 4), "124:");
    screen->thisTime = brevix::DateTime::Create(2015, 5, 12, 10, 0, 0);
    screen->endTime = brevix::DateTime::Create(2015, 5, 17, 15, 0, 0);
    // With the start set to the present frame time and Update called directly, no time has passed,
    // so the full 125:00:00 can be compared.
    screen->startTime = OrmelEngine::Time::get_time();
    screen->Update();
    EXPECT_EQ(U(screen->txTournamentTimer->get_text()), "125:00:00");

    // The same week: nothing deleted, no rewards asked, and the notice, gone by itself, stays away.
    ASSERT_TRUE(RunUntil([&] { return !banner->h->visible; }));
    Game::CryptoPlayerPrefs::SetInt(T("T1-PlayPriceDiamond"), 2);
    // Emptied by hand, because the old text would still be there and a second notice would look
    // the same.
    banner->tx->set_text(T(""));
    // Calls the screen's handler itself, without a request, so the number of requests can stay as
    // it was.
    screen->GetRankingSuccess(T(Ranking(7)));
    EXPECT_FALSE(banner->h->visible) << "the notice shows once a week";
    EXPECT_EQ(U(banner->tx->get_text()), "");
    RunUntil([] { return false; });
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("T1-PlayPriceDiamond"), 0), 2);
    // No rewards request followed the second reply.
    EXPECT_EQ(Requests().size(), asked.size());
}

// A screen that goes while its ranking is asked (the main UI left for another scene) takes its
// handlers off the client's events, however often it subscribed them: the reply on its way would
// otherwise reach the gone screen first and stop there, never reaching the next visit's screen.
TEST_F(WeeklyTest, AScreenThatGoesWhileItsRankingIsAskedLeavesNoHandlerOnTheClientsEvents)
{
    // The same week as in the reply, so the test does not touch the reset.
    Game::CryptoPlayerPrefs::SetInt(T("CurrentWeekTournaments"), 9);
    m_Fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking(9)));
    TournamentsManager* screen = Screen();
    ASSERT_TRUE(RunUntil([] { return Web::GetRankingSuccess != nullptr; })) << "the engine's Start asked";
    // Asks a second time while the first request is still on its way, so the screen has subscribed
    // its handlers more than once when it goes.
    screen->OnConsultRanking();
    // The immediate form finishes the removal inside the call. The events can be checked on the
    // next line without running a frame, in which a reply might clear them and hide a handler left
    // behind.
    OrmelEngine::Object::DestroyImmediate(screen->get_gameObject());
    EXPECT_EQ(Web::GetRankingSuccess, nullptr);
    EXPECT_EQ(Web::GetRankingFail, nullptr);
    EXPECT_EQ(TournamentsManager::instance, nullptr);
}

// Follows the count of tries for both kinds of ranking request up to the point where the screen
// gives up and leaves the next try to the player.
TEST_F(WeeklyTest, FailedRankingsAreTriedFourTimesMoreThenOfferTheConnectionPopUp)
{
    m_Fake.Stand(Fake::kRanking, fakeserver::FakeAnswer::HttpError(500, "internal server error"));
    TournamentsManager* screen = Screen();
    // Waits for both signs: the handlers are off the event and the pop-up has its action. The
    // first alone might also hold between two tries.
    ASSERT_TRUE(RunUntil([] { return Web::GetRankingFail == nullptr && Game::WebConnection::Action != nullptr; }, 0.1));
    EXPECT_EQ(Requests().size(), 5u) << "one try and four retries";
    EXPECT_EQ(Web::GetRankingSuccess, nullptr);
    EXPECT_FALSE(Game::LoaderSpinner::mainUI->get_activeSelf()) << "the loading indicator is hidden";
    // The action repeats the screen's Start, so a tap on the button goes through the whole opening
    // again.
    EXPECT_EQ(Game::WebConnection::Action->GetMethod()->name, "Start");
    EXPECT_TRUE(Logged("Current Ranking Fail Cant load this: 500: internal server error"));
    EXPECT_FALSE(screen->runningTime);

    // Last week's failure offers the pop-up with the last-week request.
    Game::WebConnection::Action = nullptr;
    screen->lastWeek = 4;
    // The count of tries is back at 0, so last week's request gets its own five: 5 + 5 = 10
    // requests at the end.
    screen->tryConsult = 0;
    screen->OnLastRankingConsult();
    EXPECT_TRUE(Game::LoaderSpinner::mainUI->get_activeSelf());
    ASSERT_TRUE(RunUntil([] { return Game::WebConnection::Action != nullptr; }, 0.1));
    EXPECT_FALSE(Game::LoaderSpinner::mainUI->get_activeSelf());
    EXPECT_EQ(Game::WebConnection::Action->GetMethod()->name, "OnLastRankingConsult");
    EXPECT_EQ(Requests().size(), 10u);
    // The index is still 0, which asks for serie 1.
    EXPECT_EQ(Requests().back(), kAsk + "4&serie=1" + kPage);
}

// The screen against the game server itself (tools/gameserver, plain HTTP on loopback): with the
// server stopped the ranking's tries fail, the connection pop-up opens and nothing saved changes;
// once the server is back on its port, the pop-up's retry reaches it and the frame fills.
TEST_F(WeeklyTest, WithTheServerStoppedThePopUpOpensAndItsRetryReachesTheServerOnceItIsBack)
{
    namespace server = gameserverprocess;
    // The folder carries the process id and is emptied first, as an earlier process with the same
    // id may have left its files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ormel-weekly-offline-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // A fixed clock makes the server's week 52, the number stored below. The later good reply
    // therefore opens no new week, whatever day the test runs on.
    server::SetClock(folder, server::kWeek52);
    int port = 0;
    {
        // Port 0 leaves the choice of a free port to the server. The block ends its life at once,
        // and only the port number is kept, so the address is real but nobody answers there.
        server::ServerProcess first(folder, 0, false);
        ASSERT_FALSE(first.Base().empty()) << first.Log();
        port = first.Port();
    }
    Web::gameServerBase = T("http://127.0.0.1:" + std::to_string(port));
    Game::CryptoPlayerPrefs::SetInt(T("CurrentWeekTournaments"), 52);
    Game::Money::set_GameDiamonds(120);
    TournamentsManager* screen = Screen();
    // Nothing listens on the port, so the tries fail while connecting and the screen reaches the
    // pop-up by itself.
    ASSERT_TRUE(RunUntil([] { return Game::WebConnection::Action != nullptr; }, 0.1));
    EXPECT_TRUE(Game::WebConnection::wc->get_gameObject()->get_activeSelf()) << "the connection pop-up is shown";
    EXPECT_EQ(Game::WebConnection::Action->GetMethod()->name, "Start");
    EXPECT_FALSE(screen->runningTime);
    EXPECT_FALSE(Game::LoaderSpinner::mainUI->get_activeSelf());
    // Only the beginning is compared, since the reason after it is the connection's own wording.
    EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(), [](const std::string& line)
                            { return line.rfind("Current Ranking Fail Cant load this: ", 0) == 0; }));
    // A failed ranking must leave the saved week and the diamonds as they were: a week taken over
    // without a reply would later suppress or trigger a reset.
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("CurrentWeekTournaments"), 0), 52);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 120);

    // The same port again, because the base set above still names it and the retry uses that base.
    server::ServerProcess back(folder, port, false);
    ASSERT_FALSE(back.Base().empty()) << back.Log();
    Game::WebConnection::wc->OnClickReload();
    // The clock of the tournament runs only after a ranking was read, so this flag shows that the
    // retry's reply was accepted.
    ASSERT_TRUE(RunUntil([&] { return screen->runningTime; }, 0.1)) << back.Log();
    EXPECT_TRUE((*screen->Frames)[0]->CanPlayTournament);
    // The server's own log confirms from the other side that the post arrived and was answered
    // with 200.
    EXPECT_NE(back.Log().find("\"POST /zalvorix/web/api/user/\" 200"), std::string::npos) << back.Log();
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("CurrentWeekTournaments"), 0), 52) << "the same week, nothing reset";
    EXPECT_FALSE(Game::WebConnection::wc->get_gameObject()->get_activeSelf()) << "the pop-up closed for the retry";
    // Stopped before its folder is deleted, so that it does not write into a folder that is going
    // away.
    back.Stop();
    std::filesystem::remove_all(folder);
}

// A reply can arrive whole and still be unreadable. The screen must treat it like a failed request
// and write nothing saved, as a wrong week number would wipe prices, unlocks and the chosen
// character.
TEST_F(WeeklyTest, ADamagedRankingChangesNothingSavedShowsTheConnectionPopUpAndTheNextGoodOneReadsAsUsual)
{
    // The week missing, of another type, out of range; the reply cut short.
    const std::string good = Ranking(6);
    const std::string week = "\"week\":6";
    // The first cuts the week with the comma behind it (the + 1), so the rest stays valid JSON.
    // The second quotes the number and the third makes it 0. The fourth loses its last nine
    // characters and ends in the last row's time, at "time":6, with its brackets open.
    const std::string damaged[] = {good.substr(0, good.find(week)) + good.substr(good.find(week) + week.size() + 1),
                                   good.substr(0, good.find(week)) + "\"week\":\"6\"" + good.substr(good.find(week) + week.size()),
                                   good.substr(0, good.find(week)) + "\"week\":0" + good.substr(good.find(week) + week.size()),
                                   good.substr(0, good.size() - 9)};
    Game::CryptoPlayerPrefs::SetInt(T("CurrentWeekTournaments"), 6);
    Game::CryptoPlayerPrefs::SetInt(T("T1-PlayPriceDiamond"), 3);
    // Stored as 0 and later checked with HasKey, since a value of 0 could not be told from a
    // missing key read with a fallback of 0.
    Game::CryptoPlayerPrefs::SetInt(T("T4-Unlocked"), 0);
    Game::GhostPrefs::SetInt(T("CurrentGirl"), 1);
    for (const std::string& reply : damaged)
        m_Fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(reply));
    // There are four damaged forms but five tries, so the first form is queued once more.
    m_Fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(damaged[0]));
    TournamentsManager* screen = Screen();
    ASSERT_TRUE(RunUntil([] { return Game::WebConnection::Action != nullptr; }, 0.1)) << "five damaged replies";
    // One try and four retries, the same count as for a server error.
    EXPECT_EQ(Requests().size(), 5u);
    EXPECT_FALSE(screen->runningTime);
    EXPECT_FALSE((*screen->Frames)[0]->CanPlayTournament);
    EXPECT_TRUE(Logged("The ranking reply cannot be read: \"week\" is not a whole number"));
    EXPECT_TRUE(Logged("The ranking reply cannot be read: \"week\" is not 1 or more"));
    EXPECT_EQ(U(Game::UIHiding::HPU->tx->get_text()), "") << "no new week's notice";

    // The retry offered by the pop-up gets a good reply of the saved week: nothing is reset.
    m_Fake.Stand(Fake::kRanking, fakeserver::FakeAnswer::Body(good));
    screen->tryConsult = 0;
    Game::WebConnection::wc->OnClickReload();
    ASSERT_TRUE(RunUntil([&] { return screen->runningTime; }, 0.1));
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("CurrentWeekTournaments"), 0), 6);
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("T1-PlayPriceDiamond"), 0), 3);
    EXPECT_TRUE(Game::CryptoPlayerPrefs::HasKey(T("T4-Unlocked")));
    EXPECT_EQ(Game::GhostPrefs::GetInt(T("CurrentGirl"), -1), 1);
    EXPECT_EQ(U(Game::UIHiding::HPU->tx->get_text()), "");
    // Looks through all requests of the test, the retries included.
    for (const std::string& line : Requests())
        EXPECT_EQ(line.find(Fake::kRewards), std::string::npos) << "no new week, no rewards asked";
}

// The fake server sees a request over a real connection, a few frames after the game sent it
// when the machine is busy: the waits are told apart from each other and from asking every frame
// all the same.
constexpr double kSeenLate = 0.25;

// The server's present time equals the end of the week, so no time is left and the reply counts as
// a failed try. Asking again at once would repeat this in each frame, so the waits have to grow.
TEST_F(WeeklyTest, AWeekAlreadyOverIsAskedAgainOnlyAfterGrowingWaitsAndAGoodReplyStartsThemAgain)
{
    m_Fake.Stand(Fake::kRanking,
                 fakeserver::FakeAnswer::Body(Ranking(6, 2, 3, "12.05.2015 10:00:00", "12.05.2015 10:00:00")));
    TournamentsManager* screen = Screen();
    // 300 frames of 1/30 second are 10 seconds of game time. The first retry falls about 2 seconds
    // after the first request and the second about 6 seconds after it.
    const std::vector<double> times = RequestTimes(m_Fake, 300, 1.0 / 30.0);
    ASSERT_EQ(times.size(), 3u) << "300 frames: the first try and the retries after 2 and 4 more seconds";
    EXPECT_NEAR(times[1] - times[0], Game::weekly_steps::kFirstRetrySeconds, kSeenLate);
    EXPECT_NEAR(times[2] - times[1], 2 * Game::weekly_steps::kFirstRetrySeconds, kSeenLate);
    EXPECT_FALSE(screen->runningTime);

    // A good reply whose week then ends asks once at the end, and the failure after it waits
    // the first wait again.
    m_Fake.Stand(Fake::kRanking,
                 fakeserver::FakeAnswer::Body(Ranking(6, 2, 3, "12.05.2015 10:00:00", "12.05.2015 10:00:01")));
    ASSERT_TRUE(RunUntil([&] { return screen->runningTime; }, 0.5));
    // Swapped in while the countdown runs, so the request made at the week's end again meets a
    // week that is already over.
    m_Fake.Stand(Fake::kRanking,
                 fakeserver::FakeAnswer::Body(Ranking(6, 2, 3, "12.05.2015 10:00:01", "12.05.2015 10:00:01")));
    // RequestTimes lists the earlier requests too. Index `before` is thus the first new one, made
    // at the week's end, and the next is its first retry.
    const size_t before = m_Fake.RequestCount();
    const std::vector<double> after = RequestTimes(m_Fake, 300, 1.0 / 30.0);
    ASSERT_GE(after.size(), before + 2);
    // The first wait again and not a longer one carried on from before: the good reply in between
    // set the waits back.
    EXPECT_NEAR(after[before + 1] - after[before], Game::weekly_steps::kFirstRetrySeconds, kSeenLate);
    // In the 10 seconds there is room for the request at the end and the retries after 2 and 4
    // seconds.
    EXPECT_LE(after.size(), before + 3);
}

// The stored time doubles as the record of what the server has. Were it written before the reply,
// a failed upload would look sent, and the same time would not go out again.
TEST_F(WeeklyTest, ASeriesTimeIsKeptOnlyOnceTheServerTookItAndAnEqualOneIsNotSent)
{
    // The key of the stored time is made from this id, "T5" + "-SerieTime", and not from the serie
    // number.
    Game::CupsManager::get_InfoTrack()->id = T("T5");
    Game::CupsManager::get_InfoTrack()->SerieNumber = 6;
    m_Fake.Queue(Fake::kSendScore, fakeserver::FakeAnswer::Body("{\"success\":true}"));
    TournamentsManager::SendTime(75.5f);
    // The key did not exist before, so its appearance marks the moment the success was handled.
    ASSERT_TRUE(RunUntil([] { return Game::CryptoPlayerPrefs::HasKey(T("T5-SerieTime")); }));
    EXPECT_FLOAT_EQ(Game::CryptoPlayerPrefs::GetFloat(T("T5-SerieTime"), 0), 75.5f);
    TournamentsManager::SendTime(75.5f);
    RunUntil([] { return false; });
    EXPECT_EQ(Requests().size(), 1u) << "an equal time is not sent";

    m_Fake.Stand(Fake::kSendScore, fakeserver::FakeAnswer::HttpError(503, "unavailable"));
    // 70 differs from the stored 75.5 and beats it, so it is sent.
    TournamentsManager::SendTime(70.0f);
    ASSERT_TRUE(RunUntil([] { return Web::SendScoreFail == nullptr; }, 0.1)) << "each retry after its wait";
    // One request from the first upload, none for the equal time, then one try and four retries: 1
    // + 5 = 6.
    EXPECT_EQ(Requests().size(), 6u) << "one try and four retries";
    // The time that failed is not kept, and the last one the server accepted stays.
    EXPECT_FLOAT_EQ(Game::CryptoPlayerPrefs::GetFloat(T("T5-SerieTime"), 0), 75.5f);
}

// Takes one frame, without the screen around it, through a week: the saved time and price, the
// ranking rows, a refused and a paid play, and the reset to a free one.
TEST_F(WeeklyTest, AFramesPriceBestTimeRowsAndRace)
{
    // A grid of 4 rows, a reply of 2: the rest read empty; the 51st row has no child.
    MainMenu();
    UITournament* frame = Frame(0, 4);
    // 75.5 seconds are shown as 01:15:500.
    Game::CryptoPlayerPrefs::SetFloat(T("T0-SerieTime"), 75.5f);
    Game::CryptoPlayerPrefs::SetInt(T("T0-PlayPriceDiamond"), 150);
    Game::CryptoPlayerPrefs::SetInt(T("T0-Unlocked"), 0);
    frame->Setup();
    EXPECT_EQ(frame->serieNumber, 1);
    EXPECT_EQ(U(frame->txTrackTime->get_text()), "01:15:500");
    EXPECT_TRUE(frame->txPriceToPlay->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(frame->txPriceToPlay->get_text()), "150");

    // Pressed before a ranking has come in. The circuit of the week is not known yet, so the race
    // must not be prepared.
    frame->OnClickPlayTournament();
    EXPECT_TRUE(brevix::Strings::IsNullOrEmpty(Game::CupsManager::get_InfoTrack()->id)) << "no list yet: nothing";
    std::string reply = Ranking(3, 3, 2);
    // The first "p1" in the reply is the name in row 1. In a label that reads markup, [b] would
    // turn the text bold and vanish; here the brackets must stay visible.
    reply.replace(reply.find("p1"), 2, "[b]Bold[/b]");
    frame->UpdateRankingSuccess(T(reply));
    EXPECT_EQ(Row(frame, true, 0), "1 [b]Bold[/b] 01:01:500");
    EXPECT_FALSE(frame->grdCurrentRanking->GetChild(0)->GetComponent<Game::UIRankingItem>()->txUserName->get_supportEncoding())
        << "a player's name is plain text";
    // The fourth row has no user in the reply. It keeps its place number and gets an empty name
    // and a zero time, so nothing of an earlier list remains in it.
    EXPECT_EQ(Row(frame, true, 3), "4  00:00:000");
    EXPECT_EQ(frame->Data->currentTrack, 3);
    EXPECT_EQ(U(frame->BestUser->name), "[b]Bold[/b]");

    // 120 is less than the price of 150, so the play is refused. The checks below show that money,
    // track, garage and price are all untouched.
    Game::Money::set_GameMoney(120);
    frame->OnClickPlayTournament();
    Game::UIMessagePopUp* message = Game::UIMessagePopUp::basicMessages;
    EXPECT_EQ(U(message->textMessage->get_text()), "No enough money to purchase this!");
    EXPECT_EQ(message->iconMessage->get_sprite2D(), message->iconNoMoney) << "the not-enough-coins message";
    EXPECT_EQ(Game::Money::get_GameMoney(), 120);
    EXPECT_TRUE(brevix::Strings::IsNullOrEmpty(Game::CupsManager::get_InfoTrack()->id));
    EXPECT_FALSE(GarageOpen());
    EXPECT_TRUE(frame->txPriceToPlay->get_gameObject()->get_activeSelf());
    Game::Money::set_GameMoney(200);
    frame->OnClickPlayTournament();
    EXPECT_TRUE(GarageOpen()) << "a paid play opens the garage";
    // 200 - 150 = 50.
    EXPECT_EQ(Game::Money::get_GameMoney(), 50);
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("T0-Unlocked"), 0), 1);
    EXPECT_FALSE(frame->txPriceToPlay->get_gameObject()->get_activeSelf());
    Game::TrackInfo* track = Game::CupsManager::get_InfoTrack();
    EXPECT_EQ(U(track->id), "T0");
    EXPECT_EQ(U(track->tournamentName), "Cup0");
    // The circuits are counted from 1: number 3 of cup 0 is the entry at index 2, "Circuit02". The
    // order handed to the race stays 3.
    EXPECT_EQ(U(track->circuit), "Circuit02");
    EXPECT_EQ(track->order, 3);
    EXPECT_EQ(track->SerieNumber, 1);
    EXPECT_EQ(track->laps, 3);
    // A tenth more than the cup's own values: 0.5 * 1.1 = 0.55 and 1.0 * 1.1 = 1.1.
    EXPECT_FLOAT_EQ(track->difficultyMin, 0.55f);
    EXPECT_FLOAT_EQ(track->difficultyMax, 1.1f);
    // The very same object, not an equal one.
    EXPECT_EQ(track->BestRanking, frame->BestUser);

    // A circuit index outside the cup's keeps the week's circuit.
    frame->UpdateRankingSuccess(T(Ranking(3, 9, 0)));
    // The reply asked for circuit 9, while the cup has four.
    EXPECT_EQ(frame->Data->currentTrack, 3);
    EXPECT_EQ(Row(frame, true, 0), "1  00:00:000");

    // A new week: no time, no price; price 0 plays straight away.
    frame->ResetTournament();
    // Setup reads the saved values again, and the reset has removed them, so time and price show
    // as not set.
    frame->Setup();
    EXPECT_EQ(U(frame->txTrackTime->get_text()), "--:--:--");
    EXPECT_FALSE(frame->txPriceToPlay->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(frame->CanPlayTournament);
    // The old track and the open garage are cleared away, because otherwise the checks after the
    // free play would still see the results of the paid one.
    Game::CupsManager::s_InfoTrack = nullptr;
    CloseGarage();
    frame->UpdateRankingSuccess(T(Ranking(4)));
    frame->OnClickPlayTournament();
    EXPECT_EQ(U(Game::CupsManager::get_InfoTrack()->id), "T0");
    EXPECT_TRUE(GarageOpen());
    // Still 50: the second play cost nothing.
    EXPECT_EQ(Game::Money::get_GameMoney(), 50);

    // A stored lead outside 0 to 2 counts as the first.
    UITournament* retro = Frame(4, 0);
    Game::GhostPrefs::SetInt(T("CurrentGirl"), 7);
    retro->Setup();
    EXPECT_EQ(U((*retro->Data->charracters)[0]), "Cirrela");
    EXPECT_EQ(retro->serieNumber, 5);
}
// Claims three rewards in a row through the window, then lets a claim fail, and last checks the
// credit and text rules directly for places and series the three rewards do not cover.
TEST_F(WeeklyTest, TheTournamentEndPresentsEachRewardAndCreditsItsClaimByPlace)
{
    auto* end = Widget<Game::UIFinishTournament>("End");
    end->cupSprite = Widget<Game::UI2DSprite>("Cup");
    end->wonDescription = Widget<Game::UILabel>("Won");
    end->wondDescArabic = Widget<Game::UILabel>("WonArabic");
    end->btnReclaim = AddScript<Game::UIButton>(Box("Claim", Vector3f(0, 0, 5)));
    ASSERT_TRUE(end->btnReclaim->get_isEnabled());
    end->popUp = end->get_gameObject()->AddComponent<Game::UIPopUp>();
    end->popUp->Center = Script(Make("EndCenter", Vector3f(0, 0, 0)))->get_transform();
    end->popUp->Setup(0.0f);
    // Closed at the start, so that its being open later is the work of Show.
    end->get_gameObject()->SetActive(false);
    end->cups = brevix::NewArray<OrmelEngine::Sprite*>(7);
    // The first picture is 301 by 200 and is later shown at 150 by 100: half the size, with the
    // odd pixel dropped.
    for (int i = 0; i < 7; ++i)
        (*end->cups)[i] = CupPicture(i == 0 ? 301 : 64, 200);
    auto* banner = Widget<Game::UIHiding>("Banner");
    banner->h = Widget<Game::ShowAndHide>("BannerMover");
    banner->tx = Widget<Game::UILabel>("BannerText");
    banner->Setup();
    auto* rewards = brevix::List<Game::CupFinishReward*>::Create();
    // One for each kind of credit: a win, a place that still pays diamonds, and a place far enough
    // down to pay coins.
    for (auto [id, serie, place] : {std::tuple{"r1", 1, 1}, std::tuple{"r2", 6, 4}, std::tuple{"r3", 3, 12}})
    {
        auto* reward = brevix::New<Game::CupFinishReward>();
        reward->id = T(id);
        reward->serie = serie;
        reward->position = place;
        rewards->Add(reward);
    }
    Game::Money::set_GameDiamonds(0);
    Game::Money::set_GameMoney(0);
    m_Fake.Stand(Fake::kReclaimReward, fakeserver::FakeAnswer::Body("{\"success\":true}"));

    end->Show(rewards);
    Lines shown;
    for (int claim = 0; claim < 3; ++claim)
    {
        EXPECT_TRUE(end->get_gameObject()->get_activeSelf()) << "open on reward " << claim;
        // 1 stands for the first cup's picture and 7 for any other one, so this tells the winner's
        // own cup from the rest without naming which other picture is shown.
        shown.push_back(U(end->wonDescription->get_text()) + " " +
                        std::to_string(end->cupSprite->get_sprite2D() == (*end->cups)[0] ? 1 : 7));
        if (claim == 0)
        {
            EXPECT_EQ(end->cupSprite->get_width(), 150);
            EXPECT_EQ(end->cupSprite->get_height(), 100);
        }
        end->OnClickReclaim();
        EXPECT_FALSE(end->btnReclaim->get_isEnabled()) << "no second claim while one is asked";
        // The index moves on only after the server's reply, so the next round of the loop meets
        // the next reward.
        ASSERT_TRUE(RunUntil([&] { return end->indexRewards == claim + 1; }));
    }
    // A key without a localised entry shows as the key.
    EXPECT_EQ(shown, (Lines{"WonTKDLWklyTourn 1", "RWQKWklyTourn 7", "RWMWWklyTourn 7"}));
    // The first place pays 30 diamonds and the fourth 15, together 45. The twelfth place pays in
    // coins, 10.
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 45);
    EXPECT_EQ(Game::Money::get_GameMoney(), 10);
    EXPECT_TRUE(RunUntil([&] { return !end->get_gameObject()->get_activeSelf(); })) << "closed after the third";
    EXPECT_TRUE(end->btnReclaim->get_isEnabled());
    EXPECT_EQ(Requests().back(), std::string(Fake::kReclaimReward) + "?rewardId=r3");
    // The body {"success":true} has 16 characters; the log gives its length and not its text.
    EXPECT_TRUE(Logged("Reclaim reward r1 success! (a reply of 16 characters)"));

    // Five failed claims skip the reward without credit.
    m_Fake.Stand(Fake::kReclaimReward, fakeserver::FakeAnswer::HttpError(500, "internal server error"));
    // The same list again: Show begins anew with the first reward.
    end->Show(rewards);
    size_t asked = Requests().size();
    end->OnClickReclaim();
    ASSERT_TRUE(RunUntil([&] { return end->indexRewards == 1; }, 0.1)) << "each retry after its wait";
    // One try and four retries, as with the rankings and the scores.
    EXPECT_EQ(Requests().size(), asked + 5);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 45);
    // The window has moved on to the second reward, so one claim the server refuses to answer does
    // not block those behind it.
    EXPECT_EQ(U(end->currentReward->id), "r2");

    // Credits by place, and the keys of every serie (one outside 1 to 7 reads as the retro one).
    for (auto [place, credit, diamonds] : {std::tuple{1, 30, true}, std::tuple{5, 10, true}, std::tuple{6, 30, false},
                                           std::tuple{9, 15, false}, std::tuple{10, 10, false}, std::tuple{-3, 10, false}})
    {
        // Starts as the opposite of what is expected, so the check below fails if Credit leaves
        // the flag unwritten.
        bool inDiamonds = !diamonds;
        EXPECT_EQ(Game::UIFinishTournament::Credit(place, inDiamonds), credit) << place;
        EXPECT_EQ(inDiamonds, diamonds) << place;
    }
    // The first argument is the serie and the second the place: serie 0 with place 2 gives an "RW"
    // key with the retro part.
    EXPECT_EQ(U(Game::UIFinishTournament::TextKey(7, 1)), "WonPBWklyTourn");
    EXPECT_EQ(U(Game::UIFinishTournament::TextKey(8, 1)), "WonRetroWklyTourn");
    EXPECT_EQ(U(Game::UIFinishTournament::TextKey(0, 2)), "RWRetroWklyTourn");
}

// In Arabic the second line shows the key + "-02" entry (the key itself without one) and both
// lines take size 25; a winner's serie without a cup of its own shows the last cup.
TEST_F(WeeklyTest, InArabicTheTournamentEndShowsASecondLineAndAWinnerWithoutACupTheLastOne)
{
    using L = OrmelEngine::SystemLanguage;
    // A table made by hand with three entries. The retro key gets no "-02" partner, which is what
    // the last part of the test needs.
    Game::LocalizationManager::texts = Game::LocalizationManager::TextTable::Create();
    Game::LocalizationManager::inited = true;
    for (auto [key, text] : {std::pair{"WonTKDLWklyTourn", "first line"}, std::pair{"WonTKDLWklyTourn-02", "second line"},
                             std::pair{"WonRetroWklyTourn", "retro"}})
    {
        auto* entry = Game::NewObject<Game::LocationText>();
        entry->text = T(text);
        Game::LocalizationManager::texts->set_Item(T(key), entry);
    }
    auto* end = Widget<Game::UIFinishTournament>("End");
    end->cupSprite = Widget<Game::UI2DSprite>("Cup");
    end->wonDescription = Widget<Game::UILabel>("Won");
    end->wondDescArabic = Widget<Game::UILabel>("WonArabic");
    end->wondDescArabic->get_gameObject()->SetActive(false);
    end->cups = brevix::NewArray<OrmelEngine::Sprite*>(7);
    for (int i = 0; i < 7; ++i)
        (*end->cups)[i] = CupPicture(64 + 2 * i, 200);
    auto* rewards = brevix::List<Game::CupFinishReward*>::Create();
    // Both are wins, as a winner's picture is chosen by serie. There are seven cups, so serie 8
    // lies just past the last one.
    for (auto [serie, place] : {std::pair{1, 1}, std::pair{8, 1}})
    {
        auto* reward = brevix::New<Game::CupFinishReward>();
        reward->id = T("r" + std::to_string(serie));
        reward->serie = serie;
        reward->position = place;
        rewards->Add(reward);
    }

    // Not in Arabic: one line, the label's own size.
    Game::LocalizationManager::lang = L::English;
    // The size must not be 25 to begin with, or the check after the switch to Arabic would prove
    // nothing.
    const int32_t size = end->wonDescription->get_fontSize();
    ASSERT_NE(size, 25);
    end->Show(rewards);
    EXPECT_EQ(U(end->wonDescription->get_text()), "first line");
    EXPECT_FALSE(end->wondDescArabic->get_gameObject()->get_activeSelf());
    EXPECT_EQ(end->wonDescription->get_fontSize(), size);

    Game::LocalizationManager::lang = L::Arabic;
    // Shown again from the first reward, now in the other language, so the two passes can be
    // compared label by label.
    end->Show(rewards);
    EXPECT_EQ(U(end->wonDescription->get_text()), "first line");
    EXPECT_EQ(U(end->wondDescArabic->get_text()), "second line");
    EXPECT_TRUE(end->wondDescArabic->get_gameObject()->get_activeSelf());
    EXPECT_EQ(end->wonDescription->get_fontSize(), 25);
    EXPECT_EQ(end->wondDescArabic->get_fontSize(), 25);
    EXPECT_EQ(end->cupSprite->get_sprite2D(), (*end->cups)[0]);

    // The next reward: serie 8 has no cup and no "-02" entry.
    end->OnHide();
    EXPECT_EQ(end->cupSprite->get_sprite2D(), (*end->cups)[6]) << "the last cup";
    EXPECT_EQ(U(end->wondDescArabic->get_text()), "WonRetroWklyTourn") << "the key itself";
    EXPECT_EQ(end->wondDescArabic->get_fontSize(), 25);

    // The localisation statics are not among those the fixture resets, so the test puts them back
    // itself. Otherwise later tests would find these three texts in place of bare keys.
    Game::LocalizationManager::lang = L::English;
    Game::LocalizationManager::texts = nullptr;
    Game::LocalizationManager::inited = false;
}
} // namespace weeklytest
} // namespace onlinetest
