// The main menu's coin purchase pop-ups: the pictures' sizes, the part pop-up opened from a
// locked element of a part list (a part without picture logs an item error and opens nothing),
// an equal balance that buys and a balance one short that changes nothing, the achievements'
// order, the part equipped at once and reported 1.5 s later; the character pop-up opened from a
// locked button of the character panel, the bought character without its price and made the
// driver (its "_2" picture on, "_1" back on the old driver), and a character without picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Misc/ResourceManager.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/garage/PurchasePopUps.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UICustomize.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/UserInfo.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace coinpurchase
{
using Game::ItemGame;
using Game::Money;
using Game::PurchaseCharacter;
using Game::PurchasePart;
using Game::RaceCharracterSelection;
using Game::UICharacters;
using Game::UICustomMoto;
using ormel::support::RunFor;
using OrmelEngine::Transform;

// The plug-in calls that start with `prefix`, without it.
std::vector<std::string> Calls(const std::string& prefix)
{
    // Matches come back in the order they were sent, which the achievement check relies on. The
    // prefix should carry its trailing space: "analytics measurement " then leaves
    // "Part:Wheels:WHL-002". Calls pile up until ResetPlugins.
    std::vector<std::string> found;
    for (const std::string& call : plugins::PluginCalls())
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call.substr(prefix.size()));
    return found;
}

class CoinPurchaseTest : public GarageTest
{
protected:
    void SetUp() override
    {
        GarageTest::SetUp();
        // The message and the coin header must exist before a purchase: the tests read the results
        // from them, and Header() goes through the static uiManager without a null check.
        Messages();
        HeaderManager();
    }
    void TearDown() override
    {
        // Pictures are registered in the engine's own resource manager, which outlives the
        // fixture. Left there, they would turn up in the tests that depend on a picture being
        // absent.
        if (ResourceManager* resources = GetResourceManagerPtr())
            resources->m_Container.clear();
        GarageTest::TearDown();
    }
    // A sprite of that size that Resources.Load finds under `path`.
    OrmelEngine::Sprite* Picture(const std::string& path, int width = 8, int height = 8)
    {
        OrmelEngine::Sprite* sprite = NewSprite(width, height);
        std::string key = path;
        // The container is keyed in lower case, so "Items/WHL-002" is stored as "items/whl-002"
        // and callers can write the path as the game does. The cast to unsigned char is needed
        // because tolower is undefined for negative char values.
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        GetResourceManagerPtr()->m_Container.insert({key, PPtr<Object>(FindObjectByInstanceID(sprite->GetInstanceID()))});
        return sprite;
    }
    static ItemGame* Item(const char* id, int32_t price, const char* metric = "")
    {
        auto* item = brevix::New<ItemGame>();
        item->id = S(id);
        item->price = price;
        item->metric = S(metric);
        return item;
    }
    // The pop-up script goes on the same object as the purchase script, so the active flag of that
    // one object tells whether the offer is open. The name keeps the center nodes of the two
    // pop-ups apart.
    Game::UIPopUp* PopUpOn(Ormel::GameObject* object, const std::string& name)
    {
        auto* popUp = AddScript<Game::UIPopUp>(object);
        popUp->Center = Node(name + "Center");
        popUp->Setup(0.0f);
        return popUp;
    }
    PurchasePart* PartPopUp()
    {
        Ormel::GameObject* object = Make("PurchasePart", Vector3f(0, 0, 0));
        auto* purchase = AddScript<PurchasePart>(object);
        purchase->popUp = PopUpOn(object, "Part");
        purchase->iconItem = Widget<Game::UI2DSprite>("PartIcon");
        purchase->itemPrice = Widget<Game::UILabel>("PartPrice");
        // Switched off last, once everything is wired, so each test starts with a closed pop-up
        // and Shown() turning true means that Show opened it.
        object->SetActive(false);
        return purchase;
    }
    PurchaseCharacter* CharacterPopUp()
    {
        Ormel::GameObject* object = Make("PurchaseCharacter", Vector3f(0, 0, 0));
        auto* purchase = AddScript<PurchaseCharacter>(object);
        purchase->popUpBasic = PopUpOn(object, "Character");
        purchase->basicCharImage = Widget<Game::UI2DSprite>("CharacterIcon");
        purchase->basicCharPrice = Widget<Game::UILabel>("CharacterPrice");
        object->SetActive(false);
        return purchase;
    }
    // A wheels list with an owned, equipped "WHL-001" and "WHL-002" at 150.
    UICustomMoto* WheelsList()
    {
        auto* list = Widget<UICustomMoto>("WheelsList");
        list->MotoPart = Game::Part::Wheels;
        list->Items = brevix::List<ItemGame*>::Create();
        // Two separate sprites of equal size: the tests compare pointers, so the selected look can
        // be told from the unselected one.
        list->itemSelected = NewSprite(4, 4);
        list->itemUnselected = NewSprite(4, 4);
        // Items and child elements are added in the same loop, so index 1 is "WHL-002" in both
        // Items and the transform's children. The tests pair them by that index, and each element
        // is named after its item's id.
        for (ItemGame* item : {Item("WHL-001", 0), Item("WHL-002", 150)})
        {
            list->Items->Add(item);
            Transform* element = Widget<Game::UI2DSprite>(U(item->id), list->get_transform())->get_transform();
            Widget<Game::UILabel>("txItemPriceValue", Node("ItemPrice", element));
        }
        // The equipped wheels are saved and the list is filled before UnchaseItems runs, so it
        // works on the finished state.
        Game::UserInfo::set_MotoWheels(S("WHL-001"));
        list->UnchaseItems();
        return list;
    }
    // Reads the object's own flag, which does not depend on whether its parents are active.
    static bool Shown(OrmelEngine::Component* popUp) { return popUp->get_gameObject()->get_activeSelf(); }
    static std::string Header() { return U(Game::UIManager::uiManager->txUserCoins->get_text()); }
};

