// Rows, columns and grids on real rect transforms: children with layout elements of given
// sizes, the four layout passes run in the rebuilder's order, and where each child lands
// (insets from the group's left and top edges).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "scriptapi/ui/LayoutElement.h"
#include "scriptapi/ui/LayoutGroup.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"

namespace layoutgrouptest
{
namespace UIs = OrmelEngine::UI;
using OrmelEngine::Vector2;

// The game object that a layout question (the ignorer's, or the horizontal input's) destroys
// at once when it is next asked, as a script reacting to layout might.
enum class Question
{
    IgnoreLayout,
    CalculateHorizontal
};
Ormel::GameObject* s_DestroyWhenAsked = nullptr;
Question s_DestroyingQuestion = Question::IgnoreLayout;

void DestroyIfAsked(Question question)
{
    if (s_DestroyWhenAsked == nullptr || s_DestroyingQuestion != question)
        return;
    Ormel::GameObject* victim = s_DestroyWhenAsked;
    s_DestroyWhenAsked = nullptr;
    DestroyObjectHighLevel(victim);
}

// A layout element stating all six sizes, and possibly asking to be left out of layout.
struct SizedElement : OrmelEngine::EventSystems::UIBehaviour
{
    float minW, prefW, flexW, minH, prefH, flexH;
    bool ignore;
    void ctor()
    {
        UIBehaviour::ctor();
        minW = prefW = flexW = minH = prefH = flexH = -1.0f;
        ignore = false;
    }
    void Nothing() {}
    void CalculateHorizontal() { DestroyIfAsked(Question::CalculateHorizontal); }
    float get_minWidth() { return minW; }
    float get_preferredWidth() { return prefW; }
    float get_flexibleWidth() { return flexW; }
    float get_minHeight() { return minH; }
    float get_preferredHeight() { return prefH; }
    float get_flexibleHeight() { return flexH; }
    // The priority of images and texts, below a layout element's.
    int32_t get_layoutPriority() { return 0; }
    bool get_ignoreLayout()
    {
        DestroyIfAsked(Question::IgnoreLayout);
        return ignore;
    }
    BREVIX_CLASS(SizedElement)
};

BREVIX_DEFINE_CLASS(SizedElement, OrmelEngine::EventSystems::UIBehaviour, bridgetest::kImage, "Tests", "SizedElement",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SizedElement;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    constexpr uint32_t kProperty = kImplementation | kMethodSpecialName;
    d.AddInterface(UIs::ILayoutElement::StaticClass());
    d.AddInterface(UIs::ILayoutIgnorer::StaticClass());
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::CalculateHorizontal>("CalculateLayoutInputHorizontal", kImplementation);
    d.AddMethod<&Self::Nothing>("CalculateLayoutInputVertical", kImplementation);
    d.AddMethod<&Self::get_minWidth>("get_minWidth", kProperty);
    d.AddMethod<&Self::get_preferredWidth>("get_preferredWidth", kProperty);
    d.AddMethod<&Self::get_flexibleWidth>("get_flexibleWidth", kProperty);
    d.AddMethod<&Self::get_minHeight>("get_minHeight", kProperty);
    d.AddMethod<&Self::get_preferredHeight>("get_preferredHeight", kProperty);
    d.AddMethod<&Self::get_flexibleHeight>("get_flexibleHeight", kProperty);
    d.AddMethod<&Self::get_layoutPriority>("get_layoutPriority", kProperty);
    d.AddMethod<&Self::get_ignoreLayout>("get_ignoreLayout", kProperty);
}

class LayoutGroupScene : public uitest::GraphicScene
{
protected:
    // A group being disabled marks its layout: destroy the groups first and let a frame take
    // those marks, so that no later test finds them queued.
    ~LayoutGroupScene() override
    {
        if (m_Group != nullptr)
            DestroyObjectHighLevel(m_Group);
        Frame();
    }
    template <class G>
    G* MakeGroup(Vector2f size)
    {
        m_Group = Make("group", m_Root, {G::StaticClass()}, size);
        return Script<G>(m_Group);
    }
    SizedElement* MakeChild(const char* name, bool activate = true)
    {
        Ormel::GameObject* child = Make(name, m_Group, {SizedElement::StaticClass()}, Vector2f(10, 10), activate);
        return Script<SizedElement>(child);
    }
    static void Layout(UIs::LayoutGroup* group)
    {
        auto call = [&](const char* name) {
            brevix::CallVirtual<void>(group, brevix::ClassFindMethod(UIs::LayoutGroup::StaticClass(), name, 0));
        };
        call("CalculateLayoutInputHorizontal");
        call("SetLayoutHorizontal");
        call("CalculateLayoutInputVertical");
        call("SetLayoutVertical");
    }
    // The child's inset from the group's left (axis 0) or top (axis 1) edge, and its size.
    static float Inset(OrmelEngine::Component* child, int axis)
    {
        auto* rect = static_cast<OrmelEngine::RectTransform*>(child->get_transform());
        const Vector2 position = rect->get_anchoredPosition(), size = rect->get_sizeDelta(), pivot = rect->get_pivot();
        return axis == 0 ? position.x - size.x * pivot.x : -position.y - size.y * (1.0f - pivot.y);
    }
    static float Size(OrmelEngine::Component* child, int axis)
    {
        const Vector2 size = static_cast<OrmelEngine::RectTransform*>(child->get_transform())->get_sizeDelta();
        return axis == 0 ? size.x : size.y;
    }
    static int QueuedLayouts()
    {
        return UIs::CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Count();
    }
    Ormel::GameObject* m_Group = nullptr;
};

TEST_F(LayoutGroupScene, RowCrossAxisFollowsForceExpandAndAlignment)
{
    struct Case
    {
        bool forceExpand;
        OrmelEngine::TextAnchor alignment;
        float height, top;
    };
    const Case cases[] = {{true, OrmelEngine::TextAnchor::UpperLeft, 50, 0},
                          {false, OrmelEngine::TextAnchor::UpperLeft, 30, 0},
                          {false, OrmelEngine::TextAnchor::MiddleLeft, 30, 10},
                          {false, OrmelEngine::TextAnchor::LowerLeft, 30, 20}};
    auto* group = MakeGroup<UIs::HorizontalLayoutGroup>(Vector2f(300, 50));
    SizedElement* child = MakeChild("child");
    child->minH = 20;
    child->prefH = 30;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.forceExpand) + " " + std::to_string((int)c.alignment));
        group->set_childForceExpandHeight(c.forceExpand);
        group->set_childAlignment(c.alignment);
        Layout(group);
        EXPECT_FLOAT_EQ(Size(child, 1), c.height);
        EXPECT_FLOAT_EQ(Inset(child, 1), c.top);
    }
}

