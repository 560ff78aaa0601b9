// Drag and drop on real game objects: the direction and press-and-hold rules, carrying an item
// (or a copy) under the drag root, dropping it into a container's grid or back where it came
// from, both grids laying out again, and the last enabled drag root winning. The event camera's
// messages are delivered as its dispatch would, with its statics set.
#include <gtest/gtest.h>

#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIDragDropItem.h"
#include "game/uikit/UIDragScrollView.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIRoot.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace dragdroptest
{
using Game::UICamera;
using Game::UIDragDropItem;
using Game::UIGrid;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

// Each test walks items through a drag by calling OnPress, OnDragStart, OnDrag and OnDragEnd in
// that order, as far as it needs. The items take their touch and drop target from the statics of
// `UICamera`, so a test sets those before the call that reads them. Parents and colliders change
// within the call, while grid layout and switching drag-to-scroll back on wait for the next frame.
// That is why some checks stand before Frame() and others after it.
class DragDrop : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The static may still hold a root from elsewhere; the one added below has to be the only
        // candidate.
        Game::UIDragDropRoot::root = nullptr;
        touch = Game::NewObject<UICamera::MouseOrTouch>();
        UICamera::currentTouch = touch;
        // A lifted item remembers this id and follows drags only while the current id matches it.
        UICamera::currentTouchID = 3;
        UICamera::hoveredObject = nullptr;
        // A root with its panel, the drag root and two grids of three items, the second grid
        // receiving drops through a shelf whose container names it.
        Game::UIPanel* panel = MakePanel("UI Root", Game::UIDrawCallClipping::None);
        root = panel->get_gameObject();
        uiRoot = root->AddComponent<Game::UIRoot>();
        dragRoot = Under(root, "Drag Root");
        dragRoot->AddComponent<Game::UIDragDropRoot>();
        gridA = Under(root, "Grid A")->AddComponent<UIGrid>();
        gridB = Under(root, "Grid B")->AddComponent<UIGrid>();
        gridB->get_transform()->set_localPosition(Vector3{0, -300, 0});
        for (UIGrid* grid : {gridA, gridB})
        {
            // Item i of a row stands at x = 50 * i and the fourth starts a new row. The cell
            // height keeps its default, which the drop test's y of -200 relies on.
            grid->cellWidth = 50;
            grid->maxPerLine = 3;
        }
        GameObject* shelf = Under(root, "Shelf B");
        // The container sits on the shelf while the finger will hover over the shelf's child
        // widget, so a drop has to find it on a parent object.
        shelf->AddComponent<Game::UIDragDropContainer>()->reparentTarget = gridB->get_transform();
        shelfWidget = MakeFilling("Shelf Widget", shelf, nullptr, 0)->get_gameObject();
        for (int i = 0; i < 3; ++i)
        {
            items[i] = Item(gridA, "A" + std::to_string(i));
            Item(gridB, "B" + std::to_string(i));
        }
        // The frame runs the items' start and the first layout. An item whose start has not run
        // raises on OnDragStart, as a later test shows.
        Frame();
    }
    void TearDown() override
    {
        UICamera::currentTouch = nullptr;
        UICamera::currentTouchID = -100;
        UICamera::hoveredObject = nullptr;
        DestroyMade();
        // Cleared after the objects are destroyed, since enabling and disabling drag roots writes
        // this static too.
        Game::UIDragDropRoot::root = nullptr;
        UIKitTest::TearDown();
    }
    static void Frame() { ormel::support::RunFrame(1.0 / 30); }
    GameObject* Under(GameObject* parent, const std::string& name)
    {
        GameObject* go = MakeObject(name);
        go->get_transform()->set_parent(parent->get_transform());
        return go;
    }
    UIDragDropItem* Item(UIGrid* grid, const std::string& name)
    {
        FillingWidget* w = MakeFilling(name, grid->get_gameObject(), nullptr, 0);
        // The collider and the drag-to-scroll are what a lift switches off and a drop switches on
        // again, so every item gets both for the tests to read.
        w->get_gameObject()->AddComponent<OrmelEngine::BoxCollider>();
        w->get_gameObject()->AddComponent<Game::UIDragScrollView>();
        return w->get_gameObject()->AddComponent<UIDragDropItem>();
    }
    // The press, a drag start after the screen movement given, and the drag's movement.
    void Lift(UIDragDropItem* item, Vector2 totalDelta)
    {
        // The direction rules judge the total movement, so it must be set before the drag start.
        // Pressing is left to the caller.
        touch->totalDelta = totalDelta;
        item->OnDragStart();
    }
    // The touch id is set only by an accepted lift and goes back to kNoTouch on release, so it
    // tells a refused lift from a carried item.
    static bool Carried(UIDragDropItem* item) { return item->mTouchID != UIDragDropItem::kNoTouch; }
    static std::string Names(UIGrid* grid)
    {
        // Names are joined in the grid's own child order, so a comparison checks both membership
        // and order, as in "A0 A2".
        std::string out;
        brevix::List<Transform*>* list = grid->GetChildList();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            out += (i ? " " : "") + NameOf(list->get_Item(i));
        return out;
    }
    // Local x equals the cell position while the item is in a grid, but is relative to the drag
    // root while it is carried.
    static float X(OrmelEngine::Component* c) { return c->get_transform()->get_localPosition().x; }

    UICamera::MouseOrTouch* touch = nullptr;
    GameObject* root = nullptr;
    Game::UIRoot* uiRoot = nullptr;
    GameObject* dragRoot = nullptr;
    GameObject* shelfWidget = nullptr;
    UIGrid* gridA = nullptr;
    UIGrid* gridB = nullptr;
    UIDragDropItem* items[3] = {};
};

