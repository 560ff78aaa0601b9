// The hub's cups screen's pieces: a frame's price badge, lists and tutorial badge; its race
// button's payment and hand-over; the carousel under the touch table's touches; the weekly
// tournament unlock pop-up; and the cup-end pop-up's claims against the loopback fake.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Scene/Transform.h"
#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/online/Trophies.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/game/online/OnlineTestSupport.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace onlinetest
{
namespace cupframetest
{
using Game::BuyTournament;
using Game::CupFinish;
using Game::CupFrame;
using Game::CupsManager;
using Game::SwipeCup;
using Game::SwipeCupControl;
using inputtest::MakeTouch;
using OrmelEngine::Vector3;
using ormel::support::RunFor;
using ormel::support::RunFrame;

// Hears the hub's message pop-up.
struct HubMessages : OrmelEngine::BrevixBehaviour
{
    // The list is static, so it is shared by all instances and lives on from test to test. SetUp
    // therefore empties it. In these tests code 2 arrives when diamonds are short and code 0 after
    // a purchase.
    static std::vector<int>& Heard()
    {
        static std::vector<int> codes;
        return codes;
    }
    void PopUp(int32_t code) { Heard().push_back(code); }
    BREVIX_CLASS(HubMessages)
};

BREVIX_DEFINE_CLASS(HubMessages, OrmelEngine::BrevixBehaviour, Game::kGameImage, "OnlineTests", "HubMessages",
                    brevix::kTypePublic)
{
    // Registers the method by name with its one parameter, because SetUp looks up "PopUp" with an
    // argument count of 1 to build the delegate.
    d.AddMethod<&HubMessages::PopUp>("PopUp", brevix::kMethodPublic, {"code"});
}

// Builds the JSON array of users for a ranking reply. User n is called prefix + n and has the time
// 60 + n + 0.25 seconds, so the first has 61.25, shown as 01:01:250. A count of 0 gives "[]".
std::string Rows(int count, const std::string& prefix = "P")
{
    std::string users;
    for (int n = 1; n <= count; ++n)
        users += std::string(n > 1 ? "," : "") + "{\"userId\":\"u" + std::to_string(n) + "\",\"userName\":\"" + prefix +
                 std::to_string(n) + "\",\"time\":" + std::to_string(60 + n) + ".25}";
    return "[" + users + "]";
}

class CupFrameTest : public ServedScreenTest
{
protected:
    // The order matters: Reset sets ShowPopUp to null, so the listener has to be added after it or
    // no message would be heard.
    void SetUp() override
    {
        ServedScreenTest::SetUp();
        Reset();
        HubMessages::Heard().clear();
        auto* messages = Widget<HubMessages>("Messages");
        Game::IM::add_ShowPopUp(
            brevix::NewDelegate<brevix::ActionOf<int32_t>>(messages, brevix::ClassFindMethod(HubMessages::StaticClass(), "PopUp", 1)));
    }
    // Clears the statics before the base class takes its own part down, so that the next test does
    // not start with pointers to this test's objects.
    void TearDown() override
    {
        Reset();
        ServedScreenTest::TearDown();
    }
    // Puts back the static state that outlives a test. A BlockSwipe left on would freeze the next
    // carousel, and a CanPlayTournament left on would let the race button work before its ranking
    // came.
    static void Reset()
    {
        Game::IM::ShowPopUp = nullptr;
        Game::IM::Manager = nullptr;
        CupsManager::CanPlayTournament = false;
        CupsManager::s_InfoTrack = nullptr;
        CupsManager::swipePosition = 0;
        SwipeCupControl::BlockSwipe = false;
        BuyTournament::inst = nullptr;
        CupFinish::CF = nullptr;
        Game::HidePopUp::HPU = nullptr;
        Game::Web::ReclaimRewardSuccess = Game::Web::ReclaimRewardFail = nullptr;
    }
    // Makes an object with a text mesh and returns the script side of it. With a parent given the
    // text hangs below it, which is how the ranking row's labels and the price badge are put
    // together.
    OrmelEngine::TextMesh* Text(const std::string& name, OrmelEngine::Transform* parent = nullptr)
    {
        auto* mesh = Script(Make(name, Vector3f(0, 0, 0), {kClassTextMesh}))->GetComponent<OrmelEngine::TextMesh>();
        if (parent != nullptr)
            mesh->get_transform()->SetParent(parent);
        return mesh;
    }
    // The rows go into a child of the box, not into the box itself, so the tests count and scale
    // box->list.
    Game::ScrollBox* List(const std::string& name)
    {
        auto* box = Widget<Game::ScrollBox>(name);
        box->list = Script(Make(name + "Rows", Vector3f(0, 0, 0)))->get_transform();
        box->list->SetParent(box->get_transform());
        return box;
    }
    // A frame of the cup, with its lists, row template (a ranking row), price badge and buttons.
    CupFrame* Frame(const std::string& id)
    {
        auto* frame = Widget<CupFrame>("Frame" + id);
        auto* data = Game::NewObject<Game::CupData>();
        data->id = T(id);
        // The names count from 1 while the index counts from 0. The current track also counts from
        // 1, so currentTrack 2 leads to index 1 and "Circuit2".
        for (int k = 0; k < 4; ++k)
            (*data->circuit)[k] = T("Circuit" + std::to_string(k + 1));
        for (int k = 0; k < 5; ++k)
            (*data->charracters)[k] = T(k == 4 ? "Me" : "Kart" + std::to_string(k));
        frame->Data = data;
        frame->myRankingList = List("ThisWeek");
        frame->myLastRanking = List("LastWeek");
        auto* badge = Widget<Game::RankingItem>("Badge");
        badge->txUserName = Text("BadgeName", badge->get_transform());
        badge->txUserTime = Text("BadgeTime", badge->get_transform());
        badge->txUserPosition = Text("BadgePosition", badge->get_transform());
        frame->UserBadge = badge->get_transform();
        frame->TrackTime = Text("TrackTime");
        // The price text gets a parent of its own because the parent is the badge: BadgeShown
        // looks at that object, not at the text.
        frame->PriceToPlay = Text("Price", Script(Make("PriceBadge", Vector3f(0, 0, 0)))->get_transform());
        frame->TrackButton = Widget<Game::BasicButton>("Track");
        return frame;
    }
    static bool BadgeShown(CupFrame* frame)
    {
        return frame->PriceToPlay->get_transform()->get_parent()->get_gameObject()->get_activeSelf();
    }
    static float Y(OrmelEngine::Transform* t) { return t->get_localPosition().y; }
    // Raises the button's event directly, without a touch or the button's own handling. A test can
    // thus click twice in a row, and a guard against the second click has to come from the
    // listener.
    static void Click(Game::BasicButton* button) { Game::Raise(button->onClick); }
};

// ---- Frames ----------------------------------------------------------------------------------

TEST_F(CupFrameTest, ThePriceBadgeShowsOnlyADuePriceAndTheBestTimeItsSavedSeconds)
{
    // A price is due when it is above 0 and the saved paid flag is 0. A missing flag counts as
    // nothing due, so {3, -1} hides the badge just as a paid one does.
    const struct
    {
        int price;
        int paid; // -1: no key
        bool shown;
    } cases[] = {{0, 0, false}, {0, 1, false}, {3, 0, true}, {3, 1, false}, {3, -1, false}};
    // One frame serves all the cases, so Setup has to hide the badge again after the case that
    // showed it, not merely leave a new one hidden.
    CupFrame* frame = Frame("T2");
    for (const auto& c : cases)
    {
        Game::CryptoPlayerPrefs::SetInt(T("T2-PlayPriceDiamond"), c.price);
        if (c.paid < 0)
        {
            Game::CryptoPlayerPrefs::DeleteKey(T("T2-Unlocked"));
        }
        else
        {
            Game::CryptoPlayerPrefs::SetInt(T("T2-Unlocked"), c.paid);
        }
        frame->Setup();
        EXPECT_EQ(BadgeShown(frame), c.shown) << c.price << " paid " << c.paid;
        if (c.shown)
        {
            EXPECT_EQ(U(frame->PriceToPlay->get_text()), "3");
        }
    }
    EXPECT_EQ(U(frame->TrackTime->get_text()), "--:--:--");
    // 61.007 s is 1 minute, 1 second and 7 milliseconds. The last group has three digits, so the 7
    // becomes 007.
    Game::CryptoPlayerPrefs::SetFloat(T("T2-SerieTime"), 61.007f);
    frame->Setup();
    EXPECT_EQ(U(frame->TrackTime->get_text()), "01:01:007");
    Game::CryptoPlayerPrefs::SetFloat(T("T2-SerieTime"), 1e38f);
    frame->Setup();
    EXPECT_EQ(U(frame->TrackTime->get_text()), "--:--:--") << "a time no span holds";
}

TEST_F(CupFrameTest, RowsGoDownTheListByTheirStepAndAReplyWithoutRowsLeavesItEmpty)
{
    CupFrame* frame = Frame("T0");
    frame->Setup();
    // Twelve rows in two groups: the second adds only those past the first's count. A name that
    // looks like markup stays plain.
    const std::string reply = "{\"trace\":3,\"series\":[[{\"users\":" + Rows(7) + "},{\"users\":" + Rows(12, "Q") +
                              "}],[{\"users\":" + Rows(2) + "}]]}";
    // Exchanges the four characters "P1" with their quotation marks, which hits the first user's
    // name in the first group and leaves the ids alone.
    std::string marked = reply;
    marked.replace(marked.find("\"P1\""), 4, "\"<b>P1</b>\"");
    frame->UpdateRankingSuccess(T(marked));
    OrmelEngine::Transform* rows = frame->myRankingList->list;
    // The first group gives seven rows and the second adds its rows 8 to 12, five more. The two
    // users of the second series belong to another cup and must not appear under T0.
    ASSERT_EQ(rows->get_childCount(), 12);
    EXPECT_FLOAT_EQ(Y(rows->GetChild(0)), 0.0f);
    // The step is 0.58 per row: the twelfth lies at 11 x 0.58 = 6.38 below the first, and the
    // limit covers all twelve, 12 x 0.58 = 6.96.
    EXPECT_NEAR(Y(rows->GetChild(11)), -6.38f, 1e-4);
    EXPECT_NEAR(frame->myRankingList->limitY, 6.96f, 1e-4);
    EXPECT_FLOAT_EQ(frame->myRankingList->limitX, 0.0f);
    EXPECT_FALSE(frame->UserBadge->get_gameObject()->get_activeSelf()) << "the template hides once the rows are built";
    auto* first = rows->GetChild(0)->GetComponent<Game::RankingItem>();
    EXPECT_EQ(U(first->txUserName->get_text()), "<b>P1</b>");
    // Looks through the script object to the engine's own text mesh, because the text reads the
    // same whether markup is on or off. The setting on the native side decides how the name is
    // drawn.
    auto* nativeName = dynamic_cast<::TextMesh*>(FindObjectByInstanceID(first->txUserName->GetInstanceID()));
    ASSERT_NE(nativeName, nullptr);
    EXPECT_FALSE(nativeName->GetRichText()) << "a player's name is plain text";
    EXPECT_EQ(U(first->txUserTime->get_text()), "01:01:250");
    EXPECT_EQ(U(first->txUserPosition->get_text()), "1");
    auto* eighth = rows->GetChild(7)->GetComponent<Game::RankingItem>();
    EXPECT_EQ(U(eighth->txUserName->get_text()), "Q8") << "the second group's rows past the first's seven";
    EXPECT_EQ(U(eighth->txUserPosition->get_text()), "8");
    EXPECT_EQ(frame->Data->currentTrack, 3);

    // A circuit outside the cup's keeps the one before; a reply without the cup's rows empties
    // the list and sets the limits to nothing.
    frame->UpdateRankingSuccess(T("{\"trace\":9,\"series\":[[{\"users\":[]}]]}"));
    RunFrame(0.02);
    // The reply named circuit 9, but the cup has four, so the 3 from the reply before must
    // survive. Taking 9 over would put the later lookup of the circuit's name out of range.
    EXPECT_EQ(frame->Data->currentTrack, 3);
    EXPECT_EQ(rows->get_childCount(), 0);
    EXPECT_FLOAT_EQ(frame->myRankingList->limitY, 0.0f);
    EXPECT_FALSE(frame->UserBadge->get_gameObject()->get_activeSelf());

    // A list holds at most its cap of a reply's rows.
    frame->UpdatePreviousWeekSuccess(T("{\"series\":[[{\"users\":" + Rows(500) + "}]]}"));
    // The cap holds twice: for the row objects built and for the entries kept in lastRanking. Of
    // the 500 users sent, the rest is dropped from both.
    EXPECT_EQ(frame->myLastRanking->list->get_childCount(), CupFrame::kMaxRows);
    EXPECT_EQ(frame->lastRanking->get_Count(), CupFrame::kMaxRows);
}

TEST_F(CupFrameTest, UntilTheRankingTutorialWasSeenEverySetUpShowsItsBadgeLater)
{
    CupFrame* frame = Frame("T1");
    frame->Setup();
    EXPECT_TRUE(frame->IsInvoking(T("InvokingPro")));
    // The badge's call is due 0.75 s after Setup. At 0.7 s it must still be pending, and at 0.8 s
    // it must be gone.
    RunFor(0.7, 0.05);
    EXPECT_TRUE(frame->IsInvoking(T("InvokingPro"))) << "0.75 s after the set-up";
    RunFor(0.1, 0.05);
    EXPECT_FALSE(frame->IsInvoking(T("InvokingPro")));
    // With the tutorial marked as seen, Setup no longer schedules the call, although it is the
    // same frame that scheduled it before.
    Game::GhostPrefs::SetInt(T("TutorialTournamentRanking"), 1);
    frame->Setup();
    EXPECT_FALSE(frame->IsInvoking(T("InvokingPro")));
}

// A frame set up while its screen is put away shows its card once it shows, not over another
// screen; its rows keep the template's size in a scaled screen.
TEST_F(CupFrameTest, AHiddenFramesBadgeWaitsUntilItShowsAndItsRowsKeepTheTemplatesSizeInAScaledScreen)
{
    CupFrame* frame = Frame("T0");
    // The frame is hidden before Setup, so the call is scheduled on an inactive object. Two waits
    // of 0.8 s both pass the delay of 0.75 s and still find the call pending.
    frame->get_gameObject()->SetActive(false);
    frame->Setup();
    RunFor(0.8, 0.05);
    EXPECT_TRUE(frame->IsInvoking(T("InvokingPro"))) << "waiting while the frame is hidden";
    RunFor(0.8, 0.05);
    EXPECT_TRUE(frame->IsInvoking(T("InvokingPro"))) << "still waiting";
    frame->get_gameObject()->SetActive(true);
    RunFor(0.8, 0.05);
    EXPECT_FALSE(frame->IsInvoking(T("InvokingPro"))) << "shown once the frame shows";

    // Halves the parent's scale before the rows are built. A row attached so as to keep its size
    // in the world would get a local scale of 1 / 0.5 = 2, whereas the template's own 1 is
    // expected.
    frame->myRankingList->list->set_localScale(OrmelEngine::Vector3{0.5f, 0.5f, 0.5f});
    frame->UpdateRankingSuccess(T("{\"trace\":1,\"series\":[[{\"users\":" + Rows(2) + "}]]}"));
    OrmelEngine::Transform* rows = frame->myRankingList->list;
    ASSERT_EQ(rows->get_childCount(), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        const OrmelEngine::Vector3 scale = rows->GetChild(i)->get_localScale();
        EXPECT_FLOAT_EQ(scale.x, 1.0f) << i;
        EXPECT_FLOAT_EQ(scale.y, 1.0f) << i;
    }
}

// ---- Race button -----------------------------------------------------------------------------

TEST_F(CupFrameTest, TheRaceButtonPaysADuePriceOnceAndHandsTheCupToTheRace)
{
    CupFrame* frame = Frame("T3");
    frame->Data->currentTrack = 2;
    frame->Data->difficultyMin = 0.5f;
    Game::CryptoPlayerPrefs::SetInt(T("T3-PlayPriceDiamond"), 4);
    Game::CryptoPlayerPrefs::SetInt(T("T3-Unlocked"), 0);
    Game::Money::set_GameDiamonds(10);
    frame->Setup();
    // A new week within the visit sets the frame up again: a tap still pays once.
    frame->Setup();

    // Ten diamonds would cover the price of 4, so it is the missing ranking alone that stops the
    // tap. The race must not be handed anything either, as the empty id below shows.
    Click(frame->TrackButton);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 10) << "nothing before the week's ranking came";
    EXPECT_TRUE(Game::CupsManager::get_InfoTrack()->id == nullptr || U(Game::CupsManager::get_InfoTrack()->id).empty());

    CupsManager::CanPlayTournament = true;
    Game::Money::set_GameDiamonds(3);
    // Three diamonds against a price of 4: the tap sends message 2 and leaves the balance, the
    // saved flag and the badge as they were, so the player can try again.
    Click(frame->TrackButton);
    EXPECT_EQ(HubMessages::Heard(), (std::vector<int>{2}));
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 3);
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("T3-Unlocked"), -1), 0);
    EXPECT_TRUE(BadgeShown(frame));

    Game::Money::set_GameDiamonds(10);
    Click(frame->TrackButton);
    // 10 - 4 = 6. Had the second Setup added the button's listener again, one tap would have paid
    // twice and left 2.
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 6);
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("T3-Unlocked"), -1), 1);
    EXPECT_FALSE(BadgeShown(frame));
    Game::TrackInfo* track = CupsManager::get_InfoTrack();
    EXPECT_EQ(U(track->id), "T3");
    EXPECT_EQ(U(track->circuit), "Circuit2");
    EXPECT_EQ(track->order, 2);
    // The id T3 is handed over as series 4, and the current track 2 as order 2 with the circuit's
    // name already looked up.
    EXPECT_EQ(track->SerieNumber, 4);
    EXPECT_EQ(track->laps, 3);
    EXPECT_FLOAT_EQ(track->difficultyMin, 0.55f);
    EXPECT_FLOAT_EQ(track->difficultyMax, 1.1f);
    // Compares the arrays themselves, not the names in them: the race gets the cup's own array, so
    // a change to one is seen through the other.
    EXPECT_EQ(track->playerNames, frame->Data->charracters);
    Click(frame->TrackButton);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 6) << "paid once";
}