TEST_F(LayoutGroupScene, RowSharesItsLengthAndLeavesIgnoredAndInactiveChildrenAlone)
{
    auto* group = MakeGroup<UIs::HorizontalLayoutGroup>(Vector2f(300, 50));
    group->m_Padding->set_left(10);
    group->m_Padding->set_right(10);
    group->set_spacing(5);
    SizedElement* a = MakeChild("a");
    SizedElement* ignored = MakeChild("ignored");
    SizedElement* b = MakeChild("b");
    SizedElement* inactive = MakeChild("inactive", false);
    for (SizedElement* e : {a, b, ignored, inactive})
    {
        e->minW = 50;
        e->prefW = 100;
        e->flexW = 0;
    }
    ignored->ignore = true;
    struct Case
    {
        float width;
        bool forceExpand;
        float childWidth, secondLeft;
    };
    // Preferred 225 in total: room to spare goes to flexible sizes, less room shrinks the
    // children together towards their minimum, and below it they overflow.
    const Case cases[] = {{300, false, 100, 115}, {300, true, 137.5f, 152.5f}, {175, false, 75, 90}, {100, false, 50, 65}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        static_cast<OrmelEngine::RectTransform*>(group->get_transform())->set_sizeDelta(Vector2{c.width, 50});
        group->set_childForceExpandWidth(c.forceExpand);
        Layout(group);
        EXPECT_FLOAT_EQ(group->get_minWidth(), 125);
        EXPECT_FLOAT_EQ(group->get_preferredWidth(), 225);
        EXPECT_FLOAT_EQ(Size(a, 0), c.childWidth);
        EXPECT_FLOAT_EQ(Inset(a, 0), 10);
        EXPECT_FLOAT_EQ(Inset(b, 0), c.secondLeft);
    }
    for (SizedElement* untouched : {ignored, inactive})
    {
        EXPECT_FLOAT_EQ(Size(untouched, 0), 10);
        EXPECT_FLOAT_EQ(Size(untouched, 1), 10);
    }
}