TEST_F(DragDrop, DirectionRulesLiftOnlyAlongTheirAxisAndLeaveTheListScrolling)
{
    // Equal movement on both axes counts as along the axis: 10 against -10 lifts under Horizontal,
    // and -10 against 10 under Vertical. With 5 against 10 the other axis wins and the lift is
    // refused.
    struct Case
    {
        Game::UIDragDropItemRestriction restriction;
        Vector2 delta;
        bool lifts;
    } const cases[] = {
        {Game::UIDragDropItemRestriction::Horizontal, {10, -10}, true},
        {Game::UIDragDropItemRestriction::Horizontal, {5, 10}, false},
        {Game::UIDragDropItemRestriction::Vertical, {-10, 10}, true},
        {Game::UIDragDropItemRestriction::Vertical, {10, 5}, false},
        {Game::UIDragDropItemRestriction::None, {0, 30}, true},
    };
    for (const Case& c : cases)
    {
        UIDragDropItem* item = items[1];
        item->restriction = c.restriction;
        item->OnPress(true);
        Lift(item, c.delta);
        EXPECT_EQ(Carried(item), c.lifts) << (int)c.restriction << " " << c.delta.x << "," << c.delta.y;
        EXPECT_EQ(item->get_transform()->get_parent()->get_gameObject(), c.lifts ? dragRoot : gridA->get_gameObject());
        EXPECT_EQ(item->GetComponent<Game::UIDragScrollView>()->get_enabled(), !c.lifts)
            << "a refused lift leaves the item's drag-to-scroll to scroll the list";
        EXPECT_EQ(item->GetComponent<OrmelEngine::BoxCollider>()->get_enabled(), !c.lifts);
        // The same item serves all cases, so a lifted one has to be released. With nothing hovered
        // it returns to grid A, and the frame switches its drag-to-scroll on again for the next
        // case.
        if (c.lifts)
            item->OnDragEnd();
        Frame();
    }
}

TEST_F(DragDrop, PressAndHoldLiftsOnlyAfterTheDelay)
{
    UIDragDropItem* item = items[0];
    item->restriction = Game::UIDragDropItemRestriction::PressAndHold;
    item->OnPress(true);
    ormel::support::RunFor(0.5, 0.05);
    Lift(item, Vector2{20, 0});
    EXPECT_FALSE(Carried(item)) << "0.5 s is too early";
    // No new press is made, so the time adds up to 1.05 s since the first one; the refused attempt
    // must not restart the wait.
    ormel::support::RunFor(0.55, 0.05);
    Lift(item, Vector2{20, 0});
    EXPECT_TRUE(Carried(item));
}

TEST_F(DragDrop, ADropOnTheShelfPutsTheItemIntoTheSecondGridAndBothGridsLayOutAgain)
{
    UIDragDropItem* item = items[1];
    EXPECT_EQ(X(item), 50.0f);
    item->OnPress(true);
    Lift(item, Vector2{0, 20});
    EXPECT_EQ(item->get_transform()->get_parent()->get_gameObject(), dragRoot);
    EXPECT_TRUE(gridA->get_enabled() && gridA->mReposition) << "the list it left lays out in the next update";
    Frame();
    EXPECT_EQ(Names(gridA), "A0 A2");
    // A2 moves from the third cell at 100 to the second at 50.
    EXPECT_EQ(X(items[2]), 50.0f) << "the gap is closed";

    const Vector3 before = item->get_transform()->get_localPosition();
    // The lift was made by touch 3, so a drag under id 4 must leave the item where it is.
    UICamera::currentTouchID = 4;
    item->OnDrag(Vector2{300, 0});
    EXPECT_EQ(item->get_transform()->get_localPosition(), before) << "another touch's drag is ignored";
    UICamera::currentTouchID = 3;
    item->OnDrag(Vector2{300, 0});
    // The drag is given in screen pixels and the item moves in the root's units, so the root's
    // adjustment scales it.
    const float factor = uiRoot->get_pixelSizeAdjustment();
    EXPECT_FLOAT_EQ(item->get_transform()->get_localPosition().x, before.x + 300.0f * factor);

    // The release reads the hovered object as the drop target, so it is set before OnDragEnd.
    UICamera::hoveredObject = shelfWidget;
    item->OnDragEnd();
    EXPECT_FALSE(Carried(item));
    EXPECT_EQ(item->get_transform()->get_parent(), gridB->get_transform());
    EXPECT_TRUE(item->GetComponent<OrmelEngine::BoxCollider>()->get_enabled());
    EXPECT_FALSE(item->GetComponent<Game::UIDragScrollView>()->get_enabled()) << "back on at the end of the frame";
    EXPECT_TRUE(gridB->get_enabled());
    Frame();
    EXPECT_TRUE(item->GetComponent<Game::UIDragScrollView>()->get_enabled());
    EXPECT_EQ(Names(gridB), "B0 B1 B2 A1");
    // Index 3 with three cells per line gives column 3 % 3 = 0 and row 3 / 3 = 1, one cell height
    // down.
    EXPECT_EQ(item->get_transform()->get_localPosition(), (Vector3{0, -200, 0})) << "the fourth cell: the next row";
    EXPECT_EQ(item->mGrid, gridB);
}

