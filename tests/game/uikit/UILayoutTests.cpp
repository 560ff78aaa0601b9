// The kit's layout groups on real game objects: the grid's cells, pivots, sorting, springs and
// life cycle; the table's measured columns and rows, padding, scale, child list and panel; the
// wrap content's wrapping, renaming, index range, culling and refill calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/GameScripts.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UITable.h"
#include "game/uikit/UIWrapContent.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace layouttest
{
using Game::UIGrid;
using Game::UITable;
using Game::UIWrapContent;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

// Records the wrap content's refill calls.
struct WrapProbe : OrmelEngine::BrevixBehaviour
{
    // The tests compare this with absolute counts (5 after the first wrap), so it has to begin at
    // zero in a new component; the tests set it back to 0 before a step they want to measure
    // alone.
    int32_t calls;
    int32_t lastWrap;
    int32_t lastReal;
    brevix::List<GameObject*>* items;
    // Reached through a delegate that looks the method up by the name "Init" and three parameters,
    // so a change of name or signature has to be made in MakeWrap and in the registration at the
    // end of the file as well.
    void Init(GameObject* go, int32_t wrapIndex, int32_t realIndex)
    {
        ++calls;
        lastWrap = wrapIndex;
        lastReal = realIndex;
        // No constructor makes the list, so it is null until the first call and a test must not
        // read it before an item was initialised.
        if (items == nullptr)
            items = brevix::List<GameObject*>::Create();
        items->Add(go);
    }
    BREVIX_CLASS(WrapProbe)
};

// Counts the scroll-bar updates the table's panel constraint asks for.
struct CountingBarsView : Game::UIScrollView
{
    int32_t bars;
    // The count goes up first and the base version then runs with the same argument, so the view
    // behaves as it would without the counter.
    void UpdateScrollbars(bool recalculateBounds)
    {
        ++bars;
        UIScrollView::UpdateScrollbars(recalculateBounds);
    }
    BREVIX_CLASS(CountingBarsView)
};

// Shared base of the grid, table and wrap tests. Objects are made through MakeObject and taken
// down after each test, and layouts happen either by a direct call such as Reposition or by
// letting a frame run the components' start and update.
class Layout : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // currentTouch is static and so outlives a single test; clearing it keeps a touch left by
        // one test from influencing the next.
        Game::UICamera::currentTouch = nullptr;
    }
    void TearDown() override
    {
        // The made objects go first, while whatever the base fixture set up still exists.
        DestroyMade();
        UIKitTest::TearDown();
    }
    // A frame of 1/30 second. New components get their start in it, so a layout that was only
    // noted before has been carried out when it returns.
    static void Frame() { ormel::support::RunFrame(1.0 / 30); }

    // A grid with `count` children named "x0" ... and started (its first layout done).
    UIGrid* MakeGrid(int count, const std::string& prefix = "x")
    {
        GameObject* go = MakeObject("Grid");
        auto* grid = go->AddComponent<UIGrid>();
        for (int i = 0; i < count; ++i)
            Child(go, prefix + std::to_string(i));
        // The children exist before this frame, so the grid's first layout covers them. Once
        // started, a later Reposition lays out within the call instead of only being noted.
        Frame();
        return grid;
    }
    // The child is appended as the parent's last one, so GetChild indices follow the order of
    // creation; the tests rely on this when they read results by index.
    Transform* Child(GameObject* parent, const std::string& name)
    {
        GameObject* child = MakeObject(name);
        child->get_transform()->set_parent(parent->get_transform());
        return child->get_transform();
    }
    // Reads in hierarchy order and leaves z out. Sorting changes which cell a child gets, not its
    // index here, so a sorted layout shows up as positions that do not rise with the index.
    static std::vector<Vector2> Positions(OrmelEngine::Component* parent)
    {
        std::vector<Vector2> out;
        Transform* t = parent->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
        {
            const Vector3 p = t->GetChild(i)->get_localPosition();
            out.push_back(Vector2{p.x, p.y});
        }
        return out;
    }
};

