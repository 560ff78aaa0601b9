#include "scriptapi/Core/AnimationCurve.h"

namespace OrmelEngine
{
BREVIX_DEFINE_CLASS(AnimationCurve, brevix::Object, kEngineImage, kEngineNamespace, "AnimationCurve",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    DescribeNativeValueShell(d);
}

BREVIX_DEFINE_CLASS(Gradient, brevix::Object, kEngineImage, kEngineNamespace, "Gradient", brevix::kTypePublic)
{
    DescribeNativeValueShell(d);
}
} // namespace OrmelEngine
