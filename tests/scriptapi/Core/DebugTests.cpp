// Debug output from scripts, the stack-trace text of the log, and the engine exception.
#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/ScriptBindings/UtilityBindings.h"
#include "platform/script_runtime/StackFrames.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/OrmelException.h"
#include "scriptapi/Core/StackTraceUtility.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using OrmelEngine::Debug;
using OrmelEngine::StackTraceUtility;

namespace
{
using coretest::S;
using coretest::U;

// An engine object's twin as the bridge binds it.
OrmelEngine::Object* TwinWithIdentifier(int32_t instanceID)
{
    // Makes an engine object with nothing but the instance ID set here. The log tests need no
    // more, since they check that this number reaches the log entry.
    auto* twin = brevix::New<OrmelEngine::Object>();
    twin->m_OrmelRuntimeReferenceData.instanceID = instanceID;
    return twin;
}

// Builds an exception that is not thrown, with its trace text written in by hand, so the expected
// text is fixed and does not depend on where the test runs.
brevix::Exception* MakeException(brevix::Class* klass, const std::string& message, brevix::Exception* inner,
                                  const std::string& trace)
{
    brevix::Exception* exception = brevix::NewException(klass, message, inner);
    exception->_stackTrace = S(trace);
    return exception;
}

// Swaps the static project folder for the length of a scope. The destructor also runs when an
// ASSERT leaves the test early, so later tests get the old folder back.
struct ProjectFolder
{
    explicit ProjectFolder(const char* folder) : saved(StackTraceUtility::projectFolder)
    {
        StackTraceUtility::projectFolder = S(folder);
    }
    ~ProjectFolder() { StackTraceUtility::projectFolder = saved; }
    brevix::String* saved;
};
}

TEST(ScriptDebug, MessagesAreLoggedByLevelWithTheScriptSource)
{
    LogRecorder log;
    // Log and the one-argument LogError turn a null message into the text "Null"; LogWarning and
    // the LogError form with a context object raise instead, which a test below checks.
    Debug::Log(nullptr);
    Debug::Log(brevix::BoxValue<int32_t>(12));
    Debug::LogError(nullptr);
    Debug::LogWarning(S("careful"), TwinWithIdentifier(42));
    Debug::LogError(S("bad"), TwinWithIdentifier(-7));
    ASSERT_EQ(5u, log.Count()) << log.Texts();
    struct Expected
    {
        const char* text;
        // The three levels share 0x4000, and one more bit tells them apart: 0x400 for a log, 0x200
        // for a warning, 0x100 for an error. LogTypeForMode reads the level back from it at the
        // end of the test.
        uint32_t mode;
        int instanceID;
    } expected[] = {{"Null", 0x4400, 0}, {"12", 0x4400, 0}, {"Null", 0x4100, 0}, {"careful", 0x4200, 42},
                    {"bad", 0x4100, -7}};
    for (size_t i = 0; i < log.Count(); ++i)
    {
        const LoggedMessage& message = log.GetMessages()[i];
        // The text, then the script frames: the Debug call itself, which shows no location.
        EXPECT_EQ(0u, message.text.rfind(std::string(expected[i].text) + "\nOrmelEngine.Debug:", 0)) << message.text;
        EXPECT_EQ(std::string::npos, message.text.find(" (at ")) << message.text;
        EXPECT_EQ(expected[i].mode, message.mode) << i;
        EXPECT_EQ(expected[i].instanceID, message.instanceID) << i;
        // The fixed source location every script log entry reports.
        EXPECT_EQ("OrmelEngineDebug", message.file);
        EXPECT_EQ(56, message.line);
    }
    EXPECT_EQ(kLogTypeLog, LogTypeForMode(0x4400));
    EXPECT_EQ(kLogTypeWarning, LogTypeForMode(0x4200));
    EXPECT_EQ(kLogTypeError, LogTypeForMode(0x4100));
}

TEST(ScriptDebug, LevelsOutsideTheTableAreErrors)
{
    LogRecorder log;
    // Levels 0, 1 and 2 have entries of their own; 5 lies above them and -1 below, so both ends of
    // the range are covered. A negative level must not be used as an index.
    for (int32_t level : {0, 1, 2, 5, -1})
        Debug::Internal_Log(level, S("x"), nullptr);
    ASSERT_EQ(5u, log.Count());
    const uint32_t modes[] = {0x4400, 0x4200, 0x4100, 0x4100, 0x4100};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(modes[i], log.GetMessages()[i].mode) << i;
}

