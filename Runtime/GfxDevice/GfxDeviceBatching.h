#pragma once
// What the device's batching and skinning share with the code above it: the static batches'
// index buffer, and the CPU skinning job of the mesh code, which stands above the device.
// The mesh code installs its job routines when its library is linked; until then skinning
// jobs skin nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

// The mesh code's CPU skinning record. The device copies it whole and knows two places in
// it: the destination vertices, which it points at the mapped buffer, and the block of bone
// matrices and blend-shape weights the caller allocated for the job.
struct SkinJob;
enum : size_t
{
    kSkinJobSize = 120,
    kSkinJobDestinationOffset = 32,
    kSkinJobBoneBlockOffset = 64
};

struct SkinJobRoutines
{
    // Skins the record's vertices into its destination; runs on a worker thread.
    void (*run)(SkinJob& job) = nullptr;
    // Frees what the record owns.
    void (*release)(SkinJob& job) = nullptr;
};

void SetSkinJobRoutines(const SkinJobRoutines& routines);
const SkinJobRoutines& GetSkinJobRoutines();

class VBO;

// One pass of CPU skinning jobs on the job scheduler: Begin makes room for the jobs and
// claims a job group, Add maps the destination's stream 0, points a copy of the record at
// it and submits it (runs it at once without a scheduler), End waits for the group, then
// unmaps and releases each job. The device's base bodies run one pass, a device worker
// another of its own.
class SkinningPass
{
public:
    SkinningPass() = default;
    // Ends a pass under way.
    ~SkinningPass() { End(); }
    SkinningPass(const SkinningPass&) = delete;
    SkinningPass& operator=(const SkinningPass&) = delete;

    // Jobs of an unfinished pass finish first.
    void Begin(int jobCount);
    // False, with the record released and no job left, when the destination's stream 0
    // cannot be mapped or the pass has no room left (the workers hold pointers into the
    // job list, which therefore never grows while jobs run).
    bool Add(const SkinJob& job, VBO* destination);
    void End();
    size_t GetJobCount() const { return m_Jobs.size(); }

    // A job: the caller's record, its destination and the mapped vertices.
    struct Job
    {
        alignas(16) uint8_t skin[kSkinJobSize];
        VBO* destination;
        void* mapped;

        SkinJob& Record() { return *reinterpret_cast<SkinJob*>(skin); }
    };

private:
    int32_t m_Group = -1;
    std::vector<Job> m_Jobs;
    size_t m_Room = 0;
};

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
