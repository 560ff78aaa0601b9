/*
 * Runs immediate-mode GUI controls: a call looks at the current Event and reacts to the mouse,
 * draws on Repaint or does nothing. Labels, plain buttons, toggles and the global colour, enabled
 * and changed state go through named internal call slots, while boxes, repeat buttons, text fields
 * and selection grids are worked out here. The interactive ones take the hot control on a press
 * inside them, so later events can tell who owns the mouse. Edited text travels back through the
 * GUIContent that was passed in. The class initialiser must run before the hashes and hot field
 * are read, and the closing macros register the types with the script runtime.
 */
#include "scriptapi/IMGUI/GUI.h"

#include <cmath>
#include <string>

#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/TouchScreenKeyboard.h"
#include "scriptapi/Graphics/Graphics.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/IMGUI/GUISlider.h"
#include "scriptapi/IMGUI/TextEditor.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
namespace
{
// The prefix is joined to each name as adjacent string literals, so get_changed() becomes
// OrmelEngine.GUI::get_changed(). Every slot states its signature twice, once as a template
// argument and once as text, and the compiler does not compare the two. Change them together:
// void* goes with System.IntPtr, int32_t with System.Int32.
#define ORMEL_GUI_CALL(name) "OrmelEngine.GUI::" name
InternalCallSlot<void(Color&)> s_GUIGetColor(ORMEL_GUI_CALL("INTERNAL_get_color(OrmelEngine.Color&)"));
// The setters take Color& as well as the getter, because the named signature passes the colour by
// reference. A caller must therefore hand over a variable, not a temporary.
InternalCallSlot<void(Color&)> s_GUISetColor(ORMEL_GUI_CALL("INTERNAL_set_color(OrmelEngine.Color&)"));
InternalCallSlot<void(Color&)> s_GUISetBackgroundColor(
    ORMEL_GUI_CALL("INTERNAL_set_backgroundColor(OrmelEngine.Color&)"));
InternalCallSlot<void(Color&)> s_GUISetContentColor(ORMEL_GUI_CALL("INTERNAL_set_contentColor(OrmelEngine.Color&)"));
InternalCallSlot<bool()> s_GUIGetChanged(ORMEL_GUI_CALL("get_changed()"));
InternalCallSlot<void(bool)> s_GUISetChanged(ORMEL_GUI_CALL("set_changed(System.Boolean)"));
InternalCallSlot<bool()> s_GUIGetEnabled(ORMEL_GUI_CALL("get_enabled()"));
InternalCallSlot<void(bool)> s_GUISetEnabled(ORMEL_GUI_CALL("set_enabled(System.Boolean)"));
InternalCallSlot<void(brevix::String*)> s_GUISetTooltip(ORMEL_GUI_CALL("Internal_SetTooltip(System.String)"));
InternalCallSlot<bool()> s_GUIPageScrollbars(ORMEL_GUI_CALL("get_usePageScrollbars()"));
InternalCallSlot<brevix::Object*()> s_GUIBlendMaterial(ORMEL_GUI_CALL("get_blendMaterial()"));
InternalCallSlot<brevix::Object*()> s_GUIBlitMaterial(ORMEL_GUI_CALL("get_blitMaterial()"));
InternalCallSlot<void(Rect&, GUIContent*, void*)> s_GUIDoLabel(
    ORMEL_GUI_CALL("INTERNAL_CALL_DoLabel(OrmelEngine.Rect&,OrmelEngine.GUIContent,System.IntPtr)"));
InternalCallSlot<bool(Rect&, GUIContent*, void*)> s_GUIDoButton(
    ORMEL_GUI_CALL("INTERNAL_CALL_DoButton(OrmelEngine.Rect&,OrmelEngine.GUIContent,System.IntPtr)"));
InternalCallSlot<bool(Rect&, int32_t, bool, GUIContent*, void*)> s_GUIDoToggle(ORMEL_GUI_CALL(
    "INTERNAL_CALL_DoToggle(OrmelEngine.Rect&,System.Int32,System.Boolean,OrmelEngine.GUIContent,System.IntPtr)"));
#undef ORMEL_GUI_CALL

// Turns a control's name into the number that is passed to GetControlID as a hint. Interning gives
// one shared String per text, so equal names are hashed from the same object. The cctor stores the
// results, which keeps the hint equal from call to call.
int32_t HintOf(const char16_t* literal)
{
    return brevix::ObjectGetHashCode(brevix::Intern(literal));
}

// Halves away from zero, as the grid snaps its buttons.
float RoundHalfAway(float value)
{
    // For example, 2.5 becomes 3 and -2.5 becomes -3, whatever the current floating-point rounding
    // mode is. CalcMouseRects applies this to both edges of a button.
    return std::round(value);
}

Event* CurrentEvent()
{
    return brevix::NotNull(Event::get_current());
}

EventType CurrentType()
{
    return CurrentEvent()->get_type();
}

// Takes the getter as a member pointer, so that one null check of s_Skin covers the default style
// of every control. The class initialiser does not set s_Skin, so a skin must be in place before
// an overload that takes no style is used.
GUIStyle* SkinStyle(GUIStyle* (GUISkin::*getter)())
{
    return (brevix::NotNull(GUI::s_Skin)->*getter)();
}

// GUI's statics (hints, repeat timing, the hot text field) are set by its class initialiser,
// which C++ code reading them must run first.
void GUIStatics()
{
    brevix::RunClassInit(GUI::StaticClass());
}

// The text cut to maxLength characters when it is longer; a negative maxLength keeps it.
brevix::String* CutText(brevix::String* text, int32_t maxLength)
{
    // Only a text that is really too long allocates a new string; null, and a text at or under the
    // limit, come back as the same object. With a limit of 3, "abcde" gives "abc" and "abc" is
    // returned as it is. A limit of 0 gives an empty string.
    if (text != nullptr && maxLength >= 0 && text->length > maxLength)
        return brevix::NewString(text->View().substr(0, (size_t)maxLength));
    return text;
}
} // namespace

