// What scripts change meshes through: the channel setters and getters with their limits and
// messages, normals recalculated from the triangles, and a component's own copy of a mesh.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshChannelMasks.h"
#include "Runtime/Graphics/SkinJob.h"

namespace
{
// Indices are 16-bit: a mesh never has more vertices than they can name.
const uint32_t kMaxScriptVertices = 65535;

// Where a setter goes after the common steps.
enum class ChannelChange
{
    kRemove,
    kSet,
    kRefused
};

// The common steps of a channel setter: after the fence, no values remove the channel; values
// of another count than the vertices are refused; otherwise the channel is there afterwards,
// stored as floats (the stream compression is 0 whenever a setter runs).
ChannelChange PrepareChannel(Mesh& mesh, ShaderChannel channel, bool noValues, uint32_t count, const char* scriptName)
{
    mesh.WaitOnCPUFence();
    const uint32_t bit = 1u << channel;
    if (noValues)
    {
        mesh.ResizeVertices(mesh.GetVertexCount(), mesh.GetAvailableChannels() & ~bit);
        return ChannelChange::kRemove;
    }
    if (count != mesh.GetVertexCount())
    {
        const std::string message = std::string("Mesh.") + scriptName +
                                    " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
                                    "array.";
        ErrorString(message.c_str());
        return ChannelChange::kRefused;
    }
    mesh.ResizeVertices(count, mesh.GetAvailableChannels() | bit);
    return ChannelChange::kSet;
}

// Sets or removes a channel from floats, components a value.
void SetFloatChannel(Mesh& mesh, ShaderChannel channel, const float* values, uint32_t count, int components,
                     const char* scriptName)
{
    if (mesh.GetStreamCompression() != 0)
        return;
    const ChannelChange change = PrepareChannel(mesh, channel, values == nullptr || count == 0, count, scriptName);
    if (change == ChannelChange::kRefused)
        return;
    if (change == ChannelChange::kSet)
        SetVertexChannelRange(mesh.GetVertexData(), channel, 0, count, components, values);
    mesh.SetChannelsDirty(1u << channel, false);
}

// Sets or removes the colour channel from colours made bytes by convert.
template <class Color, class Convert>
void SetColorChannel(Mesh& mesh, const Color* colors, uint32_t count, Convert convert)
{
    if (mesh.GetStreamCompression() != 0)
        return;
    const ChannelChange change = PrepareChannel(mesh, kShaderChannelColor, colors == nullptr || count == 0, count, "colors");
    if (change == ChannelChange::kRefused)
        return;
    if (change == ChannelChange::kSet)
    {
        const StrideIterator<ColorRGBA32> target = mesh.GetVertexData().GetChannelIteratorColor(kShaderChannelColor);
        for (uint32_t v = 0; v < count; ++v)
        {
            const ColorRGBA32 color = convert(colors[v]);
            std::memcpy(target.GetPointer() + (size_t)v * target.GetStride(), &color, sizeof(color));
        }
    }
    mesh.SetChannelsDirty(1u << kShaderChannelColor, false);
}

// Where one channel's values go, when the channel holds exactly those floats; null otherwise.
struct PlainTarget
{
    uint8_t* to = nullptr;
    size_t stride = 0;
};

PlainTarget PlainFloatTarget(const VertexData& vertices, ShaderChannel channel, const void* values, int components)
{
    const ChannelInfo& info = vertices.GetChannel(channel);
    if (values == nullptr || vertices.GetDataPtr() == nullptr || info.format != kChannelFormatFloat ||
        info.dimension != components)
        return {};
    const StrideIterator<float> target = vertices.GetChannelIterator<float>(channel);
    return {target.GetPointer(), target.GetStride()};
}

// ColorToColor32 on all four channels at once: the same clamps (NaN and below 0 give 0, above
// 1 gives 255) and the same product, sum and truncation, lane by lane.
ColorRGBA32 ColorToBytes(const ColorRGBAf& color)
{
    typedef float Float4 __attribute__((vector_size(16)));
    typedef int32_t Int4 __attribute__((vector_size(16)));
    Float4 v = {color.r, color.g, color.b, color.a};
    const Float4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const Float4 one = {1.0f, 1.0f, 1.0f, 1.0f};
    v = v >= zero ? v : zero;
    v = v > one ? one : v;
    const Int4 bytes = __builtin_convertvector(v * 255.0f + 0.5f, Int4);
#if defined(__SSE2__)
    // Each lane is 0 to 255 by now, so the saturating packs keep it as it is: four bytes in
    // the low word, r first, without taking the lanes out one by one.
    __m128i packed = _mm_packs_epi32((__m128i)bytes, (__m128i)bytes);
    packed = _mm_packus_epi16(packed, packed);
    const int32_t word = _mm_cvtsi128_si32(packed);
    ColorRGBA32 result;
    std::memcpy(&result, &word, sizeof(result));
    return result;
#else
    return ColorRGBA32((uint8_t)bytes[0], (uint8_t)bytes[1], (uint8_t)bytes[2], (uint8_t)bytes[3]);
#endif
}

// Vertex v's value into a channel that is there.
template <size_t Bytes>
void WriteVertexTo(const PlainTarget& target, const void* values, uint32_t v)
{
    std::memcpy(target.to + (size_t)v * target.stride, static_cast<const uint8_t*>(values) + (size_t)v * Bytes, Bytes);
}

template <size_t Bytes>
void WriteVertex(const PlainTarget& target, const void* values, uint32_t v)
{
    if (target.to != nullptr)
        WriteVertexTo<Bytes>(target, values, v);
}

// Every given channel of a mesh laid out for them, vertex after vertex from vertex first on, so
// that the block is written in one pass. A channel in another form than plain floats takes the
// one-channel writer.
void WriteVertexChannels(VertexData& vertices, const Mesh::VertexChannelArrays& in, uint32_t first = 0)
{
    const uint32_t count = in.positionCount;
    const void* normals = in.normalCount != 0 ? in.normals : nullptr;
    const void* uv0 = in.uv0Count != 0 ? in.uv0 : nullptr;
    const void* uv1 = in.uv1Count != 0 ? in.uv1 : nullptr;
    const void* tangents = in.tangentCount != 0 ? in.tangents : nullptr;
    const ColorRGBAf* colors = in.colorCount != 0 ? in.colors : nullptr;
    const ColorRGBA32* colorBytes = in.colorCount != 0 ? in.colorBytes : nullptr;
    const PlainTarget positionAtZero = PlainFloatTarget(vertices, kShaderChannelVertex, in.positions, 3);
    const PlainTarget normalAtZero = PlainFloatTarget(vertices, kShaderChannelNormal, normals, 3);
    const PlainTarget texCoord0AtZero = PlainFloatTarget(vertices, kShaderChannelTexCoord0, uv0, 2);
    const PlainTarget texCoord1AtZero = PlainFloatTarget(vertices, kShaderChannelTexCoord1, uv1, 2);
    const PlainTarget tangentAtZero = PlainFloatTarget(vertices, kShaderChannelTangent, tangents, 4);
    // Colours go in as bytes, as SetColors writes them.
    PlainTarget color;
    if ((colors != nullptr || colorBytes != nullptr) && vertices.HasChannel(kShaderChannelColor) &&
        vertices.GetDataPtr() != nullptr)
    {
        const StrideIterator<ColorRGBA32> target = vertices.GetChannelIteratorColor(kShaderChannelColor);
        color = {target.GetPointer(), target.GetStride()};
    }
    PlainTarget position = positionAtZero, normal = normalAtZero, texCoord0 = texCoord0AtZero,
                texCoord1 = texCoord1AtZero, tangent = tangentAtZero;
    for (PlainTarget* target : {&position, &normal, &texCoord0, &texCoord1, &tangent, &color})
        if (target->to != nullptr)
            target->to += (size_t)first * target->stride;
    // Every channel given and laid out as plain floats, as the combiner hands them: the same
    // writes without a test per channel and vertex.
    if (position.to != nullptr && normal.to != nullptr && color.to != nullptr && texCoord0.to != nullptr &&
        texCoord1.to != nullptr && tangent.to != nullptr)
    {
        // The pointers and strides as locals: the byte stores may alias anything in memory, so
        // read through the targets they would be loaded again for every vertex.
        auto writeAll = [&](auto colorOf) {
            uint8_t* toPosition = position.to;
            uint8_t* toNormal = normal.to;
            uint8_t* toColor = color.to;
            uint8_t* toUV0 = texCoord0.to;
            uint8_t* toUV1 = texCoord1.to;
            uint8_t* toTangent = tangent.to;
            const size_t positionStride = position.stride, normalStride = normal.stride, colorStride = color.stride,
                         uv0Stride = texCoord0.stride, uv1Stride = texCoord1.stride, tangentStride = tangent.stride;
            const uint8_t* fromPosition = static_cast<const uint8_t*>(static_cast<const void*>(in.positions));
            const uint8_t* fromNormal = static_cast<const uint8_t*>(normals);
            const uint8_t* fromUV0 = static_cast<const uint8_t*>(uv0);
            const uint8_t* fromUV1 = static_cast<const uint8_t*>(uv1);
            const uint8_t* fromTangent = static_cast<const uint8_t*>(tangents);
            for (uint32_t v = 0; v < count; ++v)
            {
                std::memcpy(toPosition, fromPosition, sizeof(Vector3f));
                std::memcpy(toNormal, fromNormal, sizeof(Vector3f));
                const ColorRGBA32 bytes = colorOf(v);
                std::memcpy(toColor, &bytes, sizeof(bytes));
                std::memcpy(toUV0, fromUV0, sizeof(Vector2f));
                std::memcpy(toUV1, fromUV1, sizeof(Vector2f));
                std::memcpy(toTangent, fromTangent, sizeof(Vector4f));
                toPosition += positionStride;
                toNormal += normalStride;
                toColor += colorStride;
                toUV0 += uv0Stride;
                toUV1 += uv1Stride;
                toTangent += tangentStride;
                fromPosition += sizeof(Vector3f);
                fromNormal += sizeof(Vector3f);
                fromUV0 += sizeof(Vector2f);
                fromUV1 += sizeof(Vector2f);
                fromTangent += sizeof(Vector4f);
            }
        };
        if (colorBytes != nullptr)
            writeAll([colorBytes](uint32_t v) { return colorBytes[v]; });
        else
            writeAll([colors](uint32_t v) { return ColorToBytes(colors[v]); });
        return;
    }
    for (uint32_t v = 0; v < count; ++v)
    {
        WriteVertex<sizeof(Vector3f)>(position, in.positions, v);
        WriteVertex<sizeof(Vector3f)>(normal, normals, v);
        if (color.to != nullptr)
        {
            const ColorRGBA32 bytes = colorBytes != nullptr ? colorBytes[v] : ColorToBytes(colors[v]);
            std::memcpy(color.to + (size_t)v * color.stride, &bytes, sizeof(bytes));
        }
        WriteVertex<sizeof(Vector2f)>(texCoord0, uv0, v);
        WriteVertex<sizeof(Vector2f)>(texCoord1, uv1, v);
        WriteVertex<sizeof(Vector4f)>(tangent, tangents, v);
    }
    auto rest = [&](const PlainTarget& target, ShaderChannel channel, const void* values, int components) {
        if (values != nullptr && target.to == nullptr)
            SetVertexChannelRange(vertices, channel, first, count, components, static_cast<const float*>(values));
    };
    rest(position, kShaderChannelVertex, in.positions, 3);
    rest(normal, kShaderChannelNormal, normals, 3);
    rest(texCoord0, kShaderChannelTexCoord0, uv0, 2);
    rest(texCoord1, kShaderChannelTexCoord1, uv1, 2);
    rest(tangent, kShaderChannelTangent, tangents, 4);
}

ShaderChannel UVChannel(int which)
{
    return which == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1;
}
} // namespace

