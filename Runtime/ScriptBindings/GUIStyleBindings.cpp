// The internal calls of the immediate-mode GUI's styles, native controls and windows:
// OrmelEngine.GUIStyle's fields, drawing and measuring, OrmelEngine.GUIStyleState's background
// and text colour, OrmelEngine.RectOffset's values, OrmelEngine.GUI's materials, label, button,
// toggle and window calls, the layout utility's window rectangle and the default skin. Styles,
// looks and offsets are script shells whose m_Ptr is the native value; contents arrive as script
// GUIContent objects, read into the shared temporary native content. Boolean setters store 1 for any true value.
//
// A shell without value (or no shell) raises NullReferenceException "GetRef". Addresses that a
// script hands back (a style's m_Ptr as `target` or `style`, an offset's as the source of an
// assignment) are used only when they are a live style, a live offset or one of the offsets
// inside a live style; any other raises "GetRef" too, so a stale or made-up address never
// reaches memory. State and offset indexes outside 0-7 and 0-3 raise IndexOutOfRangeException.

#include <cstddef>
#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleGraphics.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace guistylebindings
{
// The common way from a shell to its native value. It raises on a missing value, so callers get a
// reference they can use at once, and the three helpers below only fix the type.
template <class T>
T& ShellValue(ScriptingObject* self)
{
    T* value = ScriptNativeValue<T>(self);
    if (value == nullptr)
        RaiseNullReferenceException("GetRef");
    return *value;
}

GUIStyle& StyleOf(ScriptingObject* self)
{
    return ShellValue<GUIStyle>(self);
}

GUIStyleState& LookOf(ScriptingObject* self)
{
    return ShellValue<GUIStyleState>(self);
}

RectOffset& OffsetOf(ScriptingObject* self)
{
    return ShellValue<RectOffset>(self);
}

// A style address handed back by a script.
GUIStyle& StyleAt(void* target)
{
    // The address is tested as a number against the live styles before it is cast or read. The
    // test is for a style in particular: the address of a live offset does not pass.
    if (!IsLiveScriptNativeValue<GUIStyle>(target))
        RaiseNullReferenceException("GetRef");
    return *static_cast<GUIStyle*>(target);
}

// The numbering here is shared: GetRectOffsetPtr and AssignRectOffset take it from scripts, and
// OffsetAt walks it from 0 to 3. A further offset needs a case here and a higher bound in that
// loop.
RectOffset* OffsetByIndex(GUIStyle& style, int32_t index)
{
    switch (index)
    {
    case 0: return &style.m_Border;
    case 1: return &style.m_Margin;
    case 2: return &style.m_Padding;
    case 3: return &style.m_Overflow;
    // The raise does not return, which is why no value follows the switch.
    default: RaiseIndexOutOfRangeException("Index was outside the bounds of the array.");
    }
}

// Where each offset record sits inside a style, measured on a style of our own (the style is
// not a standard-layout class, so offsetof does not apply).
ptrdiff_t OffsetPlaceInStyle(int32_t index)
{
    // Made on first use and kept for the life of the process, since only the distances between its
    // members matter. It is not handed to scripts.
    static GUIStyle* const probe = new GUIStyle();
    // The distance in bytes from the style's start to the chosen offset. It is the same for all
    // styles, so one probe serves them all.
    return reinterpret_cast<const char*>(OffsetByIndex(*probe, index)) - reinterpret_cast<const char*>(probe);
}

// An offset address handed back by a script: an offset of its own or one inside a live style.
const RectOffset& OffsetAt(void* source)
{
    // An offset with its own shell is the simple case and is tried first. Only when that fails is
    // the address tried as a part of a style.
    if (IsLiveScriptNativeValue<RectOffset>(source))
        return *static_cast<const RectOffset*>(source);
    // Null is ruled out before the arithmetic, which would otherwise turn it into made-up style
    // addresses.
    if (source != nullptr)
        for (int32_t index = 0; index < 4; ++index)
        {
            // Works back from the offset to the style that would contain it. If the padding lay
            // 0x40 bytes into a style, a source of 0x1040 would give the candidate 0x1000, which
            // counts only if a live style starts there. The subtraction is done on integers
            // because the candidate may be no object at all, and pointer arithmetic would not be
            // valid on it.
            void* style = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(source) - (uintptr_t)OffsetPlaceInStyle(index));
            if (IsLiveScriptNativeValue<GUIStyle>(style))
                return *OffsetByIndex(*static_cast<GUIStyle*>(style), index);
        }
    // Reached when neither a live offset nor a slot of a live style matches. Like the raise in
    // OffsetByIndex, it does not return.
    RaiseNullReferenceException("GetRef");
}

