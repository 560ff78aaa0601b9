#include "Runtime/Core/BaseClasses/NamedObject.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/TransferFunctions.h"

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
}

void NamedObject::SetName(const char* name)
{
    m_Name.AssignCString(name != nullptr ? name : "", GetMemoryLabel());
}

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferSharedName(transfer, m_Name, "m_Name", GetMemoryLabel());
}

ORMEL_IMPLEMENT_TRANSFER(NamedObject)
ORMEL_IMPLEMENT_ABSTRACT_CLASS(NamedObject, nullptr, nullptr, nullptr);
