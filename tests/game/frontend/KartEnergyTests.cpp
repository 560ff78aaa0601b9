// Kart energy in a small hub scene on a fixed clock: the first run, a repair that starts with
// its deadline, notification and marker, the countdown, a refill when the deadline has passed,
// the paid repair with too few and with enough diamonds, and damaged stored values; then the
// local notifications of both kinds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/ScriptBindings/Random.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Localization.h"
#include "game/frontend/KartEnergy.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/UIManager.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "game/save/NotificationsManager.h"
#include "platform/apple/LocalNotifications.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace kartenergytest
{
using brevix::DateTime;
using Game::CryptoPlayerPrefs;
using Game::HealthMoto;
using Game::LocalizationManager;
using ormel::support::RunFrame;
using L = OrmelEngine::SystemLanguage;

brevix::String* S(const std::u16string& text) { return brevix::NewString(text); }
// Null becomes "<null>", so an expectation on a text that was not set fails with a readable value
// instead of dereferencing null.
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

// 2026-12-20 12:00:00 UTC.
const int64_t kNoon = DateTime::Create(2026, 12, 20, 12, 0, 0, brevix::DateTimeKind::Utc).get_Ticks();
// A tick is 100 ns. The 40 minutes of a repair are 40 * 60 * kSecond = 24,000,000,000 ticks, more
// than 32 bits hold, hence the 64-bit type.
constexpr int64_t kSecond = 10000000;

// The user data's "notificationID" of every scheduled notification, in order.
std::vector<std::string> Scheduled()
{
    std::vector<std::string> ids;
    for (const apple::LocalNotification& n : apple::ScheduledLocalNotifications())
    {
        // A notification without a dictionary or without the key still yields an entry, so the
        // size of the list is the number of notifications scheduled and a stray one shows up in
        // the comparisons.
        std::string id = "<none>";
        if (n.userInfo && n.userInfo->kind == apple::PropertyListValue::Kind::Dictionary)
            for (const auto& [key, value] : n.userInfo->entries)
                if (key == "notificationID")
                    id = value.text;
        ids.push_back(id);
    }
    return ids;
}

// Seconds after the platform's reference date of a UTC time in ticks.
double Reference(int64_t ticks)
{
    // The difference is taken in whole ticks and only then divided as a double, so two moments a
    // second apart come out exactly 1.0 apart.
    return (ticks - DateTime::Create(2001, 1, 1, 0, 0, 0, brevix::DateTimeKind::Utc).get_Ticks()) / 1e7;
}

// The kart's state lives in statics and in the stored preferences, which outlive a test's objects.
// The fixture therefore resets them before and after a test, and stops the clock at noon so that
// deadlines and countdowns can be compared as exact text.
class KartEnergyTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        OrmelEngine::PlayerPrefs::DeleteAll();
        apple::LocalNotificationsReset();
        brevix::SetFixedClock(kNoon);
        LocalizationManager::inited = true;
        Clear();
    }
    void TearDown() override
    {
        Clear();
        brevix::ClearFixedClock();
        apple::LocalNotificationsReset();
        OrmelEngine::PlayerPrefs::DeleteAll();
        LocalizationManager::texts = nullptr;
        LocalizationManager::inited = false;
        LocalizationManager::lang = L::English;
        // NewSprite creates these objects directly, not through Make, so the fixture owns them and
        // has to delete them itself.
        for (Sprite* sprite : m_Sprites)
            DeleteObject(sprite);
        TouchTest::TearDown();
    }
    // Tests that skip this helper see the texts built into the code, such as "Restored Energy!". A
    // failed ASSERT_TRUE here leaves the helper but not the calling test.
    static void Strings(const char16_t* text)
    {
        LocalizationManager::lang = L::English;
        ASSERT_TRUE(LocalizationManager::ReadStrings(S(text), S(u"Test")));
    }
    // The hub's message pop-up, inactive, listening to the hub's event.
    Game::PopUpBasic* Messages()
    {
        auto* message = AddScript<Game::PopUpBasic>(Make("Message", Vector3f(0, 0, 0)));
        message->popupMessage = Text("MessageText");
        message->popupMessageShadow = Text("MessageShadow");
        message->back = Script(Make("Back", Vector3f(0, 0, 0), {kClassMeshRenderer}));
        message->popUpAnchor = Script(Make("Anchor", Vector3f(0, 0, 0)));
        message->SetUp();
        // Switched off only after SetUp, so a test that later finds it active knows that a message
        // was raised.
        message->get_gameObject()->SetActive(false);
        return message;
    }
    // Puts the statics back to a whole kart with no hub. Dropping IM::ShowPopUp also drops
    // handlers that belong to an earlier scene's objects. The test of damaged values calls this
    // between its cases too, because SetUp runs once per test.
    static void Clear()
    {
        HealthMoto::health = 5;
        HealthMoto::InReparation = false;
        Game::EnergyPopUp::energy = nullptr;
        Game::HidePopUp::HPU = nullptr;
        Game::IM::ShowPopUp = nullptr;
        Game::IM::Manager = nullptr;
    }
    OrmelEngine::Sprite* NewSprite()
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        m_Sprites.push_back(sprite);
        return static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(sprite));
    }
    // Five battery sprites at x = 0..4 under a container.
    OrmelEngine::Transform* Row(const std::string& name, float y)
    {
        // Cells are parented in order, so child i is battery i and stands at x = i. The marker and
        // arrow checks rely on this: with 4 batteries full, the one under repair is child 4 at x =
        // 4.
        OrmelEngine::Transform* row = Script(Make(name, Vector3f(0, y, 0)))->get_transform();
        for (int i = 0; i < 5; ++i)
        {
            OrmelEngine::GameObject* cell =
                Script(Make(name + std::to_string(i), Vector3f((float)i, y, 0), {kClassSpriteRenderer}));
            cell->get_transform()->SetParent(row);
            cell->GetComponent<OrmelEngine::SpriteRenderer>()->set_sprite(m_Empty);
        }
        return row;
    }
    OrmelEngine::TextMesh* Text(const std::string& name)
    {
        return Script(Make(name, Vector3f(0, 0, 0), {kClassTextMesh, kClassMeshRenderer}))
            ->GetComponent<OrmelEngine::TextMesh>();
    }
    // The hub's bar and its pop-up, the pop-up inactive and the bar's Start still to come.
    HealthMoto* Hub()
    {
        // A second call replaces both sprites, so FullBatteries then counts rightly for the newest
        // hub's rows only. They must exist before the calls to Row, which puts m_Empty into the
        // cells.
        m_Full = NewSprite();
        m_Empty = NewSprite();
        // Inactive while its fields are set, as a scene's pop-up is.
        Ormel::GameObject* holder = Make("EnergyPopUp", Vector3f(0, 0, 0));
        Script(holder)->SetActive(false);
        auto* popUp = AddScript<Game::EnergyPopUp>(holder);
        popUp->center = Script(Make("Center", Vector3f(0, 0, 0)));
        popUp->bg = Script(Make("Dim", Vector3f(0, 0, 0), {kClassMeshRenderer}));
        popUp->bateriesContainer = Row("PopUpBattery", 2);
        // x = 9 lies off the row's 0 to 4, so an arrow found at 4 must have been moved there.
        popUp->arrow = Script(Make("Arrow", Vector3f(9, 3, 1)))->get_transform();
        popUp->repairPrice = Text("Price");
        popUp->remainingTime = Text("Remaining");
        auto* banner = AddScript<Game::HidePopUp>(Make("Banner", Vector3f(0, 0, 0)));
        banner->get_gameObject()->AddComponent<Game::ShowAndHideAnim>();
        banner->tx = Text("BannerText");
        banner->Setup();
        auto* bar = AddScript<HealthMoto>(Make("Bar", Vector3f(0, 0, 0)));
        bar->FillBatery = m_Full;
        bar->bateriesContainer = Row("Battery", 0);
        // The three coordinates differ, so the test can tell that the marker moves along x alone:
        // from (9, 1, 2) to (4, 1, 2) at a health of 4.
        bar->mnuRepair = Script(Make("Marker", Vector3f(9, 1, 2)));
        bar->mnuRepair->SetActive(false);
        bar->txTime = Text("Time");
        bar->energyS = popUp;
        return bar;
    }
    // Compares script objects by identity and adds the result as 0 or 1. An empty cell holds
    // m_Empty and adds nothing.
    int FullBatteries(OrmelEngine::Transform* row) const
    {
        int full = 0;
        for (int i = 0; i < 5; ++i)
            full += row->GetChild(i)->GetComponent<OrmelEngine::SpriteRenderer>()->get_sprite() == m_Full;
        return full;
    }
    // "<absent>" keeps a missing key apart from one that stores an empty text, which one of the
    // damaged cases does.
    static std::string Stored(const char16_t* key)
    {
        return CryptoPlayerPrefs::HasKey(S(key)) ? U(CryptoPlayerPrefs::GetString(S(key), nullptr)) : "<absent>";
    }
    OrmelEngine::Sprite* m_Full = nullptr;
    OrmelEngine::Sprite* m_Empty = nullptr;
    std::vector<Sprite*> m_Sprites;
};

