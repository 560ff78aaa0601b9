// GUI events through the script API: the record an event owns, its fields, Use and the
// queue, the types the GUI state's filter shows as a whole and per control, and events
// whose record is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "scriptapi/IMGUI/Event.h"
#include "tests/scriptapi/Input/InputTestSupport.h"

using namespace inputtest;
using OrmelEngine::Event;
using OrmelEngine::KeyCode;
namespace oe = OrmelEngine;

namespace
{
// What RaisedBy is expected to answer whenever an event has no record behind it, or there is no
// event at all.
const std::string kGetRef = "NullReferenceException: GetRef";

// The GUI state's flags for one test, back to a fresh state's afterwards.
class GUIStateFlags
{
public:
    // Sets only these two flags. A test that also needs a hot or keyboard control sets it after
    // constructing this, and the destructor clears it again.
    GUIStateFlags(int32_t enabled, int32_t mouseInVisibleRect)
    {
        GUIState& state = GetGUIState();
        state.enabled = enabled;
        state.clip.mouseInVisibleRect = mouseInVisibleRect;
    }
    // Writes fixed defaults rather than the values found at construction, so two of these must not
    // be nested: the inner one would undo the outer one's flags.
    ~GUIStateFlags()
    {
        GUIState& state = GetGUIState();
        state.enabled = 1;
        state.clip.mouseInVisibleRect = 1;
        state.keyboardControl = 0;
        state.eternal->hotControl = 0;
    }
};

// The constructor call is what makes the native record. The tests free it themselves with Cleanup
// or Finalize.
Event* NewEvent()
{
    auto* event = brevix::New<Event>();
    event->ctor();
    return event;
}

// The reference points into the event's own record, so it is valid only until Cleanup, Init or
// Finalize frees that record. An event without a record must not be passed.
InputEvent& Record(Event* event)
{
    return *static_cast<InputEvent*>(event->m_Ptr);
}

// Takes a plain number so that values outside the enumeration, such as 40, can be stored too.
Event* EventOfType(int32_t type)
{
    Event* event = NewEvent();
    Record(event).type = (uint32_t)type;
    return event;
}
} // namespace

TEST(ScriptEvent, ANewEventIsIgnoreAndUseMakesItUsed)
{
    Event* event = NewEvent();
    ASSERT_NE(nullptr, event->m_Ptr);
    EXPECT_EQ(oe::EventType::Ignore, event->get_rawType());
    EXPECT_EQ(KeyCode::None, event->get_keyCode());
    EXPECT_EQ("", Utf8(event->get_commandName()));
    for (int32_t type : {0, 3, 7, 15})
    {
        // Written straight into the record, because the previous round left it Used.
        Record(event).type = (uint32_t)type;
        event->Use();
        EXPECT_EQ(oe::EventType::Used, event->get_rawType()) << type;
        EXPECT_EQ(12u, Record(event).type) << type;
    }
    // Used passes every filter.
    GUIStateFlags disabled(0, 0);
    EXPECT_EQ(oe::EventType::Used, event->get_type());
    event->Cleanup();
}

