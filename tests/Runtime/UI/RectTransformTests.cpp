// Rect transforms: the setters' tolerance, the rectangle laid out in the parent's, children laid
// out again (and told, children before parents), outside moves carried into the anchored
// position, re-parenting that keeps the place on screen, removal, the sprite default size and
// the stored form, the count of rectangle changes and the parent's count of its children's
// placement changes.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/Runtime/UI/UITestSupport.h"

using Ormel::GameObject;

namespace
{
typedef std::vector<std::string> Strings;

// A rectangle is given relative to its own pivot, so its x is minus the pivot's x times the width:
// 100 wide with a pivot of 0.5 starts at -50. A failure is reported at these lines, not at the
// caller's.
void ExpectRect(const Rectf& rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}
} // namespace

TEST(RectTransform, SettersIgnoreChangesWithinTheToleranceAndLayOutOtherwise)
{
    struct Case
    {
        float stored;
        float set;
        bool changes;
    };
    // The tolerance grows with the values: a step of 0.05 is ignored at 100000, while 0.0001
    // already counts at 0. Floats near 100 lie about 0.0000076 apart, so 100.00001f really differs
    // from 100 and tests the tolerance, not plain equality.
    const Case cases[] = {
        {100.0f, 100.0f, false},      {100.0f, 100.00001f, false}, {0.0f, 0.0001f, true},
        {0.0f, 0.00007f, false},      {100000.0f, 100000.05f, false}, {100000.0f, 100000.2f, true},
    };
    for (const Case& c : cases)
    {
        // A new panel for each case, so that neither the position nor the messages of the previous
        // case carry over.
        GameObject* panel = MakeUIObject("panel");
        UI::RectTransform* rect = RectOf(panel);
        rect->SetAnchoredPosition(Vector2f(c.stored, 0.0f));
        CanvasMessages().clear();
        rect->SetAnchoredPosition(Vector2f(c.set, 0.0f));
        // An ignored change leaves the old value exactly as it was; the new one is not taken over
        // silently.
        EXPECT_EQ(rect->GetAnchoredPosition().x, c.changes ? c.set : c.stored) << c.stored << " -> " << c.set;
        EXPECT_NEAR(rect->GetLocalPosition().x, rect->GetAnchoredPosition().x, 1e-5f);
        // 65 is 0x41, the mask of the layout's own position write. A change sends exactly one such
        // message, an ignored one sends none.
        EXPECT_EQ(CanvasMessages(), c.changes ? Strings{"panel OnTransformChanged 65"} : Strings{})
            << c.stored << " -> " << c.set;
        DestroyUIObject(panel);
    }
    EXPECT_TRUE(UI::ApproximatelyEqualForLayout(0.0f, 0.00007f));
    EXPECT_FALSE(UI::ApproximatelyEqualForLayout(0.0f, 0.00008f)) << "the comparison is strict";
}

