// The immediate-mode GUI's script side: events (types, equality, hashes, texts, the current and
// master event), the value helpers GUI code leans on, styles with their looks, offsets and
// contents, and skins with their style table, look-ups, errors and the current skin. Styles
// measure over fixed glyph fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace guiscriptside
{
// Filled by the static listeners below and shared by the whole process. Nothing empties it by
// itself, so a test clears it just before the call whose listeners it wants to count.
std::vector<std::string> s_Heard;

// Both methods are static, so a delegate made from them takes a null target, and the order of
// calls is read from s_Heard.
struct SkinListeners : brevix::Object
{
    static void First() { s_Heard.push_back("first"); }
    static void Second() { s_Heard.push_back("second"); }
    BREVIX_CLASS(SkinListeners)
};
} // namespace guiscriptside

// The names given to AddMethod are the ones ClassFindMethod looks up in the skin-change test, so
// renaming one here means renaming it there too.
BREVIX_DEFINE_CLASS(guiscriptside::SkinListeners, brevix::Object, bridgetest::kImage, "Tests", "SkinListeners",
                    brevix::kTypePublic)
{
    d.AddMethod<&guiscriptside::SkinListeners::First>("First", brevix::kMethodPublic);
    d.AddMethod<&guiscriptside::SkinListeners::Second>("Second", brevix::kMethodPublic);
}

