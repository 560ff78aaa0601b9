#include "scriptapi/IMGUI/GUIStyle.h"

namespace OrmelEngine
{
BREVIX_DEFINE_CLASS(RectOffset, brevix::Object, kEngineImage, kEngineNamespace, "RectOffset",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    DescribeNativeValueShell(d);
}

BREVIX_DEFINE_CLASS(GUIStyle, brevix::Object, kEngineImage, kEngineNamespace, "GUIStyle",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    DescribeNativeValueShell(d);
    d.AddMethod<&GUIStyle::InternalOnAfterDeserialize>("InternalOnAfterDeserialize", brevix::kMethodAssembly);
}
} // namespace OrmelEngine