// The stored form of a reference taken from a script object: its engine object when that
// exists and is of the class, else none.
InstanceID ReferenceTo(ScriptingObject* object, ClassID classID)
{
    // Keeps an ID instead of a pointer, so the holder looks the object up again when it needs it.
    // An object of the wrong class gives 0, meaning no reference, and does not raise: assigning it
    // clears the field.
    Object* native = GetNativeObject(object, classID);
    return native != nullptr ? native->GetInstanceID() : 0;
}

// A script GUIContent (its fields "m_Text", "m_Image", "m_Tooltip") as the shared temporary
// native content; the texts point into the script strings for the length of the call. A
// content of another class (or without those fields) gives empty texts and no image.
GUIContent& ContentOf(ScriptingObject* content)
{
    // No content object at all is allowed and is passed on as a null view.
    if (content == nullptr)
        return GetTempNativeGUIContent(nullptr);
    // The field handles of the content class seen last. Looking fields up by name for each control
    // drawn would be costly, so it is done only when the class changes.
    struct Fields
    {
        ScriptingClassPtr klass = nullptr;
        ScriptingFieldPtr text = nullptr, image = nullptr, tooltip = nullptr;
    };
    static Fields fields;
    // The cached class starts as null, so the first content triggers the lookup. After that,
    // contents of the same class skip it, and one of another class replaces all four entries
    // together, so handles of two classes are not mixed.
    if (fields.klass != ScriptObjectClass(content))
    {
        fields.klass = ScriptObjectClass(content);
        fields.text = ScriptClassFieldByName(fields.klass, "m_Text");
        fields.image = ScriptClassFieldByName(fields.klass, "m_Image");
        fields.tooltip = ScriptClassFieldByName(fields.klass, "m_Tooltip");
    }
    // Reads the reference stored at the field's offset from the start of the object. A field the
    // class lacks reads as null, just like a field that holds null.
    auto read = [&](ScriptingFieldPtr field) -> ScriptingObject* {
        return field != nullptr ? *reinterpret_cast<ScriptingObject**>(reinterpret_cast<char*>(content) +
                                                                       ScriptFieldOffset(field))
                                : nullptr;
    };
    // Starts out with the view's defaults; a part whose field is null keeps them.
    ScriptGUIContentView view;
    if (auto* text = static_cast<ScriptingString*>(read(fields.text)))
    {
        // No conversion takes place: char16_t and uint16_t have the same size, and the length
        // counts UTF-16 units. A character outside the basic plane therefore counts as 2.
        view.text = reinterpret_cast<const uint16_t*>(text->View().data());
        view.textLength = (int32_t)text->View().size();
    }
    if (auto* tooltip = static_cast<ScriptingString*>(read(fields.tooltip)))
    {
        view.tooltip = reinterpret_cast<const uint16_t*>(tooltip->View().data());
        view.tooltipLength = (int32_t)tooltip->View().size();
    }
    // The image travels as an instance ID, and an object that is not a texture becomes 0, no
    // image.
    view.image = ReferenceTo(read(fields.image), kClassTexture);
    return GetTempNativeGUIContent(&view);
}

// Lets getters return an unset or vanished reference as null without repeating the test.
ScriptingObject* ScriptObjectOrNull(Object* object)
{
    return object != nullptr ? ScriptObjectFor(object) : nullptr;
}

