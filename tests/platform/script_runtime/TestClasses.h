/*
 * Declares the script classes, value type, enums and delegate that the runtime's tests create,
 * describe and call. The bodies are tiny and leave results that can be worked out by hand, often
 * in static members that stay readable after an object is gone. The macro inside a struct pairs
 * with a description in the source file, so a new field or method becomes visible to scripts only
 * once it is added there too.
 */
#pragma once
#include <thread>
#include <vector>
// Script classes that the runtime's tests describe and call.
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"

namespace rtest {

inline constexpr const char* kImage = "RuntimeTests.dll";

struct Counter : brevix::Object {
    int32_t count;
    brevix::String* label;
    float scale;
    Counter* next;

    void Add(int32_t n) { count += n; }
    // The float is cut toward zero before the sum, and the new count is returned. From a count of
    // 7, the arguments 1, 2.9 and "abc" give 7 + 1 + 2 + 3 = 13. The string must not be null.
    int32_t AddThree(int32_t a, float b, brevix::String* c) { return count += a + static_cast<int32_t>(b) + c->length; }
    void Nothing() {}
    brevix::String* Describe();      // virtual
    void Fail(brevix::String* message);
    static int32_t Twice(int32_t v) { return 2 * v; }
    static int32_t s_created;
    static Counter* s_kept;
    static void cctor() { s_created = 100; }
    // Differs from zero, so a test can tell a constructed object from one that was only allocated.
    void ctor() { count = 7; }
    BREVIX_CLASS(Counter)
};

struct LoudCounter : Counter {
    brevix::String* Describe();      // override
    BREVIX_CLASS(LoudCounter)
};

struct Vec2 {
    float x, y;
    float Length2() const { return x * x + y * y; }
    BREVIX_VALUETYPE(Vec2)
};

enum class Mood : int32_t { Calm = 0, Happy = 3 };
// One byte wide, and without a name for zero.
enum class Small : uint8_t { A = 1 };

struct Holder : brevix::Object {
    Vec2 position;
    Mood mood;
    brevix::Array<Counter*>* counters;
    BREVIX_CLASS(Holder)
};

struct Finalized : brevix::Object {
    int32_t id;
    void Finalize();
    static std::vector<int32_t>& Log();
    static bool s_throwInFinalizer;
    static std::vector<std::thread::id>& Threads();
    BREVIX_CLASS(Finalized)
};

struct BadInit : brevix::Object {
    int32_t value;
    static void cctor() { brevix::RaiseInvalidOperation("no start for you"); }
    BREVIX_CLASS(BadInit)
};

// Counts how many of its instances were destroyed, to see coroutine locals unwound.
struct DestructionCounter {
    static int& Count() {
        static int count = 0;
        return count;
    }
    // Copies and moved-from instances count too, as they are destroyed as well.
    ~DestructionCounter() { ++Count(); }
};

struct Notify : brevix::DelegateOf<void(int32_t)> {
    BREVIX_CLASS(Notify)
};

struct Listener : brevix::Object {
    int32_t total;
    // Appends v as a decimal digit, so the total shows the order of the calls: 1 then 2 gives 12,
    // 2 then 1 gives 21.
    void OnValue(int32_t v) { total = total * 10 + v; }
    static int32_t s_staticTotal;
    // A plain sum: unlike OnValue, it shows how much arrived but not in which order.
    static void OnStatic(int32_t v) { s_staticTotal += v; }
    BREVIX_CLASS(Listener)
};

} // namespace rtest

BREVIX_ENUM_DECL(rtest::Mood)
BREVIX_ENUM_DECL(rtest::Small)