// Until the class initialiser has run, these hold the zeros of static storage. Zero is not a
// neutral value for all of them: hotTextField uses -1 for "no field", so a reader that comes too
// early would take 0 for a control ID.
float GUI::scrollStepSize;
int32_t GUI::scrollControlID;
int32_t GUI::hotTextField;
GUISkin* GUI::s_Skin;
int32_t GUI::boxHash;
int32_t GUI::repeatButtonHash;
int32_t GUI::toggleHash;
int32_t GUI::buttonGridHash;
int32_t GUI::sliderHash;
int32_t GUI::beginGroupHash;
int32_t GUI::scrollviewHash;
int32_t GUI::scrollTroughSide;
brevix::DateTime GUI::nextScrollStepTime;
OrmelEngineInternal::GenericStack* GUI::s_ScrollViewStates;

void GUI::cctor()
{
    scrollStepSize = 10.0f;
    scrollControlID = 0;
    // -1 stands for no text field holding the on-screen keyboard; DoTextField tests for it before
    // it looks up the previous editor.
    hotTextField = -1;
    // The hints are computed once here, so the controls below only read an integer for each event
    // instead of interning and hashing a string.
    boxHash = HintOf(u"Box");
    repeatButtonHash = HintOf(u"repeatButton");
    toggleHash = HintOf(u"Toggle");
    buttonGridHash = HintOf(u"ButtonGrid");
    sliderHash = HintOf(u"Slider");
    beginGroupHash = HintOf(u"BeginGroup");
    scrollviewHash = HintOf(u"scrollView");
    scrollTroughSide = 0;
    nextScrollStepTime = SystemClock::get_now();
    // Creating the object takes two steps: New makes it, and the constructor is then called by
    // hand. Leaving out the second call would leave the stack unconstructed.
    s_ScrollViewStates = brevix::New<OrmelEngineInternal::GenericStack>();
    s_ScrollViewStates->ctor();
}

// ---- Global properties -------------------------------------------------------------------------

GUISkin* GUI::get_skin()
{
    GUIUtility::CheckOnGUI();
    return s_Skin;
}

// Never stores null on purpose: null, or an object whose bool conversion is false, is replaced by
// the default skin. The static is written first and the skin is then made current, so SkinStyle
// and the skin's own current state change in the same call.
void GUI::set_skin(GUISkin* value)
{
    GUIUtility::CheckOnGUI();
    // The pointer is tested before the conversion. The two tests differ, since an object can still
    // be there and yet convert to false.
    if (value == nullptr || !OrmelEngine::Object::op_Implicit(value))
        value = GUIUtility::GetDefaultSkin();
    s_Skin = value;
    brevix::NotNull(value)->MakeCurrent();
}

// The slot returns nothing and writes through its reference, so a zeroed local receives the colour
// and is then returned by value.
Color GUI::get_color()
{
    Color value{};
    s_GUIGetColor.Get()(value);
    return value;
}
// The parameter is this function's own copy, which gives the slot a variable to refer to and keeps
// the caller's colour out of its reach.
void GUI::set_color(Color value) { s_GUISetColor.Get()(value); }
void GUI::set_backgroundColor(Color value) { s_GUISetBackgroundColor.Get()(value); }
void GUI::set_contentColor(Color value) { s_GUISetContentColor.Get()(value); }
bool GUI::get_changed() { return s_GUIGetChanged.Get()(); }
void GUI::set_changed(bool value) { s_GUISetChanged.Get()(value); }
bool GUI::get_enabled() { return s_GUIGetEnabled.Get()(); }
void GUI::set_enabled(bool value) { s_GUISetEnabled.Get()(value); }
Matrix4x4 GUI::get_matrix() { return GUIClip::GetMatrix(); }
void GUI::set_matrix(Matrix4x4 value) { GUIClip::SetMatrix(value); }
void GUI::set_tooltip(brevix::String* value) { s_GUISetTooltip.Get()(value); }
// The slot is typed to return a plain Object, and static_cast checks nothing at run time. The cast
// relies on the slot handing back a Material or null; null stays null.
Material* GUI::get_blendMaterial() { return static_cast<Material*>(s_GUIBlendMaterial.Get()()); }
Material* GUI::get_blitMaterial() { return static_cast<Material*>(s_GUIBlitMaterial.Get()()); }
bool GUI::get_usePageScrollbars() { return s_GUIPageScrollbars.Get()(); }

// ---- Labels, boxes, buttons and toggles --------------------------------------------------------

void GUI::Label(Rect position, brevix::String* text) { Label(position, GUIContent::Temp(text), SkinStyle(&GUISkin::get_label)); }
void GUI::Label(Rect position, GUIContent* content) { Label(position, content, SkinStyle(&GUISkin::get_label)); }
// All Label overloads end here. The slot wants the style's raw m_Ptr and not the GUIStyle, so the
// style must pass the null check before that member is read.
void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    DoLabel(position, content, brevix::NotNull(style)->m_Ptr);
}
void GUI::DoLabel(Rect position, GUIContent* content, void* style) { s_GUIDoLabel.Get()(position, content, style); }

void GUI::Box(Rect position, brevix::String* text) { Box(position, GUIContent::Temp(text), SkinStyle(&GUISkin::get_box)); }
void GUI::Box(Rect position, brevix::String* text, GUIStyle* style) { Box(position, GUIContent::Temp(text), style); }
void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIStatics();
    GUIUtility::CheckOnGUI();
    // The ID is requested before the event type is looked at, although only Repaint draws. Each
    // event thus makes the same sequence of ID requests; moving this under the Repaint test would
    // change that sequence.
    const int32_t id = GUIUtility::GetControlID(boxHash, FocusType::Passive);
    if (CurrentType() == EventType::Repaint)
        brevix::NotNull(style)->Draw(position, content, id, false);
}

bool GUI::Button(Rect position, brevix::String* text)
{
    return Button(position, GUIContent::Temp(text), SkinStyle(&GUISkin::get_button));
}
bool GUI::Button(Rect position, Texture* image)
{
    return Button(position, GUIContent::Temp(image), SkinStyle(&GUISkin::get_button));
}
// Text and image buttons are wrapped in a GUIContent and meet here, so the style check and the
// step to the raw m_Ptr exist once.
bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style)
{
    return DoButton(position, content, brevix::NotNull(style)->m_Ptr);
}
bool GUI::DoButton(Rect position, GUIContent* content, void* style) { return s_GUIDoButton.Get()(position, content, style); }

