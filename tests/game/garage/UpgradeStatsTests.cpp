// The stat points with the cloud rule and their prices and levels; the main menu's stat screen:
// its bars, prices and labels at set-up, the purchase animation of a segment earned, of a level
// completed and of the last point, the buttons locked while it runs and at the top, the error
// of a broken bar; and the diamond purchase pop-up.
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/UIManager.h"
#include "game/garage/PurchaseUpgrade.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "game/save/SavedKeys.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "platform/plugins/Plugins.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace upgradestats
{
using Game::CryptoPlayerPrefs;
using Game::UpgradeStats;
using ormel::support::RunFor;
using OrmelEngine::Transform;
using Stat = Game::UpgradeStats::Upgrade;

// Holds what the tests of the stat screen share. StatScreen builds a fresh screen into m_Screen
// and its parts into m_Rows, where index 0 is Acc, 1 is Speed and 2 is Turbo. The tests then drive
// the screen through its click methods or through the static PurchaseStatSuccess event, and read
// the labels and segments back.
class UpgradeStatsTest : public GarageTest
{
protected:
    // The parts of one stat's row that the tests look at. The badge, level label and list hang
    // under row, and the price label under the badge, so moving or scaling row carries them along.
    struct Row
    {
        Transform* row;
        Transform* badge;
        Transform* list;
        Game::UILabel* price;
        Game::UILabel* level;
    };

    // The stat screen as the main menu lays it out: per stat a row (with its mover) holding the
    // price badge with its label and diamond, the level label and a bar of three segments.
    UpgradeStats* StatScreen()
    {
        m_Screen = Widget<UpgradeStats>("Stats");
        // The sizes are picked so that the price icon comes out whole: 55 / 2.75 = 20 and 44 /
        // 2.75 = 16. The three stat icons are 40 square for the same reason, as 40 x 1.25 = 50.
        m_Screen->iconDiamond = NewSprite(55, 44);
        m_Screen->iconAcc = NewSprite(40, 40);
        m_Screen->iconSpeed = NewSprite(40, 40);
        m_Screen->iconTurbo = NewSprite(40, 40);
        m_Screen->statsShine = Script(Make("Shine", Vector3f(0, 0, 0)));
        m_Screen->pUpgrade = PurchasePopUp();
        const char* names[] = {"Acc", "Speed", "Turbo"};
        for (int i = 0; i < 3; ++i)
        {
            Row& row = m_Rows[i];
            // The rows start at heights 1, 2 and 3, so the turbo row begins at 3, far from the
            // -0.15 that the test of the last point expects after the move.
            row.row = Node(std::string("Row") + names[i], nullptr, Vector3f(0, 1.0f + (float)i, 0));
            // The mover's own position is filled by hand with the row's starting place. The test
            // of the last point checks that it changes together with the row.
            row.row->get_gameObject()->AddComponent<Game::ShowAndHide>()->oPos = row.row->get_position();
            row.badge = Node(std::string("Badge") + names[i], row.row);
            row.price = Widget<Game::UILabel>(std::string("txPrice") + names[i], row.badge);
            row.level = Widget<Game::UILabel>(std::string("txLevel") + names[i], row.row);
            row.list = Node(std::string("grd") + names[i] + "Points", row.row);
            // Lit and the tests reach a segment by its child index, so the order of creation here
            // is the order of the digits in a string such as "110".
            for (int k = 0; k < 3; ++k)
                Widget<Game::UI2DSprite>("Segment" + std::to_string(k), row.list);
            // The diamond hangs under the badge beside the price label, so both disappear with the
            // badge when it is switched off at 16 points.
            auto* diamond = Widget<Game::UI2DSprite>(std::string("iconPrice") + names[i], row.badge);
            (i == 0 ? m_Screen->iconPriceAcc : i == 1 ? m_Screen->iconPriceSpeed : m_Screen->iconPriceTurbo) = diamond;
        }
        m_Screen->txPriceAcc = m_Rows[0].price, m_Screen->txLevelAcc = m_Rows[0].level, m_Screen->listAcc = m_Rows[0].list;
        m_Screen->txPriceSpeed = m_Rows[1].price, m_Screen->txLevelSpeed = m_Rows[1].level;
        m_Screen->listSpeed = m_Rows[1].list;
        m_Screen->txPriceTurbo = m_Rows[2].price, m_Screen->txLevelTurbo = m_Rows[2].level;
        m_Screen->listTurbo = m_Rows[2].list;
        return m_Screen;
    }
    // Builds the pop-up that the stat buttons open. The coin sprite (64 x 32) and the diamond
    // sprite (100 x 50) differ in size, so the width of the money icon shows which of them was
    // used: 100 / 2.7 gives 37, while the coin would give 23.
    Game::PurchaseUpgrade* PurchasePopUp()
    {
        Ormel::GameObject* object = Make("Purchase", Vector3f(0, 0, 0));
        auto* popUp = AddScript<Game::UIPopUp>(object);
        popUp->Center = Node("PurchaseCenter");
        popUp->Setup(0.0f);
        auto* purchase = AddScript<Game::PurchaseUpgrade>(object);
        purchase->popUp = popUp;
        purchase->sprtCoin = NewSprite(64, 32);
        purchase->sprtDiamond = NewSprite(100, 50);
        purchase->iconMoney = Widget<Game::UI2DSprite>("PurchaseMoney");
        purchase->iconUpgrade = Widget<Game::UI2DSprite>("PurchaseIcon");
        purchase->txUpgradePrice = Widget<Game::UILabel>("PurchasePrice");
        // Switched off as the last step, because PurchaseShown reads this flag: a pop-up left
        // active would look opened before a button was clicked.
        object->SetActive(false);
        return purchase;
    }
    // "1" for a lit segment, "0" for a dark one.
    static std::string Lit(Transform* list)
    {
        std::string lit;
        for (int32_t i = 0; i < list->get_childCount(); ++i)
            lit += list->GetChild(i)->GetComponent<Game::UI2DSprite>()->get_enabled() ? "1" : "0";
        return lit;
    }
    // Writes the local value alone and leaves the cloud untouched. The key is the stored name,
    // which for the Acc stat is "Acceleration".
    static void Save(const char* key, int32_t points) { CryptoPlayerPrefs::SetInt(S(key), points); }
    bool PurchaseShown() { return m_Screen->pUpgrade->get_gameObject()->get_activeSelf(); }

    UpgradeStats* m_Screen = nullptr;
    Row m_Rows[3] = {};
};

TEST_F(UpgradeStatsTest, PointsReadTheLargerSynchronisedCloudValueAndStayBetweenOneAndSixteen)
{
    struct Case
    {
        const char* what;
        // The marker for a missing value must differ from the stored values under test, which
        // include 0 and -5. It is also the default passed to GetInt below, so for an unsaved key
        // the read returns -100 and equals local.
        int local; // -100: nothing saved
        int cloud; // -100: not in the cloud
        bool sync;
        int expected;
    };
    const Case cases[] = {
        {"a fresh install", -100, -100, true, 1},
        {"the cloud holds more", 4, 9, true, 9},
        {"the local value holds more", 9, 4, true, 9},
        {"the cloud above the top", -100, 20, true, 16},
        {"the cloud not synchronised", 4, 9, false, 4},
        {"a stored value above the top", 30, -100, false, 16},
        {"a stored 0", 0, -100, false, 1},
        {"a stored negative value", -5, -100, false, 1},
    };
    for (const Case& c : cases)
    {
        Reset();
        // Removes the local value of the case before. Without it "the cloud above the top", which
        // saves nothing locally, would run with the 9 left by the case above it.
        OrmelEngine::PlayerPrefs::DeleteAll();
        Game::SavedKeys::IsCloudSync = c.sync;
        if (c.local != -100)
            Save("Speed", c.local);
        if (c.cloud != -100)
            plugins::CloudSetInt("Speed", c.cloud);
        EXPECT_EQ(UpgradeStats::get_statSpeed(), c.expected) << c.what;
        // The limits apply to the value handed out, not to the stored one: a saved 30 reads as 16
        // and a saved -5 as 1, yet both stay in the store as they were. A larger cloud value is
        // not copied down either.
        EXPECT_EQ(CryptoPlayerPrefs::GetInt(S("Speed"), -100), c.local) << c.what << ": a read writes nothing";
    }
    // The last case left synchronising off. It is turned on so that the setter also writes to the
    // cloud, where 20 must arrive as 16, just as it does locally.
    Game::SavedKeys::IsCloudSync = true;
    UpgradeStats::set_statTurbo(20);
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S("Turbo")), 16);
    EXPECT_EQ(plugins::CloudIntForKey("Turbo"), 16);
    UpgradeStats::set_statAcc(5);
    EXPECT_EQ(UpgradeStats::get_statAcc(), 5);
}

