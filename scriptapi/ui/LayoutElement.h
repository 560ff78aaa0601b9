#pragma once
// OrmelEngine.UI.LayoutElement states sizes that override what the other layout elements of its
// game object report (priority 1; a negative value states nothing), or takes the object out of
// its parent group's layout. A real change queues the layout of its rect transform.
#include <cstdint>

#include "scriptapi/ui/LayoutRebuilder.h"
#include "scriptapi/ui/eventsystems/UIBehaviour.h"

namespace OrmelEngine::UI
{
struct LayoutElement : EventSystems::UIBehaviour
{
    bool m_IgnoreLayout;
    float m_MinWidth;
    float m_MinHeight;
    float m_PreferredWidth;
    float m_PreferredHeight;
    float m_FlexibleWidth;
    float m_FlexibleHeight;

    void ctor();
    bool get_ignoreLayout() { return m_IgnoreLayout; }
    void set_ignoreLayout(bool value);
    void CalculateLayoutInputHorizontal() {}
    void CalculateLayoutInputVertical() {}
#define ORMEL_LAYOUT_ELEMENT_SIZE(Name, Field) \
    float get_##Name() { return Field; }       \
    void set_##Name(float value);
    ORMEL_LAYOUT_ELEMENT_SIZE(minWidth, m_MinWidth)
    ORMEL_LAYOUT_ELEMENT_SIZE(minHeight, m_MinHeight)
    ORMEL_LAYOUT_ELEMENT_SIZE(preferredWidth, m_PreferredWidth)
    ORMEL_LAYOUT_ELEMENT_SIZE(preferredHeight, m_PreferredHeight)
    ORMEL_LAYOUT_ELEMENT_SIZE(flexibleWidth, m_FlexibleWidth)
    ORMEL_LAYOUT_ELEMENT_SIZE(flexibleHeight, m_FlexibleHeight)
#undef ORMEL_LAYOUT_ELEMENT_SIZE
    int32_t get_layoutPriority() { return 1; }

    void OnEnable() { SetDirty(); }
    void OnDisable() { SetDirty(); }
    void OnTransformParentChanged() { SetDirty(); }
    void OnBeforeTransformParentChanged() { SetDirty(); }
    void OnDidApplyAnimationProperties() { SetDirty(); }
    void SetDirty();
    BREVIX_CLASS(LayoutElement)
};
} // namespace OrmelEngine::UI
