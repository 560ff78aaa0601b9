/*
 * Gives the test classes their static storage and longer bodies, and describes the script types to
 * the runtime under the "Tests" namespace and the image named by kImage. A description binds
 * script-visible names to C++ member pointers, so a test can run the same code by a direct call or
 * through the class description. Finalized writes into two function-local lists that outlive its
 * instances, which is how a test learns of objects that are already gone. The enum descriptions
 * stand outside rtest and therefore spell out their types in full.
 */
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

// Zero until the static constructor sets it to 100, so its value tells whether that constructor
// has run.
int32_t Counter::s_created;
Counter* Counter::s_kept;
bool Finalized::s_throwInFinalizer;
int32_t Listener::s_staticTotal;

String* Counter::Describe() { return NewStringUtf8("counter " + std::to_string(count)); }
void Counter::Fail(String* message) {
    BREVIX_FRAME(Counter, "Fail");
    Raise(InvalidOperationException::StaticClass(), ToUtf8(message));
}
// In C++ this only hides Counter::Describe, and a direct call through a Counter* runs the base
// body. The overriding comes from the descriptions, where both entries share the name and
// kMethodVirtual.
String* LoudCounter::Describe() { return NewStringUtf8("LOUD " + std::to_string(count)); }

// Built on the first call, so it does not depend on the order of static initialization. It takes
// no lock: if finalizers run on another thread, a test must let them finish before it reads or
// clears the list.
std::vector<int32_t>& Finalized::Log() {
    static std::vector<int32_t> log;
    return log;
}
std::vector<std::thread::id>& Finalized::Threads() {
    static std::vector<std::thread::id> threads;
    return threads;
}
// Both lists are written before the optional raise, so a failing finalizer still leaves its id and
// its thread behind.
void Finalized::Finalize() {
    Log().push_back(id);
    Threads().push_back(std::this_thread::get_id());
    if (s_throwInFinalizer) RaiseInvalidOperation("finalizer failed");
}

BREVIX_DEFINE_CLASS(Counter, Object, kImage, "Tests", "Counter", kTypePublic | kTypeSerializable) {
    d.AddField("count", &Counter::count);
    d.AddField("label", &Counter::label, kFieldPrivate);
    d.AddField("scale", &Counter::scale);
    d.AddField("next", &Counter::next);
    d.AddStaticField("s_created", &Counter::s_created);
    d.AddStaticField("s_kept", &Counter::s_kept);
    // The constant lives only in this description. The struct has no member for it.
    d.AddConstant("Limit", TypeOf<int32_t>(), 99);
    d.AddCtor<&Counter::ctor>();
    d.AddStaticCtor<&Counter::cctor>();
    d.AddMethod<&Counter::Add>("Add", kMethodPublic, {"n"});
    d.AddMethod<&Counter::AddThree>("AddThree", kMethodPublic, {"a", "b", "c"});
    d.AddMethod<&Counter::Nothing>("Nothing");
    d.AddMethod<&Counter::Describe>("Describe", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Counter::Fail>("Fail", kMethodPublic, {"message"});
    d.AddMethod<&Counter::Twice>("Twice", kMethodPublic, {"v"});
    d.AddAttribute(Attr<Attribute>());
}

BREVIX_DEFINE_CLASS(LoudCounter, Counter, kImage, "Tests", "LoudCounter", kTypePublic) {
    // Fields and other methods come from the parent Counter, so only the replaced method is
    // listed.
    d.AddMethod<&LoudCounter::Describe>("Describe", kMethodPublic | kMethodVirtual);
}

BREVIX_DEFINE_VALUETYPE(Vec2, kImage, "Tests", "Vec2", kTypePublic | kTypeSerializable) {
    d.AddField("x", &Vec2::x);
    d.AddField("y", &Vec2::y);
    d.AddMethod<&Vec2::Length2>("Length2");
}

BREVIX_DEFINE_CLASS(Holder, Object, kImage, "Tests", "Holder", kTypePublic | kTypeSerializable) {
    d.AddField("position", &Holder::position);
    d.AddField("mood", &Holder::mood);
    d.AddField("counters", &Holder::counters);
}

BREVIX_DEFINE_CLASS(Finalized, Object, kImage, "Tests", "Finalized", kTypePublic) {
    d.AddField("id", &Finalized::id);
    d.AddMethod<&Finalized::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
}

BREVIX_DEFINE_CLASS(BadInit, Object, kImage, "Tests", "BadInit", kTypePublic) {
    d.AddField("value", &BadInit::value);
    d.AddStaticCtor<&BadInit::cctor>();
}

BREVIX_DEFINE_DELEGATE(Notify, kImage, "Tests", "Notify")

BREVIX_DEFINE_CLASS(Listener, Object, kImage, "Tests", "Listener", kTypePublic) {
    // s_staticTotal is not described, so tests read it from C++.
    d.AddField("total", &Listener::total);
    d.AddMethod<&Listener::OnValue>("OnValue", kMethodPublic, {"v"});
    d.AddMethod<&Listener::OnStatic>("OnStatic", kMethodPublic, {"v"});
}

} // namespace rtest

BREVIX_DEFINE_ENUM(rtest::Mood, rtest::kImage, "Tests", "Mood") {
    BREVIX_ENUM_VALUE(rtest::Mood, Calm);
    BREVIX_ENUM_VALUE(rtest::Mood, Happy);
}

BREVIX_DEFINE_ENUM(rtest::Small, rtest::kImage, "Tests", "Small") {
    BREVIX_ENUM_VALUE(rtest::Small, A);
}
