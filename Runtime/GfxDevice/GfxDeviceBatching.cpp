// The device's shared bodies of static and dynamic batching (operations 70 to 76) and of
// CPU skinning jobs (67 to 69). Batches are strictly bracketed, Begin, meshes, End, on the
// main thread; their state is process-wide and reset by each Begin. Skinning jobs run on
// the job scheduler's workers between BeginSkinning and EndSkinning, each writing only its
// own mapped destination.

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/Math/VertexKernels.h"
#include "Runtime/Math/VertexTransform.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// One process-wide table that SetSkinJobRoutines replaces as a whole. RunSkinJob reads it without
// a lock, possibly on a worker, so it must not change while a skinning pass is open.
SkinJobRoutines s_SkinRoutines;

bool IsStrip(GfxPrimitiveType topology)
{
    return topology == kPrimitiveTriangleStrip;
}

// Indices a strip adds beyond its own: the degenerate pair that joins it to the strip
// before, and a repeated last index that keeps the next strip's winding when its count is odd.
uint32_t StitchingIndices(GfxPrimitiveType topology, bool batchEmpty, uint32_t indexCount)
{
    // An empty mesh adds nothing, not even the joining pair, since it has no first index to join
    // to.
    if (!IsStrip(topology) || indexCount == 0)
        return 0;
    // Each strip leaves the total even, so the next strip's own first index, after the pair, lands
    // on an even position and its winding holds. Five indices joining a batch of six cost 2 + 1
    // extra, which gives 6 + 2 + 5 + 1 = 14.
    return (batchEmpty ? 0 : 2) + (indexCount & 1);
}

void ReportRefusedMesh(const std::string& message)
{
    ErrorString(message.c_str());
}

// The refusals' text work stays out of line and cold, out of the per-mesh paths.
[[gnu::cold]] [[gnu::noinline]] void ReportIndicesOutside(const char* batch, uint32_t first, uint64_t end,
                                                          int32_t count)
{
    ReportRefusedMesh(FormatString("%s refused a mesh: indices %u to %llu lie outside its %d indices", batch, first,
                                   (unsigned long long)end, count));
}

[[gnu::cold]] [[gnu::noinline]] void ReportVerticesOutside(uint32_t first, uint64_t end, int32_t count)
{
    ReportRefusedMesh(FormatString("Dynamic batch refused a mesh: vertices %u to %llu lie outside its %d vertices",
                                   first, (unsigned long long)end, count));
}

[[gnu::cold]] [[gnu::noinline]] void ReportMissingChannels(uint32_t missing, uint32_t channelMask)
{
    ReportRefusedMesh(FormatString("Dynamic batch refused a mesh: it lacks channels 0x%x of the batch's 0x%x", missing,
                                   channelMask));
}

// Whether the mesh's sub-range lies inside the index buffer it came with.
bool IndicesInside(const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount, const char* batch)
{
    // The byte offset becomes an index position, and the sum is taken in 64 bits so that a huge
    // count cannot wrap round and pass the test. Byte 12 with 30 indices covers positions 6 to 36,
    // the end being exclusive.
    uint64_t end = (uint64_t)(firstIndexByte / 2) + indexCount;
    // A mesh without indices passes even with a null buffer, so callers must not read the source
    // when the count is zero.
    if (indexCount == 0 || (indices.indices != nullptr && indices.count >= 0 && end <= (uint64_t)indices.count))
        return true;
    ReportIndicesOutside(batch, firstIndexByte / 2, end, indices.count);
    return false;
}

// The shared index buffer of static batches.
struct StaticBatch
{
    // Allocated by the first BeginStaticBatching and reused by later batches until
    // FreeStaticBatchIndexBuffer.
    uint16_t* indices = nullptr;
    VertexChannelMap channels;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    // Counts stitching indices too, so it is the next free position in the buffer.
    uint32_t indexCount = 0;
    // The sum of the meshes' vertices, not the width of the range below: meshes at 0 to 10 and 100
    // to 110 give a count of 20 but a range of 0 to 110.
    uint32_t vertexCount = 0;
    // With endVertex, the half-open range that encloses the vertices of the accepted meshes.
    // BeginStaticBatching starts it inverted so that the first mesh sets both ends.
    uint32_t firstVertex = 0;
    uint32_t endVertex = 0;
    uint32_t meshCount = 0;
    int64_t startTicks = 0;
    bool inBatch = false;
};
StaticBatch s_Static;

