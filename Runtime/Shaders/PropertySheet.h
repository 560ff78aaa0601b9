#pragma once
// A set of shader property values by property name: floats, four-float vectors, float
// arrays (a matrix is an array of 16), 8-byte buffer handles and textures, each texture
// with its environment and two vectors the sheet keeps for it: the placement "<name>_ST"
// (tiling scale times the texture's UV scale, then the offset) and the size
// "<name>_TexelSize" (1 / width, 1 / height, width, height). Materials own one each, a
// shader keeps one of its defaults, and the global sheet holds the values every shader may
// read (ShaderPropertyResolution.h looks there second).
//
// Entries are never removed. Floats, vectors, buffers and texture environments keep their
// address while the sheet lives, so that a texture environment can write its placement and
// a recorded parameter buffer can read a value again when it is replayed; array values
// live in one float buffer and move when it grows.
//
// Sheets are filled and read on the main thread; only the reference count is atomic, so
// that recorded rendering work can release a sheet from another thread.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace Ormel
{
class Material;
}
class Texture;
class TexEnv;

namespace Glintmark
{
// Values by property identifier: found through an open-addressing index (one probe for most
// look-ups, which run for every program parameter of every draw), listed in identifier
// order, stored where they stay while the map lives.
template <class T>
class PropertyValueMap
{
public:
    PropertyValueMap() = default;
    PropertyValueMap(const PropertyValueMap& other) : m_Ids(other.m_Ids), m_Slots(other.m_Slots), m_Values(other.m_Values)
    {
        m_Addresses.reserve(m_Slots.size());
        for (uint32_t slot : m_Slots)
            m_Addresses.push_back(&m_Values[slot]);
        RebuildIndex();
    }
    PropertyValueMap& operator=(const PropertyValueMap&) = delete;

    // Null when absent.
    T* Find(int32_t id) const
    {
        if (m_Index.empty())
            return nullptr;
        const size_t mask = m_Index.size() - 1;
        for (size_t bucket = IndexOf(id);; bucket = (bucket + 1) & mask)
        {
            const Bucket& b = m_Index[bucket];
            if (b.value == nullptr || b.id == id)
                return b.value;
        }
    }
    // The value of the identifier, inserted as the initial value when absent.
    T& Insert(int32_t id, const T& initial, bool* inserted = nullptr)
    {
        T* found = Find(id);
        if (inserted != nullptr)
            *inserted = found == nullptr;
        if (found != nullptr)
            return *found;
        m_Values.push_back(initial);
        size_t position = (size_t)(std::lower_bound(m_Ids.begin(), m_Ids.end(), id) - m_Ids.begin());
        m_Ids.insert(m_Ids.begin() + (ptrdiff_t)position, id);
        m_Slots.insert(m_Slots.begin() + (ptrdiff_t)position, (uint32_t)(m_Values.size() - 1));
        m_Addresses.insert(m_Addresses.begin() + (ptrdiff_t)position, &m_Values.back());
        if (m_Ids.size() * 2 > m_Index.size())
            RebuildIndex();
        else
            Place(id, &m_Values.back());
        return m_Values.back();
    }

    size_t Size() const { return m_Ids.size(); }
    // By position, in identifier order.
    int32_t IdAt(size_t position) const { return m_Ids[position]; }
    T& ValueAt(size_t position) const { return *m_Addresses[position]; }

private:
    struct Bucket
    {
        int32_t id;
        // Null: an empty bucket (values are never at null).
        T* value;
    };

    size_t IndexOf(int32_t id) const
    {
        // Fibonacci hashing: identifiers come in runs, and the top bits of the product mix them.
        return (size_t)(((uint32_t)id * 2654435769u) >> m_Shift);
    }
    void Place(int32_t id, T* value)
    {
        const size_t mask = m_Index.size() - 1;
        size_t bucket = IndexOf(id);
        while (m_Index[bucket].value != nullptr)
            bucket = (bucket + 1) & mask;
        m_Index[bucket] = Bucket{id, value};
    }
    // At most half full.
    void RebuildIndex()
    {
        int bits = 2;
        while (((size_t)1 << bits) < m_Ids.size() * 2)
            ++bits;
        m_Shift = 32 - bits;
        m_Index.assign((size_t)1 << bits, Bucket{0, nullptr});
        for (size_t i = 0; i < m_Ids.size(); ++i)
            Place(m_Ids[i], m_Addresses[i]);
    }