// A child's index gives its cell: with three per line, child 5 is in column 5 % 3 = 2 and row 5 /
// 3 = 1, so at (400, -100) for cells of 200 x 100. The pivot then shifts all cells by a share of
// the extent between first and last cell. Seven children span 400 x 200, half of which gives the
// centred shift of (-200, 100); three cells in one column span 100, which bottom right adds in
// full to y.
TEST_F(Layout, GridCellsFollowArrangementLineLengthAndPivot)
{
    struct Case
    {
        const char* what;
        UIGrid::Arrangement arrangement;
        int32_t perLine;
        float w, h;
        Game::UIWidgetPivot pivot;
        int children;
        // One entry for each child in hierarchy order, x and y only.
        std::vector<Vector2> expected;
    } const cases[] = {
        {"rows of three",
         UIGrid::Arrangement::Horizontal,
         3,
         200,
         100,
         Game::UIWidgetPivot::TopLeft,
         7,
         {{0, 0}, {200, 0}, {400, 0}, {0, -100}, {200, -100}, {400, -100}, {0, -200}}},
        {"rows of three centred: every cell moves by (-200, 100)",
         UIGrid::Arrangement::Horizontal,
         3,
         200,
         100,
         Game::UIWidgetPivot::Center,
         7,
         {{-200, 100}, {0, 100}, {200, 100}, {-200, 0}, {0, 0}, {200, 0}, {-200, -100}}},
        {"columns of two, default cells",
         UIGrid::Arrangement::Vertical,
         2,
         200,
         200,
         Game::UIWidgetPivot::TopLeft,
         4,
         {{0, 0}, {0, -200}, {200, 0}, {200, -200}}},
        {"no limit: one row", UIGrid::Arrangement::Horizontal, 0, 50, 50, Game::UIWidgetPivot::TopLeft, 4,
         {{0, 0}, {50, 0}, {100, 0}, {150, 0}}},
        {"no limit: one column", UIGrid::Arrangement::Vertical, 0, 50, 50, Game::UIWidgetPivot::TopLeft, 4,
         {{0, 0}, {0, -50}, {0, -100}, {0, -150}}},
        {"one column, bottom right", UIGrid::Arrangement::Vertical, 0, 50, 50, Game::UIWidgetPivot::BottomRight, 3,
         {{0, 100}, {0, 50}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        // MakeGrid has already laid the grid out with its default settings, so the expected
        // positions also show that a second layout replaces the first completely.
        UIGrid* grid = MakeGrid(c.children);
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.perLine;
        grid->cellWidth = c.w;
        grid->cellHeight = c.h;
        grid->pivot = c.pivot;
        grid->Reposition();
        EXPECT_EQ(Positions(grid), c.expected) << c.what;
        // A finished grid is switched off so that it takes no part in the frames the next cases
        // run; it is destroyed with the rest at tear-down.
        grid->get_gameObject()->SetActive(false);
    }
}

TEST_F(Layout, GridSortsByTextPositionOrItsOwnOrderAndCarriesTheLegacyFlagOver)
{
    // GetChildList applies the current sorting when it is called, so changing the field and asking
    // again is enough and no layout is needed in between.
    auto names = [](UIGrid* grid) {
        std::string out;
        brevix::List<Transform*>* list = grid->GetChildList();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            out += (out.empty() ? "" : " ") + NameOf(list->get_Item(i));
        return out;
    };
    // The grid is started while empty and gets its children afterwards, which shows that the list
    // comes from the present hierarchy and not from the first layout.
    UIGrid* grid = MakeGrid(0);
    for (const char* name : {"x2", "x10", "x1"})
        Child(grid->get_gameObject(), name);
    // As text "x1" is a prefix of "x10" and comes first, and "x10" precedes "x2" because '1' is
    // below '2'.
    grid->sorting = UIGrid::Sorting::Alphabetic;
    EXPECT_EQ(names(grid), "x1 x10 x2") << "names compare as text, not as numbers";
    grid->sorting = UIGrid::Sorting::Custom;
    EXPECT_EQ(names(grid), "x2 x10 x1") << "no custom comparison: the virtual sort keeps the child order";

    // Positions: left first, top first.
    Transform* t = grid->get_transform();
    // The children are x2 at (30, -5), x10 at (10, 20) and x1 at (20, 5). Rising x gives 10, 20,
    // 30 and falling y gives 20, 5, -5, so both sortings end in x10 x1 x2, an order that neither
    // the names nor the child indices would give.
    t->GetChild(0)->set_localPosition(Vector3{30, -5, 0});
    t->GetChild(1)->set_localPosition(Vector3{10, 20, 0});
    t->GetChild(2)->set_localPosition(Vector3{20, 5, 0});
    grid->sorting = UIGrid::Sorting::Horizontal;
    EXPECT_EQ(names(grid), "x10 x1 x2");
    grid->sorting = UIGrid::Sorting::Vertical;
    EXPECT_EQ(names(grid), "x10 x1 x2");

    // Legacy data: `sorted` with `None` sorts by name from the first layout on.
    grid->sorting = UIGrid::Sorting::None;
    // The layout turns the pair of `None` and `sorted` into Alphabetic and clears the flag, so the
    // translation happens once. With cells 100 wide x1, x10 and x2 get x = 0, 100 and 200, while
    // their child indices remain 2, 1 and 0.
    grid->sorted = true;
    grid->cellWidth = 100;
    grid->Reposition();
    EXPECT_FALSE(grid->sorted);
    EXPECT_EQ(grid->sorting, UIGrid::Sorting::Alphabetic);
    EXPECT_EQ(t->GetChild(2)->get_localPosition().x, 0.0f) << "x1 first";
    EXPECT_EQ(t->GetChild(0)->get_localPosition().x, 200.0f) << "x2 last";
}

// Follows one grid through its three ways to lay out: noted before the start, immediate during the
// start even with smooth animation asked for, and by springs afterwards.
TEST_F(Layout, GridStartsAtOnceThenMovesBySpringsWhoseTargetsThePivotCorrects)
{
    GameObject* go = MakeObject("Grid");
    auto* grid = go->AddComponent<UIGrid>();
    grid->animateSmoothly = true;
    grid->cellWidth = 100;
    // All three begin away from their cells and with z = 3, so the checks can tell that x and y
    // were written and z was not.
    for (int i = 0; i < 3; ++i)
        Child(go, "c" + std::to_string(i))->set_localPosition(Vector3{-50, 70, 3});
    // Asked before its start on an active object: only noted.
    grid->Reposition();
    // Nothing has moved yet because the object is active and its start is still to come; the flag
    // carries the request over to the next frame.
    EXPECT_TRUE(grid->mReposition);
    EXPECT_EQ(Positions(grid)[1], (Vector2{-50, 70}));
    Frame();
    EXPECT_FALSE(grid->get_enabled()) << "the grid switches itself off after laying out";
    EXPECT_TRUE(grid->animateSmoothly);
    EXPECT_EQ(Positions(grid), (std::vector<Vector2>{{0, 0}, {100, 0}, {200, 0}})) << "the start is immediate";
    EXPECT_EQ(go->get_transform()->GetChild(1)->get_localPosition().z, 3.0f) << "z is kept";
    // With animateSmoothly set, a start that used springs would have left a SpringPosition on the
    // children.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(go->get_transform()->GetChild(i)->GetComponent<Game::SpringPosition>(), nullptr);

    // Later layouts spring, on unscaled time with the scroll bars kept in step; a centred pivot
    // shifts the targets, not the present positions.
    grid->pivot = Game::UIWidgetPivot::Center;
    // Three cells of 100 span 200, so the centred pivot takes 100 from each target: 0, 100, 200
    // become -100, 0, 100. The children still stand at 0, 100, 200 until the springs run.
    grid->Reposition();
    for (int i = 0; i < 3; ++i)
    {
        Transform* c = go->get_transform()->GetChild(i);
        auto* sp = c->GetComponent<Game::SpringPosition>();
        ASSERT_NE(sp, nullptr) << i;
        EXPECT_EQ(sp->strength, 15.0f);
        EXPECT_TRUE(sp->ignoreTimeScale);
        EXPECT_TRUE(sp->updateScrollView);
        EXPECT_EQ(sp->target, (Vector3{100.0f * (float)i - 100.0f, 0, 3})) << i;
        EXPECT_EQ(c->get_localPosition().x, 100.0f * (float)i) << "not moved yet";
    }
    // Two seconds in steps of 1/30 second give the springs time to come to rest on their targets.
    ormel::support::RunFor(2.0, 1.0 / 30);
    EXPECT_EQ(Positions(grid), (std::vector<Vector2>{{-100, 0}, {0, 0}, {100, 0}}));

    // repositionNow lays out in the next update, once.
    grid->animateSmoothly = false;
    grid->pivot = Game::UIWidgetPivot::TopLeft;
    // Assigning false must not wake the grid, which switched itself off after its last layout.
    // Assigning true enables it, the next frame lays out, and the grid is off again with no
    // request pending.
    grid->set_repositionNow(false);
    EXPECT_FALSE(grid->get_enabled());
    grid->set_repositionNow(true);
    EXPECT_TRUE(grid->get_enabled());
    Frame();
    EXPECT_FALSE(grid->get_enabled());
    EXPECT_FALSE(grid->mReposition);
}

// The counterpart of the noted request in the test above: an inactive object gets no start, so
// waiting for one would leave the children unplaced. No frame runs in this test, and the positions
// come from the Reposition call alone.
TEST_F(Layout, AGridOnAnInactiveObjectLaysOutAtOnceBeforeItsStart)
{
    GameObject* go = MakeObject("Grid");
    go->SetActive(false);
    auto* grid = go->AddComponent<UIGrid>();
    grid->cellWidth = 10;
    Child(go, "a")->set_localPosition(Vector3{5, 5, 0});
    Child(go, "b")->set_localPosition(Vector3{5, 5, 0});
    // The children sit below an inactive object, so with hideInactive on they could count as
    // hidden and get no cells.
    grid->hideInactive = false;
    grid->Reposition();
    EXPECT_FALSE(grid->mReposition);
    EXPECT_EQ(Positions(grid), (std::vector<Vector2>{{0, 0}, {10, 0}}));
}

TEST_F(Layout, GridChildrenAreAddedRemovedAndLookedUpByIndex)
{
    UIGrid* grid = MakeGrid(4);
    grid->cellWidth = 10;
    grid->Reposition();
    Transform* t = grid->get_transform();
    Transform* second = t->GetChild(1);
    // An index on either side of the range 0 to 3 gives null. GetIndex likewise answers -1 for a
    // transform that is not one of the grid's children, such as the grid's own.
    EXPECT_EQ(grid->GetChild(-1), nullptr);
    EXPECT_EQ(grid->GetChild(4), nullptr);
    EXPECT_EQ(grid->GetChild(3), t->GetChild(3));
    EXPECT_EQ(grid->GetIndex(t->GetChild(2)), 2);
    EXPECT_EQ(grid->GetIndex(grid->get_transform()), -1);

    // RemoveChild lays out the three remaining children at 0, 10 and 20 and does nothing to the
    // removed one, which still stands at 10. That is why 10 appears twice in hierarchy order.
    EXPECT_TRUE(grid->RemoveChild(second));
    EXPECT_EQ(Positions(grid), (std::vector<Vector2>{{0, 0}, {10, 0}, {10, 0}, {20, 0}}))
        << "the gap closes; the removed child keeps its place and parent";
    EXPECT_EQ(second->get_parent(), t);
    EXPECT_FALSE(grid->RemoveChild(grid->get_transform()));
    // The removal was not recorded in the hierarchy: the child still has the grid as its parent,
    // so the next full layout gives it back its cell. Code that wants it gone for good has to
    // change the parent too.
    grid->Reposition();
    EXPECT_EQ(Positions(grid), (std::vector<Vector2>{{0, 0}, {10, 0}, {20, 0}, {30, 0}})) << "the gap opens again";

    // Inactive children are left out, or take their cells with hideInactive off.
    t->GetChild(0)->get_gameObject()->SetActive(false);
    // With child 0 hidden, child 1 moves up into cell 0; once hideInactive is off, the inactive
    // child occupies cell 0 again and child 1 goes back to x = 10.
    grid->Reposition();
    EXPECT_EQ(Positions(grid)[1], (Vector2{0, 0}));
    grid->hideInactive = false;
    grid->Reposition();
    EXPECT_EQ(Positions(grid)[1], (Vector2{10, 0}));

    GameObject* extra = MakeObject("extra");
    extra->get_transform()->set_localPosition(Vector3{99, 99, 0});
    // AddChild sets the parent and lays out in the same call. The new child is the fifth, and
    // because hideInactive is still off the inactive first child counts too, so it lands in cell 4
    // at x = 40 rather than in cell 3.
    grid->AddChild(extra->get_transform());
    EXPECT_EQ(extra->get_transform()->get_parent(), t);
    EXPECT_EQ(extra->get_transform()->get_localPosition(), (Vector3{40, 0, 0}));
}

// ---- Table -----------------------------------------------------------------------------------

class Table : public Layout
{
protected:
    // A table under a panel of its own (its items' widgets find that panel).
    UITable* MakeTable()
    {
        Game::UIPanel* panel = MakePanel("Table Panel", Game::UIDrawCallClipping::None);
        GameObject* go = MakeObject("Table");
        go->get_transform()->set_parent(panel->get_transform());
        auto* table = go->AddComponent<UITable>();
        // The padding applies on both sides of a cell, so a column takes its width plus 10 and the
        // first item stands at (5, -5).
        table->padding = Vector2{5, 5};
        return table;
    }
    // An item whose widget, w x h, runs from (left, 0) to (left + w, -h) in the item's space.
    Transform* Item(UITable* table, const std::string& name, int32_t w, int32_t h, float left = 0)
    {
        // The table moves the item, while its size comes from the widget on a child object.
        // Keeping the two apart lets a test shift the widget within the item without touching the
        // position the table writes.
        Transform* item = Child(table->get_gameObject(), name);
        FillingWidget* widget = MakeFilling(name + " widget", item->get_gameObject(), nullptr, 0);
        // The pivot is set before the size and position, so the box runs right and down from the
        // widget's own origin and `left` is its left edge.
        widget->set_pivot(Game::UIWidgetPivot::TopLeft);
        widget->SetDimensions(w, h);
        widget->get_transform()->set_localPosition(Vector3{left, 0, 0});
        return item;
    }
    static Vector2 At(Transform* t)
    {
        const Vector3 p = t->get_localPosition();
        return Vector2{p.x, p.y};
    }
};

// Column by column: a starts at 5, b at 5 + 100 + 10 = 115 and c at 115 + 50 + 10 = 175. No column
// count is set, and the items share one row.
TEST_F(Table, ColumnsTakeTheWidthOfTheirItemsPlusPadding)
{
    UITable* table = MakeTable();
    Transform* a = Item(table, "a", 100, 20);
    Transform* b = Item(table, "b", 50, 20);
    Transform* c = Item(table, "c", 80, 20);
    Frame();
    EXPECT_FALSE(table->get_enabled()) << "the start lays out and switches the table off";
    EXPECT_EQ(At(a), (Vector2{5, -5}));
    EXPECT_EQ(At(b), (Vector2{115, -5}));
    EXPECT_EQ(At(c), (Vector2{175, -5}));

    // A widget right of its item's origin: the column box still starts at 0.
    UITable* offset = MakeTable();
    // The widget covers 10 to 60 but the column is measured from 0, so it is 60 wide and e starts
    // at 5 + 60 + 10 = 75. From there f follows at 75 + 10 + 10 = 95.
    Transform* d = Item(offset, "d", 50, 20, 10);
    Transform* e = Item(offset, "e", 10, 20);
    // Scaled twice: measured at twice its size.
    Transform* f = Item(offset, "f", 20, 20);
    // The scale is on the item and not on the widget: 20 x 20 counts as 40 x 40, which pushes g to
    // 95 + 40 + 10 = 145.
    f->set_localScale(Vector3{2, 2, 1});
    Transform* g = Item(offset, "g", 10, 20);
    Frame();
    EXPECT_EQ(At(d).x, 5.0f);
    EXPECT_EQ(At(e).x, 75.0f) << "the first column advanced by 60 + 2 x padding";
    EXPECT_EQ(At(f).x, 95.0f);
    EXPECT_EQ(At(g).x, 95.0f + 40.0f + 10.0f);
    EXPECT_EQ(At(f).y, -5.0f) << "the 40-unit item fills its row";
}

// Going down, the first row is 40 high: the tall item is at -5, the low one half of the 20 left
// over further down at -15, and the next row at -(40 + 10) - 5 = -55. Going up, a box hangs below
// its origin, so the tall item needs y = 5 + 40 = 45, the low one 45 - 10 = 35 and the next row 45
// + 50 = 95.
TEST_F(Table, RowsTakeTheHeightOfTheirTallestItemAndShorterOnesAreCentred)
{
    for (const UITable::Direction direction : {UITable::Direction::Down, UITable::Direction::Up})
    {
        UITable* table = MakeTable();
        table->columns = 2;
        table->direction = direction;
        Transform* tall = Item(table, "a", 30, 40);
        Transform* low = Item(table, "b", 30, 20);
        Transform* next = Item(table, "c", 30, 40);
        Frame();
        if (direction == UITable::Direction::Down)
        {
            EXPECT_EQ(At(tall).y, -5.0f);
            EXPECT_EQ(At(low).y, -15.0f) << "centred in the 40-unit row";
            EXPECT_EQ(At(next).y, -55.0f) << "the second row starts at 50";
        }
        else
        {
            // Boxes below their origins: the first row's bottom sits padding.y above the origin.
            EXPECT_EQ(At(tall).y, 45.0f);
            EXPECT_EQ(At(low).y, 35.0f);
            EXPECT_EQ(At(next).y, 95.0f);
        }
        // Both directions share the columns: the third item wraps back to x = 5, and the second
        // column starts at 5 + 30 + 10 = 45.
        EXPECT_EQ(At(next).x, 5.0f);
        EXPECT_EQ(At(low).x, 45.0f);
        table->get_gameObject()->SetActive(false);
    }

    // More columns than items (stored data of any size): one row, measured for its items only.
    UITable* wide = MakeTable();
    // Storage or loops sized by the column count could not cope with this value, so the layout has
    // to go by the number of items. The result equals that of an ordinary row of two.
    wide->columns = INT32_MAX;
    Transform* a = Item(wide, "a", 30, 40);
    Transform* b = Item(wide, "b", 30, 20);
    Frame();
    EXPECT_EQ(At(a), (Vector2{5, -5}));
    EXPECT_EQ(At(b), (Vector2{45, -15}));
}

// The list is a snapshot taken by a layout. Callers that add a child see it in get_children only
// after the next Reposition, and until then they get the same list object.
TEST_F(Table, TheChildListStaysUntilTheNextLayoutAndLegacySortingSortsByName)
{
    UITable* table = MakeTable();
    Item(table, "b", 10, 10);
    Item(table, "a", 10, 10);
    Frame();
    brevix::List<Transform*>* first = table->get_children();
    Item(table, "c", 10, 10);
    EXPECT_EQ(table->get_children(), first);
    EXPECT_EQ(table->get_children()->get_Count(), 2) << "a child added since the layout is not in it";
    EXPECT_EQ(NameOf(first->get_Item(0)), "b");
    table->sorted = true;
    // The layout builds the list anew, now with c and sorted by name. The test asks get_children
    // again from here on instead of reading `first`.
    table->Reposition();
    EXPECT_EQ(table->get_children()->get_Count(), 3);
    EXPECT_EQ(NameOf(table->get_children()->get_Item(0)), "a");
    EXPECT_TRUE(table->sorted) << "the table keeps the legacy flag";
}

// The window runs from -50 to 50 on both axes with no softness, so the edges used for constraining
// are exactly those of the region.
TEST_F(Table, KeepingWithinThePanelAlsoRefreshesThePanelsScrollBars)
{
    Game::UIPanel* panel = MakePanel("View", Game::UIDrawCallClipping::SoftClip);
    panel->set_clipSoftness(Vector2{0, 0});
    panel->set_baseClipRegion(Vector4{0, 0, 100, 100});
    auto* view = panel->get_gameObject()->AddComponent<CountingBarsView>();
    view->movement = Game::UIScrollViewMovement::Vertical;
    GameObject* go = MakeObject("Table");
    go->get_transform()->set_parent(panel->get_transform());
    auto* table = go->AddComponent<UITable>();
    table->padding = Vector2{5, 5};
    Item(table, "a", 40, 40);
    Frame();
    // Switched on after the first frame, so the start lays out without constraining and the move
    // below is due to the explicit Reposition.
    table->keepWithinPanel = true;
    go->get_transform()->set_localPosition(Vector3{200, 0, 0});
    // Earlier steps may have refreshed the bars already, so the test looks at the difference. The
    // right edge 200 + 5 + 40 = 245 is 195 beyond 50, which takes the table from 200 to 5.
    const int32_t before = view->bars;
    table->Reposition();
    EXPECT_EQ(view->bars, before + 1);
    // The item's box (205..245 across) is moved back inside the window's right edge at 50.
    EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().x, 5.0f);
}

// ---- Wrap content ----------------------------------------------------------------------------

class Wrap : public Layout
{
protected:
    // Five items under a wrap content in a view 200 x 200 around the centre, started.
    UIWrapContent* MakeWrap(Game::UIScrollViewMovement movement, int32_t minIndex = 0, int32_t maxIndex = 0,
                            int32_t itemSize = 100, bool cull = false, Vector2 centre = {0, 0})
    {
        // Kept for CentreOn, which needs the window's centre to turn a point of the contents into
        // a position of the view.
        m_Centre = centre;
        Game::UIPanel* panel = MakePanel("View", Game::UIDrawCallClipping::SoftClip);
        panel->set_clipSoftness(Vector2{0, 0});
        panel->set_baseClipRegion(Vector4{centre.x, centre.y, 200, 200});
        view = panel->get_gameObject()->AddComponent<Game::UIScrollView>();
        view->movement = movement;
        GameObject* go = MakeObject("Wrap");
        go->get_transform()->set_parent(panel->get_transform());
        auto* wrap = go->AddComponent<UIWrapContent>();
        wrap->itemSize = itemSize;
        // Equal limits such as the default 0, 0 leave the indices free: the first wrap test
        // reaches index 5 with them. A range applies once the two differ.
        wrap->minIndex = minIndex;
        wrap->maxIndex = maxIndex;
        wrap->cullContent = cull;
        probe = MakeObject("Probe")->AddComponent<WrapProbe>();
        // The delegate is set before the first frame, since the first wrap already makes refill
        // calls during the start.
        wrap->onInitializeItem = brevix::NewDelegate<UIWrapContent::OnInitializeItem>(
            probe, brevix::ClassFindMethod(probe->klass, "Init", 3));
        // Given in reverse order: the start sorts them along the axis.
        for (int i = 4; i >= 0; --i)
            Child(go, "item" + std::to_string(i))
                ->set_localPosition(movement == Game::UIScrollViewMovement::Horizontal ? Vector3{(float)i, 0, 7}
                                                                                       : Vector3{0, -(float)i, 7});
        Frame();
        return wrap;
    }
    // Moves the view's contents so that its window's centre reaches the point of the contents.
    void CentreOn(Vector3 local)
    {
        // The view has to stand at centre minus point, and MoveRelative takes a difference, so the
        // present position is subtracted. With the centre at 200 and the point 300 the view goes
        // to x = -100. The move itself makes the wrap content run; the tests call neither it nor a
        // frame afterwards.
        const Vector3 now = view->get_transform()->get_localPosition();
        view->MoveRelative(Vector3{m_Centre.x - local.x, m_Centre.y - local.y, 0} - now);
    }
    static std::string Names(UIWrapContent* wrap)
    {
        std::string out;
        Transform* t = wrap->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
            out += (i ? " " : "") + NameOf(t->GetChild(i));
        return out;
    }
    // Both belong to the latest MakeWrap. A test that calls it twice loses hold of the first view
    // and probe, and CentreOn then moves the second view.
    Game::UIScrollView* view = nullptr;
    WrapProbe* probe = nullptr;
    Vector2 m_Centre{0, 0};
};

// Five items of 100 reach 250 to either side of the centre, and an item further out jumps by the
// whole 500. The children are in reverse order, so item0 is child 4.
TEST_F(Wrap, TheFirstWrapPlacesAndInitialisesEveryItemOnceAndLaterWrapsMoveTheOnesLeftBehind)
{
    // The window's centre at 200: the five items 0 ... 400 stand within reach of it.
    UIWrapContent* wrap = MakeWrap(Game::UIScrollViewMovement::Horizontal, 0, 0, 100, false, Vector2{200, 0});
    EXPECT_EQ(Positions(wrap), (std::vector<Vector2>{{400, 0}, {300, 0}, {200, 0}, {100, 0}, {0, 0}}));
    EXPECT_EQ(wrap->get_transform()->GetChild(0)->get_localPosition().z, 0.0f) << "z becomes 0";
    EXPECT_EQ(probe->calls, 5);
    EXPECT_FALSE(wrap->mFirstTime);

    // The centre at 250 is exactly at the first item's edge (distance -250 = -extents): no move.
    probe->calls = 0;
    CentreOn(Vector3{250, 0, 0});
    EXPECT_EQ(probe->calls, 0);
    // The item at 0 is now 300 behind the centre, beyond 250, and jumps to 500. Its real index is
    // 500 / 100 = 5, which also becomes its name, while its wrap index stays 0, its place in the
    // sorted list and not its child index 4.
    CentreOn(Vector3{300, 0, 0});
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->lastWrap, 0);
    EXPECT_EQ(probe->lastReal, 5);
    EXPECT_EQ(Names(wrap), "item4 item3 item2 item1 5");
    EXPECT_EQ(Positions(wrap)[4], (Vector2{500, 0}));
    // Back again: the item at 500 returns to 0 under the name "0".
    CentreOn(Vector3{200, 0, 0});
    EXPECT_EQ(Names(wrap), "item4 item3 item2 item1 0");
    EXPECT_EQ(probe->lastReal, 0);
}

