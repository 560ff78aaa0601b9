// Invocation with argument pointers, script exceptions through invocation, stack
// frames, and the internal-call table.
#include <gtest/gtest.h>

#include "platform/script_runtime/StackFrames.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

// Calls script methods through their Method metadata with Invoke, and checks how results, script
// exceptions, stack frames and native internal calls come back. Targets are looked up by name with
// ClassFindMethod, and arguments travel as an array of untyped pointers. A failing call hands its
// exception to the caller's slot, while native code that raises directly throws a ScriptException.
// The frame stack and the internal-call table outlive a single test, so frames are popped by scope
// and the table tests use names of their own.
TEST(Invocation, ValueAndReferenceArgumentsAndBoxedResults) {
    auto* c = New<Counter>();
    const Method* addThree = ClassFindMethod(Counter::StaticClass(), "AddThree", 3);
    int32_t a = 1;
    float b = 2.9f;
    String* text = NewStringUtf8("abcd");
    // Values are passed by address and references as the object pointer itself, so text goes in
    // without an ampersand.
    void* args[] = {&a, &b, text};
    Object* exception = nullptr;
    Object* result = Invoke(addThree, c, args, &exception);
    EXPECT_EQ(exception, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->klass, ClassOf<int32_t>());
    // The float argument is cut to 2 rather than rounded to 3, and the string counts by its length
    // of 4, which makes 7.
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(result)), 1 + 2 + 4);
    EXPECT_EQ(c->count, 7);

    int32_t v = 21;
    void* one[] = {&v};
    // Called with a null target and no exception slot; both are accepted for this method.
    Object* twice = Invoke(ClassFindMethod(Counter::StaticClass(), "Twice"), nullptr, one, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(twice)), 42);
    // A null result is also what a successful call gives here, so null alone does not tell failure
    // from success; the exception slot does.
    EXPECT_EQ(Invoke(ClassFindMethod(Counter::StaticClass(), "Nothing"), c, nullptr, nullptr), nullptr);
}

TEST(Invocation, ScriptExceptionComesBackAsAnObjectWithItsClassMessageAndTrace) {
    auto* c = New<Counter>();
    const Method* fail = ClassFindMethod(Counter::StaticClass(), "Fail", 1);
    void* args[] = {NewStringUtf8("went wrong")};
    Object* exception = nullptr;
    EXPECT_EQ(Invoke(fail, c, args, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    auto* e = static_cast<Exception*>(exception);
    EXPECT_EQ(e->klass, InvalidOperationException::StaticClass());
    EXPECT_EQ(ExceptionMessage(e), "went wrong");
    std::string trace = ExceptionStackTrace(e);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The path that follows differs from one build to another and is checked apart from it.
    EXPECT_EQ(trace.rfind("  at Tests.Counter.Fail (System.String message) [0x00000] in ", 0), 0u) << trace;
    EXPECT_NE(trace.find("TestClasses.cpp:"), std::string::npos);
    EXPECT_EQ(FrameDepth(), 0u); // every frame was popped while unwinding
    // Without an exception slot the exception is dropped, not thrown into native code.
    EXPECT_NO_THROW(Invoke(fail, c, args, nullptr));
}

TEST(Invocation, AbstractMethodsDispatchAndMissingTargetsRaise) {
    const Method* moveNext = ClassFindMethod(IEnumerator::StaticClass(), "MoveNext");
    Object* exception = nullptr;
    // The interface method has no body, so the implementation must be found from the target's
    // class. With a null target that fails as a script exception in the slot.
    Invoke(moveNext, nullptr, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->klass, NullReferenceException::StaticClass());
}

TEST(Invocation, FramesFormatAsTheRuntimePrintsThem) {
    const Method* add = ClassFindMethod(Counter::StaticClass(), "Add");
    EXPECT_EQ(FormatFrame(add, "/src/Counter.cs", 12), "  at Tests.Counter.Add (System.Int32 n) [0x00000] in /src/Counter.cs:12");
    EXPECT_EQ(FormatFrame(add, nullptr, 0), "  at Tests.Counter.Add (System.Int32 n) [0x00000] in <filename unknown>:0");
    // A ScriptFrame is on the stack for as long as the C++ object lives, so the inner block below
    // decides when the second frame goes.
    ScriptFrame outer(add, "a.cs", 1);
    {
        ScriptFrame inner(ClassFindMethod(Counter::StaticClass(), "Nothing"), "b.cs", 2);
        std::vector<FrameRecord> frames = CurrentFrames();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].method->name, "Nothing"); // most recent first
        EXPECT_EQ(CurrentFrames(1).size(), 1u);
    }
    EXPECT_EQ(FrameDepth(), 1u);
}

TEST(Invocation, ExceptionObjectStaysAliveWhileUnwinding) {
    try {
        try {
            RaiseArgument("bad value", "amount");
        } catch (const ScriptException&) {
            // The exception object is now held by the C++ exception in flight and by no local
            // variable. 6000 allocations and three collections would reclaim or reuse its memory
            // if that did not keep it alive.
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 2000; ++j) New<Counter>();
                Collect();
            }
            // A bare throw passes on the same exception, so the outer handler looks at the object
            // that went through the collections.
            throw;
        }
    } catch (const ScriptException& e) {
        ASSERT_NE(e.object(), nullptr);
        EXPECT_EQ(e.object()->klass, ArgumentException::StaticClass());
        EXPECT_EQ(ExceptionMessage(e.object()), "bad value\nParameter name: amount");
        EXPECT_STREQ(e.what(), "System.ArgumentException: bad value\nParameter name: amount");
    }
}

namespace {
// The three functions are compared by address and never called. Different return values keep their
// bodies distinct, so a linker that folds identical functions cannot give them one address.
int FirstCall() { return 1; }
int SecondCall() { return 2; }
int ExactCall() { return 3; }
} // namespace

TEST(Invocation, InternalCallsResolveByFullTextThenByNameBeforeParameters) {
    RegisterInternalCall("Tests.Canvas::get_renderMode", reinterpret_cast<void*>(&FirstCall));
    EXPECT_EQ(ResolveInternalCall("Tests.Canvas::get_renderMode()"), reinterpret_cast<void*>(&FirstCall));
    EXPECT_EQ(ResolveInternalCall("Tests.Canvas::get_renderMode"), reinterpret_cast<void*>(&FirstCall));
    // Registering a name again replaces the earlier entry: the next look-up gets SecondCall.
    RegisterInternalCall("Tests.Canvas::get_renderMode", reinterpret_cast<void*>(&SecondCall));
    EXPECT_EQ(ResolveInternalCall("Tests.Canvas::get_renderMode(System.Int32)"), reinterpret_cast<void*>(&SecondCall));
    RegisterInternalCall("Tests.Canvas::Draw(System.Int32)", reinterpret_cast<void*>(&ExactCall));
    EXPECT_EQ(ResolveInternalCall("Tests.Canvas::Draw(System.Int32)"), reinterpret_cast<void*>(&ExactCall));
    // An entry registered with its parameters answers for that text alone. The look-up falls back
    // to plain "Tests.Canvas::Draw", which was never registered, and so finds nothing.
    EXPECT_EQ(ResolveInternalCall("Tests.Canvas::Draw(System.Single)"), nullptr);
    EXPECT_EQ(ResolveInternalCall("Tests.Canvas::get_sortingOrder()"), nullptr);
    EXPECT_EQ(ResolveInternalCall(""), nullptr);
}

} // namespace rtest
