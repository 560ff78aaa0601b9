// The automatic layout: options on entries and groups, the size arithmetic of rows and columns
// (collapsed margins, padding, spacing, rounding), scroll groups and the grid and word-wrap
// sizers, and the two passes of the layout over a behaviour's or a window's calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptapi/IMGUI/GUILayoutEntry.h"
#include "scriptapi/IMGUI/GUILayoutSizers.h"
#include "scriptapi/IMGUI/GUILayoutUtility.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/IMGUI/ScriptGUITestSupport.h"

namespace guilayouttest
{
// A layout window's contents: one 90 x 30 request.
struct LayoutWindowBody : brevix::Object
{
    // The body ignores its window id; the parameter is there so that the method has the
    // one-argument shape a window function needs.
    static void Run(int32_t)
    {
        OrmelEngine::GUILayoutUtility::GetRect(90, 30, OrmelEngine::GUIStyle::get_none(), nullptr);
    }
    BREVIX_CLASS(LayoutWindowBody)
};
} // namespace guilayouttest

BREVIX_DEFINE_CLASS(guilayouttest::LayoutWindowBody, brevix::Object, bridgetest::kImage, "Tests", "LayoutWindowBody",
                    brevix::kTypePublic)
{
    // The name and the single parameter have to agree with the ClassFindMethod call in the last
    // test, which looks the method up as "Run" with 1 argument to build its delegate.
    d.AddMethod<&guilayouttest::LayoutWindowBody::Run>("Run", brevix::kMethodPublic, {"id"});
}