// Odd sizes make the rounding visible: 301 x 201 halves to 150 x 100 for the part, the fraction
// dropped, while the character's picture keeps 301 x 201. The part's picture is found by its id,
// and the character's by its id with "_3".
TEST_F(CoinPurchaseTest, ThePartPictureShowsAtHalfItsSizeAndTheCharacterPictureAtItsOwn)
{
    Picture("Items/WHL-002", 301, 201);
    Picture("Textures/CharactersInterface/Feyla_3", 301, 201);
    PurchasePart* part = PartPopUp();
    UICustomMoto* list = WheelsList();
    part->Show(Item("WHL-002", 150), list, list->get_transform()->GetChild(1));
    EXPECT_TRUE(Shown(part));
    EXPECT_EQ(part->iconItem->get_width(), 150);
    EXPECT_EQ(part->iconItem->get_height(), 100);
    EXPECT_EQ(U(part->itemPrice->get_text()), "150");

    PurchaseCharacter* character = CharacterPopUp();
    character->Show(Item("Feyla", 300), nullptr);
    EXPECT_TRUE(Shown(character));
    EXPECT_EQ(character->basicCharImage->get_width(), 301);
    EXPECT_EQ(character->basicCharImage->get_height(), 201);
    EXPECT_EQ(U(character->basicCharPrice->get_text()), "300");
}

// The same element is tapped twice, and the picture registered in between is the one thing that
// changes, so the first refusal can be put down to the missing picture.
TEST_F(CoinPurchaseTest, ALockedElementOpensThePartPopUpAndOneWithoutPictureLogsAnItemError)
{
    Make("Moto", Vector3f(0, 0, 0));
    LogRecorder log;
    PurchasePart* purchase = PartPopUp();
    UICustomMoto* list = WheelsList();
    list->popUpPurchasePart = purchase;
    Transform* locked = list->get_transform()->GetChild(1);
    list->OnCliciItem(locked);
    EXPECT_FALSE(Shown(purchase)) << "no picture: nothing opens";
    EXPECT_EQ(log.CountContaining("ITEM ERROR "), 1) << log.Texts();

    Picture("Items/WHL-002", 40, 20);
    list->OnCliciItem(locked);
    EXPECT_TRUE(Shown(purchase));
    // The pop-up must hold the list's own item and element, not equal ones: the purchase later
    // unlocks that item and removes the price from that element.
    EXPECT_EQ(purchase->item, list->Items->get_Item(1));
    EXPECT_EQ(purchase->presentItem, locked);
    // Half of the picture's 40.
    EXPECT_EQ(purchase->iconItem->get_width(), 20);
}

