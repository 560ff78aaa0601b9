/*
 * Connects the script-side input event to the engine's native event record and keeps a direct
 * address to the type field of the current event's record. Field reads go through internal call
 * slots, and the classification, equality, hash and text methods build on those getters. Beside
 * them runs a shortcut for the stored type: once ReadStoredTypeFirst has asked the engine for the
 * field's offset, ReaimCurrentStoredType works out the address, and it has to run again whenever
 * the current event or its record changes. The class and its two enums are registered with the
 * script runtime at the end.
 */
#include "scriptapi/IMGUI/Event.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
namespace
{
// The C++ signature of an instance call takes the receiver as its first argument, while the text
// leaves it out. PopEvent is static, so its event does appear in the text. By-reference parameters
// are written with a trailing & there.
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
InternalCallSlot<int32_t()> s_GetTypeOffset("OrmelEngine.Event::Internal_GetTypeOffset()");
InternalCallSlot<void(void*)> s_SetNativeEvent("OrmelEngine.Event::Internal_SetNativeEvent(System.IntPtr)");
} // namespace

void Event::ctor() { Init(); }
void Event::Finalize() { Cleanup(); }
void Event::Init()
{
    s_Init.Get()(this);
    // The call has replaced m_Ptr, so an address computed from the earlier record would now point
    // into freed memory. Events that are not current have no address kept for them.
    if (this == s_Current)
        ReaimCurrentStoredType();
}
void Event::Cleanup()
{
    // Away from the record before it is freed.
    if (this == s_StoredTypeOwner)
    {
        s_CurrentStoredType = &s_LayoutStandIn;
        s_StoredTypeOwner = nullptr;
    }
    s_Cleanup.Get()(this);
    // m_Ptr is cleared by now, so for the current event this settles on the Layout constant and
    // leaves no owner.
    if (this == s_Current)
        ReaimCurrentStoredType();
}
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
int32_t Event::Internal_GetTypeOffset() { return s_GetTypeOffset.Get()(); }

Event* Event::s_Current;
Event* Event::s_MasterEvent;
// Negative means unknown, since 0 would be a valid offset; the readers test for < 0.
int32_t Event::s_TypeOffset = -1;
const int32_t Event::s_LayoutStandIn = (int32_t)EventType::Layout;
// Points at a real integer from the start, so CurrentStoredTypeOrLayout can read through it
// without a null check even before the first event.
const int32_t* Event::s_CurrentStoredType = &Event::s_LayoutStandIn;
Event* Event::s_StoredTypeOwner;

// Chooses between the record's type field and the Layout constant, and sets the address and its
// owner together so that the two never disagree. The offset counts bytes, hence the char pointer:
// with an offset of 24 the address is m_Ptr plus 24 bytes.
void Event::ReaimCurrentStoredType()
{
    Event* event = s_Current;
    if (event == nullptr || event->m_Ptr == nullptr || s_TypeOffset < 0)
    {
        s_CurrentStoredType = &s_LayoutStandIn;
        s_StoredTypeOwner = nullptr;
        return;
    }
    s_CurrentStoredType = reinterpret_cast<const int32_t*>(static_cast<const char*>(event->m_Ptr) + s_TypeOffset);
    s_StoredTypeOwner = event;
}

EventType Event::ReadStoredTypeFirst()
{
    // Leaves the raising to the internal call, so a missing record gives the same exception as
    // rawType.
    if (m_Ptr == nullptr)
        return get_rawType();
    s_TypeOffset = Internal_GetTypeOffset();
    // Until now the current event's address could only be the Layout constant, because the offset
    // was unknown. This event need not be the current one. The offset must be 0 or more here, as
    // ReadStoredType comes back to this method while it is negative.
    ReaimCurrentStoredType();
    return ReadStoredType();
}

void Event::Internal_MakeMasterEventCurrent()
{
    if (s_MasterEvent == nullptr)
    {
        s_MasterEvent = brevix::New<Event>();
        // Creates the native record, so it has to run before m_Ptr is read below.
        s_MasterEvent->ctor();
    }
    // Runs on every call, not just the first, so a different event set through set_current gives
    // way to the master event again. The script side and the GUI state end up on the same record.
    s_Current = s_MasterEvent;
    ReaimCurrentStoredType();
    Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
}

namespace
{
bool IsKeyType(EventType type)
{
    return type == EventType::KeyDown || type == EventType::KeyUp;
}

// Covers MouseDown, MouseUp, MouseMove and MouseDrag, values 0 to 3. ScrollWheel (6) and the
// drag-and-drop types fall outside.
bool IsMouseType(EventType type)
{
    return (int32_t)type >= 0 && (int32_t)type <= 3;
}
} // namespace