namespace guilayouttest
{
using namespace scriptguitest;
using coretest::RaisedBy;
using Kind = oe::GUILayoutOption::Type;

// What the replaced native call reports as the window's place and size. SetUp does not reset it,
// so a test with a window assigns it before its Layout pass.
oe::Rect s_WindowRect;
// The id and rectangle of each window move, in call order. The window tests check that exactly one
// arrived.
std::vector<std::pair<int32_t, oe::Rect>> s_Moves;
// Answers the same rectangle for whatever id is asked, which is enough because a test lays out one
// window at a time.
void WindowRect(int32_t, oe::Rect& r) { r = s_WindowRect; }
void MoveWindow(int32_t id, oe::Rect& r) { s_Moves.emplace_back(id, r); }

// Boxes the value as a float, the type the size options are read as. The boxed type matters: it is
// unboxed without conversion, as the InvalidCastException checks in the first test show.
oe::GUILayoutOption* Option(Kind kind, float value)
{
    auto* option = brevix::New<oe::GUILayoutOption>();
    option->ctor(kind, brevix::Box(brevix::ClassOf<float>(), &value));
    return option;
}

// Boxes the value as an int32, as the spacing option needs. The first test also uses it to give
// minWidth a value of the wrong type.
oe::GUILayoutOption* IntOption(Kind kind, int32_t value)
{
    auto* option = brevix::New<oe::GUILayoutOption>();
    option->ctor(kind, brevix::Box(brevix::ClassOf<int32_t>(), &value));
    return option;
}

// Keeps the order of the list, which counts because options are applied one after another. An
// empty list gives an array of length zero, not null.
brevix::Array<oe::GUILayoutOption*>* Options(std::initializer_list<oe::GUILayoutOption*> list)
{
    auto* options = brevix::NewArray<oe::GUILayoutOption*>((int32_t)list.size());
    uint32_t i = 0;
    for (oe::GUILayoutOption* option : list)
        (*options)[i++] = option;
    return options;
}

// Gives the tests a native window made of two plain functions, plus short builders for styles,
// entries and groups, so that the size arithmetic can be checked on trees built by hand as well as
// through GUI passes.
class GUILayout : public ScriptGUIFrame
{
protected:
    void SetUp() override
    {
        ScriptGUIFrame::SetUp();
        brevix::RegisterInternalCall("OrmelEngine.GUILayoutUtility::Internal_GetWindowRect",
                                     reinterpret_cast<void*>(&WindowRect));
        brevix::RegisterInternalCall("OrmelEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
                                     reinterpret_cast<void*>(&MoveWindow));
        // The list outlives a test, so moves left by an earlier one would spoil the count of one
        // that the window tests assert.
        s_Moves.clear();
        margined = StyleWith(4, 0);
    }
    // A style with margins and paddings of those sizes on every side.
    static oe::GUIStyle* StyleWith(int32_t margin, int32_t padding)
    {
        auto* style = Made<oe::GUIStyle>();
        for (oe::RectOffset* offset : {style->get_margin(), style->get_padding()})
        {
            // Tells the two offsets apart by pointer, so it relies on get_margin returning the
            // same object on both calls. With a new object per call, both offsets would get the
            // padding value.
            const int32_t v = offset == style->get_margin() ? margin : padding;
            offset->set_left(v);
            offset->set_right(v);
            offset->set_top(v);
            offset->set_bottom(v);
        }
        return style;
    }
    // Minimum and maximum start equal, so an entry has a fixed size until its style, its options
    // or the test itself loosens it. Options run inside the constructor, so a bad one raises from
    // here.
    static oe::GUILayoutEntry* Entry(float width, float height, oe::GUIStyle* style,
                                     brevix::Array<oe::GUILayoutOption*>* options = nullptr)
    {
        auto* entry = brevix::New<oe::GUILayoutEntry>();
        if (options != nullptr)
            entry->ctor(width, width, height, height, style, options);
        else
            entry->ctor(width, width, height, height, style);
        return entry;
    }
    // Without a style the group keeps the one it was constructed with. The sizing tests depend on
    // that difference: such a group hands its children's outer margins on, while one given a
    // padded style keeps them inside.
    static oe::GUILayoutGroup* Group(bool vertical, oe::GUIStyle* style = nullptr)
    {
        auto* group = Made<oe::GUILayoutGroup>();
        group->isVertical = vertical;
        if (style != nullptr)
            group->set_style(style);
        return group;
    }
    oe::GUIStyle* margined = nullptr;
};

TEST_F(GUILayout, OptionsApplyInOrderAndMarkTheOtherAxisOfAGroup)
{
    // The later option wins and drags the other limit along. Here minWidth 50 is set first, then
    // maxWidth 30 pulls the minimum down to 30 as well; in the reverse order below, minWidth 50
    // lifts the maximum from 30 to 50.
    oe::GUILayoutEntry* minThenMax = Entry(0, 0, oe::GUIStyle::get_none(),
                                           Options({Option(Kind::minWidth, 50), Option(Kind::maxWidth, 30)}));
    EXPECT_EQ(minThenMax->minWidth, 30.0f);
    EXPECT_EQ(minThenMax->maxWidth, 30.0f);
    oe::GUILayoutEntry* maxThenMin = Entry(0, 0, oe::GUIStyle::get_none(),
                                           Options({Option(Kind::maxWidth, 30), Option(Kind::minWidth, 50)}));
    EXPECT_EQ(maxThenMin->minWidth, 50.0f);
    EXPECT_EQ(maxThenMin->maxWidth, 50.0f);

    // The expected flags are crosswise: a width option sets userSpecifiedHeight and leaves
    // userSpecifiedWidth clear, and a height option does the opposite. Code that reads these flags
    // has to count on that.
    const struct
    {
        Kind kind;
        bool width, height;
    } marks[] = {{Kind::fixedWidth, false, true},  {Kind::minWidth, false, true},  {Kind::maxWidth, false, true},
                 {Kind::fixedHeight, true, false}, {Kind::minHeight, true, false}, {Kind::maxHeight, true, false}};
    for (const auto& m : marks)
    {
        // A new group for every row, since a flag set by one option would still be set when the
        // next is checked.
        oe::GUILayoutGroup* group = Group(true);
        oe::LayoutApplyOptions(group, Options({Option(m.kind, 20)}));
        EXPECT_EQ(group->userSpecifiedWidth, m.width) << (int)m.kind;
        EXPECT_EQ(group->userSpecifiedHeight, m.height) << (int)m.kind;
    }

    // A boxed int 5 is not widened to float for minWidth; the cast fails instead.
    EXPECT_NE(RaisedBy([] { Entry(0, 0, oe::GUIStyle::get_none(), Options({IntOption(Kind::minWidth, 5)})); })
                  .find("InvalidCastException"),
              std::string::npos);
    // The reverse case: stretchWidth does not accept a boxed float, even one holding the whole
    // number 1.
    EXPECT_NE(RaisedBy([] { Entry(0, 0, oe::GUIStyle::get_none(), Options({Option(Kind::stretchWidth, 1)})); })
                  .find("InvalidCastException"),
              std::string::npos);

    // A stretching style would make the group stretch; its maxWidth option keeps it still.
    auto* stretching = Made<oe::GUIStyle>();
    stretching->set_stretchWidth(true);
    oe::GUILayoutGroup* limited = Group(true, stretching);
    // The option has to be applied before CalcWidth, which combines the style, the children and
    // the options. The result is a maximum of 80 although the child is only 40 wide, and a stretch
    // of 0.
    oe::LayoutApplyOptions(limited, Options({Option(Kind::maxWidth, 80)}));
    limited->Add(Entry(40, 10, margined));
    limited->CalcWidth();
    EXPECT_EQ(limited->stretchWidth, 0);
    EXPECT_EQ(limited->maxWidth, 80.0f);
    oe::GUILayoutGroup* free = Group(true, stretching);
    free->Add(Entry(40, 10, margined));
    free->CalcWidth();
    EXPECT_EQ(free->stretchWidth, 3) << "its style's weight, then the child's and the style's again";
}

TEST_F(GUILayout, RowsCollapseMarginsAndPassThemOutwardWithoutAStyle)
{
    // Between the entries the right margin of 4 and the left margin of 4 collapse into one, so 30
    // + 4 + 50 = 84 and not 88. The outer margins are not part of the width; they become the row's
    // own margin, for its parent to deal with.
    oe::GUILayoutGroup* row = Group(false);
    row->Add(Entry(30, 10, margined));
    row->Add(Entry(50, 10, margined));
    row->CalcWidth();
    EXPECT_EQ(row->childMinWidth, 84.0f) << "one gap of 4 between them";
    EXPECT_EQ(row->m_Margin->get_left(), 4);
    EXPECT_EQ(row->m_Margin->get_right(), 4);
    EXPECT_EQ(row->minWidth, 84.0f) << "no padding";
    // The first child starts at the row's edge because its left margin moved outward; the second
    // starts at 30 + 4 = 34.
    row->SetHorizontal(0, 84);
    EXPECT_EQ(row->entries->get_Item(0)->rect.m_XMin, 0.0f);
    EXPECT_EQ(row->entries->get_Item(1)->rect.m_XMin, 34.0f);

    // With a style of its own the row keeps the outer margins inside. Each side takes the larger
    // of margin and padding, not their sum: max(4, 2) = 4, so 84 + 4 + 4 = 92, and the first child
    // starts at 4.
    oe::GUILayoutGroup* boxed = Group(false, StyleWith(0, 2));
    boxed->Add(Entry(30, 10, margined));
    boxed->Add(Entry(50, 10, margined));
    boxed->CalcWidth();
    EXPECT_EQ(boxed->minWidth, 92.0f) << "the margins of 4 win over the padding of 2";
    boxed->SetHorizontal(0, 92);
    EXPECT_EQ(boxed->entries->get_Item(0)->rect.m_XMin, 4.0f);

    // A column takes the smaller left margin as its own and places each child by its own.
    auto* left2 = Made<oe::GUIStyle>();
    left2->get_margin()->set_left(2);
    auto* left6 = Made<oe::GUIStyle>();
    left6->get_margin()->set_left(6);
    oe::GUILayoutGroup* column = Group(true);
    column->Add(Entry(20, 10, left2));
    column->Add(Entry(20, 10, left6));
    column->CalcWidth();
    EXPECT_EQ(column->m_Margin->get_left(), 2);
    // A child's offset is its own left margin less the column's: 10 + 2 - 2 = 10 for the first and
    // 10 + 6 - 2 = 14 for the second. The column is placed with its margin of 2 already outside x
    // = 10.
    column->SetHorizontal(10, 40);
    EXPECT_EQ(column->entries->get_Item(0)->rect.m_XMin, 10.0f);
    EXPECT_EQ(column->entries->get_Item(1)->rect.m_XMin, 14.0f);

    oe::GUIStyle* padded = Made<oe::GUIStyle>();
    padded->get_padding()->set_left(3);
    padded->get_padding()->set_right(5);
    // A group without entries is exactly as wide as its padding, 3 + 5 = 8, for the minimum and
    // the maximum alike.
    oe::GUILayoutGroup* empty = Group(true, padded);
    empty->CalcWidth();
    EXPECT_EQ(empty->minWidth, 8.0f);
    EXPECT_EQ(empty->maxWidth, 8.0f);
}

TEST_F(GUILayout, SpacingAddsBetweenEntriesAndOnlyTheDistributingDirectionRounds)
{
    // Builds a row of three entries that can grow from 10 to 30. Since the two limits differ, the
    // minimum and the maximum totals are checked as separate sums.
    auto rowOfThree = [&](int32_t spacing) {
        oe::GUILayoutGroup* row = Group(false);
        oe::LayoutApplyOptions(row, Options({IntOption(Kind::spacing, spacing)}));
        for (int i = 0; i < 3; ++i)
        {
            oe::GUILayoutEntry* e = Entry(10, 10, oe::GUIStyle::get_none());
            e->maxWidth = 30;
            row->Add(e);
        }
        row->CalcWidth();
        return row;
    };
    oe::GUILayoutGroup* tight = rowOfThree(0);
    oe::GUILayoutGroup* spaced = rowOfThree(4);
    // Three entries have two gaps, so a spacing of 4 adds 2 * 4 = 8 to both totals; nothing is
    // added before the first or after the last.
    EXPECT_EQ(spaced->childMinWidth - tight->childMinWidth, 8.0f);
    EXPECT_EQ(spaced->childMaxWidth - tight->childMaxWidth, 8.0f);

    // Along the row, positions and widths are rounded to whole pixels. Both widths of 50.5 become
    // 51 and the second start of 50.5 becomes 51, so the two meet without a gap, while the second
    // ends at 102, one past the 101 that was given.
    oe::GUILayoutGroup* row = Group(false);
    row->Add(Entry(50.5f, 10, oe::GUIStyle::get_none()));
    row->Add(Entry(50.5f, 10, oe::GUIStyle::get_none()));
    row->CalcWidth();
    row->SetHorizontal(0, 101);
    const oe::Rect a = row->entries->get_Item(0)->rect, b = row->entries->get_Item(1)->rect;
    EXPECT_EQ(a.m_XMin, 0.0f);
    EXPECT_EQ(a.m_Width, 51.0f);
    EXPECT_EQ(b.m_XMin, 51.0f);
    EXPECT_EQ(b.m_Width, 51.0f);
    // Across the row: unrounded.
    oe::GUILayoutEntry* tall = row->entries->get_Item(0);
    // Raises the limit above the height given below, so that the entry can take the full 20.5
    // instead of being held at 10 and the fraction remains visible.
    tall->maxHeight = 100;
    row->CalcHeight();
    row->SetVertical(0.25f, 20.5f);
    EXPECT_EQ(tall->rect.m_YMin, 0.25f);
    EXPECT_EQ(tall->rect.m_Height, 20.5f);

    // The debug text: the node, its limits, then its entries indented.
    oe::GUILayoutGroup* shown = Group(true);
    shown->Add(Entry(30, 10, oe::GUIStyle::get_none()));
    // Nothing has been calculated or placed yet, which is why positions read 0-0 and the group's
    // own limits below are 0-0 even though its entry already asks for 30.
    EXPECT_EQ(U(oe::LayoutToString(shown->entries->get_Item(0))),
              "GUILayoutEntry- (x:0-0, y:0-0)   -   W: 30-30+, H: 10-10");
    // The empty style stretches in width: "+".
    EXPECT_EQ(U(oe::LayoutToString(shown)), "GUILayoutGroup- (x:0-0, y:0-0)   -   W: 0-0+, H: 0-0 Margins: 100 {\n"
                                            "    GUILayoutEntry- (x:0-0, y:0-0)   -   W: 30-30+, H: 10-10\n}");
}

TEST_F(GUILayout, AScrollGroupLaysWideContentOutInItsOwnWidthAndReservesTheBar)
{
    auto* bar = Made<oe::GUIStyle>();
    bar->set_fixedHeight(15);
    bar->set_fixedWidth(15);
    bar->get_margin()->set_top(1);
    bar->get_margin()->set_left(1);
    // Builds a scroll group by setting its fields directly. The one bar style serves both
    // directions, so a bar costs 15 + 1 = 16 either way.
    auto scroll = [&](float contentWidth, float contentHeight, brevix::Array<oe::GUILayoutOption*>* options) {
        auto* group = Made<oe::GUIScrollGroup>();
        group->resetCoords = true;
        group->stretchWidth = group->stretchHeight = 1;
        group->horizontalScrollbar = group->verticalScrollbar = bar;
        // Applied after the stretch values of 1 are assigned, so that an option such as fixedWidth
        // can still turn the stretching off.
        if (options != nullptr)
            oe::LayoutApplyOptions(group, options);
        group->Add(Entry(contentWidth, contentHeight, oe::GUIStyle::get_none()));
        return group;
    };
    oe::GUIScrollGroup* wide = scroll(400, 50, nullptr);
    wide->CalcWidth();
    // Content that needs 400 is not squeezed into the 300 on offer. It keeps its 400, which
    // becomes the client width, while the group's own rectangle stays 300.
    wide->SetHorizontal(0, 300);
    EXPECT_TRUE(wide->needsHorizontalScrollbar);
    EXPECT_EQ(wide->entries->get_Item(0)->rect.m_Width, 400.0f);
    EXPECT_EQ(wide->rect.m_Width, 300.0f);
    EXPECT_EQ(wide->clientWidth, 400.0f);
    // Has to follow SetHorizontal, where the need for a horizontal bar is decided. That bar raises
    // the maximum to 66, but the minimum is held at 32 so that a scroll group can shrink below its
    // content.
    wide->CalcHeight();
    EXPECT_EQ(wide->minHeight, 32.0f) << "capped";
    EXPECT_EQ(wide->maxHeight, 50.0f + 16.0f) << "the bar's height and top margin";

    // The cap of 32 is an upper limit on the minimum, not a fixed value: content of 20 still asks
    // for 20, content of 500 asks for 32.
    const struct
    {
        float content;
        float minWidth;
    } asks[] = {{20, 20}, {500, 32}};
    for (const auto& a : asks)
    {
        oe::GUIScrollGroup* group = scroll(a.content, 10, nullptr);
        group->CalcWidth();
        EXPECT_EQ(group->minWidth, a.minWidth) << a.content;
    }
    // A fixed width escapes the cap: both limits are 200, and the stretch of 1 set by the builder
    // drops to 0.
    oe::GUIScrollGroup* fixed = scroll(500, 10, Options({Option(Kind::fixedWidth, 200)}));
    fixed->CalcWidth();
    EXPECT_EQ(fixed->minWidth, 200.0f);
    EXPECT_EQ(fixed->maxWidth, 200.0f);
    EXPECT_EQ(fixed->stretchWidth, 0);

    // Too tall: the width is laid out again less the vertical bar before the content is placed.
    oe::GUIScrollGroup* tall = scroll(100, 400, nullptr);
    tall->CalcWidth();
    // At this point the 100 wide content fits and the height is not known yet, so the client width
    // is still the full 200.
    tall->SetHorizontal(0, 200);
    EXPECT_EQ(tall->clientWidth, 200.0f);
    tall->CalcHeight();
    // The content needs 400 but gets 100, so a vertical bar is required and the client width drops
    // to 200 - 16 = 184. Client sizes from SetHorizontal are therefore not final until SetVertical
    // has run. The outer rectangle stays 200 x 100.
    tall->SetVertical(0, 100);
    EXPECT_EQ(tall->clientWidth, 184.0f);
    EXPECT_EQ(tall->rect.m_Width, 200.0f);
    EXPECT_EQ(tall->clientHeight, 400.0f);
    EXPECT_EQ(tall->rect.m_Height, 100.0f);
    EXPECT_EQ(tall->entries->get_Item(0)->rect.m_Height, 400.0f);
}

TEST_F(GUILayout, GridAndWordWrapSizersMeasureTheirContent)
{
    auto* contents = brevix::NewArray<oe::GUIContent*>(5);
    const char* texts[] = {"a", "bbb", "cc", "d", "eeeee"};
    for (uint32_t i = 0; i < 5; ++i)
    {
        (*contents)[i] = Made<oe::GUIContent>();
        (*contents)[i]->m_Text = S(texts[i]);
    }
    // The expected cell is the widest and the tallest of all contents, taken separately, because
    // the grid gives its cells one common size.
    float widest = 0, tallest = 0;
    for (uint32_t i = 0; i < 5; ++i)
    {
        const oe::Vector2 size = margined->CalcSize((*contents)[i]);
        widest = std::max(widest, size.x);
        tallest = std::max(tallest, size.y);
    }
    // With a measured width of zero the sums below could match without proving that cell sizes are
    // counted at all.
    ASSERT_GT(widest, 0.0f);
    auto* grid = brevix::New<oe::GUIGridSizer>();
    // Five contents in two columns make three rows, the last one half filled. There is one gap of
    // 4 across and two down, hence 4 and 8; the outer margins are not counted.
    grid->ctor(contents, 2, margined, nullptr);
    EXPECT_EQ(grid->minWidth, 4 + 2 * widest);
    EXPECT_EQ(grid->minHeight, 8 + 3 * tallest);
    auto* flat = brevix::New<oe::GUIGridSizer>();
    // With zero columns there is no row count to derive. The height stays 0 and the width comes
    // from the option alone.
    flat->ctor(contents, 0, margined, Options({Option(Kind::minWidth, 70)}));
    EXPECT_EQ(flat->minWidth, 70.0f);
    EXPECT_EQ(flat->minHeight, 0.0f);

    auto* wrapping = Made<oe::GUIStyle>();
    wrapping->set_wordWrap(true);
    oe::GUIContent* words = Made<oe::GUIContent>();
    words->m_Text = S("several words that wrap");
    // The order is essential: a wrapped height depends on the width actually given, so the height
    // is calculated after SetHorizontal.
    auto measured = [&](brevix::Array<oe::GUILayoutOption*>* options, float width) {
        auto* sizer = brevix::New<oe::GUIWordWrapSizer>();
        sizer->ctor(wrapping, words, options);
        oe::LayoutCalcWidth(sizer);
        sizer->SetHorizontal(0, width);
        oe::LayoutCalcHeight(sizer);
        return sizer;
    };
    // A fixed height takes precedence over the measured one, however many lines the text wraps
    // into at 50.
    EXPECT_EQ(measured(Options({Option(Kind::fixedHeight, 40)}), 50)->minHeight, 40.0f);
    oe::GUIWordWrapSizer* narrow = measured(nullptr, 60);
    oe::GUIWordWrapSizer* wide = measured(nullptr, 400);
    EXPECT_EQ(narrow->minHeight, wrapping->CalcHeight(words, 60));
    EXPECT_GT(narrow->minHeight, wide->minHeight) << "wrapped into more lines";
    // The sizer leaves its width flexible, unlike a plain entry, so that the parent can choose
    // where the text wraps.
    EXPECT_GT(wide->maxWidth, wide->minWidth);
}

TEST_F(GUILayout, TheLayoutEventRecordsAndTheNextEventsWalkTheSameTree)
{
    // Starting from zeros makes the dummy rectangle of 1 x 1 recognizable as an answer.
    oe::Rect inLayout{}, inRepaint{}, inUsed{};
    auto body = [&](oe::Rect& out) {
        out = oe::GUILayoutUtility::GetRect(oe::GUIContent::Temp(S("abc")), margined, nullptr);
    };
    auto pass = [&](oe::EventType type, oe::Rect& out) {
        Pass(type, 0, 0, [&] {
            // The second argument is the id under which the tree is kept; passes that use the same
            // id share one tree, and SelectIDList finds it by that id later.
            oe::GUIUtility::BeginGUI(0, 401, 1);
            body(out);
            oe::GUIUtility::EndGUI(1);
        });
    };
    pass(oe::EventType::Layout, inLayout);
    pass(oe::EventType::Repaint, inRepaint);
    // While recording, no position is known yet, so every request gets this placeholder. GUI code
    // must not rely on a rectangle it receives during Layout.
    EXPECT_EQ(inLayout, (oe::Rect{0, 0, 1, 1}));
    const oe::Vector2 size = margined->CalcSize(oe::GUIContent::Temp(S("abc")));
    // The root has no style: the label's margin became the root's own.
    EXPECT_EQ(inRepaint, (oe::Rect{0, 0, size.x, size.y}));

    // A used event answers the dummy without moving the walk; groups are still appended.
    int32_t entriesBefore = 0;
    // Records a fresh tree, so that the walk in the next pass starts at cursor 0.
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 401, 1);
        body(inLayout);
        oe::GUIUtility::EndGUI(1);
    });
    Pass(oe::EventType::Used, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 401, 1);
        oe::GUILayoutGroup* root = oe::GUILayoutUtility::Current()->topLevel;
        entriesBefore = root->entries->get_Count();
        body(inUsed);
        EXPECT_EQ(root->cursor, 0);
        // During a Used event the group is not looked up in the tree but created and added to the
        // root, which the count of one more shows.
        oe::GUILayoutUtility::BeginLayoutGroup(oe::GUIStyle::get_none(), nullptr,
                                               brevix::TypeOfClass(oe::GUILayoutGroup::StaticClass()));
        oe::GUILayoutUtility::EndLayoutGroup();
        EXPECT_EQ(root->entries->get_Count(), entriesBefore + 1);
        oe::GUIUtility::EndGUI(1);
    });
    EXPECT_EQ(inUsed.m_Width, 1.0f);

    // A walk that finds a control where it expects a group, and a type that is no group.
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 402, 1);
        oe::GUILayoutUtility::GetRect(10, 10, oe::GUIStyle::get_none(), nullptr);
        oe::GUIUtility::EndGUI(1);
    });
    Pass(oe::EventType::Repaint, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 402, 1);
        EXPECT_EQ(RaisedBy([] {
                      oe::GUILayoutUtility::BeginLayoutGroup(oe::GUIStyle::get_none(), nullptr,
                                                             brevix::TypeOfClass(oe::GUILayoutGroup::StaticClass()));
                  }),
                  "ArgumentException: GUILayout: Mismatched LayoutGroup.Repaint");
        oe::GUIUtility::EndGUI(1);
    });
    // GUILayoutEntry can stand in a tree but cannot hold entries, so the type check refuses it
    // before a group is made.
    EXPECT_EQ(RaisedBy([] {
                  oe::GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(
                      brevix::TypeOfClass(oe::GUILayoutEntry::StaticClass()));
              }),
              "ArgumentException: LayoutType needs to be of type GUILayoutGroup");
    // The dispatch lays out before every event: a fresh tree of one entry.
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 402, 1);
        oe::GUILayoutUtility::GetRect(10, 10, oe::GUIStyle::get_none(), nullptr);
        oe::GUIUtility::EndGUI(1);
    });
    Pass(oe::EventType::Repaint, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 402, 1);
        oe::GUILayoutUtility::GetRect(10, 10, oe::GUIStyle::get_none(), nullptr);
        // The first request used up the only entry and left the cursor at 1. Asking again means
        // the calls differ from those of the Layout pass, which is reported with the index and the
        // count.
        EXPECT_NE(RaisedBy([] { oe::GUILayoutUtility::GetRect(10, 10, oe::GUIStyle::get_none(), nullptr); })
                      .find("Getting control 1's position in a group with only 1 controls when doing Repaint\n"
                            "Aborting"),
                  std::string::npos);
        oe::GUIUtility::EndGUI(1);
    });
}