// The window starts at the centre 0, so the items at -300 and -400 would like to jump up to 200
// and 100. Those are the indices 2 and 1, outside -9 to 0, so the start leaves all items where
// they were.
TEST_F(Wrap, VerticalIndicesRunDownwardsAndARefusedMoveRestrictsTheView)
{
    UIWrapContent* wrap = MakeWrap(Game::UIScrollViewMovement::Vertical, -9, 0);
    EXPECT_EQ(Positions(wrap), (std::vector<Vector2>{{0, -400}, {0, -300}, {0, -200}, {0, -100}, {0, 0}}));
    // The item at 0 is 300 above the centre and goes to -500, index -5, which the range allows. As
    // the pass refuses nothing, the view's flag is off.
    CentreOn(Vector3{0, -300, 0});
    EXPECT_EQ(probe->lastReal, -5);
    EXPECT_EQ(NameOf(wrap->get_transform()->GetChild(4)), "-5");
    EXPECT_FALSE(view->restrictWithinPanel);

    // Further down: the item at -500 would reach -1000 (index -10), which the range refuses.
    CentreOn(Vector3{0, -800, 0});
    EXPECT_EQ(Positions(wrap)[4], (Vector2{0, -500})) << "the refused item stays";
    EXPECT_TRUE(view->restrictWithinPanel);
    // The item at -900 is 300 below the centre and returns to -400, index -4, which is within the
    // range, so this pass has no refusal.
    CentreOn(Vector3{0, -600, 0});
    EXPECT_FALSE(view->restrictWithinPanel) << "a pass without a refusal clears it";
}

