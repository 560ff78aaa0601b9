// Calls from native code into script methods through invocation records.
#include <gtest/gtest.h>

#define GC_THREADS
#include <gc/gc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Runtime/Brevix/ScriptingInvocation.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/EngineAllocationCounter.h"

using namespace bridgetest;

namespace
{
// Counts the program's heap allocations while a count is running.
std::atomic<bool> s_CountAllocations(false);
// Goes up only while s_CountAllocations is true, so a test sets it to zero first and then raises
// the flag. Atomic because operator new may be entered from any thread.
std::atomic<int> s_Allocations(0);

// The same -1 serves methods with no, one, three and seven parameters, so the name alone picks the
// method. The look-up of Ten further down passes its count, 10, instead.
ScriptingMethodPtr TargetMethod(const char* name)
{
    return ScriptClassFindMethod(Target::StaticClass(), name, -1, 0);
}

// The unchecked cast holds because the object is made from Target's own class.
Target* NewTarget()
{
    return static_cast<Target*>(ScriptNewObject(Target::StaticClass()));
}
} // namespace

// The plain forms share one allocation and one free, so that every block they hand out
// goes back the way it came.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    // Relaxed order is enough: the flag publishes no other data, and the thread that sets it sees
    // its own write.
    if (s_CountAllocations.load(std::memory_order_relaxed))
        ++s_Allocations;
    // malloc(0) may return null, which the throwing form below would take for a failure, so a
    // request for 0 bytes asks for 1.
    return std::malloc(size != 0 ? size : 1);
}
// Goes through the nothrow form, so a block is counted once whichever form was asked for, and
// turns its null into the exception that plain new must throw.
void* operator new(size_t size)
{
    if (void* block = operator new(size, std::nothrow))
        return block;
    throw std::bad_alloc();
}
// GCC's optimiser takes the free below for one of a block the standard operator new made; the
// operators here are that allocation's own pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// A null block needs no test, as free ignores null.
void operator delete(void* block) noexcept
{
    std::free(block);
}
// The size is not needed, since malloc keeps track of its own blocks.
void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}
// Called by the language itself when a constructor throws inside a new (std::nothrow) expression.
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Passes one argument of each kind to All, then compares what the target recorded with what went
// in.
TEST(ScriptingInvocation, EveryArgumentKindReachesTheMethod)
{
    Target* target = NewTarget();
    Target* other = NewTarget();
    Pair pair{3, 4};
    auto* numbers = brevix::NewArray<int32_t>(2);

    ScriptingInvocation invocation(TargetMethod("All"));
    invocation.target = target;
    // Arguments go by position: the order of these calls is the parameter order of All, which
    // makes the string index 3 in the look-up below.
    invocation.AddBoolean(true);
    invocation.AddInt(-5);
    invocation.AddFloat(2.5f);
    // C3 A9 is a single accented letter in UTF-8, so these six bytes are five characters, and the
    // comparison below covers the conversion there and back.
    invocation.AddString("h\xC3\xA9llo");
    invocation.AddObject(other);
    // What is added is the address of pair, so pair has to stay alive until Call has run.
    invocation.AddValueAddress(&pair);
    invocation.AddArray(numbers);
    EXPECT_EQ(invocation.GetArgumentCount(), 7);
    EXPECT_TRUE(invocation.CheckArguments());
    // A string argument is the new script string itself.
    auto* text = static_cast<ScriptingString*>(invocation.GetArgumentPointer(3));
    EXPECT_EQ(ScriptStringToUtf8(text), "h\xC3\xA9llo");

    // A null result does not prove success, because a throwing method returns null too;
    // lastException on the next line tells the two apart.
    EXPECT_EQ(invocation.Call(), nullptr);
    EXPECT_EQ(invocation.lastException, nullptr);
    EXPECT_EQ(target->calls, 1);
    EXPECT_TRUE(target->lastBool);
    EXPECT_EQ(target->lastInt, -5);
    EXPECT_EQ(target->lastFloat, 2.5f);
    // Compares pointers, not text: the method must receive the very string that the record made.
    EXPECT_EQ(target->lastString, text);
    EXPECT_EQ(target->lastObject, other);
    EXPECT_EQ(target->lastPair.second, 4);
    EXPECT_EQ(target->lastArray, numbers);

    // The one 64-bit argument of a block; the block's value cells are 32 bits apart.
    ScriptingInvocation wide(TargetMethod("Long"));
    wide.target = target;
    // The low 32 bits of this number are all zero, so an argument cut to 32 bits would arrive as 0
    // and fail the comparison.
    wide.AddInt64(-(int64_t(1) << 40));
    wide.Call();
    EXPECT_EQ(target->lastLong, -(int64_t(1) << 40));
    // Argument 1 is the int, the second cell of the block, so it lies 1 * 4 = 4 bytes past the
    // start of the values.
    EXPECT_EQ(reinterpret_cast<char*>(invocation.GetArgumentPointer(1)) - reinterpret_cast<char*>(&invocation.arguments.values),
              4);
}