// Follows one offer through a refusal at 149, a purchase at 150 and a repeated tap, all in the
// same opened pop-up. The balance is set after Show, so it is the balance at the moment of the tap
// that counts.
TEST_F(CoinPurchaseTest, OneCoinShortShowsTheMessageAndAnEqualBalanceBuysTheWheels)
{
    plugins::GameServiceSetPlayerAuthenticated(true);
    Picture("Items/WHL-002");
    PurchasePart* purchase = PartPopUp();
    UICustomMoto* list = WheelsList();
    Transform* element = list->get_transform()->GetChild(1);
    ItemGame* wheels = list->Items->get_Item(1);
    purchase->Show(wheels, list, element);
    Money::set_GameMoney(149);
    plugins::ResetPlugins();
    // Signed in again after the reset, so the player's state holds for the purchase whatever the
    // reset clears.
    plugins::GameServiceSetPlayerAuthenticated(true);
    purchase->OnClickPurchase();
    EXPECT_EQ(MessageText(), "No enough money to purchase this!");
    EXPECT_EQ(Money::get_GameMoney(), 149);
    EXPECT_FALSE(wheels->get_unlocked());
    // The refusal must not even create the key; after the purchase below the same key holds 10.
    EXPECT_FALSE(Game::CryptoPlayerPrefs::HasKey(S("Collected")));
    EXPECT_EQ(U(Game::UserInfo::get_MotoWheels()), "WHL-001");
    EXPECT_TRUE(Calls("service ReportAchievement ").empty());
    // Half a second would let a closing pop-up disappear, so this tells a pop-up that stays open
    // from one that has just begun to close.
    RunFor(0.5);
    EXPECT_TRUE(Shown(purchase)) << "a refused purchase stays open";

    Money::set_GameMoney(150);
    // 150 against a price of 150: the comparison must accept equality, and the balance ends at
    // exactly 0.
    purchase->OnClickPurchase();
    EXPECT_EQ(MessageText(), "Congratulations for your purchase!");
    EXPECT_EQ(Money::get_GameMoney(), 0);
    // The header pads the balance to seven digits, and it is already up to date with no game time
    // in between.
    EXPECT_EQ(Header(), "0000000");
    EXPECT_TRUE(wheels->get_unlocked());
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("Collected")), 10);
    std::vector<std::string> reports = Calls("service ReportAchievement ");
    // Asserted because both entries are indexed next. The space at the end of each expected text
    // closes the achievement's id, so a longer id with the same beginning would not match.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].rfind("com.tressvik.wobbet.creative ", 0), 0u) << "the wheels' kind first";
    EXPECT_EQ(reports[1].rfind("com.tressvik.wobbet.collector ", 0), 0u);
    // A second tap while it closes: the wheels are sold, nothing is taken again.
    Money::set_GameMoney(150);
    // The balance is back at 150, enough for another purchase, so it can stay untouched only
    // because the wheels are already unlocked. No game time has passed since the first tap, and
    // the pop-up is still there to receive this one.
    purchase->OnClickPurchase();
    EXPECT_EQ(Money::get_GameMoney(), 150);
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("Collected")), 10);
    Money::set_GameMoney(0);
    EXPECT_EQ(U(Game::UserInfo::get_MotoWheels()), "WHL-002") << "equipped at once";
    // The removal of the price node and the new sprite are checked after a short run, whereas the
    // saved wheels above are checked at once.
    RunFor(0.05);
    EXPECT_EQ(element->FindChild(S("ItemPrice")), nullptr);
    EXPECT_EQ(element->GetComponent<Game::UI2DSprite>()->get_sprite2D(), list->itemSelected);
    EXPECT_TRUE(Calls("analytics measurement ").empty());
    // The run so far adds up to 0.05 + 1.3 = 1.35 s, still short of the 1.5 s delay; the next 0.3
    // s bring it to 1.65 s.
    RunFor(1.3);
    EXPECT_TRUE(Calls("analytics measurement ").empty()) << "not before 1.5 s";
    RunFor(0.3);
    // Comparing the whole list also shows that the second tap did not queue a second report.
    EXPECT_EQ(Calls("analytics measurement "), (std::vector<std::string>{"Part:Wheels:WHL-002"}));
    EXPECT_FALSE(Shown(purchase)) << "closed after the purchase";
}

