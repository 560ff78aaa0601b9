// The internal calls of the immediate-mode GUI's native core: OrmelEngine.GUI's colours, flags,
// control names and focus, OrmelEngine.GUIUtility's control identifiers, hot and keyboard
// controls, mouse-used flag, GUI depth and the copy buffer, and OrmelEngine.GUIClip's stack and
// matrix. They act on the one GUI state and its current event. Boolean setters store 1 for any
// true value. The tooltip, the editor-window repaint and the GUI exit have nothing to do in the
// player; page scroll bars are always used. The copy buffer is the engine's own text: nothing
// reaches the desktop's clipboard.

#include <string>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Misc/SystemCopyBuffer.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// The bindings below that touch GUI state come through here on each call instead of keeping a
// pointer of their own. It returns a reference, so an assignment through it changes the GUI state
// itself and not a copy.
GUIState& IMGUIBindingState()
{
    return GetGUIState();
}

// The colour comes back through the reference argument, which is overwritten whatever it held. The
// three colour setters take the same non-const reference but only read it.
void GUI_INTERNAL_get_color(ColorRGBAf& value)
{
    value = IMGUIBindingState().color;
}

void GUI_INTERNAL_set_color(ColorRGBAf& value)
{
    IMGUIBindingState().color = value;
}

void GUI_INTERNAL_set_backgroundColor(ColorRGBAf& value)
{
    IMGUIBindingState().backgroundColor = value;
}

void GUI_INTERNAL_set_contentColor(ColorRGBAf& value)
{
    IMGUIBindingState().contentColor = value;
}

bool GUI_get_changed()
{
    // The flag is a number in the state, and any value other than 0 reads as true. The enabled and
    // mouse-used flags are read the same way.
    return IMGUIBindingState().changed != 0;
}

void GUI_set_changed(bool value)
{
    IMGUIBindingState().changed = value ? 1 : 0;
}

bool GUI_get_enabled()
{
    return IMGUIBindingState().enabled != 0;
}

void GUI_set_enabled(bool value)
{
    IMGUIBindingState().enabled = value ? 1 : 0;
}

void GUI_Internal_SetTooltip(ScriptingString*) {}

bool GUI_get_usePageScrollbars()
{
    return true;
}

void GUI_InternalRepaintEditorWindow() {}

void GUIUtility_Internal_ExitGUI() {}

ScriptingString* GUIUtility_get_systemCopyBuffer()
{
    // The text is wrapped in a new script string on each call, so two reads in a row do not share
    // one object.
    return NewScriptString(GetSystemCopyBuffer());
}

void GUIUtility_set_systemCopyBuffer(ScriptingString* value)
{
    SetSystemCopyBuffer(ScriptStringToUtf8(value));
}

void GUI_SetNextControlName(ScriptingString* name)
{
    // The UTF-8 text is a temporary that lives until the end of this statement, so the pointer is
    // good only during the call. As a C string it also ends at the first zero character in the
    // name. FocusControl passes its name the same way, so both sides see a name cut alike.
    IMGUIBindingState().SetNextControlName(ScriptStringToUtf8(name).c_str());
}

void GUI_FocusControl(ScriptingString* name)
{
    IMGUIBindingState().FocusControl(ScriptStringToUtf8(name).c_str());
}

int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus)
{
    return IMGUIBindingState().GetControlID(hint, focus);
}

// Takes its identifier from the same GetControlID as the binding above, through the overload that
// also receives the control's rectangle.
int32_t GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focus, Rectf& rect)
{
    return IMGUIBindingState().GetControlID(hint, focus, rect);
}

int32_t GUIUtility_Internal_GetHotControl()
{
    // The hot control sits behind the state's eternal pointer, while the keyboard control is a
    // field of the state itself. The setter must write to the same place, or the two would
    // disagree.
    return IMGUIBindingState().eternal->hotControl;
}

void GUIUtility_Internal_SetHotControl(int32_t value)
{
    IMGUIBindingState().eternal->hotControl = value;
}

int32_t GUIUtility_get_keyboardControl()
{
    return IMGUIBindingState().keyboardControl;
}

void GUIUtility_set_keyboardControl(int32_t value)
{
    IMGUIBindingState().keyboardControl = value;
}

bool GUIUtility_get_mouseUsed()
{
    return IMGUIBindingState().mouseUsed != 0;
}

void GUIUtility_set_mouseUsed(bool value)
{
    IMGUIBindingState().mouseUsed = value ? 1 : 0;
}