struct DynamicBatch
{
    VertexChannelMap channels;
    uint32_t channelMask = 0;
    // What the chunk was asked for.
    uint32_t vertexCount = 0;
    // For quads this is already the triangle index count, six per quad, because that is what gets
    // written.
    uint32_t indexCount = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    // Bytes per vertex in the chunk, derived from the channel mask. It places each mesh after the
    // writtenVertices before it.
    uint32_t stride = 0;
    uint8_t* vertices = nullptr;
    uint16_t* indices = nullptr;
    uint32_t writtenVertices = 0;
    uint32_t writtenIndices = 0;
    uint32_t meshCount = 0;
    int64_t startTicks = 0;
    // The gate for the whole batch: while it is false, mesh, sprite and end calls return at once,
    // so the chunk pointers are used only after a successful GetChunk.
    bool chunkGranted = false;
    // The vertex data and ranges of the last mesh the batch took, which passed every check:
    // runs are mostly copies of one mesh, and the checks answer the same for the same data.
    struct Checked
    {
        const uint8_t* buffer = nullptr;
        int32_t bufferVertices = 0;
        ChannelInfo channels[kShaderChannelCount];
        const uint16_t* indices = nullptr;
        int32_t indexTotal = 0;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndexByte = 0;
        uint32_t indexCount = 0;
        // Kept with the ranges because it is worked out in the channel loop, which a match skips.
        bool multiStream = false;
        bool valid = false;

        // Compares pointers, counts and channel layout, not the data behind them. That suffices
        // because the skipped checks never read vertex or index contents. Stream offsets and
        // strides are not compared either: no check depends on them, and ChannelFrom reads them
        // afresh for each mesh.
        bool Matches(const VertexBufferData& vertices, uint32_t first, uint32_t count, const IndexBufferData& indexData,
                     uint32_t indexByte, uint32_t indexCountAsked) const
        {
            return valid && vertices.buffer == buffer && vertices.vertexCount == bufferVertices &&
                   indexData.indices == indices && indexData.count == indexTotal && first == firstVertex &&
                   count == vertexCount && indexByte == firstIndexByte && indexCountAsked == indexCount &&
                   SameChannels(vertices.channels);
        }

        // The channel table's bytes compared in registers: the call to memcmp took as long as
        // the rest of the check, once for every mesh of a run.
        bool SameChannels(const ChannelInfo* other) const
        {
            static_assert(sizeof(channels) % sizeof(uint64_t) == 0, "the table is compared in 8-byte words");
            constexpr size_t kWords = sizeof(channels) / (sizeof(uint64_t));
            uint64_t mine[kWords], theirs[kWords];
            // Copying into words avoids reading the tables through a pointer of another type,
            // whatever their alignment.
            std::memcpy(mine, channels, sizeof(channels));
            std::memcpy(theirs, other, sizeof(channels));
            // Differences are gathered without an early exit, so the loop has no branch on the
            // data. One differing bit anywhere leaves this non-zero.
            uint64_t differs = 0;
            for (size_t i = 0; i < kWords; ++i)
                differs |= mine[i] ^ theirs[i];
            return differs == 0;
        }
    } checked;
};
DynamicBatch s_Dynamic;
// Quads become triangles here before they are copied; kept between batches.
std::vector<uint16_t> s_QuadScratch;

// The dynamic buffer's mode for a topology.
uint32_t DynamicRenderMode(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip:
        return 3;
    case kPrimitiveQuads:
        return 6;
    case kPrimitiveLines:
        return 4;
    case kPrimitiveLineStrip:
        return 0;
    case kPrimitivePoints:
        return 5;
    default:
        return 0;
    }
}

// Whether the chunk holds the vertices and indices; refuses the mesh with an error if not.
// Out of line and cold: the refusals' text work stays out of the per-mesh paths.
[[gnu::cold]] [[gnu::noinline]] void ReportNoDynamicRoom(uint32_t vertexCount, uint32_t indexCount)
{
    ReportRefusedMesh(FormatString("Dynamic batch refused a mesh of %u vertices and %u indices: %u of %u vertices "
                                   "and %u of %u indices are taken",
                                   vertexCount, indexCount, s_Dynamic.writtenVertices, s_Dynamic.vertexCount,
                                   s_Dynamic.writtenIndices, s_Dynamic.indexCount));
}