// The walk reads the event's stored type on every request, so it follows the event as GUI code
// and the engine change it within one OnGUI.
TEST_F(GUILayout, AWalkFollowsTheEventAsItChangesDuringTheCall)
{
    auto request = [] { return oe::GUILayoutUtility::GetRect(10, 10, oe::GUIStyle::get_none(), nullptr); };
    // As the dispatch does before every event: a fresh tree of three entries.
    auto layout = [&] {
        Pass(oe::EventType::Layout, 0, 0, [&] {
            oe::GUIUtility::BeginGUI(0, 406, 1);
            for (int i = 0; i < 3; ++i)
                request();
            oe::GUIUtility::EndGUI(1);
        });
        // Each Layout pass builds a new tree, so a root pointer taken before it is out of date;
        // callers use the one returned here.
        return oe::GUILayoutUtility::SelectIDList(406, false)->topLevel;
    };
    oe::GUILayoutGroup* root = layout();
    ASSERT_EQ(root->entries->get_Count(), 3);
    const oe::Rect second = root->entries->get_Item(1)->rect, third = root->entries->get_Item(2)->rect;
    // If the two rectangles were equal, the checks below could not tell whether the walk had moved
    // on.
    ASSERT_NE(second, third);

    // One pass takes the three entries in turn: the press gets entry 0, the used event gets the
    // dummy with the cursor held at 1, the release gets entry 1 and the ignored press gets entry
    // 2.
    Pass(oe::EventType::MouseDown, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 406, 1);
        EXPECT_EQ(request(), root->entries->get_Item(0)->rect);
        // Used by GUI code: the dummy, the walk stays where it is.
        oe::Event::get_current()->Use();
        EXPECT_EQ(request(), (oe::Rect{0, 0, 1, 1}));
        EXPECT_EQ(root->cursor, 1);
        // The engine writes the record itself; the next request sees it.
        Record().type = (uint32_t)oe::EventType::MouseUp;
        EXPECT_EQ(request(), second);
        // A disabled GUI shows the press as Ignore, which walks on like any other event.
        Record().type = (uint32_t)oe::EventType::MouseDown;
        oe::GUI::set_enabled(false);
        ASSERT_EQ(oe::Event::get_current()->get_type(), oe::EventType::Ignore);
        EXPECT_EQ(request(), third);
        oe::GUI::set_enabled(true);
        oe::GUIUtility::EndGUI(1);
    });

    // The walk above consumed all three entries, so one more request on that tree would fail for
    // lack of a control.
    root = layout();
    Pass(oe::EventType::Repaint, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 406, 1);
        // An event without a record fails as its type's internal call does.
        oe::Event* master = oe::Event::get_current();
        // Created without running its constructor, so it has no native record behind it. The real
        // event is put back before the next check.
        oe::Event::set_current(brevix::New<oe::Event>());
        EXPECT_EQ(RaisedBy(request), "NullReferenceException: GetRef");
        oe::Event::set_current(master);
        // A group holding no entry where the walk is: NullReferenceException, not a crash.
        root->entries->set_Item(0, nullptr);
        // The rfind with position 0 tests that the message starts with this text. Slot 0 is the
        // right one to empty because the failed request before it did not advance the cursor.
        EXPECT_EQ(RaisedBy(request).rfind("NullReferenceException", 0), 0u);
        oe::GUIUtility::EndGUI(1);
    });
}

