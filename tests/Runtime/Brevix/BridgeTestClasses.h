#pragma once
// Script classes that the bridge's tests call and bind, in their own image; and the
// programs' shared set-up: the script runtime started as the player starts it, every
// engine class registered, and a script manager over the engine's script API and this
// image.
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/ScriptableObject.h"

namespace bridgetest
{
inline constexpr const char* kImage = "BridgeTests.dll";

struct Pair
{
    int32_t first;
    int32_t second;
    BREVIX_VALUETYPE(Pair)
};

// Records what its methods were called with.
struct Target : brevix::Object
{
    int32_t calls;
    bool lastBool;
    int32_t lastInt;
    float lastFloat;
    brevix::String* lastString;
    brevix::Object* lastObject;
    Pair lastPair;
    brevix::Array<int32_t>* lastArray;
    int64_t lastLong;

    void Empty() { ++calls; }
    void Three(int32_t, float, brevix::Object*) { ++calls; }
    void One(int32_t value);
    void All(bool b, int32_t i, float f, brevix::String* s, brevix::Object* o, Pair& p, brevix::Array<int32_t>* a);
    void Long(int64_t value);
    bool IsPositive(int32_t value);
    // Raises System.InvalidOperationException with the message.
    void Fail(brevix::String* message);
    // Reports the message through the engine's log with the mode while script code runs.
    void LogWhileRunning(brevix::String* message, int32_t mode);
    static int32_t s_TenSum;
    static void Ten(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h, int32_t i,
                    int32_t j);
    BREVIX_CLASS(Target)
};

struct FailingConstructor : brevix::Object
{
    void ctor();
    BREVIX_CLASS(FailingConstructor)
};

struct Holder : brevix::Object
{
    int32_t count;
    BREVIX_CLASS(Holder)
};

// Twins named like engine classes that the engine's script API linked here lacks, in this
// image: a mesh filter and an audio source (audio twins have a namespace of their own).
struct MeshFilterTwin : OrmelEngine::Component
{
    BREVIX_CLASS(MeshFilterTwin)
};
struct AudioSourceTwin : OrmelEngine::Behaviour
{
    BREVIX_CLASS(AudioSourceTwin)
};

struct MyBehaviour : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(MyBehaviour)
};
struct MySettings : OrmelEngine::ScriptableObject
{
    int32_t level;
    void ctor() { OrmelEngine::ScriptableObject::ctor(); }
    BREVIX_CLASS(MySettings)
};

// Named like a class of the class library, which comes first in every look-up.
struct MathImpostor : brevix::Object
{
    BREVIX_CLASS(MathImpostor)
};

// Not the class library's generic list, though named like it.
struct ListImpostor : brevix::Object
{
    BREVIX_CLASS(ListImpostor)
};

enum class Mood : int64_t
{
    Calm = 0
};
struct Moody : brevix::Object
{
    Mood mood;
    BREVIX_CLASS(Moody)
};

// Starts the script runtime and the engine, and makes the script manager.
void SetUpBridgeProcess(int argc, char** argv);
void TearDownBridgeProcess();
} // namespace bridgetest

BREVIX_ENUM_DECL(bridgetest::Mood)
