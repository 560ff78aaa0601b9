/*
 * Declares the event objects and the raycast hit as plain field holders with inline accessors that
 * neither check nor convert their values. The exception among the setters of the pointer event is
 * set_pointerPress, which also updates lastPress. Input modules fill and reuse these objects, so a
 * handler sees the current state of a shared object and not a snapshot. GameObject references
 * stored here can outlive the object they name, which is why the code tests them with the engine's
 * own equality.
 */
#pragma once
// The data every canvas UI event carries: BaseEventData (selection, submit, cancel),
// AxisEventData (navigation moves) and PointerEventData (everything a touch or a mouse button
// does, kept per pointer by the input modules so that it holds the gesture's history), and
// RaycastResult, one hit under a pointer.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/ui/eventsystems/UIBehaviour.h"

namespace OrmelEngine
{
struct Camera;
}

namespace OrmelEngine::EventSystems
{
// Forward declarations are enough, as only pointers to these types appear below; code that calls
// into them has to include their headers.
struct EventSystem;
struct BaseInputModule;
struct BaseRaycaster;

// The result of BaseInputModule::DetermineMoveDirection, with None for input inside the dead zone.
// The numbers are written out and the underlying type is fixed, so reordering the names does not
// change their values.
enum class MoveDirection : int32_t
{
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    None = 4
};

enum class EventHandle : int32_t
{
    Unused = 0,
    Used = 1
};

// Base of the event types, used directly where an event needs no further data. Its ctor is an
// ordinary method that Create calls after allocation, not a C++ constructor.
struct BaseEventData : brevix::Object
{
    EventSystem* m_EventSystem;
    // Set by Use and cleared by Reset. Cached event objects are Reset before a module hands them
    // out again, otherwise a used mark would leak into the next event.
    bool m_Used;

    void ctor(EventSystem* eventSystem);
    void Reset() { m_Used = false; }
    void Use() { m_Used = true; }
    bool get_used() { return m_Used; }
    BaseInputModule* get_currentInputModule();
    GameObject* get_selectedObject();
    void set_selectedObject(GameObject* value);
    static BaseEventData* Create(EventSystem* eventSystem);
    BREVIX_CLASS(BaseEventData)
};

struct AxisEventData : BaseEventData
{
    Vector2 m_MoveVector;
    MoveDirection m_MoveDir;

    void ctor(EventSystem* eventSystem);
    Vector2 get_moveVector() { return m_MoveVector; }
    void set_moveVector(Vector2 value) { m_MoveVector = value; }
    MoveDirection get_moveDir() { return m_MoveDir; }
    void set_moveDir(MoveDirection value) { m_MoveDir = value; }
    static AxisEventData* Create(EventSystem* eventSystem);
    BREVIX_CLASS(AxisEventData)
};

// Copied by value into lists and events. A copy keeps pointing at the same object and raycaster,
// so its validity can change after the copy was made.
struct RaycastResult
{
    GameObject* m_GameObject;
    // The raycaster that produced the hit; it supplies the event camera and the sort priorities.
    BaseRaycaster* module;
    // Nearer hits sort first, but only when layer, order and depth are all equal.
    float distance;
    // The last tie-break in the sort, where the lower value comes first.
    float index;
    int32_t depth;
    int32_t sortingLayer;
    int32_t sortingOrder;

    GameObject* get_gameObject() { return m_GameObject; }
    void set_gameObject(GameObject* value) { m_GameObject = value; }
    bool get_isValid();
    // Sorting layer and order stay as they are.
    void Clear();
    brevix::String* ToString();
    BREVIX_VALUETYPE(RaycastResult)
};

using RaycastResultList = brevix::List<RaycastResult>;

// Holds the state of one pointer. The press and raycast members are meant to be changed through
// their accessors, so that the previous press is kept.
struct PointerEventData : BaseEventData
{
    enum class InputButton : int32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2
    };

