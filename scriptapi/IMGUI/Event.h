#pragma once
// OrmelEngine.Event: the script view of one input event of the immediate-mode GUI. The event
// owns a native event record in m_Ptr, made by its constructor and freed by its finalizer,
// and reads every field through internal calls. type is the event's type as the GUI state
// shows it (mostly Ignore while the GUI is disabled); rawType the stored one. A field read
// on an event whose record is gone raises NullReferenceException "GetRef".
//
// The native dispatch makes one master event current (Internal_MakeMasterEventCurrent) and
// writes every event into its record before it calls OnGUI, so every script sees that one
// object through `current`, which is null before the first dispatch. Events compare by type
// and modifiers, then key events by key code and mouse events by position (the Vector2
// equality); other types only as the same object.
#include <cstdint>
#include <cstring>

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
enum class EventType : int32_t
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    Ignore = 11,
    Used = 12,
    ValidateCommand = 13,
    ExecuteCommand = 14,
    DragExited = 15
};

// Flags.
enum class EventModifiers : int32_t
{
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    Numeric = 16,
    CapsLock = 32,
    FunctionKey = 64
};

struct Event : brevix::Object
{
    void* m_Ptr;

    // A record of type Ignore with every other field zero.
    void ctor();
    void Finalize();

    EventType get_type();
    EventType get_rawType();
    // The stored type, as rawType gives it, read from the record itself. The automatic layout
    // asks on every rectangle request whether the event is Layout or Used, which the GUI
    // state's filter passes unchanged, and an internal call each time would cost more than the
    // request; the engine tells once where the record keeps its type. Without a record,
    // NullReferenceException "GetRef" as from the internal call.
    EventType ReadStoredType()
    {
        EventType type;
        return TryReadStoredType(type) ? type : ReadStoredTypeFirst();
    }
    // False, and nothing raised, without a record or before the engine was first asked.
    bool TryReadStoredType(EventType& type) const
    {
        if (m_Ptr == nullptr || s_TypeOffset < 0)
            return false;
        int32_t stored;
        std::memcpy(&stored, static_cast<const char*>(m_Ptr) + s_TypeOffset, sizeof stored);
        type = (EventType)stored;
        return true;
    }
    EventType GetTypeForControl(int32_t controlID);
    Vector2 get_mousePosition();
    Vector2 get_delta();
    EventModifiers get_modifiers();
    char16_t get_character();
    // "" when the event has none.
    brevix::String* get_commandName();
    KeyCode get_keyCode();
    // The type becomes Used.
    void Use();
    // The oldest queued input event into the event's record, taken off the queue; false, the
    // event unchanged, when nothing is queued.
    static bool PopEvent(Event* outEvent);
    // Makes the record the GUI state's current event.
    static void Internal_SetNativeEvent(void* ptr);

    static Event* get_current() { return s_Current; }
    static void set_current(Event* value)
    {
        s_Current = value;
        ReaimCurrentStoredType();
    }
    // The current event's stored type as ReadStoredType gives it, read through the address
    // kept in s_CurrentStoredType; Layout, without anything raised, while the current event has
    // no record or the engine was not asked yet, so that a caller taking that for "go the
    // general way" lets the general way read and raise.
    static EventType CurrentStoredTypeOrLayout()
    {
        int32_t stored;
        std::memcpy(&stored, s_CurrentStoredType, sizeof stored);
        return (EventType)stored;
    }
    // Made on first use, then current for the rest of the process.
    static void Internal_MakeMasterEventCurrent();
    bool get_isKey();
    bool get_isMouse();
    int32_t GetHashCode();
    bool Equals(brevix::Object* obj);
    brevix::String* ToString();

    static Event* s_Current;
    static Event* s_MasterEvent;
    // Where a record keeps the low 32 bits of its type; -1 until the engine was asked.
    static int32_t s_TypeOffset;
    // The current event's record's type field, or s_LayoutStandIn. Kept by everything that
    // changes the current event or its record: set_current, Internal_MakeMasterEventCurrent,
    // Init, Cleanup and the first read of the offset. s_StoredTypeOwner, the event whose record
    // it is, keeps that event (so its record) alive while the address is kept.
    static const int32_t* s_CurrentStoredType;
    static Event* s_StoredTypeOwner;
    static const int32_t s_LayoutStandIn;
    static void ReaimCurrentStoredType();
    static int32_t Internal_GetTypeOffset();
    // ReadStoredType without a record (raising as rawType does) or before the offset is known.
    EventType ReadStoredTypeFirst();

    // Makes a record, freeing one the event already has.
    void Init();
    // Frees the record and clears m_Ptr; nothing without one.
    void Cleanup();
    void Internal_GetMousePosition(Vector2& value);
    void Internal_GetMouseDelta(Vector2& value);
    BREVIX_CLASS(Event)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::EventType)
BREVIX_ENUM_DECL(OrmelEngine::EventModifiers)
