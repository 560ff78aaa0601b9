/*
 * Turns bytes into event delegates aimed at three small behaviours and reports what running them
 * did. RunEventDelegatesInput makes the behaviours, reads one delegate a record, executes it
 * alone, adds it to a list and executes the list twice at the end. Handlers bump one counter
 * shared by the process, and a log recorder gathers the messages, which are then sorted into
 * expected reports and faults. The counter is reset at the start of each run, so two runs must not
 * overlap. The class definitions at the end give the delegates the names they look methods and
 * fields up by.
 */
#include "tests/fuzz/EventDelegatesHarness.h"

#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/GameScripts.h"
#include "game/uikit/EventDelegate.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace eventdelegatesfuzz
{
// The handlers are called by name with no way to reach the report, so they count here; the
// reference lets the harness set it back to 0.
int& Calls()
{
    static int calls = 0;
    return calls;
}

struct FuzzBase : OrmelEngine::BrevixBehaviour
{
    brevix::String* caption;
    void Inherited() { ++Calls(); }
    void Shared() { ++Calls(); }
    BREVIX_CLASS(FuzzBase)
};

// In C++ the two Shared overloads hide the one of FuzzBase, but each class registers its own, so
// the name stands for three methods. get_text does not count, so executing it never adds a call.
struct FuzzTarget : FuzzBase
{
    void Plain() { ++Calls(); }
    void Shared(int32_t) { ++Calls(); }
    void Shared(brevix::String*) { ++Calls(); }
    // Counts like the others, so a call despite the return value would show: the seed
    // "overloaded_and_valued" expects 3 calls, all of them from Shared.
    int32_t Valued() { return ++Calls(); }
    void TakeObject(OrmelEngine::Object*) { ++Calls(); }
    void TakeText(brevix::String*) { ++Calls(); }
    void TakeNumber(float) { ++Calls(); }
    void TakeTwo(brevix::String*, int32_t) { ++Calls(); }
    void Hidden() { ++Calls(); }
    brevix::String* get_text() { return brevix::NewStringUtf8("target text"); }
    BREVIX_CLASS(FuzzTarget)
};

// The property "text" and the field "caption" give the same string, one through the getter and one
// directly, so both ways of reading a parameter can be tried on one object.
struct FuzzHolder : OrmelEngine::BrevixBehaviour
{
    brevix::String* caption;
    float number;
    brevix::String* get_text() { return caption; }
    BREVIX_CLASS(FuzzHolder)
};

// The position in this list is part of the input format: seeds and corpus files store it, so a new
// order would change what they run. "Missing" is registered by none of the classes.
const char* const kNames[] = {"Plain", "Shared", "Valued", "TakeObject", "TakeText", "TakeNumber",
                              "TakeTwo", "Hidden", "Inherited", "Missing", "get_text", ""};
constexpr int kNameCount = sizeof(kNames) / sizeof(kNames[0]);

// Past the end a byte reads as 0 and a text comes out shorter, so a record cut anywhere still
// completes and no read leaves the data.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool Has() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    brevix::String* Text(size_t length)
    {
        std::string text;
        while (length-- > 0 && at < size)
            text += (char)data[at++];
        return brevix::NewStringUtf8(text);
    }
};

// The return type message is looked for anywhere in the text, the other two only at its start.
bool AllowedReport(const std::string& text)
{
    return text.rfind("Could not find method '", 0) == 0 || text.find(" must have a 'void' return type.") !=
                                                                   std::string::npos ||
           text.rfind("Error calling ", 0) == 0;
}
} // namespace eventdelegatesfuzz

