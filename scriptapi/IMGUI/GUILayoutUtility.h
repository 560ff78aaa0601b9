#pragma once
// OrmelEngine.GUILayoutUtility: the automatic layout's two passes over the same calls. In the
// Layout event every request appends an entry to the innermost open group (and answers a dummy
// rectangle) and every group call opens a new group; Layout then settles every width before any
// height. Later events walk the same tree in the same order. One cache per behaviour (by instance
// identifier) and one per window (by window identifier), kept for the process; `current` holds
// the references of the cache in use, with the innermost open group as its topLevel.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Core/GenericStack.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUILayoutEntry.h"
#include "scriptapi/IMGUI/HeldFailure.h"

namespace OrmelEngine
{
struct LayoutCache : brevix::Object
{
    GUILayoutGroup* topLevel;
    OrmelEngineInternal::GenericStack* layoutGroups;
    GUILayoutGroup* windows;

    // A new root on the stack and a new windows group.
    void ctor();
    BREVIX_CLASS(LayoutCache)
};

struct GUI;

// Behind GUILayout.Window: runs the user's window function inside the window's own layout, so
// the layout moves and resizes the window to fit its contents.
struct LayoutedWindow : brevix::Object
{
    brevix::DelegateOf<void(int32_t)>* func;
    Rect screenRect;
    brevix::Array<GUILayoutOption*>* options;
    GUIStyle* style;

    void ctor(brevix::DelegateOf<void(int32_t)>* f, Rect _screenRect, GUIContent* _content,
              brevix::Array<GUILayoutOption*>* _options, GUIStyle* _style);
    void DoWindow(int32_t windowID);
    BREVIX_CLASS(LayoutedWindow)
};

struct GUILayoutUtility : brevix::Object
{
    static brevix::Dictionary<int32_t, LayoutCache*>* storedLayouts;
    static brevix::Dictionary<int32_t, LayoutCache*>* storedWindows;
    static LayoutCache* current;
    static Rect kDummyRect;
    static GUIStyle* s_SpaceStyle;
    static void cctor();
    static LayoutCache* Current();
    // The rectangle a request of a walk takes in the common case, without a call: the class is
    // ready, the current event has a record whose stored type is neither Layout nor Used (read
    // through the address the event keeps for it), and the innermost open group has a placed
    // rectangle left for its cursor. Null, having changed nothing, for anything else: the
    // request then goes the general way, which checks it all again and raises what is wrong.
    static const Rect* NextRectInWalk()
    {
        const EventType type = Event::CurrentStoredTypeOrLayout();
        if (type == EventType::Layout || type == EventType::Used || current == nullptr) [[unlikely]]
            return nullptr;
        GUILayoutGroup* group = current->topLevel;
        if (group == nullptr) [[unlikely]]
            return nullptr;
        return group->NextPlacedRect();
    }

    static LayoutCache* SelectIDList(int32_t instanceID, bool isWindow);
    static void Begin(int32_t instanceID);
    static void BeginWindow(int32_t windowID, GUIStyle* style, brevix::Array<GUILayoutOption*>* options);
    static void Layout();
    static void LayoutFromEditorWindow();
    static void LayoutFreeGroup(GUILayoutGroup* toplevel);
    static void LayoutSingleGroup(GUILayoutGroup* i);

    static Rect GetRect(GUIContent* content, GUIStyle* style, brevix::Array<GUILayoutOption*>* options);
    static Rect GetRect(float width, float height, GUIStyle* style, brevix::Array<GUILayoutOption*>* options)
    {
        const Rect* rect = NextRectInWalk();
        if (rect == nullptr) [[unlikely]]
        {
            rect = GetRectOutsideWalk(width, height, style, options);
            if (rect == nullptr) [[unlikely]]
                RaiseHeldFailure();
        }
        return *rect;
    }
    // GetRect's general way, out of line and cold, and noexcept with what it raised held (see
    // HeldFailure.h), so that a caller's loop of requests keeps its values in registers. Both
    // ways meet on the address of the answer, read once.
    [[gnu::cold, gnu::noinline]] static const Rect* GetRectOutsideWalk(float width, float height, GUIStyle* style,
                                                                     brevix::Array<GUILayoutOption*>* options) noexcept;
    static Rect DoGetRect(GUIContent* content, GUIStyle* style, brevix::Array<GUILayoutOption*>* options);
    static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                          brevix::Array<GUILayoutOption*>* options);
    // ArgumentException "GUILayout: Mismatched LayoutGroup.<event>" when the walk finds a control.
    static GUILayoutGroup* BeginLayoutGroup(GUIStyle* style, brevix::Array<GUILayoutOption*>* options,
                                            brevix::SystemType* layoutType);
    static void EndLayoutGroup();
    static GUILayoutGroup* BeginLayoutArea(GUIStyle* style, brevix::SystemType* layoutType);
    static void EndGroup(brevix::String* groupName) {}
    // ArgumentException "LayoutType needs to be of type GUILayoutGroup" for any other type.
    static GUILayoutGroup* CreateGUILayoutGroupInstanceOfType(brevix::SystemType* layoutType);
    static GUIStyle* get_spaceStyle();
    static Rect Internal_GetWindowRect(int32_t windowID);
    static void Internal_MoveWindow(int32_t windowID, Rect r);
    BREVIX_CLASS(GUILayoutUtility)
};
} // namespace OrmelEngine