// Adds a small character panel to the coin purchase fixture, with the free driver on the first
// page and the one for sale on the second. The inherited picture cleanup and closed pop-ups apply
// here as well.
class CharacterPurchaseTest : public CoinPurchaseTest
{
protected:
    // The sprite sits on the button's own object, where SpriteOf looks for it, and the object's
    // name is the key that ties the button to its item.
    Transform* Entry(const std::string& key, Transform* page)
    {
        auto* button = Widget<Game::UIButton>(key, page);
        button->get_gameObject()->AddComponent<Game::UI2DSprite>();
        Widget<Game::UILabel>("txItemPriceValue", Node("ItemPrice", button->get_transform()));
        return button->get_transform();
    }
    UICharacters* Panel()
    {
        auto* panel = Widget<UICharacters>("Characters");
        panel->list1 = Node("list1");
        panel->list2 = Node("list2", nullptr, Vector3f(10, 0, 0));
        panel->list3 = Node("list3", nullptr, Vector3f(20, 0, 0));
        panel->Characters = brevix::List<ItemGame*>::Create();
        panel->Characters->Add(Item("Lumarie", 0, "Lu"));
        panel->Characters->Add(Item("Feyla", 300, "Fe"));
        // The pop-up is attached before the tests call Setup and tap, since a tap on a locked
        // button opens the offer through this field.
        panel->purchaseCharacter = CharacterPopUp();
        Entry("Lumarie", panel->list1);
        Entry("Feyla", panel->list2);
        return panel;
    }
    static OrmelEngine::Sprite* SpriteOf(Transform* entry)
    {
        return entry->GetComponent<Game::UI2DSprite>()->get_sprite2D();
    }
};

