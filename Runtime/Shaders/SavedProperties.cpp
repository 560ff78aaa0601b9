/*
 * Carries property values between a serialized form, the saved maps and a live sheet. Transfer
 * passes each map through a temporary list of pairs, so the written order can differ from the
 * map's own. MergeShaderDefaults and MergeMissingProperties only fill gaps in the saved maps and
 * never overwrite an entry. ApplySavedProperties goes the other way and is driven by the live
 * sheet: it looks up each property the sheet holds and leaves the saved maps unchanged. Defaults
 * that should take part in an apply must therefore be merged before it.
 */
#include "Runtime/Shaders/SavedProperties.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyNameTransfer.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
// The entries of one saved map as a file lists them: (name, value) pairs in name order.
template <class Value>
struct StoredPropertyList : std::vector<std::pair<FastPropertyName, Value>>
{
};
} // namespace

// The list is transferred as a plain sequence but reports the type string "map", so the type
// description does not show the intermediate vector.
template <class Value>
struct SerializeTraits<StoredPropertyList<Value>> : SerializeTraitsForSequence<StoredPropertyList<Value>>
{
    static const char* GetTypeString() { return "map"; }
};

template <class TransferFunction>
void OrmelTexEnv::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored order: texture first, although the struct declares it
    // last.
    transfer.Transfer(texture, "m_Texture");
    transfer.Transfer(scale, "m_Scale", kVectorLikeFlag);
    transfer.Transfer(offset, "m_Offset", kVectorLikeFlag);
}

namespace
{
// One saved map: sorted by name text when written, first of equal names kept when read.
template <class TransferFunction, class Value>
void TransferSavedMap(TransferFunction& transfer, std::map<FastPropertyName, Value>& map, const char* name)
{
    StoredPropertyList<Value> list;
    if constexpr (TransferFunction::kIsWriting)
    {
        list.reserve(map.size());
        for (const auto& entry : map)
            list.push_back(entry);
        // Compares the bytes of the text, so case matters: "_Z" comes before "_a" because 'Z' is
        // 90 and 'a' is 97.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return std::strcmp(a.first.GetName(), b.first.GetName()) < 0;
        });
    }
    transfer.Transfer(list, name);
    if constexpr (TransferFunction::kIsReading)
    {
        // Reading replaces the map. Without the clear, insert would keep an old value over the one
        // just read, since it never overwrites. For the same reason, stored pairs (_Gloss, 1) and
        // (_Gloss, 2) leave 1.
        map.clear();
        for (const auto& entry : list)
            map.insert(entry);
    }
}
} // namespace

template <class TransferFunction>
void OrmelPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapTransfer>)
    {
        // Only the texture environments refer to objects; the maps keep their identifiers.
        for (auto& entry : m_TexEnvs)
            transfer.Transfer(entry.second.texture, "m_Texture");
    }
    else
    {
        TransferSavedMap(transfer, m_TexEnvs, "m_TexEnvs");
        TransferSavedMap(transfer, m_Floats, "m_Floats");
        TransferSavedMap(transfer, m_Colors, "m_Colors");
    }
}

// The template bodies live in this source file, so a further transfer type used from another one
// needs its own line here to link.
template void OrmelPropertySheet::Transfer(BinaryWriteTransfer&);
template void OrmelPropertySheet::Transfer(BinaryReadTransfer&);
template void OrmelPropertySheet::Transfer(ReferenceRemapTransfer&);
template void OrmelPropertySheet::Transfer(TypeTreeBuilder&);

bool OrmelPropertySheet::operator==(const OrmelPropertySheet& other) const
{
    // Both ranges are given with their ends, so maps of different sizes compare unequal instead of
    // reading past the shorter one. Components are compared exactly, without a tolerance, and a
    // NaN makes a sheet unequal even to itself.
    auto sameTexEnvs = [](const TexEnvMap& a, const TexEnvMap& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.first == y.first && x.second.texture == y.second.texture && x.second.scale.x == y.second.scale.x &&
                   x.second.scale.y == y.second.scale.y && x.second.offset.x == y.second.offset.x &&
                   x.second.offset.y == y.second.offset.y;
        });
    };
    auto sameColors = [](const ColorMap& a, const ColorMap& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.first == y.first && x.second.r == y.second.r && x.second.g == y.second.g &&
                   x.second.b == y.second.b && x.second.a == y.second.a;
        });
    };
    return sameTexEnvs(m_TexEnvs, other.m_TexEnvs) && m_Floats == other.m_Floats && sameColors(m_Colors, other.m_Colors);
}

