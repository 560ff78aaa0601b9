#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>

#include "Runtime/Core/Misc/StartupCallbacks.h"

namespace Glintmark
{
namespace
{
PropertySheet* s_GlobalProperties = nullptr;

void CreateGlobalProperties()
{
    if (s_GlobalProperties == nullptr)
        s_GlobalProperties = new PropertySheet();
}

void DestroyGlobalProperties()
{
    delete s_GlobalProperties;
    s_GlobalProperties = nullptr;
}

const bool s_GlobalPropertiesCallbacks =
    (AddStartupCallback(CreateGlobalProperties, DestroyGlobalProperties, 0), true);

template <class Map>
auto Find(const Map& map, int32_t id) -> const typename Map::mapped_type*
{
    auto found = map.find(id);
    return found != map.end() ? &found->second : nullptr;
}
} // namespace

void PropertySheet::SetFloat(int32_t id, float value)
{
    m_Floats[id] = value;
}

void PropertySheet::SetVector(int32_t id, const Vector4f& value)
{
    m_Vectors[id] = value;
}

void PropertySheet::SetMatrix(int32_t id, const Matrix4x4f& value)
{
    SetArray(id, value.m_Data, 16);
}

void PropertySheet::SetArray(int32_t id, const float* values, int count)
{
    std::vector<float>& array = m_Arrays[id];
    array.assign(values, values + std::max(count, 0));
}

void PropertySheet::SetBuffer(int32_t id, uint64_t value)
{
    m_Buffers[id] = value;
}

void PropertySheet::SetTexture(int32_t id, const TexturePropertyRecord& value)
{
    m_Textures[id] = value;
}

void PropertySheet::Clear()
{
    m_Floats.clear();
    m_Vectors.clear();
    m_Arrays.clear();
    m_Buffers.clear();
    m_Textures.clear();
}

const float* PropertySheet::FindFloat(int32_t id) const
{
    return Find(m_Floats, id);
}

const Vector4f* PropertySheet::FindVector(int32_t id) const
{
    return Find(m_Vectors, id);
}

const float* PropertySheet::FindArray(int32_t id, int& count) const
{
    const std::vector<float>* array = Find(m_Arrays, id);
    count = array != nullptr ? (int)array->size() : 0;
    return array != nullptr ? array->data() : nullptr;
}

const uint64_t* PropertySheet::FindBuffer(int32_t id) const
{
    return Find(m_Buffers, id);
}

const TexturePropertyRecord* PropertySheet::FindTexture(int32_t id) const
{
    return Find(m_Textures, id);
}

PropertySheet& GetGlobalProperties()
{
    // The start-up callback makes it; a process that never ran the start-up gets it here.
    CreateGlobalProperties();
    return *s_GlobalProperties;
}
} // namespace Glintmark
