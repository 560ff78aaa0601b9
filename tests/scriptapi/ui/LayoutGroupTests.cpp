// Rows, columns and grids on real rect transforms: children with layout elements of given
// sizes, the four layout passes run in the rebuilder's order, and where each child lands
// (insets from the group's left and top edges).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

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

namespace layoutgrouptest
{
// LayoutElement itself under another class: it answers exactly as LayoutElement, but nothing
// knows it, so layout asks it through its getters and walks every child.
struct PlainSubclassElement : UIs::LayoutElement
{
    BREVIX_CLASS(PlainSubclassElement)
};
BREVIX_DEFINE_CLASS(PlainSubclassElement, UIs::LayoutElement, bridgetest::kImage, "Tests", "PlainSubclassElement",
                    brevix::kTypePublic)
{
    d.AddCtor<&UIs::LayoutElement::ctor>();
}

// Once armed, widens the group's spacing the first time its own rectangle changes, as a script
// reacting to layout may: everything placed after it must see the new spacing.
bool s_ChangersArmed = false;
struct SpacingChanger : OrmelEngine::EventSystems::UIBehaviour
{
    bool changed;
    void ctor()
    {
        UIBehaviour::ctor();
        changed = false;
    }
    void OnRectTransformDimensionsChange()
    {
        if (!s_ChangersArmed || changed)
            return;
        auto* parent = get_transform()->get_parent();
        if (parent == nullptr)
            return;
        auto* group = static_cast<UIs::HorizontalOrVerticalLayoutGroup*>(
            parent->GetComponent(OrmelEngine::SystemTypeOf<UIs::HorizontalOrVerticalLayoutGroup>()));
        if (group == nullptr)
            return;
        changed = true;
        group->m_Spacing += 3.0f;
    }
    BREVIX_CLASS(SpacingChanger)
};
BREVIX_DEFINE_CLASS(SpacingChanger, OrmelEngine::EventSystems::UIBehaviour, bridgetest::kImage, "Tests",
                    "SpacingChanger", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddCtor<&SpacingChanger::ctor>();
    d.AddMethod<&SpacingChanger::OnRectTransformDimensionsChange>("OnRectTransformDimensionsChange",
                                                                 kMethodFamily | kMethodVirtual);
}

struct ChildCase
{
    float minW, prefW, flexW, minH, prefH, flexH;
    int elements = 1; // layout elements on the child (0, 1 or 2, the second stating half of each size)
    bool ignore = false;
    bool active = true;
    bool grandchild = false; // a child of its own under it
    bool changesSpacing = false;
};
struct TreeCase
{
    const char* name;
    bool vertical;
    int left, right, top, bottom;
    float spacing;
    OrmelEngine::TextAnchor alignment;
    bool expandWidth, expandHeight;
    Vector2f size;
    std::vector<ChildCase> children;
};

class LayoutPathScene : public LayoutGroupScene
{
protected:
    // A group of the case under the canvas, its children's layout elements of the class.
    Ormel::GameObject* Build(const TreeCase& c, brevix::Class* elementClass)
    {
        brevix::Class* groupClass =
            c.vertical ? UIs::VerticalLayoutGroup::StaticClass() : UIs::HorizontalLayoutGroup::StaticClass();
        Ormel::GameObject* group = Make("group", m_Root, {groupClass}, c.size);
        auto* script = Script<UIs::HorizontalOrVerticalLayoutGroup>(group);
        script->m_Padding->ctor(c.left, c.right, c.top, c.bottom);
        script->m_Spacing = c.spacing;
        script->m_ChildAlignment = c.alignment;
        script->m_ChildForceExpandWidth = c.expandWidth;
        script->m_ChildForceExpandHeight = c.expandHeight;
        for (const ChildCase& child : c.children)
        {
            std::vector<brevix::Class*> scripts((size_t)child.elements, elementClass);
            if (child.changesSpacing)
                scripts.push_back(SpacingChanger::StaticClass());
            Ormel::GameObject* made = MakeWith("child", group, scripts, child.active);
            if (child.grandchild)
                Make("grandchild", made, {}, Vector2f(5, 5));
            float share = 1.0f;
            for (UIs::LayoutElement* element : ElementsOf(made))
            {
                element->m_MinWidth = child.minW * share;
                element->m_PreferredWidth = child.prefW * share;
                element->m_FlexibleWidth = child.flexW * share;
                element->m_MinHeight = child.minH * share;
                element->m_PreferredHeight = child.prefH * share;
                element->m_FlexibleHeight = child.flexH * share;
                element->m_IgnoreLayout = child.ignore;
                share = 0.5f;
            }
        }
        return group;
    }
    Ormel::GameObject* MakeWith(const char* name, Ormel::GameObject* parent, const std::vector<brevix::Class*>& scripts,
                                bool active)
    {
        switch (scripts.size())
        {
        case 0: return Make(name, parent, {}, Vector2f(10, 10), active);
        case 1: return Make(name, parent, {scripts[0]}, Vector2f(10, 10), active);
        case 2: return Make(name, parent, {scripts[0], scripts[1]}, Vector2f(10, 10), active);
        default: return Make(name, parent, {scripts[0], scripts[1], scripts[2]}, Vector2f(10, 10), active);
        }
    }
    static std::vector<UIs::LayoutElement*> ElementsOf(Ormel::GameObject* gameObject)
    {
        std::vector<UIs::LayoutElement*> found;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(gameObject->GetComponentAtIndex(i)))
                if (brevix::IsInstanceOf(behaviour->GetScriptObject(), UIs::LayoutElement::StaticClass()))
                    found.push_back(static_cast<UIs::LayoutElement*>(behaviour->GetScriptObject()));
        return found;
    }
    static void Rebuild(Ormel::GameObject* group)
    {
        UIs::LayoutRebuilder rebuilder{static_cast<OrmelEngine::RectTransform*>(ScriptObjectFor(group->GetTransform()))};
        rebuilder.Rebuild(UIs::CanvasUpdate::Layout);
    }
    // The group's four steps, each child placed by the loop that goes child by child (the sizes
    // of the input step are dropped before each placement, so the loop asks for them again).
    // The children's own steps do nothing here: leaves whose elements compute nothing.
    static void RebuildChildByChild(Ormel::GameObject* group)
    {
        auto* script = Script<UIs::HorizontalOrVerticalLayoutGroup>(group);
        auto call = [&](const char* name) {
            brevix::CallVirtual<void>(script, brevix::ClassFindMethod(UIs::LayoutGroup::StaticClass(), name, 0));
        };
        call("CalculateLayoutInputHorizontal");
        script->m_HorizontalChildSizes->Clear();
        call("SetLayoutHorizontal");
        call("CalculateLayoutInputVertical");
        script->m_VerticalChildSizes->Clear();
        call("SetLayoutVertical");
    }
    // Every value a rect transform is laid out from, bit for bit, and the group's totals.
    static void ExpectSameLayout(Ormel::GameObject* a, Ormel::GameObject* b)
    {
        Transform* ta = a->GetTransform();
        Transform* tb = b->GetTransform();
        ASSERT_EQ(ta->GetChildCount(), tb->GetChildCount());
        for (int i = 0; i < ta->GetChildCount(); ++i)
        {
            SCOPED_TRACE(i);
            auto* ra = static_cast<UI::RectTransform*>(ta->GetChild(i));
            auto* rb = static_cast<UI::RectTransform*>(tb->GetChild(i));
            for (auto value : {&UI::RectTransform::GetAnchorMin, &UI::RectTransform::GetAnchorMax,
                               &UI::RectTransform::GetSizeDelta, &UI::RectTransform::GetAnchoredPosition})
            {
                EXPECT_EQ((ra->*value)().x, (rb->*value)().x);
                EXPECT_EQ((ra->*value)().y, (rb->*value)().y);
            }
        }
        auto* ga = Script<UIs::HorizontalOrVerticalLayoutGroup>(a);
        auto* gb = Script<UIs::HorizontalOrVerticalLayoutGroup>(b);
        EXPECT_EQ(ga->get_rectChildren()->get_Count(), gb->get_rectChildren()->get_Count());
        for (int axis = 0; axis < 2; ++axis)
        {
            EXPECT_EQ(ga->GetTotalMinSize(axis), gb->GetTotalMinSize(axis));
            EXPECT_EQ(ga->GetTotalPreferredSize(axis), gb->GetTotalPreferredSize(axis));
            EXPECT_EQ(ga->GetTotalFlexibleSize(axis), gb->GetTotalFlexibleSize(axis));
        }
        EXPECT_EQ(ga->m_Spacing, gb->m_Spacing);
    }
};

