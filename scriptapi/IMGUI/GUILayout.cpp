/*
 * Gives scripts the GUI controls without asking them for rectangles. A control measures its
 * content with a style and options, gets a rectangle from the layout utility, and passes that
 * rectangle to the matching GUI method. Horizontal and vertical groups, areas and scroll views
 * open a layout group that takes in the requests made after it, so each begin call needs its end
 * call, innermost first. Areas and scroll views also open a clip through GUI. Settings of areas
 * and scroll views are written to their group during Layout events, and the group's rectangle is
 * then used for drawing and input. Windows wrap the script's function in an object that brings
 * layout to the window's contents.
 */
#include "scriptapi/IMGUI/GUILayout.h"

#include <string>

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUILayoutSizers.h"
#include "scriptapi/IMGUI/GUILayoutUtility.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "platform/script_runtime/Runtime.h"

namespace OrmelEngine
{
namespace
{
// The callers box the value themselves: float for fixed sizes and int32_t for stretch settings.
GUILayoutOption* MadeOption(GUILayoutOption::Type type, brevix::Object* value)
{
    auto* option = brevix::New<GUILayoutOption>();
    option->ctor(type, value);
    return option;
}

brevix::Array<GUILayoutOption*>* OneOption(GUILayoutOption* option)
{
    auto* options = brevix::NewArray<GUILayoutOption*>(1);
    (*options)[0] = option;
    return options;
}

// Tells Space and FlexibleSpace which axis to work along. The flag is set by the call that opened
// the group.
bool InnermostIsVertical()
{
    return brevix::NotNull(GUILayoutUtility::Current()->topLevel)->isVertical;
}

brevix::SystemType* GroupType(brevix::Class* klass)
{
    return brevix::TypeOfClass(klass);
}

// Since get_skin raises ArgumentException outside OnGUI, the methods that take their style from
// here fail before they ask for a rectangle.
GUISkin* LayoutSkin()
{
    return GUI::get_skin();
}
} // namespace

GUILayoutOption* GUILayout::Width(float width)
{
    return MadeOption(GUILayoutOption::Type::fixedWidth, brevix::Box(brevix::ClassOf<float>(), &width));
}
GUILayoutOption* GUILayout::Height(float height)
{
    return MadeOption(GUILayoutOption::Type::fixedHeight, brevix::Box(brevix::ClassOf<float>(), &height));
}
GUILayoutOption* GUILayout::ExpandWidth(bool expand)
{
    // Stretch is kept as a number and not as a flag, which is what lets FlexibleSpace put a much
    // larger value in the same kind of option.
    int32_t value = expand ? 1 : 0;
    return MadeOption(GUILayoutOption::Type::stretchWidth, brevix::Box(brevix::ClassOf<int32_t>(), &value));
}
GUILayoutOption* GUILayout::ExpandHeight(bool expand)
{
    int32_t value = expand ? 1 : 0;
    return MadeOption(GUILayoutOption::Type::stretchHeight, brevix::Box(brevix::ClassOf<int32_t>(), &value));
}

void GUILayout::Label(Texture* image, Options* options)
{
    GUIStyle* style = LayoutSkin()->get_label();
    GUIContent* content = GUIContent::Temp(image);
    // The same content and style serve for measuring and for drawing. If they differed, the text
    // or image might not fit the rectangle it was given.
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}
void GUILayout::Label(brevix::String* text, Options* options) { Label(text, LayoutSkin()->get_label(), options); }
void GUILayout::Label(brevix::String* text, GUIStyle* style, Options* options)
{
    GUIContent* content = GUIContent::Temp(text);
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}

void GUILayout::Box(brevix::String* text, Options* options)
{
    GUIStyle* style = LayoutSkin()->get_box();
    GUIContent* content = GUIContent::Temp(text);
    GUI::Box(GUILayoutUtility::GetRect(content, style, options), content, style);
}

bool GUILayout::Button(brevix::String* text, Options* options)
{
    return Button(GUIContent::Temp(text), LayoutSkin()->get_button(), options);
}
bool GUILayout::Button(GUIContent* content, GUIStyle* style, Options* options)
{
    // The rectangle is requested on every call, whatever the button then returns, so the group
    // sees the request on each event.
    return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
}

brevix::String* GUILayout::TextField(brevix::String* text, Options* options)
{
    return DoTextField(text, -1, false, LayoutSkin()->get_textField(), options);
}
brevix::String* GUILayout::TextArea(brevix::String* text, Options* options)
{
    return DoTextField(text, -1, true, LayoutSkin()->get_textArea(), options);
}

// Measures and draws with different text while the field has keyboard focus: the input method's
// unfinished composition counts towards the size but is not part of the field's value.
brevix::String* GUILayout::DoTextField(brevix::String* text, int32_t maxLength, bool multiline, GUIStyle* style,
                                       Options* options)
{
    // Needed before the rectangle is requested, because the measured text depends on whether this
    // field holds the keyboard.
    const int32_t id = GUIUtility::GetControlID(FocusType::Keyboard);
    GUIContent* content = GUIContent::Temp(text);
    if (GUIUtility::get_keyboardControl() == id)
    {
        // With the text "ab" and a composition "c" the field is measured as "abc", so it grows
        // while the user is still composing. A null text is rejected only on this focused path.
        std::u16string composed(brevix::NotNull(text)->View());
        // A null composition string is skipped, and the field is then measured with its own text.
        if (brevix::String* composition = Input::get_compositionString())
            composed.append(composition->View());
        content = GUIContent::Temp(brevix::NewString(composed));
    }
    const Rect rect = GUILayoutUtility::GetRect(content, style, options);
    // Puts the plain text back after measuring. Without this the unfinished composition would go
    // into the field and come back to the caller as entered text.
    if (GUIUtility::get_keyboardControl() == id)
        content = GUIContent::Temp(text);
    GUI::DoTextField(rect, id, content, multiline, maxLength, style, nullptr, 0);
    // DoTextField returns nothing and leaves its edits in the content, so the result is read from
    // there.
    return content->m_Text;
}

bool GUILayout::Toggle(bool value, brevix::String* text, Options* options)
{
    GUIStyle* style = LayoutSkin()->get_toggle();
    GUIContent* content = GUIContent::Temp(text);
    return GUI::Toggle(GUILayoutUtility::GetRect(content, style, options), value, content, style);
}

int32_t GUILayout::SelectionGrid(int32_t selected, brevix::Array<brevix::String*>* texts, int32_t xCount,
                                 Options* options)
{
    // Turns the strings into contents, so both overloads share one path for sizing and drawing.
    return SelectionGrid(selected, GUIContent::Temp(texts), xCount, LayoutSkin()->get_button(), options);
}
int32_t GUILayout::SelectionGrid(int32_t selected, brevix::Array<GUIContent*>* contents, int32_t xCount,
                                 GUIStyle* style, Options* options)
{
    // The sizer returns one rectangle for the whole grid, and GUI::SelectionGrid divides it into
    // cells. Both get the same contents, xCount and style, since the rows that were measured must
    // be the rows that are drawn.
    return GUI::SelectionGrid(GUIGridSizer::GetRect(contents, xCount, style, options), selected, contents, xCount,
                              style);
}

float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, Options* options)
{
    GUISkin* skin = LayoutSkin();
    GUIStyle* slider = skin->m_horizontalSlider;
    // A slider has no text to measure, so a fixed string stands in for it and gives the rectangle
    // a default size in the slider's style.
    const Rect rect = GUILayoutUtility::GetRect(GUIContent::Temp(brevix::Intern(u"mmmm")), slider, options);
    return GUI::HorizontalSlider(rect, value, leftValue, rightValue, slider, skin->m_horizontalSliderThumb);
}