EventDelegatesReport RunEventDelegatesInput(const uint8_t* data, size_t size)
{
    using namespace eventdelegatesfuzz;
    using Game::EventDelegate;
    EventDelegatesReport report;
    std::vector<int32_t> made;
    // Destroys the objects on every way out of the function. It keeps ids rather than pointers, so
    // an object that is already gone is simply not found. It must be declared after the vector it
    // refers to, so that it runs while that still exists.
    struct Cleanup
    {
        std::vector<int32_t>& made;
        ~Cleanup()
        {
            for (int32_t id : made)
                if (Object* object = FindObjectByInstanceID(id))
                    DestroyObjectHighLevel(object);
        }
    } cleanup{made};
    auto makeObject = [&](const char16_t* name) {
        auto* go = brevix::New<OrmelEngine::GameObject>();
        go->ctor_name(brevix::NewString(name));
        // Noted before any component is added, so the object is cleaned up whatever happens to it
        // later.
        made.push_back(go->GetInstanceID());
        return go;
    };
    FuzzTarget* target = makeObject(u"Fuzzed target")->AddComponent<FuzzTarget>();
    FuzzHolder* holder = makeObject(u"Fuzzed holder")->AddComponent<FuzzHolder>();
    holder->caption = brevix::NewStringUtf8("held");
    FuzzBase* base = makeObject(u"Fuzzed base")->AddComponent<FuzzBase>();
    OrmelEngine::BrevixBehaviour* targets[4] = {target, holder, base, nullptr};
    // The order differs from the targets above: index 0 is no object here but the FuzzTarget
    // there, and index 3 the other way round.
    OrmelEngine::Object* objects[4] = {nullptr, holder, base, target};

    Calls() = 0;
    LogRecorder log;
    EventDelegate::List* list = EventDelegate::NewList();
    Reader in{data, size};
    try
    {
        for (int count = 0; in.Has() && count < 16; ++count)
        {
            const uint8_t head = in.Byte();
            auto* ev = Game::NewObject<EventDelegate>();
            const uint8_t nameByte = in.Byte();
            // With bit 0x40 the low four bits are a length, so 0x40, 5 and the letters of Plain
            // name that method. Without it the byte wraps over the twelve names, and 12 is "Plain"
            // again.
            brevix::String* name = (head & 0x40) != 0 ? in.Text(nameByte & 15)
                                                      : brevix::NewStringUtf8(kNames[nameByte % kNameCount]);
            ev->Set(targets[head & 3], name);
            ev->oneShot = (head & 4) != 0;
            const int parameters = (head >> 3) & 7;
            if (parameters > 0)
            {
                ev->mParameters = brevix::NewArray<EventDelegate::Parameter*>(parameters);
                for (int i = 0; i < parameters; ++i)
                {
                    // Two bytes are read for each entry, even one that is then stored as null, so
                    // the following entries stay in step.
                    auto* p = Game::NewObject<EventDelegate::Parameter>();
                    p->obj = objects[in.Byte() & 3];
                    const uint8_t member = in.Byte();
                    const char* members[4] = {"", "text", "caption", "missing"};
                    // 0x59 is 89, and 89 % 5 is 4, so a name of 0x59 >> 4 = 5 bytes follows. 0x80
                    // is 128, and 128 % 5 is 3 with the high bit set, which stores null in place
                    // of the entry.
                    p->field = member % 5 < 4 ? brevix::NewStringUtf8(members[member % 5]) : in.Text(member >> 4);
                    // A stored entry may be missing altogether.
                    (*ev->mParameters)[i] = (member & 0x80) != 0 && member % 5 == 3 ? nullptr : p;
                }
            }
            ev->Execute();
            if ((head & 0x80) != 0)
            {
                // The new target shares its bits with the one-shot flag and the upper bit of the
                // first target. Head 0x84 starts at target 0 and moves to (0x84 >> 1) & 3 = 2, the
                // FuzzBase.
                ev->set_target(targets[(head >> 1) & 3]);
                ev->Execute();
            }
            EventDelegate::Add(list, ev);
            // Every query answers without a fault.
            ev->get_isValid();
            ev->get_isEnabled();
            ev->ToString();
            ev->Equals(nullptr);
        }
        // The second pass meets the list as the first left it, after the one-shot entries have had
        // their turn.
        EventDelegate::Execute(list);
        EventDelegate::Execute(list);
        EventDelegate::IsValid(list);
    }
    catch (const brevix::ScriptException& raised)
    {
        // An exception ends the remaining records and the list passes, but the log is still read
        // and the calls made so far are still counted.
        report.fault = std::string("raised ") + raised.object()->klass->name;
    }
    catch (const std::exception& e)
    {
        report.fault = std::string("threw ") + e.what();
    }
    for (const LoggedMessage& message : log.GetMessages())
    {
        if (!AllowedReport(message.text))
        {
            // The first fault is kept: an exception goes before any message, and later messages do
            // not replace an earlier one.
            if (report.fault.empty())
                report.fault = "logged: " + message.text;
        }
        else
            ++report.reports;
    }
    report.calls = Calls();
    return report;
}

