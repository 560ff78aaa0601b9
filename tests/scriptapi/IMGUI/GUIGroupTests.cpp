// Groups and scroll views: which bars a view shows, how it clamps its position, the wheel's
// stored position seen from the next begin, an unbalanced end, and plain groups.
#include <gtest/gtest.h>

#include <vector>

#include "scriptapi/IMGUI/GUILayoutUtility.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/IMGUI/ScriptGUITestSupport.h"

namespace guigrouptest
{
// What a window function sees while it runs.
struct WindowBody : brevix::Object
{
    // Static, because the delegate runs Run without a target object; the values are read after the
    // pass has ended.
    static OrmelEngine::GUISkin* skinSeen;
    static OrmelEngine::GUILayoutGroup* rootSeen;
    static int32_t idSeen;
    static float widthSeen, heightSeen;
    static void Run(int32_t id)
    {
        idSeen = id;
        // The width is read from its lower bound and the height from its upper one, so the test
        // sees one end of each range.
        widthSeen = OrmelEngine::GUILayoutUtility::Current()->topLevel->minWidth;
        heightSeen = OrmelEngine::GUILayoutUtility::Current()->topLevel->maxHeight;
        skinSeen = OrmelEngine::GUI::get_skin();
        rootSeen = OrmelEngine::GUILayoutUtility::Current()->topLevel;
    }
    BREVIX_CLASS(WindowBody)
};
OrmelEngine::GUISkin* WindowBody::skinSeen;
OrmelEngine::GUILayoutGroup* WindowBody::rootSeen;
int32_t WindowBody::idSeen;
float WindowBody::widthSeen;
float WindowBody::heightSeen;
} // namespace guigrouptest

BREVIX_DEFINE_CLASS(guigrouptest::WindowBody, brevix::Object, bridgetest::kImage, "Tests", "WindowBody",
                    brevix::kTypePublic)
{
    // The window test looks the method up by this name and a count of one parameter, so both have
    // to stay in step with it.
    d.AddMethod<&guigrouptest::WindowBody::Run>("Run", brevix::kMethodPublic, {"id"});
}

