#pragma once
// Turning a canvas's render entries into few draws: every drawn entry gets a depth from the
// overlapping entries before it, the entries are sorted so that equal depth, material and
// texture lie together, runs of them become batches, and the batches are packed into meshes of
// at most 65535 vertices with one sub-mesh a batch. A nested-canvas entry is a batch of its own
// that draws nothing here: the canvas draws the nested canvas in its place.

#include <cstdint>
#include <map>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/UI/CanvasRenderData.h"

class Mesh;
class PropertyBlock;

namespace UI
{
inline constexpr int kCanvasMaxBatchVertices = 65535;

// One mesh of a canvas's batches and what each of its sub-meshes draws with.
struct CanvasBatchMesh
{
    // Per batch: the material of its first entry (0 for a nested-canvas batch).
    dynamic_array<InstanceID> materials;
    uint32_t batchCount = 0;
    // Per batch: null, or a block that sets "_MainTex" to the batch's texture. Owned.
    dynamic_array<PropertyBlock*> propertySheets;
    // Blocks of earlier rebuilds that the next one fills again before making new ones. Owned.
    dynamic_array<PropertyBlock*> spareSheets;
    // Made on demand (hide flags 13, "BatchedMesh") and refilled by every rebuild that uses it (a
    // canvas whose text changes rebuilds every frame); destroyed by a rebuild that leaves the
    // record without batches, and by clearing.
    Mesh* mesh = nullptr;
    // Per batch: 1 when the batch stands for a nested canvas.
    dynamic_array<uint8_t> nestedFlags;
};
// By mesh index 0, 1, 2, ...
typedef std::map<uint32_t, CanvasBatchMesh> CanvasBatchMeshes;

struct CanvasBatch
{
    int32_t vertexTotal = 0;
    const CanvasRenderEntry* firstEntry = nullptr;
    int32_t entryCount = 0;
    // False for the batch of a nested-canvas entry.
    bool drawn = true;
};

// Each entry's depth (-1 for one that draws nothing and is no nested canvas) into depths,
// which holds count values.
void ComputeCanvasEntryDepths(const CanvasRenderEntry* entries, int count, int32_t* depths);
// Rebuilds the meshes from the first count entries under the canvas alpha; the map keeps its
// keys, records past the last one built hold no batch and no mesh. Record 0 always has a mesh
// (without geometry when nothing is drawn).
void CanvasRebuildBatches(const CanvasRenderEntry* entries, int count, CanvasBatchMeshes& meshes, float canvasAlpha);
// Fills the record's mesh from count batches. More than 65535 vertices is logged and leaves
// the mesh without geometry (the batches are recorded and draw nothing).
void BuildBatchMesh(const CanvasBatch* batches, CanvasBatchMesh& record, int count, float canvasAlpha);
// Destroys each record's mesh and empties its batch data; the keys stay.
void CanvasClearBatchMeshes(CanvasBatchMeshes& meshes);
// The number of batches of every record together.
uint32_t CanvasBatchCount(const CanvasBatchMeshes& meshes);
} // namespace UI
