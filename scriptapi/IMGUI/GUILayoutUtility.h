#pragma once
// OrmelEngine.GUILayoutUtility: the automatic layout's entry points that the OnGUI frame calls.
// Until the layout's entries and groups exist these keep no tree: selecting a behaviour's cache,
// beginning and laying out do nothing, so an OnGUI with layout runs as one without.
#include <cstdint>

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
struct GUILayoutUtility : brevix::Object
{
    static void SelectIDList(int32_t instanceID, bool isWindow);
    static void Begin(int32_t instanceID);
    static void Layout();
    static void LayoutFromEditorWindow();
    BREVIX_CLASS(GUILayoutUtility)
};
} // namespace OrmelEngine
