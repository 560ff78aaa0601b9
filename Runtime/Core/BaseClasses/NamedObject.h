#pragma once
// An asset with a stored name, "m_Name": the base of textures, meshes, materials, text
// assets and the other named assets.

#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/BaseClasses/SharedNameString.h"
#include "Runtime/Serialize/SerializeUtility.h"

class NamedObject : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(NamedObject, EditorExtension)
    ORMEL_DECLARE_SERIALIZE(NamedObject)
public:
    explicit NamedObject(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;

private:
    SharedNameString m_Name;
};