// A child destroyed by a question asked of an earlier sibling, while the rebuilder walks the
// children or the group collects them, is neither visited nor placed, and the ones after it
// close up.
TEST_F(LayoutGroupScene, AChildDestroyedDuringTheRebuildIsPassedOver)
{
    for (Question question : {Question::IgnoreLayout, Question::CalculateHorizontal})
    {
        SCOPED_TRACE((int)question);
        auto* group = MakeGroup<UIs::VerticalLayoutGroup>(Vector2f(300, 200));
        group->set_childForceExpandHeight(false);
        SizedElement* a = MakeChild("a");
        Ormel::GameObject* victim = Make("b", m_Group, {SizedElement::StaticClass()}, Vector2f(10, 10));
        SizedElement* b = Script<SizedElement>(victim);
        SizedElement* c = MakeChild("c");
        for (SizedElement* e : {a, b, c})
        {
            e->minH = e->prefH = 20;
            e->flexH = 0;
        }
        Frame();
        s_DestroyWhenAsked = victim;
        s_DestroyingQuestion = question;
        UIs::LayoutRebuilder rebuilder{group->get_rectTransform()};
        EXPECT_NO_THROW(rebuilder.Rebuild(UIs::CanvasUpdate::Layout));
        EXPECT_EQ(s_DestroyWhenAsked, nullptr);
        EXPECT_EQ(group->get_rectChildren()->get_Count(), 2);
        EXPECT_FLOAT_EQ(Inset(a, 1), 0);
        EXPECT_FLOAT_EQ(Inset(c, 1), 20);
        EXPECT_FLOAT_EQ(group->get_preferredHeight(), 40);
        DestroyObjectHighLevel(m_Group);
        m_Group = nullptr;
        Frame();
    }
}

TEST_F(LayoutGroupScene, SettersMarkOnlyRealChangesAndOnlyRootGroupsFollowTheirSize)
{
    auto* group = MakeGroup<UIs::VerticalLayoutGroup>(Vector2f(300, 200));
    Frame();
    ASSERT_EQ(QueuedLayouts(), 0);
    group->set_spacing(group->get_spacing());
    EXPECT_EQ(QueuedLayouts(), 0);
    auto* padding = brevix::New<OrmelEngine::RectOffset>();
    padding->ctor(0, 0, 0, 0);
    group->set_padding(padding);
    EXPECT_EQ(QueuedLayouts(), 1);
    Frame();

    // A nested group does not follow its own size; the root does.
    Ormel::GameObject* nested = Make("nested", m_Group, {UIs::HorizontalLayoutGroup::StaticClass()});
    Frame();
    static_cast<UI::RectTransform*>(nested->GetTransform())->SetSizeDelta(Vector2f(33, 44));
    EXPECT_EQ(QueuedLayouts(), 0);
    static_cast<UI::RectTransform*>(m_Group->GetTransform())->SetSizeDelta(Vector2f(310, 200));
    EXPECT_EQ(QueuedLayouts(), 1);
}