TEST(RectTransform, AChildIsLaidOutInItsParentsRectangle)
{
    GameObject* parent = MakeUIObject("parent");
    RectOf(parent)->SetSizeDelta(Vector2f(200.0f, 100.0f));
    RectOf(parent)->SetLocalPosition(Vector3f(30.0f, 40.0f, 5.0f));
    GameObject* child = MakeUIObject("child", parent);
    UI::RectTransform* rect = RectOf(child);
    rect->UpdateAndNotify();
    // 200 by 100 around a pivot of 0.5 gives -0.5 * 200 = -100 and -0.5 * 100 = -50. The parent's
    // own position of (30, 40) does not enter its rectangle.
    ExpectRect(RectOf(parent)->GetRect(), -100.0f, -50.0f, 200.0f, 100.0f);
    ExpectRect(rect->GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);
    // P.x + 100 and P.y + 50; z is never the layout's.
    EXPECT_FLOAT_EQ(rect->GetLocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(rect->GetLocalPosition().y, 0.0f);

    rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
    rect->SetPivot(Vector2f(0.0f, 1.0f));
    // Writes x and y back unchanged and changes z alone, so nothing is carried into the anchored
    // position and the layout's x and y hold below.
    rect->SetLocalPosition(Vector3f(rect->GetLocalPosition().x, rect->GetLocalPosition().y, 7.0f));
    // The pivot sits at the anchor point, the lower-left corner of the parent.
    EXPECT_FLOAT_EQ(rect->GetLocalPosition().x, -100.0f);
    EXPECT_FLOAT_EQ(rect->GetLocalPosition().y, -50.0f);
    EXPECT_FLOAT_EQ(rect->GetLocalPosition().z, 7.0f);
    // With the pivot at (0, 1), the rectangle lies to the right of and below it: x = -0 * 100 = 0,
    // y = -1 * 100 = -100.
    ExpectRect(rect->GetRect(), 0.0f, -100.0f, 100.0f, 100.0f);
    DestroyUIObject(parent);
}

TEST(RectTransform, StretchedChildrenFollowTheParentAndAreToldFirst)
{
    GameObject* parent = MakeUIObject("parent");
    GameObject* child = MakeUIObject("child", parent);
    GameObject* grandchild = MakeUIObject("grandchild", child);
    for (GameObject* stretched : {child, grandchild})
    {
        RectOf(stretched)->SetAnchorMin(Vector2f(0.0f, 0.0f));
        RectOf(stretched)->SetAnchorMax(Vector2f(1.0f, 1.0f));
        // With stretched anchors the size delta is added to the parent's size. Leaving the default
        // 100 would make the child 100 + 100 = 200 wide; 0 makes it match its parent.
        RectOf(stretched)->SetSizeDelta(Vector2f(0.0f, 0.0f));
    }
    ExpectRect(RectOf(grandchild)->GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);

    CanvasMessages().clear();
    RectOf(parent)->SetSizeDelta(Vector2f(300.0f, 60.0f));
    // One setter call on the parent reaches both levels before it returns; no update pass is run
    // in between.
    ExpectRect(RectOf(child)->GetRect(), -150.0f, -30.0f, 300.0f, 60.0f);
    ExpectRect(RectOf(grandchild)->GetRect(), -150.0f, -30.0f, 300.0f, 60.0f);
    // The deepest element is told first, so when a parent hears of its new dimensions its
    // descendants have already been told of theirs.
    EXPECT_EQ(CanvasMessagesNamed("OnRectTransformDimensionsChange"),
              (Strings{"grandchild OnRectTransformDimensionsChange", "child OnRectTransformDimensionsChange",
                       "parent OnRectTransformDimensionsChange"}));

    // A move of the parent alone changes no rectangle: nobody is told of dimensions.
    CanvasMessages().clear();
    // Rectangles are relative to their own pivots, so this shifts where the parent and its
    // children stand without altering any of the three.
    RectOf(parent)->SetAnchoredPosition(Vector2f(5.0f, 5.0f));
    EXPECT_TRUE(CanvasMessagesNamed("OnRectTransformDimensionsChange").empty());
    DestroyUIObject(parent);
}

TEST(RectTransform, OutsideMovesCarryIntoTheAnchoredPositionAndRotationsDoNot)
{
    GameObject* parent = MakeUIObject("parent");
    GameObject* child = MakeUIObject("child", parent);
    UI::RectTransform* rect = RectOf(child);
    rect->SetAnchoredPosition(Vector2f(3.0f, 4.0f));
    Rectf before = rect->GetRect();

    CanvasMessages().clear();
    // Only the difference is carried over: 3 + 10 = 13 in x, and y keeps its 4. The rectangle is
    // relative to the pivot and does not notice.
    rect->SetLocalPosition(rect->GetLocalPosition() + Vector3f(10.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 13.0f);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 4.0f);
    ExpectRect(rect->GetRect(), before.x, before.y, before.width, before.height);
    // One message: the layout found the position where it already was.
    EXPECT_EQ(CanvasMessages(), (Strings{"child OnTransformChanged 1"}));

    // Rotation and scale have no counterpart among the anchors, size delta and pivot, so the
    // layout values must come through unchanged.
    rect->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 30.0f));
    rect->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 13.0f);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 4.0f);

    // The layout's own write (0x41) and a sibling reorder do not feed back.
    rect->OnTransformChanged(0x41);
    rect->OnTransformChanged(0x81);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 13.0f);
    DestroyUIObject(parent);
}