// ---- Carousel --------------------------------------------------------------------------------

class CupCarouselTest : public CupFrameTest
{
protected:
    void TearDown() override
    {
        // One test stops engine time. The scale is global and must be back at 1 before the next
        // test runs.
        GetTimeManager().SetTimeScale(1.0f);
        CupFrameTest::TearDown();
    }
    // Five frames 2 units apart; one item per 256 pixels of drag from the wide press area.
    SwipeCup* Row(const char* name = "Row", bool inArea = true)
    {
        m_Height = static_cast<float>(OrmelEngine::Screen::get_height());
        Ormel::GameObject* row = Make(name, Vector3f(0, 0, 0));
        Ormel::GameObject* area = Box("Area", inArea ? Vector3f(0, 0, 0) : Vector3f(30, 0, 0));
        // The wide area spans 40 units around the middle and so takes the touches of the drags.
        // The other is 1 unit wide and 30 units to the side, where they miss it.
        area->GetTransform()->SetLocalScale(Vector3f(inArea ? 40 : 1, 40, 1));
        for (int i = 0; i < 5; ++i)
            Make("Cup" + std::to_string(i), Vector3f(0, 3, 0))->GetTransform()->SetParent(row->GetTransform(), true);
        // The row is inactive while its scripts are added, so they do not wake until direction and
        // mouseColl are set and the row is switched on. The frame run afterwards lets them start.
        row->SetActive(false);
        m_Control = AddScript<SwipeCupControl>(row);
        auto* swipe = AddScript<SwipeCup>(row);
        swipe->direction = Vector3{2.0f, 0.0f, 0.0f};
        m_Control->mouseColl = ColliderOf(area);
        row->SetActive(true);
        RunFrame(0.02);
        // Set after the starting frame so that the drags use this value whatever the start left
        // there. At 1 / 256 a drag of 128 pixels moves the row by half an item.
        m_Control->partFactor = 1.0f / 256.0f;
        return swipe;
    }
    // One call is one frame with one finger at half the screen's height. The number of calls
    // therefore also sets how long a drag lasts.
    void Touch(float x, ::TouchPhase phase) { TouchTest::Frame({MakeTouch(0, x, m_Height * 0.5f, phase)}); }
    // The finger goes down at x, rests there for a frame, passes through the points and lifts at
    // the last one. The list must not be empty, since its last entry is where the touch ends;
    // {510} alone gives a touch without a step between.
    void Drag(float x, std::vector<float> through)
    {
        Touch(x, kTouchBegan);
        Touch(x, kTouchMoved);
        for (std::size_t i = 0; i + 1 < through.size(); ++i)
            Touch(through[i], kTouchMoved);
        Touch(through.back(), kTouchEnded);
    }
    static float X(SwipeCup* swipe, int i) { return swipe->objs->get_Item(i)->get_localPosition().x; }