TEST_F(KartEnergyTest, AFirstRunIsFullWithNoRepairAndNoNotification)
{
    HealthMoto* bar = Hub();
    // One frame is enough to run the bar's Start and its first Update. With nothing stored, the
    // health stays at 5 and no deadline is written.
    RunFrame(0.02);
    EXPECT_EQ(5, HealthMoto::health);
    EXPECT_FALSE(HealthMoto::InReparation);
    EXPECT_EQ(5, FullBatteries(bar->bateriesContainer));
    EXPECT_FALSE(bar->mnuRepair->get_activeSelf());
    EXPECT_EQ("<absent>", Stored(u"RepairTime"));
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ("20", U(bar->energyS->repairPrice->get_text()));
}

TEST_F(KartEnergyTest, AtFourARepairStartsWithItsDeadlineNotificationMarkerAndCountdown)
{
    // Saved before the hub exists, because the bar takes up the stored health when it starts.
    HealthMoto::SaveHealth(4);
    HealthMoto* bar = Hub();
    RunFrame(0.02);
    EXPECT_TRUE(HealthMoto::InReparation);
    // The repair lasts 40 minutes however many batteries are missing: the damaged cases with a
    // health of 0 and 2 get the same 12:40 as the 4 here.
    EXPECT_EQ("2026-12-20T12:40:00Z", Stored(u"RepairTime"));
    // An ASSERT, since the next lines index the first notification.
    ASSERT_EQ(std::vector<std::string>{"Health"}, Scheduled());
    EXPECT_DOUBLE_EQ(Reference(kNoon + 40 * 60 * kSecond), *apple::ScheduledLocalNotifications()[0].fireDate);
    EXPECT_EQ("Restored Energy!", *apple::ScheduledLocalNotifications()[0].alertBody);
    EXPECT_TRUE(bar->mnuRepair->get_activeSelf());
    OrmelEngine::Vector3 marker = bar->mnuRepair->get_transform()->get_position();
    EXPECT_FLOAT_EQ(4.0f, marker.x) << "over the fifth battery";
    EXPECT_FLOAT_EQ(1.0f, marker.y);
    EXPECT_FLOAT_EQ(2.0f, marker.z);
    EXPECT_EQ(4, FullBatteries(bar->bateriesContainer));
    EXPECT_EQ(4, FullBatteries(bar->energyS->bateriesContainer));
    EXPECT_FLOAT_EQ(4.0f, bar->energyS->arrow->get_position().x);
    EXPECT_EQ("40:00", U(bar->txTime->get_text()));
    // The countdown follows the clock and not the frame time: the clock moves a whole second while
    // the frame lasts 0.02 s, and the text goes from 40:00 to 39:59.
    brevix::SetFixedClock(kNoon + kSecond);
    RunFrame(0.02);
    EXPECT_EQ("39:59", U(bar->txTime->get_text()));
    // The deadline read back at the next start, 30 minutes on and in another time zone, stays
    // where it was.
    HealthMoto::InReparation = false;
    // The clock stands at 12:30 and the stored deadline is 12:40, so 10:00 must remain. Clearing
    // InReparation first stands for a new process, where the static would start unset.
    brevix::SetFixedClock(kNoon + 30 * 60 * kSecond);
    const char* oldZone = getenv("TZ");
    // Copied because the setenv below may overwrite the buffer that getenv returned.
    std::string keptZone = oldZone != nullptr ? oldZone : "";
    // In this notation the minus sign means east of UTC. The countdown leaves out whole hours, so
    // a shift by full hours could go unnoticed, while one of 5:30 would turn 10:00 into 40:00.
    setenv("TZ", "XST-5:30", 1); // half an hour off: a shifted deadline would show
    tzset();
    HealthMoto* again = Hub();
    RunFrame(0.02);
    // The zone is process-wide and is restored before the checks. An unset TZ and an empty one
    // mean different zones, hence the two branches.
    if (oldZone != nullptr)
        setenv("TZ", keptZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ("10:00", U(again->txTime->get_text()));
    EXPECT_EQ(1u, Scheduled().size()) << "no second Health notification";
}

TEST_F(KartEnergyTest, ADeadlineAnHourAndTenMinutesAwayShowsOnlyTheMinutes)
{
    HealthMoto::SaveHealth(2);
    // 13:10 less 12:00 is 70 minutes, of which the text shows the minutes part, 10:00. The health
    // of 2 matters, since a full kart would not read the deadline.
    CryptoPlayerPrefs::SetString(S(u"RepairTime"), S(u"2026-12-20T13:10:00Z"));
    HealthMoto* bar = Hub();
    RunFrame(0.02);
    EXPECT_EQ("10:00", U(bar->txTime->get_text()));
    EXPECT_TRUE(Scheduled().empty()) << "a stored deadline schedules nothing";
}

TEST_F(KartEnergyTest, AnEmptyKartWhoseDeadlinePassedRefillsOnTheFirstFrame)
{
    Strings(u"<s id=\"EnergyAd\">Energy back</s>");
    HealthMoto::SaveHealth(0);
    // Ten minutes before the fixed noon, so the repair is already over when the bar starts.
    CryptoPlayerPrefs::SetString(S(u"RepairTime"), S(u"2026-12-20T11:50:00Z"));
    // Scheduled by hand, since a start with a stored deadline schedules nothing and the cancelling
    // would have nothing to remove.
    Game::NotificationsManager::CreateNotification(DateTime::get_UtcNow(), Game::Notification::Health);
    ASSERT_EQ(std::vector<std::string>{"Health"}, Scheduled());
    HealthMoto* bar = Hub();
    RunFrame(0.02);
    EXPECT_EQ(5, HealthMoto::health);
    EXPECT_FALSE(HealthMoto::InReparation);
    EXPECT_EQ(5, CryptoPlayerPrefs::GetInt(S(u"Health"), -1));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(0, CryptoPlayerPrefs::GetInt(S(u"InRepair"), -1));
    EXPECT_EQ("<absent>", Stored(u"RepairTime"));
    EXPECT_TRUE(Scheduled().empty()) << "the Health notification is cancelled";
    EXPECT_FALSE(bar->mnuRepair->get_activeSelf());
    EXPECT_EQ("Energy back", U(Game::HidePopUp::HPU->tx->get_text()));
    EXPECT_EQ(5, FullBatteries(bar->bateriesContainer));
}

TEST_F(KartEnergyTest, ThePaidRepairNeedsTwentyDiamondsAndRefillsAtOnce)
{
    HealthMoto::SaveHealth(4);
    HealthMoto* bar = Hub();
    Game::PopUpBasic* message = Messages();
    auto* hub = AddScript<Game::IM>(Make("Hub", Vector3f(0, 0, 0)));
    hub->diamonds = Text("Diamonds");
    Game::IM::Manager = hub;
    auto* repair = AddScript<Game::BasicButton>(Make("Repair", Vector3f(0, 0, 0)));
    // Assigned before the first frame, in which the bar attaches its handler to the button.
    bar->btnRepair = repair;
    RunFrame(0.02);
    // The repair control opens the pop-up, which copies the countdown.
    ASSERT_NE(repair->onClick, nullptr);
    repair->onClick->Invoke();
    RunFrame(0.3);
    EXPECT_TRUE(bar->energyS->get_gameObject()->get_activeSelf());
    EXPECT_EQ("40:00", U(bar->energyS->remainingTime->get_text()));
    // 19 and then 20 lie on either side of the price of 20. The refusal must leave both the
    // diamonds and the running repair alone.
    Game::Money::set_GameDiamonds(19);
    bar->energyS->Repair();
    EXPECT_TRUE(message->get_gameObject()->get_activeSelf());
    EXPECT_EQ("No enough diamonds\nto purchase this!", U(message->popupMessage->get_text())) << "code 2";
    EXPECT_EQ(19, Game::Money::get_GameDiamonds());
    EXPECT_EQ(4, HealthMoto::health);
    EXPECT_TRUE(HealthMoto::InReparation);
    Game::Money::set_GameDiamonds(20);
    bar->energyS->Repair();
    EXPECT_EQ("Congratulations for\nyour purchase!", U(message->popupMessage->get_text())) << "code 0";
    EXPECT_EQ(0, Game::Money::get_GameDiamonds());
    EXPECT_EQ("0000000", U(hub->diamonds->get_text()));
    EXPECT_EQ(5, HealthMoto::health);
    EXPECT_FALSE(HealthMoto::InReparation);
    // A second tap while it closes: the kart is whole, nothing is taken again.
    Game::Money::set_GameDiamonds(20);
    // No frame has run since the purchase, so the pop-up is still open. The 20 diamonds would pay
    // again, so what stops the second purchase is the full health.
    bar->energyS->Repair();
    EXPECT_EQ(20, Game::Money::get_GameDiamonds());
    RunFrame(0.3);
    EXPECT_FALSE(bar->energyS->get_gameObject()->get_activeSelf()) << "the pop-up closes after its 0.25 s";
}

TEST_F(KartEnergyTest, DamagedStoredValuesAreClampedOrStartANewRepairWithAnError)
{
    struct Case
    {
        int32_t health;
        const char16_t* deadline;
        int expectedHealth;
        // The deadline expected in the store after the first frame. An unreadable one is replaced
        // by noon plus 40 minutes; the full kart's 12:10 is left as it was.
        const char* stored;
        bool reported;
    } cases[] = {
        {-3, u"yesterday at noon", 0, "2026-12-20T12:40:00Z", true},
        {2, u"12/20/2026 12:30:00", 2, "2026-12-20T12:40:00Z", true}, // no zone: no single moment
        {4, u"", 4, "2026-12-20T12:40:00Z", true},
        {99, u"2026-12-20T12:10:00Z", 5, "2026-12-20T12:10:00Z", false}, // full: nothing read
    };
    for (const Case& c : cases)
    {
        // Without this, a repair begun by the previous case would still be marked as running when
        // the next hub starts.
        Clear();
        OrmelEngine::PlayerPrefs::DeleteAll();
        apple::LocalNotificationsReset();
        HealthMoto::SaveHealth(c.health);
        CryptoPlayerPrefs::SetString(S(u"RepairTime"), S(c.deadline));
        // Created anew per case, so the count covers this case's messages alone.
        LogRecorder log;
        Hub();
        RunFrame(0.02);
        EXPECT_EQ(c.expectedHealth, HealthMoto::health) << c.health;
        EXPECT_EQ(c.stored, Stored(u"RepairTime")) << c.health;
        EXPECT_EQ(c.reported ? 1 : 0, log.CountContaining("\"RepairTime\" is unreadable")) << c.health;
    }
}

TEST_F(KartEnergyTest, OneComeBackNotificationIsScheduledWithItsDrawnTextAndTime)
{
    Strings(u"<s id=\"Notification3\">Three</s>");
    // A copy of the generator taken before the first call. Drawing from it in the same order
    // (text, days, hours) repeats that call's values, so the check also shows that the second call
    // did not replace the notification.
    Rand before = GetScriptingRand();
    Game::NotificationsManager::CreateNotification(DateTime::get_UtcNow(), Game::Notification::Randomic);
    Game::NotificationsManager::CreateNotification(DateTime::get_UtcNow(), Game::Notification::Randomic);
    ASSERT_EQ(std::vector<std::string>{"Randomic"}, Scheduled());
    int32_t k = RandomRangeInt(before, 1, 9);
    int32_t days = RandomRangeInt(before, 1, 7);
    int32_t hours = RandomRangeInt(before, 2, 10);
    const apple::LocalNotification n = apple::ScheduledLocalNotifications()[0];
    // Only text 3 was loaded, so other draws fall back to the built-in sentence.
    EXPECT_EQ(k == 3 ? "Three" : "Come to play with us!", *n.alertBody) << "k = " << k;
    // With 2 days and 5 hours drawn, for example, the notification is due 53 hours, or 190,800 s,
    // after noon.
    EXPECT_DOUBLE_EQ(Reference(kNoon + (days * 24 + hours) * 3600 * kSecond), *n.fireDate);
    EXPECT_TRUE(Game::NotificationsManager::ExistNotification(S(u"Randomic")));
    EXPECT_FALSE(Game::NotificationsManager::ExistNotification(S(u"randomic"))) << "ids match exactly";
    // Deleting an id that is not scheduled must leave the other notification in place.
    Game::NotificationsManager::DeleteNotification(S(u"Health"));
    EXPECT_EQ(1u, Scheduled().size());
    Game::NotificationsManager::DeleteNotification(S(u"Randomic"));
    EXPECT_TRUE(Scheduled().empty());
}
} // namespace kartenergytest
} // namespace frontendtest