TEST(ScriptEvent, TheFilterOfTheGUIStateAsAWhole)
{
    // Types 0 to 16 and one beyond; per row the type shown with (enabled, pointer in the
    // visible area).
    const int32_t enabledInside[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 40};
    // With the pointer outside, 0, 1, 9 and 10 turn into 11, which is Ignore. Types 2 and 3 still
    // show as stored, as does the unknown 40.
    const int32_t enabledOutside[] = {11, 11, 2, 3, 4, 5, 6, 7, 8, 11, 11, 11, 12, 13, 14, 15, 16, 40};
    // Disabled, only 7, 8 and 12 keep their type and the rest show as 11, the unknown 40 included.
    // The pointer's place makes no difference, so both disabled rows share this table.
    const int32_t disabled[] = {11, 11, 11, 11, 11, 11, 11, 7, 8, 11, 11, 11, 12, 11, 11, 11, 11, 11};
    const int32_t types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 40};
    struct Row
    {
        int32_t enabled, inside;
        const int32_t* shown;
    } rows[] = {{1, 1, enabledInside}, {1, 0, enabledOutside}, {0, 1, disabled}, {0, 0, disabled}};
    for (const Row& row : rows)
    {
        // Lives for one row, so the flags are back to their defaults before the next row sets its
        // own.
        GUIStateFlags flags(row.enabled, row.inside);
        for (size_t i = 0; i < sizeof(types) / sizeof(types[0]); ++i)
        {
            Event* event = EventOfType(types[i]);
            EXPECT_EQ(row.shown[i], (int32_t)event->get_type())
                << "type " << types[i] << " enabled " << row.enabled << " inside " << row.inside;
            // The filter changes only what is shown. Type 0 in a disabled GUI shows as 11 while
            // both of these still read 0.
            EXPECT_EQ(types[i], (int32_t)event->get_rawType());
            EXPECT_EQ(types[i], (int32_t)event->ReadStoredType());
            // The layout reads the stored type for these two, which every state shows as stored.
            if (types[i] == 8 || types[i] == 12)
            {
                EXPECT_EQ(types[i], (int32_t)event->get_type());
            }
            // Without a hot control a control sees what the GUI sees.
            EXPECT_EQ(row.shown[i], (int32_t)event->GetTypeForControl(5));
            event->Cleanup();
        }
    }
}

TEST(ScriptEvent, WhileAControlHoldsThePointerTheOthersSeeLess)
{
    // Three different identifiers, none of them 0, since 0 stands for no control.
    const int kHot = 7, kFocused = 9, kOther = 3;
    struct Case
    {
        int32_t enabled, inside;
        int32_t type;
        int32_t control;
        int32_t shown;
    } cases[] = {
        // Pointer events: the hot control, or anyone while the pointer is inside.
        {1, 0, kMouseDown, kHot, kMouseDown},
        {1, 0, kMouseDrag, kOther, kIgnore},
        {1, 0, kMouseMove, kFocused, kIgnore},
        {1, 1, kMouseUp, kOther, kMouseUp},
        {0, 1, kMouseUp, kHot, kIgnore},
        // Key and scroll events: also the keyboard control.
        {1, 0, kKeyDown, kFocused, kKeyDown},
        {1, 0, kKeyUp, kHot, kKeyUp},
        {1, 0, kScrollWheel, kOther, kIgnore},
        {1, 1, kKeyDown, kOther, kKeyDown},
        {0, 1, kKeyDown, kFocused, kIgnore},
        // Everything else comes through, disabled or not.
        {0, 0, kRepaint, kOther, kRepaint},
        {0, 0, kLayout, kOther, kLayout},
        {0, 0, kUsed, kOther, kUsed},
        {0, 0, kDragPerform, kOther, kDragPerform},
        {1, 0, kDragUpdated, kOther, kDragUpdated},
    };
    // For example, a KeyDown with the pointer outside reaches control 9 through keyboard focus,
    // while a MouseMove for the same control is ignored: focus helps with key and scroll events,
    // not with pointer events.
    for (const Case& c : cases)
    {
        GUIStateFlags flags(c.enabled, c.inside);
        // Set after the flags object exists, whose destructor puts both controls back to 0 before
        // the next case.
        GetGUIState().eternal->hotControl = kHot;
        GetGUIState().keyboardControl = kFocused;
        Event* event = EventOfType(c.type);
        EXPECT_EQ(c.shown, (int32_t)event->GetTypeForControl(c.control))
            << "type " << c.type << " control " << c.control << " enabled " << c.enabled << " inside " << c.inside;
        event->Cleanup();
    }
    // Disabled without a hot control: a drag-and-drop is ignored.
    GUIStateFlags flags(0, 1);
    // The loop's last flags object has already cleared the hot control. The same disabled
    // DragPerform came through in the table above, where control 7 was hot.
    Event* drop = EventOfType(kDragPerform);
    EXPECT_EQ(oe::EventType::Ignore, drop->GetTypeForControl(kOther));
    drop->Cleanup();
}

