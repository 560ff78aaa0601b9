// The layout controls: spaces, flexible space, the boxes of rows and columns, width options on a
// button, and an area closed in a used event.
#include <gtest/gtest.h>

#include "scriptapi/IMGUI/GUILayout.h"
#include "scriptapi/IMGUI/GUILayoutUtility.h"
#include "tests/scriptapi/IMGUI/ScriptGUITestSupport.h"

namespace guilayoutcontroltest
{
using namespace scriptguitest;


// Wraps one option in the array that the layout calls take; a null array stands for no options.
brevix::Array<oe::GUILayoutOption*>* With(oe::GUILayoutOption* option)
{
    auto* options = brevix::NewArray<oe::GUILayoutOption*>(1);
    (*options)[0] = option;
    return options;
}

// A plain function, so that its address can be registered as the internal call for the composition
// string.
brevix::String* Composing()
{
    return brevix::NewStringUtf8("xyz");
}

class GUILayoutControls : public ScriptGUIFrame
{
protected:
    void SetUp() override
    {
        ScriptGUIFrame::SetUp();
        fixed = Made<oe::GUIStyle>();
        // Without stretch the entry keeps the width it asks for, which the positions expected
        // below depend on.
        fixed->set_stretchWidth(false);
    }
    // The layout event, then a repaint, of the body in behaviour 600's layout.
    void Both(const std::function<void()>& body)
    {
        // The layout event has to come first, as it works out the places the repaint reads. The
        // body runs twice, so a variable it sets ends with the repaint's value.
        for (oe::EventType type : {oe::EventType::Layout, oe::EventType::Repaint})
            Pass(type, 0, 0, [&] {
                // Both events name the same identifier, so the repaint finds the groups laid out
                // before it.
                oe::GUIUtility::BeginGUI(0, 600, 1);
                body();
                oe::GUIUtility::EndGUI(1);
            });
    }
    oe::GUIStyle* fixed = nullptr;
};

TEST_F(GUILayoutControls, SpacesAddAlongTheirGroupAndAFlexibleSpacePushesAFixedButtonToTheEnd)
{
    oe::GUILayoutGroup* column = nullptr;
    Both([&] {
        oe::GUILayout::BeginVertical(nullptr);
        // Taken while the column is open, when it is the top level group.
        column = oe::GUILayoutUtility::Current()->topLevel;
        oe::GUILayoutUtility::GetRect(30, 20, fixed, nullptr);
        oe::GUILayout::Space(10);
        oe::GUILayout::EndVertical();
    });
    // Down the column the rectangle's 20 and the space's 10 add up to 30; across it the space adds
    // nothing to the rectangle's 30.
    EXPECT_EQ(column->minHeight, 30.0f);
    EXPECT_EQ(column->minWidth, 30.0f);

    oe::Rect button{};
    oe::GUILayoutEntry* flexible = nullptr;
    Both([&] {
        oe::GUILayout::BeginHorizontal(With(oe::GUILayout::Width(200)));
        oe::GUILayout::FlexibleSpace();
        // The flexible space was added first, so it is entry 0 of the row.
        flexible = oe::GUILayoutUtility::Current()->topLevel->entries->get_Item(0);
        button = oe::GUILayoutUtility::GetRect(40, 10, fixed, nullptr);
        oe::GUILayout::EndHorizontal();
    });
    EXPECT_EQ(flexible->stretchWidth, 10000);
    // The button keeps its 40 of the row's 200 and the flexible space takes the rest: 200 - 40 =
    // 160.
    EXPECT_EQ(button.m_XMin, 160.0f);
    EXPECT_EQ(button.m_Width, 40.0f);
}

TEST_F(GUILayoutControls, RowsWithContentDrawABoxColumnsOnlyWithAStyle)
{
    // Both groups have content and the empty style, so only the kind of group differs.
    Both([&] {
        oe::GUILayout::BeginVertical(oe::GUIContent::Temp(S("column")), oe::GUIStyle::get_none(), nullptr);
        oe::GUILayout::EndVertical();
        oe::GUILayout::BeginHorizontal(oe::GUIContent::Temp(S("row")), oe::GUIStyle::get_none(), nullptr);
        oe::GUILayout::EndHorizontal();
    });
    // Counted over the layout event and the repaint together. An assertion, because the next line
    // reads the first draw.
    ASSERT_EQ(StyleDraws().size(), 1u);
    EXPECT_EQ(StyleDraws()[0].text, "row");
}

TEST_F(GUILayoutControls, WidthOptionsFixAButtonAndExpandFalseIsAZeroStretch)
{
    oe::GUILayoutOption* noStretch = oe::GUILayout::ExpandWidth(false);
    EXPECT_EQ(noStretch->type, oe::GUILayoutOption::Type::stretchWidth);
    EXPECT_EQ(noStretch->IntValue(), 0);
    oe::GUILayoutEntry* entry = nullptr;
    Both([&] {
        // The style is left as made, without the fixture's stretch setting, so the width option is
        // what is being tried.
        oe::GUILayout::Button(oe::GUIContent::Temp(S("OK")), Made<oe::GUIStyle>(), With(oe::GUILayout::Width(120)));
        entry = oe::GUILayoutUtility::Current()->topLevel->entries->get_Item(0);
    });
    EXPECT_EQ(entry->minWidth, 120.0f);
    EXPECT_EQ(entry->maxWidth, 120.0f);
    EXPECT_EQ(entry->stretchWidth, 0);
}

TEST_F(GUILayoutControls, AnAreaClosedInAUsedEventStaysOpenUntilTheNextLayout)
{
    int32_t depth = 0;
    Pass(oe::EventType::Used, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 601, 1);
        // The count before the area is taken off, so depth is what the area alone leaves behind.
        const int32_t before = oe::GUILayoutUtility::Current()->layoutGroups->get_Count();
        oe::GUILayout::BeginArea(oe::Rect{10, 10, 50, 50});
        oe::GUILayout::EndArea();
        depth = oe::GUILayoutUtility::Current()->layoutGroups->get_Count() - before;
        // The area's clip is still open after its end in a used event, so it is popped by hand to
        // keep the clip stack balanced.
        GetGUIState().clip.Pop(Record());
        oe::GUIUtility::EndGUI(1);
    });
    EXPECT_EQ(depth, 1);
    Pass(oe::EventType::Layout, 0, 0, [&] {
        oe::GUIUtility::BeginGUI(0, 601, 1);
        // The whole count this time, not a difference: the area left open under the same
        // identifier must be gone.
        depth = oe::GUILayoutUtility::Current()->layoutGroups->get_Count();
        oe::GUIUtility::EndGUI(1);
    });
    EXPECT_EQ(depth, 1) << "the layout event starts with the root alone";
}

