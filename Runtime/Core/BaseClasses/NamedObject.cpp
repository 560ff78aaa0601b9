#include "Runtime/Core/BaseClasses/NamedObject.h"

#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
}

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.AssignCString(name, GetMemoryLabel());
}

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferSharedName(transfer, m_Name, "m_Name", GetMemoryLabel(), kHideInEditorMask);
}

ORMEL_IMPLEMENT_TRANSFER(NamedObject)
ORMEL_IMPLEMENT_ABSTRACT_CLASS(NamedObject, nullptr, nullptr, nullptr);
