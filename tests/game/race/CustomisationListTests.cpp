// The customisation screen's part lists on the race's part prefabs: free items owned and saved
// at the first refresh, prices of locked ones, the equipped element marked, the cloud's
// ownership when synchronised, taps against drags, one fitting at a time across the lists, the
// fitting's analytics, and a tap whose handling fails.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "game/framework/Mouse.h"
#include "game/garage/UICustomize.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/SavedKeys.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/race/CircuitTestSupport.h"

namespace racetest
{
namespace customisationlist
{
using Game::CryptoPlayerPrefs;
using Game::ItemGame;
using Game::UICustomMoto;
using OrmelEngine::Transform;

// Drives the part lists without a real screen or pointer. Only WHL-001, WHL-002 and ESC-001 have
// prefabs to fit; other ids, such as WHL-003, exist just as list entries, so a test can show them
// but not mount them.
class CustomisationListTest : public CircuitTest
{
protected:
    void SetUp() override
    {
        CircuitTest::SetUp();
        Reset();
        // Both prefabs carry the tag WHL-001, so only the name tells this set from the first one.
        PartPrefab("moto/parts/wheels/whl-002_fr", "WHL-002_FR", "WHL-001", Vector3f(1, 1, 1));
        PartPrefab("moto/parts/wheels/whl-002_bk", "WHL-002_BK", "WHL-001", Vector3f(1, 1, 1));
        m_Selected = NewSprite();
        m_Unselected = NewSprite();
        m_Kart = MakeBody();
        UICustomMoto::Moto = m_Kart;
    }
    void TearDown() override
    {
        // Runs before the base teardown, so the static kart pointer is dropped first.
        Reset();
        CircuitTest::TearDown();
    }
    // The kart, the lock and the item list are static and outlive a test's objects; left alone, a
    // lock still set would make the next test's taps be ignored.
    static void Reset()
    {
        UICustomMoto::Moto = nullptr;
        UICustomMoto::lockdown = false;
        UICustomMoto::myItems = nullptr;
        Game::SavedKeys::IsCloudSync = false;
        plugins::ResetPlugins();
    }
    // The sprites hold no picture: tests compare the pointers, so two distinct objects are enough.
    OrmelEngine::Sprite* NewSprite()
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(sprite->GetInstanceID());
        return static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(sprite));
    }
    template <class T>
    T* Under(const std::string& name, Transform* parent)
    {
        T* widget = AddScript<T>(Make(name, Vector3f(0, 0, 0)));
        widget->get_transform()->set_parent(parent);
        return widget;
    }
    // A list of parts of the kind: an element per (id, price), each with its background and its
    // price badge "ItemPrice"/"txItemPriceValue".
    UICustomMoto* List(Game::Part kind, std::initializer_list<std::pair<const char*, int>> items)
    {
        auto* list = AddScript<UICustomMoto>(Make("Content", Vector3f(0, 0, 0)));
        list->MotoPart = kind;
        list->itemSelected = m_Selected;
        list->itemUnselected = m_Unselected;
        list->Items = brevix::List<ItemGame*>::Create();
        for (auto [id, price] : items)
        {
            auto* item = brevix::New<ItemGame>();
            item->id = Text(id);
            item->price = price;
            list->Items->Add(item);
            // The element is named after the id because Element finds it by that name. Every
            // element gets a badge, free or not, so a missing badge later means that the refresh
            // took it away.
            Transform* element = Under<Game::UI2DSprite>(id, list->get_transform())->get_transform();
            Transform* badge = AddScript<Game::UI2DSprite>(Make("ItemPrice", Vector3f(0, 0, 0)))->get_transform();
            badge->set_parent(element);
            Under<Game::UILabel>("txItemPriceValue", badge);
        }
        return list;
    }
    static Transform* Element(UICustomMoto* list, const char* id) { return list->get_transform()->FindChild(Text(id)); }
    static bool HasPrice(UICustomMoto* list, const char* id)
    {
        return Element(list, id)->FindChild(Text("ItemPrice")) != nullptr;
    }
    // Call it only where HasPrice is true: the chain follows each FindChild result without a null
    // check.
    static std::string Price(UICustomMoto* list, const char* id)
    {
        return brevix::ToUtf8(Element(list, id)
                                  ->FindChild(Text("ItemPrice"))
                                  ->FindChild(Text("txItemPriceValue"))
                                  ->GetComponent<Game::UILabel>()
                                  ->get_text());
    }
    // Null means that no sprite was ever assigned, since List gives the backgrounds none.
    static OrmelEngine::Sprite* Background(UICustomMoto* list, const char* id)
    {
        return Element(list, id)->GetComponent<Game::UI2DSprite>()->get_sprite2D();
    }
    static void Moved(float pixels) { Game::Mouse::get_GetTouch()->distPosMag = pixels; }
    // The default is empty, so an empty result also stands for a key never saved.
    static std::string Saved(const char* key) { return brevix::ToUtf8(Game::GhostPrefs::GetString(Text(key), Text(""))); }