void GUILayout::Space(float pixels)
{
    GUIUtility::CheckOnGUI();
    // The space runs along the group's direction and asks for 0 across it. In a vertical group
    // Space(10) requests 0 by 10 with a fixed height of 10, so the gap stays the same when the
    // group has room to spare.
    if (InnermostIsVertical())
        GUILayoutUtility::GetRect(0.0f, pixels, GUILayoutUtility::get_spaceStyle(), OneOption(Height(pixels)));
    else
        GUILayoutUtility::GetRect(pixels, 0.0f, GUILayoutUtility::get_spaceStyle(), OneOption(Width(pixels)));
}

void GUILayout::FlexibleSpace()
{
    GUIUtility::CheckOnGUI();
    // Stretches only along the group's direction, so the space does not widen a vertical group or
    // heighten a horizontal one.
    GUILayoutOption* option = InnermostIsVertical() ? ExpandHeight(true) : ExpandWidth(true);
    int32_t weight = 10000;
    // Replaces the 1 set by ExpandHeight or ExpandWidth with 10000, so that this space far
    // outweighs controls that merely expand.
    option->value = brevix::Box(brevix::ClassOf<int32_t>(), &weight);
    GUILayoutUtility::GetRect(0.0f, 0.0f, GUILayoutUtility::get_spaceStyle(), OneOption(option));
}

