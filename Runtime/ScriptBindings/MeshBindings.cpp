// The internal calls of OrmelEngine.Mesh (its vertex channels and index lists as arrays),
// OrmelEngine.MeshFilter and the mesh of OrmelEngine.SkinnedMeshRenderer.
//
// A mesh whose data is not readable refuses every channel access: the call logs its own
// message naming the mesh and answers an empty array, or changes nothing, so that scripts
// never see or change the data of meshes that were imported without their CPU copy. Array
// arguments are read in place; a null array counts as length 0.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/script_runtime/ArrayFilling.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// The mesh when its data is readable; otherwise the refusal, with the mesh's name, is logged
// and null answered.
Mesh* ReadableMesh(ScriptingObject* self, const char* refusal)
{
    Mesh* mesh = GetNativeObjectOrThrow<Mesh>(self);
    if (mesh->IsReadable())
        return mesh;
    const char* name = mesh->GetName();
    const std::string text = std::string(refusal) + " on mesh '" + (name != nullptr ? name : "") + "'";
    ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeError, 0, 0);
    return nullptr;
}

const char kVerticesRefusal[] = "Not allowed to access vertices";
const char kNormalsRefusal[] = "Not allowed to access normals";
const char kTangentsRefusal[] = "Not allowed to access tangents";
const char kUVRefusal[] = "Not allowed to access uv";
const char kUV2Refusal[] = "Not allowed to access uv2";
const char kColorsRefusal[] = "Not allowed to access colors";
const char kTrianglesRefusal[] = "Not allowed to access triangles";

// A new array whose every element the caller writes next.
ScriptingArray* NewArrayToFill(ScriptingClassPtr elementClass, uint32_t length)
{
    return brevix::NewArrayForFilling(elementClass, length);
}

ScriptingClassPtr ElementClass(ScriptingClassPtr CommonScriptingClasses::*which, size_t size)
{
    const CommonScriptingClasses* common = CommonClasses();
    return common != nullptr ? ValueClassOfSize(common->*which, size) : nullptr;
}

ScriptingArray* EmptyArray(ScriptingClassPtr CommonScriptingClasses::*which, size_t size)
{
    ScriptingClassPtr klass = ElementClass(which, size);
    return klass != nullptr ? ScriptArrayNew(klass, 0) : nullptr;
}

// A copy of one float channel, components floats a vertex; empty when the mesh lacks the
// channel. Channels kept as floats are copied by their stride; another format goes through
// the mesh's converting getter.
template <class T, class ConvertingGetter>
ScriptingArray* CopyChannel(ScriptingObject* self, const char* refusal, ShaderChannel channel,
                            ScriptingClassPtr CommonScriptingClasses::*which, ConvertingGetter getter)
{
    Mesh* mesh = ReadableMesh(self, refusal);
    if (mesh == nullptr)
        return EmptyArray(which, sizeof(T));
    ScriptingClassPtr klass = ElementClass(which, sizeof(T));
    if (klass == nullptr)
        return nullptr;
    const VertexData& vertices = mesh->GetVertexData();
    const ChannelInfo& info = vertices.GetChannel(channel);
    const uint32_t count = info.dimension != 0 && vertices.GetDataPtr() != nullptr ? vertices.GetVertexCount() : 0;
    // Every element is written below.
    ScriptingArray* array = NewArrayToFill(klass, count);
    if (count == 0)
        return array;
    T* out = static_cast<T*>(ScriptArrayElementAddress(array, 0, sizeof(T)));
    if (info.format == kChannelFormatFloat && info.dimension * sizeof(float) >= sizeof(T))
    {
        const StreamInfo& stream = vertices.GetStream(info.stream);
        const uint8_t* source = vertices.GetDataPtr() + stream.offset + info.offset;
        if (stream.stride == sizeof(T))
            std::memcpy(out, source, (size_t)count * sizeof(T));
        else
            for (uint32_t v = 0; v < count; ++v, source += stream.stride)
                std::memcpy(out + v, source, sizeof(T));
    }
    else
        getter(*mesh, out);
    return array;
}