    OrmelEngine::Sprite* m_Selected = nullptr;
    OrmelEngine::Sprite* m_Unselected = nullptr;
    Transform* m_Kart = nullptr;
};

TEST_F(CustomisationListTest, FreeItemsAreOwnedAtTheFirstRefreshLockedOnesShowTheirPriceAndTheEquippedOneIsMarked)
{
    // Ownership is kept under the part's id in one store, the equipped part under MyWheels in
    // another. WHL-002 costs 150, so only this flag makes it owned.
    CryptoPlayerPrefs::SetInt(Text("WHL-002"), 1);
    Game::GhostPrefs::SetString(Text("MyWheels"), Text("WHL-002"));
    UICustomMoto* list = List(Game::Part::Wheels, {{"WHL-001", 0}, {"WHL-002", 150}, {"WHL-003", 300}, {"WHL-004", -5}});
    list->UnchaseItems();
    RunFrame(0.02);
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(Text("WHL-001")), 1) << "free: owned and saved";
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(Text("WHL-004")), 1) << "a price below 0 is free too";
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(Text("WHL-003")), 0);
    for (const char* owned : {"WHL-001", "WHL-002", "WHL-004"})
        EXPECT_FALSE(HasPrice(list, owned)) << owned;
    EXPECT_EQ(Price(list, "WHL-003"), "300");
    EXPECT_EQ(Background(list, "WHL-002"), m_Selected) << "the saved wheels are the equipped ones";
    // The refresh marks the equipped element alone; the unselected sprite is set only when a
    // fitting moves the mark.
    EXPECT_EQ(Background(list, "WHL-001"), nullptr) << "the others keep their sprite";
    EXPECT_EQ(list->currentItem, Element(list, "WHL-002"));
    ASSERT_NE(UICustomMoto::myItems, nullptr);
    EXPECT_EQ(UICustomMoto::myItems->get_Count(), 4);

    // With the cloud synchronised its flag rules where it holds the key.
    ItemGame* locked = list->CurrentItem(Element(list, "WHL-003"));
    // Both items are fetched before the cloud is switched on, so the checks below show that
    // ownership is worked out at each call and not stored at the refresh.
    ItemGame* owned = list->CurrentItem(Element(list, "WHL-002"));
    Game::SavedKeys::IsCloudSync = true;
    // Each cloud value is the opposite of the saved one: WHL-003 is saved as 0 and WHL-002 as 1.
    // Reading the wrong store would therefore fail either check.
    plugins::CloudSetInt("WHL-003", 1);
    plugins::CloudSetInt("WHL-002", 0);
    EXPECT_TRUE(locked->get_unlocked());
    EXPECT_FALSE(owned->get_unlocked());
    EXPECT_TRUE(list->CurrentItem(Element(list, "WHL-001"))->get_unlocked()) << "no cloud key: the saved flag";
    owned->set_unlocked(true);
    EXPECT_EQ(plugins::CloudIntForKey("WHL-002"), 1);
}

