// The hub's character grid: the page restored from "Group", the key and show of an entry, the
// arrows hidden and inert until the hub shows them, and taps: the highlighted entry only clicks,
// another owned entry becomes the driver once a highlight exists, a locked one opens the buy
// pop-up and a purchase unlocks and highlights it; a drag of 30 pixels taps nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/framework/BasicButton.h"
#include "game/framework/PlaySound.h"
#include "game/frontend/OptionsController.h"
#include "game/garage/GarageFirstForms.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "support/GameProcess.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace charactergrid
{
using Game::CharracterSelection;
using Game::GhostPrefs;
using Game::RaceCharracterSelection;
using ormel::support::RunFor;
using OrmelEngine::Transform;
using Page = Game::CharracterSelection::Group;

// Builds a small character grid with two pages and plays it through taps, arrow calls and waiting
// time. Grid() creates the entries, arrows and an empty pop-up, then activates the root so that
// the grid reads the stored page, driver and ownership flags. A test must therefore store these
// values before it calls Grid(). The helpers look entries up by key, and the results are read from
// the grid's public fields, the store and the click sound.
class CharacterGridTest : public GarageTest
{
protected:
    // Both values are statics that outlive a single test. A leftover notice flag would stop taps
    // from choosing a driver, and leftover clips would make Clicked() true without a tap.
    void SetUp() override
    {
        GarageTest::SetUp();
        CharracterSelection::cantBuyNotice = false;
        Game::PlaySound::clips = nullptr;
    }
    // An entry "Char_<key>" with its picture "<key>_1", collider and price box.
    Ormel::GameObject* Entry(const std::string& key, Transform* group, float x, const char* price = "50")
    {
        Ormel::GameObject* object = Make("Char_" + key, Vector3f(x, 0, 0), {kClassBoxCollider, kClassMeshRenderer});
        object->SetLayer(10);
        Transform* entry = Script(object)->get_transform();
        entry->set_parent(group);
        // Two units wide: a slide of 30 pixels from the centre still ends on the entry.
        entry->set_localScale(OrmelEngine::Vector3{2, 2, 2});
        OrmelEngine::Texture2D* picture = NewTexture(4, 4);
        // The picture's name lets a test recognise it later, both in backText and on an entry that
        // gets its picture back.
        picture->set_name(S(key + "_1"));
        entry->GetComponent<OrmelEngine::Renderer>()->get_material()->set_mainTexture(picture);
        // The box is on while the entry is locked and off once it is owned; the label inside it
        // supplies the price.
        Transform* box = Node("PriceBoxChar", entry);
        OrmelEngine::GameObject* label = Script(Make("PriceTextChar", Vector3f(0, -50, 0), {kClassTextMesh, kClassMeshRenderer}));
        label->get_transform()->set_parent(box);
        label->GetComponent<OrmelEngine::TextMesh>()->set_text(S(price));
        // Grid() can run several times in one test. The newest entry replaces the older one under
        // the same key, so the lookups follow the last grid built.
        m_Entries[key] = object;
        return object;
    }
    Game::BasicButton* Arrow(const std::string& name, float x)
    {
        Ormel::GameObject* object = Make(name, Vector3f(x, 3, 0), {kClassBoxCollider, kClassMeshRenderer});
        return AddScript<Game::BasicButton>(object);
    }
    // Two groups: "Grusk" and "Tobrin" in the first, "Feyla" and "Nobody" in the second.
    CharracterSelection* Grid()
    {
        Ormel::GameObject* root = Make("Grid", Vector3f(0, 0, 0));
        // The root stays off while children, arrows and pop-up are put in place. The grid sets
        // itself up when the root is switched on, and by then it must find all of them.
        root->SetActive(false);
        Transform* rootT = Script(root)->get_transform();
        Transform* first = Node("Ostravel", rootT);
        Transform* second = Node("Veridane", rootT);
        Entry("Grusk", first, -6);
        Entry("Tobrin", first, -2);
        Entry("Feyla", second, 2);
        Entry("Nobody", second, 6);
        // A child without the "Char_" prefix, there to show that the grid skips it: five children,
        // four entries.
        Node("Loose", second);
        m_Popup = Make("BuyPopUp", Vector3f(0, -40, 0));
        m_Popup->SetActive(false);
        auto* grid = AddScript<CharracterSelection>(root);
        grid->arrowLeft = Arrow("ArrowLeft", -6);
        grid->arrowRight = Arrow("ArrowRight", 6);
        grid->BuyPopUp = Script(m_Popup);
        root->SetActive(true);
        return grid;
    }
    OrmelEngine::Renderer* RendererOf(const std::string& key)
    {
        // at() throws on a mistyped key, where operator[] would quietly add a null entry.
        return Script(m_Entries.at(key))->GetComponent<OrmelEngine::Renderer>();
    }
    OrmelEngine::Collider* ColliderOfKey(const std::string& key) { return ColliderOf(m_Entries.at(key)); }
    static std::string Driver() { return U(GhostPrefs::GetString(S("SelectedChar"), S("<none>"))); }
    // The click is detected by its clip in the sound cache. The clip stays there once loaded, so a
    // test sets the cache to null before the tap it wants to judge.
    static bool Clicked()
    {
        OrmelEngine::AudioClip* clip = nullptr;
        return Game::PlaySound::clips != nullptr && Game::PlaySound::clips->TryGetValue(S("ButtonGeneric"), clip);
    }

    std::map<std::string, Ormel::GameObject*> m_Entries;
    Ormel::GameObject* m_Popup = nullptr;
};

TEST_F(CharacterGridTest, TheStoredGroupChoosesThePageAndEntriesYieldTheirKeyShowAndFlag)
{
    struct Case
    {
        const char* stored;
        Page page;
    };
    // Nothing stored comes first: the store starts empty.
    for (Case c : {Case{nullptr, Page::One}, Case{"Two", Page::Two}, Case{"One", Page::One}, Case{"", Page::One},
                   Case{"two", Page::One}})
    {
        if (c.stored != nullptr)
            GhostPrefs::SetString(S("Group"), S(c.stored));
        CharracterSelection* grid = Grid();
        EXPECT_EQ(grid->groupEnable, c.page) << (c.stored ? c.stored : "<nothing>");
    }
    // Ownership is a value of 1 under the character's own name, and it is read when the grid is
    // built.
    GhostPrefs::SetInt(S("Grusk"), 1);
    CharracterSelection* grid = Grid();
    EXPECT_EQ(grid->chars->get_Count(), 4) << "the child without a key is no entry";
    Game::CharDef* grusk = nullptr;
    // Entries are keyed by collider, the object that a tap hits.
    ASSERT_TRUE(grid->chars->TryGetValue(ColliderOfKey("Grusk"), grusk));
    EXPECT_EQ(U(grusk->get_name()), "Grusk");
    EXPECT_EQ(grusk->get_package(), 0);
    EXPECT_FALSE(grusk->get_locked()) << "its flag is the key";
    EXPECT_FALSE(grusk->get_priceBox()->get_gameObject()->get_activeSelf());
    Game::CharDef* nobody = nullptr;
    ASSERT_TRUE(grid->chars->TryGetValue(ColliderOfKey("Nobody"), nobody));
    // -1 means that the key belongs to no show, which does not keep the entry out of the grid.
    EXPECT_EQ(nobody->get_package(), -1);
    EXPECT_TRUE(nobody->get_locked());
    EXPECT_EQ(U(nobody->get_price()), "50");
    EXPECT_TRUE(nobody->get_priceBox()->get_gameObject()->get_activeSelf());
    struct Show
    {
        const char* key;
        int32_t index;
    };
    // The lookup is case-sensitive: "Grusk" gives 0 above, while "grusk" gives -1.
    for (Show s : {Show{"Velisande", 0}, Show{"Marrix", 1}, Show{"Tiskadel", 2}, Show{"Grumwald", 3}, Show{"Pimbrook", -1},
                   Show{"grusk", -1}})
        EXPECT_EQ(grid->CharacterPackage(S(s.key)), s.index) << s.key;
}

TEST_F(CharacterGridTest, TheArrowsStayHiddenAndBlockedUntilTheHubShowsThem)
{
    GhostPrefs::SetString(S("Group"), S("Two"));
    CharracterSelection* grid = Grid();
    // Time for the arrows to reach their final alpha before it is compared exactly.
    RunFor(0.3);
    auto alpha = [](Game::BasicButton* arrow) {
        return arrow->get_gameObject()->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a;
    };
    EXPECT_TRUE(grid->arrowLeft->block);
    EXPECT_TRUE(grid->arrowRight->block);
    EXPECT_FLOAT_EQ(alpha(grid->arrowLeft), 0.0f);
    EXPECT_FLOAT_EQ(alpha(grid->arrowRight), 0.0f);
    // Asking for the arrows shows only the one that leads to another page. With two pages that is
    // always a single arrow.
    grid->Arrows(true);
    RunFor(0.3);
    EXPECT_FALSE(grid->arrowLeft->block) << "page Two goes back to page One";
    EXPECT_TRUE(grid->arrowRight->block);
    EXPECT_FLOAT_EQ(alpha(grid->arrowLeft), 1.0f);
    EXPECT_FLOAT_EQ(alpha(grid->arrowRight), 0.0f);
    // Called directly instead of through a tap, so only the page change and its effect on the
    // arrows are tested.
    grid->LeftPress();
    RunFor(0.3);
    EXPECT_EQ(grid->groupEnable, Page::One);
    EXPECT_TRUE(grid->arrowLeft->block);
    EXPECT_FALSE(grid->arrowRight->block);
    EXPECT_FLOAT_EQ(alpha(grid->arrowRight), 1.0f);
    grid->Arrows(false);
    RunFor(0.6);
    EXPECT_TRUE(grid->arrowLeft->block);
    EXPECT_TRUE(grid->arrowRight->block);
    EXPECT_FLOAT_EQ(alpha(grid->arrowRight), 0.0f);
    EXPECT_EQ(grid->groupEnable, Page::One) << "the page is left where it is";
}

TEST_F(CharacterGridTest, TapsHighlightAndStoreOwnedEntriesOnceAHighlightExists)
{
    for (const char* key : {"Grusk", "Tobrin", "Feyla"})
        GhostPrefs::SetInt(S(key), 1);
    // The driver is stored before the grid exists, so the grid starts with a highlight. The taps
    // below rely on it.
    RaceCharracterSelection::set_CharracterName(S("Grusk"));
    CharracterSelection* grid = Grid();
    ASSERT_EQ(grid->back, RendererOf("Grusk")) << "the stored driver is highlighted";
    // backText keeps the entry's own picture while it is highlighted, so that it can be put back
    // when the highlight moves on.
    EXPECT_EQ(U(grid->backText->get_name()), "Grusk_1");
    EXPECT_FALSE(GhostPrefs::HasKey(S("Group"))) << "the first highlight stores nothing";

    // A tap on the highlighted entry still clicks, but must not move the highlight or write to the
    // store.
    Tap(m_Entries.at("Grusk"));
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(grid->back, RendererOf("Grusk"));
    EXPECT_FALSE(GhostPrefs::HasKey(S("Group")));

    Game::PlaySound::clips = nullptr;
    Tap(m_Entries.at("Tobrin"), 29.0f);
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(grid->back, RendererOf("Tobrin"));
    EXPECT_EQ(Driver(), "Tobrin");
    // The page is stored together with the driver, so the next grid can open on it.
    EXPECT_EQ(U(GhostPrefs::GetString(S("Group"), S(""))), "One");
    EXPECT_EQ(U(RendererOf("Grusk")->get_material()->get_mainTexture()->get_name()), "Grusk_1")
        << "the old entry gets its picture back";

    Game::PlaySound::clips = nullptr;
    // Feyla is owned, so only the length of the slide can stop this tap. It ends in the refused
    // range, one pixel beyond the tap on Tobrin.
    Tap(m_Entries.at("Feyla"), 30.0f);
    EXPECT_FALSE(Clicked()) << "a drag taps nothing";
    EXPECT_EQ(grid->back, RendererOf("Tobrin"));
    EXPECT_EQ(Driver(), "Tobrin");

    // With the notice flag set, a proper tap on an owned entry leaves the driver as it was.
    CharracterSelection::cantBuyNotice = true;
    Tap(m_Entries.at("Feyla"));
    EXPECT_EQ(Driver(), "Tobrin") << "outside the character module";
}

TEST_F(CharacterGridTest, WithADriverOutsideTheGridTheFirstTapOnlyHighlights)
{
    // Pimbrook is owned and stored as driver but has no entry here, so the grid starts with no
    // highlight.
    for (const char* key : {"Grusk", "Tobrin", "Pimbrook"})
        GhostPrefs::SetInt(S(key), 1);
    RaceCharracterSelection::set_CharracterName(S("Pimbrook"));
    CharracterSelection* grid = Grid();
    EXPECT_EQ(grid->back, nullptr);
    Tap(m_Entries.at("Grusk"));
    EXPECT_EQ(grid->back, RendererOf("Grusk"));
    // The first tap only fills the empty highlight. The second finds one to replace and stores the
    // new driver.
    EXPECT_EQ(Driver(), "Pimbrook");
    Tap(m_Entries.at("Tobrin"));
    EXPECT_EQ(Driver(), "Tobrin");
}

TEST_F(CharacterGridTest, ALockedEntryOpensThePopUpAndAPurchaseUnlocksAndHighlightsIt)
{
    GhostPrefs::SetInt(S("Grusk"), 1);
    RaceCharracterSelection::set_CharracterName(S("Grusk"));
    CharracterSelection* grid = Grid();
    // Feyla has no ownership flag and is therefore locked. The tap records the offer in
    // lastCollider and lastChar for the purchase to use.
    Tap(m_Entries.at("Feyla"));
    EXPECT_TRUE(Clicked());
    EXPECT_TRUE(m_Popup->IsActive());
    EXPECT_EQ(grid->lastCollider, ColliderOfKey("Feyla"));
    ASSERT_NE(grid->lastChar, nullptr);
    EXPECT_EQ(U(grid->lastChar->get_name()), "Feyla");
    EXPECT_EQ(grid->back, RendererOf("Grusk")) << "nothing selected yet";

    // Works on the entry remembered by the tap, so it needs a locked entry to have been tapped
    // first. No price is charged here, since the pop-up is a bare object without its purchase
    // script.
    grid->UnlockCharacterSeed();
    EXPECT_FALSE(grid->lastChar->get_locked());
    EXPECT_FALSE(grid->lastChar->get_priceBox()->get_gameObject()->get_activeSelf());
    EXPECT_EQ(GhostPrefs::GetInt(S("Feyla"), 0), 1);
    EXPECT_EQ(grid->back, RendererOf("Feyla"));
    EXPECT_EQ(Driver(), "Feyla") << "another entry was highlighted before";
}
// The hub's purchase pop-up over the grid: its value children, opened on the grid's offer.
class HubCharacterPurchaseTest : public CharacterGridTest
{
protected:
    // Needs Grid() to have run, because that call creates m_Popup. The object is kept off while
    // the script gets its grid and area, and Setup() comes last because it needs the value
    // children in place.
    Game::BuyCharracter* PopUp(CharracterSelection* grid)
    {
        m_Popup->SetActive(false);
        Transform* popup = Script(m_Popup)->get_transform();
        Transform* area = Node("AreaCenter", popup);
        m_Money = Label("Money", Node("MyMoney", area));
        m_Price = Label("Price", area);
        auto* buy = AddScript<Game::BuyCharracter>(m_Popup);
        buy->CharSelect = grid;
        buy->areaCenter = area;
        buy->Setup();
        return buy;
    }
    OrmelEngine::TextMesh* Label(const std::string& name, Transform* parent)
    {
        OrmelEngine::GameObject* object = Script(Make(name, Vector3f(0, -50, 0), {kClassTextMesh, kClassMeshRenderer}));
        object->get_transform()->set_parent(parent);
        return object->GetComponent<OrmelEngine::TextMesh>();
    }
    // Keeps only the design events, in the order they were sent. The prefix "analytics design " is
    // 17 characters long, and rfind from position 0 matches it only at the start of a call.
    static std::vector<std::string> Designs()
    {
        std::vector<std::string> designs;
        for (const std::string& call : plugins::PluginCalls())
            if (call.rfind("analytics design ", 0) == 0)
                designs.push_back(call.substr(17));
        return designs;
    }
    OrmelEngine::TextMesh* m_Money = nullptr;
    OrmelEngine::TextMesh* m_Price = nullptr;
};

TEST_F(HubCharacterPurchaseTest, DiamondsEqualToThePriceBuyTheCharacterAndMakeItTheDriver)
{
    GhostPrefs::SetInt(S("Grusk"), 1);
    RaceCharracterSelection::set_CharracterName(S("Grusk"));
    CharracterSelection* grid = Grid();
    Game::BuyCharracter* buy = PopUp(grid);
    EXPECT_EQ(Game::BuyCharracter::inst, buy);
    ListenToHubMessages();
    // 50 diamonds against a price of 50 is the lowest balance that can buy. The 7 coins differ
    // from it, so the texts and the charge show which currency is used. Both are set before the
    // tap, as the pop-up shows the balance when it opens.
    Game::Money::set_GameDiamonds(50);
    Game::Money::set_GameMoney(7);
    Tap(m_Entries.at("Feyla"));
    ASSERT_TRUE(m_Popup->IsActive());
    EXPECT_EQ(U(m_Price->get_text()), "50");
    EXPECT_EQ(U(m_Money->get_text()), "50") << "the balance it charges";
    EXPECT_FALSE(Game::OptionsController::canInteractuate);
    buy->Buy();
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 0);
    EXPECT_EQ(Game::Money::get_GameMoney(), 7);
    EXPECT_EQ(HubMessages::Codes(), (std::vector<int>{0})) << "congratulations";
    EXPECT_EQ(GhostPrefs::GetInt(S("Collected"), 0), 10);
    EXPECT_EQ(GhostPrefs::GetInt(S("Feyla"), 0), 1);
    EXPECT_FALSE(grid->lastChar->get_priceBox()->get_gameObject()->get_activeSelf());
    EXPECT_EQ(grid->back, RendererOf("Feyla"));
    EXPECT_EQ(Driver(), "Feyla");
    // Opening is reported with the driver of that moment, Grusk, and the purchase with the
    // character bought.
    EXPECT_EQ(Designs(), (std::vector<std::string>{"Torneo:Personajes:Grusk:AbrioCompra", "Torneo:Personajes:Feyla:Compro"}));
    RunFor(0.6);
    EXPECT_FALSE(m_Popup->IsActive()) << "it closes after the purchase";
}

