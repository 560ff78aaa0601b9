// The services of the rest of the game that the race's pick-ups and buttons use: the line
// breaker, the wallet and its achievement through the plug-ins and the localised entries.
#include <gtest/gtest.h>

#include "game/save/SavedKeys.h"
#include "game/framework/Localization.h"
#include "game/save/GhostPrefs.h"
#include "game/online/GameCenterController.h"
#include "game/save/Money.h"
#include "tests/game/race/PowerUpTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
using GameServicesTest = PowerUpTest;
} // namespace

TEST_F(GameServicesTest, TheLineBreakerFitsTextIntoLinesAndReversesThemForArabic)
{
    struct Case
    {
        const char* input;
        int32_t length;
        bool arabic;
        const char* output;
    };
    // The length is inclusive and a line feed already in the text starts a new line: at 5, "cd ef"
    // fits exactly and "gh" moves down, while "aaa bbb" would be 7 and splits. A word longer than
    // the limit stays whole, and a length of 0 breaks at no space. For Arabic the order of the
    // finished lines is reversed, not their letters.
    const Case cases[] = {
        {"aaa bbb ccc", 5, false, "aaa\nbbb\nccc"},
        {"aaa bbb ccc", 5, true, "ccc\nbbb\naaa"},
        {"abcdefghij", 4, false, "abcdefghij"},
        {"x\ny", 0, true, "y\nx"},
        {"short", 40, false, "short"},
        {"ab\ncd ef gh", 5, false, "ab\ncd ef\ngh"},
        {" leading space", 3, false, " leading\nspace"},
        {"ends with a line feed\n", 0, true, "\nends with a line feed"},
        {"", 10, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(brevix::ToUtf8(StringHelper::StringBreaker(Text(c.input), c.length, c.arabic)), c.output)
            << c.input << " / " << c.length;
    // A null text raises the script's null reference, unlike the empty text above, which comes
    // back empty.
    EXPECT_EQ(RaisedBy([] { StringHelper::StringBreaker(nullptr, 5, false); }), kNullReference);
}

TEST_F(GameServicesTest, TheWalletSavesToThePreferencesAndTheCloudAndReportsTheBankWhileSignedIn)
{
    SavedKeys::IsCloudSync = true;
    EXPECT_EQ(Money::get_GameMoney(), 1000);
    EXPECT_EQ(Money::get_GameDiamonds(), 50);
    Money::set_GameMoney(3500);
    Money::set_GameDiamonds(7);
    EXPECT_EQ(GhostPrefs::GetInt(Text("Money"), 0), 3500);
    EXPECT_EQ(GhostPrefs::GetInt(Text("Diamonds"), 0), 7);
    // The two checks in the log have different callers: setting the money runs the achievement
    // check itself, setting the diamonds does not, and the second check is this direct call.
    Money::MoneyAchievement();
    EXPECT_EQ(PluginWrites(), (Lines{"cloud SetInt Money 3500", "service IsPlayerAuthenticated",
                                     "cloud SetInt Diamonds 7", "service IsPlayerAuthenticated"}))
        << "nothing reported while nobody is signed in";
    plugins::ResetPlugins();
    plugins::GameServiceSetPlayerAuthenticated(true);
    // The service has delivered the achievements: the big bank at 0 %.
    auto* records = brevix::List<Game::GameCenterAchievement*>::Create();
    auto* bank = brevix::New<Game::GameCenterAchievement>();
    bank->identifier = brevix::NewString(Money::kBigBank);
    records->Add(bank);
    Game::GameCenterController::achievementList = records;
    // With 3500 in the wallet the report is 35, and 25000 is held at 100. That second report comes
    // from set_GameMoney, so the explicit call after it only asks for the sign-in.
    Money::MoneyAchievement();
    Money::set_GameMoney(25000);
    Money::MoneyAchievement();
    Money::set_GameMoney(-5);
    Money::MoneyAchievement();
    // The list is static, so it is cleared before the test ends and no later test finds this
    // record.
    Game::GameCenterController::achievementList = nullptr;
    // Complete at 100: reported once, never again.
    EXPECT_EQ(PluginWrites(),
              (Lines{"service IsPlayerAuthenticated", "service ReportAchievement com.tressvik.wobbet.bigbank 35",
                     "cloud SetInt Money 25000", "service IsPlayerAuthenticated",
                     "service ReportAchievement com.tressvik.wobbet.bigbank 100", "service IsPlayerAuthenticated",
                     "cloud SetInt Money -5", "service IsPlayerAuthenticated", "service IsPlayerAuthenticated"}));
}

TEST_F(GameServicesTest, TheLocalisedEntriesAnswerNothingForAMissingOrAbsentKey)
{
    // Both a null key and an unknown one answer null, with no exception.
    EXPECT_EQ(LocalizationManager::GetText(nullptr), nullptr);
    EXPECT_EQ(LocalizationManager::GetText(Text("cong200")), nullptr);
}
} // namespace racetest
