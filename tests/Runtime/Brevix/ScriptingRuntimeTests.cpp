// The script runtime access layer: internal calls, raising script exceptions, strings and
// arrays, native threads, and the type questions of script-field serialization.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Brevix/ScriptingExceptions.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/RaisedScriptException.h"
#include "tests/Runtime/Core/LogRecorder.h"

using namespace bridgetest;

namespace
{
// Only the address of this function matters. The test compares pointers and does not call it, so
// the returned number has no part in any check.
int32_t RenderMode()
{
    return 2;
}
} // namespace

TEST(ScriptingRuntime, StartsWithTheRootDomainTheCommandLineAndEveryInternalCall)
{
    EXPECT_TRUE(IsScriptRuntimeStarted());
    EXPECT_EQ(brevix::RootDomainName(), "BREVIX Root Domain");
    EXPECT_EQ(ScriptCurrentDomain()->friendlyName, "BREVIX Root Domain");
    // The runtime receives the whole command line, with the program name as argument 0. The size
    // is asserted first because the next line reads an element.
    ASSERT_EQ((int)brevix::CommandLine().size(), GetCommandLineArgumentCount());
    EXPECT_EQ(brevix::CommandLine()[0], GetCommandLineArguments()[0]);
    // The script API's math table and the bridge's own list were registered before start.
    EXPECT_NE(ResolveInternalCall("OrmelEngine.Quaternion::INTERNAL_CALL_Inverse(OrmelEngine.Quaternion&)"), nullptr);
    EXPECT_NE(ResolveInternalCall("OrmelEngine.ScriptableObject::CreateInstance(System.String)"), nullptr);
}

TEST(ScriptingRuntime, BindingsResolveTheirCallByNameBeforeTheParameterList)
{
    // Registered without a parameter list and looked up with one. The name up to the opening
    // parenthesis has to be enough to find the call.
    RegisterInternalCall("OrmelEngine.Canvas::get_renderMode", reinterpret_cast<const void*>(&RenderMode));
    EXPECT_EQ(ResolveInternalCall("OrmelEngine.Canvas::get_renderMode()"), reinterpret_cast<void*>(&RenderMode));
    EXPECT_EQ(ResolveInternalCall("OrmelEngine.Canvas::get_noSuchMember()"), nullptr);
    // "Canvass" differs from the registered class by one extra letter. A lookup that compared only
    // the beginning of the class name would accept it.
    EXPECT_EQ(ResolveInternalCall("OrmelEngine.Canvass::get_renderMode()"), nullptr);
}

TEST(ScriptingRuntime, RaiseOperationsThrowTheirClassWithTheFormattedMessage)
{
    // Longer than a message can be, to test the cut. Of 6000 characters the first 5119 survive,
    // which makes 5120 with the terminating zero.
    std::string longMessage(6000, 'x');
    // Puts a changing letter at every hundredth place: 'a' at 0, 'b' at 100, and 'a' again at
    // 2600. A message of x alone would hide text that was shifted or repeated.
    for (size_t i = 0; i < longMessage.size(); i += 100)
        longMessage[i] = (char)('a' + i / 100 % 26);
    // Script text is an argument: its per cent signs stay as they are.
    const char* scriptText = "100% sure: %s %n %d";
    int value = 7;
    void* pointer = &value;

    struct Case
    {
        std::function<void()> raise;
        const char* className;
        std::string message;
    };
    // The three null cases differ in their message. Raising for an object gives an empty one,
    // while both forms of the null check give "(null)".
    std::vector<Case> cases = {
        {[&] { RaiseArgumentException("%s", longMessage.c_str()); }, "System.ArgumentException",
         longMessage.substr(0, 5119)},
        {[&] { RaiseNullReferenceException("%s", scriptText); }, "System.NullReferenceException", scriptText},
        {[] { RaiseIndexOutOfRangeException("Index %d out of %d", 5, 3); }, "System.IndexOutOfRangeException",
         "Index 5 out of 3"},
        {[] { RaiseSecurityException("%s", "no"); }, "System.Security.SecurityException", "no"},
        {[] { RaiseOrmelException("Transform child out of bounds"); }, "OrmelEngine.OrmelException",
         "Transform child out of bounds"},
        {[] { RaiseNullReferenceForObject(nullptr); }, "System.NullReferenceException", ""},
        {[] { NullCheckOrRaise(static_cast<void*>(nullptr)); }, "System.NullReferenceException", "(null)"},
        {[] { NullCheckOrRaise((intptr_t)0); }, "System.NullReferenceException", "(null)"},
    };
    for (const Case& c : cases)
    {
        RaisedException raised = RaisedExceptionOf(c.raise);
        EXPECT_EQ(raised.className, c.className) << c.message.substr(0, 40);
        EXPECT_EQ(raised.message, c.message) << c.className;
    }
    // A value that is not null comes back unchanged, so the check can be wrapped around an
    // expression that goes on using it. The integer form behaves alike.
    EXPECT_EQ(NullCheckOrRaise(pointer), pointer);
    EXPECT_EQ(NullCheckOrRaise((intptr_t)5), 5);
}