    float m_Height = 0.0f;
    SwipeCupControl* m_Control = nullptr;
};

TEST_F(CupCarouselTest, AnItemAtRestLiesAQuarterMoreThanTheDirectionPerIndexFromItsStart)
{
    SwipeCup* swipe = Row();
    for (int target : {0, 3})
    {
        // Picks the item directly, without a touch, and gives the glide 3 s to settle. With target
        // 3 the five items come to rest at -3.75, -2.5, -1.25, 0 and 1.25.
        m_Control->currentValue = target;
        RunFor(3.0, 0.02);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(X(swipe, i), 1.25f * static_cast<float>(i - target), 1e-3) << target << " item " << i;
    }
    EXPECT_EQ(swipe->get_CurrentObj(), swipe->objs->get_Item(3));
}

TEST_F(CupCarouselTest, DragsHoldWithinTheEdgesAndTheReleaseDecidesTheItem)
{
    Row();
    // Far left of the first item: held 0.12 beyond it, and the row glides back.
    Touch(100, kTouchBegan);
    Touch(100, kTouchMoved);
    // 300 pixels to the right would be 300 / 256 = 1.17 items before the first one, but the row is
    // held at 0.12 beyond the edge.
    Touch(400, kTouchMoved);
    EXPECT_NEAR(m_Control->smoothValue, -0.12f, 1e-4);
    Touch(400, kTouchEnded);
    EXPECT_EQ(m_Control->currentValue, 0);

    // A slow drag that aims less than 0.2 items away keeps the item.
    RunFor(2.0, 0.02);
    // 37 pixels in small steps, 37 / 256 = 0.14 items, which stays under the 0.2 needed to leave
    // the item.
    Drag(500, {490, 480, 475, 470, 466, 463});
    EXPECT_EQ(m_Control->currentValue, 0);
    // A longer one moves to the item it aims at.
    RunFor(2.0, 0.02);
    // 200 pixels to the left are 0.78 items, so the release settles on item 1 and not back on 0.
    Drag(500, {450, 400, 350, 300});
    EXPECT_EQ(m_Control->currentValue, 1);
    // Past the last item the drag is held 0.12 beyond it.
    m_Control->currentValue = 4;
    RunFor(3.0, 0.02);
    Touch(900, kTouchBegan);
    Touch(900, kTouchMoved);
    // 800 pixels are about 3.1 items, far past the end. The last index is 4, so the drag stops at
    // 4.12 and the release returns to 4.
    Touch(100, kTouchMoved);
    EXPECT_NEAR(m_Control->smoothValue, 4.12f, 1e-4);
    Touch(100, kTouchEnded);
    EXPECT_EQ(m_Control->currentValue, 4);
}