TEST(ScriptDebug, NullMessagesOfTheWarningAndContextFormsRaise)
{
    // The recorder is here to show that nothing was logged before the exception: all three calls
    // must raise without leaving an entry.
    LogRecorder log;
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([] { Debug::LogWarning(nullptr); }));
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([] { Debug::LogWarning(nullptr, nullptr); }));
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([] { Debug::LogError(nullptr, nullptr); }));
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST(ScriptDebug, ExceptionsAreLoggedWithTheirInnerExceptions)
{
    brevix::Exception* inner =
        MakeException(brevix::ArgumentException::StaticClass(), "inner text", nullptr, "  at Game.Inner ()");
    brevix::Exception* outer = MakeException(brevix::InvalidOperationException::StaticClass(), "outer text", inner,
                                             "  at Game.Outer ()");
    LogRecorder log;
    Debug::LogException(outer, TwinWithIdentifier(9));
    ASSERT_EQ(1u, log.Count());
    const LoggedMessage& message = log.GetMessages()[0];
    // Differs from LogError's 0x4100 but shares the 0x100 bit with it: 0x20104 is 0x20000 + 0x100
    // + 0x4.
    EXPECT_EQ(0x20104u, message.mode);
    EXPECT_EQ(9, message.instanceID);
    // The inner exception comes first, and "Rethrow as" leads to the one that wrapped it. The "at"
    // in front of the trace lines is gone because the log text is cleaned, unlike the raw text in
    // the next test. The comparison covers the front of the text, so more lines may follow.
    EXPECT_EQ(0u, message.text.rfind("ArgumentException: inner text\nGame.Inner ()\nRethrow as "
                                     "InvalidOperationException: outer text\nGame.Outer ()\n",
                                     0))
        << message.text;
}

TEST(ScriptStackTrace, ExceptionTextPutsTheInnermostFirst)
{
    brevix::Exception* inner =
        MakeException(brevix::ArgumentException::StaticClass(), "b message", nullptr, "  at B.Trace ()");
    brevix::Exception* outer =
        MakeException(brevix::InvalidOperationException::StaticClass(), "a message", inner, "  at A.Trace ()");
    // Both are filled by the call: message with the innermost exception's type and text, trace
    // with the traces from the inside out, the outer exception headed by a "Rethrow as" line.
    brevix::String* message = nullptr;
    brevix::String* trace = nullptr;
    StackTraceUtility::ExtractStringFromExceptionInternal(outer, message, trace);
    EXPECT_EQ("ArgumentException: b message", U(message));
    // No script frames run around this call, so the current frames add nothing.
    EXPECT_EQ("  at B.Trace ()\nRethrow as InvalidOperationException: a message\n  at A.Trace ()\n", U(trace));

    // A blank message leaves the type name alone.
    brevix::Exception* blank = MakeException(brevix::InvalidOperationException::StaticClass(), " \t", nullptr, "");
    StackTraceUtility::ExtractStringFromExceptionInternal(blank, message, trace);
    EXPECT_EQ("InvalidOperationException", U(message));
    // One line end closes the type name, the other closes the empty trace.
    EXPECT_EQ("InvalidOperationException\n\n", U(StackTraceUtility::ExtractStringFromException(blank)));

    EXPECT_EQ("ArgumentException: ExtractStringFromExceptionInternal called with null exception",
              coretest::RaisedBy([&] { StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, message, trace); }));
    EXPECT_EQ("ArgumentException: ExtractStringFromExceptionInternal called with an exceptoin that was not of type "
              "System.Exception",
              coretest::RaisedBy([&] {
                  // The parameter accepts a general object, so a script string compiles here and
                  // is turned away at run time by its class.
                  StackTraceUtility::ExtractStringFromExceptionInternal(S("text"), message, trace);
              }));
}

