/*
 * Describes the serialization attributes and the callback interface to the script runtime, and
 * gives C++ class descriptions a short way to put the same attributes on their fields. StoredField
 * marks a field and calls FormerlySerializedAs for each older name.
 */
#include "scriptapi/Core/SerializationAttributes.h"

#include "platform/script_runtime/corlib/AttributeUsage.h"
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
    // The C++ struct has no such methods: they exist only in this description, and an implementing
    // class supplies the bodies.
    d.AddAbstractMethod<void()>("OnBeforeSerialize");
    d.AddAbstractMethod<void()>("OnAfterDeserialize");
}
} // namespace OrmelEngine

namespace OrmelEngine::Serialization
{
brevix::CustomAttribute FormerlySerializedAs(const char* oldName)
{
    return brevix::CustomAttribute{FormerlySerializedAsAttribute::StaticClass(), {oldName}, {}, {}, {}};
}

brevix::Field& StoredField(brevix::Field& field, std::initializer_list<const char*> formerNames)
{
    field.customAttributes.push_back(brevix::Attr<SerializeField>());
    // With {"a", "b"} the field gains three attributes: SerializeField, then one for each name in
    // order. An empty list adds SerializeField alone. Attributes already on the field stay.
    for (const char* name : formerNames)
        field.customAttributes.push_back(FormerlySerializedAs(name));
    return field;
}

BREVIX_DEFINE_CLASS(FormerlySerializedAsAttribute, brevix::Attribute, kEngineImage, "OrmelEngine.Serialization",
                    "FormerlySerializedAsAttribute", kSealedClassFlags)
{
    using namespace brevix;
    // Fields only, and repeatable, which StoredField relies on when it gets several former names.
    d.AddAttribute(AttributeUsageFor((int32_t)AttributeTargets::Field, true, false));
    d.AddField("m_oldName", &FormerlySerializedAsAttribute::m_oldName, kFieldPrivate);
    d.AddCtor<&FormerlySerializedAsAttribute::ctor>(kMethodPublic, {"oldName"});
    d.AddMethod<&FormerlySerializedAsAttribute::get_oldName>("get_oldName", kMethodPublic | kMethodSpecialName);
}
} // namespace OrmelEngine::Serialization