    std::vector<Bucket> m_Index;
    int m_Shift = 32;
    std::vector<int32_t> m_Ids;
    // Where each value lies in the store, for copies.
    std::vector<uint32_t> m_Slots;
    std::vector<T*> m_Addresses;
    std::deque<T> m_Values;
};

class PropertySheet : public ThreadSharedObject
{
public:
    // Where an array property's floats lie in the float buffer.
    struct ArrayRange
    {
        uint32_t offset;
        uint32_t count;
    };
    // A texture property: its environment (owned by the sheet) and the property identifiers
    // of its placement and size vectors. A built-in identifier names a vector of the current
    // device, the others vectors of this sheet.
    struct TextureEntry
    {
        TexEnv* texEnv;
        int32_t placementName;
        int32_t sizeName;
    };

    PropertySheet();
    // The other's values with copies of its texture environments, owned by this sheet; no
    // owner.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;
    // Deletes the texture environments.
    ~PropertySheet() override;

    // ---- Setters: each inserts the property when it is absent. ----------------------------
    void SetFloat(FastPropertyName name, float value);
    void SetVector(FastPropertyName name, const Vector4f& value);
    void SetVectorXYZW(FastPropertyName name, float x, float y, float z, float w)
    {
        SetVector(name, Vector4f(x, y, z, w));
    }
    // One component (0 to 3; others change nothing); an absent vector starts at zeros.
    void SetVectorComponent(FastPropertyName name, int index, float value);
    // Stores count floats (a negative count as 0). An existing property that holds at least
    // as many is written in place; otherwise the floats go to the end of the float buffer.
    // The values may come from this sheet's own buffer.
    void SetArray(FastPropertyName name, int count, const float* values);
    // Binds the texture (null unbinds) and answers the environment. A texture whose
    // dimension is not the declared one (unless that is "any") is reported and stays bound.
    TexEnv* SetTexture(FastPropertyName name, Texture* texture);
    // As SetTexture, with the tiling scale and offset set before the vectors are written.
    TexEnv* SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY, float offsetX,
                                    float offsetY);
    // A device texture that is no texture object, bound as "2D" with its UV scale and size;
    // identifier 0 unbinds (size 1, 1, 1, 1).
    // Whether binding the texture with the tiling scale (1, 1), no offset, the identity matrix
    // and no matrix property would leave the entry of the name as it is: the same texture
    // object, identifier and dimension, its UV scale and mip bias, and the placement and size
    // vectors holding what the bind writes, bit for bit. A dimension other than the declared
    // one answers false (the bind reports it).
    bool HoldsWholeTexture(FastPropertyName name, const Texture& texture);
    TexEnv* SetTextureById(FastPropertyName name, TextureID texture, int width, int height, float texelWidth,
                           float texelHeight, float uvScaleX, float uvScaleY);
    void SetTextureOffset(FastPropertyName name, float x, float y);
    void SetTextureScale(FastPropertyName name, float x, float y);
    // 0 and 1 the tiling scale, 2 and 3 the offset.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value);
    void SetBuffer(FastPropertyName name, uint64_t value);
    // Stores the environment (owned from now on, a shader's declared default) under the name
    // with the property's vectors, replacing the one there; answers it.
    TexEnv* SetTexEnv(FastPropertyName name, TexEnv* environment);
    // A property whose declared kind is colour (materials convert those between colour
    // spaces).
    void AddColorProperty(FastPropertyName name);

    // ---- Getters: an absent value reads as the shared default. ----------------------------
    const float& GetFloat(FastPropertyName name) const;
    const Vector4f& GetVector(FastPropertyName name) const;
    // Null and a count of 0 when absent.
    const float* GetArray(FastPropertyName name, int& count) const;
    const uint64_t& GetBuffer(FastPropertyName name) const;
    // Null when absent.
    TexEnv* GetTexEnv(FastPropertyName name) const;
    const TextureEntry* GetTextureEntry(FastPropertyName name) const;
    // Null when absent; the sheet's own, or the device's for a built-in name.
    Vector4f* GetTexturePlacement(const TextureEntry& entry);
    Vector4f* GetTextureSize(const TextureEntry& entry);

