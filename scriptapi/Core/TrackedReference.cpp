/*
 * Compares script handles by the native address they hold rather than by object identity, so two
 * separate handles on one native object are equal. Equals, inequality and the conversion to bool
 * all go through op_Equality, which keeps their answers consistent.
 */
#include "scriptapi/Core/TrackedReference.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y)
{
    if (x == nullptr && y == nullptr)
        return true;
    // Exactly one side can be null from here on, so the other is free to be read.
    if (x == nullptr)
        return y->m_Ptr == nullptr;
    if (y == nullptr)
        return x->m_Ptr == nullptr;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference::Equals(brevix::Object* o)
{
    // The class is tested before the cast, because static_cast checks nothing at run time.
    TrackedReference* other =
        o != nullptr && brevix::IsInstanceOf(o, StaticClass()) ? static_cast<TrackedReference*>(o) : nullptr;
    // With other null, the result is true only if this handle's address is zero.
    return op_Equality(other, this);
}

BREVIX_DEFINE_CLASS(TrackedReference, brevix::Object, kEngineImage, kEngineNamespace, "TrackedReference",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("m_Ptr", &TrackedReference::m_Ptr, kFieldAssembly).customAttributes.push_back(Attr<NotRenamedAttribute>());
    d.AddMethod<&TrackedReference::op_Equality>("op_Equality", kMethodPublic | kMethodSpecialName, {"x", "y"});
    d.AddMethod<&TrackedReference::op_Inequality>("op_Inequality", kMethodPublic | kMethodSpecialName, {"x", "y"});
    d.AddMethod<&TrackedReference::Equals>("Equals", kMethodPublic | kMethodVirtual, {"o"});
    d.AddMethod<&TrackedReference::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&TrackedReference::op_Implicit>("op_Implicit", kMethodPublic | kMethodSpecialName, {"exists"});
}
} // namespace OrmelEngine