// Returns true on every Repaint while the button is held with the mouse over it, and once more
// when it is released over it. The press itself returns false, so a caller sees the first true on
// a later event.
bool GUI::DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, FocusType focusType)
{
    GUIStatics();
    GUIUtility::CheckOnGUI();
    const int32_t id = GUIUtility::GetControlID(repeatButtonHash, focusType, position);
    Event* event = CurrentEvent();
    switch (event->GetTypeForControl(id))
    {
    case EventType::MouseDown:
        // A press outside leaves the event unused, so other controls can still react to it.
        if (position.Contains(event->get_mousePosition()))
        {
            GUIUtility::set_hotControl(id);
            event->Use();
        }
        return false;
    case EventType::MouseUp:
        // Only the control that took the press may answer the release. A mouse that was pressed
        // elsewhere and let go over this button gives false and leaves the event alone.
        if (GUIUtility::get_hotControl() != id)
            return false;
        GUIUtility::set_hotControl(0);
        event->Use();
        // The hot control is given up and the event used wherever the mouse is; the position
        // decides only the result. Dragging off the button before letting go therefore cancels the
        // last true.
        return position.Contains(event->get_mousePosition());
    case EventType::Repaint:
        brevix::NotNull(style)->Draw(position, content, id, false);
        // Both conditions count: the button stays hot while the mouse is dragged away, but it
        // reports true only as long as the mouse is inside.
        return id == GUIUtility::get_hotControl() && position.Contains(event->get_mousePosition());
    default:
        return false;
    }
}

bool GUI::Toggle(Rect position, bool value, GUIContent* content, GUIStyle* style)
{
    GUIStatics();
    const int32_t id = GUIUtility::GetControlID(toggleHash, FocusType::Native, position);
    return DoToggle(position, id, value, content, brevix::NotNull(style)->m_Ptr);
}
bool GUI::DoToggle(Rect position, int32_t id, bool value, GUIContent* content, void* style)
{
    return s_GUIDoToggle.Get()(position, id, value, content, style);
}

// ---- Text fields -------------------------------------------------------------------------------

brevix::String* GUI::TextField(Rect position, brevix::String* text, int32_t maxLength)
{
    // The content object carries the text both ways. DoTextField returns nothing and writes its
    // result to m_Text, which is read back straight after the call. TextArea does the same and
    // differs only in the multiline flag and the default style.
    GUIContent* content = GUIContent::Temp(text);
    DoTextField(position, GUIUtility::GetControlID(FocusType::Keyboard, position), content, false, maxLength,
                SkinStyle(&GUISkin::get_textField), nullptr, 0);
    return content->m_Text;
}

brevix::String* GUI::TextArea(Rect position, brevix::String* text, int32_t maxLength)
{
    GUIContent* content = GUIContent::Temp(text);
    DoTextField(position, GUIUtility::GetControlID(FocusType::Keyboard, position), content, true, maxLength,
                SkinStyle(&GUISkin::get_textArea), nullptr, 0);
    return content->m_Text;
}

// Runs one text field for the current event. The TextEditor found by control ID keeps the state
// that lasts between calls, and its fields are refreshed from the arguments every time. A press
// opens the on-screen keyboard; later Repaint events copy that keyboard's text into content. A
// null secureText means an ordinary field.
void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style, brevix::String* secureText, char16_t maskChar)
{
    GUIStatics();
    brevix::NotNull(content);
    // The limit is applied before the editor sees the text, so a caller who passes in a longer
    // text gets it back shortened even if nobody typed.
    content->m_Text = CutText(content->m_Text, maxLength);
    GUIUtility::CheckOnGUI();
    // The state object is looked up by type and ID. The same lookup with another ID reaches
    // another field's editor, which the press below uses to let go of the previous one.
    auto* editor = static_cast<TextEditor*>(
        GUIUtility::GetStateObject(brevix::TypeOfClass(TextEditor::StaticClass()), id));
    // The editor gets the caller's text on each event, so the caller's string is the master copy
    // and a change made by script shows up in the editor.
    editor->content->m_Text = content->m_Text;
    editor->SaveBackup();
    editor->position = position;
    editor->style = style;
    editor->multiline = multiline;
    editor->controlID = id;
    // A field showing a secret never lets it reach the copy buffer.
    editor->isPasswordField = secureText != nullptr;
    editor->ClampPos();
    Event* event = CurrentEvent();
    // Scrolling is brought up to date only for the field with keyboard focus, and after ClampPos
    // has run on the new text. Layout events are left out.
    if (GUIUtility::get_keyboardControl() == id && event->get_type() != EventType::Layout)
        editor->UpdateScrollOffsetIfNeeded();

    switch (event->get_type())
    {
    case EventType::MouseDown:
        if (!position.Contains(event->get_mousePosition()))
            break;
        GUIUtility::set_hotControl(id);
        // At most one field should hold the on-screen keyboard. If another field was the last one
        // pressed, its editor drops its reference, so its next Repaint no longer takes text from
        // the keyboard. Pressing the same field again skips this.
        if (hotTextField != -1 && hotTextField != id)
        {
            auto* older = static_cast<TextEditor*>(
                GUIUtility::GetStateObject(brevix::TypeOfClass(TextEditor::StaticClass()), hotTextField));
            older->keyboardOnScreen = nullptr;
        }
        hotTextField = id;
        if (GUIUtility::get_keyboardControl() != id)
            GUIUtility::set_keyboardControl(id);
        // The keyboard starts with secureText when there is one, so the user edits the real text
        // and not the mask. The last argument switches on the keyboard's secure mode in the same
        // case.
        editor->keyboardOnScreen =
            TouchScreenKeyboard::Open(secureText != nullptr ? secureText : content->m_Text,
                                      TouchScreenKeyboardType::Default, true, multiline, secureText != nullptr);
        event->Use();
        break;
    case EventType::Repaint:
    {
        if (editor->keyboardOnScreen != nullptr)
        {
            // While the keyboard is open its text replaces the caller's on each Repaint. It is cut
            // again here, because the cut at the top saw only the caller's text.
            content->m_Text = CutText(editor->keyboardOnScreen->get_text(), maxLength);
            // The changed flag is raised when the user finishes, not for each character, although
            // the returned text follows the typing. Dropping the reference ends the copying and
            // keeps the flag from being raised on every later Repaint.
            if (editor->keyboardOnScreen->get_done())
            {
                editor->keyboardOnScreen = nullptr;
                set_changed(true);
            }
        }
        // The real text is kept aside while the mask is drawn and put back afterwards. Without the
        // last step the caller would receive the mask as the new password: "abc" drawn with '*'
        // would come back as "***".
        brevix::String* shown = content->m_Text;
        if (secureText != nullptr)
            content->m_Text = PasswordFieldGetStrToShow(shown, maskChar);
        brevix::NotNull(style)->Draw(position, content, id, false);
        content->m_Text = shown;
        break;
    }
    default:
        break;
    }
}

