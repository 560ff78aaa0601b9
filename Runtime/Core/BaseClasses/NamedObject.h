#pragma once
// The abstract base of every asset with a name of its own (meshes, textures, materials,
// text assets, ...): the stored name "m_Name", which the object's name operations read and
// write. The name is a SharedNameString: common names point into the common string table,
// others are heap copies under the object's own label.

#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/BaseClasses/SharedNameString.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

class NamedObject : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(NamedObject, EditorExtension)
    ORMEL_DECLARE_SERIALIZE(NamedObject)
public:
    // The name starts as the common table's empty entry.
    explicit NamedObject(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    const char* GetName() const override { return m_Name.c_str(); }
    // A name equal to the current one (byte for byte) changes nothing.
    void SetName(const char* name) override;

private:
    SharedNameString m_Name;
};
