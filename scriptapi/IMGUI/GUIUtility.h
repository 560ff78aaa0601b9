#pragma once
// The script side of every OnGUI call: OrmelEngine.GUIUtility opens and closes the frame around
// a behaviour's OnGUI (BeginGUI, EndGUI, EndGUIFromException, called by name by the native
// dispatch) and hands controls their identifiers, the hot and keyboard control, the mouse-used
// flag, the engine's copy buffer and per-control state objects. OrmelEngine.GUIClip forwards to
// the native clip stack. Everything is static and main-thread only; the state itself lives in
// the native GUI state.
#include <cstdint>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct GUISkin;

enum class FocusType : int32_t
{
    Native = 0,
    Keyboard = 1,
    Passive = 2
};

// Ends an OnGUI call early without an error: the frame closes and nothing is logged.
struct ExitGUIException : brevix::Exception
{
    void ctor();
    BREVIX_CLASS(ExitGUIException)
};

// One object per control identifier, kept for the process; an entry of another type is
// replaced by a new object of the type asked for.
struct GUIStateObjects : brevix::Object
{
    static brevix::Object* GetStateObject(brevix::SystemType* t, int32_t controlID);
    static void cctor();

    static brevix::Dictionary<int32_t, brevix::Object*>* s_StateCache;
    BREVIX_CLASS(GUIStateObjects)
};

struct GUIUtility : brevix::Object
{
    static int32_t s_SkinMode;
    static int32_t s_OriginalID;

    // Frame entries of the native dispatch.
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
    static void EndGUI(int32_t layoutType);
    static bool EndGUIFromException(brevix::Exception* exception);

    // ArgumentException "You can only call GUI functions from inside OnGUI." outside OnGUI.
    static void CheckOnGUI();
    static GUISkin* GetDefaultSkin();
    static GUISkin* Internal_GetDefaultSkin(int32_t skinMode);

    static int32_t GetControlID(int32_t hint, FocusType focus);
    static int32_t GetControlID(FocusType focus);
    static int32_t GetControlID(int32_t hint, FocusType focus, Rect position);
    static int32_t GetControlID(FocusType focus, Rect position);
    static int32_t Internal_GetNextControlID2(int32_t hint, FocusType focusType, Rect rect);

    static int32_t get_hotControl();
    static void set_hotControl(int32_t value);
    static int32_t Internal_GetHotControl();
    static void Internal_SetHotControl(int32_t value);
    static int32_t get_keyboardControl();
    static void set_keyboardControl(int32_t value);
    static bool get_mouseUsed();
    static void set_mouseUsed(bool value);
    // The engine's own text, never the device clipboard.
    static brevix::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(brevix::String* value);
    static int32_t Internal_GetGUIDepth();
    static void Internal_ExitGUI();

    static brevix::Object* GetStateObject(brevix::SystemType* t, int32_t controlID);
    // Rotates the GUI matrix by degrees about a point of the current clip.
    static void RotateAroundPivot(float angle, Vector2 pivotPoint);
    BREVIX_CLASS(GUIUtility)
};

struct GUIClip : brevix::Object
{
    static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset);
    static void Pop();
    static Matrix4x4 GetMatrix();
    static void SetMatrix(Matrix4x4 m);
    // From the current clip's coordinates to the screen's.
    static Vector2 Unclip(Vector2 pos);
    BREVIX_CLASS(GUIClip)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::FocusType)
