// The hub's upgrade panel: the hub's start sets it up and hides it without locking the hub,
// an opening shows the stat's price, a tap on the buy button pays, saves and fills the next
// segment, the top level sells nothing and stored levels past it draw the whole bar only, a
// drag is no tap, an unreadable price buys nothing, and the close button gives the hub back its
// buttons once the panel is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "game/framework/ParentalGateState.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/garage/BuyUpgrade.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace buyupgrade
{
using Game::BuyUpgrade;
using Game::GhostPrefs;
using Game::Money;
using ormel::support::RunFor;
using ormel::support::RunFrame;
using OrmelEngine::Transform;
using Type = Game::BuyUpgrade::TypeUpgrade;

// Builds the upgrade panel out of bare scene objects and drives it with simulated taps and elapsed
// time. Panel() makes the objects, HubStarts() or a direct SetUp() prepares them, and Open() picks
// a stat and switches the panel on. The checks then read the texts, the money, the stored levels
// and the textures on the bars. The chosen stat, the hub's lock and the parental gate are statics,
// so a value set in one step still holds in the next.
class BuyUpgradeTest : public GarageTest
{
protected:
    // The panel and its rows all own a text named "Price", so only the parent tells them apart.
    OrmelEngine::TextMesh* Text(const std::string& name, Transform* parent)
    {
        OrmelEngine::GameObject* object = Script(Make(name, Vector3f(0, 0, 0), {kClassTextMesh, kClassMeshRenderer}));
        object->get_transform()->set_parent(parent);
        return object->GetComponent<OrmelEngine::TextMesh>();
    }
    // The panel as the hub lays it out: its counter, price and backdrop, a close and a (wide) buy
    // button, the three stat rows with their prices and bars of 30 segments.
    BuyUpgrade* Panel()
    {
        auto* material =
            static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(material->GetInstanceID());
        auto* shared = static_cast<OrmelEngine::Material*>(ScriptObjectFor(material));
        Ormel::GameObject* object = Make("UpgradePanel", Vector3f(0, 0, 0));
        // The width of 2 is set before the script is added, which gives the first test a known
        // base to multiply by the aspect factor.
        object->GetTransform()->SetLocalScale(Vector3f(2, 1, 1));
        Transform* panel = Script(object)->get_transform();
        m_Money = Text("Money", Node("MyMoney", panel));
        m_Price = Text("Price", panel);
        Node("BG", panel);
        m_Close = Box("Close", Vector3f(-4, 0, 0));
        m_Buy = Box("Buy", Vector3f(4, 0, 0));
        // Large enough that a slide of 29 or 30 pixels still ends on the button, so a refusal at
        // 30 comes from the length of the slide and not from leaving the collider.
        m_Buy->GetTransform()->SetLocalScale(Vector3f(4, 4, 1));
        BuyUpgrade* upgrade = AddScript<BuyUpgrade>(object);
        upgrade->CloseButton = ColliderOf(m_Close);
        upgrade->BuyItemButton = ColliderOf(m_Buy);
        upgrade->HeaderMoney = Text("Header", panel);
        // The enum value doubles as the index into m_RowPrice and m_Fill: Speed is 0, Acc 1 and
        // Turbo 2.
        for (Type stat : {Type::Speed, Type::Acc, Type::Turbo})
        {
            int i = static_cast<int>(stat);
            Transform* row = Node("Row" + std::to_string(i), panel);
            m_RowPrice[i] = Text("Price", row);
            auto* bar = brevix::NewArray<Transform*>(BuyUpgrade::kMaxLevel);
            for (int k = 0; k < BuyUpgrade::kMaxLevel; ++k)
            {
                OrmelEngine::GameObject* segment = Script(Make("Segment", Vector3f(0, -50, 0), {kClassMeshFilter, kClassMeshRenderer}));
                // All 90 segments (3 bars of 30) start on this one material. A count of 1 in
                // Filled() therefore also proves that filling a segment leaves its neighbours
                // unchanged.
                segment->GetComponent<OrmelEngine::Renderer>()->set_sharedMaterial(shared);
                (*bar)[k] = segment->get_transform();
            }
            // A separate texture per stat: a bar painted with another stat's fill counts as empty.
            m_Fill[i] = NewTexture(4, 4);
            (stat == Type::Speed ? upgrade->UpgradeSpeed : stat == Type::Acc ? upgrade->UpgradeAcc : upgrade->UpgradeTurbo) = row;
            (stat == Type::Speed ? upgrade->uSpeed : stat == Type::Acc ? upgrade->uAcc : upgrade->uTurbo) = bar;
            (stat == Type::Speed   ? upgrade->LevelFillSpeed
             : stat == Type::Acc   ? upgrade->LevelFillAcc
                                   : upgrade->LevelFillTurbo) = m_Fill[i];
        }
        return upgrade;
    }
    // The hub's start sets the panel up.
    void HubStarts()
    {
        // One frame is enough for the hub's start to run, and the panel must exist by then to be
        // set up and hidden.
        AddScript<Game::IM>(Make("Hub", Vector3f(0, -100, 0)));
        RunFrame(0.02);
    }
    // Counts by texture identity, not by name or colour, over the whole bar. For a stored level
    // from 1 to 30 the result equals the level.
    int Filled(BuyUpgrade* upgrade, Type stat)
    {
        brevix::Array<Transform*>* bar = upgrade->BarOf(stat);
        int filled = 0;
        for (int k = 0; k < bar->Count(); ++k)
            filled += (*bar)[k]->GetComponent<OrmelEngine::Renderer>()->get_material()->get_mainTexture() ==
                              static_cast<OrmelEngine::Texture*>(m_Fill[static_cast<int>(stat)])
                          ? 1
                          : 0;
        return filled;
    }
    void Open(BuyUpgrade* upgrade, Type stat)
    {
        // The stat is chosen before the activation, because the price shown on opening belongs to
        // it. The second that follows lets the opening finish, so that taps are accepted.
        BuyUpgrade::Upgrade = stat;
        upgrade->get_gameObject()->SetActive(true);
        RunFor(1.0);
    }
    // Only asks whether the panel is on; the overload with a stat is the one that opens it.
    static bool Open(BuyUpgrade* upgrade) { return upgrade->get_gameObject()->get_activeSelf(); }

    OrmelEngine::TextMesh* m_Money = nullptr;
    OrmelEngine::TextMesh* m_Price = nullptr;
    OrmelEngine::TextMesh* m_RowPrice[3] = {};
    OrmelEngine::Texture2D* m_Fill[3] = {};
    Ormel::GameObject* m_Close = nullptr;
    Ormel::GameObject* m_Buy = nullptr;
};

TEST_F(BuyUpgradeTest, TheHubsStartSetsThePanelUpAndABuyTapPaysSavesAndShowsTheNextPrice)
{
    BuyUpgrade* upgrade = Panel();
    // The instance is already registered by adding the script, before any hub start.
    EXPECT_EQ(BuyUpgrade::inst, upgrade);
    EXPECT_NEAR(upgrade->get_transform()->get_localScale().x,
                2.0f * Game::PopUp::AspectFactor(OrmelEngine::Screen::get_width(), OrmelEngine::Screen::get_height()),
                1e-5f)
        << "the width follows the screen's aspect";
    HubStarts();
    EXPECT_FALSE(Open(upgrade)) << "set up and hidden";
    EXPECT_TRUE(Game::OptionsController::canInteractuate) << "the scene's own activation opened nothing";
    for (Type stat : {Type::Speed, Type::Acc, Type::Turbo})
    {
        // The price is the level times 100 and a fresh store counts as level 1, hence 100 and one
        // filled segment.
        EXPECT_EQ(U(m_RowPrice[static_cast<int>(stat)]->get_text()), "100");
        EXPECT_EQ(Filled(upgrade, stat), 1);
    }

    // Listening starts before the purchase, so that its message code is recorded.
    ListenToHubMessages();
    Open(upgrade, Type::Speed);
    EXPECT_FALSE(Game::OptionsController::canInteractuate) << "the hub's buttons stop";
    EXPECT_EQ(U(m_Price->get_text()), "100");
    EXPECT_EQ(U(m_Money->get_text()), "1000");
    Tap(m_Buy);
    EXPECT_EQ(Money::get_GameMoney(), 900);
    // The header pads the balance with zeros to seven digits: 1000 - 100 = 900 becomes "0000900".
    EXPECT_EQ(U(upgrade->HeaderMoney->get_text()), "0000900");
    EXPECT_EQ(HubMessages::Codes(), (std::vector<int>{0})) << "congratulations";
    EXPECT_EQ(GhostPrefs::GetInt(S("Speed"), 0), 2);
    EXPECT_EQ(Filled(upgrade, Type::Speed), 2);
    EXPECT_EQ(U(m_RowPrice[0]->get_text()), "200");
    // The event carries the level just reached, 2, and not the level the purchase started from.
    EXPECT_EQ(plugins::PluginCalls().back(), "analytics design Torneo:Stats:Velocidad:Compro 2");
    RunFor(0.6);
    EXPECT_FALSE(Open(upgrade));
    EXPECT_FALSE(Game::OptionsController::canInteractuate) << "the message pop-up gives the buttons back";
}

TEST_F(BuyUpgradeTest, LevelTwentyNineCostsTwoThousandNineHundredAndLevelThirtySellsNothing)
{
    // Both levels are stored before the panel reads them in SetUp().
    GhostPrefs::SetInt(S("Acceleration"), 29);
    GhostPrefs::SetInt(S("Turbo"), 45);
    Money::set_GameMoney(5000);
    BuyUpgrade* upgrade = Panel();
    // Called directly, so this test needs no hub.
    upgrade->SetUp();
    EXPECT_EQ(Filled(upgrade, Type::Turbo), 30) << "a stored 45 draws the whole bar and no more";
    EXPECT_EQ(U(m_RowPrice[2]->get_text()), "0");

    ListenToHubMessages();
    Open(upgrade, Type::Acc);
    EXPECT_EQ(U(m_Price->get_text()), "2900");
    Tap(m_Buy);
    // 29 * 100 = 2900 is paid, and 5000 - 2900 leaves 2100.
    EXPECT_EQ(Money::get_GameMoney(), 2100);
    EXPECT_EQ(GhostPrefs::GetInt(S("Acceleration"), 0), 30);
    EXPECT_EQ(U(m_RowPrice[1]->get_text()), "0");
    EXPECT_EQ(Filled(upgrade, Type::Acc), 30);
    RunFor(0.6);

    Open(upgrade, Type::Acc);
    EXPECT_EQ(U(m_Price->get_text()), "0");
    Tap(m_Buy);
    EXPECT_EQ(Money::get_GameMoney(), 2100);
    EXPECT_EQ(GhostPrefs::GetInt(S("Acceleration"), 0), 30) << "no 31st level";
    // The level held in memory must stop at 30 as well as the stored one.
    EXPECT_EQ(BuyUpgrade::LevelAcc, 30);
    EXPECT_EQ(HubMessages::Codes().size(), 1u) << "only the first purchase was announced";
    EXPECT_TRUE(Open(upgrade));

    // The panel is still on from the step above, so this call changes the chosen stat without a
    // new activation.
    Open(upgrade, Type::Turbo);
    Tap(m_Buy);
    EXPECT_EQ(Money::get_GameMoney(), 2100);
    // The stored 45 is neither cut down to 30 nor raised by the tap.
    EXPECT_EQ(GhostPrefs::GetInt(S("Turbo"), 0), 45);
}

TEST_F(BuyUpgradeTest, AFingerThatSlidesThirtyPixelsOrAnUnreadablePriceBuysNothing)
{
    BuyUpgrade* upgrade = Panel();
    HubStarts();
    Open(upgrade, Type::Turbo);
    // Exactly 30 pixels already counts as a drag, while the 29 used further down is still a tap.
    Tap(m_Buy, 30.0f);
    EXPECT_EQ(Money::get_GameMoney(), 1000);
    EXPECT_EQ(GhostPrefs::GetInt(S("Turbo"), 1), 1);

    // These are two letters O, not zeros. The amount charged comes from the shown text, and a
    // reader that stopped after the leading 1 would sell the level for 1.
    m_Price->set_text(S("1OO"));
    LogRecorder log;
    Tap(m_Buy, 29.0f);
    EXPECT_EQ(Money::get_GameMoney(), 1000);
    EXPECT_EQ(GhostPrefs::GetInt(S("Turbo"), 1), 1);
    EXPECT_EQ(log.CountContaining("price is no number"), 1) << log.Texts();
    // The refusal must not leave the panel locked, or the taps that follow would prove nothing.
    EXPECT_TRUE(upgrade->CanInteractuate);

    m_Price->set_text(S("100"));
    Game::ParentalControl::interactuate = true;
    Tap(m_Buy, 29.0f);
    // The gate is a static and has to be released before the last tap, which is expected to buy.
    Game::ParentalControl::interactuate = false;
    EXPECT_EQ(Money::get_GameMoney(), 1000) << "nothing while the parental gate is in use";
    Tap(m_Buy, 29.0f);
    EXPECT_EQ(Money::get_GameMoney(), 900) << "29 pixels are still a tap";
}

TEST_F(BuyUpgradeTest, ClosingSendsTheLevelPlusOneAndGivesTheHubItsButtonsOnceThePanelIsOff)
{
    BuyUpgrade* upgrade = Panel();
    HubStarts();
    Open(upgrade, Type::Speed);
    Tap(m_Close);
    // Nothing was bought: level 1 is reported as 1 + 1 = 2, the level that was on offer.
    EXPECT_EQ(plugins::PluginCalls().back(), "analytics design Torneo:Stats:Velocidad:Cerrar 2");
    // The panel refuses input at once but stays active until its fade ends; only then is the hub
    // unlocked. An earlier unlock would let hub buttons react under a panel still in view.
    EXPECT_FALSE(upgrade->CanInteractuate);
    EXPECT_TRUE(Open(upgrade));
    EXPECT_FALSE(Game::OptionsController::canInteractuate) << "not while the panel fades";
    RunFor(0.6);
    EXPECT_FALSE(Open(upgrade));
    EXPECT_TRUE(Game::OptionsController::canInteractuate);
    EXPECT_EQ(Money::get_GameMoney(), 1000);
}
} // namespace buyupgrade
} // namespace garagetest