bool MergeShaderDefaults(OrmelPropertySheet& saved, const Glintmark::PropertySheet& defaults)
{
    bool added = false;
    const auto& floats = defaults.GetFloats();
    for (size_t i = 0; i < floats.Size(); ++i)
    {
        FastPropertyName name;
        name.index = floats.IdAt(i);
        // The second member of emplace's result is true only for a new entry. The |= always
        // evaluates its right side, so later defaults are still added once the flag is set.
        added |= saved.m_Floats.emplace(name, floats.ValueAt(i)).second;
    }

    const auto& textures = defaults.GetTextures();
    const auto& vectors = defaults.GetVectors();
    for (size_t i = 0; i < vectors.Size(); ++i)
    {
        const int32_t id = vectors.IdAt(i);
        bool placementOrSize = false;
        // Compares the vector's identifier with both derived names of every texture and stops at
        // the first match. Saving such a vector as a colour would keep a second copy of what the
        // texture environment already holds.
        for (size_t t = 0; t < textures.Size() && !placementOrSize; ++t)
            placementOrSize = textures.ValueAt(t).placementName == id || textures.ValueAt(t).sizeName == id;
        if (placementOrSize)
            continue;
        FastPropertyName name;
        name.index = id;
        const Vector4f& value = vectors.ValueAt(i);
        // Components go over in order, x to r through w to a, with no colour space conversion.
        added |= saved.m_Colors.emplace(name, ColorRGBAf(value.x, value.y, value.z, value.w)).second;
    }

    for (size_t i = 0; i < textures.Size(); ++i)
    {
        FastPropertyName name;
        name.index = textures.IdAt(i);
        if (saved.m_TexEnvs.count(name) != 0)
            continue;
        // Scale is on the diagonal and offset in the fourth column: a matrix with 2 and 3 at (0,0)
        // and (1,1), and 0.5 and 0 at (0,3) and (1,3), gives scale (2, 3) and offset (0.5, 0). The
        // default's texEnv must exist, as it is dereferenced directly.
        const Matrix4x4f& matrix = textures.ValueAt(i).texEnv->matrix;
        OrmelTexEnv entry;
        entry.scale = Vector2f(matrix.Get(0, 0), matrix.Get(1, 1));
        entry.offset = Vector2f(matrix.Get(0, 3), matrix.Get(1, 3));
        saved.m_TexEnvs.emplace(name, entry);
        added = true;
    }
    return added;
}

void ApplySavedProperties(const OrmelPropertySheet& saved, Glintmark::PropertySheet& live)
{
    // Positions stay valid while existing values are set: only binding textures may insert
    // (their vectors), and textures come last.
    const auto& floats = live.GetFloats();
    // Walks the live sheet and not the saved map, which is why a value saved for another shader
    // stays saved but is not set here.
    for (size_t i = 0; i < floats.Size(); ++i)
    {
        FastPropertyName name;
        name.index = floats.IdAt(i);
        auto found = saved.m_Floats.find(name);
        if (found != saved.m_Floats.end())
            live.SetFloat(name, found->second);
    }

    const bool linear = IsLinearColorSpace();
    const auto& vectors = live.GetVectors();
    for (size_t i = 0; i < vectors.Size(); ++i)
    {
        FastPropertyName name;
        name.index = vectors.IdAt(i);
        auto found = saved.m_Colors.find(name);
        if (found == saved.m_Colors.end())
            continue;
        // A copy, so the conversion never reaches the saved value; converting in place would
        // darken the colour again on each apply. Vectors that are not colour properties pass
        // unconverted even in linear space.
        ColorRGBAf color = found->second;
        if (linear && live.IsColorProperty(name))
            color = GammaToLinearSpace(color);
        live.SetVector(name, Vector4f(color.r, color.g, color.b, color.a));
    }

    // The texture entries are collected first: binding a texture may add vectors, never
    // textures, but a copy keeps the walk independent of the sheet.
    std::vector<int32_t> textureIds;
    const auto& textures = live.GetTextures();
    for (size_t i = 0; i < textures.Size(); ++i)
        textureIds.push_back(textures.IdAt(i));
    for (int32_t id : textureIds)
    {
        FastPropertyName name;
        name.index = id;
        auto found = saved.m_TexEnvs.find(name);
        if (found == saved.m_TexEnvs.end())
            continue;
        const OrmelTexEnv& env = found->second;
        // An entry without a texture is not skipped: its scale and offset are still handed to the
        // sheet.
        live.SetTextureWithPlacement(name, env.texture.Resolve(), env.scale.x, env.scale.y, env.offset.x, env.offset.y);
    }
}

void MergeMissingProperties(OrmelPropertySheet& target, const OrmelPropertySheet& source)
{
    // insert does nothing for a name already present: a target with _Gloss 0.5 and a source with
    // _Gloss 1 and _Cutoff 0.2 end as _Gloss 0.5 and _Cutoff 0.2. A texture environment is
    // likewise taken whole or not at all, so a target entry with no texture does not receive the
    // source's.
    for (const auto& entry : source.m_Floats)
        target.m_Floats.insert(entry);
    for (const auto& entry : source.m_Colors)
        target.m_Colors.insert(entry);
    for (const auto& entry : source.m_TexEnvs)
        target.m_TexEnvs.insert(entry);
}