TEST_F(HubCharacterPurchaseTest, TapsOnTheGridWaitWhileThePopUpIsOpen)
{
    for (const char* key : {"Grusk", "Tobrin"})
        GhostPrefs::SetInt(S(key), 1);
    RaceCharracterSelection::set_CharracterName(S("Grusk"));
    CharracterSelection* grid = Grid();
    Game::BuyCharracter* buy = PopUp(grid);
    ListenToHubMessages();
    Game::Money::set_GameDiamonds(100);
    Tap(m_Entries.at("Feyla"));
    ASSERT_TRUE(m_Popup->IsActive());
    // The tap on Feyla has just clicked, so the cache is emptied to test the next two taps alone.
    Game::PlaySound::clips = nullptr;
    // One locked and one owned entry: neither may get through. A new offer would make Buy() unlock
    // Nobody while the pop-up still shows Feyla.
    Tap(m_Entries.at("Nobody"));
    Tap(m_Entries.at("Tobrin"));
    EXPECT_FALSE(Clicked());
    EXPECT_EQ(U(grid->lastChar->get_name()), "Feyla") << "the offer the pop-up shows";
    EXPECT_EQ(grid->back, RendererOf("Grusk"));
    EXPECT_EQ(Driver(), "Grusk");
    buy->Buy();
    EXPECT_EQ(GhostPrefs::GetInt(S("Feyla"), 0), 1);
    EXPECT_EQ(GhostPrefs::GetInt(S("Nobody"), 0), 0);
    // Waits until the pop-up has closed after the purchase, since the grid ignores taps before
    // that.
    RunFor(0.6);
    ASSERT_FALSE(m_Popup->IsActive());
    Tap(m_Entries.at("Tobrin"));
    EXPECT_EQ(Driver(), "Tobrin") << "the grid takes taps again once the pop-up is closed";
}