[[gnu::cold]] [[gnu::noinline]] void ReportRefusedSpriteLayout(uint32_t channelMask)
{
    ReportRefusedMesh(
        FormatString("Dynamic batch refused a sprite: channels 0x%x are not a sprite's layout", channelMask));
}

// Must be asked before anything is written to the chunk. The index count passed in has to include
// any stitching.
bool DynamicRoomFor(uint32_t vertexCount, uint32_t indexCount)
{
    // Summed in 64 bits so that large 32-bit counts cannot wrap to a small total that seems to
    // fit.
    uint64_t vertices = (uint64_t)s_Dynamic.writtenVertices + vertexCount;
    uint64_t indices = (uint64_t)s_Dynamic.writtenIndices + indexCount;
    if (vertices <= s_Dynamic.vertexCount && indices <= s_Dynamic.indexCount)
        return true;
    ReportNoDynamicRoom(vertexCount, indexCount);
    return false;
}

// The sprite routine writes positions, colours and texture coordinates, with normals and,
// after normals, tangents: the chunk's layout must be that.
bool SpriteLayoutFits(uint32_t channelMask)
{
    // All three are needed, and any channel outside these and the optional ones is refused too,
    // because it would change the stride and shift each field the sprite routine writes.
    const uint32_t required =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    const uint32_t optional = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
    if ((channelMask & required) != required || (channelMask & ~(required | optional)) != 0)
        return false;
    // Tangents are accepted only together with normals. Neither, or normals alone, also fits.
    return !(channelMask & (1u << kShaderChannelTangent)) || (channelMask & (1u << kShaderChannelNormal));
}

// A channel is read from a mesh only when it holds at least the default's components in the
// default's format.
bool ChannelReadable(const ChannelInfo& info, int channel)
{
    // The default format and components of each channel.
    static constexpr uint8_t kFormats[kShaderChannelCount] = {kChannelFormatFloat, kChannelFormatFloat,
                                                              kChannelFormatColor, kChannelFormatFloat,
                                                              kChannelFormatFloat, kChannelFormatFloat};
    // Indexed by channel, like the formats above. These are minimums: positions with four
    // components pass, and the first three are read.
    static constexpr uint8_t kDimensions[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};
    // The stream number is bounded here because ChannelFrom later uses it to index the stream
    // table without a check of its own.
    return info.IsValid() && info.stream < kMaxVertexStreams && info.format == kFormats[channel] &&
           info.dimension >= kDimensions[channel];
}

// Called once for each record that SkinningPass::Add copies: at once if the job is refused,
// otherwise in End after the job has finished.
void ReleaseSkinRecord(SkinJob& record)
{
    if (s_SkinRoutines.release != nullptr)
        s_SkinRoutines.release(record);
}

// The single pass behind BeginSkinning, SkinMesh and EndSkinning, shared by whatever devices
// exist.
SkinningPass s_Skinning;

// out[i] = source[i] + offset for count indices (the two do not overlap), eight at a time where
// the vector unit is there: a count that is no multiple of eight ends with the last eight again.
void CopyIndicesWithOffset(uint16_t* out, const uint16_t* source, uint32_t count, uint16_t offset)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    if (count >= 8)
    {
        // The addition wraps at 16 bits, just like the cast in the scalar loop, so an offset that
        // stands for a negative shift works on both paths.
        const __m128i add = _mm_set1_epi16((short)offset);
        auto eight = [&](uint32_t at) {
            const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_add_epi16(values, add));
        };
        for (; i + 8 <= count; i += 8)
            eight(i);
        // For a count of 13 the loop handles 0 to 7 and this handles 5 to 12. Entries 5 to 7 are
        // written twice with the same value, since they are computed from the source and not from
        // the output. With overlapping buffers the offset could be added twice.
        if (i < count)
            eight(count - 8);
        return;
    }
#endif
    // Handles counts below eight, or the whole copy where SSE2 is not available.
    for (; i < count; ++i)
        out[i] = (uint16_t)(source[i] + offset);
}

// Where a channel of the mesh's vertices starts, from the first vertex on.
template <class T>
StrideIterator<T> ChannelFrom(const VertexBufferData& vertices, int channel, uint32_t firstVertex)
{
    const ChannelInfo& info = vertices.channels[channel];
    const StreamInfo& stream = vertices.streams[info.stream];
    // The vertex index is widened before the multiplication so that a far vertex times its stride
    // does not overflow 32 bits. Nothing is bounds-checked here: DynamicBatchMesh has validated
    // the channel and the range first.
    return StrideIterator<T>(vertices.buffer + stream.offset + info.offset + (size_t)firstVertex * stream.stride,
                             stream.stride);
}
} // namespace