TEST(RectTransform, RectOfANeverUpdatedTransformIsComputedOnDemand)
{
    // Created without a game object, so nothing has laid it out before the first question for its
    // rectangle.
    auto* rect = static_cast<UI::RectTransform*>(
        CreateObjectOfClass(kClassRectTransform, 0, kMemBaseObject, kCreateObjectDefault));
    rect->SetAnchoredPositionQuiet(Vector2f(6.0f, -2.0f));
    // GetRect has to come before the position checks: it is the call that works out the layout,
    // and it writes the local position along with the rectangle. Without a parent, that position
    // is the anchored position itself.
    ExpectRect(rect->GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(rect->GetLocalPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(rect->GetLocalPosition().y, -2.0f);
    // No game object owns this transform, so it is deleted directly.
    DeleteObject(rect);
}

TEST(RectTransform, ReparentingWithTheWorldPoseKeepsSizeAndPlace)
{
    GameObject* canvas = MakeUIObject("canvas");
    RectOf(canvas)->SetSizeDelta(Vector2f(400.0f, 200.0f));
    RectOf(canvas)->SetLocalPosition(Vector3f(100.0f, 50.0f, 0.0f));
    GameObject* other = MakeUIObject("other");
    RectOf(other)->SetSizeDelta(Vector2f(50.0f, 50.0f));
    GameObject* button = MakeUIObject("button", canvas);
    UI::RectTransform* rect = RectOf(button);
    rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect->SetAnchorMax(Vector2f(1.0f, 0.5f));
    rect->SetSizeDelta(Vector2f(-20.0f, 10.0f));
    // The size to be kept: 1 * 400 - 20 = 380 wide and 0.5 * 200 + 10 = 110 high.
    Rectf before = rect->GetRect();
    Vector3f worldBefore = rect->GetWorldPosition();

    ASSERT_TRUE(rect->SetParent(RectOf(other), kWorldPositionStays));
    // The anchors stay, so the size delta has to absorb the smaller parent: 380 - 1 * 50 = 330 and
    // 110 - 0.5 * 50 = 85.
    EXPECT_EQ(rect->GetAnchorMin().x, 0.0f);
    EXPECT_EQ(rect->GetAnchorMax().y, 0.5f);
    ExpectRect(rect->GetRect(), before.x, before.y, before.width, before.height);
    // The position goes through world space and back into the new parent's space, so a small
    // rounding error is allowed.
    EXPECT_NEAR(rect->GetWorldPosition().x, worldBefore.x, 1e-3f);
    EXPECT_NEAR(rect->GetWorldPosition().y, worldBefore.y, 1e-3f);
    // The button hangs below the other object by now; it survives this call and goes with the next
    // one.
    DestroyUIObject(canvas);
    DestroyUIObject(other);
}

TEST(RectTransform, RemovalIsAnnouncedToTheWholeHierarchy)
{
    GameObject* panel = MakeUIObject("panel");
    MakeUIObject("label", panel);
    // An ordinary deactivation must stay silent; the announcement is tied to the component itself
    // being removed.
    RectOf(panel)->Deactivate(kNormalDeactivate);
    EXPECT_TRUE(CanvasMessagesNamed("OnRectTransformRemoved").empty());
    RectOf(panel)->Deactivate(kWillDestroySingleComponentDeactivate);
    // The label is told too, although its own rect transform stays: it has lost the parent
    // rectangle it was laid out in. The order is from the top down.
    EXPECT_EQ(CanvasMessagesNamed("OnRectTransformRemoved"),
              (Strings{"panel OnRectTransformRemoved", "label OnRectTransformRemoved"}));
    DestroyUIObject(panel);
}

TEST(RectTransform, AlwaysWantsTransformChangedMessages)
{
    GameObject* panel = MakeUIObject("panel");
    EXPECT_TRUE(RectOf(panel)->WantsTransformChanged());
    // 0 stands for a game object on which no component handles any message. The rect transform
    // must go on asking for transform changes, because it carries outside moves into the anchored
    // position through them.
    RectOf(panel)->SupportedMessagesChanged(0);
    EXPECT_TRUE(RectOf(panel)->WantsTransformChanged());
    DestroyUIObject(panel);
}

TEST(RectTransform, ResetDefaultsWithASpriteRendererWithoutASpriteIsOneUnit)
{
    GameObject* sprite = MakeUIObject("sprite", nullptr, {kClassSpriteRenderer});
    // The sprite renderer alone changes the default size: 1 by 1 even without a sprite, against
    // 100 for the plain object below.
    RectOf(sprite)->ResetDefaults();
    EXPECT_EQ(RectOf(sprite)->GetSizeDelta().x, 1.0f);
    EXPECT_EQ(RectOf(sprite)->GetSizeDelta().y, 1.0f);
    GameObject* plain = MakeUIObject("plain");
    RectOf(plain)->ResetDefaults();
    EXPECT_EQ(RectOf(plain)->GetSizeDelta().x, 100.0f);
    DestroyUIObject(sprite);
    DestroyUIObject(plain);
}

TEST(RectTransform, StoredFormFollowsTheTransformAndReadsTheFormerPositionName)
{
    GameObject* written = MakeUIObject("written");
    UI::RectTransform* rect = RectOf(written);
    // The five pairs all differ from one another, so two fields swapped in the stored order would
    // show up in the comparison.
    rect->SetAnchorMin(Vector2f(0.25f, 0.5f));
    rect->SetAnchorMax(Vector2f(0.75f, 1.0f));
    rect->SetAnchoredPosition(Vector2f(7.0f, -8.0f));
    rect->SetSizeDelta(Vector2f(30.0f, 40.0f));
    rect->SetPivot(Vector2f(0.0f, 1.0f));
    ByteBuffer bytes = WriteStream(*rect, kTransferIgnoreHierarchyLinks);
    // A plain transform written with the same flags gives the length of the part both share, and
    // so the offset at which the rect transform's own fields begin.
    auto* plain = static_cast<Transform*>(CreateObjectOfClass(kClassTransform, 0, kMemBaseObject, kCreateObjectDefault));
    const size_t transformSize = WriteStream(*plain, kTransferIgnoreHierarchyLinks).size();
    // Must stop the test when it fails, because the copy below reads 40 bytes from that offset.
    ASSERT_EQ(bytes.size(), transformSize + 5 * 8) << "five pairs of floats, nothing between them";
    float tail[10];
    std::memcpy(tail, &bytes[transformSize], sizeof(tail));
    const float expected[10] = {0.25f, 0.5f, 0.75f, 1.0f, 7.0f, -8.0f, 30.0f, 40.0f, 0.0f, 1.0f};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tail[i], expected[i]) << i;

    auto* read = static_cast<UI::RectTransform*>(
        CreateObjectOfClass(kClassRectTransform, 0, kMemBaseObject, kCreateObjectDefault));
    // The reader returns how many bytes it consumed; equality shows that it takes exactly what the
    // writer produced.
    EXPECT_EQ(ReadStream(*read, bytes, kTransferIgnoreHierarchyLinks), bytes.size());
    EXPECT_EQ(read->GetAnchoredPosition().y, -8.0f);
    EXPECT_EQ(read->GetPivot().y, 1.0f);

    TypeTree tree;
    BuildTypeTreeOfObject(*rect, tree, kTransferIgnoreHierarchyLinks);
    for (const char* name : {"m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition", "m_SizeDelta", "m_Pivot"})
    {
        const TypeTree* field = TypeTreeFindFieldByPath(tree, name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->m_Type, "Vector2f");
        EXPECT_EQ(field->m_MetaFlag & 0x200000u, 0x200000u) << name;
        ASSERT_EQ(field->m_Children.size(), 2u);
        EXPECT_EQ(field->m_Children.back().m_Name, "y");
    }
    // Files that call the anchored position "m_Position" load into it.
    const FormerFieldNames* former = FindFormerFieldNames("RectTransform", "m_AnchoredPosition");
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("m_Position"), 1u);
    DeleteObject(read);
    DeleteObject(plain);
    DestroyUIObject(written);
}