TEST_F(UpgradeStatsTest, PricesAndLevelsFollowThePoints)
{
    // Entry points - 1 is the cost of the next point for a player who has that many: at 1 point
    // the second costs 3, and at 15 the last costs 180. At 16 nothing is left to sell, hence the
    // 0.
    const int prices[] = {3, 5, 15, 20, 35, 54, 63, 72, 81, 90, 108, 126, 144, 162, 180, 0};
    // A level spans three points, (points - 1) / 3 + 1: 3 points give 1 and 4 give 2. The top is
    // the exception, since 16 would give 6 by that rule but stays at 5.
    const int levels[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5};
    for (int points = 1; points <= 16; ++points)
    {
        EXPECT_EQ(UpgradeStats::PriceOf(points), prices[points - 1]) << points;
        EXPECT_EQ(UpgradeStats::LevelOf(points), levels[points - 1]) << points;
    }
    // Out of range both results are 0. The price alone cannot tell 17 from 16, as both cost 0, but
    // the level can: 0 against 5.
    for (int outside : {0, -1, 17})
    {
        EXPECT_EQ(UpgradeStats::PriceOf(outside), 0) << outside;
        EXPECT_EQ(UpgradeStats::LevelOf(outside), 0) << outside;
    }
}

TEST_F(UpgradeStatsTest, AFreshScreenShowsLevelOneEmptyBarsAndPriceThreeAndItsButtonOpensThePurchase)
{
    UpgradeStats* screen = StatScreen();
    screen->Setup();
    for (const Row& row : m_Rows)
    {
        EXPECT_EQ(U(row.level->get_text()), "1");
        EXPECT_EQ(U(row.price->get_text()), "3");
        EXPECT_EQ(Lit(row.list), "000");
    }
    EXPECT_EQ(screen->iconPriceSpeed->get_width(), 20) << "55 / 2.75";
    EXPECT_EQ(screen->iconPriceSpeed->get_height(), 16) << "44 / 2.75";

    screen->OnClickSpeed();
    Game::PurchaseUpgrade* purchase = screen->pUpgrade;
    EXPECT_TRUE(PurchaseShown());
    EXPECT_EQ(U(purchase->txUpgradePrice->get_text()), "3");
    EXPECT_EQ(purchase->upgrade, Stat::Speed);
    EXPECT_TRUE(purchase->InDiamonds);
    // Both sizes are cut, not rounded. The height shows it: 50 / 2.7 is 18.5, which rounding would
    // turn into 19.
    EXPECT_EQ(purchase->iconMoney->get_width(), 37) << "100 / 2.7, truncated";
    EXPECT_EQ(purchase->iconMoney->get_height(), 18);
    EXPECT_EQ(purchase->iconUpgrade->get_width(), 50) << "40 x 1.25";
}