TEST_F(Wrap, AHorizontalRefusalLeavesTheViewAloneAndNoItemSizeWrapsNothing)
{
    UIWrapContent* wrap = MakeWrap(Game::UIScrollViewMovement::Horizontal, 0, 4);
    view->restrictWithinPanel = false;
    CentreOn(Vector3{300, 0, 0});
    EXPECT_EQ(Positions(wrap)[4], (Vector2{0, 0})) << "index 5 is outside 0..4";
    EXPECT_FALSE(view->restrictWithinPanel);
    // The flag is set by hand to test the other direction: on a horizontal view a refusal neither
    // sets it nor clears it. At 320 the item at 0 is again refused index 5.
    view->restrictWithinPanel = true;
    CentreOn(Vector3{320, 0, 0});
    EXPECT_TRUE(view->restrictWithinPanel);

    // With an item size of 0 there is no distance to divide by and no span to jump; the real index
    // comes out as 0 and no later move causes a refill. The probe read below is the new one made
    // by this call.
    UIWrapContent* none = MakeWrap(Game::UIScrollViewMovement::Horizontal, 0, 0, 0);
    EXPECT_EQ(probe->calls, 5) << "the first wrap still initialises every item";
    EXPECT_EQ(probe->lastReal, 0);
    probe->calls = 0;
    CentreOn(Vector3{300, 0, 0});
    CentreOn(Vector3{-300, 0, 0});
    EXPECT_EQ(probe->calls, 0);
    EXPECT_EQ(Names(none), "item4 item3 item2 item1 item0");
}