TEST_F(CupCarouselTest, ATapMovesOnOnlyWithClikOrSmoothClick)
{
    Row();
    const struct
    {
        bool clik;
        bool smoothClick;
        int next;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}};
    for (const auto& c : cases)
    {
        // The cases share one row, and a tap that moved on leaves the value at 1, so each case
        // starts again from the first item and waits for the row to glide back.
        m_Control->currentValue = 0;
        m_Control->clik = c.clik;
        m_Control->smoothClick = c.smoothClick;
        RunFor(2.0, 0.02);
        // Ten pixels are 0.04 items, few enough to count as a tap. They go to the right, which as
        // a drag would lead towards the previous item, so an advance to 1 comes from the tap.
        Drag(500, {510});
        EXPECT_EQ(m_Control->currentValue, c.next) << c.clik << c.smoothClick;
    }
}

TEST_F(CupCarouselTest, TouchesOutsideTheAreaAndBlockedFramesMoveNothing)
{
    Row("Row", false);
    Drag(500, {450, 400, 350, 300});
    EXPECT_EQ(m_Control->currentValue, 0);
    EXPECT_FLOAT_EQ(m_Control->smoothValue, 0.0f);

    // The glide runs on real time, and freezes while blocked.
    m_Control->currentValue = 2;
    // The target is already 2, so without the block the row would start to glide. A second of
    // frames with smoothValue still at 0 shows that the glide itself is held, not just the touch.
    SwipeCupControl::BlockSwipe = true;
    RunFor(1.0, 0.02);
    EXPECT_FLOAT_EQ(m_Control->smoothValue, 0.0f);
    SwipeCupControl::BlockSwipe = false;
    // So does the hub's unlock pop-up while it is open.
    auto* hub = AddScript<Game::IM>(Make("Hub", Vector3f(0, 0, 0)));
    // The new pop-up is active from the start, which counts as open. BlockSwipe is off again by
    // now, so the pop-up alone has to hold the row.
    hub->buyTournament = Widget<BuyTournament>("Unlock");
    Game::IM::Manager = hub;
    RunFor(1.0, 0.02);
    EXPECT_FLOAT_EQ(m_Control->smoothValue, 0.0f);
    hub->buyTournament->get_gameObject()->SetActive(false);
    // With the time scale at 0 engine time does not advance. The 150 frames of 0.02 s still make 3
    // s of real time, enough for the glide to reach item 2.
    GetTimeManager().SetTimeScale(0.0f);
    for (int i = 0; i < 150; ++i)
        RunFrame(0.02);
    EXPECT_NEAR(m_Control->smoothValue, 2.0f, 1e-2) << "engine time stood still";
}