// One channel, as its getter answers it, written into an existing array from the offset on:
// at most count vertices and never past the array. The number written: 0 for an absent
// channel, for a mesh that is not readable (after the getter's refusal is logged), and for an
// array of another element type or an offset outside it.
template <class T>
int32_t CopyChannelInto(ScriptingObject* self, const char* refusal, ShaderChannel channel,
                        ScriptingClassPtr CommonScriptingClasses::*which, ScriptingArray* destination, int32_t offset,
                        int32_t count)
{
    Mesh* mesh = ReadableMesh(self, refusal);
    if (mesh == nullptr)
        return 0;
    ScriptingClassPtr klass = ElementClass(which, sizeof(T));
    const uint32_t length = ScriptArrayLength(destination);
    if (klass == nullptr || destination == nullptr || destination->klass == nullptr ||
        destination->klass->elementClass != klass || offset < 0 || (uint32_t)offset > length || count <= 0)
        return 0;
    const VertexData& vertices = mesh->GetVertexData();
    const bool present = vertices.GetChannel(channel).dimension != 0 && vertices.GetDataPtr() != nullptr;
    const uint32_t written =
        present ? std::min({vertices.GetVertexCount(), length - (uint32_t)offset, (uint32_t)count}) : 0;
    if (written != 0)
        GetVertexChannelRange(vertices, channel, 0, written, (int)(sizeof(T) / sizeof(float)),
                              static_cast<float*>(ScriptArrayElementAddress(destination, offset, sizeof(T))));
    return (int32_t)written;
}

template <class T>
const T* ArrayData(ScriptingArray* array)
{
    return array != nullptr && ScriptArrayLength(array) > 0
               ? static_cast<const T*>(ScriptArrayElementAddress(array, 0, sizeof(T)))
               : nullptr;
}

uint32_t ArrayLength(ScriptingArray* array)
{
    return array != nullptr ? ScriptArrayLength(array) : 0;
}

ScriptingArray* NewIndexArray(const dynamic_array<uint32_t>& indices)
{
    ScriptingClassPtr klass = ElementClass(&CommonScriptingClasses::int32, sizeof(int32_t));
    if (klass == nullptr)
        return nullptr;
    ScriptingArray* array = NewArrayToFill(klass, (uint32_t)indices.size());
    if (!indices.empty())
        std::memcpy(ScriptArrayElementAddress(array, 0, sizeof(int32_t)), indices.data(),
                    indices.size() * sizeof(uint32_t));
    return array;
}

// ---- OrmelEngine.Mesh ---------------------------------------------------------------------

void Mesh_Internal_Create(ScriptingObject* self)
{
    BindScriptObject(self, CreateMeshObject(kAfterLoadInstantiate, kMemGeometry));
}

void Mesh_Clear(ScriptingObject* self, bool keepVertexLayout)
{
    GetNativeObjectOrThrow<Mesh>(self)->Clear(keepVertexLayout);
}

ScriptingArray* Mesh_get_vertices(ScriptingObject* self)
{
    return CopyChannel<Vector3f>(self, kVerticesRefusal, kShaderChannelVertex, &CommonScriptingClasses::vector3,
                                 [](const Mesh& mesh, Vector3f* out) { mesh.GetVertices(out); });
}

void Mesh_set_vertices(ScriptingObject* self, ScriptingArray* values)
{
    if (Mesh* mesh = ReadableMesh(self, kVerticesRefusal))
        mesh->SetVertices(ArrayData<Vector3f>(values), ArrayLength(values));
}

ScriptingArray* Mesh_get_normals(ScriptingObject* self)
{
    return CopyChannel<Vector3f>(self, kNormalsRefusal, kShaderChannelNormal, &CommonScriptingClasses::vector3,
                                 [](const Mesh& mesh, Vector3f* out) { mesh.GetNormals(out); });
}

void Mesh_set_normals(ScriptingObject* self, ScriptingArray* values)
{
    if (Mesh* mesh = ReadableMesh(self, kNormalsRefusal))
        mesh->SetNormals(ArrayData<Vector3f>(values), ArrayLength(values));
}

ScriptingArray* Mesh_get_tangents(ScriptingObject* self)
{
    return CopyChannel<Vector4f>(self, kTangentsRefusal, kShaderChannelTangent, &CommonScriptingClasses::vector4,
                                 [](const Mesh& mesh, Vector4f* out) { mesh.GetTangents(out); });
}

void Mesh_set_tangents(ScriptingObject* self, ScriptingArray* values)
{
    if (Mesh* mesh = ReadableMesh(self, kTangentsRefusal))
        mesh->SetTangents(ArrayData<Vector4f>(values), ArrayLength(values));
}

ScriptingArray* Mesh_get_uv(ScriptingObject* self)
{
    return CopyChannel<Vector2f>(self, kUVRefusal, kShaderChannelTexCoord0, &CommonScriptingClasses::vector2,
                                 [](const Mesh& mesh, Vector2f* out) { mesh.GetUV(0, out); });
}

void Mesh_set_uv(ScriptingObject* self, ScriptingArray* values)
{
    if (Mesh* mesh = ReadableMesh(self, kUVRefusal))
        mesh->SetUV(0, ArrayData<Vector2f>(values), ArrayLength(values));
}