TEST(ScriptingRuntime, StringsConvertToUtf8WithLoneSurrogatesKept)
{
    EXPECT_EQ(ScriptStringToUtf8(nullptr), "");
    // A lone surrogate is not valid text, yet it is encoded by the ordinary three-byte pattern
    // instead of being replaced. 0xD800 splits into 0xD, 0x20 and 0, which gives ED A0 80.
    EXPECT_EQ(ScriptStringToUtf8(brevix::NewString(u"\xD800")), "\xED\xA0\x80");
    // In UTF-16 the last character is a surrogate pair. The halves must be joined into one
    // four-byte sequence and not written as two three-byte ones.
    EXPECT_EQ(ScriptStringToUtf8(brevix::NewString(u"a\U0001F600")), "a\xF0\x9F\x98\x80");
    // The length is given on both sides because of the zero in the middle. Without it both strings
    // would end after "ab" and the test would prove nothing.
    EXPECT_EQ(ScriptStringToUtf8(ScriptStringNewLen("ab\0c", 4)), std::string("ab\0c", 4));
}

TEST(ScriptingRuntime, ArraysAreReadAndWrittenByElementSize)
{
    EXPECT_EQ(ScriptArrayLength(nullptr), 0u);
    ScriptingArray* strings = ScriptArrayNew(brevix::String::StaticClass(), 3);
    EXPECT_EQ(ScriptArrayLength(strings), 3u);
    ScriptArraySetString(strings, 2, ScriptStringNew("last"));
    EXPECT_EQ(ScriptStringToUtf8(ScriptArrayGetString(strings, 2)), "last");
    EXPECT_EQ(ScriptArrayGetObject(strings, 0), nullptr);
    // Elements start 32 bytes into the array and a reference takes 8, so slot 1 lies at byte 40.
    EXPECT_EQ((char*)ScriptArrayElementSlot(strings, 1) - (char*)strings, 32 + 8);

    ScriptingArray* pairs = ScriptArrayNew(Pair::StaticClass(), 4);
    ASSERT_EQ(ScriptClassArrayElementSize(Pair::StaticClass()), sizeof(Pair));
    // Pairs lie inline in the array, so the caller supplies the stride: element 3 is 3 *
    // sizeof(Pair) bytes past the first. The size is asserted beforehand because a wrong one would
    // write elsewhere.
    static_cast<Pair*>(ScriptArrayElementAddress(pairs, 3, sizeof(Pair)))->second = 9;
    EXPECT_EQ(static_cast<brevix::Array<Pair>*>(pairs)->data()[3].second, 9);
}