TEST(ScriptEvent, FieldsReadTheRecord)
{
    {
        // The type is the low 32 bits of the stored value, read in place as well.
        Event* event = NewEvent();
        // The upper half holds 0x7f and the lower half 8. A reader that took all 64 bits would not
        // find Layout.
        Record(event).type = (uint64_t{0x7f} << 32) | 8u;
        EXPECT_EQ(oe::EventType::Layout, event->get_rawType());
        EXPECT_EQ(oe::EventType::Layout, event->ReadStoredType());
        event->Cleanup();
    }
    Event* event = NewEvent();
    // Changes made through this reference are seen by the getters below, which read the same
    // record.
    InputEvent& record = Record(event);
    record.type = kKeyDown;
    record.mousePosition = Vector2f(10.5f, -3.0f);
    record.delta = Vector2f(1.0f, 2.0f);
    record.modifiers = kModifierShift | kModifierCommand;
    record.character = u'\u00e9';
    record.keyCode = 275;
    record.SetCommandName("Copy");
    EXPECT_EQ(10.5f, event->get_mousePosition().x);
    EXPECT_EQ(-3.0f, event->get_mousePosition().y);
    EXPECT_EQ(1.0f, event->get_delta().x);
    EXPECT_EQ(2.0f, event->get_delta().y);
    // Shift and Command are separate bits, and together they read as 9.
    EXPECT_EQ(9, (int32_t)event->get_modifiers());
    EXPECT_EQ(u'\u00e9', event->get_character());
    EXPECT_EQ(KeyCode::RightArrow, event->get_keyCode());
    EXPECT_EQ("Copy", Utf8(event->get_commandName()));
    record.SetCommandName(nullptr);
    // A cleared command name reads as empty text; the earlier "Copy" must not linger.
    EXPECT_EQ("", Utf8(event->get_commandName()));
    event->Cleanup();
}

TEST(ScriptEvent, PopEventTakesTheOldestQueuedEventAndAnEmptyQueueChangesNothing)
{
    InputEventQueue& queue = GetInputEventQueue();
    // The queue is shared by the whole process, so events left by other tests would otherwise be
    // popped first.
    queue.Clear();
    Event* event = NewEvent();
    InputEvent& record = Record(event);
    record.type = kRepaint;
    record.mousePosition = Vector2f(4.0f, 5.0f);
    record.SetCommandName("Keep");
    // The record is filled beforehand so that the checks after this can tell an untouched record
    // from one that was reset.
    EXPECT_FALSE(Event::PopEvent(event));
    EXPECT_EQ(oe::EventType::Repaint, event->get_rawType());
    EXPECT_EQ(4.0f, event->get_mousePosition().x);
    EXPECT_EQ("Keep", Utf8(event->get_commandName()));

    InputEvent down;
    down.type = kMouseDown;
    down.mousePosition = Vector2f(100.0f, 36.0f);
    down.clickCount = 1;
    InputEvent command;
    command.type = kExecuteCommand;
    command.SetCommandName("Paste");
    queue.Push(down);
    queue.Push(command);
    ASSERT_TRUE(Event::PopEvent(event));
    EXPECT_EQ(oe::EventType::MouseDown, event->get_rawType());
    EXPECT_EQ(100.0f, event->get_mousePosition().x);
    // The pop replaces the whole record: the mouse event carries no command name, so "Keep" is
    // gone.
    EXPECT_EQ("", Utf8(event->get_commandName()));
    ASSERT_TRUE(Event::PopEvent(event));
    EXPECT_EQ(oe::EventType::ExecuteCommand, event->get_rawType());
    EXPECT_EQ("Paste", Utf8(event->get_commandName()));
    EXPECT_EQ(0, queue.Size());
    // With both events taken, a further pop answers false and the event still holds the last one,
    // the Paste command.
    EXPECT_FALSE(Event::PopEvent(event));
    EXPECT_EQ(oe::EventType::ExecuteCommand, event->get_rawType());
    event->Cleanup();
}