ScriptingArray* Mesh_get_uv2(ScriptingObject* self)
{
    return CopyChannel<Vector2f>(self, kUV2Refusal, kShaderChannelTexCoord1, &CommonScriptingClasses::vector2,
                                 [](const Mesh& mesh, Vector2f* out) { mesh.GetUV(1, out); });
}

void Mesh_set_uv2(ScriptingObject* self, ScriptingArray* values)
{
    if (Mesh* mesh = ReadableMesh(self, kUV2Refusal))
        mesh->SetUV(1, ArrayData<Vector2f>(values), ArrayLength(values));
}

// Colours are kept as bytes: both getters convert, the float form dividing by 255.
template <class T, class Getter>
ScriptingArray* CopyColors(ScriptingObject* self, ScriptingClassPtr CommonScriptingClasses::*which, Getter getter)
{
    Mesh* mesh = ReadableMesh(self, kColorsRefusal);
    if (mesh == nullptr)
        return EmptyArray(which, sizeof(T));
    ScriptingClassPtr klass = ElementClass(which, sizeof(T));
    if (klass == nullptr)
        return nullptr;
    const bool present = mesh->GetVertexData().GetChannel(kShaderChannelColor).dimension != 0 &&
                         mesh->GetVertexData().GetDataPtr() != nullptr;
    ScriptingArray* array = NewArrayToFill(klass, present ? mesh->GetVertexCount() : 0);
    if (ScriptArrayLength(array) > 0)
        getter(*mesh, static_cast<T*>(ScriptArrayElementAddress(array, 0, sizeof(T))));
    return array;
}

ScriptingArray* Mesh_get_colors(ScriptingObject* self)
{
    return CopyColors<ColorRGBAf>(self, &CommonScriptingClasses::color,
                                  [](const Mesh& mesh, ColorRGBAf* out) { mesh.GetColors(out); });
}

void Mesh_set_colors(ScriptingObject* self, ScriptingArray* values)
{
    if (Mesh* mesh = ReadableMesh(self, kColorsRefusal))
        mesh->SetColors(ArrayData<ColorRGBAf>(values), ArrayLength(values));
}

ScriptingArray* Mesh_get_colors32(ScriptingObject* self)
{
    return CopyColors<ColorRGBA32>(self, &CommonScriptingClasses::color32,
                                   [](const Mesh& mesh, ColorRGBA32* out) { mesh.GetColors32(out); });
}

void Mesh_set_colors32(ScriptingObject* self, ScriptingArray* values)
{
    if (Mesh* mesh = ReadableMesh(self, kColorsRefusal))
        mesh->SetColors32(ArrayData<ColorRGBA32>(values), ArrayLength(values));
}

// The combiner's setter of every channel at once: what set_vertices, set_normals, set_colors,
// set_uv, set_uv2 and set_tangents do one after the other, with the vertices laid out once.
// A mesh that is not readable goes through the six setters, each logging its refusal.
void Mesh_Internal_SetVertexChannels(ScriptingObject* self, ScriptingArray* vertices, ScriptingArray* normals,
                                     ScriptingArray* colors, ScriptingArray* uv, ScriptingArray* uv2,
                                     ScriptingArray* tangents)
{
    Mesh* mesh = GetNativeObjectOrThrow<Mesh>(self);
    if (!mesh->IsReadable())
    {
        Mesh_set_vertices(self, vertices);
        Mesh_set_normals(self, normals);
        Mesh_set_colors(self, colors);
        Mesh_set_uv(self, uv);
        Mesh_set_uv2(self, uv2);
        Mesh_set_tangents(self, tangents);
        return;
    }
    Mesh::VertexChannelArrays arrays;
    arrays.positions = ArrayData<Vector3f>(vertices);
    arrays.positionCount = ArrayLength(vertices);
    arrays.normals = ArrayData<Vector3f>(normals);
    arrays.normalCount = ArrayLength(normals);
    arrays.colors = ArrayData<ColorRGBAf>(colors);
    arrays.colorCount = ArrayLength(colors);
    arrays.uv0 = ArrayData<Vector2f>(uv);
    arrays.uv0Count = ArrayLength(uv);
    arrays.uv1 = ArrayData<Vector2f>(uv2);
    arrays.uv1Count = ArrayLength(uv2);
    arrays.tangents = ArrayData<Vector4f>(tangents);
    arrays.tangentCount = ArrayLength(tangents);
    mesh->SetVertexChannels(arrays);
}

