#pragma once
// Reads bytes as a stored mesh record ("Mesh", raw or compressed, as a mesh file holds it)
// and puts the mesh through what the engine does with one: the after-load step (re-layout for
// the device, upload, dropped CPU copies), sub-mesh ranges and bounds, the mesh's bounds,
// triangles of every topology, the skin caches, vertex buffers for every channel set, normals
// from the triangles, a transformed copy, the record written again (raw or compressed) and read
// back, new indices and sub-mesh counts, and clearing. A record the mesh took must keep
// every promise of its check (sub-mesh ranges inside the index buffer, indices inside the
// vertices, a skin per vertex, blend shapes that name what exists). The fuzz target and the
// corpus test run the same code; a broken promise aborts, as a crash would. Missing bytes
// read as 0.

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
// The mesh's stored record, as a file holds it.
std::vector<uint8_t> WriteMeshData(Mesh& mesh);
// Reads such a record into the mesh, and nothing more (no after-load step).
void ReadStoredMesh(const uint8_t* data, size_t size, Mesh& mesh);
// Starts the engine with its classes once per process, for the fuzz target.
void StartEngineForMeshData();
