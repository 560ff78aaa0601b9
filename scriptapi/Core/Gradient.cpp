/*
 * Describes the two gradient key records and the Gradient class to the script runtime; the keys
 * expose their fields and a constructor, while Gradient gets its members from the shared native
 * shell helper.
 */
#include "scriptapi/Core/Gradient.h"

namespace OrmelEngine
{
BREVIX_DEFINE_VALUETYPE(GradientColorKey, kEngineImage, kEngineNamespace, "GradientColorKey", kValueTypeFlags)
{
    // The key holds only numbers, no object references; adding a reference field would make this
    // flag wrong.
    d.klass()->hasReferences = false;
    d.AddField("color", &GradientColorKey::color);
    d.AddField("time", &GradientColorKey::time);
    d.AddCtor<&GradientColorKey::ctor>(brevix::kMethodPublic, {"col", "time"});
}

BREVIX_DEFINE_VALUETYPE(GradientAlphaKey, kEngineImage, kEngineNamespace, "GradientAlphaKey", kValueTypeFlags)
{
    d.klass()->hasReferences = false;
    d.AddField("alpha", &GradientAlphaKey::alpha);
    d.AddField("time", &GradientAlphaKey::time);
    d.AddCtor<&GradientAlphaKey::ctor>(brevix::kMethodPublic, {"alpha", "time"});
}

BREVIX_DEFINE_CLASS(Gradient, brevix::Object, kEngineImage, kEngineNamespace, "Gradient", brevix::kTypePublic)
{
    DescribeNativeValueShell(d);
}
} // namespace OrmelEngine
