#include "scriptapi/Core/AnimationCurve.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<float(AnimationCurve*, float)> s_Evaluate("OrmelEngine.AnimationCurve::Evaluate(System.Single)");
} // namespace

float AnimationCurve::Evaluate(float time)
{
    return s_Evaluate.Get()(this, time);
}

BREVIX_DEFINE_CLASS(AnimationCurve, brevix::Object, kEngineImage, kEngineNamespace, "AnimationCurve",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    DescribeNativeValueShell(d);
    AddBinding<&AnimationCurve::Evaluate>(d, "Evaluate", brevix::kMethodPublic, {"time"});
}
} // namespace OrmelEngine
