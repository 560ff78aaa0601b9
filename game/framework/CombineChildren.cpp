#include "game/framework/CombineChildren.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "game/GameScripts.h"
#include "platform/script_runtime/ArrayFilling.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
namespace combinechildren_detail
{
using OrmelEngine::Vector3;

// As Vector3.normalized computes it, inline.
inline Vector3 Normalized(Vector3 v)
{
    const float magnitude = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (magnitude > Vector3::kEpsilon)
        return Vector3{v.x / magnitude, v.y / magnitude, v.z / magnitude};
    return Vector3{0.0f, 0.0f, 0.0f};
}

template <class T>
int32_t Length(brevix::Array<T>* array)
{
    return array != nullptr ? static_cast<int32_t>(array->Count()) : 0;
}

// How many of the part's vertices are copied: what the source has, at most the part's vertex
// count and what the destination has room for from the offset on.
template <class T>
int32_t CopyCount(int32_t vertexcount, brevix::Array<T>* src, brevix::Array<T>* dst, int32_t offset)
{
    return std::min({vertexcount, Length(src), Length(dst) - offset});
}

// Copies those elements as they are, then moves the offset past the part's vertices.
template <class T>
void CopyPlain(int32_t vertexcount, brevix::Array<T>* src, brevix::Array<T>* dst, int32_t& offset)
{
    const int32_t count = CopyCount(vertexcount, src, dst, offset);
    if (count > 0)
        std::copy(src->begin(), src->begin() + count, dst->begin() + offset);
    offset += vertexcount;
}

// The matrix's products inline, as Matrix4x4's own compute them.
inline Vector3 TimesPoint(const OrmelEngine::Matrix4x4& m, Vector3 v)
{
    Vector3 result{m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13,
                   m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23};
    const float w = m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33;
    const float scale = 1.0f / w;
    return Vector3{result.x * scale, result.y * scale, result.z * scale};
}
inline Vector3 TimesVector(const OrmelEngine::Matrix4x4& m, Vector3 v)
{
    return Vector3{m.m00 * v.x + m.m01 * v.y + m.m02 * v.z, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z,
                   m.m20 * v.x + m.m21 * v.y + m.m22 * v.z};
}

// The most vertices a mesh takes (its indices are 16-bit).
constexpr int32_t kMaxCombinedVertices = 65535;

// A combined channel: made without clearing, as the parts fill it; what a part lacks is
// cleared by ReadInPlace.
template <class T>
brevix::Array<T>* NewChannel(int32_t length)
{
    return static_cast<brevix::Array<T>*>(brevix::NewArrayForFilling(brevix::ClassOf<T>(), static_cast<uint64_t>(length)));
}

// Four vertices a step, through the same products, sums, square roots, divisions and
// comparisons, lane by lane and in the same order, as TimesPoint, TimesVector and Normalized
// make for one: the combined mesh holds the same bytes, and a square root or division serves
// four vertices instead of one.
typedef float Lanes __attribute__((vector_size(16)));
constexpr int32_t kLanes = 4;

inline Lanes Splat(float value)
{
    return Lanes{value, value, value, value};
}

inline Lanes SquareRoots(Lanes v)
{
#if defined(__SSE__)
    return static_cast<Lanes>(_mm_sqrt_ps(static_cast<__m128>(v)));
#else
    return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// One row of a matrix, each element in every lane: kept in registers over a part.
struct RowLanes
{
    Lanes c0, c1, c2, c3;
};
inline RowLanes Row(float a, float b, float c, float d)
{
    return RowLanes{Splat(a), Splat(b), Splat(c), Splat(d)};
}

// x, y and z of four consecutive vectors whose x, y, z lie at the element's start.
template <class T>
inline void LoadLanes(const T* at, Lanes& x, Lanes& y, Lanes& z)
{
    x = Lanes{at[0].x, at[1].x, at[2].x, at[3].x};
    y = Lanes{at[0].y, at[1].y, at[2].y, at[3].y};
    z = Lanes{at[0].z, at[1].z, at[2].z, at[3].z};
}
// Writes x, y and z back, leaving the rest of each element (a tangent's w) as it is.
template <class T>
inline void StoreLanes(T* at, Lanes x, Lanes y, Lanes z)
{
    for (int k = 0; k < kLanes; ++k)
    {
        at[k].x = x[k];
        at[k].y = y[k];
        at[k].z = z[k];
    }
}

#if defined(__SSE__)
static_assert(sizeof(OrmelEngine::Vector3) == 12 && sizeof(OrmelEngine::Vector4) == 16, "packed vectors");

// The same lanes from whole 16-byte loads and stores, moved by shuffles: four Vector3 are three
// loads, (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3); four Vector4 are four, transposed.
inline void LoadLanes(const Vector3* at, Lanes& x, Lanes& y, Lanes& z)
{
    const float* f = &at[0].x;
    const __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4), c = _mm_loadu_ps(f + 8);
    x = static_cast<Lanes>(_mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0)));
    y = static_cast<Lanes>(_mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                          _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0)));
    z = static_cast<Lanes>(_mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)), c, _MM_SHUFFLE(3, 0, 2, 0)));
}
inline void StoreLanes(Vector3* at, Lanes lx, Lanes ly, Lanes lz)
{
    const __m128 x = static_cast<__m128>(lx), y = static_cast<__m128>(ly), z = static_cast<__m128>(lz);
    float* f = &at[0].x;
    _mm_storeu_ps(f, _mm_shuffle_ps(_mm_shuffle_ps(x, y, _MM_SHUFFLE(0, 0, 0, 0)),
                                    _mm_shuffle_ps(z, x, _MM_SHUFFLE(1, 1, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(f + 4, _mm_shuffle_ps(_mm_shuffle_ps(y, z, _MM_SHUFFLE(1, 1, 1, 1)),
                                        _mm_shuffle_ps(x, y, _MM_SHUFFLE(2, 2, 2, 2)), _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(f + 8, _mm_shuffle_ps(_mm_shuffle_ps(z, x, _MM_SHUFFLE(3, 3, 2, 2)),
                                        _mm_shuffle_ps(y, z, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0)));
}
inline void LoadLanes(const OrmelEngine::Vector4* at, Lanes& x, Lanes& y, Lanes& z)
{
    const float* f = &at[0].x;
    __m128 r0 = _mm_loadu_ps(f), r1 = _mm_loadu_ps(f + 4), r2 = _mm_loadu_ps(f + 8), r3 = _mm_loadu_ps(f + 12);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    x = static_cast<Lanes>(r0);
    y = static_cast<Lanes>(r1);
    z = static_cast<Lanes>(r2);
}
inline void StoreLanes(OrmelEngine::Vector4* at, Lanes x, Lanes y, Lanes z)
{
    float* f = &at[0].x;
    // Each w as it was: the fourth row of the transposed block.
    __m128 r0 = static_cast<__m128>(x), r1 = static_cast<__m128>(y), r2 = static_cast<__m128>(z),
           r3 = _mm_setr_ps(at[0].w, at[1].w, at[2].w, at[3].w);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(f, r0);
    _mm_storeu_ps(f + 4, r1);
    _mm_storeu_ps(f + 8, r2);
    _mm_storeu_ps(f + 12, r3);
}
#endif

// Directions under the matrix's upper 3x3, then normalised; a direction no longer than
// Vector3's epsilon (or not a number) becomes zeros, as Normalized makes it.
inline void TurnAndNormalise(const RowLanes (&rows)[3], Lanes& x, Lanes& y, Lanes& z)
{
    const Lanes tx = rows[0].c0 * x + rows[0].c1 * y + rows[0].c2 * z;
    const Lanes ty = rows[1].c0 * x + rows[1].c1 * y + rows[1].c2 * z;
    const Lanes tz = rows[2].c0 * x + rows[2].c1 * y + rows[2].c2 * z;
    const Lanes magnitude = SquareRoots(tx * tx + ty * ty + tz * tz);
    const auto keep = magnitude > Splat(Vector3::kEpsilon);
    const Lanes zero = Splat(0.0f);
    x = keep ? tx / magnitude : zero;
    y = keep ? ty / magnitude : zero;
    z = keep ? tz / magnitude : zero;
}

// Positions moved by the matrix, the projective divide included, in place.
inline void MovePoints(const OrmelEngine::Matrix4x4& m, Vector3* at, int32_t count)
{
    const RowLanes r0 = Row(m.m00, m.m01, m.m02, m.m03), r1 = Row(m.m10, m.m11, m.m12, m.m13),
                   r2 = Row(m.m20, m.m21, m.m22, m.m23), r3 = Row(m.m30, m.m31, m.m32, m.m33);
    const Lanes one = Splat(1.0f);
    int32_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
    {
        Lanes x, y, z;
        LoadLanes(at + i, x, y, z);
        const Lanes rx = r0.c0 * x + r0.c1 * y + r0.c2 * z + r0.c3;
        const Lanes ry = r1.c0 * x + r1.c1 * y + r1.c2 * z + r1.c3;
        const Lanes rz = r2.c0 * x + r2.c1 * y + r2.c2 * z + r2.c3;
        const Lanes w = r3.c0 * x + r3.c1 * y + r3.c2 * z + r3.c3;
        const Lanes scale = one / w;
        StoreLanes(at + i, rx * scale, ry * scale, rz * scale);
    }
    for (; i < count; ++i)
        at[i] = TimesPoint(m, at[i]);
}

// Normals (Vector3) or tangents (Vector4, w kept) turned by the inverse transpose and
// normalised, in place.
template <class T>
inline void TurnDirections(const OrmelEngine::Matrix4x4& m, T* at, int32_t count)
{
    const RowLanes rows[3] = {Row(m.m00, m.m01, m.m02, 0.0f), Row(m.m10, m.m11, m.m12, 0.0f),
                              Row(m.m20, m.m21, m.m22, 0.0f)};
    int32_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
    {
        Lanes x, y, z;
        LoadLanes(at + i, x, y, z);
        TurnAndNormalise(rows, x, y, z);
        StoreLanes(at + i, x, y, z);
    }
    for (; i < count; ++i)
    {
        const Vector3 turned = Normalized(TimesVector(m, Vector3{at[i].x, at[i].y, at[i].z}));
        at[i].x = turned.x;
        at[i].y = turned.y;
        at[i].z = turned.z;
    }
}

// A part's channel as its getter answers it, read straight into the combined array at the
// part's first vertex (instead of into a new array copied over next), then changed in place
// as a whole; what the part lacks of its vertex count becomes zeros. The getter's copy, the
// copy into the combined array and the change are the same values as MeshCombineUtility::Copy
// makes.
template <class T, class F>
void ReadInPlace(brevix::Array<T>* dst, int32_t partStart, int32_t vertexcount, OrmelEngine::Mesh* mesh,
                 int32_t (OrmelEngine::Mesh::*read)(brevix::Array<T>*, int32_t, int32_t), F change)
{
    const int32_t room = std::max(0, std::min(vertexcount, Length(dst) - partStart));
    // Asked also for no room, so that a mesh that is not readable logs its refusal as the
    // getter does.
    const int32_t got = std::max(0, std::min((mesh->*read)(dst, partStart, room), room));
    T* at = dst->begin() + partStart;
    change(at, got);
    if (got < room)
        std::fill(at + got, at + room, T{});
}

template <class T>
void Same(T*, int32_t)
{
}
} // namespace combinechildren_detail

namespace ccd = combinechildren_detail;

void MeshCombineUtility::Copy(int32_t vertexcount, brevix::Array<OrmelEngine::Vector3>* src,
                              brevix::Array<OrmelEngine::Vector3>* dst, int32_t& offset, OrmelEngine::Matrix4x4 transform)
{
    const int32_t start = offset;
    const int32_t count = ccd::CopyCount(vertexcount, src, dst, offset);
    ccd::CopyPlain(vertexcount, src, dst, offset);
    if (count > 0)
        ccd::MovePoints(transform, dst->begin() + start, count);
}

void MeshCombineUtility::CopyNormal(int32_t vertexcount, brevix::Array<OrmelEngine::Vector3>* src,
                                    brevix::Array<OrmelEngine::Vector3>* dst, int32_t& offset,
                                    OrmelEngine::Matrix4x4 transform)
{
    const int32_t start = offset;
    const int32_t count = ccd::CopyCount(vertexcount, src, dst, offset);
    ccd::CopyPlain(vertexcount, src, dst, offset);
    if (count > 0)
        ccd::TurnDirections(transform, dst->begin() + start, count);
}

void MeshCombineUtility::Copy(int32_t vertexcount, brevix::Array<OrmelEngine::Vector2>* src,
                              brevix::Array<OrmelEngine::Vector2>* dst, int32_t& offset)
{
    ccd::CopyPlain(vertexcount, src, dst, offset);
}

void MeshCombineUtility::CopyColors(int32_t vertexcount, brevix::Array<OrmelEngine::Color>* src,
                                    brevix::Array<OrmelEngine::Color>* dst, int32_t& offset)
{
    ccd::CopyPlain(vertexcount, src, dst, offset);
}

void MeshCombineUtility::CopyTangents(int32_t vertexcount, brevix::Array<OrmelEngine::Vector4>* src,
                                      brevix::Array<OrmelEngine::Vector4>* dst, int32_t& offset,
                                      OrmelEngine::Matrix4x4 transform)
{
    const int32_t start = offset;
    const int32_t count = ccd::CopyCount(vertexcount, src, dst, offset);
    ccd::CopyPlain(vertexcount, src, dst, offset);
    if (count > 0)
        ccd::TurnDirections(transform, dst->begin() + start, count);
}

OrmelEngine::Mesh* MeshCombineUtility::Combine(brevix::Array<MeshInstance>* combines, bool)
{
    brevix::NotNull(combines);
    // Each live part's vertex count and the inverse transpose its normals and tangents turn by,
    // asked for once.
    std::vector<int32_t> counts;
    std::vector<OrmelEngine::Matrix4x4> turns;
    // Each live part's index list, read once; held where the collector sees it.
    auto* indexLists = brevix::NewArray<brevix::Array<int32_t>*>(static_cast<int32_t>(combines->Count()));
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    int32_t largestPart = 0;
    for (MeshInstance& part : *combines)
        if (OrmelEngine::Object::op_Implicit(part.mesh))
        {
            counts.push_back(part.mesh->get_vertexCount());
            turns.push_back(part.transform.get_inverse().get_transpose());
            vertexCount += counts.back();
            largestPart = std::max(largestPart, counts.back());
            brevix::Array<int32_t>* indices = part.mesh->GetTriangles(part.subMeshIndex);
            (*indexLists)[counts.size() - 1] = indices;
            triangleCount += ccd::Length(indices);
        }

    auto* mesh = brevix::New<OrmelEngine::Mesh>();
    mesh->ctor();
    mesh->set_name(brevix::Intern(u"Combined Mesh"));
    // Every channel of a part, read into arrays of the part's size, moved, turned and
    // renormalised there while they are in the cache, then written into the combined mesh at
    // the part's first vertex: the same values as whole combined arrays handed over at the
    // end, without those arrays passing through memory twice. A part's missing channels are
    // zeros.
    const bool inParts = vertexCount > 0 && vertexCount <= ccd::kMaxCombinedVertices;
    const int32_t channelLength = inParts ? largestPart : vertexCount;
    auto* vertices = ccd::NewChannel<OrmelEngine::Vector3>(channelLength);
    auto* normals = ccd::NewChannel<OrmelEngine::Vector3>(channelLength);
    auto* tangents = ccd::NewChannel<OrmelEngine::Vector4>(channelLength);
    auto* uv = ccd::NewChannel<OrmelEngine::Vector2>(channelLength);
    auto* uv2 = ccd::NewChannel<OrmelEngine::Vector2>(channelLength);
    // The parts' colours go in as the bytes the mesh stores; whole arrays take floats, as
    // set_colors does.
    auto* colorBytes = ccd::NewChannel<OrmelEngine::Color32>(inParts ? channelLength : 0);
    auto* colors = ccd::NewChannel<OrmelEngine::Color>(inParts ? 0 : channelLength);
    int32_t start = 0;
    size_t live = 0;
    for (MeshInstance& part : *combines)
    {
        if (!OrmelEngine::Object::op_Implicit(part.mesh))
            continue;
        const int32_t count = counts[live];
        OrmelEngine::Matrix4x4& turn = turns[live];
        ++live;
        // The usual part (every channel there, stored as the channels copy out) is read,
        // changed and written in one pass by the engine, the same values as below.
        if (inParts && mesh->Internal_CombinePartAt(vertexCount, start, part.mesh, count, part.transform, turn) == count)
        {
            start += count;
            continue;
        }
        // Outside the part-sized arrays the channels stand at the part's first vertex.
        const int32_t at = inParts ? 0 : start;
        OrmelEngine::Mesh* source = part.mesh;
        const OrmelEngine::Matrix4x4& move = part.transform;
        using OrmelEngine::Mesh;
        ccd::ReadInPlace(vertices, at, count, source, &Mesh::Internal_CopyVerticesInto,
                         [&move](OrmelEngine::Vector3* to, int32_t got) { ccd::MovePoints(move, to, got); });
        ccd::ReadInPlace(normals, at, count, source, &Mesh::Internal_CopyNormalsInto,
                         [&turn](OrmelEngine::Vector3* to, int32_t got) { ccd::TurnDirections(turn, to, got); });
        ccd::ReadInPlace(tangents, at, count, source, &Mesh::Internal_CopyTangentsInto,
                         [&turn](OrmelEngine::Vector4* to, int32_t got) { ccd::TurnDirections(turn, to, got); });
        ccd::ReadInPlace(uv, at, count, source, &Mesh::Internal_CopyUVInto, ccd::Same<OrmelEngine::Vector2>);
        ccd::ReadInPlace(uv2, at, count, source, &Mesh::Internal_CopyUV2Into, ccd::Same<OrmelEngine::Vector2>);
        if (inParts)
            ccd::ReadInPlace(colorBytes, at, count, source, &Mesh::Internal_CopyColors32Into,
                             ccd::Same<OrmelEngine::Color32>);
        else
            ccd::ReadInPlace(colors, at, count, source, &Mesh::Internal_CopyColorsInto, ccd::Same<OrmelEngine::Color>);
        if (inParts && count > 0)
            mesh->Internal_SetVertexChannelsAt(vertexCount, start, vertices, normals, colorBytes, uv, uv2, tangents,
                                               count);
        start += count;
    }
    if (inParts)
        mesh->RecalculateBounds();
    else
        // No vertices, or more than a mesh holds: the six setters' own answers, as
        // set_vertices, set_normals, set_colors, set_uv, set_uv2 and set_tangents in turn
        // give them, with the vertices laid out once.
        mesh->Internal_SetVertexChannels(vertices, normals, colors, uv, uv2, tangents);

    // The parts' index lists one after the other, each moved to where its vertices went. Strips
    // joined with repeated indices would be no valid triangle list, so both modes join lists.
    // Every index is written below.
    auto* triangles = ccd::NewChannel<int32_t>(triangleCount);
    int32_t triangleOffset = 0;
    int32_t vertexOffset = 0;
    for (live = 0; live < counts.size(); ++live)
    {
        brevix::Array<int32_t>* indices = (*indexLists)[live];
        const int32_t length = std::min(ccd::Length(indices), ccd::Length(triangles) - triangleOffset);
        int32_t* to = triangles->begin() + triangleOffset;
        for (int32_t i = 0; i < length; ++i)
            to[i] = indices->begin()[i] + vertexOffset;
        triangleOffset += ccd::Length(indices);
        vertexOffset += counts[live];
    }

    mesh->set_triangles(triangles);
    return mesh;
}

void CombineChildren::ctor()
{
    BrevixBehaviour::ctor();
    generateTriangleStrips = true;
}

void CombineChildren::Start()
{
    using OrmelEngine::Material;
    auto* filters = GetComponentsInChildren<OrmelEngine::MeshFilter>();
    OrmelEngine::Matrix4x4 toLocal = get_transform()->get_worldToLocalMatrix();
    // The materials in the order first met, each with its parts.
    std::vector<std::pair<Material*, std::vector<MeshInstance>>> table;
    for (OrmelEngine::MeshFilter* filter : *filters)
    {
        OrmelEngine::Renderer* renderer = filter->GetComponent<OrmelEngine::Renderer>();
        OrmelEngine::Mesh* mesh = filter->get_sharedMesh();
        if (!OrmelEngine::Object::op_Implicit(renderer) || !renderer->get_enabled() ||
            !OrmelEngine::Object::op_Implicit(mesh))
            continue;
        OrmelEngine::Matrix4x4 part = toLocal * filter->get_transform()->get_localToWorldMatrix();
        brevix::Array<Material*>* materials = renderer->get_sharedMaterials();
        for (int32_t m = 0; materials != nullptr && m < static_cast<int32_t>(materials->Count()); ++m)
        {
            Material* material = (*materials)[m];
            MeshInstance instance{mesh, std::min(m, mesh->get_subMeshCount() - 1), part};
            auto found = std::find_if(table.begin(), table.end(), [material](const auto& entry) {
                return OrmelEngine::Object::op_Equality(entry.first, material);
            });
            if (found == table.end())
                table.emplace_back(material, std::vector<MeshInstance>{instance});
            else
                found->second.push_back(instance);
        }
        renderer->set_enabled(false);
    }
    for (auto& [material, parts] : table)
    {
        auto* combines = brevix::NewArray<MeshInstance>(static_cast<int32_t>(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i)
            (*combines)[static_cast<int32_t>(i)] = parts[i];
        OrmelEngine::GameObject* holder = get_gameObject();
        if (table.size() != 1)
        {
            holder = brevix::New<OrmelEngine::GameObject>();
            holder->ctor_name(brevix::Intern(u"Combined mesh"));
            OrmelEngine::Transform* placed = holder->get_transform();
            placed->set_parent(get_transform());
            placed->set_localScale(OrmelEngine::Vector3{1.0f, 1.0f, 1.0f});
            placed->set_localRotation(OrmelEngine::Quaternion::get_identity());
            placed->set_localPosition(OrmelEngine::Vector3{0.0f, 0.0f, 0.0f});
        }
        auto* filter = holder->GetComponent<OrmelEngine::MeshFilter>();
        if (!OrmelEngine::Object::op_Implicit(filter))
            filter = holder->AddComponent<OrmelEngine::MeshFilter>();
        auto* renderer = holder->GetComponent<OrmelEngine::MeshRenderer>();
        if (!OrmelEngine::Object::op_Implicit(renderer))
            renderer = holder->AddComponent<OrmelEngine::MeshRenderer>();
        renderer->set_material(material);
        brevix::NotNull(filter)->set_mesh(MeshCombineUtility::Combine(combines, generateTriangleStrips));
        renderer->set_enabled(true);
    }
}

BREVIX_DEFINE_VALUETYPE(MeshInstance, kGameImage, "", "MeshInstance", brevix::kTypePublic)
{
    d.AddField("mesh", &MeshInstance::mesh);
    d.AddField("subMeshIndex", &MeshInstance::subMeshIndex);
    d.AddField("transform", &MeshInstance::transform);
}

BREVIX_DEFINE_CLASS(MeshCombineUtility, brevix::Object, kGameImage, "", "MeshCombineUtility", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&MeshCombineUtility::Combine>("Combine", kMethodPublic, {"combines", "generateStrips"});
}

BREVIX_DEFINE_CLASS(CombineChildren, OrmelEngine::BrevixBehaviour, kGameImage, "", "CombineChildren", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("generateTriangleStrips", &CombineChildren::generateTriangleStrips);
    d.AddCtor<&CombineChildren::ctor>();
    d.AddMethod<&CombineChildren::Start>("Start", kMethodPrivate);
}
} // namespace Game