// Gives the masked text for Repaint and MouseDown and the password itself, as the same object, for
// other events. The mask has one character per unit of length, so a length of 3 gives three mask
// characters and an empty password an empty string.
brevix::String* GUI::PasswordFieldGetStrToShow(brevix::String* password, char16_t maskChar)
{
    const EventType type = CurrentType();
    if (type != EventType::Repaint && type != EventType::MouseDown)
        return password;
    return brevix::NewString(std::u16string((size_t)brevix::NotNull(password)->length, maskChar));
}

// ---- Selection grids ---------------------------------------------------------------------------

int32_t GUI::SelectionGrid(Rect position, int32_t selected, brevix::Array<GUIContent*>* content, int32_t xCount,
                           GUIStyle* style)
{
    // The one style serves as first, middle and last too, so all buttons look alike and every gap
    // is the larger of its left and right margins.
    if (style == nullptr)
        style = SkinStyle(&GUISkin::get_button);
    return DoButtonGrid(position, selected, content, xCount, style, style, style, style);
}

// Adds up the gaps between the buttons of one full row. Neighbouring margins overlap rather than
// add, so a gap is the larger of the two that meet. The style argument is not used.
int32_t GUI::CalcTotalHorizSpacing(int32_t xCount, GUIStyle* style, GUIStyle* firstStyle, GUIStyle* midStyle,
                                   GUIStyle* lastStyle)
{
    (void)style;
    if (xCount < 2)
        return 0;
    if (xCount == 2)
        return std::max(firstStyle->get_margin()->get_right(), lastStyle->get_margin()->get_left());
    const int32_t midSpacing = std::max(midStyle->get_margin()->get_left(), midStyle->get_margin()->get_right());
    // The three parts are the gap after the first button, the gaps between middle ones and the gap
    // before the last. With five columns there are three middle buttons and so 5 - 3 = 2 gaps
    // between them. If all margins are 4, the sum is 4 + 4 * 2 + 4 = 16.
    return std::max(firstStyle->get_margin()->get_right(), midStyle->get_margin()->get_left()) +
           midSpacing * (xCount - 3) +
           std::max(midStyle->get_margin()->get_right(), lastStyle->get_margin()->get_left());
}

// Lays out count buttons row by row from the top left of position, and returns a new array in the
// same order as the contents. The index of a rectangle is thus the index of its button, which the
// hit test and the drawing loop rely on.
brevix::Array<Rect>* GUI::CalcMouseRects(Rect position, int32_t count, int32_t xCount, float elemWidth,
                                         float elemHeight, GUIStyle* style, GUIStyle* firstStyle, GUIStyle* midStyle,
                                         GUIStyle* lastStyle, bool addBorders)
{
    auto* rects = brevix::NewArray<Rect>(count);
    float x = position.m_XMin;
    float y = position.m_YMin;
    int32_t column = 0;
    GUIStyle* current = count < 2 ? style : firstStyle;
    const float rowSpacing = (float)std::max(style->get_margin()->get_top(), style->get_margin()->get_bottom());
    for (int32_t i = 0; i < count; ++i)
    {
        Rect element{x, y, elemWidth, elemHeight};
        if (addBorders)
            element = current->get_margin()->Add(element);
        // The two edges are rounded, not the width. With x 10.4 and width 20.3 the edges go to 10
        // and 31, giving width 21. Rounding the width itself would give 20 and leave a gap before
        // a neighbour starting at 30.7, which rounds to 31. Vertical values are not rounded.
        const float left = RoundHalfAway(element.m_XMin);
        element.m_Width = RoundHalfAway(element.m_XMin + element.m_Width) - left;
        element.m_XMin = left;
        (*rects)[(uint32_t)i] = element;
        GUIStyle* next = i == count - 2 ? lastStyle : midStyle;
        // A full row goes back to the left edge and moves down by the height plus the row gap.
        // With height 30 and gap 4, the second row starts 34 below the first.
        if (++column >= xCount)
        {
            column = 0;
            x = position.m_XMin;
            y += elemHeight + rowSpacing;
        }
        else
            x += elemWidth + (float)std::max(current->get_margin()->get_right(), next->get_margin()->get_left());
    }
    return rects;
}

