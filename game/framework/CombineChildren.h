#pragma once
// Static meshes merged per material when their scene starts: CombineChildren collects the mesh
// filters of its object and its descendants, disables their enabled renderers and draws, per
// material, one mesh that MeshCombineUtility.Combine builds from the parts (positions under
// each part's matrix, normals and tangents under its inverse transpose and renormalised, the
// other channels copied, a part without a channel adding zeros). One material overall puts the
// combined mesh on the object itself; more make a child "Combined mesh" each.
//
// generateTriangleStrips asks for the parts' index lists joined as strips; the engine's meshes
// take triangle lists only, and joined strips are no valid list, so the parts are joined as
// lists either way.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Mesh.h"
#include "scriptapi/Math/Matrix4x4.h"

namespace Game
{
struct MeshInstance
{
    OrmelEngine::Mesh* mesh;
    int32_t subMeshIndex;
    OrmelEngine::Matrix4x4 transform;
    BREVIX_VALUETYPE(MeshInstance)
};

struct MeshCombineUtility : brevix::Object
{
    static OrmelEngine::Mesh* Combine(brevix::Array<MeshInstance>* combines, bool generateStrips);
    // Each copies the source from the offset on and advances the offset by the vertex count.
    static void Copy(int32_t vertexcount, brevix::Array<OrmelEngine::Vector3>* src,
                     brevix::Array<OrmelEngine::Vector3>* dst, int32_t& offset, OrmelEngine::Matrix4x4 transform);
    static void CopyNormal(int32_t vertexcount, brevix::Array<OrmelEngine::Vector3>* src,
                           brevix::Array<OrmelEngine::Vector3>* dst, int32_t& offset, OrmelEngine::Matrix4x4 transform);
    static void Copy(int32_t vertexcount, brevix::Array<OrmelEngine::Vector2>* src,
                     brevix::Array<OrmelEngine::Vector2>* dst, int32_t& offset);
    static void CopyColors(int32_t vertexcount, brevix::Array<OrmelEngine::Color>* src,
                           brevix::Array<OrmelEngine::Color>* dst, int32_t& offset);
    static void CopyTangents(int32_t vertexcount, brevix::Array<OrmelEngine::Vector4>* src,
                             brevix::Array<OrmelEngine::Vector4>* dst, int32_t& offset, OrmelEngine::Matrix4x4 transform);
    BREVIX_CLASS(MeshCombineUtility)
};

struct CombineChildren : OrmelEngine::BrevixBehaviour
{
    bool generateTriangleStrips;

    void ctor();
    void Start();
    BREVIX_CLASS(CombineChildren)
};
} // namespace Game