// Copies of a rectangle and pivot taken out of the engine hold while the change count stays:
// every way a rectangle or pivot changes, or an element goes, moves it. The element's entry in the
// rectangle table follows each change, and its place's serial moves when it goes.
TEST(RectTransform, EveryChangeOfARectangleOrPivotMovesTheChangeCountAndTheTableEntry)
{
    GameObject* parent = MakeUIObject("parent");
    GameObject* child = MakeUIObject("child", parent);
    UI::RectTransform* rect = RectOf(child);
    // The anchors have no width and span the parent's height, so with no size delta the rectangle
    // is 0 wide and as high as the parent. A change of the parent's height therefore reaches it.
    rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect->SetAnchorMax(Vector2f(0.0f, 1.0f));
    rect->SetSizeDelta(Vector2f(0.0f, 0.0f));
    const int32_t slot = rect->GetRectTableSlot();
    ASSERT_GE(slot, 0);
    EXPECT_EQ(rect->GetRectTableSlot(), slot) << "a place is given once";
    int32_t count = 0;
    const uint32_t serial = UI::RectTransform::GetRectTable(count)[slot].serial;
    EXPECT_EQ(serial % 2, 1u) << "a held place's serial is odd";
    ByteBuffer stored;
    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on shared state. The pivot moves from 0.5 to 0.25 on an axis 0
    // wide, so the rectangle stays the same and the pivot alone must move the count. The reset
    // case saves the bytes that the next one reads, and the destruction comes last because it
    // leaves the captured pointer dangling.
    const Case cases[] = {
        {"the parent's size, reaching the stretched child", [&] { RectOf(parent)->SetSizeDelta(Vector2f(80.0f, 60.0f)); }},
        {"the pivot along an axis without width", [&] { rect->SetPivot(Vector2f(0.25f, 0.5f)); }},
        {"a reset", [&] {
             stored = WriteStream(*rect, kTransferIgnoreHierarchyLinks);
             rect->Reset();
         }},
        {"a read of the stored values", [&] { ReadStream(*rect, stored, kTransferIgnoreHierarchyLinks); }},
        {"the element going away", [&] { DestroyUIObject(child); }},
    };
    for (const Case& c : cases)
    {
        const uint64_t before = UI::RectTransform::GetRectChangeCount();
        c.change();
        EXPECT_GT(UI::RectTransform::GetRectChangeCount(), before) << c.what;
        const UI::RectTransform::RectTableEntry& entry = UI::RectTransform::GetRectTable(count)[slot];
        // After the last case the serial no longer matches and the element is gone; going on would
        // call methods on a destroyed object. The serial is the way to find out, since the slot
        // number itself does not change.
        if (entry.serial != serial)
            continue;
        // The stored rectangle (a reset leaves it as it was) and the pivot, without working out.
        Rectf kept = rect->GetRect();
        // Compared exactly and without tolerance: the table holds a copy of the stored values, not
        // a second calculation of them.
        EXPECT_TRUE(entry.rect.x == kept.x && entry.rect.y == kept.y && entry.rect.width == kept.width &&
                    entry.rect.height == kept.height)
            << c.what;
        EXPECT_TRUE(entry.pivot.x == rect->GetPivot().x && entry.pivot.y == rect->GetPivot().y) << c.what;
    }
    EXPECT_NE(UI::RectTransform::GetRectTable(count)[slot].serial, serial) << "the element went away";
    // The place given up is given again, under a new serial.
    GameObject* next = MakeUIObject("next", parent);
    // A slot number alone does not identify an element: the same number now describes a different
    // one. Whoever keeps a slot must keep its serial with it and compare both.
    EXPECT_EQ(RectOf(next)->GetRectTableSlot(), slot);
    EXPECT_NE(UI::RectTransform::GetRectTable(count)[slot].serial, serial);
    EXPECT_EQ(UI::RectTransform::GetRectTable(count)[slot].serial % 2, 1u);
    // A setter within the layout's tolerance changes nothing, and moves nothing.
    const uint64_t before = UI::RectTransform::GetRectChangeCount();
    RectOf(parent)->SetPivot(RectOf(parent)->GetPivot());
    EXPECT_EQ(UI::RectTransform::GetRectChangeCount(), before);
    DestroyUIObject(parent);
}