// Takes Feyla from locked to driver through the panel's own tap. The pictures are registered
// before Setup because the driver's "_2" is expected on his button as soon as Setup returns; "_1"
// is a button's plain picture, and "_3" is the one the pop-up shows.
TEST_F(CharacterPurchaseTest, ABoughtCharacterLosesItsPriceAndBecomesTheHighlightedDriver)
{
    OrmelEngine::Sprite* lumarie1 = Picture("Textures/CharactersInterface/Lumarie_1");
    OrmelEngine::Sprite* lumarie2 = Picture("Textures/CharactersInterface/Lumarie_2");
    Picture("Textures/CharactersInterface/Feyla_1");
    OrmelEngine::Sprite* feyla2 = Picture("Textures/CharactersInterface/Feyla_2");
    Picture("Textures/CharactersInterface/Feyla_3", 30, 20);
    // The current driver is saved as owned and selected before the panel is built, so Setup has a
    // driver to highlight.
    Game::GhostPrefs::SetInt(S("Lumarie"), 1);
    RaceCharracterSelection::set_CharracterName(S("Lumarie"));
    UICharacters* panel = Panel();
    panel->Setup();
    Transform* lumarie = panel->list1->FindChild(S("Lumarie"));
    Transform* feyla = panel->list2->FindChild(S("Feyla"));
    ASSERT_EQ(SpriteOf(lumarie), lumarie2);
    PurchaseCharacter* purchase = panel->purchaseCharacter;

    // One coin short of 300. The refusal must leave the balance, the lock and the driver as they
    // were.
    Money::set_GameMoney(299);
    panel->OnClickCharacter(feyla);
    ASSERT_TRUE(Shown(purchase)) << "a locked button opens the coin pop-up";
    EXPECT_EQ(U(purchase->basicCharPrice->get_text()), "300");
    purchase->OnClickPurchase();
    EXPECT_EQ(MessageText(), "No enough money to purchase this!");
    EXPECT_EQ(Money::get_GameMoney(), 299);
    EXPECT_FALSE(UICharacters::CharacterList->get_Item(S("Feyla"))->get_unlocked());
    EXPECT_EQ(U(RaceCharracterSelection::get_CharracterName()), "Lumarie");

    Money::set_GameMoney(300);
    plugins::ResetPlugins();
    // The pop-up is not opened again: the refused offer is still held, and the same tap now
    // succeeds with the exact price.
    purchase->OnClickPurchase();
    EXPECT_EQ(MessageText(), "Congratulations for your purchase!");
    EXPECT_EQ(Money::get_GameMoney(), 0);
    EXPECT_EQ(Header(), "0000000");
    EXPECT_TRUE(UICharacters::CharacterList->get_Item(S("Feyla"))->get_unlocked());
    EXPECT_EQ(U(RaceCharracterSelection::get_CharracterName()), "Feyla");
    // Unlike the part's report, which waits 1.5 s, this one is there without any game time
    // passing. "Fe" is the item's metric.
    EXPECT_EQ(Calls("analytics measurement "), (std::vector<std::string>{"Character:Fe"}));
    // A second tap while it closes: the driver is sold, nothing is taken again.
    Money::set_GameMoney(300);
    // The balance would cover a second purchase, so the unchanged 300 and the single report show
    // that the unlocked item stops it.
    purchase->OnClickPurchase();
    EXPECT_EQ(Money::get_GameMoney(), 300);
    EXPECT_EQ(Calls("analytics measurement "), (std::vector<std::string>{"Character:Fe"}));
    Money::set_GameMoney(0);
    EXPECT_EQ(SpriteOf(feyla), feyla2) << "the new driver's \"_2\"";
    // The button keeps a normal sprite of its own beside the one displayed. Both must change, for
    // the new driver and the old one alike, or the button could later bring back the wrong
    // picture.
    EXPECT_EQ(feyla->GetComponent<Game::UIButton>()->get_normalSprite2D(), feyla2);
    EXPECT_EQ(SpriteOf(lumarie), lumarie1) << "the old driver back to \"_1\"";
    EXPECT_EQ(lumarie->GetComponent<Game::UIButton>()->get_normalSprite2D(), lumarie1);
    RunFor(0.05);
    EXPECT_EQ(feyla->FindChild(S("ItemPrice")), nullptr);
    // Waits for the pop-up's own closing time plus a margin of 0.1 s, so the check follows if that
    // time is changed.
    RunFor(purchase->popUpBasic->time + 0.1);
    EXPECT_FALSE(Shown(purchase));
    EXPECT_EQ(purchase->currentCharacter, nullptr) << "the offer goes with the pop-up";
}

TEST_F(CharacterPurchaseTest, ACharacterWithoutPictureOpensNothing)
{
    UICharacters* panel = Panel();
    panel->Setup();
    // 1000 is more than any price here, so neither check can pass merely for lack of coins.
    Money::set_GameMoney(1000);
    // Tapped before any Show, when the pop-up holds no character; the purchase must cope with that
    // and take nothing.
    panel->purchaseCharacter->OnClickPurchase();
    EXPECT_EQ(Money::get_GameMoney(), 1000) << "no offer yet: nothing sold";
    // No picture is registered in this test, so the "_3" lookup finds nothing: the pop-up stays
    // closed and its image is left without a sprite.
    panel->OnClickCharacter(panel->list2->FindChild(S("Feyla")));
    EXPECT_FALSE(Shown(panel->purchaseCharacter));
    EXPECT_EQ(panel->purchaseCharacter->basicCharImage->get_sprite2D(), nullptr);
}
} // namespace coinpurchase
} // namespace garagetest
