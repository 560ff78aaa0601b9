#include "scriptapi/Core/AnimationCurve.h"

namespace OrmelEngine
{
BREVIX_DEFINE_CLASS(AnimationCurve, brevix::Object, kEngineImage, kEngineNamespace, "AnimationCurve",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    DescribeNativeValueShell(d);
}
} // namespace OrmelEngine