namespace guiscriptside
{
namespace oe = OrmelEngine;
using coretest::RaisedBy;

brevix::String* S(const char* text)
{
    return brevix::NewStringUtf8(text);
}

// Turns a null string into "<null>", so a failed comparison prints something readable and ToUtf8
// is never handed null.
std::string U(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : std::string("<null>");
}

// The type is written straight into the native record behind m_Ptr. That has to come after ctor,
// because the record is reached through the pointer a constructed event holds.
oe::Event* NewScriptEvent(oe::EventType type)
{
    auto* event = brevix::New<oe::Event>();
    event->ctor();
    static_cast<InputEvent*>(event->m_Ptr)->type = (uint32_t)type;
    return event;
}

// Gives the native record itself, not a copy, so a write through it is seen by the script event's
// next read. The event must have been constructed first.
InputEvent& RecordOf(oe::Event* event)
{
    return *static_cast<InputEvent*>(event->m_Ptr);
}

// Making a script object takes two steps here: New, then an explicit ctor call. An object used
// between the two has not run its constructor.
template <class T>
T* Made()
{
    T* object = brevix::New<T>();
    object->ctor();
    return object;
}

// The name matters beyond identity, since GetStyle puts it in its message about a missing style.
oe::GUISkin* NewSkin(const char* name)
{
    auto* skin = Made<oe::GUISkin>();
    skin->set_name(S(name));
    return skin;
}

// Its native object goes with it.
void DestroySkin(oe::GUISkin* skin)
{
    // The script object is only the way in: its instance id finds the native object, and it is
    // that one which is destroyed. The script object can still be called afterwards, as the test
    // of destroyed skins does.
    DestroyObjectHighLevel(FindObjectByInstanceID(ScriptObjectInstanceId(skin)));
}

TEST(GUIScriptEvents, TypesEqualityHashesAndTexts)
{
    oe::Event* fresh = Made<oe::Event>();
    EXPECT_EQ(fresh->get_rawType(), oe::EventType::Ignore);
    oe::Event* used = NewScriptEvent(oe::EventType::MouseDown);
    EXPECT_TRUE(used->get_isMouse());
    // Use overwrites the type, so an event that was a mouse event a moment ago now counts as
    // neither mouse nor key.
    used->Use();
    EXPECT_EQ(used->get_type(), oe::EventType::Used);
    EXPECT_FALSE(used->get_isMouse());
    EXPECT_FALSE(used->get_isKey());

    auto key = [](oe::KeyCode code, int32_t modifiers, char16_t character) {
        oe::Event* event = NewScriptEvent(oe::EventType::KeyDown);
        RecordOf(event).keyCode = (uint16_t)code;
        RecordOf(event).modifiers = modifiers;
        RecordOf(event).character = character;
        return event;
    };
    auto mouse = [](float x) {
        oe::Event* event = NewScriptEvent(oe::EventType::MouseDown);
        RecordOf(event).mousePosition = Vector2f(x, 0.0f);
        return event;
    };
    // Every row builds two separate events, so a true result has to come from their contents and
    // not from being one object. Keys compare code and modifiers, and mouse events compare
    // position with a small tolerance. Two repaints have nothing to compare and so differ.
    const struct
    {
        const char* name;
        oe::Event* a;
        oe::Event* b;
        bool equal;
    } pairs[] = {
        {"same key and modifiers", key(oe::KeyCode::A, 1, 0), key(oe::KeyCode::A, 1, 0), true},
        {"other key", key(oe::KeyCode::A, 1, 0), key(oe::KeyCode::B, 1, 0), false},
        {"other modifiers", key(oe::KeyCode::A, 1, 0), key(oe::KeyCode::A, 2, 0), false},
        {"repaints", NewScriptEvent(oe::EventType::Repaint), NewScriptEvent(oe::EventType::Repaint), false},
        {"mouse 0.000001 apart", mouse(0.0f), mouse(0.000001f), true},
        {"mouse 0.01 apart", mouse(0.0f), mouse(0.01f), false},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(p.a->Equals(p.b), p.equal) << p.name;
    oe::Event* repaint = NewScriptEvent(oe::EventType::Repaint);
    // The same repaint object equals itself although two separate repaints do not. Null and an
    // object of another class answer false without raising.
    EXPECT_TRUE(repaint->Equals(repaint));
    EXPECT_FALSE(repaint->Equals(nullptr));
    EXPECT_FALSE(repaint->Equals(S("Repaint")));

    // h × 37 OR the modifiers: 1 for other types, the key code for keys, the position's hash.
    oe::Event* shifted = key(oe::KeyCode::A, 1, 0);
    // With A being 97, the product is 97 × 37 = 3589. It is odd already, so OR with modifier 1
    // leaves 3589.
    EXPECT_EQ(shifted->GetHashCode(), ((int32_t)oe::KeyCode::A * 37) | 1);
    RecordOf(repaint).modifiers = 2;
    // A repaint starts from 1, giving 37, and OR with 2 sets a bit that 37 lacks, which makes 39.
    EXPECT_EQ(repaint->GetHashCode(), 37 | 2);
    oe::Event* at = mouse(3.0f);
    // The position's hash times 37 may not fit in 32 signed bits, so the expected value is
    // computed unsigned, where wrapping is defined, and then cast back. The modifiers are 0 here
    // and add nothing.
    EXPECT_EQ(at->GetHashCode(), (int32_t)((uint32_t)at->get_mousePosition().GetHashCode() * 37u));

    // A character is printed as its number, 97 for 'a', while a zero character is printed as a
    // backslash and 0. Events that are neither key nor mouse, such as the layout below, give just
    // their type's name.
    EXPECT_NE(U(key(oe::KeyCode::A, 0, u'a')->ToString()).find("   Character:97   Modifiers:"), std::string::npos)
        << U(key(oe::KeyCode::A, 0, u'a')->ToString());
    EXPECT_EQ(U(key(oe::KeyCode::A, 0, 0)->ToString()), "Event:KeyDown   Character:\\0   Modifiers:None   KeyCode:A");
    EXPECT_EQ(U(NewScriptEvent(oe::EventType::Layout)->ToString()), "Layout");
}

TEST(GUIScriptEvents, CurrentIsNullBeforeTheFirstDispatchAndTheMasterEventAfterIt)
{
    // The master event is static and outlives a test, so it may already exist if another test ran
    // earlier in the process. The null check holds only before the first call that makes it.
    if (oe::Event::s_MasterEvent == nullptr)
    {
        EXPECT_EQ(oe::Event::get_current(), nullptr);
    }
    oe::Event::Internal_MakeMasterEventCurrent();
    oe::Event* master = oe::Event::get_current();
    ASSERT_NE(master, nullptr);
    // The script event and the GUI state share one native record, so a change made through either
    // is seen by both. A second call keeps the same master event.
    EXPECT_EQ(GetGUIState().GetCurrentEvent(), master->m_Ptr);
    oe::Event::Internal_MakeMasterEventCurrent();
    EXPECT_EQ(oe::Event::get_current(), master);
    // Puts the GUI state back to having no current event, so the tests that follow don't inherit
    // this one.
    GetGUIState().SetCurrentEvent(nullptr);
}

TEST(GUIScriptValues, TheHelpersGUICodeLeansOn)
{
    const oe::Rect box{0.0f, 0.0f, 10.0f, 10.0f};
    const struct
    {
        float x, y;
        // The minimum edges belong to the rectangle and the maximum edges do not: with x from 0 to
        // 10, a point at 0 is inside and one at 10 is outside.
        bool inside;
    } points[] = {{0.0f, 0.0f, true}, {9.99f, 9.99f, true}, {10.0f, 5.0f, false}, {5.0f, 10.0f, false}};
    for (const auto& p : points)
        EXPECT_EQ(box.Contains(oe::Vector2{p.x, p.y}), p.inside) << p.x << ", " << p.y;
    // Vector equality is approximate, with its limit between these two distances: 0.000009 apart
    // is still equal, 0.00001 apart is not.
    EXPECT_TRUE(oe::Vector2::op_Equality(oe::Vector2{0.0f, 0.0f}, oe::Vector2{0.000009f, 0.0f}));
    EXPECT_FALSE(oe::Vector2::op_Equality(oe::Vector2{0.0f, 0.0f}, oe::Vector2{0.00001f, 0.0f}));
    // The factor is clamped to 0..1 first, so 1.5 gives 10 and not 15, and -1 gives 0 and not -10.
    EXPECT_EQ(oe::Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(oe::Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    // The channel is truncated, not rounded: 0.999 × 255 is about 254.7 and becomes 254.
    EXPECT_EQ(oe::Color32::op_Implicit(oe::Color{0.999f, 0.5f, -1.0f, 2.0f}).r, 254);
    // The corners are taken as given and not sorted, so a maximum below the minimum gives a
    // negative size: 1 - 2 = -1 wide and 1 - 3 = -2 high.
    const oe::Rect unordered = oe::Rect::MinMaxRect(2.0f, 3.0f, 1.0f, 1.0f);
    EXPECT_EQ(unordered.m_XMin, 2.0f);
    EXPECT_EQ(unordered.m_YMin, 3.0f);
    EXPECT_EQ(unordered.m_Width, -1.0f);
    EXPECT_EQ(unordered.m_Height, -2.0f);
    LogRecorder log;
    // Logging null writes the word Null, whereas warning with null raises. The rfind from position
    // 0 checks that the raised text starts with the exception's name.
    oe::Debug::Log(nullptr);
    EXPECT_EQ(log.CountContaining("Null"), 1) << log.Texts();
    EXPECT_EQ(RaisedBy([] { oe::Debug::LogWarning(nullptr); }).rfind("NullReferenceException", 0), 0u);
}

TEST(GUIScriptStyles, LineHeightsNamesTextsAndDrawingWithoutContent)
{
    FixedGlyphFonts fonts;
    SetGUIDefaultFont(nullptr);
    oe::GUIStyle* style = Made<oe::GUIStyle>();
    // Line height is rounded to a whole number with halves going away from zero: 12.5 gives 13 and
    // -2.5 gives -3. Rounding halves to even would give 12 and -2.
    for (const auto& [spacing, expected] : {std::pair{12.5f, 13.0f}, {-2.5f, -3.0f}, {12.4f, 12.0f}})
    {
        fonts.lineSpacing = spacing;
        EXPECT_EQ(style->get_lineHeight(), expected) << spacing;
    }
    style->set_name(S("button"));
    EXPECT_EQ(U(style->ToString()), "GUIStyle 'button'");
    auto* offset = brevix::New<oe::RectOffset>();
    offset->ctor(1, 2, 3, 4);
    EXPECT_EQ(U(offset->ToString()), "RectOffset (l:1 r:2 t:3 b:4)");
    // Adding an offset grows the rectangle outwards: the left edge moves from 10 to 10 - 1 = 9,
    // and the height becomes 100 + 3 + 4 = 107.
    const oe::Rect grown = offset->Add(oe::Rect{10.0f, 10.0f, 100.0f, 100.0f});
    EXPECT_EQ(grown.m_XMin, 9.0f);
    EXPECT_EQ(grown.m_Height, 107.0f);
    // The margin takes the values, not the offset.
    style->set_margin(offset);
    EXPECT_EQ(style->get_margin()->get_bottom(), 4);
    EXPECT_NE(style->get_margin(), offset);
    // Repeated reads give the same offset object, so a script may hold on to it and compare it by
    // reference.
    EXPECT_EQ(style->get_margin(), style->get_margin());

    LogRecorder log;
    style->Draw(oe::Rect{0.0f, 0.0f, 10.0f, 10.0f}, nullptr, 5, false);
    EXPECT_EQ(log.CountContaining("Style.Draw may not be called with GUIContent that is null."), 1) << log.Texts();
    // The total is checked as well as the text, so the null content causes this one message and no
    // other.
    EXPECT_EQ(log.Count(), 1u) << log.Texts();
}

TEST(GUIScriptStyles, LooksMadeByAStyleFreeNothingAndOwnLooksFreeOnce)
{
    oe::GUIStyle* style = Made<oe::GUIStyle>();
    // A look read from a style is kept and handed out again, and m_SourceStyle marks it as
    // borrowed. Its record belongs to the style, so a colour set through it lands in the style's
    // own native state, index 1 for hover.
    oe::GUIStyleState* borrowed = style->get_hover();
    EXPECT_EQ(borrowed, style->get_hover());
    EXPECT_EQ(borrowed->m_SourceStyle, style);
    borrowed->set_textColor(oe::Color{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(static_cast<GUIStyle*>(style->m_Ptr)->GetState(1).m_TextColor.g, 1.0f);
    // Finalizing a borrowed look must not free the record, which lies inside the style's. The
    // style stays live and the look can still be read. The same holds for the border below.
    borrowed->Finalize();
    EXPECT_TRUE(IsLiveNativeRecord(style->m_Ptr));
    EXPECT_EQ(borrowed->get_textColor().g, 1.0f);
    style->get_border()->Finalize();
    EXPECT_TRUE(IsLiveNativeRecord(style->m_Ptr));

    // A look made on its own has no source style, which is what makes it the owner of its record.
    oe::GUIStyleState* own = Made<oe::GUIStyleState>();
    void* record = own->m_Ptr;
    EXPECT_EQ(own->m_SourceStyle, nullptr);
    const oe::Color black = own->get_textColor();
    EXPECT_EQ(black.a, 1.0f);
    EXPECT_EQ(black.r, 0.0f);
    EXPECT_EQ(own->get_background(), nullptr);
    ASSERT_TRUE(IsLiveNativeRecord(record));
    own->Finalize();
    EXPECT_FALSE(IsLiveNativeRecord(record));
    // The pointer is cleared along with the free, so the second Finalize finds nothing left to
    // release.
    EXPECT_EQ(own->m_Ptr, nullptr);
    own->Finalize();

    // Temp hands out one shared content, holding the latest text.
    oe::GUIContent* first = oe::GUIContent::Temp(S("one"));
    // A caller that keeps the first result sees its text change here to "two", so the shared
    // content is good only until the next Temp call.
    oe::GUIContent* second = oe::GUIContent::Temp(S("two"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(U(second->get_text()), "two");
}

TEST(GUIScriptSkins, TheStyleTableFindsByNameIgnoringCaseAndCustomStylesHideBuiltIns)
{
    oe::GUISkin* skin = NewSkin("S");
    ASSERT_NE(skin->m_CustomStyles, nullptr);
    // A new skin carries one custom slot holding null. Building the table passes over it, which is
    // why the count after Apply is the 20 built-in styles and not 21.
    ASSERT_EQ(skin->m_CustomStyles->Length(), 1u);
    EXPECT_EQ((*skin->m_CustomStyles)[0], nullptr);
    skin->Apply();
    ASSERT_EQ(skin->m_StyleList->get_Count(), 20);
    oe::GUIStyle* button = skin->GetStyle(S("BUTTON"));
    EXPECT_EQ(button, skin->get_button());
    EXPECT_EQ(U(button->get_name()), "button");
    const std::vector<std::string> first = {"box", "button", "toggle", "label", "window", "textfield", "textarea"};
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(U(skin->m_StyleNames->get_Item((int32_t)i)), first[i]);
    EXPECT_EQ(U(skin->m_StyleNames->get_Item(19)), "scrollview");

    // A custom "Box" hides the built-in one from look-ups; of two "x" the later wins.
    oe::GUIStyle* customBox = Made<oe::GUIStyle>();
    customBox->set_name(S("Box"));
    oe::GUIStyle* earlier = Made<oe::GUIStyle>();
    earlier->set_name(S("x"));
    oe::GUIStyle* later = Made<oe::GUIStyle>();
    later->set_name(S("X"));
    auto* custom = brevix::NewArray<oe::GUIStyle*>(3);
    (*custom)[0] = customBox;
    (*custom)[1] = earlier;
    (*custom)[2] = later;
    // Setting the array is enough to bring the table up to date: the look-ups below see the new
    // styles with no further call to Apply.
    skin->set_customStyles(custom);
    EXPECT_EQ(skin->GetStyle(S("box")), customBox);
    // Only look-ups by name are redirected. The skin's own box property still gives the built-in
    // style, under its own name.
    EXPECT_NE(skin->get_box(), customBox);
    EXPECT_EQ(U(skin->get_box()->get_name()), "box");
    EXPECT_EQ(skin->FindStyle(S("x")), later);

    // A built-in set to null comes back as a new empty style under its name.
    oe::GUIStyle* label = skin->get_label();
    skin->set_label(nullptr);
    ASSERT_NE(skin->get_label(), nullptr);
    EXPECT_NE(skin->get_label(), label);
    EXPECT_EQ(U(skin->get_label()->get_name()), "label");

    // New settings.
    oe::GUISettings* settings = skin->get_settings();
    EXPECT_TRUE(settings->get_doubleClickSelectsWord());
    EXPECT_TRUE(settings->get_tripleClickSelectsLine());
    EXPECT_EQ(settings->get_cursorColor().b, 1.0f);
    EXPECT_EQ(settings->get_cursorFlashSpeed(), -1.0f);
    EXPECT_EQ(settings->get_selectionColor().r, 0.5f);
    EXPECT_EQ(settings->get_selectionColor().b, 1.0f);
    DestroySkin(skin);
}

TEST(GUIScriptSkins, MissingStylesDestroyedSkinsAndNoCurrentSkinAreReported)
{
    oe::GUISkin* skin = NewSkin("S");
    // The message about a missing style ends with the current event's type, so an event must be
    // current and set to repaint before the look-up.
    oe::Event::Internal_MakeMasterEventCurrent();
    RecordOf(oe::Event::get_current()).type = kRepaint;
    LogRecorder log;
    oe::GUIStyle* error = skin->GetStyle(S("x"));
    EXPECT_EQ(log.CountContaining("Unable to find style 'x' in skin 'S' Repaint"), 1) << log.Texts();
    // A failed GetStyle returns the shared error style and not null, so the caller always has a
    // style to draw with. Its red text makes it stand out.
    EXPECT_EQ(error, oe::GUISkin::get_error());
    EXPECT_TRUE(error->get_stretchHeight());
    const oe::Color red = error->get_normal()->get_textColor();
    EXPECT_TRUE(red.r == 1.0f && red.g == 0.0f && red.b == 0.0f && red.a == 1.0f);
    // The master event is reused by later tests, so its type is put back before it stops being
    // current.
    RecordOf(oe::Event::get_current()).type = kIgnore;
    GetGUIState().SetCurrentEvent(nullptr);

    log.Clear();
    // A null array is a different case from an array holding null: it is logged, yet the 20
    // built-in styles still go into the table.
    skin->m_CustomStyles = nullptr;
    skin->Apply();
    EXPECT_EQ(log.CountContaining("custom styles is null"), 1) << log.Texts();
    EXPECT_EQ(skin->m_StyleList->get_Count(), 20);

    log.Clear();
    oe::GUISkin::current = nullptr;
    EXPECT_EQ(oe::GUIStyle::op_Implicit(S("button")), oe::GUISkin::get_error());
    EXPECT_EQ(log.CountContaining("Unable to use a named GUIStyle without a current skin. Most likely you need to "
                                  "move your GUIStyle initialization code to OnGUI"),
              1)
        << log.Texts();

    log.Clear();
    // The script object outlives its native one. FindStyle notices this, logs it and returns null,
    // even for a name that every skin has.
    DestroySkin(skin);
    EXPECT_EQ(skin->FindStyle(S("button")), nullptr);
    EXPECT_EQ(log.CountContaining("GUISkin is NULL"), 1) << log.Texts();
}

TEST(GUIScriptSkins, MakeCurrentSetsTheDefaultFontAndCallsSubscribersInOrder)
{
    auto* native = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    native->Reset();
    oe::GUISkin* skin = NewSkin("Game");
    // The font is written to the field directly, so the default font checked below is the work of
    // MakeCurrent alone.
    skin->m_Font = static_cast<oe::Font*>(ScriptObjectFor(native));
    using Changed = oe::GUISkin::SkinChangedDelegate;
    auto* first = brevix::NewDelegate<Changed>(nullptr, brevix::ClassFindMethod(SkinListeners::StaticClass(), "First", 0));
    auto* second =
        brevix::NewDelegate<Changed>(nullptr, brevix::ClassFindMethod(SkinListeners::StaticClass(), "Second", 0));
    // Combine keeps its arguments' order, and that is the order in which the subscribers are
    // called.
    oe::GUISkin::set_skinChanged(static_cast<Changed*>(brevix::Delegate::Combine(first, second)));
    s_Heard.clear();
    skin->MakeCurrent();
    EXPECT_EQ(oe::GUISkin::current, skin);
    EXPECT_EQ(GetGUIDefaultFont(), native);
    EXPECT_EQ(s_Heard, (std::vector<std::string>{"first", "second"}));
    // The current skin's named styles.
    EXPECT_EQ(oe::GUIStyle::op_Implicit(S("Label")), skin->get_label());
    // The subscribers, the current skin and the default font are process-wide. They are cleared
    // before the skin and font are destroyed, so none of them is left pointing at a dead object.
    oe::GUISkin::set_skinChanged(nullptr);
    oe::GUISkin::current = nullptr;
    SetGUIDefaultFont(nullptr);
    DestroySkin(skin);
    DestroyObjectHighLevel(native);
}
} // namespace guiscriptside