ScriptingString* GUIStyle_get_name(ScriptingObject* self)
{
    return ScriptStringNew(StyleOf(self).GetName().c_str());
}

void GUIStyle_set_name(ScriptingObject* self, ScriptingString* name)
{
    StyleOf(self).SetName(ScriptStringToUtf8(name));
}

void* GUIStyle_GetStyleStatePtr(ScriptingObject* self, int32_t index)
{
    // The shell is resolved before the index is looked at, so a missing style is reported ahead of
    // a bad index.
    GUIStyle& style = StyleOf(self);
    if (index < 0 || index >= GUIStyle::kStateCount)
        RaiseIndexOutOfRangeException("Index was outside the bounds of the array.");
    return &style.GetState(index);
}

void* GUIStyle_GetRectOffsetPtr(ScriptingObject* self, int32_t index)
{
    // The address points into the style itself. It is owned by the style and ends with it, so
    // whoever receives it must not free it. OffsetAt recognises such an address when the script
    // hands it back.
    return OffsetByIndex(StyleOf(self), index);
}

void GUIStyle_AssignRectOffset(ScriptingObject* self, int32_t index, void* source)
{
    // The target is found first, so a bad shell or index raises before the source is examined. If
    // the source then fails its check, the style is unchanged. The assignment copies the values,
    // and the two offsets stay independent afterwards.
    RectOffset* target = OffsetByIndex(StyleOf(self), index);
    *target = OffsetAt(source);
}

int32_t GUIStyle_get_imagePosition(ScriptingObject* self)
{
    return StyleOf(self).m_ImagePosition;
}

void GUIStyle_set_alignment(ScriptingObject* self, int32_t value)
{
    StyleOf(self).m_Alignment = value;
}

bool GUIStyle_get_wordWrap(ScriptingObject* self)
{
    return StyleOf(self).m_WordWrap;
}

void GUIStyle_set_wordWrap(ScriptingObject* self, bool value)
{
    // Stored directly in the style, as with the other plain fields here; nothing is recomputed or
    // announced.
    StyleOf(self).m_WordWrap = value;
}

void GUIStyle_INTERNAL_set_contentOffset(ScriptingObject* self, Vector2f& value)
{
    StyleOf(self).m_ContentOffset = value;
}

float GUIStyle_get_fixedWidth(ScriptingObject* self)
{
    return StyleOf(self).m_FixedWidth;
}

void GUIStyle_set_fixedWidth(ScriptingObject* self, float value)
{
    StyleOf(self).m_FixedWidth = value;
}

float GUIStyle_get_fixedHeight(ScriptingObject* self)
{
    return StyleOf(self).m_FixedHeight;
}

void GUIStyle_set_fixedHeight(ScriptingObject* self, float value)
{
    StyleOf(self).m_FixedHeight = value;
}

bool GUIStyle_get_stretchWidth(ScriptingObject* self)
{
    return StyleOf(self).m_StretchWidth;
}

void GUIStyle_set_stretchWidth(ScriptingObject* self, bool value)
{
    StyleOf(self).m_StretchWidth = value;
}

bool GUIStyle_get_stretchHeight(ScriptingObject* self)
{
    return StyleOf(self).m_StretchHeight;
}

void GUIStyle_set_stretchHeight(ScriptingObject* self, bool value)
{
    StyleOf(self).m_StretchHeight = value;
}

void GUIStyle_set_fontSize(ScriptingObject* self, int32_t value)
{
    StyleOf(self).m_FontSize = value;
}

void GUIStyle_set_fontStyle(ScriptingObject* self, int32_t value)
{
    StyleOf(self).m_FontStyle = value;
}

void GUIStyle_SetFontInternal(ScriptingObject* self, ScriptingObject* font)
{
    // Stores the font's ID. An object that is not a font leaves the style with no font of its own.
    StyleOf(self).m_Font.reference.SetInstanceID(ReferenceTo(font, kClassFont));
}