// A walk reads each group's rectangles as its placement left them; once the tree is changed
// after that, the requests answer the entries themselves.
TEST_F(GUILayout, AWalkAnswersTheEntriesEvenWhenTheTreeChangedAfterItsPlacement)
{
    auto request = [] { return oe::GUILayoutUtility::GetRect(10, 10, oe::GUIStyle::get_none(), nullptr); };
    oe::GUILayoutGroup* row = nullptr;
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 407, 1);
        request();
        // The root ends up with an entry, this row and another entry; the row itself holds two.
        // The pointer stays usable after the pass because the tree is kept for the events that
        // follow.
        row = oe::GUILayoutUtility::BeginLayoutGroup(oe::GUIStyle::get_none(), nullptr,
                                                     brevix::TypeOfClass(oe::GUILayoutGroup::StaticClass()));
        // Set before EndGUI, where the layout happens, so the two entries stand side by side and
        // get different rectangles.
        row->isVertical = false;
        request();
        request();
        oe::GUILayoutUtility::EndLayoutGroup();
        request();
        oe::GUIUtility::EndGUI(1);
    });
    oe::GUILayoutGroup* root = oe::GUILayoutUtility::SelectIDList(407, false)->topLevel;
    auto rectOf = [](oe::GUILayoutGroup* g, int32_t i) { return g->entries->get_Item(i)->rect; };
    ASSERT_NE(rectOf(row, 0), rectOf(row, 1));

    // Each group's entries where they were placed, the nested row's too.
    auto walk = [&](std::vector<oe::Rect>& out) {
        Pass(oe::EventType::Repaint, 0, 0, [&] {
            oe::GUIUtility::BeginGUI(0, 407, 1);
            out.push_back(request());
            // In a Repaint this returns to the recorded row rather than adding one, so the two
            // requests that follow read the row's entries.
            oe::GUILayoutUtility::BeginLayoutGroup(oe::GUIStyle::get_none(), nullptr,
                                                   brevix::TypeOfClass(oe::GUILayoutGroup::StaticClass()));
            out.push_back(request());
            out.push_back(request());
            oe::GUILayoutUtility::EndLayoutGroup();
            out.push_back(request());
            // Puts the walk back to the start so that the same tree can be read twice. A Layout
            // pass in between would rebuild it and discard the changes made by hand.
            root->ResetCursor();
            oe::GUIUtility::EndGUI(1);
        });
    };
    std::vector<oe::Rect> placed;
    walk(placed);
    EXPECT_EQ(placed, (std::vector<oe::Rect>{rectOf(root, 0), rectOf(row, 0), rectOf(row, 1), rectOf(root, 2)}));

    // Changed after the placement: an entry replaced in the row, one added to the root.
    oe::GUILayoutEntry* moved = Entry(10, 10, oe::GUIStyle::get_none());
    // Values that this layout would not produce, so a match proves the answer was read from the
    // entry itself and not from rectangles kept since the placement.
    moved->rect = oe::Rect{70, 80, 5, 6};
    row->entries->set_Item(1, moved);
    oe::GUILayoutEntry* added = Entry(10, 10, oe::GUIStyle::get_none());
    added->rect = oe::Rect{1, 2, 3, 4};
    // The same entry is appended and also put in slot 0, so both the entry count and an existing
    // slot change after the placement. The walk reads slots 0 to 2, and the last of them is still
    // the original.
    root->Add(added);
    root->entries->set_Item(0, added);
    std::vector<oe::Rect> changed;
    walk(changed);
    EXPECT_EQ(changed, (std::vector<oe::Rect>{added->rect, rectOf(row, 0), moved->rect, rectOf(root, 2)}));
}

