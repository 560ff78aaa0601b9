#pragma once
// OrmelEngine.UI.Slider and Scrollbar: the two value controls that lay out a fill or handle
// rectangle purely through its anchors inside its parent. A slider keeps a value between a
// minimum and a maximum (optionally whole numbers): a press beside the handle jumps to the
// pointer, a press on the handle keeps the value and the drag keeps the grab offset. A scroll
// bar keeps a value in [0, 1] optionally snapped to steps and a handle size: dragging moves the
// handle, holding the pointer beside it pages by the size each frame until the handle reaches
// the pointer. Both take move input along their own axis while automatic navigation has nothing
// there to give it to.
#include <cstdint>

#include "scriptapi/Events/OrmelEvent.h"
#include "scriptapi/ui/Selectable.h"

namespace OrmelEngine::UI
{
struct Image;

// The four directions the two controls share, and what follows from them.
enum class SliderDirection : int32_t
{
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
};
enum class SliderAxis : int32_t
{
    Horizontal = 0,
    Vertical = 1
};

struct ValueEvent : Events::OrmelEventOf<float>
{
    void ctor() { OrmelEventOf<float>::ctor(); }
    BREVIX_CLASS(ValueEvent)
};

struct Slider : Selectable
{
    using Direction = SliderDirection;
    using Axis = SliderAxis;
    using SliderEvent = ValueEvent;

    RectTransform* m_FillRect;
    RectTransform* m_HandleRect;
    Direction m_Direction;
    float m_MinValue;
    float m_MaxValue;
    bool m_WholeNumbers;
    float m_Value;
    SliderEvent* m_OnValueChanged;
    Image* m_FillImage;
    Transform* m_FillTransform;
    RectTransform* m_FillContainerRect;
    Transform* m_HandleTransform;
    RectTransform* m_HandleContainerRect;
    Vector2 m_Offset;
    DrivenRectTransformTracker m_Tracker;

    void ctor();
    RectTransform* get_fillRect() { return m_FillRect; }
    void set_fillRect(RectTransform* value);
    RectTransform* get_handleRect() { return m_HandleRect; }
    void set_handleRect(RectTransform* value);
    Direction get_direction() { return m_Direction; }
    void set_direction(Direction value);
    float get_minValue() { return m_MinValue; }
    void set_minValue(float value);
    float get_maxValue() { return m_MaxValue; }
    void set_maxValue(float value);
    bool get_wholeNumbers() { return m_WholeNumbers; }
    void set_wholeNumbers(bool value);
    float get_value();
    void set_value(float value) { Set(value, true); }
    float get_normalizedValue();
    void set_normalizedValue(float value);
    SliderEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(SliderEvent* value) { m_OnValueChanged = value; }
    Axis get_axis();
    bool get_reverseValue();
    float get_stepSize();

    void Set(float input) { Set(input, true); }
    void Set(float input, bool sendCallback);
    void SetDirection(Direction direction, bool includeRectLayouts);
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(EventSystems::PointerEventData* eventData, Camera* cam);
    bool MayDrag(EventSystems::PointerEventData* eventData);

    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange();
    void OnPointerDown(EventSystems::PointerEventData* eventData);
    void OnMove(EventSystems::AxisEventData* eventData);
    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();
    // Virtual, after Selectable's.
    void Rebuild(CanvasUpdate) {}
    void OnDrag(EventSystems::PointerEventData* eventData);
    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData);
    BREVIX_CLASS(Slider)
};

struct Scrollbar : Selectable
{
    using Direction = SliderDirection;
    using Axis = SliderAxis;
    using ScrollEvent = ValueEvent;

    RectTransform* m_HandleRect;
    Direction m_Direction;
    float m_Value;
    float m_Size;
    int32_t m_NumberOfSteps;
    ScrollEvent* m_OnValueChanged;
    RectTransform* m_ContainerRect;
    Vector2 m_Offset;
    DrivenRectTransformTracker m_Tracker;
    Coroutine* m_PointerDownRepeat;
    bool m_IsPointerDownAndNotDragging;

    void ctor();
    RectTransform* get_handleRect() { return m_HandleRect; }
    void set_handleRect(RectTransform* value);
    Direction get_direction() { return m_Direction; }
    void set_direction(Direction value);
    float get_value();
    void set_value(float value) { Set(value, true); }
    float get_size() { return m_Size; }
    void set_size(float value);
    int32_t get_numberOfSteps() { return m_NumberOfSteps; }
    void set_numberOfSteps(int32_t value);
    ScrollEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(ScrollEvent* value) { m_OnValueChanged = value; }
    Axis get_axis();
    bool get_reverseValue();
    float get_stepSize();

    void Set(float input) { Set(input, true); }
    void Set(float input, bool sendCallback);
    void SetDirection(Direction direction, bool includeRectLayouts);
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(EventSystems::PointerEventData* eventData);
    bool MayDrag(EventSystems::PointerEventData* eventData);
    brevix::IEnumerator* ClickRepeat(EventSystems::PointerEventData* eventData);

    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange();
    void OnPointerDown(EventSystems::PointerEventData* eventData);
    void OnPointerUp(EventSystems::PointerEventData* eventData);
    void OnMove(EventSystems::AxisEventData* eventData);
    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();
    // Virtual, after Selectable's.
    void Rebuild(CanvasUpdate) {}
    void OnBeginDrag(EventSystems::PointerEventData* eventData);
    void OnDrag(EventSystems::PointerEventData* eventData);
    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData);
    BREVIX_CLASS(Scrollbar)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::SliderDirection)
BREVIX_ENUM_DECL(OrmelEngine::UI::SliderAxis)