ScriptingObject* GUIStyle_GetFontInternal(ScriptingObject* self)
{
    // The ID is turned back into an object on each read, so a font that can no longer be found
    // reads as null.
    return ScriptObjectOrNull(PPtrToObject(StyleOf(self).m_Font.reference.GetInstanceID()));
}

float GUIStyle_Internal_GetLineHeight(void* target)
{
    // Takes a bare address and not a shell, as the measuring and drawing calls below do, hence the
    // check through StyleAt.
    return StyleAt(target).GetLineHeight();
}

// The record Internal_Draw's arguments travel in.
struct GUIStyleDrawArguments
{
    // An address supplied by the script, not to be used before StyleAt has accepted it.
    void* target;
    Rectf position;
    // Whole integers, not booleans, which fixes their size in the record. The record is read in
    // place through a reference, so the order and widths of its fields have to agree with the
    // script's side.
    int32_t isHover, isActive, on, hasKeyboardFocus;
};

void GUIStyle_Internal_Draw(ScriptingObject* content, GUIStyleDrawArguments& arguments)
{
    // StyleAt runs before the arguments are evaluated, so a bad style address raises before the
    // content is read. Any flag other than 0 counts as true.
    StyleAt(arguments.target)
        .Draw(GetGUIState(), arguments.position, ContentOf(content), arguments.isHover != 0,
              arguments.isActive != 0, arguments.on != 0, arguments.hasKeyboardFocus != 0);
}

void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* style, Rectf& position, ScriptingObject* content,
                                          int32_t controlID, bool on)
{
    // The other form of Draw: it takes a control ID and the on state where Internal_Draw passes
    // hover, active, on and focus itself.
    StyleAt(style).Draw(GetGUIState(), position, ContentOf(content), controlID, on);
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* target, Rectf& position,
                                                          ScriptingObject* content, int32_t index,
                                                          Vector2f& result)
{
    result = StyleAt(target).GetCursorPixelPosition(GetGUIState(), position, ContentOf(content), index);
}

void GUIStyle_Internal_CalcSize(void* target, ScriptingObject* content, Vector2f& result)
{
    // The size goes back through the caller's reference, which is left alone if the style check
    // raises.
    result = StyleAt(target).CalcSize(GetGUIState(), ContentOf(content));
}

float GUIStyle_Internal_CalcHeight(void* target, ScriptingObject* content, float width)
{
    return StyleAt(target).CalcHeight(GetGUIState(), ContentOf(content), width);
}

void GUIStyle_Internal_CalcMinMaxWidth(void* target, ScriptingObject* content, float& minWidth,
                                       float& maxWidth)
{
    // Both widths are filled in by the style directly in the caller's variables.
    StyleAt(target).CalcMinMaxWidth(GetGUIState(), ContentOf(content), minWidth, maxWidth);
}

void GUIStyle_SetDefaultFont(ScriptingObject* font)
{
    SetGUIDefaultFont(GetNativeObject<Font>(font));
}

void GUIStyleState_SetBackgroundInternal(ScriptingObject* self, ScriptingObject* texture)
{
    // Follows the same scheme as the style's font: the ID is stored, and an object that is not a
    // texture clears the background.
    LookOf(self).m_Background.reference.SetInstanceID(ReferenceTo(texture, kClassTexture));
}

ScriptingObject* GUIStyleState_GetBackgroundInternal(ScriptingObject* self)
{
    return ScriptObjectOrNull(PPtrToObject(LookOf(self).m_Background.reference.GetInstanceID()));
}

void GUIStyleState_INTERNAL_get_textColor(ScriptingObject* self, ColorRGBAf& value)
{
    value = LookOf(self).m_TextColor;
}

void GUIStyleState_INTERNAL_set_textColor(ScriptingObject* self, ColorRGBAf& value)
{
    LookOf(self).m_TextColor = value;
}

