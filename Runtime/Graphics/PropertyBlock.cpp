/*
 * Keeps shader property values as small records that point by offset into one flat array of
 * floats. The Add methods append without looking for the name, while the Replace methods overwrite
 * the first record of that name, or add one if there is none, and refuse a record of another
 * shape. In linear colour space, colours are converted on the way in and GetColor converts them
 * back. GetRendererProperties turns the records into a list for the renderer that shares the value
 * array instead of copying it.
 */
#include "Runtime/Graphics/PropertyBlock.h"

#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Misc/PlayerSettings.h"

void PropertyBlock::AddProperty(int32_t name, const float* values, int rows, int columns, int count)
{
    // Rows and columns are each stored in one byte, hence the limit of 255. A shape that does not
    // fit is dropped without a message.
    if (rows <= 0 || columns <= 0 || count <= 0 || rows > 255 || columns > 255)
        return;
    PropertyBlockRecord record = {};
    record.name = name;
    record.rows = (uint8_t)rows;
    record.columns = (uint8_t)columns;
    record.textureDimension = 0;
    record.count = count;
    // Offsets count floats, not bytes, and are taken before the array grows. In an empty block a
    // float gets offset 0, a matrix after it offset 1, and the next property offset 17.
    record.offset = (int32_t)m_Values.size();
    const size_t added = (size_t)rows * (size_t)columns * (size_t)count;
    m_Records.push_back(record);
    const size_t start = m_Values.size();
    m_Values.resize_uninitialized(start + added);
    // The values must not come from this block's own array, since the resize above may have moved
    // it.
    std::memcpy(m_Values.data() + start, values, added * sizeof(float));
}

void PropertyBlock::AddTexture(int32_t name, int dimension, TextureID texture)
{
    float slot;
    static_assert(sizeof(slot) == sizeof(texture), "a texture identifier fills one value slot");
    // The identifier's bits are copied unchanged; the slot is never to be read as a number.
    std::memcpy(&slot, &texture, sizeof(slot));
    AddProperty(name, &slot, 1, 1, 1);
    // A 1 by 1 shape always passes the check in AddProperty, so the last record is the one just
    // added.
    m_Records.back().textureDimension = (uint8_t)dimension;
}

namespace
{
void ReportShapeMismatch()
{
    ErrorString("The material property is different from already stored property.");
}
} // namespace

void PropertyBlock::AddFloat(int32_t name, float value)
{
    AddProperty(name, &value, 1, 1, 1);
}

void PropertyBlock::AddVector(int32_t name, const Vector4f& value)
{
    const float values[4] = {value.x, value.y, value.z, value.w};
    AddProperty(name, values, 1, 4, 1);
}

void PropertyBlock::AddMatrix(int32_t name, const Matrix4x4f& value)
{
    AddProperty(name, value.m_Data, 4, 4, 1);
}

void PropertyBlock::AddColor(int32_t name, const ColorRGBAf& color)
{
    // The colour space is asked when the colour is added, so the stored value is already the one
    // shaders get.
    const ColorRGBAf stored = IsLinearColorSpace() ? GammaToLinearSpace(color) : color;
    const float values[4] = {stored.r, stored.g, stored.b, stored.a};
    AddProperty(name, values, 1, 4, 1);
}

// Looks at the name alone, whatever the shape. Of several records with one name it sees just the
// earliest, and the pointer holds only until a record is added.
PropertyBlockRecord* PropertyBlock::FindFirst(int32_t name)
{
    for (PropertyBlockRecord& record : m_Records)
        if (record.name == name)
            return &record;
    return nullptr;
}

void PropertyBlock::ReplaceTexture(int32_t name, int dimension, TextureID texture)
{
    PropertyBlockRecord* record = FindFirst(name);
    if (record == nullptr)
    {
        AddTexture(name, dimension, texture);
        return;
    }
    if (record->rows != 1 || record->columns != 1 || record->count != 1)
    {
        ReportShapeMismatch();
        return;
    }
    std::memcpy(&m_Values[(size_t)record->offset], &texture, sizeof(texture));
    // A plain float record has the same shape, so it passes the check above and becomes a texture
    // here.
    record->textureDimension = (uint8_t)dimension;
}