TEST_F(CupCarouselTest, TheCupsScreenOpensOnTheCupLastRacedAndGlidesThere)
{
    // Set before Row is called, because Row already runs the frame in which the control starts and
    // picks up this position.
    CupsManager::swipePosition = 3;
    SwipeCup* swipe = Row("ModuleCups");
    EXPECT_EQ(m_Control->currentValue, 3);
    EXPECT_LT(m_Control->smoothValue, 1.0f) << "from where the scene put it";
    // A glide, not a jump: a tenth of a second in it is on its way.
    RunFor(0.1, 0.02);
    // The target of 3 is set at once, but the value in motion has to lie strictly between the
    // start and the end. A jump would show as 3 here, a row that stands still as 0.
    EXPECT_GT(m_Control->smoothValue, 0.1f);
    EXPECT_LT(m_Control->smoothValue, 2.9f);
    RunFor(3.0, 0.02);
    EXPECT_NEAR(X(swipe, 3), 0.0f, 1e-3);
}

// ---- Weekly unlock ---------------------------------------------------------------------------

class BuyTournamentTest : public CupFrameTest
{
protected:
    void TearDown() override
    {
        // Puts the screen back to 1000 x 500, since the size belongs to the global screen manager
        // and would carry over into later tests.
        ScreenSize(1000, 500);
        CupFrameTest::TearDown();
    }
    // Sets the size in the manager and, where it is the iPhone one, also reports the view's
    // surface in the current orientation. With another manager the cast gives null and the second
    // step is left out.
    static void ScreenSize(int width, int height)
    {
        ScreenManager& screen = GetScreenManager();
        screen.SetScreenSize((float)width, (float)height);
        if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
            device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
    }
    BuyTournament* PopUp()
    {
        Ormel::GameObject* holder = Make("Unlock", Vector3f(0, 0, 0));
        // The holder is switched off before the script is added, so the pop-up's fields are filled
        // while it is still inactive, and Setup runs once they are in place.
        Script(holder)->SetActive(false);
        auto* popUp = AddScript<BuyTournament>(holder);
        popUp->center = Script(Make("Center", Vector3f(0, 0, 0)))->get_transform();
        popUp->center->set_localScale(Vector3{2.0f, 3.0f, 1.0f});
        popUp->bg = Script(Make("Backdrop", Vector3f(0, 0, 0), {kClassMeshRenderer}))->get_transform();
        popUp->imageTournament =
            Script(Make("Picture", Vector3f(0, 0, 0), {kClassMeshRenderer}))->GetComponent<OrmelEngine::Renderer>();
        popUp->value = Text("Value");
        popUp->btnBuy = Widget<Game::BasicButton>("Buy");
        popUp->btnClose = Widget<Game::BasicButton>("Close");
        popUp->Setup();
        return popUp;
    }
    // Asks the shared instance, so Setup must have run: that is what puts the pop-up into inst.
    // Before it the pointer is null after Reset.
    static bool Open() { return BuyTournament::inst->get_gameObject()->get_activeSelf(); }
};