void SetSkinJobRoutines(const SkinJobRoutines& routines)
{
    s_SkinRoutines = routines;
}

const SkinJobRoutines& GetSkinJobRoutines()
{
    return s_SkinRoutines;
}

uint32_t GetStaticBatchMaxIndices()
{
    return kStaticBatchMaxIndices;
}

// Returns null before the first static batch and after the buffer is freed. The contents are
// overwritten from the start by each new batch.
const uint16_t* GetStaticBatchIndexBuffer()
{
    return s_Static.indices;
}

void FreeStaticBatchIndexBuffer()
{
    FreeWithLabel(s_Static.indices, kMemBatchedGeometry);
    s_Static.indices = nullptr;
    // Closes any open batch as well, so that a late StaticBatchMesh is refused instead of writing
    // through the null pointer.
    s_Static.inBatch = false;
}

namespace
{
// The entry point given to the scheduler, also called directly when a job cannot be queued. The
// return value carries nothing: a job's output goes to the memory its record points to.
void* RunSkinJob(void* data)
{
    SkinningPass::Job& job = *static_cast<SkinningPass::Job*>(data);
    if (s_SkinRoutines.run != nullptr)
        s_SkinRoutines.run(job.Record());
    return nullptr;
}
} // namespace

// Opens a pass for at most jobCount jobs. Add refuses those beyond that, and End must follow
// before the skinned buffers are used.
void SkinningPass::Begin(int jobCount)
{
    // Jobs of an unfinished pass finish before their list is reused.
    End();
    // A negative count is treated as zero, which opens no group and leaves no room for jobs.
    size_t room = (size_t)std::max(jobCount, 0);
    JobScheduler* scheduler = GetJobScheduler();
    m_Group = scheduler != nullptr && room > 0 ? scheduler->BeginGroup((int)room) : -1;
    // The scheduler is handed pointers to elements of this list, so it must not reallocate during
    // the pass. Reserving here and refusing jobs beyond m_Room in Add keep those addresses stable.
    m_Jobs.reserve(room);
    m_Room = room;
}

// Copies the job, maps the destination and queues the copy. Whether it returns true or false, the
// pass takes over the release of the record, so the caller must not release it again.
bool SkinningPass::Add(const SkinJob& job, VBO* destination)
{
    Job record;
    std::memcpy(record.skin, &job, kSkinJobSize);
    record.destination = destination;
    record.mapped = nullptr;
    if (destination != nullptr)
    {
        VertexStreamData stream;
        if (!destination->MapVertexStream(stream, 0))
        {
            ReleaseSkinRecord(record.Record());
            return false;
        }
        // The mapped address is written into the copied record's bytes as well, which is where the
        // skinning routine finds its output. It differs for each destination and is known only
        // after mapping.
        record.mapped = stream.buffer;
        std::memcpy(record.skin + kSkinJobDestinationOffset, &record.mapped, sizeof(void*));
    }
    // The destination may already be mapped at this point, so a refusal has to unmap it as well as
    // release the record.
    if (m_Jobs.size() >= m_Room)
    {
        ErrorString(FormatString("Skinning job refused: BeginSkinning made room for %zu jobs", m_Room).c_str());
        if (destination != nullptr)
            destination->UnmapVertexStream(0);
        ReleaseSkinRecord(record.Record());
        return false;
    }
    // The record goes into the list before it is submitted: the worker needs an address that
    // outlives this call, and End walks the list to unmap and release.
    m_Jobs.push_back(record);
    Job& queued = m_Jobs.back();
    JobScheduler* scheduler = GetJobScheduler();
    // Without a scheduler or a group the job runs here and now.
    if (scheduler == nullptr || m_Group == -1 || !scheduler->SubmitJob(m_Group, RunSkinJob, &queued, nullptr))
        RunSkinJob(&queued);
    return true;
}