// Runs the failing call with and without logging: the exception is handed back and kept both
// times, and only the log differs.
TEST(ScriptingInvocation, AThrowingMethodReturnsNullKeepsAndLogsTheException)
{
    Target* target = NewTarget();
    for (bool logException : {true, false})
    {
        // A new recorder for each round, so the message of the logging round cannot spoil the
        // Empty check of the silent one.
        LogRecorder log;
        ScriptingInvocation invocation(TargetMethod("Fail"));
        invocation.target = target;
        // Set just to be recognised again as the instanceID of the logged message.
        invocation.objectInstanceIDContextForException = -1234;
        invocation.logException = logException;
        invocation.AddString("went wrong");
        ScriptingObject* exception = nullptr;
        EXPECT_EQ(invocation.Invoke(&exception), nullptr);
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(invocation.lastException, exception);
        EXPECT_EQ(ScriptObjectClass(exception), brevix::InvalidOperationException::StaticClass());
        if (!logException)
        {
            EXPECT_TRUE(log.Empty()) << log.Texts();
            continue;
        }
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        const LoggedMessage& logged = log.GetMessages()[0];
        EXPECT_EQ(logged.mode, 0x20104u);
        EXPECT_EQ(logged.instanceID, -1234);
        // rfind with start position 0 can match at the very beginning only, so this asks whether
        // the text starts with the exception's class and message.
        EXPECT_EQ(logged.text.rfind("InvalidOperationException: went wrong\n", 0), 0u) << logged.text;
        EXPECT_NE(logged.text.find("Tests.Target.Fail"), std::string::npos) << logged.text;
    }

    ScriptingInvocation positive(TargetMethod("IsPositive"));
    positive.target = target;
    positive.AddInt(3);
    EXPECT_TRUE(positive.CallReturningBool());
    ScriptingInvocation failing(TargetMethod("Fail"));
    failing.target = target;
    failing.logException = false;
    failing.AddString("no");
    // An exception leaves no bool to return and gives false, the same answer as a method that
    // returned false.
    EXPECT_FALSE(failing.CallReturningBool());
}

TEST(ScriptingInvocation, ArgumentsMustFitTheMethodBeforeACheckedCall)
{
    Target* target = NewTarget();
    ScriptingInvocation tooMany(TargetMethod("One"));
    tooMany.target = target;
    tooMany.AddInt(1);
    tooMany.AddInt(2);
    EXPECT_FALSE(tooMany.CheckArguments());
    EXPECT_EQ(tooMany.InvokeChecked(), nullptr);
    EXPECT_EQ(target->calls, 0);
    // Drops arguments from the end: of 1 and 2 the 1 stays, as lastInt shows after the call.
    tooMany.TrimArgumentsToMethod();
    EXPECT_EQ(tooMany.GetArgumentCount(), 1);
    tooMany.InvokeChecked();
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->lastInt, 1);

    ScriptingInvocation none(TargetMethod("Empty"));
    none.target = target;
    none.AddInt(1);
    none.TrimArgumentsToMethod();
    EXPECT_EQ(none.GetArgumentCount(), 0);

    // Too few arguments would have the runtime read past the list: nothing is called.
    LogRecorder log;
    ScriptingInvocation tooFew(TargetMethod("Three"));
    tooFew.target = target;
    tooFew.AddInt(1);
    EXPECT_EQ(tooFew.Call(), nullptr);
    // Still 1 from the trimmed call above; Call has added nothing.
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(log.CountContaining("takes 3 arguments but the invocation has 1"), 1) << log.Texts();
}