void GUILayout::BeginHorizontal(Options* options)
{
    BeginHorizontal(GUIContent::get_none(), GUIStyle::get_none(), options);
}
void GUILayout::BeginHorizontal(GUIStyle* style, Options* options)
{
    BeginHorizontal(GUIContent::get_none(), style, options);
}
void GUILayout::BeginHorizontal(GUIContent* content, GUIStyle* style, Options* options)
{
    GUILayoutGroup* g = GUILayoutUtility::BeginLayoutGroup(style, options, GroupType(GUILayoutGroup::StaticClass()));
    // Set on every event and before any child asks for space, because Space and FlexibleSpace read
    // it from the innermost group.
    g->isVertical = false;
    // Compares with the shared none objects by pointer. Either a style or a content is enough to
    // have the box drawn behind the group.
    if (style != GUIStyle::get_none() || content != GUIContent::get_none())
        GUI::Box(g->rect, content, style);
}
// Closes the innermost layout group. EndVertical makes the same call, so it is the nesting in the
// script that decides which group ends.
void GUILayout::EndHorizontal() { GUILayoutUtility::EndLayoutGroup(); }

void GUILayout::BeginVertical(Options* options) { BeginVertical(GUIContent::get_none(), GUIStyle::get_none(), options); }
void GUILayout::BeginVertical(GUIContent* content, GUIStyle* style, Options* options)
{
    GUILayoutGroup* g = GUILayoutUtility::BeginLayoutGroup(style, options, GroupType(GUILayoutGroup::StaticClass()));
    g->isVertical = true;
    // Only the style counts here: content passed with the none style is not drawn, unlike in
    // BeginHorizontal.
    if (style != GUIStyle::get_none())
        GUI::Box(g->rect, content, style);
}
void GUILayout::EndVertical() { GUILayoutUtility::EndLayoutGroup(); }

void GUILayout::BeginArea(Rect screenRect) { BeginArea(screenRect, GUIContent::get_none(), GUIStyle::get_none()); }
void GUILayout::BeginArea(Rect screenRect, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    GUILayoutGroup* g = GUILayoutUtility::BeginLayoutArea(style, GroupType(GUILayoutGroup::StaticClass()));
    if (brevix::NotNull(Event::get_current())->get_type() == EventType::Layout)
    {
        // GUI::BeginGroup below pushes a clip with its own origin, so the rectangles of the
        // children have to start from zero as well.
        g->resetCoords = true;
        // Equal minimum and maximum fix the area's size, so its contents cannot make it grow or
        // shrink.
        g->minWidth = g->maxWidth = screenRect.m_Width;
        g->minHeight = g->maxHeight = screenRect.m_Height;
        const Rect previous = g->rect;
        // Moves the left and top edges and keeps the right and bottom ones. If the old rectangle
        // ran from 0 to 300 and the area starts at 50, the width here becomes 250. The width asked
        // for by the caller travels in minWidth and maxWidth.
        g->rect = Rect{screenRect.m_XMin, screenRect.m_YMin, previous.m_XMin + previous.m_Width - screenRect.m_XMin,
                       previous.m_YMin + previous.m_Height - screenRect.m_YMin};
    }
    // Called on every event, since the clip has to be in place for input and drawing as well as
    // for Layout.
    GUI::BeginGroup(g->rect, content, style);
}