// Returns the index of the rectangle under the mouse, the lowest one if several contain it. If
// there is none, the result is -1, or the closest rectangle when findNearest is set.
int32_t GUI::GetButtonGridMouseSelection(brevix::Array<Rect>* buttonRects, Vector2 mousePos, bool findNearest)
{
    brevix::NotNull(buttonRects);
    for (uint32_t i = 0; i < buttonRects->Length(); ++i)
        if ((*buttonRects)[i].Contains(mousePos))
            return (int32_t)i;
    if (!findNearest)
        return -1;
    // Distances are squared, so this limit lies about 3162 units away. If no rectangle is closer
    // than that, or the array is empty, the result stays -1.
    float nearest = 10000000.0f;
    int32_t found = -1;
    for (uint32_t i = 0; i < buttonRects->Length(); ++i)
    {
        const Rect& r = (*buttonRects)[i];
        // Clamping the mouse to the rectangle gives the rectangle's closest point. For one from
        // 0,0 to 60,30 and a mouse at 70,34 that is 60,30, and the squared distance is 100 + 16 =
        // 116. Comparing squares needs no square root.
        const float cx = std::clamp(mousePos.x, r.m_XMin, r.m_XMin + r.m_Width);
        const float cy = std::clamp(mousePos.y, r.m_YMin, r.m_YMin + r.m_Height);
        const float distance = (mousePos.x - cx) * (mousePos.x - cx) + (mousePos.y - cy) * (mousePos.y - cy);
        // The strict comparison keeps the lower index when two buttons are equally far away, as
        // with a mouse in the middle of a gap.
        if (distance < nearest)
        {
            nearest = distance;
            found = (int32_t)i;
        }
    }
    return found;
}

// Runs a grid of buttons of which one is selected, and returns the new selection. That can differ
// from selected only on the MouseUp that ends a press in this grid. All other paths, the early
// returns included, hand selected back.
int32_t GUI::DoButtonGrid(Rect position, int32_t selected, brevix::Array<GUIContent*>* contents, int32_t xCount,
                          GUIStyle* style, GUIStyle* firstStyle, GUIStyle* midStyle, GUIStyle* lastStyle)
{
    GUIStatics();
    GUIUtility::CheckOnGUI();
    const int32_t count = (int32_t)brevix::NotNull(contents)->Length();
    // An empty grid and a column count below 1 must leave before the layout, which divides by both
    // the row and the column count. They also request no control ID.
    if (count == 0)
        return selected;
    if (xCount <= 0)
    {
        Debug::LogWarning(brevix::Intern(u"You are trying to create a SelectionGrid with zero or less elements to be "
                                         u"displayed in the horizontal direction. Set xCount to a positive value."));
        return selected;
    }
    // The styles are checked together here because the two layout helpers read their margins
    // without a check.
    brevix::NotNull(style);
    brevix::NotNull(firstStyle);
    brevix::NotNull(midStyle);
    brevix::NotNull(lastStyle);
    const int32_t id = GUIUtility::GetControlID(buttonGridHash, FocusType::Native, position);
    // Rounds up, so a partly filled row counts: 7 buttons in 3 columns give 2 + 1 = 3 rows, and 6
    // give 2.
    const int32_t rows = count / xCount + (count % xCount != 0 ? 1 : 0);
    const float totalHorizSpacing = (float)CalcTotalHorizSpacing(xCount, style, firstStyle, midStyle, lastStyle);
    const float totalVertSpacing =
        (float)(std::max(style->get_margin()->get_top(), style->get_margin()->get_bottom()) * (rows - 1));
    // A fixed size in the style wins over sharing out the space. Otherwise the gaps are taken off
    // first: a width of 316 with 16 of spacing leaves 300, or 60 for each of 5 columns. The height
    // is shared out among the rows in the same way.
    const float elemWidth = style->get_fixedWidth() != 0.0f ? style->get_fixedWidth()
                                                            : (position.m_Width - totalHorizSpacing) / (float)xCount;
    const float elemHeight = style->get_fixedHeight() != 0.0f ? style->get_fixedHeight()
                                                              : (position.m_Height - totalVertSpacing) / (float)rows;
    Event* event = CurrentEvent();
    // The button sizes are fixed above, so only the origin varies. Mouse events use the grid's own
    // position and Repaint uses an area that starts at 0,0. Each call builds a new array.
    auto rectsIn = [&](Rect area) {
        return CalcMouseRects(area, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle, false);
    };
    switch (event->GetTypeForControl(id))
    {
    case EventType::MouseDown:
        // The nearest button is accepted, so a press in the gap between two buttons still takes
        // the hot control.
        if (position.Contains(event->get_mousePosition()) &&
            GetButtonGridMouseSelection(rectsIn(position), event->get_mousePosition(), true) != -1)
        {
            GUIUtility::set_hotControl(id);
            event->Use();
        }
        return selected;
    case EventType::MouseUp:
    {
        if (GUIUtility::get_hotControl() != id)
            return selected;
        GUIUtility::set_hotControl(0);
        event->Use();
        // The choice is made at release and not at press, so the user can slide to another button
        // first. The nearest button counts even if the mouse has left the grid.
        const int32_t chosen = GetButtonGridMouseSelection(rectsIn(position), event->get_mousePosition(), true);
        // The flag is raised for each completed press, also when the chosen button was already the
        // selected one.
        set_changed(true);
        return chosen;
    }
    // Drags are used up while this grid is hot, so other controls do not act on them. The
    // selection stays as it is until the release.
    case EventType::MouseDrag:
        if (GUIUtility::get_hotControl() == id)
            event->Use();
        return selected;
    case EventType::Repaint:
    {
        // From here to the Pop the drawing takes place inside the pushed clip, so rectangles start
        // at 0,0 and the mouse position is read after the push. Push and Pop must stay paired: a
        // return added in between would leave the clip in place for later controls.
        GUIClip::Push(position, Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}, false);
        const Rect local{0.0f, 0.0f, position.m_Width, position.m_Height};
        brevix::Array<Rect>* rects = rectsIn(local);
        const bool isHot = GUIUtility::get_hotControl() == id;
        const Vector2 mouse = event->get_mousePosition();
        // While the grid is held, the nearest button counts as hovered, which is the one a release
        // would choose. Otherwise the mouse must be right on a button, and a gap gives -1.
        const int32_t hover = GetButtonGridMouseSelection(rects, mouse, isHot);
        if (local.Contains(mouse))
            GUIUtility::set_mouseUsed(true);
        const bool enabled = get_enabled();
        // The highlight shows if this grid holds the mouse, or if the GUI is enabled and no
        // control holds it. Dragging another control across the grid therefore lights up nothing.
        const bool hoverAllowed = (enabled || isHot) && (isHot || GUIUtility::get_hotControl() == 0);
        auto styleOf = [&](int32_t i) {
            // The single button is tested first, since index 0 would otherwise match the last
            // style. Positions count over the whole grid, not per row: with 4 buttons, 0 is first,
            // 1 and 2 are middle and 3 is last.
            if (count == 1)
                return style;
            if (i == count - 1)
                return lastStyle;
            return i == 0 ? firstStyle : midStyle;
        };
        for (int32_t i = 0; i < count; ++i)
            if (i != selected)
                styleOf(i)->Draw((*rects)[(uint32_t)i], (*contents)[(uint32_t)i], i == hover && hoverAllowed,
                                 isHot && enabled, false, false);
        // The selected button is drawn after the others, so it lies on top where buttons overlap.
        // The range test allows values such as -1 for no selection: the loop above then draws
        // every button and nothing is added here.
        if (selected >= 0 && selected < count)
            styleOf(selected)->Draw((*rects)[(uint32_t)selected], (*contents)[(uint32_t)selected],
                                    selected == hover && hoverAllowed, isHot, true, false);
        // The tooltip is written only when a button is hovered, so a mouse elsewhere leaves one
        // set by another control in place.
        if (hover >= 0)
        {
            GUIContent* hovered = (*contents)[(uint32_t)hover];
            set_tooltip(hovered != nullptr ? hovered->m_Tooltip : nullptr);
        }
        GUIClip::Pop();
        return selected;
    }
    default:
        return selected;
    }
}

