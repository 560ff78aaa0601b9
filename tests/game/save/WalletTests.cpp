// The wallet: fresh balances and headers, the clamp, the cloud-first reads with their cap, the
// doubling flags and the big-bank achievement reported once.
#include <string>
#include <vector>

#include "game/online/GameCenterController.h"
#include "game/save/Money.h"
#include "tests/game/save/SaveTestSupport.h"

namespace savetest
{
namespace wallettest
{
using Game::CryptoPlayerPrefs;
using Game::GameCenterAchievement;
using Game::GameCenterController;
using Game::Money;
using Game::SavedKeys;

// Drives the wallet through its setters and getters and looks at the results from three sides: the
// returned balance, the encrypted local store and the plug-in's recorded calls. Values that must
// not trigger the setter's side effects are written straight to CryptoPlayerPrefs, while
// set_GameMoney also runs the big-bank check. Cloud reads depend on the static `IsCloudSync`, and
// reports depend on a signed-in player and on `achievementList`.
int32_t Local(const char* key, int32_t fallback) { return CryptoPlayerPrefs::GetInt(S(key), fallback); }

// Picks the achievement reports out of all the recorded plug-in calls, in the order they were
// made. Resetting the plug-ins empties the record, so a test can look at one step at a time.
std::vector<std::string> Reports()
{
    std::vector<std::string> reports;
    for (const std::string& call : plugins::PluginCalls())
        if (call.rfind("service ReportAchievement", 0) == 0)
            reports.push_back(call);
    return reports;
}

class WalletTest : public SaveTest
{
protected:
    void TearDown() override
    {
        // The base fixture knows nothing of this static list; left set, it would let a later test
        // report an achievement it did not prepare.
        GameCenterController::achievementList = nullptr;
        SaveTest::TearDown();
    }
    // A signed-in player whose big-bank progress the service reports as `percent`.
    static void Reported(float percent)
    {
        // Both halves are needed for a report: a signed-in player and a list that contains the
        // big-bank entry to compare progress with.
        plugins::GameServiceSetPlayerAuthenticated(true);
        auto* list = brevix::List<GameCenterAchievement*>::Create();
        auto* entry = brevix::New<GameCenterAchievement>();
        entry->identifier = brevix::NewString(Money::kBigBank);
        entry->percentComplete = percent;
        list->Add(entry);
        GameCenterController::achievementList = list;
    }
};

TEST_F(WalletTest, AFreshInstallationHoldsAThousandCoinsAndFiftyDiamondsInSevenDigitHeaders)
{
    // Nothing has been written, so these are the getters' own defaults.
    EXPECT_EQ(1000, Money::get_GameMoney());
    EXPECT_EQ(50, Money::get_GameDiamonds());
    EXPECT_FALSE(Money::get_DoubleCoins());
    EXPECT_FALSE(Money::get_DoubleDiamonds());
    EXPECT_FALSE(Money::get_BigBankRevelated());
    EXPECT_EQ("0001000", U(Money::Header(Money::get_GameMoney())));
    EXPECT_EQ("0000050", U(Money::Header(Money::get_GameDiamonds())));
}

TEST_F(WalletTest, BalancesAreStoredAtMostAtTheMaximumAndNegativeHeadersKeepTheirSign)
{
    struct Case
    {
        // The limit works upwards only: 12345678 is cut to 9999999, while -5 is stored as it is
        // and its header puts the sign before seven digits.
        int32_t set, stored;
        const char* header;
    } cases[] = {{12345678, 9999999, "9999999"}, {9999999, 9999999, "9999999"}, {-5, -5, "-0000005"}, {0, 0, "0000000"}};
    for (const Case& c : cases)
    {
        Money::set_GameMoney(c.set);
        Money::set_GameDiamonds(c.set);
        // Read from the store itself with a fallback of 1, which no case stores, so a setter that
        // wrote nothing would be noticed.
        EXPECT_EQ(c.stored, Local("Money", 1)) << c.set;
        EXPECT_EQ(c.stored, Local("Diamonds", 1)) << c.set;
        EXPECT_EQ(c.header, U(Money::Header(Money::get_GameMoney()))) << c.set;
    }
    // This number has no positive counterpart in 32 bits, so a header built by simply negating it
    // would overflow. It also shows that ten digits are not cut down to seven.
    EXPECT_EQ("-2147483648", U(Money::Header(INT32_MIN)));
}

TEST_F(WalletTest, WhileSyncingTheLargerBalanceIsReadCappedAndTheLocalValueStays)
{
    CryptoPlayerPrefs::SetInt(S("Money"), 1800);
    plugins::CloudSetInt("Money", 2500);
    EXPECT_EQ(1800, Money::get_GameMoney()) << "not syncing: the cloud is not consulted";
    SavedKeys::IsCloudSync = true;
    EXPECT_EQ(2500, Money::get_GameMoney());
    // Reading the larger cloud balance did not copy it into the local store.
    EXPECT_EQ(1800, Local("Money", 0));
    // Now the cloud holds less than the local 1800, so the local balance wins although syncing is
    // still on.
    plugins::CloudSetInt("Money", 1500);
    EXPECT_EQ(1800, Money::get_GameMoney());
    plugins::CloudSetInt("Diamonds", 2147483647);
    EXPECT_EQ(9999999, Money::get_GameDiamonds()) << "a cloud balance counts at most the maximum";
    // No diamonds were saved locally, so the fallback comes back; the capped cloud balance would
    // show here had the read stored it.
    EXPECT_EQ(50, Local("Diamonds", 50));
    // A setter writes both stores.
    Money::set_GameDiamonds(70);
    EXPECT_EQ(70, plugins::CloudIntForKey("Diamonds"));
}

TEST_F(WalletTest, WhileSyncingTheDoublingFlagsFollowTheCloudAlone)
{
    // Both flags are on locally, so any "off" read below must come from the cloud's answer.
    CryptoPlayerPrefs::SetInt(S("DoubleCoins"), 1);
    CryptoPlayerPrefs::SetInt(S("DoubleDiamonds"), 1);
    EXPECT_TRUE(Money::get_DoubleCoins());
    SavedKeys::IsCloudSync = true;
    // Unlike a balance, a flag does not fall back to the local value when the cloud lacks the key.
    EXPECT_FALSE(Money::get_DoubleCoins()) << "absent in the cloud reads as off";
    plugins::CloudSetInt("DoubleDiamonds", 1);
    EXPECT_TRUE(Money::get_DoubleDiamonds());
    plugins::CloudSetInt("DoubleDiamonds", 2);
    EXPECT_FALSE(Money::get_DoubleDiamonds()) << "only 1 doubles";
}

TEST_F(WalletTest, TheBigBankIsReportedAboveTheServicesProgressAndOnceComplete)
{
    // Written around the setter, so that the check runs only when it is called by hand in the next
    // line.
    CryptoPlayerPrefs::SetInt(S("Money"), 3500);
    Money::MoneyAchievement();
    EXPECT_TRUE(Reports().empty()) << "nobody signed in";
    Reported(20);
    Money::MoneyAchievement();
    // One percent stands for a hundred coins: 3500 / 100 = 35, which is above the 20 the service
    // already has.
    EXPECT_EQ(std::vector<std::string>{"service ReportAchievement com.tressvik.wobbet.bigbank 35"}, Reports());
    EXPECT_FALSE(Money::get_BigBankRevelated());
    plugins::ResetPlugins();
    Reported(20);
    // The setter runs the check by itself. 25000 coins would make 250 percent, and the report is
    // held at 100, which also sets the saved flag.
    Money::set_GameMoney(25000);
    EXPECT_EQ(std::vector<std::string>{"service ReportAchievement com.tressvik.wobbet.bigbank 100"}, Reports());
    EXPECT_TRUE(Money::get_BigBankRevelated());
    EXPECT_EQ(25000, Money::get_GameMoney());
    plugins::ResetPlugins();
    // The service is again said to stand at 20, so a report would be due if the saved flag did not
    // hold it back.
    Reported(20);
    Money::set_GameMoney(26000);
    EXPECT_TRUE(Reports().empty()) << "never again";
}

TEST_F(WalletTest, NothingIsReportedAtZeroCoinsOrWithoutTheServicesList)
{
    // Zero coins make zero percent, which is not above the service's zero.
    Reported(0);
    Money::set_GameMoney(0);
    EXPECT_TRUE(Reports().empty());
    // The player stays signed in; only the list changes, so its missing entry is what stops the
    // report.
    GameCenterController::achievementList = brevix::List<GameCenterAchievement*>::Create();
    Money::set_GameMoney(5000);
    EXPECT_TRUE(Reports().empty()) << "an empty list";
    Reported(100);
    // 9000 coins come to 90 percent, below the 100 the service holds, so progress is not reported
    // backwards.
    Money::set_GameMoney(9000);
    EXPECT_TRUE(Reports().empty()) << "already complete at the service";
}
} // namespace wallettest
} // namespace savetest