// The layout reads the current event's type through an address the event keeps: it follows the
// current event, its record and the record's end.
TEST_F(GUILayout, TheWalkFollowsTheCurrentEventAndItsRecord)
{
    auto request = [] { return oe::GUILayoutUtility::GetRect(10, 10, oe::GUIStyle::get_none(), nullptr); };
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 408, 1);
        request();
        request();
        oe::GUIUtility::EndGUI(1);
    });
    oe::GUILayoutGroup* root = oe::GUILayoutUtility::SelectIDList(408, false)->topLevel;
    const oe::Rect first = root->entries->get_Item(0)->rect;
    // A first entry equal to the dummy would make walking and standing still look the same below.
    ASSERT_NE(first, (oe::Rect{0, 0, 1, 1}));
    Pass(oe::EventType::Repaint, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 408, 1);
        oe::Event* master = oe::Event::get_current();
        // Another event with a record of its own, Used: the dummy, the walk stays.
        auto* other = brevix::New<oe::Event>();
        // The constructor gives this event its own record, unlike the bare object of the earlier
        // test, so its type can be written through m_Ptr.
        other->ctor();
        static_cast<InputEvent*>(other->m_Ptr)->type = (uint32_t)oe::EventType::Used;
        oe::Event::set_current(other);
        EXPECT_EQ(request(), (oe::Rect{0, 0, 1, 1}));
        EXPECT_EQ(root->cursor, 0);
        // Its record made anew (a Repaint) and then freed: the walk, then GetRef.
        other->Init();
        static_cast<InputEvent*>(other->m_Ptr)->type = (uint32_t)oe::EventType::Repaint;
        EXPECT_EQ(request(), first);
        other->Cleanup();
        EXPECT_EQ(RaisedBy(request), "NullReferenceException: GetRef");
        // Of the three requests so far only the Repaint one moved the walk; the dummy and the
        // failure left it alone.
        EXPECT_EQ(root->cursor, 1);
        // No current event at all: NullReferenceException as before, not a read.
        oe::Event::set_current(nullptr);
        EXPECT_EQ(RaisedBy(request).rfind("NullReferenceException", 0), 0u);
        oe::Event::set_current(master);
        // Back on the real event the walk goes on with entry 1, so the failures in between cost no
        // entry.
        EXPECT_EQ(request(), root->entries->get_Item(1)->rect);
        oe::GUIUtility::EndGUI(1);
    });
}