// The combiner's writing of a part: count vertices of each of the six arrays (each holding at
// least that many, the colours as Color32) into the mesh from vertex first on, the mesh laid out for vertexCount
// vertices with every channel. Answers the vertices written; a mesh that is not readable logs
// the vertices' refusal and takes nothing.
int32_t Mesh_Internal_SetVertexChannelsAt(ScriptingObject* self, int32_t vertexCount, int32_t first,
                                          ScriptingArray* vertices, ScriptingArray* normals, ScriptingArray* colors,
                                          ScriptingArray* uv, ScriptingArray* uv2, ScriptingArray* tangents,
                                          int32_t count)
{
    Mesh* mesh = ReadableMesh(self, kVerticesRefusal);
    if (mesh == nullptr || vertexCount <= 0 || first < 0 || count <= 0)
        return 0;
    // An array shorter than count gives its own length, which the mesh refuses as a mismatch.
    auto held = [count](ScriptingArray* array) { return std::min(ArrayLength(array), (uint32_t)count); };
    Mesh::VertexChannelArrays arrays;
    arrays.positions = ArrayData<Vector3f>(vertices);
    arrays.positionCount = held(vertices);
    arrays.normals = ArrayData<Vector3f>(normals);
    arrays.normalCount = held(normals);
    arrays.colorBytes = ArrayData<ColorRGBA32>(colors);
    arrays.colorCount = held(colors);
    arrays.uv0 = ArrayData<Vector2f>(uv);
    arrays.uv0Count = held(uv);
    arrays.uv1 = ArrayData<Vector2f>(uv2);
    arrays.uv1Count = held(uv2);
    arrays.tangents = ArrayData<Vector4f>(tangents);
    arrays.tangentCount = held(tangents);
    if (arrays.positionCount != (uint32_t)count)
        return 0;
    return (int32_t)mesh->SetVertexChannelsAt((uint32_t)vertexCount, (uint32_t)first, arrays);
}

#if defined(__SSE2__)
// The combiner's arithmetic on four vertices at once, lane by lane the same products, sums,
// square root, division and comparison as it makes for one vertex: a position moved by a
// matrix with the projective divide, a direction turned by a matrix's upper 3x3 and
// normalised (a result no longer than 0.00001, or not a number, becomes zeros).
typedef float CombineLanes __attribute__((vector_size(16)));

inline CombineLanes SplatLanes(float value)
{
    return CombineLanes{value, value, value, value};
}

// x, y and z (and w) of four vertices of a float channel, from one vertex's pointer each: the
// rows of the loaded vertices transposed. Three floats are read as eight bytes and four, so
// that nothing past the channel is read.
inline void LoadThree(const uint8_t* const (&at)[4], __m128 (&rows)[4])
{
    for (int k = 0; k < 4; ++k)
    {
        float z;
        std::memcpy(&z, at[k] + 2 * sizeof(float), sizeof(float));
        rows[k] = _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(at[k])), _mm_set_ss(z));
    }
    _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
}
inline void LoadFour(const uint8_t* const (&at)[4], __m128 (&rows)[4])
{
    for (int k = 0; k < 4; ++k)
        rows[k] = _mm_loadu_ps(reinterpret_cast<const float*>(at[k]));
    _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
}
// The lanes back into vertices, the first written ones of the four.
inline void StoreThree(uint8_t* const (&at)[4], int written, __m128 (&rows)[4])
{
    _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
    for (int k = 0; k < written; ++k)
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(at[k]), rows[k]);
        const float z = _mm_cvtss_f32(_mm_movehl_ps(rows[k], rows[k]));
        std::memcpy(at[k] + 2 * sizeof(float), &z, sizeof(float));
    }
}
inline void StoreFour(uint8_t* const (&at)[4], int written, __m128 (&rows)[4])
{
    _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
    for (int k = 0; k < written; ++k)
        _mm_storeu_ps(reinterpret_cast<float*>(at[k]), rows[k]);
}

// A matrix's rows, each element in every lane: held in registers over a part (the stores into
// the vertex block might otherwise alias the matrix and have it loaded again).
struct MatrixLanes
{
    CombineLanes m[4][4];
    explicit MatrixLanes(const Matrix4x4f& matrix)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                m[row][column] = SplatLanes(matrix.Get(row, column));
    }
};

inline void MoveLanes(const MatrixLanes& l, __m128 (&rows)[4])
{
    const CombineLanes x = (CombineLanes)rows[0], y = (CombineLanes)rows[1], z = (CombineLanes)rows[2];
    const CombineLanes rx = l.m[0][0] * x + l.m[0][1] * y + l.m[0][2] * z + l.m[0][3];
    const CombineLanes ry = l.m[1][0] * x + l.m[1][1] * y + l.m[1][2] * z + l.m[1][3];
    const CombineLanes rz = l.m[2][0] * x + l.m[2][1] * y + l.m[2][2] * z + l.m[2][3];
    const CombineLanes w = l.m[3][0] * x + l.m[3][1] * y + l.m[3][2] * z + l.m[3][3];
    const CombineLanes scale = SplatLanes(1.0f) / w;
    rows[0] = (__m128)(rx * scale);
    rows[1] = (__m128)(ry * scale);
    rows[2] = (__m128)(rz * scale);
}