TEST_F(LayoutGroupScene, GridCountsColumnsAndRowsByItsConstraint)
{
    auto* grid = MakeGroup<UIs::GridLayoutGroup>(Vector2f(250, 400));
    std::vector<SizedElement*> children;
    for (int i = 0; i < 7; ++i)
        children.push_back(MakeChild(("cell" + std::to_string(i)).c_str(), i < 5));
    Layout(grid);
    EXPECT_FLOAT_EQ(grid->get_preferredWidth(), 300);
    EXPECT_FLOAT_EQ(grid->get_minWidth(), 100);
    // Two columns in 250, so the fifth child starts the third row.
    EXPECT_FLOAT_EQ(Inset(children[1], 0), 100);
    EXPECT_FLOAT_EQ(Inset(children[4], 0), 0);
    EXPECT_FLOAT_EQ(Inset(children[4], 1), 200);
    EXPECT_FLOAT_EQ(Size(children[4], 0), 100);

    children[5]->get_gameObject()->SetActive(true);
    children[6]->get_gameObject()->SetActive(true);
    grid->set_constraint(UIs::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->set_constraintCount(3);
    static_cast<OrmelEngine::RectTransform*>(grid->get_transform())->set_sizeDelta(Vector2{300, 300});
    for (auto [corner, column] : {std::pair{UIs::GridLayoutGroup::Corner::UpperLeft, 0.0f},
                                  std::pair{UIs::GridLayoutGroup::Corner::UpperRight, 200.0f}})
    {
        grid->set_startCorner(corner);
        Layout(grid);
        EXPECT_FLOAT_EQ(grid->get_minHeight(), 300) << "three rows";
        EXPECT_FLOAT_EQ(Inset(children[6], 0), column);
        EXPECT_FLOAT_EQ(Inset(children[6], 1), 200);
    }

    children[6]->get_gameObject()->SetActive(false);
    grid->set_constraint(UIs::GridLayoutGroup::Constraint::FixedRowCount);
    grid->set_constraintCount(2);
    Layout(grid);
    EXPECT_FLOAT_EQ(grid->get_minWidth(), 300);
    EXPECT_FLOAT_EQ(grid->get_preferredWidth(), 300);

    // A count below 1 counts as 1, a cell pitch of 0 or less as one cell a line.
    grid->set_constraintCount(0);
    Layout(grid);
    EXPECT_FLOAT_EQ(grid->get_minHeight(), 100);
    EXPECT_FLOAT_EQ(grid->get_minWidth(), 600);
    grid->set_constraint(UIs::GridLayoutGroup::Constraint::Flexible);
    grid->set_cellSize(Vector2{0, 0});
    Layout(grid);
    for (SizedElement* child : children)
        EXPECT_TRUE(std::isfinite(Inset(child, 0)) && std::isfinite(Inset(child, 1)));
}
} // namespace layoutgrouptest

namespace layoutgrouptest
{
TEST_F(LayoutGroupScene, LayoutElementsOverrideOnlyTheSizesTheyStateWhileEnabled)
{
    MakeGroup<UIs::HorizontalLayoutGroup>(Vector2f(300, 50));
    Ormel::GameObject* child = Make("child", m_Group, {SizedElement::StaticClass(), UIs::LayoutElement::StaticClass()});
    SizedElement* sized = Script<SizedElement>(child);
    // No minimum: a resolved preferred size is never below the minimum.
    sized->prefW = 80;
    auto* element = Script<UIs::LayoutElement>(child);
    auto* rect = static_cast<OrmelEngine::RectTransform*>(element->get_transform());
    EXPECT_FLOAT_EQ(UIs::LayoutUtility::GetPreferredWidth(rect), 80) << "all sizes -1 state nothing";

    Frame();
    element->set_minWidth(element->get_minWidth());
    EXPECT_EQ(QueuedLayouts(), 0);
    element->set_preferredWidth(0);
    EXPECT_EQ(QueuedLayouts(), 1);
    EXPECT_FLOAT_EQ(UIs::LayoutUtility::GetPreferredWidth(rect), 0) << "0 is a stated value";

    element->set_enabled(false);
    EXPECT_FLOAT_EQ(UIs::LayoutUtility::GetPreferredWidth(rect), 80);
}
} // namespace layoutgrouptest