TEST(ScriptEvent, AnEventWithoutARecordRaisesGetRefAndCleansUpOnce)
{
    Event* event = NewEvent();
    event->Cleanup();
    EXPECT_EQ(nullptr, event->m_Ptr);
    event->Cleanup(); // nothing left to free
    EXPECT_EQ(nullptr, event->m_Ptr);
    // The names serve only the failure message. PopEvent is listed because it needs a record to
    // write the popped event into.
    std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"type", [&] { event->get_type(); }},
        {"rawType", [&] { event->get_rawType(); }},
        {"stored type", [&] { event->ReadStoredType(); }},
        {"GetTypeForControl", [&] { event->GetTypeForControl(1); }},
        {"mousePosition", [&] { event->get_mousePosition(); }},
        {"delta", [&] { event->get_delta(); }},
        {"modifiers", [&] { event->get_modifiers(); }},
        {"character", [&] { event->get_character(); }},
        {"commandName", [&] { event->get_commandName(); }},
        {"keyCode", [&] { event->get_keyCode(); }},
        {"Use", [&] { event->Use(); }},
        {"PopEvent", [&] { Event::PopEvent(event); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(kGetRef, RaisedBy(call)) << name;

    // No event at all.
    OrmelEngine::InternalCallSlot<oe::EventType(Event*)> rawType("OrmelEngine.Event::get_rawType()");
    // Goes through the resolved internal call, where the event is an ordinary argument; calling a
    // member function on a null pointer would be undefined in C++.
    EXPECT_EQ(kGetRef, RaisedBy([&] { rawType.Get()(nullptr); }));
    EXPECT_EQ(kGetRef, RaisedBy([] { Event::PopEvent(nullptr); }));

    // Made again, it reads as new.
    event->Init();
    // Init gives the cleaned-up event a fresh record, which has to be freed once more.
    EXPECT_EQ(oe::EventType::Ignore, event->get_rawType());
    event->Cleanup();
}

TEST(ScriptEvent, FreedRecordsStopBeingTheGUIsCurrentEvent)
{
    GUIState& state = GetGUIState();
    // Remembered before anything is replaced: this is the event the GUI state must fall back to
    // each time the current record is freed.
    InputEvent* own = state.GetCurrentEvent();
    Event* event = NewEvent();
    Event::Internal_SetNativeEvent(event->m_Ptr);
    EXPECT_EQ(event->m_Ptr, state.GetCurrentEvent());

    // A second Init frees the first record and makes another, which the heap may well place
    // at the same address: the record table's serial tells them apart.
    const uint64_t first = GetLiveNativeRecordSerial(event->m_Ptr);
    // A serial of 0 would mean the record is not live, and the comparison with the second serial
    // would prove nothing.
    ASSERT_NE(0u, first);
    event->Init();
    const uint64_t second = GetLiveNativeRecordSerial(event->m_Ptr);
    EXPECT_NE(0u, second);
    EXPECT_NE(first, second);
    // Init does not make the new record current, even if it has the old address; the GUI state is
    // back on its own event.
    EXPECT_EQ(own, state.GetCurrentEvent());

    Event::Internal_SetNativeEvent(event->m_Ptr);
    // Finalize frees the record as Cleanup does, so a collected event cannot stay current either.
    event->Finalize();
    EXPECT_EQ(nullptr, event->m_Ptr);
    EXPECT_EQ(own, state.GetCurrentEvent());
    // Passing null is allowed and selects the GUI state's own event.
    Event::Internal_SetNativeEvent(nullptr);
    EXPECT_EQ(own, state.GetCurrentEvent());
}