TEST_F(GUILayout, RootsFitTheScreenAndCachesAreKeptApartByKind)
{
    // No layout calls: the root is its padding alone, none for the root's own empty style.
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 403, 1);
        oe::GUIUtility::EndGUI(1);
    });
    oe::LayoutCache* empty = oe::GUILayoutUtility::SelectIDList(403, false);
    EXPECT_EQ(empty->topLevel->rect.m_Width, 0.0f);
    EXPECT_EQ(empty->topLevel->rect.m_Height, 0.0f);
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 405, 1);
        oe::GUIStyle* padded = Made<oe::GUIStyle>();
        oe::RectOffset* padding = padded->get_padding();
        padding->set_left(3);
        padding->set_right(5);
        padding->set_top(2);
        padding->set_bottom(4);
        // The style is set on the root while the pass is open, because EndGUI does the sizing: 3 +
        // 5 = 8 wide and 2 + 4 = 6 high.
        oe::GUILayoutUtility::Current()->topLevel->set_style(padded);
        oe::GUIUtility::EndGUI(1);
    });
    oe::GUILayoutGroup* paddedRoot = oe::GUILayoutUtility::SelectIDList(405, false)->topLevel;
    EXPECT_EQ(paddedRoot->rect.m_Width, 8.0f);
    EXPECT_EQ(paddedRoot->rect.m_Height, 6.0f);

    // The root takes the smaller of the screen width and its own maximum: the request for 400 is
    // cut to 120 here, and stays 400 once the screen is 1000 wide. The new screen width takes
    // effect with a new Layout pass.
    TestScreenWidth() = 120;
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 404, 1);
        oe::GUILayoutUtility::GetRect(400, 10, oe::GUIStyle::get_none(), nullptr);
        oe::GUIUtility::EndGUI(1);
    });
    EXPECT_EQ(oe::GUILayoutUtility::SelectIDList(404, false)->topLevel->rect.m_Width, 120.0f);
    TestScreenWidth() = 1000;
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 404, 1);
        oe::GUILayoutUtility::GetRect(400, 10, oe::GUIStyle::get_none(), nullptr);
        oe::GUIUtility::EndGUI(1);
    });
    EXPECT_EQ(oe::GUILayoutUtility::SelectIDList(404, false)->topLevel->rect.m_Width, 400.0f) << "its maxWidth";

    EXPECT_NE(oe::GUILayoutUtility::SelectIDList(404, false), oe::GUILayoutUtility::SelectIDList(403, false));
    // Windows and behaviours may use the same number, so id 5 leads to two caches, one per kind,
    // while a repeated lookup finds the same cache again.
    EXPECT_NE(oe::GUILayoutUtility::SelectIDList(5, true), oe::GUILayoutUtility::SelectIDList(5, false));
    EXPECT_EQ(oe::GUILayoutUtility::SelectIDList(5, true), oe::GUILayoutUtility::SelectIDList(5, true));

    // A layout window: sized by its content, placed where the native window is.
    s_WindowRect = oe::Rect{30, 40, 500, 10};
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUILayoutUtility::BeginWindow(5, oe::GUIStyle::get_none(), nullptr);
        oe::GUILayoutGroup* root = oe::GUILayoutUtility::Current()->topLevel;
        // Marks the root as a window, so that Layout asks for the native rectangle and reports a
        // move instead of fitting the root to the screen.
        root->isWindow = true;
        oe::GUILayoutUtility::GetRect(120, 60, oe::GUIStyle::get_none(), nullptr);
        // Called directly because this pass opens no BeginGUI whose EndGUI would run it.
        oe::GUILayoutUtility::Layout();
    });
    ASSERT_EQ(s_Moves.size(), 1u);
    EXPECT_EQ(s_Moves[0].first, 5);
    EXPECT_EQ(s_Moves[0].second.m_XMin, 30.0f);
    EXPECT_EQ(s_Moves[0].second.m_YMin, 40.0f);
    EXPECT_EQ(s_Moves[0].second.m_Width, 120.0f);
    EXPECT_EQ(s_Moves[0].second.m_Height, 60.0f);
}