TEST_F(UpgradeStatsTest, BuyingTheFourthPointCompletesLevelOneAndThenEmptiesTheBar)
{
    Save("Speed", 3);
    Game::SavedKeys::IsCloudSync = true;
    UpgradeStats* screen = StatScreen();
    screen->Setup();
    Row& speed = m_Rows[1];
    // Within a level the bar lights (points - 1) % 3 segments: 3 points light two, 4 light none
    // and 5 light one.
    EXPECT_EQ(Lit(speed.list), "110");
    EXPECT_EQ(U(speed.price->get_text()), "15");

    // Raising the event stands for a purchase already paid, so no diamonds are involved. The
    // screen answers by storing the point and changing the price at once, while the bar and level
    // follow through the animation.
    Game::Raise(UpgradeStats::PurchaseStatSuccess, Stat::Speed);
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S("Speed")), 4);
    EXPECT_EQ(plugins::CloudIntForKey("Speed"), 4);
    EXPECT_EQ(U(speed.price->get_text()), "20");
    EXPECT_EQ(U(speed.level->get_text()), "1") << "the level changes when the animation says so";
    Game::UI2DSprite* last = speed.list->GetChild(2)->GetComponent<Game::UI2DSprite>();
    EXPECT_TRUE(last->get_enabled()) << "the segment that completes the level fills";
    RunFor(0.5);
    screen->OnClickAcc();
    EXPECT_FALSE(PurchaseShown()) << "the buttons wait for the animation";
    // 2.4 s have now passed since the purchase. The fill began at 2 s and takes 0.5 s, so it is
    // about four fifths done, clearly between the two limits checked.
    RunFor(1.9);
    EXPECT_GT(last->get_fillAmount(), 0.0f);
    EXPECT_LT(last->get_fillAmount(), 1.0f) << "it fills over 0.5 s after 2 s";
    // Brings the clock to 2.7 s, past the end of the fill at 2.5 s and inside the punch of the
    // whole bar.
    RunFor(0.3);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Tween::LeanTween::isTweening(speed.list->GetChild(k)->get_gameObject())) << "all three punch " << k;
    RunFor(1.5);
    EXPECT_EQ(U(speed.level->get_text()), "2");
    EXPECT_EQ(Lit(speed.list), "000") << "the new level starts empty";
    screen->OnClickAcc();
    EXPECT_TRUE(PurchaseShown()) << "unlocked again";
}