namespace guigrouptest
{
using namespace scriptguitest;
using coretest::RaisedBy;

class GUIGroups : public ScriptGUIFrame
{
protected:
    void SetUp() override
    {
        // Runs first, because the lines below add to the builtin skin of the base fixture.
        ScriptGUIFrame::SetUp();
        // Scrollbars whose parts the skin has: a thumb and two buttons without size.
        auto* customs = brevix::NewArray<oe::GUIStyle*>(6);
        // Each name is a bar style's name, "hbar" or "vbar" as set below, followed by the part's
        // suffix. Renaming a bar means renaming its parts here.
        const char* names[] = {"hbarthumb", "hbarleftbutton", "hbarrightbutton",
                               "vbarthumb", "vbarupbutton",   "vbardownbutton"};
        for (uint32_t i = 0; i < 6; ++i)
        {
            (*customs)[i] = Made<oe::GUIStyle>();
            (*customs)[i]->set_name(S(names[i]));
        }
        builtin->set_customStyles(customs);
        hsb = Made<oe::GUIStyle>();
        hsb->set_name(S("hbar"));
        // A shown bar takes its 15 from the 100 by 100 area, which gives the 85 the tests expect.
        hsb->set_fixedHeight(15);
        vsb = Made<oe::GUIStyle>();
        vsb->set_name(S("vbar"));
        vsb->set_fixedWidth(15);
    }
    // The begin's answer and what the view's state keeps, in one event.
    oe::Vector2 View(oe::EventType type, oe::Rect view, oe::Vector2 scroll, oe::GUIStyle* h, oe::GUIStyle* v,
                     oe::GUI::ScrollViewState** state = nullptr, float mouseX = 500, oe::Vector2 wheel = {})
    {
        oe::Vector2 answer{};
        // The default x of 500 is outside the 100-wide area, so the pointer is over the view only
        // when a test passes another x, such as 40.
        SetEvent(type, mouseX, 50);
        Record().delta = Vector2f(wheel.x, wheel.y);
        GUIState& gui = GetGUIState();
        // The clip is opened first and closed last, around the GUI state's own begin and end.
        gui.clip.BeginOnGUI(Record());
        // The identifier list belongs to the fixture and is handed to each event, so consecutive
        // calls of View act as consecutive events of one GUI.
        gui.BeginOnGUI(list);
        oe::GUIUtility::BeginGUI(0, 0, 0);
        answer = oe::GUI::BeginScrollView(oe::Rect{0, 0, 100, 100}, scroll, view, false, false, h, v,
                                          oe::GUIStyle::get_none());
        // Peeked between the begin and the end, while this view's state is still on top of the
        // stack.
        if (state != nullptr)
            *state = static_cast<oe::GUI::ScrollViewState*>(oe::GUI::s_ScrollViewStates->Peek());
        oe::GUI::EndScrollView(true);
        gui.EndOnGUI();
        gui.clip.EndOnGUI(Record());
        return answer;
    }
    oe::GUIStyle* hsb = nullptr;
    oe::GUIStyle* vsb = nullptr;
};

TEST_F(GUIGroups, AScrollViewShowsTheBarsItsViewNeedsAndClampsWhereNoneIsShown)
{
    oe::GUI::ScrollViewState* state = nullptr;
    // The vertical bar narrows the clip, which the 100-wide view then no longer fits.
    View(oe::EventType::Repaint, oe::Rect{0, 0, 100, 300}, {}, hsb, vsb, &state);
    // 300 of content in 100 needs the vertical bar, leaving 100 - 15 = 85 across; the 100-wide
    // content no longer fits that, so the horizontal bar also takes 15 from the height.
    EXPECT_EQ(state->visibleRect.m_Width, 85.0f);
    EXPECT_EQ(state->visibleRect.m_Height, 85.0f);
    View(oe::EventType::Repaint, oe::Rect{0, 0, 80, 300}, {}, hsb, vsb, &state);
    // Here the content is 80 wide and still fits the 85 left by the vertical bar.
    EXPECT_EQ(state->visibleRect.m_Width, 85.0f);
    EXPECT_EQ(state->visibleRect.m_Height, 100.0f) << "no horizontal bar";

    const oe::Vector2 clamped = View(oe::EventType::Repaint, oe::Rect{0, 0, 150, 100}, {70, 0}, oe::GUIStyle::get_none(),
                                     vsb, &state);
    // With an empty style no horizontal bar is shown and the begin clamps by itself: 150 of
    // content in 100 leaves at most 50, so 70 becomes 50. Below, -5 becomes 0.
    EXPECT_EQ(clamped.x, 50.0f);
    EXPECT_EQ(state->visibleRect.m_Height, 100.0f);
    EXPECT_EQ(View(oe::EventType::Repaint, oe::Rect{0, 0, 150, 100}, {-5, 0}, oe::GUIStyle::get_none(), vsb).x, 0.0f);
    // Content that fits both ways has nowhere to scroll, so both positions go to 0.
    const oe::Vector2 fitting = View(oe::EventType::Repaint, oe::Rect{0, 0, 50, 50}, {12, 7}, hsb, vsb);
    EXPECT_EQ(fitting.x, 0.0f);
    EXPECT_EQ(fitting.y, 0.0f);
    const oe::Vector2 laidOut = View(oe::EventType::Layout, oe::Rect{0, 0, 50, 50}, {12, 7}, hsb, vsb);
    EXPECT_EQ(laidOut.x, 12.0f) << "unclamped in the layout event";
    EXPECT_EQ(laidOut.y, 7.0f);
}

// Controls are told apart by the order in which they ask for identifiers. If a hidden bar asked
// for fewer, each control after the view would get a different identifier as soon as the bar
// appeared or went.
TEST_F(GUIGroups, AScrollViewAsksForTheSameIdentifiersWithBarsWithoutThemAndInTheLayoutEvent)
{
    // The layout event takes placeholders for both bars, a view that fits takes them for the
    // bars it does not show, and a view that needs both runs both bars: one sequence throughout.
    std::vector<std::vector<int32_t>> sequences;
    const struct
    {
        oe::EventType type;
        oe::Rect view;
    } passes[] = {{oe::EventType::Layout, {0, 0, 300, 300}},
                  {oe::EventType::Repaint, {0, 0, 300, 300}},
                  {oe::EventType::Repaint, {0, 0, 50, 50}}};
    for (const auto& pass : passes)
    {
        View(pass.type, pass.view, {}, hsb, vsb);
        std::vector<int32_t> hints;
        // Only the entries up to the cursor were handed out in this event; the list may hold more
        // from an earlier one.
        for (int32_t i = 0; i < list.cursor; ++i)
            hints.push_back(list.ids[i].hint);
        sequences.push_back(hints);
    }
    // One for the view and three for each bar: 1 + 2 * 3 = 7.
    EXPECT_EQ(sequences[0].size(), 7u) << "the view and two bars of three";
    EXPECT_EQ(sequences[1], sequences[0]);
    EXPECT_EQ(sequences[2], sequences[0]);
    EXPECT_EQ(list.ids.size(), 7u) << "no identifier added after the first event";
}

TEST_F(GUIGroups, TheWheelStoresAPositionThatTheNextBeginReturns)
{
    const oe::Rect tall{0, 0, 80, 300};
    View(oe::EventType::ScrollWheel, tall, {0, 10}, hsb, vsb, nullptr, 40, oe::Vector2{0, 3});
    // The position passed in is 0, yet the stored one is returned. It is within the range, whose
    // end is 300 - 100 = 200.
    EXPECT_EQ(View(oe::EventType::Repaint, tall, {0, 0}, hsb, vsb).y, 70.0f) << "10 + 3 notches of 20";
    EXPECT_EQ(View(oe::EventType::Repaint, tall, {0, 0}, hsb, vsb).y, 0.0f) << "taken once";

    // Content shorter than the view: the upper bound, negative, wins after the lower one.
    const oe::Rect shortView{0, 0, 80, 60};
    // One notch asks for 20; the lower bound of 0 leaves it, then the upper bound of 60 - 100 =
    // -40 replaces it.
    View(oe::EventType::ScrollWheel, shortView, {0, 0}, hsb, vsb, nullptr, 40, oe::Vector2{0, 1});
    // Read in a layout event, because a repaint would clamp the fitting view to 0 and hide the
    // stored value, as the next line shows.
    EXPECT_EQ(View(oe::EventType::Layout, shortView, {0, 0}, hsb, vsb).y, -40.0f);
    EXPECT_EQ(View(oe::EventType::Repaint, shortView, {0, 0}, hsb, vsb).y, 0.0f);
}

TEST_F(GUIGroups, AnEndWithoutABeginFailsAndABareGroupNeitherDrawsNorUsesTheMouse)
{
    // Run inside a normal pass, so the missing begin is the only thing wrong with the call.
    Pass(oe::EventType::Repaint, 0, 0, [&] {
        EXPECT_NE(RaisedBy([] { oe::GUI::EndScrollView(true); }).find("InvalidOperationException"), std::string::npos);
    });
    // In a repaint only a group given a content or a style draws.
    StyleDraws().clear();
    Pass(oe::EventType::Repaint, 5, 5, [&] {
        oe::GUI::BeginGroup(oe::Rect{0, 0, 50, 50});
        oe::GUI::EndGroup();
        EXPECT_TRUE(StyleDraws().empty()) << "a bare group drew";
        // The style is the empty one, so it is the content that makes this group draw.
        oe::GUI::BeginGroup(oe::Rect{0, 0, 50, 50}, oe::GUIContent::Temp(S("group")), oe::GUIStyle::get_none());
        oe::GUI::EndGroup();
        EXPECT_EQ(StyleDraws().size(), 1u);
    });
    Pass(oe::EventType::MouseDown, 5, 5, [&] {
        // Cleared by hand, so the flag read afterwards is the group's doing.
        oe::GUIUtility::set_mouseUsed(false);
        // The pointer at (5, 5) is inside the group, so the flag does not stay false merely
        // because the group was missed.
        oe::GUI::BeginGroup(oe::Rect{0, 0, 50, 50});
        oe::GUI::EndGroup();
        EXPECT_FALSE(oe::GUIUtility::get_mouseUsed());
        oe::GUI::BeginGroup(oe::Rect{0, 0, 50, 50}, oe::GUIContent::Temp(S("group")), oe::GUIStyle::get_none());
        oe::GUI::EndGroup();
        EXPECT_TRUE(oe::GUIUtility::get_mouseUsed()) << "a group with content takes the pointer";
    });
}

TEST_F(GUIGroups, AWindowFunctionRunsUnderItsSkinInsideItsOwnLayoutWithAForcedSize)
{
    // A skin other than builtin, so seeing it inside the function proves that the call switched
    // skins.
    auto* windowSkin = Made<oe::GUISkin>();
    // The target is null because Run is static; the 1 is its parameter count.
    auto* func = brevix::NewDelegate<oe::GUI::WindowFunction>(
        nullptr, brevix::ClassFindMethod(WindowBody::StaticClass(), "Run", 1));
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUI::CallWindowDelegate(func, 9, windowSkin, 1, 120, 70, oe::GUIStyle::get_none());
        // Checked inside the pass, since get_skin raises outside OnGUI.
        EXPECT_EQ(oe::GUI::get_skin(), builtin) << "set back afterwards";
    });
    EXPECT_EQ(WindowBody::idSeen, 9);
    EXPECT_EQ(WindowBody::skinSeen, windowSkin);
    ASSERT_NE(WindowBody::rootSeen, nullptr);
    EXPECT_EQ(WindowBody::rootSeen->windowID, 9);
    EXPECT_EQ(WindowBody::widthSeen, 120.0f) << "the forced width as an option";
    EXPECT_EQ(WindowBody::heightSeen, 70.0f);
    // The layout the function ran in is the one kept under window identifier 9, not that of the
    // surrounding pass.
    EXPECT_EQ(oe::GUILayoutUtility::SelectIDList(9, true)->topLevel, WindowBody::rootSeen);
    DestroyObjectHighLevel(FindObjectByInstanceID(ScriptObjectInstanceId(windowSkin)));
}
} // namespace guigrouptest