// In "plain_and_inherited" the records call Plain and Inherited on the FuzzTarget and Inherited on
// the FuzzBase. Each runs once alone and twice through the list, which makes 9 calls.
std::vector<std::pair<const char*, std::vector<uint8_t>>> EventDelegatesSeeds()
{
    // Head bits: target class 0..3, 4 one-shot, parameter count << 3, 0x40 a name from the
    // bytes, 0x80 the target changed.
    return {
        {"plain_and_inherited", {0x00, 0, 0x00, 8, 0x02, 8}},
        {"overloaded_and_valued", {0x00, 1, 0x00, 2}},
        {"missing_and_empty", {0x00, 9, 0x00, 11, 0x03, 0}},
        {"parameters_of_every_kind", {0x08, 3, 1, 1, 0x08, 4, 1, 1, 0x08, 4, 3, 2, 0x08, 5, 2, 1, 0x10, 6, 1, 1, 3, 0}},
        {"wrong_arity", {0x18, 4, 1, 1, 1, 2, 0, 0, 0x08, 0, 1, 1}},
        {"bytes_names", {0x40, 5, 'P', 'l', 'a', 'i', 'n', 0x48, 3, 'x', 'y', 'z', 1, 0x24, 'm', 'e', 'm'}},
        {"retargeted_one_shots", {0x84, 0, 0x8c, 4, 2, 2, 0x04, 7}},
    };
}

BREVIX_DEFINE_CLASS(eventdelegatesfuzz::FuzzBase, OrmelEngine::BrevixBehaviour, Game::kGameImage, "DelegatesFuzz",
                    "FuzzBase", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = eventdelegatesfuzz::FuzzBase;
    d.AddField("caption", &Self::caption);
    // Registered as a family method though public in C++, so a delegate meets a method that is not
    // public, inherited when the target is a FuzzTarget.
    d.AddMethod<&Self::Inherited>("Inherited", kMethodFamily);
    d.AddMethod<&Self::Shared>("Shared", kMethodPublic);
}

BREVIX_DEFINE_CLASS(eventdelegatesfuzz::FuzzTarget, eventdelegatesfuzz::FuzzBase, Game::kGameImage, "DelegatesFuzz",
                    "FuzzTarget", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = eventdelegatesfuzz::FuzzTarget;
    d.AddMethod<&Self::Plain>("Plain", kMethodPublic);
    // The cast picks the overload, since the bare name stands for both.
    d.AddMethod<static_cast<void (Self::*)(int32_t)>(&Self::Shared)>("Shared", kMethodPublic, {"n"});
    d.AddMethod<static_cast<void (Self::*)(brevix::String*)>(&Self::Shared)>("Shared", kMethodPublic, {"s"});
    d.AddMethod<&Self::Valued>("Valued", kMethodPublic);
    d.AddMethod<&Self::TakeObject>("TakeObject", kMethodPublic, {"o"});
    d.AddMethod<&Self::TakeText>("TakeText", kMethodPublic, {"s"});
    d.AddMethod<&Self::TakeNumber>("TakeNumber", kMethodPublic, {"f"});
    d.AddMethod<&Self::TakeTwo>("TakeTwo", kMethodPublic, {"s", "n"});
    // Private only in the registration; the C++ member has to stay public for its address to be
    // taken here.
    d.AddMethod<&Self::Hidden>("Hidden", kMethodPrivate);
    // Marked as a special name, the way property getters are; no separate property is registered
    // for "text".
    d.AddMethod<&Self::get_text>("get_text", kMethodPublic | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(eventdelegatesfuzz::FuzzHolder, OrmelEngine::BrevixBehaviour, Game::kGameImage, "DelegatesFuzz",
                    "FuzzHolder", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = eventdelegatesfuzz::FuzzHolder;
    d.AddField("caption", &Self::caption);
    d.AddField("number", &Self::number);
    d.AddMethod<&Self::get_text>("get_text", kMethodPublic | kMethodSpecialName);
}