TEST(ScriptingInvocation, AnEleventhArgumentIsRefusedAndNothingIsCalled)
{
    LogRecorder log;
    // Ten is static, so this record gets no target.
    ScriptingInvocation invocation(ScriptClassFindMethod(Target::StaticClass(), "Ten", 10, 0));
    // Adds 1 to 11. The eleventh is turned away with a log message and the count stays at 10.
    for (int i = 1; i <= 11; ++i)
        invocation.AddInt(i);
    EXPECT_EQ(invocation.GetArgumentCount(), 10);
    EXPECT_EQ(log.CountContaining("at most 10 arguments"), 1) << log.Texts();
    // A static total outlives each test, so it is cleared before the calls that must leave it
    // alone.
    Target::s_TenSum = 0;
    // Ten arguments for ten parameters would look right by count; the check still fails because
    // the refused argument is remembered until the trim below.
    EXPECT_FALSE(invocation.CheckArguments());
    invocation.Call();
    EXPECT_EQ(Target::s_TenSum, 0);
    // All ten that the method takes are in the block.
    invocation.TrimArgumentsToMethod();
    invocation.InvokeChecked();
    // 1 + 2 + ... + 10 = 55. Had the 11 overwritten the last argument, the sum would be 56.
    EXPECT_EQ(Target::s_TenSum, 55);
}

TEST(ScriptingInvocation, MethodsAreFoundByClassOrByNameAcrossTheScriptImages)
{
    // The assembly name does not narrow the search: the namespace, class and method names are
    // enough to find IsPositive.
    ScriptingInvocation byName("Whatever.dll", "Tests", "Target", "IsPositive");
    EXPECT_EQ(byName.method.method, TargetMethod("IsPositive"));
    ScriptingInvocation byClass(Target::StaticClass(), "Three");
    EXPECT_EQ(byClass.method.method, TargetMethod("Three"));
    // An unknown class still gives a usable record object, with a null method for the caller to
    // test.
    EXPECT_EQ(ScriptingInvocation("OrmelEngine.dll", "Tests", "Nobody", "Empty").method.method, nullptr);
    // Declared methods only: Object's own are not the target's.
    EXPECT_EQ(ScriptingInvocation(Target::StaticClass(), "ToString").method.method, nullptr);
}

// Counted together: the global operator new, the engine's allocator and the collector.
TEST(ScriptingInvocation, MakingAndRunningARecordAllocatesOnlyItsStrings)
{
    Target* target = NewTarget();
    ScriptingMethodPtr three = TargetMethod("Three");
    ScriptingMethodPtr all = TargetMethod("All");
    Pair pair{1, 2};
    // Builds, fills, calls and destroys a whole record, so the counts below cover its full life.
    auto run = [&](bool withString) {
        ScriptingInvocation invocation(withString ? all : three);
        invocation.target = target;
        if (withString)
        {
            invocation.AddBoolean(false);
            invocation.AddInt(1);
            invocation.AddFloat(1.0f);
            invocation.AddString("text");
            invocation.AddObject(target);
            invocation.AddValueAddress(&pair);
            invocation.AddArray(nullptr);
        }
        else
        {
            invocation.AddInt(1);
            invocation.AddFloat(2.0f);
            invocation.AddObject(target);
        }
        invocation.Call();
    };
    for (bool withString : {false, true})
    {
        // Ten uncounted runs first, so that anything allocated once on first use falls outside the
        // measurement.
        for (int i = 0; i < 10; ++i)
            run(withString);
        size_t collectorBytes = GC_get_total_bytes();
        int64_t engineAllocations = EngineAllocationCount();
        s_Allocations = 0;
        s_CountAllocations = true;
        for (int i = 0; i < 100; ++i)
            run(withString);
        // Switched off before the checks, since the test library may allocate for its own
        // messages.
        s_CountAllocations = false;
        if (withString)
            EXPECT_GT(GC_get_total_bytes(), collectorBytes) << "the script strings";
        else
        {
            EXPECT_EQ(s_Allocations.load(), 0);
            EXPECT_EQ(EngineAllocationCount(), engineAllocations);
            EXPECT_EQ(GC_get_total_bytes(), collectorBytes);
        }
    }
    // Two rounds of 10 + 100 runs make 220, which shows that no run was refused and measured as an
    // empty one.
    EXPECT_EQ(target->calls, 220);
}
