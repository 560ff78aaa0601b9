#pragma once
// What script classes say about their stored fields: SerializeField stores a field that
// is not public, SerializePrivateVariables stores every field of the class that carries
// it, and ISerializationCallbackReceiver is told before a class's fields are stored and
// after they were read back.
#include <initializer_list>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Reflection.h"

namespace OrmelEngine
{
struct SerializeField : brevix::Attribute
{
    BREVIX_CLASS(SerializeField)
};

// Obsolete: SerializeField on each private field says the same.
struct SerializePrivateVariables : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(SerializePrivateVariables)
};

struct ISerializationCallbackReceiver : brevix::Object
{
    BREVIX_CLASS(ISerializationCallbackReceiver)
};
} // namespace OrmelEngine

namespace OrmelEngine::Serialization
{
// A name the field was stored under before; a field may carry several.
struct FormerlySerializedAsAttribute : brevix::Attribute
{
    brevix::String* m_oldName;
    void ctor(brevix::String* oldName) { m_oldName = oldName; }
    brevix::String* get_oldName() { return m_oldName; }
    BREVIX_CLASS(FormerlySerializedAsAttribute)
};

// The attribute of a field description.
brevix::CustomAttribute FormerlySerializedAs(const char* oldName);
// Marks a field that is not public as stored (SerializeField), under its former names too.
brevix::Field& StoredField(brevix::Field& field, std::initializer_list<const char*> formerNames = {});
} // namespace OrmelEngine::Serialization