int32_t RectOffset_get_left(ScriptingObject* self)
{
    // The offset may belong to a shell of its own or lie inside a style, depending on what the
    // shell's address points at; the accessors below make no difference between the two.
    return OffsetOf(self).m_Left;
}

void RectOffset_set_left(ScriptingObject* self, int32_t value)
{
    OffsetOf(self).m_Left = value;
}

int32_t RectOffset_get_right(ScriptingObject* self)
{
    return OffsetOf(self).m_Right;
}

void RectOffset_set_right(ScriptingObject* self, int32_t value)
{
    OffsetOf(self).m_Right = value;
}

int32_t RectOffset_get_top(ScriptingObject* self)
{
    return OffsetOf(self).m_Top;
}

void RectOffset_set_top(ScriptingObject* self, int32_t value)
{
    OffsetOf(self).m_Top = value;
}

int32_t RectOffset_get_bottom(ScriptingObject* self)
{
    return OffsetOf(self).m_Bottom;
}

void RectOffset_set_bottom(ScriptingObject* self, int32_t value)
{
    OffsetOf(self).m_Bottom = value;
}

int32_t RectOffset_get_horizontal(ScriptingObject* self)
{
    // The sum of both sides as integers: left 4 and right 6 give 10.
    return OffsetOf(self).m_Left + OffsetOf(self).m_Right;
}

int32_t RectOffset_get_vertical(ScriptingObject* self)
{
    return OffsetOf(self).m_Top + OffsetOf(self).m_Bottom;
}

void RectOffset_INTERNAL_CALL_Add(ScriptingObject* self, Rectf& rect, Rectf& result)
{
    const RectOffset& o = OffsetOf(self);
    // Grows the rectangle outwards. The origin moves by left and top only, while the size takes
    // both sides. With left 4, right 6, top 2 and bottom 3, the rectangle (10, 20, 100, 50)
    // becomes (6, 18, 110, 55). The new value is complete before it is stored, so the result may
    // share storage with the input.
    result = Rectf(rect.x - (float)o.m_Left, rect.y - (float)o.m_Top, rect.width + (float)(o.m_Left + o.m_Right),
                   rect.height + (float)(o.m_Top + o.m_Bottom));
}

void RectOffset_INTERNAL_CALL_Remove(ScriptingObject* self, Rectf& rect, Rectf& result)
{
    const RectOffset& o = OffsetOf(self);
    // The reverse of Add: with the same offsets, (6, 18, 110, 55) gives (10, 20, 100, 50) again.
    // Sizes are not held at zero, so a rectangle 8 wide with 10 to remove comes out with a width
    // of -2.
    result = Rectf(rect.x + (float)o.m_Left, rect.y + (float)o.m_Top, rect.width - (float)(o.m_Left + o.m_Right),
                   rect.height - (float)(o.m_Top + o.m_Bottom));
}

ScriptingObject* GUI_get_blendMaterial()
{
    GUIStyleGraphics* graphics = GetGUIStyleGraphics();
    // Two things can be missing, the GUI graphics and the material in them, and either gives the
    // script null.
    return graphics != nullptr ? ScriptObjectOrNull(graphics->GetBlendMaterial()) : nullptr;
}

ScriptingObject* GUI_get_blitMaterial()
{
    GUIStyleGraphics* graphics = GetGUIStyleGraphics();
    return graphics != nullptr ? ScriptObjectOrNull(graphics->GetBlitMaterial()) : nullptr;
}

void GUI_INTERNAL_CALL_DoLabel(Rectf& position, ScriptingObject* content, void* style)
{
    // Resolved in its own statement because the order in which call arguments are evaluated is not
    // fixed. This way a bad style raises before ContentOf fills the shared content. The button and
    // the toggle do the same.
    GUIStyle& native = StyleAt(style);
    DoLabel(GetGUIState(), position, ContentOf(content), native);
}

bool GUI_INTERNAL_CALL_DoButton(Rectf& position, ScriptingObject* content, void* style)
{
    GUIStyle& native = StyleAt(style);
    return DoButton(GetGUIState(), position, ContentOf(content), native);
}