TEST(ScriptStackTrace, SystemTypesAreKnownByTheirPrefix)
{
    struct Case
    {
        const char* text;
        bool system;
    } cases[] = {{"OrmelEngine.Debug:Log(Object)", true}, {"System.String:Concat()", true},
                 {"OrmelEditor.X:Y()", true},             {"OrmelScript.Lang.A:B()", true},
                 {"Boo.Lang.A:B()", true},                {"Game.Kart:Update()", false},
                 {"OrmelEngineExtras.A:B()", false},      {"", false}};
    // The prefix includes the dot after the namespace: OrmelEngine.Debug counts as a system type,
    // while OrmelEngineExtras.A does not, though it begins with the same letters.
    for (const Case& c : cases)
        EXPECT_EQ(c.system, StackTraceUtility::IsSystemStacktraceType(S(c.text))) << c.text;
    // The argument is a general object that has to be a string, so a boxed number fails in the
    // cast, while null gets its own exception below.
    EXPECT_EQ("InvalidCastException: Specified cast is not valid.",
              coretest::RaisedBy([] { StackTraceUtility::IsSystemStacktraceType(brevix::BoxValue<int32_t>(1)); }));
    EXPECT_EQ("NullReferenceException: ",
              coretest::RaisedBy([] { StackTraceUtility::IsSystemStacktraceType(nullptr); }));
}