    // A value of any kind; the colour set alone does not count.
    bool HasProperty(FastPropertyName name) const;
    bool IsColorProperty(FastPropertyName name) const;
    // The sheet itself, 8 bytes a float and colour entry, 20 a vector, 12 an array and a
    // buffer, 28 a texture, and one a float of the float buffer.
    int GetMemoryUsage() const;

    // Null when absent; for the resolvers, which must not insert.
    const float* FindFloat(int32_t id) const { return m_Floats.Find(id); }
    const Vector4f* FindVector(int32_t id) const { return m_Vectors.Find(id); }
    const ArrayRange* FindArray(int32_t id) const { return m_Arrays.Find(id); }
    const float* GetArrayValues(const ArrayRange& range) const { return m_FloatBuffer.data() + range.offset; }
    const uint64_t* FindBuffer(int32_t id) const { return m_Buffers.Find(id); }
    TexEnv* FindTexEnv(int32_t id) const
    {
        const TextureEntry* entry = m_Textures.Find(id);
        return entry != nullptr ? entry->texEnv : nullptr;
    }

    const PropertyValueMap<float>& GetFloats() const { return m_Floats; }
    const PropertyValueMap<Vector4f>& GetVectors() const { return m_Vectors; }
    const PropertyValueMap<ArrayRange>& GetArrays() const { return m_Arrays; }
    const PropertyValueMap<TextureEntry>& GetTextures() const { return m_Textures; }
    const PropertyValueMap<uint64_t>& GetBuffers() const { return m_Buffers; }
    const std::vector<int32_t>& GetColorProperties() const { return m_ColorProperties; }
    size_t GetFloatBufferSize() const { return m_FloatBuffer.size(); }

    // The material whose properties this sheet holds; its properties-changed flag is set
    // when a texture environment of the sheet changes its UV scale or mip bias.
    Ormel::Material* GetOwner() const { return m_Owner; }
    void SetOwner(Ormel::Material* owner) { m_Owner = owner; }

private:
    // The entry of the name, made with a new environment (declared "any") when absent; its
    // vectors exist either way.
    TextureEntry& GetOrCreateTextureEntry(FastPropertyName name);
    void EnsureTextureVectors(FastPropertyName name, TextureEntry& entry);
    // The vector a texture entry names: the device's for a built-in name, else this sheet's.
    Vector4f* TextureVector(int32_t name);
    // Placement from the environment's tiling scale, UV scale and offset.
    void WritePlacement(const TextureEntry& entry);
    TexEnv* BindTexture(FastPropertyName name, Texture* texture, const float* placement);

    PropertyValueMap<float> m_Floats;
    PropertyValueMap<Vector4f> m_Vectors;
    PropertyValueMap<ArrayRange> m_Arrays;
    dynamic_array<float> m_FloatBuffer;
    PropertyValueMap<TextureEntry> m_Textures;
    // Sorted.
    std::vector<int32_t> m_ColorProperties;
    PropertyValueMap<uint64_t> m_Buffers;
    Ormel::Material* m_Owner = nullptr;
};

// The global sheet, null until it is made; with it the default texture environments exist.
extern PropertySheet* gGlobalProperties;
// Makes the global sheet where it does not exist, and answers it.
PropertySheet& MakeGlobalProperties();
// The sheet every shader may read second: made by the shader language's start-up (or on
// first use), released at its shutdown. Asked for by every pass that reads a global texture:
// once it exists, one load.
inline PropertySheet& GetGlobalProperties()
{
    return gGlobalProperties != nullptr ? *gGlobalProperties : MakeGlobalProperties();
}
// The global sheet, or null when it does not exist (yet, or any more).
PropertySheet* PeekGlobalProperties();
// Makes the global sheet and the default texture environments where they do not exist.
void CreateGlobalProperties();
// Releases the global sheet and the default texture environments (shutdown of the shader
// language); the next use makes them again, empty.
void CleanupGlobalProperties();

// The texture environment of each dimension (0 "NONE" to 5 "any") that texture resolution
// answers when nothing else holds a texture: nothing bound, both dimensions the index.
TexEnv& GetDefaultTexEnv(int dimension);
} // namespace Glintmark