// ---- Textures ----------------------------------------------------------------------------------

void GUI::DrawTexture(Rect position, Texture* image) { DrawTexture(position, image, ScaleMode::StretchToFill, true, 0.0f); }

// Works out which part of the texture goes to which part of the screen, then draws it once.
// sourceRect is in fractions of the texture, so 0,0,1,1 is all of it, and screenRect is in the
// units of position. An imageAspect of 0 means the texture's own.
void GUI::DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
{
    // The event test comes first, so a null texture is warned about only on Repaint and not on
    // every event.
    if (CurrentType() != EventType::Repaint)
        return;
    if (image == nullptr || !OrmelEngine::Object::op_Implicit(image))
    {
        Debug::LogWarning(brevix::Intern(u"null texture passed to GUI.DrawTexture"));
        return;
    }
    if (imageAspect == 0.0f)
    {
        const int32_t width = image->get_width();
        const int32_t height = image->get_height();
        // A texture without area has no aspect: the rectangles would be NaN.
        if (width <= 0 || height <= 0)
            return;
        // The cast comes before the division. As integers, 256 / 512 would be 0 instead of 0.5.
        imageAspect = (float)width / (float)height;
    }
    Material* material = alphaBlend ? get_blendMaterial() : get_blitMaterial();
    const float destAspect = position.m_Width / position.m_Height;
    InternalDrawTextureArguments arguments{};
    arguments.texture = image;
    // The global GUI colour is read at the time of the call, so set_color must come before
    // DrawTexture to tint it.
    arguments.color = Color32::op_Implicit(get_color());
    arguments.mat = material;
    switch (scaleMode)
    {
    case ScaleMode::StretchToFill:
        arguments.screenRect = position;
        arguments.sourceRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
        break;
    case ScaleMode::ScaleAndCrop:
        arguments.screenRect = position;
        if (destAspect > imageAspect)
        {
            // The target is wider than the image, so the full width is used and a centred band of
            // the height. With a 200 by 100 target and a square image, h is 1 / 2 = 0.5 and the
            // band starts at 0.25.
            const float h = imageAspect / destAspect;
            arguments.sourceRect = Rect{0.0f, (1.0f - h) * 0.5f, 1.0f, h};
        }
        else
        {
            // The other way round, the full height is used and the sides are cut. With a 100 by
            // 200 target and a square image, w is 0.5 and the visible part runs from 0.25 to 0.75.
            const float w = destAspect / imageAspect;
            arguments.sourceRect = Rect{0.5f - w * 0.5f, 0.0f, w, 1.0f};
        }
        break;
    case ScaleMode::ScaleToFit:
        arguments.sourceRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
        if (destAspect > imageAspect)
        {
            // The whole image is kept and the screen rectangle shrinks instead. With a 200 by 100
            // target and a square image, s is 0.5, so the image is 100 wide and starts (1 - 0.5) *
            // 200 * 0.5 = 50 from the left.
            const float s = imageAspect / destAspect;
            arguments.screenRect = Rect{position.m_XMin + (1.0f - s) * position.m_Width * 0.5f, position.m_YMin,
                                        s * position.m_Width, position.m_Height};
        }
        else
        {
            // In a target narrower than the image, the height shrinks: 100 by 200 with a square
            // image gives a height of 100, placed 50 below the top.
            const float s = destAspect / imageAspect;
            arguments.screenRect = Rect{position.m_XMin, position.m_YMin + (1.0f - s) * position.m_Height * 0.5f,
                                        position.m_Width, s * position.m_Height};
        }
        break;
    // An unknown mode has no rectangles to draw with, so it leaves without drawing.
    default:
        return;
    }
    Graphics::DrawTexture(arguments);
}