// Closes the pass in a fixed order: wait for the jobs, unmap their destinations, release their
// records, clear the list. A second call finds nothing to do and returns.
void SkinningPass::End()
{
    if (m_Jobs.empty() && m_Group == -1)
        return;
    JobScheduler* scheduler = GetJobScheduler();
    // Workers may still be writing to mapped memory and reading their records until this returns,
    // so neither may be given up earlier.
    if (scheduler != nullptr && m_Group != -1)
        scheduler->WaitForGroup(m_Group);
    m_Group = -1;
    for (Job& job : m_Jobs)
    {
        if (job.destination != nullptr)
            job.destination->UnmapVertexStream(0);
        ReleaseSkinRecord(job.Record());
    }
    // Clearing keeps the list's capacity, so a later pass of the same size or smaller allocates
    // nothing.
    m_Jobs.clear();
}

void GfxDevice::BeginSkinning(int jobCount)
{
    s_Skinning.Begin(jobCount);
}

bool GfxDevice::SkinMesh(const SkinJob& job, VBO* destination)
{
    return s_Skinning.Add(job, destination);
}

void GfxDevice::EndSkinning()
{
    s_Skinning.End();
}

// Resets the shared state and makes sure the index buffer exists. A batch left open is discarded
// without being drawn.
void GfxDevice::BeginStaticBatching(const VertexChannelMap& channels, GfxPrimitiveType topology)
{
    if (s_Static.indices == nullptr)
        s_Static.indices = (uint16_t*)NewWithLabel(kStaticBatchMaxIndices * sizeof(uint16_t), kMemBatchedGeometry, 32,
                                                   "", __LINE__);
    s_Static.startTicks = GetGfxStatsTicks();
    s_Static.channels = channels;
    s_Static.topology = topology;
    s_Static.indexCount = 0;
    s_Static.vertexCount = 0;
    s_Static.meshCount = 0;
    // The largest value lets the first mesh's std::min set the start. It never reaches a draw,
    // because EndStaticBatching returns early unless a mesh with indices was accepted.
    s_Static.firstVertex = UINT32_MAX;
    s_Static.endVertex = 0;
    s_Static.inBatch = true;
}

// Appends the mesh's indices unchanged, since the meshes of a static batch are drawn from the one
// VBO passed to EndStaticBatching. The vertex arguments do not shift the indices. They only widen
// the drawn range and add to the totals.
void GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!s_Static.inBatch)
    {
        ErrorString("Static batch refused a mesh: no static batch is open");
        return;
    }
    if (!IndicesInside(indices, firstIndexByte, indexCount, "Static batch"))
        return;
    bool strip = IsStrip(s_Static.topology);
    uint32_t stitching = StitchingIndices(s_Static.topology, s_Static.indexCount == 0, indexCount);
    // The caller stops before the buffer is full, but stitching adds up to 3 per mesh.
    if ((uint64_t)s_Static.indexCount + indexCount + stitching > kStaticBatchMaxIndices)
    {
        ReportRefusedMesh(FormatString("Static batch refused a mesh of %u indices: %u of %u indices are taken",
                                       indexCount + stitching, s_Static.indexCount, kStaticBatchMaxIndices));
        return;
    }
    // Counted only after both refusals, so a refused mesh leaves the batch as it was. A mesh
    // without indices is still counted here and then adds nothing to the buffer.
    s_Static.vertexCount += vertexCount;
    s_Static.firstVertex = std::min(s_Static.firstVertex, firstVertex);
    s_Static.endVertex = std::max(s_Static.endVertex, firstVertex + vertexCount);
    s_Static.meshCount++;
    if (indexCount == 0)
        return;

    const uint16_t* source = indices.indices + firstIndexByte / 2;
    uint16_t* out = s_Static.indices + s_Static.indexCount;
    if (strip && s_Static.indexCount != 0)
    {
        *out++ = s_Static.indices[s_Static.indexCount - 1];
        *out++ = source[0];
    }
    // The indices are copied now, so the mesh's index data need not stay alive until the batch is
    // drawn.
    std::memcpy(out, source, indexCount * sizeof(uint16_t));
    out += indexCount;
    if (strip && (indexCount & 1) != 0)
    {
        *out = out[-1];
        ++out;
    }
    // Taken from the write pointer so that the joining pair and the repeated last index are
    // included.
    s_Static.indexCount = (uint32_t)(out - s_Static.indices);
}

