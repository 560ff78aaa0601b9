// Canvas groups: alpha products between an element and its canvas (and for canvases up to
// their parents), groups that ignore their parents, notifications on enable, disable, parent
// changes and loads, and the stored form with its repair.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/Runtime/UI/UITestSupport.h"

using Ormel::GameObject;

namespace
{
typedef std::vector<std::string> Strings;

UI::CanvasGroup* GroupOf(GameObject* gameObject)
{
    return ComponentOf<UI::CanvasGroup>(gameObject);
}

class CanvasGroupScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = MakeUIObject("root", nullptr, {kClassCanvas});
        m_Outer = MakeUIObject("outer", m_Root, {kClassCanvasGroup});
        m_Inner = MakeUIObject("inner", m_Outer, {kClassCanvasGroup});
        m_Element = MakeUIObject("element", m_Inner, {kClassCanvasRenderer});
        GroupOf(m_Outer)->SetAlpha(0.5f);
        GroupOf(m_Inner)->SetAlpha(0.5f);
        // Cleared last, so nothing logged while the tree was built or the alphas were set counts
        // in a test.
        CanvasMessages().clear();
    }
    void TearDown() override { DestroyUIObject(m_Root); }

    UI::Canvas& Canvas() { return *ComponentOf<UI::Canvas>(m_Root); }
    // The element's entry after its canvas collected and flushed.
    float EntryAlpha()
    {
        // Collecting comes before flushing, because the flush writes into entries and the
        // renderer's entry index is only read once both are done.
        if (Canvas().GetHierarchyDirty())
            Canvas().Collect();
        GetCanvasRenderingManager().FlushRenderers(Canvas());
        return Canvas().GetEntry(ComponentOf<UI::CanvasRenderer>(m_Element)->GetMainSlot().entryIndex).groupAlpha;
    }

    GameObject* m_Root = nullptr;
    GameObject* m_Outer = nullptr;
    GameObject* m_Inner = nullptr;
    GameObject* m_Element = nullptr;
};
} // namespace

TEST_F(CanvasGroupScene, NestedGroupsMultiplyUnlessTheInnerIgnoresItsParents)
{
    // 0.5 (inner) * 0.5 (outer) = 0.25; the root has no group and adds no factor.
    EXPECT_FLOAT_EQ(EntryAlpha(), 0.25f);
    GroupOf(m_Inner)->SetIgnoreParentGroups(true);
    // The entry only changes if the renderer's group alpha flag is set before the flush; the
    // notification is what reaches the renderer and sets it.
    GroupOf(m_Inner)->Notify();
    EXPECT_FLOAT_EQ(EntryAlpha(), 0.5f);
    // A disabled group counts for nothing.
    GroupOf(m_Inner)->SetIgnoreParentGroups(false);
    // The result is 0.5 again, but from the other group: above it was the inner alone, here it is
    // the outer alone.
    GroupOf(m_Inner)->SetEnabled(false);
    EXPECT_FLOAT_EQ(EntryAlpha(), 0.5f);

    // The direct walk with a factor: the factor is dropped when a group ignores its parents.
    GroupOf(m_Inner)->SetEnabled(true);
    Transform* element = m_Element->GetTransform();
    // 0.8 * 0.5 * 0.5 = 0.2: the factor is multiplied into the groups found on the way up.
    EXPECT_FLOAT_EQ(UI::CanvasGroupAlphaBetween(element, m_Root->GetTransform(), 0.8f), 0.2f);
    // The walk ends at the outer object without counting the group on it, so only the inner 0.5
    // remains.
    EXPECT_FLOAT_EQ(UI::CanvasGroupAlphaBetween(element, m_Outer->GetTransform(), 1.0f), 0.5f);
    GroupOf(m_Inner)->SetIgnoreParentGroups(true);
    // Neither the outer group nor the 0.8 is applied; with the factor kept this would be 0.4.
    EXPECT_FLOAT_EQ(UI::CanvasGroupAlphaBetween(element, m_Root->GetTransform(), 0.8f), 0.5f);
}

TEST_F(CanvasGroupScene, AGroupOnACanvasFadesTheCanvasNotItsElementsProduct)
{
    // The nested canvas hangs below the element, so its own group, the inner and the outer all lie
    // between it and the root canvas.
    GameObject* nested = MakeUIObject("nested", m_Element, {kClassCanvas, kClassCanvasGroup});
    GroupOf(nested)->SetAlpha(0.5f);
    auto* nestedCanvas = ComponentOf<UI::Canvas>(nested);
    ASSERT_EQ(nestedCanvas->GetParentCanvas(), &Canvas());
    // The root's own alpha is 1; the nested one takes its own group and the two above it.
    EXPECT_FLOAT_EQ(UI::CanvasGetAlpha(Canvas()), 1.0f);
    // 0.5 (nested) * 0.5 (inner) * 0.5 (outer) = 0.125.
    EXPECT_FLOAT_EQ(UI::CanvasGetAlpha(*nestedCanvas), 0.125f);
    // The only renderer under the nested canvas, hence entry 0 there. Its walk ends at the nested
    // canvas, whose group is left out just as the outer group was when it was the end of the walk.
    GameObject* label = MakeUIObject("label", nested, {kClassCanvasRenderer});
    // Collected and flushed by hand, since EntryAlpha serves only the root canvas.
    nestedCanvas->Collect();
    GetCanvasRenderingManager().FlushRenderers(*nestedCanvas);
    EXPECT_EQ(nestedCanvas->GetEntry(0).groupAlpha, 1.0f) << "the canvas's own group is not in its elements'";
    (void)label;
}