TEST_F(UpgradeStatsTest, BuyingTheFifthPointLightsTheFirstSegmentAndKeepsLevelTwo)
{
    Save("Acceleration", 4);
    UpgradeStats* screen = StatScreen();
    screen->Setup();
    Row& acc = m_Rows[0];
    EXPECT_EQ(U(acc.level->get_text()), "2");
    EXPECT_EQ(Lit(acc.list), "000");
    // The step from 4 to 5 stays inside level two, so unlike the fourth point it must neither
    // raise the level nor empty the bar. The first segment simply remains lit.
    Game::Raise(UpgradeStats::PurchaseStatSuccess, Stat::Acc);
    RunFor(4.0);
    EXPECT_EQ(Lit(acc.list), "100");
    EXPECT_FLOAT_EQ(acc.list->GetChild(0)->GetComponent<Game::UI2DSprite>()->get_fillAmount(), 1.0f);
    EXPECT_EQ(U(acc.level->get_text()), "2");
    EXPECT_EQ(U(acc.price->get_text()), "35");
    EXPECT_EQ(UpgradeStats::get_statAcc(), 5);
    EXPECT_FALSE(screen->LockedStats);
}

TEST_F(UpgradeStatsTest, TheLastPointShrinksTheBadgeAndLowersTheRowWhereAScreenOpenedAtTheTopStarts)
{
    Save("Turbo", 15);
    UpgradeStats* screen = StatScreen();
    screen->Setup();
    Row& turbo = m_Rows[2];
    EXPECT_EQ(Lit(turbo.list), "110");
    Game::Raise(UpgradeStats::PurchaseStatSuccess, Stat::Turbo);
    EXPECT_EQ(U(turbo.price->get_text()), "0");
    RunFor(4.0);
    // By the rule for the lower points, 16 would show an empty bar, (16 - 1) % 3 = 0. No further
    // level follows, so the completed bar stays lit instead.
    EXPECT_EQ(Lit(turbo.list), "111") << "the bar is full only at 16";
    EXPECT_NEAR(turbo.badge->get_localScale().x, 0.0f, 1e-4f) << "the badge shrank away";
    EXPECT_NEAR(turbo.row->get_position().y, -0.15f, 1e-4f);
    EXPECT_NEAR(turbo.row->get_localScale().x, 1.15f, 1e-4f);
    EXPECT_NEAR(turbo.row->GetComponent<Game::ShowAndHide>()->oPos.y, -0.15f, 1e-4f);
    EXPECT_FALSE(screen->LockedStats);
    // The lock was just found released, so it is the 16 points that keep the pop-up closed here,
    // not a running animation.
    screen->OnClickTurbo();
    EXPECT_FALSE(PurchaseShown()) << "16 points sell nothing";

    // The next visit opens at the top as the animation left it.
    Reset();
    // Nothing is saved again, so the 16 points come from the purchase above. StatScreen refills
    // m_Rows with new objects, which means turbo and top now name the same new row.
    UpgradeStats* again = StatScreen();
    again->Setup();
    Row& top = m_Rows[2];
    EXPECT_EQ(Lit(top.list), "111");
    EXPECT_NEAR(top.row->get_position().y, -0.15f, 1e-4f);
    EXPECT_NEAR(top.row->get_localScale().y, 1.15f, 1e-4f);
    // The animation shrinks the badge to nothing, whereas a screen that opens at the top switches
    // its object off.
    EXPECT_FALSE(top.badge->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(top.level->get_text()), "5");
}