// Describes GUI to the script runtime: names, access flags and parameter names. A change to a
// method's parameters in C++ must be repeated in its name list here.
BREVIX_DEFINE_CLASS(GUI, brevix::Object, kEngineImage, kEngineNamespace, "GUI", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = GUI;
    constexpr uint32_t kPublic = kMethodPublic;
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    // Each static is registered by its address, so the runtime refers to the same variable that
    // the C++ code uses and not to a copy.
    d.AddStaticField("scrollStepSize", &Self::scrollStepSize, kFieldPrivate);
    d.AddStaticField("scrollControlID", &Self::scrollControlID, kFieldPrivate);
    d.AddStaticField("hotTextField", &Self::hotTextField, kFieldPrivate);
    d.AddStaticField("s_Skin", &Self::s_Skin, kFieldPrivate);
    d.AddStaticField("boxHash", &Self::boxHash, kFieldPrivate);
    d.AddStaticField("repeatButtonHash", &Self::repeatButtonHash, kFieldPrivate);
    d.AddStaticField("toggleHash", &Self::toggleHash, kFieldPrivate);
    d.AddStaticField("buttonGridHash", &Self::buttonGridHash, kFieldPrivate);
    d.AddStaticField("sliderHash", &Self::sliderHash, kFieldPrivate);
    d.AddStaticField("beginGroupHash", &Self::beginGroupHash, kFieldPrivate);
    d.AddStaticField("scrollviewHash", &Self::scrollviewHash, kFieldPrivate);
    d.AddStaticField("scrollTroughSide", &Self::scrollTroughSide, kFieldPrivate);
    d.AddStaticField("nextScrollStepTime", &Self::nextScrollStepTime, kFieldPrivate);
    d.AddStaticField("s_ScrollViewStates", &Self::s_ScrollViewStates, kFieldPrivate);
    // Overloaded methods need the static_cast to pick one signature, since the bare name would be
    // ambiguous as a template argument. The registered name stays the same for all overloads.
    d.AddMethod<static_cast<void (*)(Rect)>(&Self::BeginGroup)>("BeginGroup", kPublic, {"position"});
    d.AddMethod<static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::BeginGroup)>(
        "BeginGroup", kPublic, {"position", "content", "style"});
    d.AddMethod<&Self::EndGroup>("EndGroup", kPublic);
    d.AddMethod<&Self::BeginScrollView>("BeginScrollView", kMethodAssembly,
                                        {"position", "scrollPosition", "viewRect", "alwaysShowHorizontal",
                                         "alwaysShowVertical", "horizontalScrollbar", "verticalScrollbar",
                                         "background"});
    d.AddMethod<&Self::EndScrollView>("EndScrollView", kPublic, {"handleScrollWheel"});
    d.AddMethod<static_cast<Rect (*)(int32_t, Rect, WindowFunction*, String*)>(&Self::Window)>(
        "Window", kPublic, {"id", "clientRect", "func", "text"});
    d.AddMethod<static_cast<Rect (*)(int32_t, Rect, WindowFunction*, GUIContent*, GUIStyle*)>(&Self::Window)>(
        "Window", kPublic, {"id", "clientRect", "func", "title", "style"});
    d.AddMethod<&Self::DoWindow>("DoWindow", kMethodAssembly,
                                 {"id", "clientRect", "func", "title", "style", "skin", "forceRectOnLayout"});
    d.AddMethod<&Self::CallWindowDelegate>("CallWindowDelegate", kMethodAssembly,
                                           {"func", "id", "_skin", "forceRect", "width", "height", "style"});
    d.AddMethod<static_cast<void (*)(Rect)>(&Self::DragWindow)>("DragWindow", kPublic, {"position"});
    d.AddMethod<static_cast<void (*)()>(&Self::DragWindow)>("DragWindow", kPublic);
    AddBinding<&Self::FocusWindow>(d, "FocusWindow", kPublic, {"windowID"});
    AddBinding<&Self::SetNextControlName>(d, "SetNextControlName", kPublic, {"name"});
    AddBinding<&Self::FocusControl>(d, "FocusControl", kPublic, {"name"});
    // This makes cctor the class initialiser, the one that GUIStatics asks the runtime to run.
    d.AddStaticCtor<&Self::cctor>();
    d.AddMethod<&Self::get_skin>("get_skin", kAccessor);
    d.AddMethod<&Self::set_skin>("set_skin", kAccessor, {"value"});
    d.AddMethod<&Self::get_color>("get_color", kAccessor);
    d.AddMethod<&Self::set_color>("set_color", kAccessor, {"value"});
    d.AddMethod<&Self::set_backgroundColor>("set_backgroundColor", kAccessor, {"value"});
    d.AddMethod<&Self::set_contentColor>("set_contentColor", kAccessor, {"value"});
    // The properties registered with AddBinding are those whose call slot carries the same name.
    // set_tooltip, whose slot is called Internal_SetTooltip, and the colour properties use
    // AddMethod.
    AddBinding<&Self::get_changed>(d, "get_changed", kAccessor);
    AddBinding<&Self::set_changed>(d, "set_changed", kAccessor, {"value"});
    AddBinding<&Self::get_enabled>(d, "get_enabled", kAccessor);
    AddBinding<&Self::set_enabled>(d, "set_enabled", kAccessor, {"value"});
    d.AddMethod<&Self::get_matrix>("get_matrix", kAccessor);
    d.AddMethod<&Self::set_matrix>("set_matrix", kAccessor, {"value"});
    d.AddMethod<&Self::set_tooltip>("set_tooltip", kAccessor, {"value"});
    AddBinding<&Self::get_blendMaterial>(d, "get_blendMaterial", kMethodAssembly | kMethodSpecialName);
    AddBinding<&Self::get_blitMaterial>(d, "get_blitMaterial", kMethodAssembly | kMethodSpecialName);
    AddBinding<&Self::get_usePageScrollbars>(d, "get_usePageScrollbars", kMethodAssembly | kMethodSpecialName);
    d.AddMethod<static_cast<void (*)(Rect, String*)>(&Self::Label)>("Label", kPublic, {"position", "text"});
    d.AddMethod<static_cast<void (*)(Rect, GUIContent*)>(&Self::Label)>("Label", kPublic, {"position", "content"});
    d.AddMethod<static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Label)>("Label", kPublic,
                                                                                  {"position", "content", "style"});
    d.AddMethod<&Self::DoLabel>("DoLabel", kMethodPrivate, {"position", "content", "style"});
    d.AddMethod<static_cast<void (*)(Rect, String*)>(&Self::Box)>("Box", kPublic, {"position", "text"});
    d.AddMethod<static_cast<void (*)(Rect, String*, GUIStyle*)>(&Self::Box)>("Box", kPublic,
                                                                            {"position", "text", "style"});
    d.AddMethod<static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Box)>("Box", kPublic,
                                                                                {"position", "content", "style"});
    d.AddMethod<static_cast<bool (*)(Rect, String*)>(&Self::Button)>("Button", kPublic, {"position", "text"});
    d.AddMethod<static_cast<bool (*)(Rect, Texture*)>(&Self::Button)>("Button", kPublic, {"position", "image"});
    d.AddMethod<static_cast<bool (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Button)>("Button", kPublic,
                                                                                   {"position", "content", "style"});
    d.AddMethod<&Self::DoButton>("DoButton", kMethodPrivate, {"position", "content", "style"});
    d.AddMethod<&Self::DoRepeatButton>("DoRepeatButton", kMethodPrivate, {"position", "content", "style", "focusType"});
    d.AddMethod<&Self::Toggle>("Toggle", kPublic, {"position", "value", "content", "style"});
    d.AddMethod<&Self::DoToggle>("DoToggle", kMethodAssembly, {"position", "id", "value", "content", "style"});
    d.AddMethod<&Self::TextField>("TextField", kPublic, {"position", "text", "maxLength"});
    d.AddMethod<&Self::TextArea>("TextArea", kPublic, {"position", "text", "maxLength"});
    d.AddMethod<&Self::DoTextField>("DoTextField", kMethodAssembly,
                                    {"position", "id", "content", "multiline", "maxLength", "style", "secureText",
                                     "maskChar"});
    d.AddMethod<&Self::PasswordFieldGetStrToShow>("PasswordFieldGetStrToShow", kMethodAssembly,
                                                  {"password", "maskChar"});
    d.AddMethod<&Self::SelectionGrid>("SelectionGrid", kPublic, {"position", "selected", "content", "xCount", "style"});
    d.AddMethod<&Self::DoButtonGrid>("DoButtonGrid", kMethodPrivate,
                                     {"position", "selected", "contents", "xCount", "style", "firstStyle", "midStyle",
                                      "lastStyle"});
    d.AddMethod<&Self::CalcTotalHorizSpacing>("CalcTotalHorizSpacing", kMethodPrivate,
                                              {"xCount", "style", "firstStyle", "midStyle", "lastStyle"});
    d.AddMethod<&Self::CalcMouseRects>("CalcMouseRects", kMethodPrivate,
                                       {"position", "count", "xCount", "elemWidth", "elemHeight", "style", "firstStyle",
                                        "midStyle", "lastStyle", "addBorders"});
    d.AddMethod<&Self::GetButtonGridMouseSelection>("GetButtonGridMouseSelection", kMethodPrivate,
                                                    {"buttonRects", "mousePos", "findNearest"});
    d.AddMethod<static_cast<float (*)(Rect, float, float, float)>(&Self::HorizontalSlider)>(
        "HorizontalSlider", kPublic, {"position", "value", "leftValue", "rightValue"});
    d.AddMethod<static_cast<float (*)(Rect, float, float, float, GUIStyle*, GUIStyle*)>(&Self::HorizontalSlider)>(
        "HorizontalSlider", kPublic, {"position", "value", "leftValue", "rightValue", "slider", "thumb"});
    d.AddMethod<static_cast<float (*)(Rect, float, float, float)>(&Self::VerticalSlider)>(
        "VerticalSlider", kPublic, {"position", "value", "topValue", "bottomValue"});
    d.AddMethod<static_cast<float (*)(Rect, float, float, float, GUIStyle*, GUIStyle*)>(&Self::VerticalSlider)>(
        "VerticalSlider", kPublic, {"position", "value", "topValue", "bottomValue", "slider", "thumb"});
    d.AddMethod<&Self::Slider>("Slider", kPublic,
                               {"position", "value", "size", "start", "end", "slider", "thumb", "horiz", "id"});
    d.AddMethod<&Self::HorizontalScrollbar>("HorizontalScrollbar", kPublic,
                                            {"position", "value", "size", "leftValue", "rightValue", "style"});
    d.AddMethod<&Self::VerticalScrollbar>("VerticalScrollbar", kPublic,
                                          {"position", "value", "size", "topValue", "bottomValue", "style"});
    d.AddMethod<&Self::Scroller>("Scroller", kMethodAssembly,
                                 {"position", "value", "size", "leftValue", "rightValue", "slider", "thumb",
                                  "leftButton", "rightButton", "horiz"});
    d.AddMethod<&Self::ScrollerRepeatButton>("ScrollerRepeatButton", kMethodPrivate, {"scrollerID", "rect", "style"});
    d.AddMethod<static_cast<void (*)(Rect, Texture*)>(&Self::DrawTexture)>("DrawTexture", kPublic,
                                                                          {"position", "image"});
    d.AddMethod<static_cast<void (*)(Rect, Texture*, ScaleMode, bool, float)>(&Self::DrawTexture)>(
        "DrawTexture", kPublic, {"position", "image", "scaleMode", "alphaBlend", "imageAspect"});
}
} // namespace OrmelEngine

