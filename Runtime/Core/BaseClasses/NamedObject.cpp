#include "Runtime/Core/BaseClasses/NamedObject.h"

#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
}

void NamedObject::SetName(const char* name)
{
    m_Name.AssignCString(name != nullptr ? name : "", GetMemoryLabel());
}

void NamedObject::TransferWrite(BinaryWriteTransfer& writer)
{
    Super::TransferWrite(writer);
    StreamedBinaryWriteString(writer, m_Name.c_str());
}

void NamedObject::TransferRead(BinaryReadTransfer& reader)
{
    Super::TransferRead(reader);
    std::string name;
    StreamedBinaryReadString(reader, name);
    SetName(name.c_str());
}

void NamedObject::TransferTypeTree(TypeTreeBuilder& builder)
{
    Super::TransferTypeTree(builder);
    TypeTreeTransferString(builder, "m_Name");
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(NamedObject, nullptr, nullptr, nullptr);