// ---- Setters ---------------------------------------------------------------------------------

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    if (count > kMaxScriptVertices)
    {
        ErrorString("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    const uint32_t previous = GetVertexCount();
    if (count < previous)
        for (size_t at = 0; at + sizeof(uint16_t) <= m_IndexBuffer.size(); at += sizeof(uint16_t))
        {
            uint16_t index;
            std::memcpy(&index, m_IndexBuffer.data() + at, sizeof(index));
            if (index >= count)
            {
                ErrorString("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                            "referenced by the triangles array.");
                return;
            }
        }

    WaitOnCPUFence();
    const uint32_t others = GetAvailableChannels() & ~kPositionChannel;
    ResizeVertices(count, others | kPositionChannel);
    // New vertices take defaults in the other channels, also when there were none before
    // (a mesh cleared with its layout kept): otherwise they would hold whatever the memory did.
    if (count > previous && others != 0)
        InitChannelsToDefault(previous, count - previous, others);
    SetVertexChannelRange(m_VertexData, kShaderChannelVertex, 0, count, 3, reinterpret_cast<const float*>(positions));
    SetChannelsDirty(kPositionChannel, false);
    if (count != previous)
        RecalculateBounds();
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    SetFloatChannel(*this, kShaderChannelNormal, reinterpret_cast<const float*>(normals), count, 3, "normals");
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    SetFloatChannel(*this, kShaderChannelTangent, reinterpret_cast<const float*>(tangents), count, 4, "tangents");
}

void Mesh::SetUV(int which, const Vector2f* uvs, uint32_t count)
{
    SetFloatChannel(*this, UVChannel(which), reinterpret_cast<const float*>(uvs), count, 2, which == 0 ? "uv" : "uv2");
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    SetColorChannel(*this, colors, count, [](const ColorRGBA32& color) { return color; });
}

void Mesh::SetColors(const ColorRGBAf* colors, uint32_t count)
{
    SetColorChannel(*this, colors, count, [](const ColorRGBAf& color) { return ColorToColor32(color); });
}

void Mesh::SetVertexChannels(const VertexChannelArrays& in)
{
    const uint32_t count = in.positionCount;
    // Each other channel is set (values of the positions' count) or removed (none).
    auto fits = [count](const void* values, uint32_t valueCount) {
        return values == nullptr || valueCount == 0 || valueCount == count;
    };
    auto given = [](const void* values, uint32_t valueCount) { return values != nullptr && valueCount != 0; };
    const uint32_t previous = GetVertexCount();
    // Fewer positions than before must pass the index check of SetVertices; that form, like
    // every refusal, goes through the setters themselves.
    const bool atOnce = m_StreamCompression == 0 && in.positions != nullptr && count != 0 &&
                        count <= kMaxScriptVertices && count >= previous && fits(in.normals, in.normalCount) &&
                        fits(in.colors, in.colorCount) && fits(in.uv0, in.uv0Count) && fits(in.uv1, in.uv1Count) &&
                        fits(in.tangents, in.tangentCount);
    if (!atOnce)
    {
        SetVertices(in.positions, in.positionCount);
        SetNormals(in.normals, in.normalCount);
        SetColors(in.colors, in.colorCount);
        SetUV(0, in.uv0, in.uv0Count);
        SetUV(1, in.uv1, in.uv1Count);
        SetTangents(in.tangents, in.tangentCount);
        return;
    }

    WaitOnCPUFence();
    uint32_t channels = kPositionChannel;
    const std::pair<ShaderChannel, bool> others[] = {
        {kShaderChannelNormal, given(in.normals, in.normalCount)},
        {kShaderChannelColor, given(in.colors, in.colorCount)},
        {kShaderChannelTexCoord0, given(in.uv0, in.uv0Count)},
        {kShaderChannelTexCoord1, given(in.uv1, in.uv1Count)},
        {kShaderChannelTangent, given(in.tangents, in.tangentCount)},
    };
    for (const auto& [channel, present] : others)
        if (present)
            channels |= 1u << channel;
    ResizeVertices(count, channels);
    VertexChannelArrays floats = in;
    floats.colorBytes = nullptr;
    WriteVertexChannels(m_VertexData, floats);
    // Every channel was set or removed, as each setter marks its own.
    SetChannelsDirty((1u << kShaderChannelCount) - 1, false);
    if (count != previous)
        RecalculateBounds();
}

uint32_t Mesh::SetVertexChannelsAt(uint32_t vertexCount, uint32_t first, const VertexChannelArrays& in)
{
    const uint32_t count = in.positionCount;
    const uint32_t previous = GetVertexCount();
    const bool whole = in.positions != nullptr && in.normals != nullptr && in.colorBytes != nullptr && in.uv0 != nullptr &&
                       in.uv1 != nullptr && in.tangents != nullptr && in.normalCount == count &&
                       in.colorCount == count && in.uv0Count == count && in.uv1Count == count &&
                       in.tangentCount == count;
    // The same limits as SetVertexChannels takes every channel at once with.
    if (m_StreamCompression != 0 || !whole || count == 0 || vertexCount == 0 || vertexCount > kMaxScriptVertices ||
        vertexCount < previous || first > vertexCount || count > vertexCount - first)
        return 0;
    WaitOnCPUFence();
    const uint32_t channels = (1u << kShaderChannelCount) - 1;
    if (previous != vertexCount || GetAvailableChannels() != channels)
        ResizeVertices(vertexCount, channels);
    VertexChannelArrays bytes = in;
    bytes.colors = nullptr;
    WriteVertexChannels(m_VertexData, bytes, first);
    SetChannelsDirty(channels, false);
    return count;
}

// ---- Getters ---------------------------------------------------------------------------------

void Mesh::GetVertices(Vector3f* out) const
{
    GetVertexChannelRange(m_VertexData, kShaderChannelVertex, 0, GetVertexCount(), 3, reinterpret_cast<float*>(out));
}

void Mesh::GetNormals(Vector3f* out) const
{
    GetVertexChannelRange(m_VertexData, kShaderChannelNormal, 0, GetVertexCount(), 3, reinterpret_cast<float*>(out));
}

void Mesh::GetTangents(Vector4f* out) const
{
    GetVertexChannelRange(m_VertexData, kShaderChannelTangent, 0, GetVertexCount(), 4, reinterpret_cast<float*>(out));
}

void Mesh::GetUV(int which, Vector2f* out) const
{
    GetVertexChannelRange(m_VertexData, UVChannel(which), 0, GetVertexCount(), 2, reinterpret_cast<float*>(out));
}

void Mesh::GetColors(ColorRGBAf* out) const
{
    GetVertexChannelRange(m_VertexData, kShaderChannelColor, 0, GetVertexCount(), 4, reinterpret_cast<float*>(out));
}

void Mesh::GetColors32(ColorRGBA32* out) const
{
    const uint32_t count = GetVertexCount();
    for (uint32_t v = 0; v < count; ++v)
    {
        float values[4];
        GetVertexChannelValues(m_VertexData, kShaderChannelColor, v, values);
        out[v] = ColorToColor32(ColorRGBAf(values[0], values[1], values[2], values[3]));
    }
}

// ---- Normals ---------------------------------------------------------------------------------

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    WaitOnCPUFence();
    const uint32_t count = GetVertexCount();
    const uint32_t normalChannel = 1u << kShaderChannelNormal;
    if (count > 0)
    {
        ResizeVertices(count, GetAvailableChannels() | normalChannel);
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        GetTriangles(triangles);
        dynamic_array<Vector3f> normals(count, Vector3f(0, 0, 0), kMemTempAlloc);
        const StrideIterator<Vector3f> positions = GetPositions();
        // Indices a producer wrote itself may name vertices the mesh does not have: passed over.
        if (!positions.IsNull())
            CalculateVertexNormals(positions.GetPointer(), positions.GetStride(), triangles.data(), count,
                                   triangles.size() / 3, normals.data(), sizeof(Vector3f));
        SetVertexChannelRange(m_VertexData, kShaderChannelNormal, 0, count, 3, reinterpret_cast<const float*>(normals.data()));
    }
    SetChannelsDirty(normalChannel, false);
}

// ---- Instantiation ---------------------------------------------------------------------------

Mesh* Mesh::GetInstantiatedMesh(Mesh* mesh, Object* owner)
{
    const InstanceID ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    if (mesh != nullptr && mesh->GetOwnerInstanceID() == ownerID)
        return mesh;

    if (!IsWorldPlaying())
        ReportLogMessage("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                         "Please use MeshFilter.sharedMesh instead.",
                         0, "", __LINE__, kLogModeError, ownerID, 0);

    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr)
    {
        Mesh* copy = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        CopyObjectData(*mesh, *copy);
        const char* name = mesh->GetName();
        copy->SetName((std::string(name != nullptr ? name : "") + " Instance").c_str());
        copy->SetOwnerInstanceID(ownerID);
        return copy;
    }

    // No vertex block to copy (a mesh that gave its vertices up after the upload): the mesh
    // itself, or a new one, becomes the owner's.
    if (mesh == nullptr)
        mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    const char* ownerName = owner != nullptr ? owner->GetName() : nullptr;
    mesh->SetName(ownerName != nullptr ? ownerName : "");
    mesh->SetOwnerInstanceID(ownerID);
    mesh->AfterLoad(kAfterLoadInstantiate);
    return mesh;
}

Mesh* CreateMeshObject(AfterLoadMode mode, MemoryLabel label)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, label, kCreateObjectDefault));
    mesh->Reset();
    mesh->AfterLoad(mode);
    return mesh;
}
