/*
 * Supplies the script classes that the bridge tests call into, and starts and stops the engine
 * process around them. Target's methods mostly store their arguments in fields, so a test can call
 * through the runtime and then read what arrived. The definition blocks register each type in
 * kImage under a namespace and name, along with the members the runtime can find by name. Set-up
 * has to run before those types are used, and teardown ends the process state in a fixed order.
 */
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "platform/script_runtime/StackFrames.h"
#include "support/ScriptProcessStart.h"

namespace bridgetest
{
int32_t Target::s_TenSum;

void Target::One(int32_t value)
{
    ++calls;
    lastInt = value;
}

// Takes one argument of each kind: plain values, string, object, struct by reference and array.
// The struct is copied into lastPair, so the stored value stays valid after the caller's Pair is
// gone.
void Target::All(bool b, int32_t i, float f, brevix::String* s, brevix::Object* o, Pair& p,
                 brevix::Array<int32_t>* a)
{
    ++calls;
    lastBool = b;
    lastInt = i;
    lastFloat = f;
    lastString = s;
    lastObject = o;
    lastPair = p;
    lastArray = a;
}

void Target::Long(int64_t value)
{
    ++calls;
    lastLong = value;
}

// Zero counts as not positive. The argument itself is not recorded, just the call.
bool Target::IsPositive(int32_t value)
{
    ++calls;
    return value > 0;
}

void Target::Fail(brevix::String* message)
{
    BREVIX_FRAME(Target, "Fail");
    // Counted before the raise, so a test can tell a call that arrived and failed from one that
    // never arrived.
    ++calls;
    brevix::RaiseInvalidOperation(brevix::ToUtf8(message));
}

void Target::LogWhileRunning(brevix::String* message, int32_t mode)
{
    BREVIX_FRAME(Target, "LogWhileRunning");
    ReportLogMessage(brevix::ToUtf8(message).c_str(), 0, "Target.cs", 12, (uint32_t)mode, 0, 0);
}

void Target::Ten(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h, int32_t i,
                 int32_t j)
{
    // Ten leaves calls unchanged; the static sum is its one trace. Arguments 1 to 10 would give
    // 55.
    s_TenSum = a + b + c + d + e + f + g + h + i + j;
}

void FailingConstructor::ctor()
{
    // The constructor always raises, so creating an instance takes the runtime's failure path.
    brevix::RaiseInvalidOperation("no construction today");
}

BREVIX_DEFINE_VALUETYPE(Pair, kImage, "Tests", "Pair", brevix::kTypePublic)
{
    d.AddField("first", &Pair::first);
    d.AddField("second", &Pair::second);
}

// These strings are the names used for lookup, so renaming a C++ member does not change them.
// Fields left out here, such as lastInt and lastPair, are not registered.
BREVIX_DEFINE_CLASS(Target, brevix::Object, kImage, "Tests", "Target", brevix::kTypePublic)
{
    d.AddField("calls", &Target::calls);
    d.AddField("lastString", &Target::lastString);
    d.AddField("lastObject", &Target::lastObject);
    d.AddField("lastArray", &Target::lastArray);
    d.AddMethod<&Target::Empty>("Empty");
    d.AddMethod<&Target::Three>("Three", brevix::kMethodPublic, {"a", "b", "c"});
    d.AddMethod<&Target::One>("One", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Target::All>("All", brevix::kMethodPublic, {"b", "i", "f", "s", "o", "p", "a"});
    d.AddMethod<&Target::Long>("Long", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Target::IsPositive>("IsPositive", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Target::Fail>("Fail", brevix::kMethodPublic, {"message"});
    d.AddMethod<&Target::LogWhileRunning>("LogWhileRunning", brevix::kMethodPublic, {"message", "mode"});
    d.AddMethod<&Target::Ten>("Ten");
}

BREVIX_DEFINE_CLASS(FailingConstructor, brevix::Object, kImage, "Tests", "FailingConstructor", brevix::kTypePublic)
{
    d.AddCtor<&FailingConstructor::ctor>();
}

BREVIX_DEFINE_CLASS(Holder, brevix::Object, kImage, "Tests", "Holder", brevix::kTypePublic)
{
    d.AddField("count", &Holder::count);
}

// The registered name differs from the C++ name: the runtime sees OrmelEngine.MeshFilter, though
// the class lives in the test image.
BREVIX_DEFINE_CLASS(MeshFilterTwin, OrmelEngine::Component, kImage, "OrmelEngine", "MeshFilter", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(AudioSourceTwin, OrmelEngine::Behaviour, kImage, "OrmelEngine.Audio", "AudioSource",
                    brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(MyBehaviour, OrmelEngine::BrevixBehaviour, kImage, "Tests", "MyBehaviour", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(MySettings, OrmelEngine::ScriptableObject, kImage, "Tests", "MySettings", brevix::kTypePublic)
{
    d.AddField("level", &MySettings::level);
    d.AddCtor<&MySettings::ctor>();
}

// Carries the full name System.Math but belongs to kImage, so a match by name alone would take it
// for the library type.
BREVIX_DEFINE_CLASS(MathImpostor, brevix::Object, kImage, "System", "Math", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(ListImpostor, brevix::Object, kImage, "System.Collections.Generic", "List`1", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(Moody, brevix::Object, kImage, "Tests", "Moody", brevix::kTypePublic)
{
    d.AddField("mood", &Moody::mood);
}

void SetUpBridgeProcess(int argc, char** argv)
{
    // The arguments are stored first so that they are already in place when the engine starts.
    SetCommandLineArguments(argc, argv);
    StartEngineWithScriptImage(kImage);
}

void TearDownBridgeProcess()
{
    // The manager is deleted while the engine is still up; the class cleanup hooks and the process
    // teardown follow.
    DeleteObject(GetBrevixManagerPtr());
    RunClassCleanupHooks();
    EngineProcessTeardown();
}
} // namespace bridgetest

// Placed outside the namespace, so the type and image names are written in full.
BREVIX_DEFINE_ENUM(bridgetest::Mood, bridgetest::kImage, "Tests", "Mood")
{
    BREVIX_ENUM_VALUE(bridgetest::Mood, Calm);
}