TEST_F(CanvasGroupScene, EnablingDisablingAndParentChangesNotifyTheSubtree)
{
    // The group's own object is told first, then what lies below it; the outer object and the root
    // lie above and are not told.
    const Strings told = {"inner OnCanvasGroupChanged", "element OnCanvasGroupChanged"};
    GroupOf(m_Inner)->SetEnabled(false);
    EXPECT_EQ(CanvasMessagesNamed("OnCanvasGroupChanged"), told);
    CanvasMessages().clear();
    GroupOf(m_Inner)->SetEnabled(true);
    EXPECT_EQ(CanvasMessagesNamed("OnCanvasGroupChanged"), told);
    CanvasMessages().clear();
    // The move takes the inner group out from under the outer one, which changes the element's
    // product, so the same two objects must hear of it.
    m_Inner->GetTransform()->SetParent(m_Root->GetTransform(), kWorldPositionStays);
    EXPECT_EQ(CanvasMessagesNamed("OnCanvasGroupChanged"), told);
    // The renderer refreshes its group alpha when told.
    EXPECT_NE(ComponentOf<UI::CanvasRenderer>(m_Element)->GetDirtyFlags() & UI::kCanvasDirtyGroupAlpha, 0);
    // An inactive group tells nobody.
    m_Inner->SetActive(false);
    // Cleared after the deactivation, so only what Notify itself sends is counted.
    CanvasMessages().clear();
    GroupOf(m_Inner)->Notify();
    EXPECT_TRUE(CanvasMessagesNamed("OnCanvasGroupChanged").empty());
}

TEST_F(CanvasGroupScene, LoadingNotifiesUnlessReadFromDiskAndInstantiated)
{
    struct Case
    {
        // An int, because a case may combine several mode bits; it is cast back for the call.
        int mode;
        bool told;
    };
    // Only the two bits together silence the notification: either one alone still notifies, and
    // adding the activate bit to the pair changes nothing.
    const Case cases[] = {{kAfterLoadDefault, true},
                          {kAfterLoadFromDisk, true},
                          {kAfterLoadInstantiate, true},
                          {kAfterLoadFromDisk | kAfterLoadInstantiate, false},
                          {kAfterLoadFromDisk | kAfterLoadInstantiate | kAfterLoadActivate, false}};
    for (const Case& c : cases)
    {
        CanvasMessages().clear();
        GroupOf(m_Inner)->AfterLoad((AfterLoadMode)c.mode);
        EXPECT_EQ(CanvasMessagesNamed("OnCanvasGroupChanged").empty(), !c.told) << c.mode;
    }
}

TEST(CanvasGroup, StoredFormAndTheAlphaRepair)
{
    // Made without a game object, so storing and repairing are tested apart from any hierarchy,
    // and the test deletes the group itself.
    auto* group = static_cast<UI::CanvasGroup*>(
        CreateObjectOfClass(kClassCanvasGroup, 0, kMemBaseObject, kCreateObjectDefault));
    // Blocking raycasts is left at its default, which the checks below expect to be true; the
    // stored flags are therefore 0, 1, 1.
    group->SetInteractable(false);
    group->SetIgnoreParentGroups(true);
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float stored;
        float repaired;
    };
    // Reading keeps an alpha outside 0..1 as it was stored; only CheckConsistency brings it to the
    // nearer end, infinities included. 1.5 is read as 1.5 and then becomes 1.
    const Case cases[] = {{1.5f, 1.0f}, {-0.25f, 0.0f}, {0.75f, 0.75f}, {infinity, 1.0f}, {-infinity, 0.0f}};
    for (const Case& c : cases)
    {
        group->SetAlpha(c.stored);
        ByteBuffer bytes = WriteStream(*group);
        auto* read = static_cast<UI::CanvasGroup*>(
            CreateObjectOfClass(kClassCanvasGroup, 0, kMemBaseObject, kCreateObjectDefault));
        // The reader must use up exactly the bytes the writer produced, or whatever is stored
        // after the group would be read from the wrong place.
        EXPECT_EQ(ReadStream(*read, bytes), bytes.size());
        EXPECT_EQ(read->GetAlpha(), c.stored);
        EXPECT_FALSE(read->GetInteractable());
        EXPECT_TRUE(read->GetBlocksRaycasts());
        EXPECT_TRUE(read->GetIgnoreParentGroups());
        read->CheckConsistency();
        EXPECT_EQ(read->GetAlpha(), c.repaired) << c.stored;
        DeleteObject(read);
    }
    // NaN is unequal even to itself, so it cannot be a row in the table above and needs isnan.
    group->SetAlpha(std::nanf(""));
    group->CheckConsistency();
    EXPECT_TRUE(std::isnan(group->GetAlpha())) << "NaN stays";

    // The float, three bytes and the alignment after them.
    ByteBuffer bytes = WriteStream(*group);
    // Counted from the end, so the fields stored before the alpha may take any length. The tail is
    // 8 bytes: alpha at 0 to 3, the flags at 4, 5 and 6, one byte of padding at 7.
    const size_t tail = 4 + 3 + 1;
    EXPECT_EQ(bytes[bytes.size() - tail + 4], 0) << "interactable";
    EXPECT_EQ(bytes[bytes.size() - tail + 5], 1) << "blocks raycasts";
    EXPECT_EQ(bytes[bytes.size() - tail + 6], 1) << "ignores parent groups";
    DeleteObject(group);
}
