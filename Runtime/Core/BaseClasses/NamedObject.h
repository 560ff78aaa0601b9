#pragma once
// An asset with a stored name, "m_Name": the base of textures, meshes, materials, text
// assets and the other named assets.

#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/BaseClasses/SharedNameString.h"

class NamedObject : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(NamedObject, EditorExtension)
public:
    explicit NamedObject(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;

    void TransferWrite(BinaryWriteTransfer& writer) override;
    void TransferRead(BinaryReadTransfer& reader) override;
    void TransferTypeTree(TypeTreeBuilder& builder) override;

private:
    SharedNameString m_Name;
};
