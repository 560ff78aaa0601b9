#pragma once
// OrmelEngine.UI.CanvasUpdateRegistry: where every canvas element that must be recomputed before
// the canvases draw is queued, and rebuilt once a frame when Canvas.willRenderCanvases is raised:
// first the layout queue in the stages Prelayout, Layout and PostLayout (parents before
// children), then the graphic queue in PreRender and LatePreRender, so that graphics rebuild
// against the frame's final layout. Both queues are indexed sets: an element is queued once
// however often it asks. The registry is made on first use and lives for the process.
//
// A rebuild that throws is logged against the element's transform and the pass goes on.
// Queueing for graphics during the graphic pass, and removing from a queue during its own pass,
// are refused with an error; null and destroyed elements never reach Rebuild.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/ui/IndexedSet.h"
#include "scriptapi/ui/UICommon.h"

namespace OrmelEngine::UI
{
enum class CanvasUpdate : int32_t
{
    Prelayout = 0,
    Layout = 1,
    PostLayout = 2,
    PreRender = 3,
    LatePreRender = 4,
    MaxUpdateValue = 5
};

// What the registry rebuilds: Rebuild(stage), transform, IsDestroyed(), called through the
// implementing class.
struct ICanvasElement : brevix::Object
{
    static void CallRebuild(ICanvasElement* element, CanvasUpdate executing);
    static Transform* CallTransform(ICanvasElement* element);
    static bool CallIsDestroyed(ICanvasElement* element);
    BREVIX_CLASS(ICanvasElement)
};

struct CanvasUpdateRegistry : brevix::Object
{
    using ElementSet = Collections::IndexedSet<ICanvasElement*>;

    static CanvasUpdateRegistry* s_Instance;
    bool m_PerformingLayoutUpdate;
    bool m_PerformingGraphicUpdate;
    ElementSet* m_LayoutRebuildQueue;
    ElementSet* m_GraphicRebuildQueue;

    void ctor();
    static CanvasUpdateRegistry* get_instance();

    static void RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static void RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();

    void InternalRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    void InternalRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    void InternalUnRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    void InternalUnRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    // The frame's pass, subscribed to Canvas.willRenderCanvases.
    void PerformUpdate();
    static bool ObjectValidForUpdate(ICanvasElement* element);
    // The parents walked up to the root; 0 for a null or destroyed transform.
    static int32_t ParentCount(Transform* child);
    static int32_t SortLayoutList(ICanvasElement* x, ICanvasElement* y);
    BREVIX_CLASS(CanvasUpdateRegistry)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::CanvasUpdate)