TEST_F(GUILayoutControls, AFocusedFieldIsSizedWithTheCompositionButAnswersItsTextAlone)
{
    brevix::RegisterInternalCall("OrmelEngine.Input::get_compositionString", reinterpret_cast<void*>(&Composing));
    auto* field = Made<oe::GUIStyle>();
    field->set_stretchWidth(false);
    float width = 0;
    brevix::String* answer = nullptr;
    // The same identifier in each run, so the field keeps its own identifier from the first layout
    // to the second.
    auto layout = [&] {
        Pass(oe::EventType::Layout, 0, 0, [&] {
            oe::GUIUtility::BeginGUI(0, 602, 1);
            answer = oe::GUILayout::DoTextField(S("ab"), -1, false, field, nullptr);
            width = oe::GUILayoutUtility::Current()->topLevel->entries->get_Item(0)->minWidth;
            oe::GUIUtility::EndGUI(1);
        });
    };
    // Nothing has the keyboard yet, so this gives the width of "ab" alone.
    layout();
    const float plain = width;
    // Guards the read of the first identifier, which is the field's.
    ASSERT_FALSE(list.ids.empty());
    oe::GUIUtility::set_keyboardControl(list.ids[0].id);
    layout();
    // Focused, the field is measured with "ab" and the composition "xyz" together, while the
    // answer below stays "ab".
    EXPECT_EQ(width, field->CalcSize(oe::GUIContent::Temp(S("abxyz"))).x);
    EXPECT_GT(width, plain);
    EXPECT_EQ(U(answer), "ab");
}
} // namespace guilayoutcontroltest