// Draws what was gathered in one call with one matrix for all the meshes, then records the
// statistics. The batch is closed first, even if it turns out to be empty and nothing is drawn.
void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, TransformType type, int)
{
    if (!s_Static.inBatch)
        return;
    s_Static.inBatch = false;
    if (s_Static.indexCount == 0)
        return;
    SetWorldMatrixWithKind(matrix, type);
    vbo.DrawCustomIndexed(s_Static.channels, s_Static.indices, s_Static.indexCount, s_Static.topology,
                          s_Static.firstVertex, s_Static.endVertex, s_Static.vertexCount);
    m_Stats.AddBatch((int32_t)s_Static.meshCount, GetPrimitiveCount((int32_t)s_Static.indexCount, s_Static.topology),
                     (int32_t)s_Static.vertexCount, GetGfxStatsTicks() - s_Static.startTicks);
}

// Asks the dynamic buffer for one chunk large enough for the whole batch. The caller gives totals
// up front, and for strips the index total has to include stitching, or later meshes are refused
// for lack of room.
void GfxDevice::BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, size_t vertexCount,
                                     size_t indexCount, GfxPrimitiveType topology)
{
    s_Dynamic.startTicks = GetGfxStatsTicks();
    s_Dynamic.channels = channels;
    // Four quad indices become two triangles of three: 8 indices ask for room for 12. Leftover
    // indices that form no full quad are dropped, as they are in DynamicBatchMesh.
    if (topology == kPrimitiveQuads)
        indexCount = (indexCount / 4) * 6;
    s_Dynamic.channelMask = channelMask;
    s_Dynamic.topology = topology;
    s_Dynamic.writtenVertices = 0;
    s_Dynamic.writtenIndices = 0;
    s_Dynamic.meshCount = 0;
    s_Dynamic.stride = VertexChannelsDefaultStride(channelMask);
    // Cleared before the early return below, so a batch that gets no chunk cannot reuse the
    // pointers of the one before.
    s_Dynamic.chunkGranted = false;
    s_Dynamic.vertices = nullptr;
    s_Dynamic.indices = nullptr;
    // The remembered checks were made against the previous batch's channel mask, and they also
    // hold a multiStream value that depends on it.
    s_Dynamic.checked.valid = false;
    // Sizes that do not fit the 32-bit fields are turned down before the casts could truncate
    // them. The batch then stays without a chunk and its later calls do nothing.
    if (vertexCount > UINT32_MAX || indexCount > UINT32_MAX)
        return;
    s_Dynamic.vertexCount = (uint32_t)vertexCount;
    s_Dynamic.indexCount = (uint32_t)indexCount;
    void* vertices = nullptr;
    void* indices = nullptr;
    s_Dynamic.chunkGranted = GetDynamicVBO().GetChunk(channelMask, s_Dynamic.vertexCount, s_Dynamic.indexCount,
                                                      DynamicRenderMode(topology), &vertices, &indices);
    s_Dynamic.vertices = static_cast<uint8_t*>(vertices);
    s_Dynamic.indices = static_cast<uint16_t*>(indices);
}

