#pragma once
// What the device's batching and skinning share with the code above it: the static batches'
// index buffer, and the CPU skinning job of the mesh code, which stands above the device.
// The mesh code installs its job routines when its library is linked; until then skinning
// jobs skin nothing.

#include <cstddef>
#include <cstdint>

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

struct SkinJobRoutines
{
    // Skins the record's vertices into its destination; runs on a worker thread.
    void (*run)(WorkerSkinJob& job) = nullptr;
    // Frees what the record owns.
    void (*release)(WorkerSkinJob& job) = nullptr;
};

void SetSkinJobRoutines(const SkinJobRoutines& routines);
const SkinJobRoutines& GetSkinJobRoutines();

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
