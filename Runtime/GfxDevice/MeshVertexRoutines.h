#pragma once
// What batching and skinning call of the mesh code, which stands above the device: the
// vertex transforms that write a mesh's or a sprite's vertices into a dynamic chunk in the
// channels' default layout, and the CPU skinning job with the release of what a job record
// owns. The mesh code installs them when its library is linked; until then dynamic batches
// write no vertices and skinning jobs skin nothing.

#include <cstdint>

#include "Runtime/GfxDevice/VertexBuffer.h"

// The mesh code's CPU skinning record. The device copies it whole and knows two places in
// it: the destination vertices, which it points at the mapped buffer, and the block of bone
// matrices and blend-shape weights the caller allocated for the job.
struct WorkerSkinJob;
enum : size_t
{
    kWorkerSkinJobSize = 120,
    kWorkerSkinJobDestinationOffset = 32,
    kWorkerSkinJobBoneBlockOffset = 64
};

struct MeshVertexRoutines
{
    // Writes vertexCount vertices in the default layout of the channels in the mask:
    // positions, normals and tangents transformed by the matrix, the other channels copied;
    // a channel of the mask without a source is written as zeros. multiStream tells that
    // some channel lives in a stream other than stream 0.
    void (*transformVertices)(const uint8_t* const sources[kShaderChannelCount],
                              const int strides[kShaderChannelCount], uint32_t channelMask, uint8_t* destination,
                              const Matrix4x4f& matrix, bool multiStream, int vertexCount) = nullptr;
    // A sprite's vertices (position and texture coordinates) transformed, with the colour.
    void (*transformSpriteVertices)(uint8_t* destination, const Matrix4x4f& matrix, const SpriteVertex* source,
                                    int vertexCount, ColorRGBA32 color, bool hasNormals, bool hasTangents) = nullptr;
    // Skins the record's vertices into its destination; runs on a worker thread.
    void (*runSkinJob)(WorkerSkinJob& job) = nullptr;
    // Frees what the record owns.
    void (*releaseSkinJob)(WorkerSkinJob& job) = nullptr;
};

void SetMeshVertexRoutines(const MeshVertexRoutines& routines);
const MeshVertexRoutines& GetMeshVertexRoutines();

// The static batches' shared index buffer: made by the first static batch, freed with the
// device; it holds this many 16-bit indices.
enum : uint32_t
{
    kStaticBatchMaxIndices = 49152
};
uint32_t GetStaticBatchMaxIndices();
// Null until the first static batch.
const uint16_t* GetStaticBatchIndexBuffer();
// The device's destructor frees it.
void FreeStaticBatchIndexBuffer();