// Transforms the mesh's vertices on the CPU into the chunk and appends its indices, shifted to
// where those vertices land. Each refusal comes before the first write, so a refused mesh leaves
// the chunk and the counters untouched.
void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                 uint32_t indexCount)
{
    if (!s_Dynamic.chunkGranted)
        return;
    bool multiStream = false;
    if (s_Dynamic.checked.Matches(vertices, firstVertex, vertexCount, indices, firstIndexByte, indexCount))
        multiStream = s_Dynamic.checked.multiStream;
    else
    {
        if (!IndicesInside(indices, firstIndexByte, indexCount, "Dynamic batch"))
            return;
        // A negative buffer count is treated as zero, so only an empty range starting at zero
        // would pass.
        if ((uint64_t)firstVertex + vertexCount > (uint64_t)std::max(vertices.vertexCount, 0))
        {
            ReportVerticesOutside(firstVertex, (uint64_t)firstVertex + vertexCount, vertices.vertexCount);
            return;
        }
        // The chunk's layout is the batch's channels: the mesh must give each of them.
        uint32_t missing = 0;
        // Visits just the set bits, lowest first, by clearing the lowest one each round: 0b1011
        // gives channels 0, 1 and 3.
        for (uint32_t wanted = s_Dynamic.channelMask & ((1u << kShaderChannelCount) - 1); wanted != 0;
             wanted &= wanted - 1)
        {
            const int channel = std::countr_zero(wanted);
            const ChannelInfo& info = vertices.channels[channel];
            if (!ChannelReadable(info, channel) || vertices.buffer == nullptr)
                missing |= 1u << channel;
            else
                multiStream |= info.stream != vertices.channels[kShaderChannelVertex].stream;
        }
        // Positions are required even if the batch's mask leaves them out, because the transform
        // below starts from them.
        if (missing != 0 || !(s_Dynamic.channelMask & (1u << kShaderChannelVertex)))
        {
            ReportMissingChannels(missing | (~s_Dynamic.channelMask & 1u), s_Dynamic.channelMask);
            return;
        }
        // Remembered only once everything above has passed. Room in the chunk is not part of it,
        // since that shrinks with each mesh and is checked every time.
        DynamicBatch::Checked& checked = s_Dynamic.checked;
        checked.buffer = vertices.buffer;
        checked.bufferVertices = vertices.vertexCount;
        std::memcpy(checked.channels, vertices.channels, sizeof(checked.channels));
        checked.indices = indices.indices;
        checked.indexTotal = indices.count;
        checked.firstVertex = firstVertex;
        checked.vertexCount = vertexCount;
        checked.firstIndexByte = firstIndexByte;
        checked.indexCount = indexCount;
        checked.multiStream = multiStream;
        checked.valid = true;
    }
    const uint16_t* source = indices.indices != nullptr ? indices.indices + firstIndexByte / 2 : nullptr;
    uint32_t count = indexCount;
    if (s_Dynamic.topology == kPrimitiveQuads)
    {
        // Ten indices hold two full quads and give 12 triangle indices. From here on the source
        // and count describe triangles, and the original indexCount must not be used for copying.
        count = (indexCount / 4) * 6;
        s_QuadScratch.resize(count);
        ConvertQuadsToTriangles(s_QuadScratch.data(), count * sizeof(uint16_t), source, indexCount / 4);
        source = s_QuadScratch.data();
    }
    uint32_t stitching = StitchingIndices(s_Dynamic.topology, s_Dynamic.writtenIndices == 0, count);
    if (!DynamicRoomFor(vertexCount, count + stitching))
        return;

    // The mesh's vertices land after those already written.
    uint16_t offset = (uint16_t)(s_Dynamic.writtenVertices - firstVertex);
    uint16_t* out = s_Dynamic.indices + s_Dynamic.writtenIndices;
    if (count != 0)
    {
        // The first of the pair is read back from the chunk and already carries its own mesh's
        // offset. The second comes from the source and still needs this mesh's offset.
        if (IsStrip(s_Dynamic.topology) && s_Dynamic.writtenIndices != 0)
        {
            *out++ = s_Dynamic.indices[s_Dynamic.writtenIndices - 1];
            *out++ = (uint16_t)(source[0] + offset);
        }
        CopyIndicesWithOffset(out, source, count, offset);
        out += count;
        if (IsStrip(s_Dynamic.topology) && (count & 1) != 0)
        {
            *out = out[-1];
            ++out;
        }
    }

    uint8_t* destination = s_Dynamic.vertices + (size_t)s_Dynamic.writtenVertices * s_Dynamic.stride;
    const StrideIterator<Vector3f> positions = ChannelFrom<Vector3f>(vertices, kShaderChannelVertex, firstVertex);
    // Positions alone (shadow casters, depth passes) go straight to their kernel.
    if (s_Dynamic.channelMask == (1u << kShaderChannelVertex) && positions.GetStride() != 0)
    {
        const uint8_t* base = positions.GetPointer();
        TransformVerticesStridedNEON[kVertexPositions][0](base, base + (size_t)vertexCount * positions.GetStride(),
                                                          nullptr, &matrix, destination,
                                                          (int)positions.GetStride(), nullptr);
        // This path returns early and so must advance the same three counters as the end of the
        // method. A counter missed here would make the next mesh overwrite this one.
        s_Dynamic.writtenVertices += vertexCount;
        s_Dynamic.writtenIndices = (uint32_t)(out - s_Dynamic.indices);
        s_Dynamic.meshCount++;
        return;
    }
    // Tells whether the batch's mask holds a channel. Channels the mesh has but the batch did not
    // ask for are passed as default iterators, which keeps the output to the chunk's layout.
    auto channel = [&](int index) { return (s_Dynamic.channelMask & (1u << index)) != 0; };
    TransformVertices(positions,
                      channel(kShaderChannelNormal) ? ChannelFrom<Vector3f>(vertices, kShaderChannelNormal, firstVertex)
                                                    : StrideIterator<Vector3f>(),
                      channel(kShaderChannelColor) ? ChannelFrom<ColorRGBA32>(vertices, kShaderChannelColor, firstVertex)
                                                   : StrideIterator<ColorRGBA32>(),
                      channel(kShaderChannelTexCoord0)
                          ? ChannelFrom<Vector2f>(vertices, kShaderChannelTexCoord0, firstVertex)
                          : StrideIterator<Vector2f>(),
                      channel(kShaderChannelTexCoord1)
                          ? ChannelFrom<Vector2f>(vertices, kShaderChannelTexCoord1, firstVertex)
                          : StrideIterator<Vector2f>(),
                      channel(kShaderChannelTangent) ? ChannelFrom<Vector4f>(vertices, kShaderChannelTangent, firstVertex)
                                                     : StrideIterator<Vector4f>(),
                      destination, matrix, vertexCount, multiStream);
    s_Dynamic.writtenVertices += vertexCount;
    s_Dynamic.writtenIndices = (uint32_t)(out - s_Dynamic.indices);
    s_Dynamic.meshCount++;
}

