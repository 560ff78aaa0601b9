/*
 * Passes script requests for random numbers, points and rotations to the engine's generator
 * through slots. No generator state is kept here. Two functions add a step: the integer Range goes
 * through RandomRangeInt, and the unit circle getter turns an output parameter into a return
 * value.
 */
#include "scriptapi/Core/Random.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<float(float, float)> s_Range("OrmelEngine.Random::Range(System.Single,System.Single)");
InternalCallSlot<int32_t(int32_t, int32_t)> s_RandomRangeInt(
    "OrmelEngine.Random::RandomRangeInt(System.Int32,System.Int32)");
InternalCallSlot<float()> s_GetValue("OrmelEngine.Random::get_value()");
InternalCallSlot<void(Vector2&)> s_GetRandomUnitCircle("OrmelEngine.Random::GetRandomUnitCircle(OrmelEngine.Vector2&)");
InternalCallSlot<Vector3()> s_GetOnUnitSphere("OrmelEngine.Random::get_onUnitSphere()");
InternalCallSlot<Quaternion()> s_GetRotation("OrmelEngine.Random::get_rotation()");
}

float Random::Range(float min, float max) { return s_Range.Get()(min, max); }
// The argument types choose the overload: Range(0, 1) comes here and can only give 0, since max is
// excluded, while Range(0.0f, 1.0f) draws a float between the two.
int32_t Random::Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
int32_t Random::RandomRangeInt(int32_t min, int32_t max) { return s_RandomRangeInt.Get()(min, max); }
float Random::get_value() { return s_GetValue.Get()(); }

Vector2 Random::get_insideUnitCircle()
{
    // The engine writes the point through the reference, so the local exists to be filled and then
    // returned by value.
    Vector2 output;
    GetRandomUnitCircle(output);
    return output;
}

void Random::GetRandomUnitCircle(Vector2& output) { s_GetRandomUnitCircle.Get()(output); }
Vector3 Random::get_onUnitSphere() { return s_GetOnUnitSphere.Get()(); }
Quaternion Random::get_rotation() { return s_GetRotation.Get()(); }

BREVIX_DEFINE_CLASS(Random, brevix::Object, kEngineImage, kEngineNamespace, "Random", kStaticClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kGetter = kMethodPublic | kMethodSpecialName;
    // The casts tell the two Range overloads apart. Only the float one is a binding; the integer
    // one is a plain method over the private RandomRangeInt.
    AddBinding<static_cast<float (*)(float, float)>(&Random::Range)>(d, "Range", kMethodPublic, {"min", "max"});
    d.AddMethod<static_cast<int32_t (*)(int32_t, int32_t)>(&Random::Range)>("Range", kMethodPublic, {"min", "max"});
    AddBinding<&Random::RandomRangeInt>(d, "RandomRangeInt", kMethodPrivate, {"min", "max"});
    AddBinding<&Random::get_value>(d, "get_value", kGetter);
    d.AddMethod<&Random::get_insideUnitCircle>("get_insideUnitCircle", kGetter);
    AddBinding<&Random::GetRandomUnitCircle>(d, "GetRandomUnitCircle", kMethodPrivate, {"output"});
    AddBinding<&Random::get_onUnitSphere>(d, "get_onUnitSphere", kGetter);
    AddBinding<&Random::get_rotation>(d, "get_rotation", kGetter);
}
} // namespace OrmelEngine