// What a layout group relies on to skip placing children that still hold their places: the
// parent's count moves with every change of a child's placement inputs, a child arriving, read or
// activated, deactivated or destroyed, and with nothing else.
TEST(RectTransform, EveryChangeOfAChildsPlacementMovesItsParentsCount)
{
    GameObject* parent = MakeUIObject("parent");
    GameObject* elsewhere = MakeUIObject("elsewhere");
    GameObject* child = MakeUIObject("child", parent);
    GameObject* other = MakeUIObject("other", parent);
    UI::RectTransform* rect = RectOf(child);
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The cases run in order and build on one another. The quiet setter skips the layout but must
    // still count. A second child is there to be destroyed, so that the first, whose pointer the
    // other cases use, stays valid. The parent's own size must not count, as it is not among a
    // child's placement inputs.
    const Case cases[] = {
        {"the anchors", [&] { rect->SetAnchorMin(Vector2f(0.0f, 1.0f)); }, true},
        {"the upper anchor", [&] { rect->SetAnchorMax(Vector2f(0.0f, 1.0f)); }, true},
        {"the size delta", [&] { rect->SetSizeDelta(Vector2f(30.0f, 20.0f)); }, true},
        {"the anchored position", [&] { rect->SetAnchoredPosition(Vector2f(5.0f, -5.0f)); }, true},
        {"the pivot", [&] { rect->SetPivot(Vector2f(0.0f, 1.0f)); }, true},
        {"an outside move", [&] { rect->SetLocalPosition(Vector3f(1.0f, 2.0f, 0.0f)); }, true},
        {"a merged position", [&] { rect->SetAnchoredPositionQuiet(Vector2f(3.0f, 4.0f)); }, true},
        {"a reset", [&] { rect->Reset(); }, true},
        {"a load or an activation", [&] { rect->AfterLoad(kAfterLoadActivate); }, true},
        {"a deactivation", [&] { rect->Deactivate(kNormalDeactivate); }, true},
        {"a child arriving", [&] { MakeUIObject("late", elsewhere)->GetTransform()->SetParent(RectOf(parent), kLocalPositionStays); }, true},
        {"a value within the setters' tolerance", [&] { rect->SetSizeDelta(rect->GetSizeDelta()); }, false},
        {"the parent's own size", [&] { RectOf(parent)->SetSizeDelta(Vector2f(300.0f, 200.0f)); }, false},
        {"a child of another parent", [&] { RectOf(elsewhere)->SetSizeDelta(Vector2f(7.0f, 7.0f)); }, false},
        {"a child destroyed", [&] { DestroyUIObject(other); }, true},
    };
    for (const Case& c : cases)
    {
        const uint64_t before = RectOf(parent)->GetChildPlacementChangeCount();
        c.change();
        // Just a difference is asked for, not a step of one: a single change may move the count
        // more than once.
        EXPECT_EQ(RectOf(parent)->GetChildPlacementChangeCount() != before, c.moves) << c.what;
    }
    DestroyUIObject(parent);
    // The late child was moved away from here and went with the parent, so this removes only the
    // object itself.
    DestroyUIObject(elsewhere);
}