// Hands the chunk back with the amounts really written, then draws it. Without a granted chunk, or
// on a second call, it does nothing.
void GfxDevice::EndDynamicBatching(TransformType type)
{
    if (!s_Dynamic.chunkGranted)
        return;
    s_Dynamic.chunkGranted = false;
    DynamicVBO& chunk = GetDynamicVBO();
    chunk.ReleaseChunk(s_Dynamic.writtenVertices, s_Dynamic.writtenIndices);
    Matrix4x4f identity;
    // The vertices were already multiplied by their meshes' matrices when they were written, so a
    // world matrix other than identity would transform them twice.
    Matrix4x4SetIdentity(identity);
    SetWorldMatrixWithKind(identity, type);
    chunk.DrawChunk(s_Dynamic.channels);
    // Quads were written as triangles.
    GfxPrimitiveType written = s_Dynamic.topology == kPrimitiveQuads ? kPrimitiveTriangles : s_Dynamic.topology;
    m_Stats.AddBatch((int32_t)s_Dynamic.meshCount, GetPrimitiveCount((int32_t)s_Dynamic.writtenIndices, written),
                     (int32_t)s_Dynamic.writtenVertices, GetGfxStatsTicks() - s_Dynamic.startTicks);
}

// Appends one sprite to the open dynamic batch, sharing its chunk and counters with
// DynamicBatchMesh. Its indices count from the sprite's own first vertex, and a null matrix means
// identity.
void GfxDevice::DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteVertex* vertices, int vertexCount,
                                   const uint16_t* indices, int indexCount, ColorRGBA32 color)
{
    if (!s_Dynamic.chunkGranted || vertexCount < 0 || indexCount < 0)
        return;
    // A null pointer is accepted only with a zero count.
    if ((vertexCount != 0 && vertices == nullptr) || (indexCount != 0 && indices == nullptr))
        return;
    if (!SpriteLayoutFits(s_Dynamic.channelMask))
    {
        ReportRefusedSpriteLayout(s_Dynamic.channelMask);
        return;
    }
    if (!DynamicRoomFor((uint32_t)vertexCount, (uint32_t)indexCount))
        return;
    Matrix4x4f identity;
    if (matrix == nullptr)
    {
        Matrix4x4SetIdentity(identity);
        matrix = &identity;
    }
    uint32_t packedColor;
    // Takes the colour's bytes as they lie in memory, without reordering channels or converting.
    std::memcpy(&packedColor, &color, sizeof(packedColor));
    TransformSpriteVertices(s_Dynamic.vertices + (size_t)s_Dynamic.writtenVertices * s_Dynamic.stride, vertices,
                            (size_t)vertexCount * sizeof(SpriteVertex), *matrix, packedColor,
                            (s_Dynamic.channelMask & (1u << kShaderChannelNormal)) != 0,
                            (s_Dynamic.channelMask & (1u << kShaderChannelTangent)) != 0);
    // Sprite indices start at zero, so the offset is simply the number of vertices already
    // written: with 8 written, 0, 1, 2 become 8, 9, 10. It must be read before the counter is
    // advanced below.
    CopyIndicesWithOffset(s_Dynamic.indices + s_Dynamic.writtenIndices, indices, (uint32_t)indexCount,
                          (uint16_t)s_Dynamic.writtenVertices);
    s_Dynamic.writtenVertices += (uint32_t)vertexCount;
    s_Dynamic.writtenIndices += (uint32_t)indexCount;
    s_Dynamic.meshCount++;
}
