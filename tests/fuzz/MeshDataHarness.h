#pragma once
// Reads bytes as the geometry of a stored mesh, as a mesh file holds it, and puts the mesh
// through what the engine does with one: the after-load step (re-layout for the device,
// upload, dropped CPU copies), sub-mesh ranges and bounds, the mesh's bounds, triangles of
// every topology, the skin caches, vertex buffers for every channel set, a transformed
// copy, new indices and sub-mesh counts, and clearing. The fuzz target and the corpus test
// run the same code; a broken promise aborts, as a crash would.
//
// The bytes hold the stored mesh's fields in their order, less the name and the compressed
// form: "m_SubMeshes", "m_Shapes", "m_BindPose", "m_BoneNameHashes", "m_RootBoneNameHash",
// the compression bytes and flags, "m_IndexBuffer", "m_Skin", "m_VertexData", "m_LocalAABB",
// "m_MeshUsageFlags". Missing bytes read as 0.

#include <cstddef>
#include <cstdint>
#include <vector>

class Mesh;

struct MeshDataReport
{
    uint32_t vertexCount = 0;
    uint32_t channels = 0;
    size_t subMeshes = 0;
    // Triangle indices read back before any change.
    size_t triangleIndices = 0;
    int primitives = 0;
    // The after-load step uploaded the vertices.
    bool uploaded = false;
};

MeshDataReport ReadMeshData(const uint8_t* data, size_t size);
// The stored fields of a mesh, as ReadMeshData reads them.
std::vector<uint8_t> WriteMeshData(Mesh& mesh);
// Starts the engine with its classes once per process, for the fuzz target.
void StartEngineForMeshData();