TEST_F(CustomisationListTest, ATapFitsAnOwnedPartOnceAtATimeAndADragOfMoreThanTwentyPixelsIsNoTap)
{
    UICustomMoto* wheels = List(Game::Part::Wheels, {{"WHL-001", 0}, {"WHL-002", 0}});
    UICustomMoto* exhausts = List(Game::Part::Escape, {{"ESC-001", 0}});
    wheels->UnchaseItems();
    exhausts->UnchaseItems();
    // Nothing is saved under MyWheels yet, and WHL-001 is still marked as the equipped one.
    ASSERT_EQ(Background(wheels, "WHL-001"), m_Selected);

    // 21 and 20 pin the limit from both sides: 20 pixels still count as a tap.
    Moved(21.0f);
    wheels->OnCliciItem(Element(wheels, "WHL-002"));
    EXPECT_FALSE(UICustomMoto::lockdown) << "a swipe of the list";
    RunFrame(0.02);
    EXPECT_EQ(Saved("MyWheels"), "") << "nothing fitted";

    Moved(20.0f);
    wheels->OnCliciItem(Element(wheels, "WHL-002"));
    // The tap takes the lock at once and the fitting gives it back during the next frame. The two
    // taps below fall in between, one of them in the other list, which sees the same static lock.
    EXPECT_TRUE(UICustomMoto::lockdown);
    exhausts->OnCliciItem(Element(exhausts, "ESC-001"));
    wheels->OnCliciItem(Element(wheels, "WHL-001"));
    RunFrame(0.02);
    EXPECT_FALSE(UICustomMoto::lockdown);
    // Had the later tap on WHL-001 been taken, that id would be saved here instead.
    EXPECT_EQ(Saved("MyWheels"), "WHL-002");
    EXPECT_EQ(plugins::PluginCalls(), (std::vector<std::string>{"analytics measurement Part:Wheels:WHL-002"}))
        << "the taps while fitting were ignored in both lists";
    Transform* front = m_Kart->FindChild(Text("pivot_rueda_DR"))->GetChild(0);
    // rfind from position 0 is a prefix test, so the mounted copy's name may carry a suffix.
    EXPECT_EQ(brevix::ToUtf8(front->get_name()).rfind("WHL-002_FR", 0), 0u) << "the kart wears it";
    EXPECT_EQ(Background(wheels, "WHL-002"), m_Selected);
    EXPECT_EQ(Background(wheels, "WHL-001"), m_Unselected);

    wheels->OnCliciItem(Element(wheels, "WHL-001"));
    RunFrame(0.02);
    // The log still holds the first fitting, so only its last entry is compared.
    EXPECT_EQ(plugins::PluginCalls().back(), "analytics measurement Part:Wheels:WHL-001");
    EXPECT_EQ(Saved("MyWheels"), "WHL-001");
}

TEST_F(CustomisationListTest, ATapWhoseHandlingFailsLogsItemErrorAndAStrangerDoesNothing)
{
    UICustomMoto* wheels = List(Game::Part::Wheels, {{"WHL-001", 0}});
    wheels->UnchaseItems();
    // Taken away only after the refresh, so the failure comes from the tap itself.
    UICustomMoto::Moto = nullptr;
    LogRecorder log;
    Moved(0.0f);
    wheels->OnCliciItem(Element(wheels, "WHL-001"));
    EXPECT_EQ(log.CountContaining("ITEM ERROR "), 1) << "no kart to fit: " << log.Texts();
    // The lock has to be released on failure too, or every later tap in any list would be ignored.
    EXPECT_FALSE(UICustomMoto::lockdown);

    UICustomMoto::Moto = m_Kart;
    // It has the widget of a real element but is neither a child of the list nor among its items.
    // The kart is back, so a missing kart cannot be why nothing happens.
    Transform* stranger = AddScript<Game::UI2DSprite>(Make("WHL-009", Vector3f(0, 0, 0)))->get_transform();
    wheels->OnCliciItem(stranger);
    RunFrame(0.02);
    EXPECT_FALSE(UICustomMoto::lockdown);
    // Covers both taps: the failed one must not have reported a fitting either.
    EXPECT_TRUE(plugins::PluginCalls().empty());
}
} // namespace customisationlist
} // namespace racetest