// A new scale mode needs a line here and a case in GUI::DrawTexture, whose default branch draws
// nothing.
BREVIX_DEFINE_ENUM(OrmelEngine::ScaleMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "ScaleMode")
{
    using OrmelEngine::ScaleMode;
    BREVIX_ENUM_VALUE(ScaleMode, StretchToFill);
    BREVIX_ENUM_VALUE(ScaleMode, ScaleAndCrop);
    BREVIX_ENUM_VALUE(ScaleMode, ScaleToFit);
}

// The plus sign is the runtime's way of writing a type nested in another, here inside GUI. The
// type itself is not public, although its fields are.
BREVIX_DEFINE_CLASS(OrmelEngine::GUI::ScrollViewState, brevix::Object, OrmelEngine::kEngineImage,
                    OrmelEngine::kEngineNamespace, "GUI+ScrollViewState", brevix::kTypeNotPublic)
{
    using namespace brevix;
    using Self = OrmelEngine::GUI::ScrollViewState;
    d.AddField("position", &Self::position, kFieldPublic);
    d.AddField("visibleRect", &Self::visibleRect, kFieldPublic);
    d.AddField("viewRect", &Self::viewRect, kFieldPublic);
    d.AddField("scrollPosition", &Self::scrollPosition, kFieldPublic);
    d.AddField("apply", &Self::apply, kFieldPublic);
    d.AddCtor<&Self::ctor>();
}

BREVIX_DEFINE_DELEGATE(OrmelEngine::GUI::WindowFunction, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                       "GUI+WindowFunction")