// A group whose children carry only LayoutElements is laid out without walking them, reading
// their fields directly and placing them in one run; the same tree with a class nobody knows,
// its sizes asked through the getters and its children placed one by one, is the reference.
// Both must end with the same rect transforms, bit for bit: first from scratch, then after one
// child in the middle grew (the run stops after writing it and the child-by-child loop takes
// over), then with nothing to change.
TEST_F(LayoutPathScene, KnownLayoutElementsGiveWhatTheGeneralStepsGive)
{
    using OrmelEngine::TextAnchor;
    const ChildCase a{20, 40, 0, 10, 30, 1}, b{5, 60, 2, 15, 15, -1}, c{30, 10, -1, 0, 25, 0};
    ChildCase ignored = b, inactive = a, bare = a, twice = c, nested = b, negative{-5, -1, -3, -2, -8, -1},
              changer = c;
    ignored.ignore = true;
    inactive.active = false;
    bare.elements = 0;
    twice.elements = 2;
    nested.grandchild = true;
    changer.changesSpacing = true;
    const TreeCase cases[] = {
        {"column, padded, expanding", true, 4, 6, 3, 5, 2, TextAnchor::UpperLeft, true, true, {300, 400}, {a, b, c}},
        {"row, centred, not expanding", false, 0, 0, 0, 0, 5, TextAnchor::MiddleCenter, false, false, {500, 80},
         {a, b, c, a}},
        {"column, lower right, short of preferred", true, 2, 2, 2, 2, 1, TextAnchor::LowerRight, false, false,
         {50, 40}, {a, b, c}},
        {"column, surplus with no flexible size", true, 0, 0, 10, 0, 0, TextAnchor::MiddleRight, false, false,
         {300, 900}, {c, c}},
        {"row with ignored, inactive and bare children", false, 3, 1, 2, 4, 4, TextAnchor::UpperCenter, true, false,
         {400, 60}, {a, ignored, inactive, bare, b}},
        {"two elements on one child", true, 0, 0, 0, 0, 3, TextAnchor::UpperLeft, true, true, {200, 300},
         {twice, a, twice}},
        {"a child with its own child", true, 1, 1, 1, 1, 2, TextAnchor::UpperLeft, true, true, {200, 300},
         {a, nested, c}},
        {"zero size, negative padding and spacing", false, -3, -2, -1, -4, -6, TextAnchor::LowerLeft, true, true,
         {0, 0}, {a, negative, b}},
        {"negative sizes state nothing", true, 0, 0, 0, 0, 0, TextAnchor::UpperLeft, false, true, {100, 100},
         {negative, negative}},
        // Nothing flexible: the two children before the changer stay where they are, so the run
        // stops after writing it.
        {"spacing changed while placing", true, 2, 2, 2, 2, 2, TextAnchor::UpperLeft, true, false, {300, 500},
         {c, b, changer, c, b}},
        {"no children", true, 5, 5, 5, 5, 5, TextAnchor::MiddleCenter, true, true, {100, 100}, {}},
    };
    for (const TreeCase& tree : cases)
    {
        SCOPED_TRACE(tree.name);
        Ormel::GameObject* known = Build(tree, UIs::LayoutElement::StaticClass());
        Ormel::GameObject* general = Build(tree, PlainSubclassElement::StaticClass());
        Rebuild(known);
        RebuildChildByChild(general);
        ExpectSameLayout(known, general);
        // A child in the middle grows (along the cross axis too, where it is not stretched), and a
        // spacing changer there widens the spacing when it is written.
        s_ChangersArmed = true;
        if (tree.children.size() >= 3)
            for (Ormel::GameObject* group : {known, general})
                for (UIs::LayoutElement* element : ElementsOf(group->GetTransform()->GetChild(2)->GetGameObject()))
                {
                    element->m_PreferredHeight += 7.0f;
                    element->m_PreferredWidth += 7.0f;
                }
        Rebuild(known);
        RebuildChildByChild(general);
        ExpectSameLayout(known, general);
        s_ChangersArmed = false;
        const bool changes = std::any_of(tree.children.begin(), tree.children.end(),
                                         [](const ChildCase& child) { return child.changesSpacing; });
        EXPECT_EQ(Script<UIs::HorizontalOrVerticalLayoutGroup>(known)->m_Spacing, tree.spacing + (changes ? 3.0f : 0.0f));
        Rebuild(known);
        RebuildChildByChild(general);
        ExpectSameLayout(known, general);
        // Changes from outside between rebuilds, the same on both trees, each followed by a
        // rebuild: a placed child's size and pivot written by someone else (the group must
        // place it again although its own numbers did not change), the second child switched
        // off or on and the last one's ignore flag flipped (the children taken must follow
        // although no component came or went), and a child of its own given to the first one.
        auto disturb = [&](int step, Transform* group) {
            if (step == 0)
            {
                auto* first = static_cast<UI::RectTransform*>(group->GetChild(0));
                first->SetSizeDelta(Vector2f(first->GetSizeDelta().x + 3.0f, first->GetSizeDelta().y + 5.0f));
                first->SetPivot(Vector2f(0.25f, 0.75f));
            }
            else if (step == 1)
            {
                if (group->GetChildCount() >= 2)
                {
                    Ormel::GameObject* second = group->GetChild(1)->GetGameObject();
                    second->SetActive(!second->IsActive());
                }
                for (UIs::LayoutElement* element :
                     ElementsOf(group->GetChild(group->GetChildCount() - 1)->GetGameObject()))
                    element->m_IgnoreLayout = !element->m_IgnoreLayout;
            }
            else if (group->GetChild(0)->GetChildCount() == 0)
                Make("late grandchild", group->GetChild(0)->GetGameObject(), {}, Vector2f(5, 5));
        };
        for (int step = 0; step < 3 && !tree.children.empty(); ++step)
        {
            SCOPED_TRACE(step);
            disturb(step, known->GetTransform());
            disturb(step, general->GetTransform());
            Rebuild(known);
            RebuildChildByChild(general);
            ExpectSameLayout(known, general);
        }
        DestroyObjectHighLevel(known);
        DestroyObjectHighLevel(general);
        Frame();
    }
}
} // namespace layoutgrouptest