TEST(ScriptStackTrace, PostprocessingCleansRuntimeLines)
{
    // Each case is cleaned against this folder text, which is removed wherever it stands, in front
    // of a path or after a bracket as in the last case.
    ProjectFolder folder("BREVIXTOBEIMPLEMENTED");
    // In the first case the leading "at" and the [0x00012] offset go, and "in" with the folder and
    // x.cs:10 becomes (at x.cs:10). Each line kept in the output ends with a line end, even where
    // the input's last line had none.
    struct Case
    {
        const char* input;
        // True drops the bracketed Target line and shortens runs of engine frames; with false such
        // lines are kept, as the paired cases show.
        bool strip;
        const char* output;
    } cases[] = {
        {"  at Foo.Bar (System.Int32 x) [0x00012] in BREVIXTOBEIMPLEMENTEDx.cs:10", true,
         "Foo.Bar (System.Int32 x) (at x.cs:10)\n"},
        {"at A.B () [0x00000] in <filename unknown>:0", true, "A.B ()\n"},
        {"Game.A:B() (at C:\\src\\a.cs:3)", true, "Game.A:B() (at C:/src/a.cs:3)\n"},
        // A run of engine frames keeps only its last, without location; the last line of
        // the text is never cut.
        {"OrmelEngine.A:B() (at a.cs:1)\nOrmelEngine.C:D() (at c.cs:2)\nGame.E:F() (at e.cs:3)", true,
         "OrmelEngine.C:D()\nGame.E:F() (at e.cs:3)\n"},
        {"Game.X:Y()\nOrmelEngine.A:B() (at a.cs:1)", true, "Game.X:Y()\nOrmelEngine.A:B() (at a.cs:1)\n"},
        {"OrmelEngine.A:B() (at a.cs:1)\nOrmelEngine.C:D() (at c.cs:2)", false,
         "OrmelEngine.A:B() (at a.cs:1)\nOrmelEngine.C:D() (at c.cs:2)\n"},
        {"[Target.cs line 12]\nGame.A:B()", true, "Game.A:B()\n"},
        {"[Target.cs line 12]\nGame.A:B()", false, "[Target.cs line 12]\nGame.A:B()\n"},
        {"\n  \nin (unmanaged) x\n(wrapper managed-to-native) x\n(wrapper delegate-invoke) y\n"
         "at <0x00000> <unknown method>\nGame.A:B()",
         true, "Game.A:B()\n"},
        {"Game.A:B()\nOrmelEditor.EditorGUIUtility:RenderGameViewCameras()\nGame.C:D()", true, "Game.A:B()\n"},
        // Lines with no blank, each holding one other text that is cleaned.
        {"Game.X:Y()[0x00012]", true, "Game.X:Y()\n"},
        {"Game.X:Y(C:\\src\\a.cs)", true, "Game.X:Y(C:/src/a.cs)\n"},
        {"Game.X:Y()BREVIXTOBEIMPLEMENTEDa.cs", true, "Game.X:Y()a.cs\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.output, U(StackTraceUtility::PostprocessStacktrace(S(c.input), c.strip))) << c.input;
    EXPECT_EQ("", U(StackTraceUtility::PostprocessStacktrace(nullptr, true)));
}

TEST(ScriptStackTrace, TheCurrentTraceReadsAsTheFormattedTraceOfTheSameFrames)
{
    // A folder that is not ASCII, U+FFFD among its characters.
    ProjectFolder folder("/proj\xEF\xBF\xBD/");
    const brevix::Method* log = brevix::ClassFindMethod(Debug::StaticClass(), "Log", 1);
    const brevix::Method* extract = brevix::ClassFindMethod(StackTraceUtility::StaticClass(), "ExtractStackTrace", 0);
    const brevix::Method* postprocess =
        brevix::ClassFindMethod(StackTraceUtility::StaticClass(), "PostprocessStacktrace", 2);
    ASSERT_TRUE(log != nullptr && extract != nullptr && postprocess != nullptr);
    // The outermost first: a file below the folder, a frame without a file, a file outside the
    // folder, one whose name is not ASCII, one holding a byte that is not UTF-8 (a StackFrame
    // keeps it as U+FFFD, so the folder is found in front of it), and a Debug frame, which never
    // shows its file.
    brevix::ScriptFrame outer(postprocess, "/proj\xEF\xBF\xBD/Assets/Kart.cs", 12);
    // Each frame counts as running while its variable lives, and the one declared last is the
    // innermost, so the expected text lists them from the bottom up. Reordering these declarations
    // changes the trace.
    brevix::ScriptFrame unnamed(extract);
    brevix::ScriptFrame elsewhere(postprocess, "/elsewhere/a.cs", 5);
    // The literal is split after \xB1 because a hex escape takes in as many hex digits as follow,
    // and the first letter of a.cs would be read as one.
    brevix::ScriptFrame accented(postprocess, "/proj\xEF\xBF\xBD/Pi\xC3\xB1" "a.cs", 7);
    brevix::ScriptFrame damaged(postprocess, "/proj\xFF/x.cs", 3);
    brevix::ScriptFrame debug(log, "/proj\xEF\xBF\xBD/Debug.cs", 56);
    const std::string postprocessLine = "OrmelEngine.StackTraceUtility:PostprocessStacktrace(String, Boolean)";
    const std::string expected = "OrmelEngine.Debug:Log(Object)\n" + postprocessLine + " (at x.cs:3)\n" +
                                 postprocessLine + " (at Pi\xC3\xB1" "a.cs:7)\n" + postprocessLine +
                                 " (at /elsewhere/a.cs:5)\n" + "OrmelEngine.StackTraceUtility:ExtractStackTrace()\n" +
                                 postprocessLine + " (at Assets/Kart.cs:12)\n";
    auto* trace = brevix::New<brevix::StackTrace>();
    // Skips no frame and asks for file names and line numbers, which the expected text needs.
    trace->ctor_skip(0, true);
    EXPECT_EQ(expected, U(StackTraceUtility::ExtractFormattedStackTrace(trace)));
    // Its own frame left out.
    EXPECT_EQ(expected, U(StackTraceUtility::ExtractStackTrace()));
}

TEST(ScriptStackTrace, AnEmptyProjectFolderCannotBeRemoved)
{
    ProjectFolder folder("");
    // Removing the folder means replacing it with nothing, and replacing an empty text is refused.
    // This line survives the cleaning before that step and so reaches it.
    EXPECT_EQ(0u, coretest::RaisedBy([] { StackTraceUtility::PostprocessStacktrace(S("Game.A:B()"), true); })
                      .rfind("ArgumentException: String cannot be of zero length.", 0));
    // Lines dropped before the folder is removed never reach the removal.
    EXPECT_EQ("", U(StackTraceUtility::PostprocessStacktrace(S("\nin (unmanaged) x"), true)));
}

TEST(OrmelException, Constructors)
{
    auto* plain = brevix::New<OrmelEngine::OrmelException>();
    plain->ctor();
    EXPECT_EQ("A Ormel Runtime error occurred!", brevix::ExceptionMessage(plain));
    // Both constructors set this same code, which is 0x80004003 read as a signed 32-bit number;
    // giving a message and an inner exception does not change it.
    EXPECT_EQ(-2147467261, plain->get_HResult());
    auto* inner = brevix::NewException(brevix::ArgumentException::StaticClass(), "inner");
    auto* wrapped = brevix::New<OrmelEngine::OrmelException>();
    wrapped->ctor_message_inner(S("outer"), inner);
    EXPECT_EQ("outer", brevix::ExceptionMessage(wrapped));
    EXPECT_EQ(inner, wrapped->get_InnerException());
    EXPECT_EQ(-2147467261, wrapped->get_HResult());
}
