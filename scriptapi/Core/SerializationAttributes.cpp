#include "scriptapi/Core/SerializationAttributes.h"

#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
BREVIX_DEFINE_CLASS(SerializeField, brevix::Attribute, kEngineImage, kEngineNamespace, "SerializeField", kSealedClassFlags)
{
}

BREVIX_DEFINE_CLASS(SerializePrivateVariables, brevix::Attribute, kEngineImage, kEngineNamespace,
                    "SerializePrivateVariables", kSealedClassFlags)
{
    d.AddCtor<&SerializePrivateVariables::ctor>();
    d.AddAttribute(brevix::ObsoleteFor("Use SerializeField on the private variables that you want to be serialized instead"));
}

BREVIX_DEFINE_INTERFACE(ISerializationCallbackReceiver, kEngineImage, kEngineNamespace, "ISerializationCallbackReceiver")
{
    d.AddAbstractMethod<void()>("OnBeforeSerialize");
    d.AddAbstractMethod<void()>("OnAfterDeserialize");
}
} // namespace OrmelEngine
