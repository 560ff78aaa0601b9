// The main menu's character panel: the items filled once (first of a key kept, priced 0 owned),
// the driver's button highlighted on its page, the page buttons' ends, the pages' slide, taps on
// the driver and on another owned button, and a button without an item skipped with a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/GhostPrefs.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace characterpanel
{
using Game::GhostPrefs;
using Game::ItemGame;
using Game::RaceCharracterSelection;
using Game::UICharacters;
using ormel::support::RunFor;
using OrmelEngine::Transform;
using Page = Game::UICharacters::Group;

// A function-local static holds the lines, so one store outlives every test in the process; SetUp
// has to empty it before a test counts anything.
std::vector<std::string>& Logs()
{
    static std::vector<std::string> lines;
    return lines;
}
// A plain function can be handed over as a pointer but has no access to the fixture, which is why
// the text goes to Logs(). The other arguments are dropped, so the tests recognise an error by how
// its text starts.
void Listen(const char* text, int, const char*, int, uint32_t, int, int) { Logs().emplace_back(text); }

class CharacterPanelTest : public GarageTest
{
protected:
    void SetUp() override
    {
        GarageTest::SetUp();
        // Lines left by the previous test go before listening starts; otherwise the exact error
        // count below would include them.
        Logs().clear();
        SetLogListener(&Listen);
    }
    void TearDown() override
    {
        // Listening stops before the base fixture tears down, so whatever is logged while the
        // scene goes away stays out of the store.
        SetLogListener(nullptr);
        GarageTest::TearDown();
    }
    static ItemGame* Item(const char* id, int32_t price, const char* metric)
    {
        auto* item = brevix::New<ItemGame>();
        item->id = S(id);
        item->price = price;
        item->metric = S(metric);
        return item;
    }
    // Builds one button as the panel expects it: the object's name is the item key, and the price
    // label sits two levels down, at "ItemPrice/txItemPriceValue". PriceOf walks the same path, so
    // both must change together.
    Transform* Entry(const std::string& key, Transform* page)
    {
        auto* button = Widget<Game::UIButton>(key, page);
        button->get_gameObject()->AddComponent<Game::UI2DSprite>();
        Transform* price = Node("ItemPrice", button->get_transform());
        Widget<Game::UILabel>("txItemPriceValue", price);
        return button->get_transform();
    }
    // Three pages start 10 apart, at x = 0, 10 and 20. The data holds two special cases: "Lumarie"
    // comes twice, free with "Lu" and then at 500 with "Other", and the button "Ghost" has no item
    // at all. Setup is left to the test, which must name the driver first because the opening page
    // follows from him.
    UICharacters* Panel()
    {
        auto* panel = Widget<UICharacters>("Characters");
        panel->list1 = Node("list1", nullptr, Vector3f(0, 0, 0));
        panel->list2 = Node("list2", nullptr, Vector3f(10, 0, 0));
        panel->list3 = Node("list3", nullptr, Vector3f(20, 0, 0));
        panel->btnLeft = Widget<Game::UIButton>("btnLeft");
        panel->btnRight = Widget<Game::UIButton>("btnRight");
        panel->Characters = brevix::List<ItemGame*>::Create();
        for (ItemGame* item : {Item("Lumarie", 0, "Lu"), Item("Tobrin", 0, "To"), Item("Lumarie", 500, "Other"),
                               Item("Feyla", 300, "Fe"), Item("Yorvo", 0, "Yo")})
            panel->Characters->Add(item);
        Entry("Lumarie", panel->list1);
        Entry("Ghost", panel->list1);
        Entry("Tobrin", panel->list2);
        Entry("Feyla", panel->list2);
        Entry("Yorvo", panel->list3);
        return panel;
    }
    static std::string PriceOf(Transform* entry)
    {
        Transform* price = entry->FindChild(S("ItemPrice"));
        return price == nullptr ? "<none>" : U(price->FindChild(S("txItemPriceValue"))->GetComponent<Game::UILabel>()->get_text());
    }
};

TEST_F(CharacterPanelTest, ItemsFillOnceAndAButtonWithoutItemIsSkippedWithALog)
{
    RaceCharracterSelection::set_CharracterName(S("Tobrin"));
    UICharacters* panel = Panel();
    GhostPrefs::SetInt(S("Tobrin"), 1);
    panel->Setup();
    ItemGame* lumarie = nullptr;
    // An assert rather than an expect, because the item is dereferenced right below.
    ASSERT_TRUE(UICharacters::CharacterList->TryGetValue(S("Lumarie"), lumarie));
    EXPECT_EQ(U(lumarie->metric), "Lu") << "the first item of a key is kept";
    EXPECT_TRUE(lumarie->get_unlocked()) << "priced 0: owned";
    EXPECT_EQ(PriceOf(panel->list2->FindChild(S("Feyla"))), "300");
    // Feyla's price text can be read straight after Setup, but the vanished price nodes are looked
    // at after a moment of game time.
    RunFor(0.05);
    EXPECT_EQ(PriceOf(panel->list1->GetChild(0)), "<none>");
    EXPECT_EQ(PriceOf(panel->list3->GetChild(0)), "<none>") << "the refresh went on past the button without item";
    int errors = 0;
    // rfind with position 0 matches at the start of the line alone, and each match adds 1. Exactly
    // one is expected, for "Ghost": Lumarie before it and Yorvo on the last page have their items.
    for (const std::string& line : Logs())
        errors += line.rfind("CHARACTER ERROR ", 0) == 0;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(panel->Groups, Page::Center) << "the driver's page";
    EXPECT_EQ(panel->currentChar, panel->list2->FindChild(S("Tobrin"))->GetComponent<Game::UIButton>());
}

// Walks from the first page to the last. A page that has been passed moves to -15 and then -30,
// while a page still to come waits at 10, so the spacing differs on the two sides: on the center
// page the places are -15, 0 and 10.
TEST_F(CharacterPanelTest, ThePagesSlideToTheirPlacesAndTheEndsDoNothing)
{
    RaceCharracterSelection::set_CharracterName(S("Lumarie"));
    UICharacters* panel = Panel();
    panel->Setup();
    ASSERT_EQ(panel->Groups, Page::Left);
    // Already on the first page, so this press must leave the page as it is.
    panel->OnPressLeft();
    EXPECT_EQ(panel->Groups, Page::Left);
    panel->OnPressRight();
    EXPECT_EQ(panel->Groups, Page::Center);
    // The slide is sampled twice: at 0.2 s list1 must still be right of -15, and at 0.4 s all
    // three pages must be within 0.001 of their places.
    RunFor(0.2);
    EXPECT_GT(panel->list1->get_localPosition().x, -15.0f) << "still sliding at 0.2 s";
    RunFor(0.2);
    EXPECT_NEAR(panel->list1->get_localPosition().x, -15.0f, 1e-3f);
    EXPECT_NEAR(panel->list2->get_localPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(panel->list3->get_localPosition().x, 10.0f, 1e-3f);
    panel->OnPressRight();
    // The first of these two presses reaches the last page and the second finds no further one.
    // The places checked below also show that the extra press shifted nothing.
    panel->OnPressRight();
    EXPECT_EQ(panel->Groups, Page::Right);
    RunFor(0.4);
    EXPECT_NEAR(panel->list1->get_localPosition().x, -30.0f, 1e-3f);
    EXPECT_NEAR(panel->list2->get_localPosition().x, -15.0f, 1e-3f);
    EXPECT_NEAR(panel->list3->get_localPosition().x, 0.0f, 1e-3f);
}

TEST_F(CharacterPanelTest, ATapOnAnotherOwnedButtonMakesItTheDriverAndOnTheDriverDoesNothing)
{
    RaceCharracterSelection::set_CharracterName(S("Lumarie"));
    UICharacters* panel = Panel();
    panel->Setup();
    Game::UIButton* lumarie = panel->currentChar;
    ASSERT_NE(lumarie, nullptr);
    // Setup may have sent calls of its own; emptying the record here makes the check after the tap
    // cover the tap alone.
    plugins::ResetPlugins();
    panel->OnClickCharacter(panel->list1->FindChild(S("Lumarie")));
    EXPECT_TRUE(plugins::PluginCalls().empty());
    panel->OnClickCharacter(panel->list2->FindChild(S("Tobrin")));
    EXPECT_EQ(U(RaceCharracterSelection::get_CharracterName()), "Tobrin");
    EXPECT_EQ(panel->currentChar, panel->list2->FindChild(S("Tobrin"))->GetComponent<Game::UIButton>());
    std::vector<std::string> sent;
    for (const std::string& call : plugins::PluginCalls())
        if (call.rfind("analytics measurement ", 0) == 0)
            sent.push_back(call.substr(22));
    EXPECT_EQ(sent, (std::vector<std::string>{"Character:To"}));
    // Feyla costs 300 and has not been bought, so the tap must leave Tobrin as the driver.
    panel->OnClickCharacter(panel->list2->FindChild(S("Feyla")));
    EXPECT_EQ(U(RaceCharracterSelection::get_CharracterName()), "Tobrin") << "a locked one is no driver";
    // Setup has already logged an error for "Ghost"; with the store emptied, the single line
    // expected below belongs to this tap. The size is asserted first because the next check
    // indexes the line.
    Logs().clear();
    panel->OnClickCharacter(panel->list1->FindChild(S("Ghost")));
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_EQ(Logs()[0].rfind("CHARACTER ERROR ", 0), 0u);
}
} // namespace characterpanel
} // namespace garagetest