TEST_F(HubCharacterPurchaseTest, OneDiamondShortOrAPriceThatIsNoNumberBuysNothing)
{
    GhostPrefs::SetInt(S("Grusk"), 1);
    CharracterSelection* grid = Grid();
    Game::BuyCharracter* buy = PopUp(grid);
    ListenToHubMessages();
    // 49 against a price of 50, one below the balance that succeeds in the purchase test.
    Game::Money::set_GameDiamonds(49);
    Tap(m_Entries.at("Feyla"));
    buy->Buy();
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 49);
    EXPECT_EQ(HubMessages::Codes(), (std::vector<int>{2})) << "no diamonds";
    EXPECT_EQ(GhostPrefs::GetInt(S("Feyla"), 0), 0);
    EXPECT_FALSE(GhostPrefs::HasKey(S("Collected")));
    EXPECT_TRUE(m_Popup->IsActive()) << "it stays open";
    // The first refusal locked the pop-up, so this call sends no second message.
    buy->Buy();
    EXPECT_EQ(HubMessages::Codes().size(), 1u) << "inert until the message closes";

    // The test unlocks the pop-up by hand, as no message is closed here to do it.
    buy->CanInteractuate = true;
    // The second character is a letter O. With 1000 diamonds the balance cannot be the reason for
    // the refusal, and a reader that stopped at the 5 would leave 995.
    m_Price->set_text(S("5O"));
    Game::Money::set_GameDiamonds(1000);
    buy->Buy();
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 1000);
    EXPECT_EQ(GhostPrefs::GetInt(S("Feyla"), 0), 0);
    EXPECT_TRUE(buy->CanInteractuate) << "a refused price leaves the pop-up usable";

    // Closing without a purchase switches the pop-up off and unlocks the hub, with no message in
    // between.
    buy->Close();
    RunFor(0.3);
    EXPECT_FALSE(m_Popup->IsActive());
    EXPECT_TRUE(Game::OptionsController::canInteractuate);
    EXPECT_EQ(Designs().back(), "Torneo:Personajes:Grusk:Cerrar");
}
} // namespace charactergrid
} // namespace garagetest