TEST_F(BuyTournamentTest, TheBodyWidensOnlyAcrossByTheScreensShape)
{
    ScreenSize(1136, 640);
    // 640 / 1136 = 0.563, divided by 0.667 gives 0.845, so x goes from 2 to about 1.69 while y
    // keeps its 3. On the upright 768 x 1024 screen below x stays at 2.
    EXPECT_NEAR(PopUp()->scale.x, 2.0f * (640.0f / 1136.0f) / 0.6666667f, 1e-5);
    EXPECT_FLOAT_EQ(BuyTournament::inst->scale.y, 3.0f);
    ScreenSize(768, 1024);
    EXPECT_FLOAT_EQ(PopUp()->scale.x, 2.0f);
}

TEST_F(BuyTournamentTest, TheCupsScreenSetsTheHubsPopUpUpOnce)
{
    ScreenSize(1136, 640);
    BuyTournament* popUp = PopUp();
    BuyTournament::inst = nullptr;
    // PopUp has already run Setup once and changed the width. Clearing inst and restoring the
    // scale makes the pop-up look untouched, so the set-up seen below is the one made by the cups
    // screen.
    popUp->center->set_localScale(Vector3{2.0f, 3.0f, 1.0f});
    auto* hub = AddScript<Game::IM>(Make("Hub", Vector3f(0, 0, 0)));
    hub->buyTournament = popUp;
    Game::IM::Manager = hub;
    auto* cups = Widget<CupsManager>("Cups");
    // An empty array of cups is enough, as the test is about the hub's pop-up, and Setup then has
    // no frames to fill.
    cups->Cup = brevix::NewArray<Game::CupData*>(0);
    cups->Setup();
    cups->Setup();
    EXPECT_EQ(BuyTournament::inst, popUp);
    // A second pass over the same body would multiply by 0.845 again and end near 1.43 instead of
    // 1.69. The shared instance is what the second Setup can recognise.
    EXPECT_NEAR(popUp->center->get_localScale().x, 2.0f * (640.0f / 1136.0f) / 0.6666667f, 1e-5) << "widened once";
}

TEST_F(BuyTournamentTest, APaidUnlockTakesTheDiamondsAndClosesWhileShortOfThemItStays)
{
    BuyTournament* popUp = PopUp();
    CupFrame* frame = Frame("T1");
    frame->priceToPlay = 30;
    auto* picture = brevix::New<OrmelEngine::Texture2D>();
    // A picture twice as wide as high. Its renderer is scaled to the same shape, 2 by 1, so that
    // it is not stretched.
    picture->ctor_size(250, 125);
    BuyTournament::Show(frame, picture);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(SwipeCupControl::BlockSwipe);
    const Vector3 pictureScale = popUp->imageTournament->get_transform()->get_localScale();
    EXPECT_FLOAT_EQ(pictureScale.x, 2.0f);
    EXPECT_FLOAT_EQ(pictureScale.y, 1.0f);
    EXPECT_EQ(U(popUp->value->get_text()), "30");

    // One diamond less than the price of 30. The refusal sends message 2, takes nothing and does
    // not start the timed close, which the 2 s wait would otherwise reveal.
    Game::Money::set_GameDiamonds(29);
    Click(popUp->btnBuy);
    EXPECT_EQ(HubMessages::Heard(), (std::vector<int>{2}));
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 29);
    RunFor(2.0, 0.05);
    EXPECT_TRUE(Open()) << "short of diamonds the pop-up stays";

    // A price that is not a number buys nothing.
    popUp->value->set_text(T("3O"));
    // With 100 diamonds the purchase could be paid, so it is the letter O in the label that stops
    // it. The price charged is the one read from this text, which is why it must read as a number
    // in full.
    Game::Money::set_GameDiamonds(100);
    Click(popUp->btnBuy);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 100);
    EXPECT_TRUE(Logged("The tournament's price does not read; nothing is bought"));

    popUp->value->set_text(T("30"));
    Click(popUp->btnBuy);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 70);
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(T("T1-Unlocked"), 0), 1);
    // The list still holds just the 2 from the shortage and the 0 of this purchase: the label that
    // did not read was logged but sent no message.
    EXPECT_EQ(HubMessages::Heard(), (std::vector<int>{2, 0}));
    // At 1.4 s the close is not yet due. The further 0.5 s reach 1.9 s, past the 1.5 s wait plus
    // the 0.25 s of shrinking.
    RunFor(1.4, 0.05);
    EXPECT_TRUE(Open());
    RunFor(0.5, 0.05);
    EXPECT_FALSE(Open()) << "closed 1.5 s after the purchase, 0.25 s to shrink";
    EXPECT_FALSE(SwipeCupControl::BlockSwipe);
}