inline void TurnLanes(const MatrixLanes& l, __m128 (&rows)[4])
{
    const CombineLanes x = (CombineLanes)rows[0], y = (CombineLanes)rows[1], z = (CombineLanes)rows[2];
    const CombineLanes tx = l.m[0][0] * x + l.m[0][1] * y + l.m[0][2] * z;
    const CombineLanes ty = l.m[1][0] * x + l.m[1][1] * y + l.m[1][2] * z;
    const CombineLanes tz = l.m[2][0] * x + l.m[2][1] * y + l.m[2][2] * z;
    const CombineLanes magnitude = (CombineLanes)_mm_sqrt_ps((__m128)(tx * tx + ty * ty + tz * tz));
    const auto keep = magnitude > SplatLanes(0.00001f);
    const CombineLanes zero = SplatLanes(0.0f);
    rows[0] = (__m128)(keep ? tx / magnitude : zero);
    rows[1] = (__m128)(keep ? ty / magnitude : zero);
    rows[2] = (__m128)(keep ? tz / magnitude : zero);
}

struct CombineChannel
{
    uint8_t* at;
    size_t stride;
};

// A channel laid out as the combiner copies it as it is: floats of exactly that many
// components, or colours as bytes.
bool CombineChannelOf(const VertexData& vertices, ShaderChannel channel, int floats, CombineChannel& out)
{
    const ChannelInfo& info = vertices.GetChannel(channel);
    const bool plain = floats != 0 ? info.format == kChannelFormatFloat && info.dimension == floats
                                   : info.format == kChannelFormatColor && info.dimension != 0;
    if (!plain || vertices.GetDataPtr() == nullptr)
        return false;
    const StreamInfo& stream = vertices.GetStream(info.stream);
    out = {vertices.GetDataPtr() + stream.offset + info.offset, stream.stride};
    return true;
}
#endif

// The combiner's part in one pass: count vertices of the part mesh's six channels, its
// positions moved by move, its normals and tangents turned by turn and normalised, written
// into this mesh from vertex first on, the mesh laid out for vertexCount vertices and every
// channel; the same bytes as the part's channels copied out (Internal_CopyChannelInto, the
// colours as bytes), changed by the combiner and written with Internal_SetVertexChannelsAt,
// without the part's values passing through arrays. Answers count, or -1 with nothing
// changed and nothing logged where that path has more to do or say: a mesh that is not
// readable, a part without all six channels or with another count, channels stored in
// other forms, a range Internal_SetVertexChannelsAt refuses, compressed streams.
int32_t Mesh_Internal_CombinePartAt(ScriptingObject* self, int32_t vertexCount, int32_t first, ScriptingObject* part,
                                    int32_t count, Matrix4x4f& move, Matrix4x4f& turn)
{
    Mesh* mesh = GetNativeObjectOrThrow<Mesh>(self);
#if defined(__SSE2__)
    Mesh* source = GetNativeObject<Mesh>(part);
    if (source == nullptr || !source->IsReadable() || !mesh->IsReadable() || mesh->GetStreamCompression() != 0 ||
        count <= 0 || first < 0 || vertexCount <= 0 || vertexCount > 65535 ||
        (uint32_t)vertexCount < mesh->GetVertexCount() || first > vertexCount || count > vertexCount - first)
        return -1;
    const VertexData& from = source->GetVertexData();
    constexpr int kChannels = 6;
    const ShaderChannel channels[kChannels] = {kShaderChannelVertex,    kShaderChannelNormal,
                                               kShaderChannelColor,     kShaderChannelTexCoord0,
                                               kShaderChannelTexCoord1, kShaderChannelTangent};
    const int floats[kChannels] = {3, 3, 0, 2, 2, 4};
    CombineChannel in[kChannels];
    if (from.GetVertexCount() != (uint32_t)count)
        return -1;
    for (int c = 0; c < kChannels; ++c)
        if (!CombineChannelOf(from, channels[c], floats[c], in[c]))
            return -1;
    mesh->WaitOnCPUFence();
    const uint32_t every = (1u << kShaderChannelCount) - 1;
    if (mesh->GetVertexCount() != (uint32_t)vertexCount || mesh->GetAvailableChannels() != every)
        mesh->ResizeVertices((uint32_t)vertexCount, every);
    CombineChannel out[kChannels];
    for (int c = 0; c < kChannels; ++c)
        if (!CombineChannelOf(mesh->GetVertexData(), channels[c], floats[c], out[c]))
            return -1;
    const MatrixLanes moving(move), turning(turn);
    // Four vertices from vertex v on: vertex k of the four at lane k, the lanes past the last
    // vertex repeating it and left unwritten.
    auto four = [&](int32_t v, int written, auto lane) {
        const uint8_t* read[kChannels][4];
        uint8_t* write[kChannels][4];
        for (int c = 0; c < kChannels; ++c)
            for (int k = 0; k < 4; ++k)
            {
                const size_t vertex = (size_t)v + lane(k);
                read[c][k] = in[c].at + vertex * in[c].stride;
                write[c][k] = out[c].at + ((size_t)first + vertex) * out[c].stride;
            }
        __m128 rows[4];
        LoadThree(read[0], rows);
        MoveLanes(moving, rows);
        StoreThree(write[0], written, rows);
        LoadThree(read[1], rows);
        TurnLanes(turning, rows);
        StoreThree(write[1], written, rows);
        LoadFour(read[5], rows);
        TurnLanes(turning, rows);
        StoreFour(write[5], written, rows);
        for (int k = 0; k < written; ++k)
        {
            std::memcpy(write[2][k], read[2][k], sizeof(ColorRGBA32));
            std::memcpy(write[3][k], read[3][k], sizeof(Vector2f));
            std::memcpy(write[4][k], read[4][k], sizeof(Vector2f));
        }
    };
    int32_t v = 0;
    for (; v + 4 <= count; v += 4)
        four(v, 4, [](int k) { return k; });
    if (v < count)
        four(v, count - v, [last = count - 1 - v](int k) { return std::min(k, last); });
    mesh->SetChannelsDirty(every, false);
    return count;
#else
    (void)mesh, (void)vertexCount, (void)first, (void)part, (void)count, (void)move, (void)turn;
    return -1;
#endif
}