TEST_F(UpgradeStatsTest, ABarThatBreaksTheAnimationLogsTheErrorAndHidesThePurchase)
{
    UpgradeStats* screen = StatScreen();
    Transform* first = m_Rows[1].list->GetChild(0);
    // Going from 1 point to 2 lights the first segment, so this is the sprite that the purchase
    // needs. It is destroyed immediately, so it is already gone when Setup runs, and Setup has to
    // get through without it.
    OrmelEngine::Object::DestroyImmediate(first->GetComponent<Game::UI2DSprite>());
    screen->Setup();
    screen->OnClickSpeed();
    // Stops the test if the pop-up did not open, since the closing check that it is hidden would
    // then pass without proving anything.
    ASSERT_TRUE(PurchaseShown());
    LogRecorder log;
    Game::Raise(UpgradeStats::PurchaseStatSuccess, Stat::Speed);
    EXPECT_EQ(log.CountContaining("We have an error when try purchase an stat, money: 3 error is:"), 1) << log.Texts();
    RunFor(0.5);
    EXPECT_FALSE(PurchaseShown());
}

TEST_F(UpgradeStatsTest, ThePurchasePopUpRefusesTooFewDiamondsAndPaysAnEqualBalanceOnce)
{
    Messages();
    Game::UIManager* manager = HeaderManager();
    UpgradeStats* screen = StatScreen();
    screen->Setup();
    // One diamond below the price of 3. Together with the balance of exactly 3 further down, this
    // checks both sides of the limit.
    Game::Money::set_GameDiamonds(2);
    screen->OnClickSpeed();
    screen->pUpgrade->OnClickPurchase();
    EXPECT_EQ(MessageText(), "No enough diamonds to purchase this!");
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 2);
    EXPECT_EQ(UpgradeStats::get_statSpeed(), 1);
    RunFor(0.5);
    EXPECT_TRUE(PurchaseShown()) << "a refused purchase stays open";

    Game::Money::set_GameDiamonds(3);
    screen->pUpgrade->OnClickPurchase();
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 0);
    EXPECT_EQ(UpgradeStats::get_statSpeed(), 2) << "one point for one purchase";
    EXPECT_EQ(MessageText(), "Congratulations for your purchase!");
    EXPECT_EQ(U(manager->txUserDiamonds->get_text()), "0000000") << "the header was refreshed";
    // A second tap while it closes takes nothing and sells no second point.
    Game::Money::set_GameDiamonds(3);
    // The balance was filled up again first. With 0 diamonds the tap would be refused for lack of
    // money, and the guard against a second sale would go untested.
    screen->pUpgrade->OnClickPurchase();
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 3);
    EXPECT_EQ(UpgradeStats::get_statSpeed(), 2);
    RunFor(0.5);
    EXPECT_FALSE(PurchaseShown());
}
} // namespace upgradestats
} // namespace garagetest