TEST_F(BuyTournamentTest, ASecondBuyTapChargesNothingAndTheFrameIsPaidAndAFrameWithoutItsCupSellsNothing)
{
    BuyTournament* popUp = PopUp();
    CupFrame* frame = Frame("T2");
    frame->priceToPlay = 30;
    // Lets the race button through its first check, so that the later OnTrack call could charge if
    // the frame were not marked as paid.
    Game::CupsManager::CanPlayTournament = true;
    BuyTournament::Show(frame, nullptr);
    Game::Money::set_GameDiamonds(100);
    Click(popUp->btnBuy);
    RunFor(0.5, 0.05);
    // Half a second after the purchase the pop-up is still open, waiting for its 1.5 s, and 70
    // diamonds are left. The second tap could thus be paid for and has to be refused on other
    // grounds.
    Click(popUp->btnBuy);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 70) << "charged once, not 100, 70, 40";
    EXPECT_EQ(HubMessages::Heard(), (std::vector<int>{0}));
    // The purchase marks the frame itself as well as the saved key. Without that the frame would
    // show its price until the next Setup, and its button could ask for the money again.
    EXPECT_TRUE(frame->paidToPlayCurrent);
    EXPECT_FALSE(frame->PriceToPlay->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    // The frame's race button then takes nothing more.
    frame->OnTrack();
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 70);
    RunFor(2.0, 0.05);
    EXPECT_FALSE(Open());

    // Opened again for the same, paid frame: nothing to sell.
    BuyTournament::Show(frame, nullptr);
    Click(popUp->btnBuy);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 70);
    EXPECT_TRUE(Logged("The tournament is already paid; nothing is bought"));
    // A frame without its cup: checked before anything is taken.
    CupFrame* empty = Frame("T3");
    // The price of 30 is covered by the 70 left, so the missing cup is the one reason to refuse.
    // It must be noticed before the payment, as there would be no id to save the unlock under.
    empty->priceToPlay = 30;
    empty->Data = nullptr;
    BuyTournament::Show(empty, nullptr);
    Click(popUp->btnBuy);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 70);
    EXPECT_TRUE(Logged("The unlock pop-up has no tournament; nothing is bought"));
}

TEST_F(BuyTournamentTest, TwoCloseTapsScheduleOneEnd)
{
    BuyTournament* popUp = PopUp();
    BuyTournament::Show(Frame("T0"), nullptr);
    Click(popUp->btnClose);
    RunFor(0.1, 0.05);
    Click(popUp->btnClose);
    // The clock stands at 0.3 s after the first tap. The shrinking takes 0.25 s, so the first
    // tap's end has passed, while one restarted by the second tap would come at 0.35 s.
    RunFor(0.2, 0.05);
    EXPECT_FALSE(Open()) << "the first tap's end, not pushed back by the second";
    EXPECT_FALSE(SwipeCupControl::BlockSwipe);
    // No second call may be left waiting, or it would run later and could close a pop-up opened
    // again in the meantime.
    EXPECT_FALSE(popUp->IsInvoking(T("Die")));
}

// ---- Cup end ---------------------------------------------------------------------------------

class CupFinishTest : public CupFrameTest
{
protected:
    CupFinish* PopUp()
    {
        auto* finish = Widget<CupFinish>("CupEnd");
        finish->reclaimButton = Widget<Game::BasicButton>("Claim");
        finish->center = Script(Make("Center", Vector3f(0, 0, 0)))->get_transform();
        finish->cupSprite =
            Script(Make("Cup", Vector3f(0, 0, 0), {kClassSpriteRenderer}))->GetComponent<OrmelEngine::SpriteRenderer>();
        finish->wonDescription = Text("Won");
        // Six separate sprites, so that a test can tell by identity which cup was chosen. They are
        // made on the native side, and their ids are noted in m_Made before the script objects are
        // handed to the pop-up.
        for (int i = 0; i < 6; ++i)
        {
            auto* made = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
            m_Made.push_back(made->GetInstanceID());
            (*finish->cups)[i] = static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(made));
        }
        finish->Setup();
        // The claim reports its credit through this banner. Its fields are filled before its
        // Setup, and the tests reach it afterwards through the static HPU.
        auto* banner = Widget<Game::HidePopUp>("Banner");
        banner->get_gameObject()->AddComponent<Game::ShowAndHideAnim>();
        banner->tx = Text("BannerText");
        auto icon = [&](const char* name) {
            return Script(Make(name, Vector3f(0, 0, 0), {kClassSpriteRenderer}))->GetComponent<OrmelEngine::SpriteRenderer>();
        };
        banner->loseCup = icon("LoseCup");
        banner->spell = icon("Spell");
        banner->batery = icon("Batery");
        banner->diamonds = icon("Diamonds");
        banner->cup = icon("CupIcon");
        banner->Setup();
        return finish;
    }
    // Builds the list that Show takes from tuples of id, series and place, in that order. The
    // order of the list is the order in which the rewards are claimed.
    static brevix::List<Game::CupFinishReward*>* Rewards(std::vector<std::tuple<const char*, int, int>> list)
    {
        auto* rewards = brevix::List<Game::CupFinishReward*>::Create();
        for (auto [id, serie, position] : list)
        {
            auto* reward = brevix::New<Game::CupFinishReward>();
            reward->id = T(id);
            reward->serie = serie;
            reward->position = position;
            rewards->Add(reward);
        }
        return rewards;
    }
    using Kind = fakeserver::FakeGameServer;
};