// The colours into a Color32 array, as the mesh combiner takes them into the bytes it stores:
// a channel kept as bytes copied as it is (the floats the other form answers, b / 255, would
// come back to the same bytes), any other form converted as set_colors converts floats.
int32_t CopyColorBytesInto(ScriptingObject* self, ScriptingArray* destination, int32_t offset, int32_t count)
{
    Mesh* mesh = ReadableMesh(self, kColorsRefusal);
    if (mesh == nullptr)
        return 0;
    ScriptingClassPtr klass = ElementClass(&CommonScriptingClasses::color32, sizeof(ColorRGBA32));
    const uint32_t length = ScriptArrayLength(destination);
    if (klass == nullptr || destination == nullptr || destination->klass == nullptr ||
        destination->klass->elementClass != klass || offset < 0 || (uint32_t)offset > length || count <= 0)
        return 0;
    const VertexData& vertices = mesh->GetVertexData();
    const ChannelInfo& info = vertices.GetChannel(kShaderChannelColor);
    const bool present = info.dimension != 0 && vertices.GetDataPtr() != nullptr;
    const uint32_t written =
        present ? std::min({vertices.GetVertexCount(), length - (uint32_t)offset, (uint32_t)count}) : 0;
    auto* out = static_cast<uint8_t*>(ScriptArrayElementAddress(destination, offset, sizeof(ColorRGBA32)));
    if (written != 0 && info.format == kChannelFormatColor)
    {
        const StrideIterator<ColorRGBA32> source = vertices.GetChannelIteratorColor(kShaderChannelColor);
        const uint8_t* from = reinterpret_cast<const uint8_t*>(source.GetPointer());
        for (uint32_t v = 0; v < written; ++v)
            std::memcpy(out + (size_t)v * sizeof(ColorRGBA32), from + (size_t)v * source.GetStride(), sizeof(ColorRGBA32));
    }
    else if (written != 0)
    {
        dynamic_array<ColorRGBAf> floats(kMemTempAlloc);
        floats.resize_uninitialized(written);
        GetVertexChannelRange(vertices, kShaderChannelColor, 0, written, 4, reinterpret_cast<float*>(floats.data()));
        for (uint32_t v = 0; v < written; ++v)
        {
            const ColorRGBA32 bytes = ColorToColor32(floats[v]);
            std::memcpy(out + (size_t)v * sizeof(ColorRGBA32), &bytes, sizeof(bytes));
        }
    }
    return (int32_t)written;
}