// Both tests use the type as the GUI state shows it, so a stored KeyDown that is shown as Ignore
// is not a key event here.
bool Event::get_isKey() { return IsKeyType(get_type()); }
bool Event::get_isMouse() { return IsMouseType(get_type()); }

// Mixes in the same parts that Equals compares: the key code for key events, the position for
// mouse events, and the modifiers for all. Key code 97 with Control gives 97 * 37 = 3589, then
// 3589 | 2 = 3591. Other types start from 1, so without modifiers they all hash to 37. The product
// is unsigned so that a large position hash wraps instead of overflowing a signed integer.
int32_t Event::GetHashCode()
{
    const EventType type = get_type();
    int32_t hash = 1;
    if (IsKeyType(type))
        hash = (int32_t)(uint16_t)get_keyCode();
    if (IsMouseType(type))
        hash = get_mousePosition().GetHashCode();
    return (int32_t)((uint32_t)hash * 37u) | (int32_t)get_modifiers();
}

bool Event::Equals(brevix::Object* obj)
{
    if (obj == nullptr)
        return false;
    if (obj == this)
        return true;
    // Has to come before the cast below, since obj may be an object of any class.
    if (!brevix::IsInstanceOf(obj, StaticClass()))
        return false;
    Event* other = static_cast<Event*>(obj);
    const EventType type = get_type();
    if (type != other->get_type() || get_modifiers() != other->get_modifiers())
        return false;
    if (IsKeyType(type))
        return get_keyCode() == other->get_keyCode() && get_modifiers() == other->get_modifiers();
    if (IsMouseType(type))
        return get_mousePosition() == other->get_mousePosition();
    // Two separate Repaint events with equal modifiers end up here and are unequal; only the
    // identity test above makes such an event equal to itself.
    return false;
}

brevix::String* Event::ToString()
{
    const EventType type = get_type();
    if (IsKeyType(type))
    {
        if (get_character() == 0)
            // The backslash and the digit 0 are part of the text as it stands.
            return FormatText(u"Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}", type, get_modifiers(),
                              get_keyCode());
        // The cast prints the character as its number, so 'a' appears as 97.
        return FormatText(u"Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}", type,
                          (int32_t)get_character(), get_modifiers(), get_keyCode());
    }
    if (IsMouseType(type))
        return FormatText(u"Event: {0}   Position: {1} Modifiers: {2}", type, get_mousePosition(), get_modifiers());
    if (type == EventType::ValidateCommand || type == EventType::ExecuteCommand)
        return FormatText(u"Event: {0}  \"{1}\"", type, get_commandName());
    return FormatText(u"{0}", type);
}

Vector2 Event::get_mousePosition()
{
    // Filled by the internal call through the reference before it is returned.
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

// AddBinding registers the methods that only forward to an internal call, AddMethod those with a
// body of their own. MarkParameterWritable flags parameter 0, the Vector2 the engine writes into;
// the receiver is not counted.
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
    AddBinding<&Event::Internal_GetTypeOffset>(d, "Internal_GetTypeOffset", kMethodPrivate);
    d.AddStaticField("s_Current", &Event::s_Current, kFieldPrivate);
    d.AddStaticField("s_MasterEvent", &Event::s_MasterEvent, kFieldPrivate);
    d.AddStaticField("s_TypeOffset", &Event::s_TypeOffset, kFieldPrivate);
    // The owner is registered as an object reference, whereas s_CurrentStoredType is a bare
    // address inside a native record or of a constant and is not registered.
    d.AddStaticField("s_StoredTypeOwner", &Event::s_StoredTypeOwner, kFieldPrivate);
    d.AddMethod<&Event::get_current>("get_current", kGetter | kMethodStatic);
    d.AddMethod<&Event::set_current>("set_current", kMethodPublic | kMethodSpecialName | kMethodStatic, {"value"});
    d.AddMethod<&Event::Internal_MakeMasterEventCurrent>("Internal_MakeMasterEventCurrent", kMethodPrivate | kMethodStatic);
    d.AddMethod<&Event::get_isKey>("get_isKey", kGetter);
    d.AddMethod<&Event::get_isMouse>("get_isMouse", kGetter);
    d.AddMethod<&Event::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Event::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddMethod<&Event::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngine

// Names and values must stay in step with the header, because the engine's calls return these
// numbers directly as EventType.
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

// Single flags only: a combination such as Shift with Control, 1 | 2 = 3, has no name of its own.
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
