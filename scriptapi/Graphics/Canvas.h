#pragma once
// OrmelEngine.Canvas: the script handle of a native canvas. Its settings are read from (and the
// scale factor and reference pixels per unit written to) the root canvas through bindings, its
// own sorting order read and written; the
// static willRenderCanvases event is raised by the canvas manager once a frame before canvases
// draw, and at once by ForceUpdateCanvases.
#include <cstdint>

#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Camera;
struct Material;

enum class RenderMode : int32_t
{
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2
};

struct Canvas : Behaviour
{
    struct WillRenderCanvases : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(WillRenderCanvases)
    };
    static WillRenderCanvases* willRenderCanvases;

    RenderMode get_renderMode();
    bool get_isRootCanvas();
    // Null when the root canvas has no camera.
    Camera* get_worldCamera();
    float get_scaleFactor();
    void set_scaleFactor(float value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    bool get_pixelPerfect();
    // pixelPerfect and referencePixelsPerUnit in one call: what a graphic's mesh reads.
    static void Internal_GetPixelSettings(Canvas* canvas, bool& pixelPerfect, float& referencePixelsPerUnit);
    int32_t get_renderOrder();
    int32_t get_sortingOrder();
    // Kept in 16 bits; a change re-sorts the canvases it sorts among.
    void set_sortingOrder(int32_t value);
    int32_t get_sortingLayerID();
    static Material* GetDefaultCanvasMaterial();
    static Material* GetDefaultCanvasTextMaterial();

    // The subscribers in the order they were added; one that raises ends the call and the
    // exception goes on to the caller.
    static void SendWillRenderCanvases();
    static void ForceUpdateCanvases();
    static void add_willRenderCanvases(WillRenderCanvases* value);
    static void remove_willRenderCanvases(WillRenderCanvases* value);
    BREVIX_CLASS(Canvas)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::RenderMode)