void GUILayout::EndArea()
{
    GUIUtility::CheckOnGUI();
    if (brevix::NotNull(Event::get_current())->get_type() == EventType::Used)
        return;
    // BeginArea opened both a layout group and a clip, so both are closed here.
    GUILayoutUtility::EndLayoutGroup();
    GUI::EndGroup();
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, Options* options)
{
    GUISkin* skin = LayoutSkin();
    // Neither bar is forced, so each appears only when the content is larger than the view.
    return BeginScrollView(scrollPosition, false, false, skin->m_horizontalScrollbar, skin->m_verticalScrollbar,
                           skin->get_scrollView(), options);
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                   Options* options)
{
    GUIUtility::CheckOnGUI();
    // The cast is unchecked and relies on the group being created with the GUIScrollGroup type
    // passed in the same call. The options are held back as null here and applied further down.
    auto* g = static_cast<GUIScrollGroup*>(
        GUILayoutUtility::BeginLayoutGroup(background, nullptr, GroupType(GUIScrollGroup::StaticClass())));
    if (Event::get_current()->get_type() == EventType::Layout)
    {
        g->resetCoords = true;
        g->isVertical = true;
        // A scroll view fills the free space in both directions unless told otherwise. The
        // caller's options are applied after this line, so they can override it.
        g->stretchWidth = g->stretchHeight = 1;
        g->horizontalScrollbar = horizontalScrollbar;
        g->verticalScrollbar = verticalScrollbar;
        // The always-show flags are the starting values for the bars the layout has to leave room
        // for.
        g->needsVerticalScrollbar = alwaysShowVertical;
        g->needsHorizontalScrollbar = alwaysShowHorizontal;
        LayoutApplyOptions(g, options);
    }
    // The content area starts at 0, 0 and has the size the layout found for the children.
    // GUI::BeginScrollView compares it with g->rect to decide on the bars.
    return GUI::BeginScrollView(g->rect, scrollPosition, Rect{0.0f, 0.0f, g->clientWidth, g->clientHeight},
                                alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar,
                                background);
}

void GUILayout::EndScrollView() { EndScrollView(true); }
void GUILayout::EndScrollView(bool handleScrollWheel)
{
    // The layout group and GUI's scroll view were opened as a pair, so both must be closed even
    // when the wheel is not handled.
    GUILayoutUtility::EndLayoutGroup();
    GUI::EndScrollView(handleScrollWheel);
}

Rect GUILayout::Window(int32_t id, Rect screenRect, GUI::WindowFunction* func, brevix::String* text, Options* options)
{
    return DoWindow(id, screenRect, func, GUIContent::Temp(text), LayoutSkin()->get_window(), options);
}

Rect GUILayout::DoWindow(int32_t id, Rect screenRect, GUI::WindowFunction* func, GUIContent* content, GUIStyle* style,
                         Options* options)
{
    GUIUtility::CheckOnGUI();
    // The window's contents run later, from a call that passes only an identifier, so the script
    // function, rectangle, options and style are kept in this object until then.
    auto* window = brevix::New<LayoutedWindow>();
    window->ctor(func, screenRect, content, options, style);
    // The method is looked up by name and parameter count, so renaming LayoutedWindow's DoWindow
    // or changing its parameters fails at run time and not at compile time.
    auto* run = brevix::NewDelegate<GUI::WindowFunction>(window,
                                                         brevix::ClassFindMethod(LayoutedWindow::StaticClass(), "DoWindow", 1));
    return GUI::Window(id, screenRect, run, content, style);
}

