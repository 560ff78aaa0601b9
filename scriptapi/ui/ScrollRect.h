#pragma once
// OrmelEngine.UI.ScrollRect scrolls a content rectangle inside a view: the pointer drags the
// content, the wheel moves it, released content slides on with inertia that decays by the
// deceleration rate each second, and content beyond the view's edges springs back (elastic), is
// held at the edge (clamped) or goes anywhere (unrestricted). Optional scroll bars show and set
// the normalised position. Everything works on the content's anchored position and on bounds
// measured in the view's local space; content smaller than the view is padded to it, growing
// away from its pivot.
#include <cstdint>

#include "scriptapi/Math/Bounds.h"
#include "scriptapi/ui/Slider.h"

namespace OrmelEngine::UI
{
struct ScrollRect : EventSystems::UIBehaviour
{
    enum class MovementType : int32_t
    {
        Unrestricted = 0,
        Elastic = 1,
        Clamped = 2
    };
    struct ScrollRectEvent : Events::OrmelEventOf<Vector2>
    {
        void ctor() { OrmelEventOf<Vector2>::ctor(); }
        BREVIX_CLASS(ScrollRectEvent)
    };

    RectTransform* m_Content;
    bool m_Horizontal;
    bool m_Vertical;
    MovementType m_MovementType;
    float m_Elasticity;
    bool m_Inertia;
    float m_DecelerationRate;
    float m_ScrollSensitivity;
    Scrollbar* m_HorizontalScrollbar;
    Scrollbar* m_VerticalScrollbar;
    ScrollRectEvent* m_OnValueChanged;
    Vector2 m_PointerStartLocalCursor;
    Vector2 m_ContentStartPosition;
    RectTransform* m_ViewRect;
    Bounds m_ContentBounds;
    Bounds m_ViewBounds;
    Vector2 m_Velocity;
    bool m_Dragging;
    Vector2 m_PrevPosition;
    Bounds m_PrevContentBounds;
    Bounds m_PrevViewBounds;
    bool m_HasRebuiltLayout;
    brevix::Array<Vector3>* m_Corners;

    void ctor();
    RectTransform* get_content() { return m_Content; }
    void set_content(RectTransform* value) { m_Content = value; }
    bool get_horizontal() { return m_Horizontal; }
    void set_horizontal(bool value) { m_Horizontal = value; }
    bool get_vertical() { return m_Vertical; }
    void set_vertical(bool value) { m_Vertical = value; }
    MovementType get_movementType() { return m_MovementType; }
    void set_movementType(MovementType value) { m_MovementType = value; }
    float get_elasticity() { return m_Elasticity; }
    void set_elasticity(float value) { m_Elasticity = value; }
    bool get_inertia() { return m_Inertia; }
    void set_inertia(bool value) { m_Inertia = value; }
    float get_decelerationRate() { return m_DecelerationRate; }
    void set_decelerationRate(float value) { m_DecelerationRate = value; }
    float get_scrollSensitivity() { return m_ScrollSensitivity; }
    void set_scrollSensitivity(float value) { m_ScrollSensitivity = value; }
    Scrollbar* get_horizontalScrollbar() { return m_HorizontalScrollbar; }
    void set_horizontalScrollbar(Scrollbar* value);
    Scrollbar* get_verticalScrollbar() { return m_VerticalScrollbar; }
    void set_verticalScrollbar(Scrollbar* value);
    ScrollRectEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(ScrollRectEvent* value) { m_OnValueChanged = value; }
    Vector2 get_velocity() { return m_Velocity; }
    void set_velocity(Vector2 value) { m_Velocity = value; }
    RectTransform* get_viewRect();
    Vector2 get_normalizedPosition();
    void set_normalizedPosition(Vector2 value);
    float get_horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float get_verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    void SetNormalizedPosition(float value, int32_t axis);

    bool IsActive();
    void OnEnable();
    void OnDisable();
    void EnsureLayoutHasRebuilt();
    void UpdateBounds();
    Bounds GetBounds();
    Vector2 CalculateOffset(Vector2 delta);
    static float RubberDelta(float overStretching, float viewSize);
    void UpdatePrevData();
    void UpdateScrollbars(Vector2 offset);

    // Virtual, in slot order.
    void Rebuild(CanvasUpdate executing);
    void StopMovement() { m_Velocity = Vector2{0.0f, 0.0f}; }
    void OnScroll(EventSystems::PointerEventData* data);
    void OnInitializePotentialDrag(EventSystems::PointerEventData*) { m_Velocity = Vector2{0.0f, 0.0f}; }
    void OnBeginDrag(EventSystems::PointerEventData* eventData);
    void OnEndDrag(EventSystems::PointerEventData* eventData);
    void OnDrag(EventSystems::PointerEventData* eventData);
    void SetContentAnchoredPosition(Vector2 position);
    void LateUpdate();

    void CallSetContentAnchoredPosition(Vector2 position);
    BREVIX_CLASS(ScrollRect)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::ScrollRect::MovementType)
