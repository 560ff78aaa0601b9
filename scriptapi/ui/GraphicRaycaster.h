#pragma once
// OrmelEngine.UI.GraphicRaycaster: the raycaster on a canvas. It tests every graphic registered
// for the canvas against the pointer (the rectangle first, then the graphic's raycast filters),
// orders the hits front-most first, optionally drops graphics facing away from the viewer and
// hits lying behind 3D or 2D physics objects, and appends one result per surviving graphic.
// The graphic lists are reused by every cast.
#include <cstdint>

#include "scriptapi/Core/LayerMask.h"
#include "scriptapi/ui/Graphic.h"
#include "scriptapi/ui/eventsystems/Raycasters.h"

namespace OrmelEngine::UI
{
struct GraphicRaycaster : EventSystems::BaseRaycaster
{
    enum class BlockingObjects : int32_t
    {
        None = 0,
        TwoD = 1,
        ThreeD = 2,
        All = 3
    };
    static constexpr int32_t kNoEventMaskSet = -1;

    bool m_IgnoreReversedGraphics;
    BlockingObjects m_BlockingObjects;
    LayerMask m_BlockingMask;
    Canvas* m_Canvas;
    brevix::List<Graphic*>* m_RaycastResults;

    static brevix::List<Graphic*>* s_SortedGraphics;
    // The graphic cast's scratch: each graphic's renderer and rect transform, and the native
    // answers for them; the arrays hold those of the list last cast while it does not change
    // (its identity, version and count).
    static brevix::Array<CanvasRenderer*>* s_CastRenderers;
    static brevix::Array<RectTransform*>* s_CastRects;
    static brevix::Array<int32_t>* s_CastAnswers;
    static brevix::List<Graphic*>* s_CastList;
    static int32_t s_CastListVersion;
    static int32_t s_CastCount;

    void ctor();
    bool get_ignoreReversedGraphics() { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    BlockingObjects get_blockingObjects() { return m_BlockingObjects; }
    void set_blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }
    Canvas* get_canvas();

    void Raycast(EventSystems::PointerEventData* eventData, EventSystems::RaycastResultList* resultAppendList);
    Camera* get_eventCamera();
    int32_t get_sortOrderPriority();
    int32_t get_renderOrderPriority();

    // The graphics of the canvas under the point, front-most first.
    static void Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, brevix::List<Graphic*>* results);
    BREVIX_CLASS(GraphicRaycaster)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::GraphicRaycaster::BlockingObjects)
