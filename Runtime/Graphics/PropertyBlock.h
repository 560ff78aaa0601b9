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
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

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

// Colours are carried into linear space when the colour space is linear, as the block
// cannot know whether the shader declares the property a colour: every colour added or
// replaced through the colour operations is. Replacing looks for the first record of the
// name only; one of another shape is reported ("The material property is different from
// already stored property.") and left as it is.
class PropertyBlock
{
public:
    // Appends a record of rows x columns x count values copied from values.
    void AddProperty(int32_t name, const float* values, int rows, int columns, int count);
    // Appends a 1 x 1 record holding the texture's identifier.
    void AddTexture(int32_t name, int dimension, TextureID texture);
    void AddFloat(int32_t name, float value);
    void AddVector(int32_t name, const Vector4f& value);
    // 4 x 4, the matrix's floats in their stored order.
    void AddMatrix(int32_t name, const Matrix4x4f& value);
    void AddColor(int32_t name, const ColorRGBAf& color);

    // The first record of the name updated, or a record appended when there is none.
    void ReplaceTexture(int32_t name, int dimension, TextureID texture);
    void ReplaceVector(int32_t name, const Vector4f& value);
    // The value at index (below columns, columns at most 4) of a 1 x columns record; a new
    // record holds zeros elsewhere.
    void ReplaceComponent(int32_t name, int columns, int index, float value);
    void ReplaceFloat(int32_t name, float value) { ReplaceComponent(name, 1, 0, value); }
    // The value converted whatever the index, alpha included.
    void ReplaceColorComponent(int32_t name, int columns, int index, float value);

    // The values of the first record of the name and shape; null when there is none.
    const float* Find(int32_t name, int rows, int columns) const;
    const float* GetFloat(int32_t name) const { return Find(name, 1, 1); }
    const float* GetVector(int32_t name) const { return Find(name, 1, 4); }
    // False without a 1 x 4 record; the colour back in gamma space when the colour space is
    // linear (alpha as stored).
    bool GetColor(int32_t name, ColorRGBAf& color) const;

    // A block over memory it does not own (a block recorded into a command stream); adding
    // copies it first.
    void AssignExternal(PropertyBlockRecord* records, size_t recordCount, float* values, size_t valueCount);

    // The records as the device takes a renderer's properties for its next draw (kind,
    // dimension or value count, first value), pointing into this block's values: valid while
    // the block is unchanged.
    void GetRendererProperties(dynamic_array<RendererPropertyEntry>& entries, RendererPropertyList& list) const;

    bool IsEmpty() const { return m_Records.empty(); }
    // No records, the storage kept for the next values (blocks refilled every frame).
    void Clear()
    {
        m_Records.clear();
        m_Values.clear();
    }
    const dynamic_array<PropertyBlockRecord>& GetRecords() const { return m_Records; }
    const dynamic_array<float>& GetValues() const { return m_Values; }

private:
    // The first record of the name, or null.
    PropertyBlockRecord* FindFirst(int32_t name);

    dynamic_array<PropertyBlockRecord> m_Records;
    dynamic_array<float> m_Values;
};
