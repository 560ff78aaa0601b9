#include "game/framework/CombineChildren.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/GameScripts.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
namespace combinechildren_detail
{
using OrmelEngine::Vector3;

Vector3 Normalized(Vector3 v)
{
    return v.get_normalized();
}

template <class T>
int32_t Length(brevix::Array<T>* array)
{
    return array != nullptr ? static_cast<int32_t>(array->Count()) : 0;
}

// Copies what the source has, at most the part's vertex count, from the offset on.
template <class T, class F>
void CopyInto(int32_t vertexcount, brevix::Array<T>* src, brevix::Array<T>* dst, int32_t& offset, F change)
{
    int32_t count = std::min(vertexcount, Length(src));
    for (int32_t i = 0; i < count && offset + i < Length(dst); ++i)
        (*dst)[offset + i] = change((*src)[i]);
    offset += vertexcount;
}
} // namespace combinechildren_detail

namespace ccd = combinechildren_detail;

void MeshCombineUtility::Copy(int32_t vertexcount, brevix::Array<OrmelEngine::Vector3>* src,
                              brevix::Array<OrmelEngine::Vector3>* dst, int32_t& offset, OrmelEngine::Matrix4x4 transform)
{
    ccd::CopyInto(vertexcount, src, dst, offset, [&](OrmelEngine::Vector3 p) { return transform.MultiplyPoint(p); });
}

void MeshCombineUtility::CopyNormal(int32_t vertexcount, brevix::Array<OrmelEngine::Vector3>* src,
                                    brevix::Array<OrmelEngine::Vector3>* dst, int32_t& offset,
                                    OrmelEngine::Matrix4x4 transform)
{
    ccd::CopyInto(vertexcount, src, dst, offset,
                  [&](OrmelEngine::Vector3 n) { return ccd::Normalized(transform.MultiplyVector(n)); });
}

void MeshCombineUtility::Copy(int32_t vertexcount, brevix::Array<OrmelEngine::Vector2>* src,
                              brevix::Array<OrmelEngine::Vector2>* dst, int32_t& offset)
{
    ccd::CopyInto(vertexcount, src, dst, offset, [](OrmelEngine::Vector2 uv) { return uv; });
}

void MeshCombineUtility::CopyColors(int32_t vertexcount, brevix::Array<OrmelEngine::Color>* src,
                                    brevix::Array<OrmelEngine::Color>* dst, int32_t& offset)
{
    ccd::CopyInto(vertexcount, src, dst, offset, [](OrmelEngine::Color c) { return c; });
}

void MeshCombineUtility::CopyTangents(int32_t vertexcount, brevix::Array<OrmelEngine::Vector4>* src,
                                      brevix::Array<OrmelEngine::Vector4>* dst, int32_t& offset,
                                      OrmelEngine::Matrix4x4 transform)
{
    ccd::CopyInto(vertexcount, src, dst, offset, [&](OrmelEngine::Vector4 t) {
        OrmelEngine::Vector3 turned = ccd::Normalized(transform.MultiplyVector(OrmelEngine::Vector3{t.x, t.y, t.z}));
        return OrmelEngine::Vector4{turned.x, turned.y, turned.z, t.w};
    });
}

OrmelEngine::Mesh* MeshCombineUtility::Combine(brevix::Array<MeshInstance>* combines, bool)
{
    brevix::NotNull(combines);
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    for (MeshInstance& part : *combines)
        if (OrmelEngine::Object::op_Implicit(part.mesh))
        {
            vertexCount += part.mesh->get_vertexCount();
            triangleCount += ccd::Length(part.mesh->GetTriangles(part.subMeshIndex));
        }
    auto* vertices = brevix::NewArray<OrmelEngine::Vector3>(vertexCount);
    auto* normals = brevix::NewArray<OrmelEngine::Vector3>(vertexCount);
    auto* tangents = brevix::NewArray<OrmelEngine::Vector4>(vertexCount);
    auto* uv = brevix::NewArray<OrmelEngine::Vector2>(vertexCount);
    auto* uv2 = brevix::NewArray<OrmelEngine::Vector2>(vertexCount);
    auto* colors = brevix::NewArray<OrmelEngine::Color>(vertexCount);
    auto* triangles = brevix::NewArray<int32_t>(triangleCount);

    int32_t offset = 0;
    for (MeshInstance& part : *combines)
        if (OrmelEngine::Object::op_Implicit(part.mesh))
            Copy(part.mesh->get_vertexCount(), part.mesh->get_vertices(), vertices, offset, part.transform);
    offset = 0;
    for (MeshInstance& part : *combines)
        if (OrmelEngine::Object::op_Implicit(part.mesh))
            CopyNormal(part.mesh->get_vertexCount(), part.mesh->get_normals(), normals, offset,
                       part.transform.get_inverse().get_transpose());
    offset = 0;
    for (MeshInstance& part : *combines)
        if (OrmelEngine::Object::op_Implicit(part.mesh))
            CopyTangents(part.mesh->get_vertexCount(), part.mesh->get_tangents(), tangents, offset,
                         part.transform.get_inverse().get_transpose());
    offset = 0;
    for (MeshInstance& part : *combines)
        if (OrmelEngine::Object::op_Implicit(part.mesh))
            Copy(part.mesh->get_vertexCount(), part.mesh->get_uv(), uv, offset);
    offset = 0;
    for (MeshInstance& part : *combines)
        if (OrmelEngine::Object::op_Implicit(part.mesh))
            Copy(part.mesh->get_vertexCount(), part.mesh->get_uv2(), uv2, offset);
    offset = 0;
    for (MeshInstance& part : *combines)
        if (OrmelEngine::Object::op_Implicit(part.mesh))
            CopyColors(part.mesh->get_vertexCount(), part.mesh->get_colors(), colors, offset);

    // The parts' index lists one after the other, each moved to where its vertices went. Strips
    // joined with repeated indices would be no valid triangle list, so both modes join lists.
    int32_t triangleOffset = 0;
    int32_t vertexOffset = 0;
    for (MeshInstance& part : *combines)
    {
        if (!OrmelEngine::Object::op_Implicit(part.mesh))
            continue;
        brevix::Array<int32_t>* indices = part.mesh->GetTriangles(part.subMeshIndex);
        for (int32_t i = 0; i < ccd::Length(indices); ++i)
            (*triangles)[triangleOffset + i] = (*indices)[i] + vertexOffset;
        triangleOffset += ccd::Length(indices);
        vertexOffset += part.mesh->get_vertexCount();
    }

    auto* mesh = brevix::New<OrmelEngine::Mesh>();
    mesh->ctor();
    mesh->set_name(brevix::Intern(u"Combined Mesh"));
    mesh->set_vertices(vertices);
    mesh->set_normals(normals);
    mesh->set_colors(colors);
    mesh->set_uv(uv);
    mesh->set_uv2(uv2);
    mesh->set_tangents(tangents);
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
