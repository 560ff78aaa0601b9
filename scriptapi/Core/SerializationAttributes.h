#pragma once
// What script classes say about their stored fields: SerializeField stores a field that
// is not public, SerializePrivateVariables stores every field of the class that carries
// it, and ISerializationCallbackReceiver is told before a class's fields are stored and
// after they were read back.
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
