#include "scriptapi/Core/Object.h"

#include <cstddef>

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
// The bridge reads and writes the twin's native fields at these offsets.
static_assert(offsetof(Object, m_OrmelRuntimeReferenceData) == 16);
static_assert(offsetof(Object, m_OrmelRuntimeReferenceData) + offsetof(ReferenceData, cachedPtr) == 24);

BREVIX_DEFINE_VALUETYPE(ReferenceData, kEngineImage, kEngineNamespace, "ReferenceData", brevix::kTypeNotPublic)
{
    d.AddField("instanceID", &ReferenceData::instanceID);
    d.AddField("cachedPtr", &ReferenceData::cachedPtr);
}

BREVIX_DEFINE_CLASS(Object, brevix::Object, kEngineImage, kEngineNamespace, "Object", brevix::kTypePublic)
{
    d.AddField("m_OrmelRuntimeReferenceData", &Object::m_OrmelRuntimeReferenceData, brevix::kFieldPrivate);
}

BREVIX_DEFINE_CLASS(Component, Object, kEngineImage, kEngineNamespace, "Component", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(GameObject, Object, kEngineImage, kEngineNamespace, "GameObject", kSealedClassFlags)
{
}

BREVIX_DEFINE_CLASS(Behaviour, Component, kEngineImage, kEngineNamespace, "Behaviour", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(BrevixBehaviour, Behaviour, kEngineImage, kEngineNamespace, "BrevixBehaviour", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(TextAsset, Object, kEngineImage, kEngineNamespace, "TextAsset", kSealedClassFlags)
{
}
} // namespace OrmelEngine
