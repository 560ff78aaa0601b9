#pragma once
// OrmelEngine.UI.ContentSizeFitter sizes its own rect transform, on each axis it is told to, to
// the minimum or preferred size that the layout elements of its game object report (for a
// layout group there, the totals over its children). It acts in the rebuilder's Layout stage,
// before any group on the same object places the children.
#include <cstdint>

#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/ui/LayoutRebuilder.h"
#include "scriptapi/ui/eventsystems/UIBehaviour.h"

namespace OrmelEngine::UI
{
struct ContentSizeFitter : EventSystems::UIBehaviour
{
    enum class FitMode : int32_t
    {
        Unconstrained = 0,
        MinSize = 1,
        PreferredSize = 2
    };

    FitMode m_HorizontalFit;
    FitMode m_VerticalFit;
    RectTransform* m_Rect;
    DrivenRectTransformTracker m_Tracker;

    void ctor();
    FitMode get_horizontalFit() { return m_HorizontalFit; }
    void set_horizontalFit(FitMode value);
    FitMode get_verticalFit() { return m_VerticalFit; }
    void set_verticalFit(FitMode value);
    RectTransform* get_rectTransform();

    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange() { SetDirty(); }
    // Virtual, in slot order.
    void SetLayoutHorizontal();
    void SetLayoutVertical();
    void SetDirty();
    void HandleSelfFittingAlongAxis(int32_t axis);
    BREVIX_CLASS(ContentSizeFitter)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::ContentSizeFitter::FitMode)