// Registers the methods under the names scripts use to find them. A new overload needs its own
// entry, with parameter names in the order of the C++ signature.
BREVIX_DEFINE_CLASS(GUILayout, brevix::Object, kEngineImage, kEngineNamespace, "GUILayout", kSealedClassFlags)
{
    using namespace brevix;
    using Self = GUILayout;
    using O = Options;
    constexpr uint32_t kPublic = kMethodPublic;
    d.AddMethod<&Self::Width>("Width", kPublic, {"width"});
    d.AddMethod<&Self::Height>("Height", kPublic, {"height"});
    d.AddMethod<&Self::ExpandWidth>("ExpandWidth", kPublic, {"expand"});
    d.AddMethod<&Self::ExpandHeight>("ExpandHeight", kPublic, {"expand"});
    // The cast picks one overload, since the address of an overloaded method is ambiguous without
    // it.
    d.AddMethod<static_cast<void (*)(Texture*, O*)>(&Self::Label)>("Label", kPublic, {"image", "options"});
    d.AddMethod<static_cast<void (*)(String*, O*)>(&Self::Label)>("Label", kPublic, {"text", "options"});
    d.AddMethod<static_cast<void (*)(String*, GUIStyle*, O*)>(&Self::Label)>("Label", kPublic,
                                                                            {"text", "style", "options"});
    d.AddMethod<&Self::Box>("Box", kPublic, {"text", "options"});
    d.AddMethod<static_cast<bool (*)(String*, O*)>(&Self::Button)>("Button", kPublic, {"text", "options"});
    d.AddMethod<static_cast<bool (*)(GUIContent*, GUIStyle*, O*)>(&Self::Button)>("Button", kPublic,
                                                                                 {"content", "style", "options"});
    d.AddMethod<&Self::TextField>("TextField", kPublic, {"text", "options"});
    d.AddMethod<&Self::TextArea>("TextArea", kPublic, {"text", "options"});
    // Registered as private, so it is described to the runtime without becoming part of the
    // interface for scripts. DoWindow is treated the same way.
    d.AddMethod<&Self::DoTextField>("DoTextField", kMethodPrivate, {"text", "maxLength", "multiline", "style", "options"});
    d.AddMethod<&Self::Toggle>("Toggle", kPublic, {"value", "text", "options"});
    d.AddMethod<static_cast<int32_t (*)(int32_t, Array<String*>*, int32_t, O*)>(&Self::SelectionGrid)>(
        "SelectionGrid", kPublic, {"selected", "texts", "xCount", "options"});
    d.AddMethod<static_cast<int32_t (*)(int32_t, Array<GUIContent*>*, int32_t, GUIStyle*, O*)>(&Self::SelectionGrid)>(
        "SelectionGrid", kPublic, {"selected", "contents", "xCount", "style", "options"});
    d.AddMethod<&Self::HorizontalSlider>("HorizontalSlider", kPublic, {"value", "leftValue", "rightValue", "options"});
    d.AddMethod<&Self::Space>("Space", kPublic, {"pixels"});
    d.AddMethod<&Self::FlexibleSpace>("FlexibleSpace", kPublic);
    d.AddMethod<static_cast<void (*)(O*)>(&Self::BeginHorizontal)>("BeginHorizontal", kPublic, {"options"});
    d.AddMethod<static_cast<void (*)(GUIStyle*, O*)>(&Self::BeginHorizontal)>("BeginHorizontal", kPublic,
                                                                             {"style", "options"});
    d.AddMethod<static_cast<void (*)(GUIContent*, GUIStyle*, O*)>(&Self::BeginHorizontal)>(
        "BeginHorizontal", kPublic, {"content", "style", "options"});
    d.AddMethod<&Self::EndHorizontal>("EndHorizontal", kPublic);
    d.AddMethod<static_cast<void (*)(O*)>(&Self::BeginVertical)>("BeginVertical", kPublic, {"options"});
    d.AddMethod<static_cast<void (*)(GUIContent*, GUIStyle*, O*)>(&Self::BeginVertical)>(
        "BeginVertical", kPublic, {"content", "style", "options"});
    d.AddMethod<&Self::EndVertical>("EndVertical", kPublic);
    d.AddMethod<static_cast<void (*)(Rect)>(&Self::BeginArea)>("BeginArea", kPublic, {"screenRect"});
    d.AddMethod<static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::BeginArea)>(
        "BeginArea", kPublic, {"screenRect", "content", "style"});
    d.AddMethod<&Self::EndArea>("EndArea", kPublic);
    d.AddMethod<static_cast<Vector2 (*)(Vector2, O*)>(&Self::BeginScrollView)>("BeginScrollView", kPublic,
                                                                              {"scrollPosition", "options"});
    d.AddMethod<static_cast<Vector2 (*)(Vector2, bool, bool, GUIStyle*, GUIStyle*, GUIStyle*, O*)>(
        &Self::BeginScrollView)>("BeginScrollView", kPublic,
                                 {"scrollPosition", "alwaysShowHorizontal", "alwaysShowVertical",
                                  "horizontalScrollbar", "verticalScrollbar", "background", "options"});
    d.AddMethod<static_cast<void (*)()>(&Self::EndScrollView)>("EndScrollView", kPublic);
    d.AddMethod<&Self::Window>("Window", kPublic, {"id", "screenRect", "func", "text", "options"});
    d.AddMethod<&Self::DoWindow>("DoWindow", kMethodPrivate, {"id", "screenRect", "func", "content", "style", "options"});
    // This overload has assembly access, while the one without parameters is public and passes
    // true for the wheel.
    d.AddMethod<static_cast<void (*)(bool)>(&Self::EndScrollView)>("EndScrollView", kMethodAssembly,
                                                                  {"handleScrollWheel"});
}
} // namespace OrmelEngine
