#include "scriptapi/IMGUI/Event.h"

#include "scriptapi/Attributes/Attributes.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<void(Event*)> s_Init("OrmelEngine.Event::Init()");
InternalCallSlot<void(Event*)> s_Cleanup("OrmelEngine.Event::Cleanup()");
InternalCallSlot<EventType(Event*)> s_GetType("OrmelEngine.Event::get_type()");
InternalCallSlot<EventType(Event*)> s_GetRawType("OrmelEngine.Event::get_rawType()");
InternalCallSlot<EventType(Event*, int32_t)> s_GetTypeForControl(
    "OrmelEngine.Event::GetTypeForControl(System.Int32)");
InternalCallSlot<void(Event*, Vector2&)> s_GetMousePosition(
    "OrmelEngine.Event::Internal_GetMousePosition(OrmelEngine.Vector2&)");
InternalCallSlot<void(Event*, Vector2&)> s_GetMouseDelta("OrmelEngine.Event::Internal_GetMouseDelta(OrmelEngine.Vector2&)");
InternalCallSlot<EventModifiers(Event*)> s_GetModifiers("OrmelEngine.Event::get_modifiers()");
InternalCallSlot<char16_t(Event*)> s_GetCharacter("OrmelEngine.Event::get_character()");
InternalCallSlot<brevix::String*(Event*)> s_GetCommandName("OrmelEngine.Event::get_commandName()");
InternalCallSlot<KeyCode(Event*)> s_GetKeyCode("OrmelEngine.Event::get_keyCode()");
InternalCallSlot<void(Event*)> s_Use("OrmelEngine.Event::Use()");
InternalCallSlot<bool(Event*)> s_PopEvent("OrmelEngine.Event::PopEvent(OrmelEngine.Event)");
InternalCallSlot<void(void*)> s_SetNativeEvent("OrmelEngine.Event::Internal_SetNativeEvent(System.IntPtr)");
} // namespace

void Event::ctor() { Init(); }
void Event::Finalize() { Cleanup(); }
void Event::Init() { s_Init.Get()(this); }
void Event::Cleanup() { s_Cleanup.Get()(this); }
EventType Event::get_type() { return s_GetType.Get()(this); }
EventType Event::get_rawType() { return s_GetRawType.Get()(this); }
EventType Event::GetTypeForControl(int32_t controlID) { return s_GetTypeForControl.Get()(this, controlID); }
void Event::Internal_GetMousePosition(Vector2& value) { s_GetMousePosition.Get()(this, value); }
void Event::Internal_GetMouseDelta(Vector2& value) { s_GetMouseDelta.Get()(this, value); }
EventModifiers Event::get_modifiers() { return s_GetModifiers.Get()(this); }
char16_t Event::get_character() { return s_GetCharacter.Get()(this); }
brevix::String* Event::get_commandName() { return s_GetCommandName.Get()(this); }
KeyCode Event::get_keyCode() { return s_GetKeyCode.Get()(this); }
void Event::Use() { s_Use.Get()(this); }
bool Event::PopEvent(Event* outEvent) { return s_PopEvent.Get()(outEvent); }
void Event::Internal_SetNativeEvent(void* ptr) { s_SetNativeEvent.Get()(ptr); }

Vector2 Event::get_mousePosition()
{
    Vector2 value;
    Internal_GetMousePosition(value);
    return value;
}

Vector2 Event::get_delta()
{
    Vector2 value;
    Internal_GetMouseDelta(value);
    return value;
}

BREVIX_DEFINE_CLASS(Event, brevix::Object, kEngineImage, kEngineNamespace, "Event", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kGetter = kMethodPublic | kMethodSpecialName;
    d.AddField("m_Ptr", &Event::m_Ptr, kFieldAssembly);
    d.AddCtor<&Event::ctor>();
    d.AddMethod<&Event::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    AddBinding<&Event::Init>(d, "Init", kMethodPrivate);
    AddBinding<&Event::Cleanup>(d, "Cleanup", kMethodPrivate);
    AddBinding<&Event::get_rawType>(d, "get_rawType", kGetter);
    AddBinding<&Event::get_type>(d, "get_type", kGetter);
    AddBinding<&Event::GetTypeForControl>(d, "GetTypeForControl", kMethodPublic, {"controlID"});
    d.AddMethod<&Event::get_mousePosition>("get_mousePosition", kGetter);
    d.AddMethod<&Event::get_delta>("get_delta", kGetter);
    MarkParameterWritable(AddBinding<&Event::Internal_GetMousePosition>(d, "Internal_GetMousePosition",
                                                                        kMethodPrivate, {"value"}),
                          0);
    MarkParameterWritable(
        AddBinding<&Event::Internal_GetMouseDelta>(d, "Internal_GetMouseDelta", kMethodPrivate, {"value"}), 0);
    AddBinding<&Event::get_modifiers>(d, "get_modifiers", kGetter);
    AddBinding<&Event::get_character>(d, "get_character", kGetter);
    AddBinding<&Event::get_commandName>(d, "get_commandName", kGetter);
    AddBinding<&Event::get_keyCode>(d, "get_keyCode", kGetter);
    AddBinding<&Event::Use>(d, "Use", kMethodPublic);
    AddBinding<&Event::PopEvent>(d, "PopEvent", kMethodPublic, {"outEvent"});
    AddBinding<&Event::Internal_SetNativeEvent>(d, "Internal_SetNativeEvent", kMethodAssembly, {"ptr"});
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::EventType, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "EventType")
{
    using OrmelEngine::EventType;
    BREVIX_ENUM_VALUE(EventType, MouseDown);
    BREVIX_ENUM_VALUE(EventType, MouseUp);
    BREVIX_ENUM_VALUE(EventType, MouseMove);
    BREVIX_ENUM_VALUE(EventType, MouseDrag);
    BREVIX_ENUM_VALUE(EventType, KeyDown);
    BREVIX_ENUM_VALUE(EventType, KeyUp);
    BREVIX_ENUM_VALUE(EventType, ScrollWheel);
    BREVIX_ENUM_VALUE(EventType, Repaint);
    BREVIX_ENUM_VALUE(EventType, Layout);
    BREVIX_ENUM_VALUE(EventType, DragUpdated);
    BREVIX_ENUM_VALUE(EventType, DragPerform);
    BREVIX_ENUM_VALUE(EventType, Ignore);
    BREVIX_ENUM_VALUE(EventType, Used);
    BREVIX_ENUM_VALUE(EventType, ValidateCommand);
    BREVIX_ENUM_VALUE(EventType, ExecuteCommand);
    BREVIX_ENUM_VALUE(EventType, DragExited);
}

BREVIX_DEFINE_ENUM(OrmelEngine::EventModifiers, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "EventModifiers")
{
    using OrmelEngine::EventModifiers;
    BREVIX_ENUM_VALUE(EventModifiers, None);
    BREVIX_ENUM_VALUE(EventModifiers, Shift);
    BREVIX_ENUM_VALUE(EventModifiers, Control);
    BREVIX_ENUM_VALUE(EventModifiers, Alt);
    BREVIX_ENUM_VALUE(EventModifiers, Command);
    BREVIX_ENUM_VALUE(EventModifiers, Numeric);
    BREVIX_ENUM_VALUE(EventModifiers, CapsLock);
    BREVIX_ENUM_VALUE(EventModifiers, FunctionKey);
}