TEST_F(GUILayout, ALayoutedWindowIsLaidOutAsAWindowAndMovedToFitItsContent)
{
    s_WindowRect = oe::Rect{12, 24, 300, 300};
    // Run is static, so the delegate has no target object.
    auto* body = brevix::NewDelegate<oe::GUI::WindowFunction>(
        nullptr, brevix::ClassFindMethod(LayoutWindowBody::StaticClass(), "Run", 1));
    auto* window = brevix::New<oe::LayoutedWindow>();
    window->ctor(body, oe::Rect{12, 24, 10, 10}, nullptr, nullptr, oe::GUIStyle::get_none());
    // The native side calls this delegate, whose target is the LayoutedWindow; its DoWindow
    // prepares the root and then runs the body above.
    auto* run = brevix::NewDelegate<oe::GUI::WindowFunction>(
        window, brevix::ClassFindMethod(oe::LayoutedWindow::StaticClass(), "DoWindow", 1));
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 0, 0);
        // The id 7 passed here is both the key of the window's cache and the id reported with the
        // move.
        oe::GUI::CallWindowDelegate(run, 7, builtin, 0, 0, 0, oe::GUIStyle::get_none());
    });
    oe::GUILayoutGroup* root = oe::GUILayoutUtility::SelectIDList(7, true)->topLevel;
    // The test sets neither flag itself; DoWindow does so while the window runs its Layout event.
    EXPECT_TRUE(root->isWindow);
    EXPECT_TRUE(root->resetCoords);
    ASSERT_EQ(s_Moves.size(), 1u);
    EXPECT_EQ(s_Moves[0].first, 7);
    EXPECT_EQ(s_Moves[0].second.m_XMin, 12.0f);
    EXPECT_EQ(s_Moves[0].second.m_YMin, 24.0f);
    EXPECT_EQ(s_Moves[0].second.m_Width, 90.0f) << "the native 300 clamped to what the content takes";
    EXPECT_EQ(s_Moves[0].second.m_Height, 30.0f);
}
} // namespace guilayouttest
