#pragma once
// OrmelEngine.UI.AspectRatioFitter keeps its own rect transform at a width-to-height ratio: the
// width sets the height, the height the width, or the rect is stretched over its parent and
// sized to fit inside it or to envelop it. It works at once, whenever its settings or its rect
// change, not through the rebuilder. A ratio that is not a positive finite number leaves the
// rect as it is (dividing by it would give the rect an infinite or negative size).
#include <cstdint>

#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/ui/LayoutRebuilder.h"
#include "scriptapi/ui/eventsystems/UIBehaviour.h"

namespace OrmelEngine::UI
{
struct AspectRatioFitter : EventSystems::UIBehaviour
{
    enum class AspectMode : int32_t
    {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };
    // Anchors, anchored position and size delta on both axes.
    static constexpr int32_t kDrivenStretchProperties = 16134;
    static constexpr int32_t kDrivenSizeDeltaX = 4096;
    static constexpr int32_t kDrivenSizeDeltaY = 8192;

    AspectMode m_AspectMode;
    float m_AspectRatio;
    RectTransform* m_Rect;
    DrivenRectTransformTracker m_Tracker;

    void ctor();
    AspectMode get_aspectMode() { return m_AspectMode; }
    void set_aspectMode(AspectMode value);
    float get_aspectRatio() { return m_AspectRatio; }
    void set_aspectRatio(float value);
    RectTransform* get_rectTransform();

    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange() { UpdateRect(); }
    // Virtual, in slot order; the fitter does its work outside the rebuilder's passes.
    void SetLayoutHorizontal() {}
    void SetLayoutVertical() {}
    void SetDirty();
    void UpdateRect();
    Vector2 GetParentSize();
    float GetSizeDeltaToProduceSize(float size, int32_t axis);
    BREVIX_CLASS(AspectRatioFitter)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::AspectRatioFitter::AspectMode)