TEST_F(CupFinishTest, TheCreditFollowsThePlaceAndTheCupAndTextTheSerie)
{
    // The credit falls by ten per place, 100 - 10 x (place - 1), which gives 80 for the third and
    // 10 for the tenth. From there on it stays at 10, and places such as 0 or -5 get the same 10
    // instead of more than the winner.
    for (auto [place, credit] : {std::pair{1, 100}, std::pair{3, 80}, std::pair{10, 10}, std::pair{11, 10},
                                 std::pair{250, 10}, std::pair{0, 10}, std::pair{-5, 10}})
        EXPECT_EQ(CupFinish::Credit(place), credit) << place;
    CupFinish* finish = PopUp();
    // A winner gets the cup of the series, index serie - 1: series 5 shows cup 4 and series 2 cup
    // 1. A lower place, or a series without a cup such as 9 or 0, falls back to the last sprite,
    // index 5. For those unknown series the text is empty.
    const struct
    {
        int serie;
        int place;
        int cup;
        float scale;
        const char* key;
    } cases[] = {{5, 1, 4, 0.62f, "WonRetroWklyTourn"}, {2, 1, 1, 0.276f, "WonVDWklyTourn"},
                 {2, 4, 5, 0.62f, "RWVDWklyTourn"},     {9, 1, 5, 0.62f, ""},
                 {0, 1, 5, 0.62f, ""}};
    for (const auto& c : cases)
    {
        CupFinish::Show(Rewards({{"r", c.serie, c.place}}));
        EXPECT_EQ(finish->cupSprite->get_sprite(), (*finish->cups)[c.cup]) << c.serie << "/" << c.place;
        EXPECT_FLOAT_EQ(finish->cupSprite->get_transform()->get_localScale().x, c.scale) << c.serie << "/" << c.place;
        EXPECT_EQ(U(finish->wonDescription->get_text()), c.key) << "no entry: the key itself";
        EXPECT_TRUE(finish->get_gameObject()->get_activeSelf());
    }
}

TEST_F(CupFinishTest, EachClaimCreditsShowsTheNoticeAndMovesOnAndFiveFailuresSkipWithoutCredit)
{
    CupFinish* finish = PopUp();
    // The answers are used in order: the first reward takes this success, the second the five
    // failures, and the third gets the standing answer set after them.
    m_Fake.Queue(Kind::kReclaimReward, fakeserver::FakeAnswer::Body("{\"success\":true}"));
    for (int i = 0; i < 5; ++i)
        m_Fake.Queue(Kind::kReclaimReward, fakeserver::FakeAnswer::Body("{\"success\":false}"));
    m_Fake.Stand(Kind::kReclaimReward, fakeserver::FakeAnswer::Body("{\"success\":true}"));
    Game::Money::set_GameDiamonds(5);
    // The expected credits are 80 for place 3 and 10 for place 12. The 100 for place 1 must not
    // arrive, as that claim is the one that fails.
    CupFinish::Show(Rewards({{"r1", 1, 3}, {"r2", 2, 1}, {"r3", 4, 12}}));

    Click(finish->reclaimButton);
    EXPECT_TRUE(finish->reclaimButton->block);
    ASSERT_TRUE(RunUntil([&] { return finish->indexRewards == 1; }));
    // 5 + 80 = 85, credited after the server's answer. Until then the button stays blocked, so a
    // second tap cannot send the same claim again.
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 85);
    EXPECT_TRUE(Game::HidePopUp::HPU->diamonds->get_enabled()) << "the notice with the diamonds' icon";
    EXPECT_NE(U(Game::HidePopUp::HPU->tx->get_text()).find("80"), std::string::npos);
    EXPECT_FALSE(finish->reclaimButton->block);
    EXPECT_EQ(finish->currentReward->position, 1);

    // The second fails its first try and four retries: skipped without credit.
    Click(finish->reclaimButton);
    ASSERT_TRUE(RunUntil([&] { return finish->indexRewards == 2; }, 0.1)) << "each retry after its wait";
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 85);
    // One request for the first reward and five for the second, the first try plus four retries. A
    // sixth try would take the standing success and credit 100.
    EXPECT_EQ(m_Fake.RequestCount(), 6u);
    // The log gives the length of the reply instead of its text: {"success":false} has 17
    // characters.
    EXPECT_TRUE(Logged("Reclaim reward r2 fail! (a reply of 17 characters)"));

    Click(finish->reclaimButton);
    ASSERT_TRUE(RunUntil([&] { return !finish->get_gameObject()->get_activeSelf(); }));
    // 85 + 10 = 95. The skipped second reward did not stop the third, and after the last one the
    // pop-up closes itself.
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 95);
    std::vector<std::string> claimed;
    for (const fakeserver::FakeRequest& request : m_Fake.Requests())
        claimed.push_back(request.body);
    EXPECT_EQ(claimed.front(), "rewardId=r1");
    EXPECT_EQ(claimed.back(), "rewardId=r3");
    // Both handlers are static, so the pop-up has to take its own off when it is done. Left in
    // place, they would be called for a later claim by a pop-up that has finished.
    EXPECT_EQ(Game::Web::ReclaimRewardSuccess, nullptr);
    EXPECT_EQ(Game::Web::ReclaimRewardFail, nullptr);
}
} // namespace cupframetest
} // namespace onlinetest
