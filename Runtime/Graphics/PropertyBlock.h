#pragma once
// A renderer's own shader property values, which override its materials' values for that
// renderer without a material copy (its custom properties): records in insertion order over
// one array of floats that holds every record's values back to back. Several records may
// share a name; adding never looks for an earlier one. A texture record keeps the texture's
// identifier in its one value slot and its dimension in the record. The records have the
// 16-byte layout the graphics device takes as renderer properties.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct PropertyBlockRecord
{
    // The property's identifier (a FastPropertyName).
    int32_t name;
    // 1 for floats, vectors, colours and textures, 4 for matrices.
    uint8_t rows;
    // 1 for floats and textures, 4 for vectors, colours and matrices.
    uint8_t columns;
    // The texture's dimension for a texture record, else 0.
    uint8_t textureDimension;
    // Groups of rows x columns values; 1 from the operations below.
    int32_t count;
    // Where the record's first value lies in the values array.
    int32_t offset;
};
static_assert(sizeof(PropertyBlockRecord) == sizeof(RendererPropertyEntry), "records are the device's entries");

class PropertyBlock
{
public:
    // Appends a record of rows x columns x count values copied from values.
    void AddProperty(int32_t name, const float* values, int rows, int columns, int count);
    // Appends a 1 x 1 record holding the texture's identifier.
    void AddTexture(int32_t name, int dimension, TextureID texture);

    bool IsEmpty() const { return m_Records.empty(); }
    const dynamic_array<PropertyBlockRecord>& GetRecords() const { return m_Records; }
    const dynamic_array<float>& GetValues() const { return m_Values; }

private:
    dynamic_array<PropertyBlockRecord> m_Records;
    dynamic_array<float> m_Values;
};
