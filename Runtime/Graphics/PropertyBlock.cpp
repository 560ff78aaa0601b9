#include "Runtime/Graphics/PropertyBlock.h"

#include <cstring>

void PropertyBlock::AddProperty(int32_t name, const float* values, int rows, int columns, int count)
{
    if (rows <= 0 || columns <= 0 || count <= 0 || rows > 255 || columns > 255)
        return;
    PropertyBlockRecord record = {};
    record.name = name;
    record.rows = (uint8_t)rows;
    record.columns = (uint8_t)columns;
    record.textureDimension = 0;
    record.count = count;
    record.offset = (int32_t)m_Values.size();
    const size_t added = (size_t)rows * (size_t)columns * (size_t)count;
    m_Records.push_back(record);
    const size_t start = m_Values.size();
    m_Values.resize_uninitialized(start + added);
    std::memcpy(m_Values.data() + start, values, added * sizeof(float));
}

void PropertyBlock::AddTexture(int32_t name, int dimension, TextureID texture)
{
    float slot;
    static_assert(sizeof(slot) == sizeof(texture), "a texture identifier fills one value slot");
    std::memcpy(&slot, &texture, sizeof(slot));
    AddProperty(name, &slot, 1, 1, 1);
    m_Records.back().textureDimension = (uint8_t)dimension;
}
