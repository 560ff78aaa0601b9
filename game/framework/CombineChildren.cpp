#include "game/framework/CombineChildren.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// Copies what the source has, at most the part's vertex count and what the destination has room
// for, from the offset on: bounds taken once, then a plain loop over the arrays' elements.
template <class T, class F>
void CopyInto(int32_t vertexcount, brevix::Array<T>* src, brevix::Array<T>* dst, int32_t& offset, F change)
{
    const int32_t count = std::min({vertexcount, Length(src), Length(dst) - offset});
    if (count > 0)
    {
        const T* from = src->begin();
        T* to = dst->begin() + offset;
        for (int32_t i = 0; i < count; ++i)
            to[i] = change(from[i]);
    }
    offset += vertexcount;
}

// The same without a change: the elements copied as they are.
template <class T>
void CopyPlain(int32_t vertexcount, brevix::Array<T>* src, brevix::Array<T>* dst, int32_t& offset)
{
    const int32_t count = std::min({vertexcount, Length(src), Length(dst) - offset});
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

// A combined channel: made without clearing, as the parts fill it; what a part lacks is
// cleared by ClearGap.
template <class T>
brevix::Array<T>* NewChannel(int32_t length)
{
    return static_cast<brevix::Array<T>*>(brevix::NewArrayForFilling(brevix::ClassOf<T>(), static_cast<uint64_t>(length)));
}

// A part's channel as its getter answers it, read straight into the combined array at the
// part's first vertex (instead of into a new array copied over next), then changed in place;
// what the part lacks of its vertex count becomes zeros. The getter's copy, the copy into
// the combined array and the change are the same values as MeshCombineUtility::Copy makes.
template <class T, class F>
void ReadInPlace(brevix::Array<T>* dst, int32_t partStart, int32_t vertexcount, OrmelEngine::Mesh* mesh,
                 int32_t (OrmelEngine::Mesh::*read)(brevix::Array<T>*, int32_t, int32_t), F change)
{
    const int32_t room = std::max(0, std::min(vertexcount, Length(dst) - partStart));
    // Asked also for no room, so that a mesh that is not readable logs its refusal as the
    // getter does.
    const int32_t got = std::max(0, std::min((mesh->*read)(dst, partStart, room), room));
    T* at = dst->begin() + partStart;
    for (int32_t i = 0; i < got; ++i)
        at[i] = change(at[i]);
    if (got < room)
        std::fill(at + got, at + room, T{});
}

template <class T>
T Same(T value)
{
    return value;
}
} // namespace combinechildren_detail

namespace ccd = combinechildren_detail;

void MeshCombineUtility::Copy(int32_t vertexcount, brevix::Array<OrmelEngine::Vector3>* src,
                              brevix::Array<OrmelEngine::Vector3>* dst, int32_t& offset, OrmelEngine::Matrix4x4 transform)
{
    ccd::CopyInto(vertexcount, src, dst, offset, [&](OrmelEngine::Vector3 p) { return ccd::TimesPoint(transform, p); });
}

void MeshCombineUtility::CopyNormal(int32_t vertexcount, brevix::Array<OrmelEngine::Vector3>* src,
                                    brevix::Array<OrmelEngine::Vector3>* dst, int32_t& offset,
                                    OrmelEngine::Matrix4x4 transform)
{
    ccd::CopyInto(vertexcount, src, dst, offset,
                  [&](OrmelEngine::Vector3 n) { return ccd::Normalized(ccd::TimesVector(transform, n)); });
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
    ccd::CopyInto(vertexcount, src, dst, offset, [&](OrmelEngine::Vector4 t) {
        OrmelEngine::Vector3 turned = ccd::Normalized(ccd::TimesVector(transform, OrmelEngine::Vector3{t.x, t.y, t.z}));
        return OrmelEngine::Vector4{turned.x, turned.y, turned.z, t.w};
    });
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
    for (MeshInstance& part : *combines)
        if (OrmelEngine::Object::op_Implicit(part.mesh))
        {
            counts.push_back(part.mesh->get_vertexCount());
            turns.push_back(part.transform.get_inverse().get_transpose());
            vertexCount += counts.back();
            brevix::Array<int32_t>* indices = part.mesh->GetTriangles(part.subMeshIndex);
            (*indexLists)[counts.size() - 1] = indices;
            triangleCount += ccd::Length(indices);
        }
    auto* vertices = ccd::NewChannel<OrmelEngine::Vector3>(vertexCount);
    auto* normals = ccd::NewChannel<OrmelEngine::Vector3>(vertexCount);
    auto* tangents = ccd::NewChannel<OrmelEngine::Vector4>(vertexCount);
    auto* uv = ccd::NewChannel<OrmelEngine::Vector2>(vertexCount);
    auto* uv2 = ccd::NewChannel<OrmelEngine::Vector2>(vertexCount);
    auto* colors = ccd::NewChannel<OrmelEngine::Color>(vertexCount);
    // Every index is written below.
    auto* triangles = ccd::NewChannel<int32_t>(triangleCount);

    // Every channel of a part before the next part, each channel at its own offset.
    int32_t offsets[6] = {};
    size_t live = 0;
    for (MeshInstance& part : *combines)
    {
        if (!OrmelEngine::Object::op_Implicit(part.mesh))
            continue;
        const int32_t count = counts[live];
        const OrmelEngine::Matrix4x4& turn = turns[live];
        ++live;
        // Every channel's offset stands at the part's first vertex.
        const int32_t start = offsets[0];
        OrmelEngine::Mesh* mesh = part.mesh;
        const OrmelEngine::Matrix4x4& move = part.transform;
        using OrmelEngine::Mesh;
        ccd::ReadInPlace(vertices, start, count, mesh, &Mesh::Internal_CopyVerticesInto,
                         [&move](OrmelEngine::Vector3 p) { return ccd::TimesPoint(move, p); });
        ccd::ReadInPlace(normals, start, count, mesh, &Mesh::Internal_CopyNormalsInto,
                         [&turn](OrmelEngine::Vector3 n) { return ccd::Normalized(ccd::TimesVector(turn, n)); });
        ccd::ReadInPlace(tangents, start, count, mesh, &Mesh::Internal_CopyTangentsInto, [&turn](OrmelEngine::Vector4 t) {
            OrmelEngine::Vector3 turned = ccd::Normalized(ccd::TimesVector(turn, OrmelEngine::Vector3{t.x, t.y, t.z}));
            return OrmelEngine::Vector4{turned.x, turned.y, turned.z, t.w};
        });
        ccd::ReadInPlace(uv, start, count, mesh, &Mesh::Internal_CopyUVInto, ccd::Same<OrmelEngine::Vector2>);
        ccd::ReadInPlace(uv2, start, count, mesh, &Mesh::Internal_CopyUV2Into, ccd::Same<OrmelEngine::Vector2>);
        ccd::ReadInPlace(colors, start, count, mesh, &Mesh::Internal_CopyColorsInto, ccd::Same<OrmelEngine::Color>);
        for (int32_t& offset : offsets)
            offset += count;
    }

    // The parts' index lists one after the other, each moved to where its vertices went. Strips
    // joined with repeated indices would be no valid triangle list, so both modes join lists.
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

    auto* mesh = brevix::New<OrmelEngine::Mesh>();
    mesh->ctor();
    mesh->set_name(brevix::Intern(u"Combined Mesh"));
    // As set_vertices, set_normals, set_colors, set_uv, set_uv2 and set_tangents in turn, with
    // the vertices laid out once.
    mesh->Internal_SetVertexChannels(vertices, normals, colors, uv, uv2, tangents);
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