// The combiner's reading of a part: channel 0 vertices, 1 normals, 2 colours, 3 uv, 4 uv2,
// 5 tangents, each as its getter would answer it, into the combined array instead of a new one.
int32_t Mesh_Internal_CopyChannelInto(ScriptingObject* self, int32_t channel, ScriptingArray* destination,
                                      int32_t offset, int32_t count)
{
    switch (channel)
    {
    case kShaderChannelVertex:
        return CopyChannelInto<Vector3f>(self, kVerticesRefusal, kShaderChannelVertex, &CommonScriptingClasses::vector3,
                                         destination, offset, count);
    case kShaderChannelNormal:
        return CopyChannelInto<Vector3f>(self, kNormalsRefusal, kShaderChannelNormal, &CommonScriptingClasses::vector3,
                                         destination, offset, count);
    case kShaderChannelColor:
    {
        // A Color32 array takes the colours as bytes.
        const ScriptingClassPtr bytes = ElementClass(&CommonScriptingClasses::color32, sizeof(ColorRGBA32));
        if (bytes != nullptr && destination != nullptr && destination->klass != nullptr &&
            destination->klass->elementClass == bytes)
            return CopyColorBytesInto(self, destination, offset, count);
        return CopyChannelInto<ColorRGBAf>(self, kColorsRefusal, kShaderChannelColor, &CommonScriptingClasses::color,
                                           destination, offset, count);
    }
    case kShaderChannelTexCoord0:
        return CopyChannelInto<Vector2f>(self, kUVRefusal, kShaderChannelTexCoord0, &CommonScriptingClasses::vector2,
                                         destination, offset, count);
    case kShaderChannelTexCoord1:
        return CopyChannelInto<Vector2f>(self, kUV2Refusal, kShaderChannelTexCoord1, &CommonScriptingClasses::vector2,
                                         destination, offset, count);
    case kShaderChannelTangent:
        return CopyChannelInto<Vector4f>(self, kTangentsRefusal, kShaderChannelTangent,
                                         &CommonScriptingClasses::vector4, destination, offset, count);
    default: GetNativeObjectOrThrow<Mesh>(self); return 0;
    }
}

void Mesh_RecalculateBounds(ScriptingObject* self)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to call RecalculateBounds()"))
        mesh->RecalculateBounds();
}

void Mesh_RecalculateNormals(ScriptingObject* self)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to call RecalculateNormals()"))
        mesh->RecalculateNormals();
}

ScriptingArray* Mesh_get_triangles(ScriptingObject* self)
{
    Mesh* mesh = ReadableMesh(self, kTrianglesRefusal);
    if (mesh == nullptr)
        return EmptyArray(&CommonScriptingClasses::int32, sizeof(int32_t));
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetTriangles(indices);
    return NewIndexArray(indices);
}

void SetSubMeshTriangles(Mesh& mesh, ScriptingArray* triangles, int32_t submesh)
{
    // A negative sub-mesh becomes an index far out of range, refused as such.
    mesh.SetTriangles(ArrayData<int32_t>(triangles), ArrayLength(triangles), (size_t)submesh, kPrimitiveTriangles,
                      Mesh::kMarkPhysicsShapesDirty);
}

void Mesh_set_triangles(ScriptingObject* self, ScriptingArray* triangles)
{
    if (Mesh* mesh = ReadableMesh(self, kTrianglesRefusal))
    {
        mesh->SetSubMeshCount(1, false);
        SetSubMeshTriangles(*mesh, triangles, 0);
    }
}

ScriptingArray* Mesh_GetTriangles(ScriptingObject* self, int32_t submesh)
{
    Mesh* mesh = ReadableMesh(self, "Not allowed to call GetTriangles()");
    if (mesh == nullptr)
        return EmptyArray(&CommonScriptingClasses::int32, sizeof(int32_t));
    // A triangle list goes straight from the index buffer into the array, without the list
    // the other topologies are made into first.
    uint32_t count = 0;
    if (const uint16_t* listed = mesh->GetTriangleListIndices((size_t)submesh, count))
    {
        ScriptingClassPtr klass = ElementClass(&CommonScriptingClasses::int32, sizeof(int32_t));
        if (klass == nullptr)
            return nullptr;
        ScriptingArray* array = NewArrayToFill(klass, count);
        if (count > 0)
        {
            int32_t* to = static_cast<int32_t*>(ScriptArrayElementAddress(array, 0, sizeof(int32_t)));
            for (uint32_t i = 0; i < count; ++i)
                to[i] = listed[i];
        }
        return array;
    }
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetTriangles(indices, (size_t)submesh);
    return NewIndexArray(indices);
}

void Mesh_SetTriangles(ScriptingObject* self, ScriptingArray* triangles, int32_t submesh)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to call SetTriangles()"))
        SetSubMeshTriangles(*mesh, triangles, submesh);
}

int32_t Mesh_get_vertexCount(ScriptingObject* self)
{
    return (int32_t)GetNativeObjectOrThrow<Mesh>(self)->GetVertexCount();
}

int32_t Mesh_get_subMeshCount(ScriptingObject* self)
{
    return (int32_t)GetNativeObjectOrThrow<Mesh>(self)->GetSubMeshCount();
}