void PropertyBlock::ReplaceVector(int32_t name, const Vector4f& value)
{
    PropertyBlockRecord* record = FindFirst(name);
    if (record == nullptr)
    {
        AddVector(name, value);
        return;
    }
    if (record->rows != 1 || record->columns != 4 || record->count != 1)
    {
        ReportShapeMismatch();
        return;
    }
    float* values = &m_Values[(size_t)record->offset];
    values[0] = value.x;
    values[1] = value.y;
    values[2] = value.z;
    values[3] = value.w;
}

void PropertyBlock::ReplaceComponent(int32_t name, int columns, int index, float value)
{
    if (columns < 1 || columns > 4 || index < 0 || index >= columns)
        return;
    PropertyBlockRecord* record = FindFirst(name);
    if (record == nullptr)
    {
        // The components not named start at 0: index 2 of 4 with value 0.5 stores 0, 0, 0.5, 0.
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        values[index] = value;
        AddProperty(name, values, 1, columns, 1);
        return;
    }
    // The width must match exactly: a component of a four-wide vector cannot be set by asking for
    // three columns.
    if (record->rows != 1 || record->columns != columns || record->count != 1)
    {
        ReportShapeMismatch();
        return;
    }
    m_Values[(size_t)record->offset + (size_t)index] = value;
}

void PropertyBlock::ReplaceColorComponent(int32_t name, int columns, int index, float value)
{
    ReplaceComponent(name, columns, index, IsLinearColorSpace() ? GammaToLinearSpace(value) : value);
}

// Unlike FindFirst this skips records of another shape, so a vector behind a matrix of the same
// name is still found. The pointer is good until the value array changes.
const float* PropertyBlock::Find(int32_t name, int rows, int columns) const
{
    for (const PropertyBlockRecord& record : m_Records)
        if (record.name == name && record.columns == columns && record.rows == rows)
            return m_Values.data() + record.offset;
    return nullptr;
}

bool PropertyBlock::GetColor(int32_t name, ColorRGBAf& color) const
{
    const float* values = Find(name, 1, 4);
    // The caller's colour stays untouched when there is no such vector.
    if (values == nullptr)
        return false;
    color = ColorRGBAf(values[0], values[1], values[2], values[3]);
    if (IsLinearColorSpace())
        color = LinearToGammaSpace(color);
    return true;
}

void PropertyBlock::AssignExternal(PropertyBlockRecord* records, size_t recordCount, float* values, size_t valueCount)
{
    // Both arrays are replaced together, because each record's offset must index the values that
    // came with it.
    m_Records.assign_external(records, records + recordCount);
    m_Values.assign_external(values, values + valueCount);
}

void PropertyBlock::GetRendererProperties(dynamic_array<RendererPropertyEntry>& entries, RendererPropertyList& list) const
{
    // The entries need no initial values, as the loop writes words 0 to 3 of each one.
    entries.resize_uninitialized(m_Records.size());
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        const PropertyBlockRecord& record = m_Records[i];
        RendererPropertyEntry& entry = entries[i];
        entry.words[0] = record.name;
        // Textures are tested first: their shape is that of a single float, so only the dimension
        // tells them apart.
        if (record.textureDimension != 0)
        {
            entry.words[1] = kRendererPropertyTexture;
            entry.words[2] = record.textureDimension;
        }
        else if (record.rows == 4)
        {
            entry.words[1] = kRendererPropertyMatrix;
            entry.words[2] = 0;
        }
        else
        {
            entry.words[1] = kRendererPropertyVector;
            entry.words[2] = record.columns == 1 ? 1 : 4;
        }
        entry.words[3] = record.offset;
    }
    // The list points into the caller's entries and this block's values, so it must be used before
    // either is resized or freed.
    list.entries = entries.data();
    list.entryCount = (int32_t)entries.size();
    list.values = m_Values.data();
    list.valueCount = (int32_t)m_Values.size();
}