TEST_F(DragDrop, AReleaseOverEmptySpaceReturnsTheItemToItsGrid)
{
    UIDragDropItem* item = items[0];
    item->OnPress(true);
    Lift(item, Vector2{20, 0});
    item->OnDrag(Vector2{40, 40});
    UICamera::hoveredObject = nullptr;
    item->OnDragEnd();
    EXPECT_EQ(item->get_transform()->get_parent(), gridA->get_transform());
    Frame();
    // The returned item joins the end of the list instead of its old slot, so A0 now stands in the
    // third cell at 2 * 50 = 100.
    EXPECT_EQ(Names(gridA), "A1 A2 A0");
    EXPECT_EQ(item->get_transform()->get_localPosition(), (Vector3{100, 0, 0}));
}

TEST_F(DragDrop, ACopyIsCarriedAndDestroyedOnReleaseWhileTheItemStays)
{
    UIDragDropItem* item = items[2];
    item->cloneOnDrag = true;
    item->OnPress(true);
    Lift(item, Vector2{20, 0});
    EXPECT_FALSE(Carried(item));
    EXPECT_EQ(item->get_transform()->get_parent(), gridA->get_transform());
    // The copy is handed over through the touch's dragged object, and the remaining drag calls go
    // to it instead of the item.
    GameObject* copy = touch->dragged;
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, item->get_gameObject());
    auto* carried = copy->GetComponent<UIDragDropItem>();
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(Carried(carried));
    EXPECT_EQ(copy->get_transform()->get_parent()->get_gameObject(), dragRoot);
    const float startX = X(carried);
    carried->OnDrag(Vector2{10, 0});
    EXPECT_FLOAT_EQ(X(carried), startX + 10.0f * uiRoot->get_pixelSizeAdjustment());
    EXPECT_EQ(X(item), 100.0f) << "the item itself does not move";
    // Hovering over a valid container shows that a copy is not taken in: grid B must still list
    // three items.
    UICamera::hoveredObject = shelfWidget;
    carried->OnDragEnd();
    Frame();
    // The pointer itself stays non-null after the object is destroyed, so the engine's own
    // conversion has to be asked.
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(copy)) << "the copy is gone wherever it was dropped";
    EXPECT_EQ(Names(gridB), "B0 B1 B2");
    EXPECT_EQ(Names(gridA), "A0 A1 A2");
}

TEST_F(DragDrop, ACopyOfAnItemWithoutAParentOrAnItemNotStartedRaisesInsteadOfReadingThroughNull)
{
    GameObject* loose = MakeObject("Loose");
    auto* item = loose->AddComponent<UIDragDropItem>();
    item->cloneOnDrag = true;
    touch->totalDelta = Vector2{20, 0};
    // rfind from position 0 tests that the text starts with the exception's name, whatever message
    // follows. No frame has run here, so both null cases are still present; copying meets the
    // missing parent.
    EXPECT_EQ(RaisedBy([&] { item->OnDragStart(); }).rfind("NullReferenceException", 0), 0u);
    item->cloneOnDrag = false;
    EXPECT_EQ(RaisedBy([&] { item->OnDragStart(); }).rfind("NullReferenceException", 0), 0u)
        << "its start has not run: no own transform yet";
}

TEST_F(DragDrop, TheLastEnabledDragRootWins)
{
    GameObject* second = Under(root, "Second Root");
    second->AddComponent<Game::UIDragDropRoot>();
    // No frame is needed: enabling the component takes over the static at once.
    EXPECT_EQ(Game::UIDragDropRoot::root, second->get_transform());
    dragRoot->SetActive(false);
    EXPECT_EQ(Game::UIDragDropRoot::root, second->get_transform()) << "disabling the first keeps the second";
    // The first root is already inactive, so disabling the current one must leave null.
    second->SetActive(false);
    EXPECT_EQ(Game::UIDragDropRoot::root, nullptr);
    // Without a root the item is carried under its own list.
    UIDragDropItem* item = items[0];
    item->OnPress(true);
    Lift(item, Vector2{20, 0});
    EXPECT_TRUE(Carried(item));
    EXPECT_EQ(item->get_transform()->get_parent(), gridA->get_transform());
}
} // namespace dragdroptest
} // namespace uikittest