void Mesh_MarkDynamic(ScriptingObject* self)
{
    Mesh* mesh = GetNativeObjectOrThrow<Mesh>(self);
    if (mesh->IsReadable())
        mesh->MarkDynamic();
}

// ---- OrmelEngine.MeshFilter and SkinnedMeshRenderer ----------------------------------------

ScriptingObject* MeshFilter_get_mesh(ScriptingObject* self)
{
    Mesh* mesh = GetNativeObjectOrThrow<MeshFilter>(self)->GetInstantiatedMesh();
    return mesh != nullptr ? ScriptObjectFor(mesh) : nullptr;
}

void MeshFilter_set_mesh(ScriptingObject* self, ScriptingObject* mesh)
{
    MeshFilter* filter = GetNativeObjectOrThrow<MeshFilter>(self);
    Mesh* native = GetNativeObject<Mesh>(mesh);
    filter->SetSharedMesh(native != nullptr ? native->GetInstanceID() : 0);
}

ScriptingObject* MeshFilter_get_sharedMesh(ScriptingObject* self)
{
    return ScriptObjectForInstanceID(GetNativeObjectOrThrow<MeshFilter>(self)->GetSharedMesh());
}

// The identifier the twin holds, unresolved.
void MeshFilter_set_sharedMesh(ScriptingObject* self, ScriptingObject* mesh)
{
    GetNativeObjectOrThrow<MeshFilter>(self)->SetSharedMesh(ScriptObjectInstanceId(mesh));
}

void SkinnedMeshRenderer_set_sharedMesh(ScriptingObject* self, ScriptingObject* mesh)
{
    SkinnedMeshRenderer* renderer = GetNativeObjectOrThrow<SkinnedMeshRenderer>(self);
    Mesh* native = GetNativeObject<Mesh>(mesh);
    renderer->SetMesh(native != nullptr ? native->GetInstanceID() : 0);
}

const InternalCallRegistration kMeshInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Mesh, Internal_Create),
    ORMEL_INTERNAL_CALL(Mesh, Clear),
    ORMEL_INTERNAL_CALL(Mesh, get_vertices),
    ORMEL_INTERNAL_CALL(Mesh, set_vertices),
    ORMEL_INTERNAL_CALL(Mesh, get_normals),
    ORMEL_INTERNAL_CALL(Mesh, set_normals),
    ORMEL_INTERNAL_CALL(Mesh, get_tangents),
    ORMEL_INTERNAL_CALL(Mesh, set_tangents),
    ORMEL_INTERNAL_CALL(Mesh, get_uv),
    ORMEL_INTERNAL_CALL(Mesh, set_uv),
    ORMEL_INTERNAL_CALL(Mesh, get_uv2),
    ORMEL_INTERNAL_CALL(Mesh, set_uv2),
    ORMEL_INTERNAL_CALL(Mesh, get_colors),
    ORMEL_INTERNAL_CALL(Mesh, set_colors),
    ORMEL_INTERNAL_CALL(Mesh, get_colors32),
    ORMEL_INTERNAL_CALL(Mesh, set_colors32),
    ORMEL_INTERNAL_CALL(Mesh, Internal_SetVertexChannels),
    ORMEL_INTERNAL_CALL(Mesh, Internal_CopyChannelInto),
    ORMEL_INTERNAL_CALL(Mesh, Internal_SetVertexChannelsAt),
    ORMEL_INTERNAL_CALL(Mesh, Internal_CombinePartAt),
    ORMEL_INTERNAL_CALL(Mesh, RecalculateBounds),
    ORMEL_INTERNAL_CALL(Mesh, RecalculateNormals),
    ORMEL_INTERNAL_CALL(Mesh, get_triangles),
    ORMEL_INTERNAL_CALL(Mesh, set_triangles),
    ORMEL_INTERNAL_CALL(Mesh, GetTriangles),
    ORMEL_INTERNAL_CALL(Mesh, SetTriangles),
    ORMEL_INTERNAL_CALL(Mesh, get_vertexCount),
    ORMEL_INTERNAL_CALL(Mesh, get_subMeshCount),
    ORMEL_INTERNAL_CALL(Mesh, MarkDynamic),
    ORMEL_INTERNAL_CALL(MeshFilter, get_mesh),
    ORMEL_INTERNAL_CALL(MeshFilter, set_mesh),
    ORMEL_INTERNAL_CALL(MeshFilter, get_sharedMesh),
    ORMEL_INTERNAL_CALL(MeshFilter, set_sharedMesh),
    ORMEL_INTERNAL_CALL(SkinnedMeshRenderer, set_sharedMesh),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kMeshInternalCalls);