bool GUI_INTERNAL_CALL_DoToggle(Rectf& position, int32_t id, bool value, ScriptingObject* content,
                                void* style)
{
    GUIStyle& native = StyleAt(style);
    // The script passes the toggle's present value in and gets the resulting one back; no state is
    // kept here.
    return DoToggle(GetGUIState(), position, id, value, ContentOf(content), native);
}

void GUI_INTERNAL_CALL_DoWindow(int32_t id, Rectf& clientRect, ScriptingObject* function,
                                ScriptingObject* title, ScriptingObject* style, ScriptingObject* skin,
                                bool forceRectOnLayout, Rectf& result)
{
    // Only the title is turned into native content. The function, the style and the skin stay
    // script objects, so the style does not go through StyleAt as it does for the controls above.
    result = DoWindow(GetGUIState(), id, clientRect, function, ContentOf(title), style, skin,
                      forceRectOnLayout, false);
}

void GUI_INTERNAL_CALL_DragWindow(Rectf& position)
{
    DragWindow(GetGUIState(), position);
}

void GUI_FocusWindow(int32_t windowID)
{
    FocusGUIWindow(GetGUIState(), windowID);
}

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, Rectf& rect)
{
    // Windows are addressed by their ID within the GUI state, the same ID that DoWindow was given.
    MoveGUIWindow(GetGUIState(), windowID, rect);
}

void GUILayoutUtility_Internal_GetWindowRect(int32_t windowID, Rectf& result)
{
    result = GetGUIWindowRect(GetGUIState(), windowID);
}

// The mode does not change the answer.
ScriptingObject* GUIUtility_Internal_GetDefaultSkin(int32_t)
{
    GUIStyleGraphics* graphics = GetGUIStyleGraphics();
    // Gives null when the GUI graphics do not exist or hold no default skin.
    return graphics != nullptr ? ScriptObjectOrNull(graphics->GetDefaultSkin()) : nullptr;
}