int32_t GUIUtility_Internal_GetGUIDepth()
{
    return IMGUIBindingState().guiDepth;
}

void GUIClip_INTERNAL_CALL_Push(Rectf& screenRect, Vector2f& scrollOffset, Vector2f& renderOffset, bool resetOffset)
{
    GUIState& state = IMGUIBindingState();
    // The clip stack works against the current event, which is dereferenced here, so an event must
    // be current when a script pushes. Pop and SetMatrix have the same precondition.
    state.clip.Push(*state.GetCurrentEvent(), screenRect, scrollOffset, renderOffset, resetOffset);
}

void GUIClip_Pop()
{
    GUIState& state = IMGUIBindingState();
    state.clip.Pop(*state.GetCurrentEvent());
}

void GUIClip_INTERNAL_CALL_Unclip_Vector2(Vector2f& point)
{
    // The point is both input and output: it is read as the argument and then overwritten with the
    // unclipped result. No event is involved.
    point = IMGUIBindingState().clip.Unclip(point);
}

Matrix4x4f GUIClip_GetMatrix()
{
    return IMGUIBindingState().clip.GetMatrix();
}

void GUIClip_INTERNAL_CALL_SetMatrix(Matrix4x4f& matrix)
{
    GUIState& state = IMGUIBindingState();
    // Setting the matrix hands the current event to the clip as well, unlike GetMatrix, which only
    // reads.
    state.clip.SetMatrix(*state.GetCurrentEvent(), matrix);
}

// Each row gives a script class and a method, and the function above is named by joining the two
// with an underscore: GUI and get_changed stand for GUI_get_changed. A new binding needs both the
// function and its row here.
const InternalCallRegistration kIMGUIInternalCalls[] = {
    ORMEL_INTERNAL_CALL(GUI, INTERNAL_get_color),
    ORMEL_INTERNAL_CALL(GUI, INTERNAL_set_color),
    ORMEL_INTERNAL_CALL(GUI, INTERNAL_set_backgroundColor),
    ORMEL_INTERNAL_CALL(GUI, INTERNAL_set_contentColor),
    ORMEL_INTERNAL_CALL(GUI, get_changed),
    ORMEL_INTERNAL_CALL(GUI, set_changed),
    ORMEL_INTERNAL_CALL(GUI, get_enabled),
    ORMEL_INTERNAL_CALL(GUI, set_enabled),
    ORMEL_INTERNAL_CALL(GUI, Internal_SetTooltip),
    ORMEL_INTERNAL_CALL(GUI, get_usePageScrollbars),
    ORMEL_INTERNAL_CALL(GUI, InternalRepaintEditorWindow),
    ORMEL_INTERNAL_CALL(GUIUtility, Internal_ExitGUI),
    ORMEL_INTERNAL_CALL(GUIUtility, get_systemCopyBuffer),
    ORMEL_INTERNAL_CALL(GUIUtility, set_systemCopyBuffer),
    ORMEL_INTERNAL_CALL(GUI, SetNextControlName),
    ORMEL_INTERNAL_CALL(GUI, FocusControl),
    ORMEL_INTERNAL_CALL(GUIUtility, GetControlID),
    ORMEL_INTERNAL_CALL(GUIUtility, INTERNAL_CALL_Internal_GetNextControlID2),
    ORMEL_INTERNAL_CALL(GUIUtility, Internal_GetHotControl),
    ORMEL_INTERNAL_CALL(GUIUtility, Internal_SetHotControl),
    ORMEL_INTERNAL_CALL(GUIUtility, get_keyboardControl),
    ORMEL_INTERNAL_CALL(GUIUtility, set_keyboardControl),
    ORMEL_INTERNAL_CALL(GUIUtility, get_mouseUsed),
    ORMEL_INTERNAL_CALL(GUIUtility, set_mouseUsed),
    ORMEL_INTERNAL_CALL(GUIUtility, Internal_GetGUIDepth),
    ORMEL_INTERNAL_CALL(GUIClip, INTERNAL_CALL_Push),
    ORMEL_INTERNAL_CALL(GUIClip, Pop),
    ORMEL_INTERNAL_CALL(GUIClip, INTERNAL_CALL_Unclip_Vector2),
    ORMEL_INTERNAL_CALL(GUIClip, GetMatrix),
    ORMEL_INTERNAL_CALL(GUIClip, INTERNAL_CALL_SetMatrix),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kIMGUIInternalCalls);
} // namespace
