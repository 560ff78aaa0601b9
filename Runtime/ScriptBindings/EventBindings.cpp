// The internal calls of OrmelEngine.Event: the script view of one input event record, which
// the event object owns in its m_Ptr. The type reads as the GUI state's filter shows it; the
// raw type unfiltered. A field call on an event without a record (or on no event) raises
// NullReferenceException "GetRef".
//
// The record is made by Init and freed by Cleanup, which the event's finalizer runs. Init on
// an event that already has one frees the earlier record first, and Cleanup clears m_Ptr, so
// later calls raise instead of reading freed memory and a second Cleanup does nothing. A
// record that is the GUI's current event stops being current when it is freed.
//
// The automatic layout asks on every rectangle request whether the event is a layout or a used
// one; Internal_GetTypeOffset tells the script side once where a record keeps the low 32 bits
// of its stored type, so that it reads them itself instead of calling in per request.

#include <bit>
#include <cstddef>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
void DestroyEventRecord(void* record)
{
    auto* event = static_cast<InputEvent*>(record);
    if (GUIState* state = GetGUIStatePtr())
        state->ForgetEvent(event);
    delete event;
}

void ReleaseEventRecord(ScriptingObject* self)
{
    void* record = ScriptHandleSlot(self);
    ScriptHandleSlot(self) = nullptr;
    if (record != nullptr && TakeLiveNativeRecord(record))
        DestroyEventRecord(record);
}

InputEvent& GetRef(ScriptingObject* self)
{
    InputEvent* event = self != nullptr ? static_cast<InputEvent*>(ScriptHandleSlot(self)) : nullptr;
    if (event == nullptr)
        RaiseNullReferenceException("GetRef");
    return *event;
}

void Event_Init(ScriptingObject* self)
{
    ReleaseEventRecord(NullCheckOrRaise(self));
    auto* event = new InputEvent();
    AddLiveNativeRecord(event, DestroyEventRecord);
    ScriptHandleSlot(self) = event;
}

void Event_Cleanup(ScriptingObject* self)
{
    if (self != nullptr)
        ReleaseEventRecord(self);
}

int32_t Event_get_rawType(ScriptingObject* self)
{
    return (int32_t)(uint32_t)GetRef(self).type;
}

int32_t Event_get_type(ScriptingObject* self)
{
    return GetGUIState().GetEventType(GetRef(self));
}

int32_t Event_GetTypeForControl(ScriptingObject* self, int32_t controlID)
{
    return GetGUIState().GetEventTypeForControl(GetRef(self), controlID);
}

void Event_Internal_GetMousePosition(ScriptingObject* self, Vector2f& value)
{
    value = GetRef(self).mousePosition;
}

void Event_Internal_GetMouseDelta(ScriptingObject* self, Vector2f& value)
{
    value = GetRef(self).delta;
}

int32_t Event_get_modifiers(ScriptingObject* self)
{
    return GetRef(self).modifiers;
}

char16_t Event_get_character(ScriptingObject* self)
{
    return GetRef(self).character;
}

ScriptingString* Event_get_commandName(ScriptingObject* self)
{
    const char* name = GetRef(self).GetCommandName();
    return ScriptStringNew(name != nullptr ? name : "");
}

int32_t Event_get_keyCode(ScriptingObject* self)
{
    return GetRef(self).keyCode;
}

int32_t Event_Internal_GetTypeOffset()
{
    static const InputEvent probe;
    ptrdiff_t offset = reinterpret_cast<const char*>(&probe.type) - reinterpret_cast<const char*>(&probe);
    if constexpr (std::endian::native == std::endian::big)
        offset += sizeof(probe.type) - sizeof(int32_t);
    return (int32_t)offset;
}

void Event_Internal_SetNativeEvent(void* record)
{
    GetGUIState().SetCurrentEvent(static_cast<InputEvent*>(record));
}

void Event_Use(ScriptingObject* self)
{
    GetRef(self).type = kUsed;
}

bool Event_PopEvent(ScriptingObject* outEvent)
{
    return GetInputEventQueue().Pop(GetRef(outEvent));
}

const InternalCallRegistration kEventInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Event, Init),
    ORMEL_INTERNAL_CALL(Event, Cleanup),
    ORMEL_INTERNAL_CALL(Event, get_rawType),
    ORMEL_INTERNAL_CALL(Event, get_type),
    ORMEL_INTERNAL_CALL(Event, GetTypeForControl),
    ORMEL_INTERNAL_CALL(Event, Internal_GetMousePosition),
    ORMEL_INTERNAL_CALL(Event, Internal_GetMouseDelta),
    ORMEL_INTERNAL_CALL(Event, get_modifiers),
    ORMEL_INTERNAL_CALL(Event, get_character),
    ORMEL_INTERNAL_CALL(Event, get_commandName),
    ORMEL_INTERNAL_CALL(Event, get_keyCode),
    ORMEL_INTERNAL_CALL(Event, Internal_GetTypeOffset),
    ORMEL_INTERNAL_CALL(Event, Internal_SetNativeEvent),
    ORMEL_INTERNAL_CALL(Event, Use),
    ORMEL_INTERNAL_CALL(Event, PopEvent),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kEventInternalCalls);
} // namespace