// The functions are stored as untyped addresses, so the compiler cannot compare them with the
// script's declarations: changing a parameter above means changing the script side too. The first
// two entries are written out by hand because they point at template instances, which have no
// function of the form Class_method for the macro to name.
const InternalCallRegistration kGUIStyleInternalCalls[] = {
    {"OrmelEngine.GUIStyleState::Init", reinterpret_cast<const void*>(&InitScriptNativeValue<GUIStyleState>)},
    {"OrmelEngine.GUIStyleState::Cleanup", reinterpret_cast<const void*>(&CleanupScriptNativeValue<GUIStyleState>)},
    ORMEL_INTERNAL_CALL(GUIStyle, get_name),
    ORMEL_INTERNAL_CALL(GUIStyle, set_name),
    ORMEL_INTERNAL_CALL(GUIStyle, GetStyleStatePtr),
    ORMEL_INTERNAL_CALL(GUIStyle, GetRectOffsetPtr),
    ORMEL_INTERNAL_CALL(GUIStyle, AssignRectOffset),
    ORMEL_INTERNAL_CALL(GUIStyle, get_imagePosition),
    ORMEL_INTERNAL_CALL(GUIStyle, set_alignment),
    ORMEL_INTERNAL_CALL(GUIStyle, get_wordWrap),
    ORMEL_INTERNAL_CALL(GUIStyle, set_wordWrap),
    ORMEL_INTERNAL_CALL(GUIStyle, INTERNAL_set_contentOffset),
    ORMEL_INTERNAL_CALL(GUIStyle, get_fixedWidth),
    ORMEL_INTERNAL_CALL(GUIStyle, set_fixedWidth),
    ORMEL_INTERNAL_CALL(GUIStyle, get_fixedHeight),
    ORMEL_INTERNAL_CALL(GUIStyle, set_fixedHeight),
    ORMEL_INTERNAL_CALL(GUIStyle, get_stretchWidth),
    ORMEL_INTERNAL_CALL(GUIStyle, set_stretchWidth),
    ORMEL_INTERNAL_CALL(GUIStyle, get_stretchHeight),
    ORMEL_INTERNAL_CALL(GUIStyle, set_stretchHeight),
    ORMEL_INTERNAL_CALL(GUIStyle, set_fontSize),
    ORMEL_INTERNAL_CALL(GUIStyle, set_fontStyle),
    ORMEL_INTERNAL_CALL(GUIStyle, SetFontInternal),
    ORMEL_INTERNAL_CALL(GUIStyle, GetFontInternal),
    ORMEL_INTERNAL_CALL(GUIStyle, Internal_GetLineHeight),
    ORMEL_INTERNAL_CALL(GUIStyle, Internal_Draw),
    ORMEL_INTERNAL_CALL(GUIStyle, INTERNAL_CALL_Internal_Draw2),
    ORMEL_INTERNAL_CALL(GUIStyle, INTERNAL_CALL_Internal_GetCursorPixelPosition),
    ORMEL_INTERNAL_CALL(GUIStyle, Internal_CalcSize),
    ORMEL_INTERNAL_CALL(GUIStyle, Internal_CalcHeight),
    ORMEL_INTERNAL_CALL(GUIStyle, Internal_CalcMinMaxWidth),
    ORMEL_INTERNAL_CALL(GUIStyle, SetDefaultFont),
    ORMEL_INTERNAL_CALL(GUIStyleState, SetBackgroundInternal),
    ORMEL_INTERNAL_CALL(GUIStyleState, GetBackgroundInternal),
    ORMEL_INTERNAL_CALL(GUIStyleState, INTERNAL_get_textColor),
    ORMEL_INTERNAL_CALL(GUIStyleState, INTERNAL_set_textColor),
    ORMEL_INTERNAL_CALL(RectOffset, get_left),
    ORMEL_INTERNAL_CALL(RectOffset, set_left),
    ORMEL_INTERNAL_CALL(RectOffset, get_right),
    ORMEL_INTERNAL_CALL(RectOffset, set_right),
    ORMEL_INTERNAL_CALL(RectOffset, get_top),
    ORMEL_INTERNAL_CALL(RectOffset, set_top),
    ORMEL_INTERNAL_CALL(RectOffset, get_bottom),
    ORMEL_INTERNAL_CALL(RectOffset, set_bottom),
    ORMEL_INTERNAL_CALL(RectOffset, get_horizontal),
    ORMEL_INTERNAL_CALL(RectOffset, get_vertical),
    ORMEL_INTERNAL_CALL(RectOffset, INTERNAL_CALL_Add),
    ORMEL_INTERNAL_CALL(RectOffset, INTERNAL_CALL_Remove),
    ORMEL_INTERNAL_CALL(GUI, get_blendMaterial),
    ORMEL_INTERNAL_CALL(GUI, get_blitMaterial),
    ORMEL_INTERNAL_CALL(GUI, INTERNAL_CALL_DoLabel),
    ORMEL_INTERNAL_CALL(GUI, INTERNAL_CALL_DoButton),
    ORMEL_INTERNAL_CALL(GUI, INTERNAL_CALL_DoToggle),
    ORMEL_INTERNAL_CALL(GUI, INTERNAL_CALL_DoWindow),
    ORMEL_INTERNAL_CALL(GUI, INTERNAL_CALL_DragWindow),
    ORMEL_INTERNAL_CALL(GUI, FocusWindow),
    ORMEL_INTERNAL_CALL(GUILayoutUtility, INTERNAL_CALL_Internal_MoveWindow),
    ORMEL_INTERNAL_CALL(GUILayoutUtility, Internal_GetWindowRect),
    ORMEL_INTERNAL_CALL(GUIUtility, Internal_GetDefaultSkin),
};
// Stands inside the namespace because it refers to the table by its plain name.
ORMEL_HAND_IN_INTERNAL_CALLS(kGUIStyleInternalCalls);
} // namespace guistylebindings