// Two distances matter: an item jumps when more than 250 from the centre, and it is switched off
// at 200 or more, half the window plus one item size.
TEST_F(Wrap, CullingSwitchesOffItemsOutsideTheViewExceptAPressedOne)
{
    UIWrapContent* wrap = MakeWrap(Game::UIScrollViewMovement::Horizontal, 0, 0, 100, true);
    // The window runs from -100 to 100, so the first wrap put the items at 400 and 300 to -100
    // and -200; with one item of margin each side the items strictly inside (-200, 200) stay on.
    auto active = [&](int child) { return wrap->get_transform()->GetChild(child)->get_gameObject()->get_activeSelf(); };
    EXPECT_EQ(Positions(wrap), (std::vector<Vector2>{{-100, 0}, {-200, 0}, {200, 0}, {100, 0}, {0, 0}}));
    EXPECT_TRUE(active(4));
    EXPECT_TRUE(active(3));
    EXPECT_TRUE(active(0));
    EXPECT_FALSE(active(2)) << "at 200: the bound itself is outside";
    EXPECT_FALSE(active(1)) << "at -200";
    // The touch is looked up by an id and its pressed object set directly, so no real input is
    // needed. It is removed again below, which ends the exception for the item.
    Game::UICamera::MouseOrTouch* touch = Game::UICamera::GetTouch(77);
    touch->pressed = wrap->get_transform()->GetChild(4)->get_gameObject();
    // Child 4 stands at 0, now 200 from the centre: on the bound, so it would be switched off, but
    // not beyond 250, so it does not jump. That leaves the press as the one reason it stays on.
    CentreOn(Vector3{200, 0, 0});
    EXPECT_TRUE(active(4)) << "pressed: never switched";
    EXPECT_TRUE(active(2));
    EXPECT_FALSE(active(0)) << "culling goes on for the others: wrapped to 400, the bound";
    Game::UICamera::RemoveTouch(77);
    // A further move is needed to make the culling run again. At 210 the item is outside the bound
    // and no longer pressed, so it goes off.
    CentreOn(Vector3{210, 0, 0});
    EXPECT_FALSE(active(4));
}
} // namespace layouttest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::layouttest::WrapProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Tests",
                    "WrapProbe", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::layouttest::WrapProbe;
    // Of the probe's fields the object reference is the one registered; the integers are plain
    // members that the tests read directly.
    d.AddField("items", &Self::items);
    d.AddMethod<&Self::Init>("Init", kMethodPublic, {"go", "wrapIndex", "realIndex"});
}

BREVIX_DEFINE_CLASS(uikittest::layouttest::CountingBarsView, Game::UIScrollView, Game::kGameImage, "Tests",
                    "CountingBarsView", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::layouttest::CountingBarsView;
    // The parameter list has to match the one-argument version that the struct overrides.
    d.AddMethod<&Self::UpdateScrollbars>("UpdateScrollbars", kMethodPublic | kMethodVirtual, {"recalculateBounds"});
}