TEST(ScriptingRuntime, AFifthNativeThreadIsRefusedAndCountsNeedAsManyDetaches)
{
    std::atomic<int> attached(0);
    std::atomic<bool> release(false);
    std::atomic<bool> repeatedStillAttached(false);
    std::atomic<bool> repeatedLeft(false);
    auto holder = [&](bool attachTwice) {
        ThreadID self = AttachNativeThreadToScripts();
        EXPECT_EQ(self, Thread::GetCurrentThreadID());
        EXPECT_NE(ScriptCurrentThread(), nullptr);
        if (attachTwice)
        {
            // A repeated attach returns the same ID and takes no further entry. Five attaches are
            // made here in all, yet the four threads still fit.
            EXPECT_EQ(AttachNativeThreadToScripts(), self);
        }
        // Raised even if a check above failed, since EXPECT does not leave the function. The main
        // thread's wait for 4 therefore ends in every case.
        ++attached;
        while (!release)
            std::this_thread::yield();
        EXPECT_TRUE(DetachNativeThreadFromScripts());
        if (attachTwice)
        {
            repeatedStillAttached = ScriptCurrentThread() != nullptr;
            EXPECT_TRUE(DetachNativeThreadFromScripts());
            repeatedLeft = ScriptCurrentThread() == nullptr;
        }
        // One detach more than there were attaches is refused with false, so an unbalanced caller
        // can tell.
        EXPECT_FALSE(DetachNativeThreadFromScripts());
    };
    std::vector<std::thread> holders;
    for (int i = 0; i < 4; ++i)
        holders.emplace_back(holder, i == 0);
    while (attached < 4)
        std::this_thread::yield();

    // Starts only after all four holders have counted themselves in and while they still spin on
    // release. The refused thread gets ID 0, has no script thread and has nothing to detach.
    std::thread fifth([] {
        EXPECT_EQ(AttachNativeThreadToScripts(), (ThreadID)0);
        EXPECT_EQ(ScriptCurrentThread(), nullptr);
        EXPECT_FALSE(DetachNativeThreadFromScripts());
    });
    fifth.join();

    release = true;
    for (std::thread& t : holders)
        t.join();
    EXPECT_TRUE(repeatedStillAttached) << "one detach of two leaves the thread attached";
    EXPECT_TRUE(repeatedLeft);

    // The entries are free again.
    std::thread later([] {
        EXPECT_NE(AttachNativeThreadToScripts(), (ThreadID)0);
        EXPECT_TRUE(DetachNativeThreadFromScripts());
    });
    later.join();
}

TEST(ScriptingRuntime, SerializationTypeQuestions)
{
    brevix::Class* list = brevix::List<int32_t>::StaticClass();
    EXPECT_TRUE(IsGenericList(list));
    EXPECT_FALSE(IsGenericList(ListImpostor::StaticClass()));
    EXPECT_FALSE(IsGenericList(nullptr));
    // Asserted, not just expected, because the next line reads the name through this pointer.
    ASSERT_NE(GenericListItemsField(list), nullptr);
    EXPECT_STREQ(ScriptFieldName(GenericListItemsField(list)), "_items");
    EXPECT_EQ(GenericListItemsField(ListImpostor::StaticClass()), nullptr);

    EXPECT_TRUE(IsPublicField(brevix::kFieldPublic));
    // Flags outside the access bits do not change the answer. A field kept out of serialization is
    // still public, so callers have to test that flag separately.
    EXPECT_TRUE(IsPublicField(brevix::kFieldPublic | brevix::kFieldNotSerialized));
    EXPECT_FALSE(IsPublicField(brevix::kFieldPrivate));
    // Four access bits: a fourth bit set is not public.
    EXPECT_FALSE(IsPublicField(0x8 | brevix::kFieldPublic));

    // The whole message is built from the field alone. The enum appears with its namespace and the
    // class without it.
    EXPECT_EQ(UnsupportedEnumTypeMessage(ScriptClassFieldByName(Moody::StaticClass(), "mood")),
              "Unsupported enum type 'Tests.Mood' used for field 'mood' in class 'Moody'");
}

TEST(ScriptingRuntime, AConstructorThatThrowsIsLoggedWithoutAnObject)
{
    LogRecorder log;
    // A null object is skipped silently. The log has to be empty here so that the single message
    // counted below belongs to the failing constructor.
    ScriptObjectRunConstructorLogged(nullptr);
    EXPECT_TRUE(log.Empty());
    // Allocation does not run the constructor, so the exception is thrown inside the logged call.
    // It must end there as a log entry and not reach the test.
    ScriptObjectRunConstructorLogged(ScriptNewObject(FailingConstructor::StaticClass()));
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].mode, 0x20104u);
    EXPECT_EQ(log.GetMessages()[0].instanceID, 0);
    // Only the beginning is compared: the exception's class name without its namespace, then its
    // message. Whatever the log adds after that may change.
    EXPECT_EQ(log.GetMessages()[0].text.rfind("InvalidOperationException: no construction today", 0), 0u)
        << log.Texts();
}