    GameObject* m_PointerPress;
    // The object that last received the hover; HandlePointerExitAndEnter compares against it and
    // updates it last.
    GameObject* m_PointerEnter;
    // Filled by set_pointerPress with the object that was pressed before the present one.
    GameObject* m_LastPress;
    GameObject* m_RawPointerPress;
    GameObject* m_PointerDrag;
    RaycastResult m_PointerCurrentRaycast;
    RaycastResult m_PointerPressRaycast;
    bool m_EligibleForClick;
    int32_t m_PointerId;
    Vector2 m_Position;
    Vector2 m_Delta;
    Vector2 m_PressPosition;
    Vector3 m_WorldPosition;
    Vector3 m_WorldNormal;
    float m_ClickTime;
    int32_t m_ClickCount;
    Vector2 m_ScrollDelta;
    bool m_UseDragThreshold;
    bool m_Dragging;
    InputButton m_Button;

    void ctor(EventSystem* eventSystem);
    static PointerEventData* Create(EventSystem* eventSystem);

    GameObject* get_pointerPress() { return m_PointerPress; }
    // A new value moves the old one into lastPress; the value already held changes nothing.
    void set_pointerPress(GameObject* value);
    GameObject* get_pointerEnter() { return m_PointerEnter; }
    void set_pointerEnter(GameObject* value) { m_PointerEnter = value; }
    GameObject* get_lastPress() { return m_LastPress; }
    void set_lastPress(GameObject* value) { m_LastPress = value; }
    GameObject* get_rawPointerPress() { return m_RawPointerPress; }
    void set_rawPointerPress(GameObject* value) { m_RawPointerPress = value; }
    GameObject* get_pointerDrag() { return m_PointerDrag; }
    void set_pointerDrag(GameObject* value) { m_PointerDrag = value; }
    // Returns a copy. Changing a field of the returned value leaves the event untouched; store the
    // edited copy with set_pointerCurrentRaycast.
    RaycastResult get_pointerCurrentRaycast() { return m_PointerCurrentRaycast; }
    void set_pointerCurrentRaycast(RaycastResult value) { m_PointerCurrentRaycast = value; }
    RaycastResult get_pointerPressRaycast() { return m_PointerPressRaycast; }
    void set_pointerPressRaycast(RaycastResult value) { m_PointerPressRaycast = value; }
    bool get_eligibleForClick() { return m_EligibleForClick; }
    void set_eligibleForClick(bool value) { m_EligibleForClick = value; }
    int32_t get_pointerId() { return m_PointerId; }
    void set_pointerId(int32_t value) { m_PointerId = value; }
    Vector2 get_position() { return m_Position; }
    void set_position(Vector2 value) { m_Position = value; }
    Vector2 get_delta() { return m_Delta; }
    void set_delta(Vector2 value) { m_Delta = value; }
    Vector2 get_pressPosition() { return m_PressPosition; }
    void set_pressPosition(Vector2 value) { m_PressPosition = value; }
    Vector3 get_worldPosition() { return m_WorldPosition; }
    void set_worldPosition(Vector3 value) { m_WorldPosition = value; }
    Vector3 get_worldNormal() { return m_WorldNormal; }
    void set_worldNormal(Vector3 value) { m_WorldNormal = value; }
    float get_clickTime() { return m_ClickTime; }
    void set_clickTime(float value) { m_ClickTime = value; }
    int32_t get_clickCount() { return m_ClickCount; }
    void set_clickCount(int32_t value) { m_ClickCount = value; }
    Vector2 get_scrollDelta() { return m_ScrollDelta; }
    void set_scrollDelta(Vector2 value) { m_ScrollDelta = value; }
    bool get_useDragThreshold() { return m_UseDragThreshold; }
    void set_useDragThreshold(bool value) { m_UseDragThreshold = value; }
    bool get_dragging() { return m_Dragging; }
    void set_dragging(bool value) { m_Dragging = value; }
    InputButton get_button() { return m_Button; }
    void set_button(InputButton value) { m_Button = value; }

    bool IsPointerMoving();
    bool IsScrolling();
    Camera* get_enterEventCamera();
    Camera* get_pressEventCamera();
    brevix::String* ToString();
    BREVIX_CLASS(PointerEventData)
};
} // namespace OrmelEngine::EventSystems

// These declarations sit outside the namespace, which is why the enum names are fully qualified.
BREVIX_ENUM_DECL(OrmelEngine::EventSystems::MoveDirection)
BREVIX_ENUM_DECL(OrmelEngine::EventSystems::EventHandle)
BREVIX_ENUM_DECL(OrmelEngine::EventSystems::PointerEventData::InputButton)
