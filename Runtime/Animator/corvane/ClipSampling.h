#pragma once
// Sampling a clip's curves: all of them at one time into a flat float array, or one by its
// index. A ClipMemory caches, per streamed curve, the key active at the last sampled time
// (its frame time and four coefficients), so playing forward reads only the frames passed
// since; an earlier time clears the cache and rescans from the first frame, as a fresh memory
// would. A memory belongs to one playing clip.
//
// A clip's transform readers sample single curves at the previous and the target time while
// the whole clip plays the current one; through one cache every frame would step back and
// rescan the stream. So a memory of a streamed clip carries reader memories of its own, which
// `GetClipReaderMemory` hands out: each only ever moves forward between restarts, so what it
// reads equals what a fresh memory reads. Whole-clip sampling moving on hands its state to
// the reader used less recently when readers have asked since (the time it leaves is the
// next evaluation's previous time), and takes over the state of a reader that already stands
// at its new time, so each frame scans the stream once.
//
// Clips come from files: a key stream without its closing frame ends where its words end, a
// frame whose keys run past the words ends it, a key naming a curve the clip does not stream
// is passed over, and dense and constant values the arrays do not hold read 0. A streamed
// curve reads 0 until its first key has been passed.

#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/Clip.h"

namespace corvane
{
namespace animation
{
// Five floats per streamed curve: its active key's c0, c1, c2, c3 (blocks of four, 16-byte
// aligned, curve after curve), then the frame times of all curves' keys.
const uint32_t kKeyCacheFloats = 5;

const uint32_t kClipReaderMemoryCount = 2;

struct ClipMemory
{
    float* m_KeyCache = nullptr;
    uint32_t m_KeyCacheCount = 0;
    float m_CachedTime = 0.0f;
    // Byte offset of the next frame in the key stream.
    uint32_t m_StreamPosition = 0;
    uint32_t m_ConstantCurveCount = 0;
    // The readers' memories (none for a clip without streamed curves, nor in a reader's own
    // memory) and which of them was handed out last.
    ClipMemory* m_ReaderMemory[kClipReaderMemoryCount] = {};
    uint32_t m_LastReader = 0;
    // Whether readers have asked since the last whole-clip sampling.
    bool m_ReadersAsked = false;
};

struct ClipOutput
{
    float* m_Values = nullptr;
};

// For a clip of totalCurveCount curves; the constant curves are those past the streamed and
// dense ones. Null when the allocator has no room.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// The number of curves the clip has: streamed, dense and constant.
uint32_t GetClipCurveCount(const Clip& clip);

void SeekStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time);
void SampleStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time, float* output);
float SampleStreamedClipCurve(const StreamedClip& clip, ClipMemory& memory, float time, uint32_t curve);
void SampleDenseClip(const DenseClip& clip, float time, float* output);
// The two frames of a dense table around the time and the fraction between them, as
// SampleDenseClip reads them: curve c samples at a[c] + u (b[c] - a[c]); a and b are null
// (every curve reads 0) for an empty table.
struct DenseClipSpan
{
    const float* a = nullptr;
    const float* b = nullptr;
    float u = 0.0f;
};
// What finding a span reads of a dense table, read once for spans at many times: the frames
// it holds whole (0 for an empty table), their samples, the curves of a frame and the timing.
struct DenseClipFrames
{
    const float* m_Samples = nullptr;
    uint32_t m_CurveCount = 0;
    int32_t m_Frames = 0;
    float m_BeginTime = 0.0f;
    float m_SampleRate = 0.0f;
};
inline DenseClipFrames GetDenseClipFrames(const DenseClip& clip)
{
    DenseClipFrames table;
    if (clip.m_FrameCount <= 0 || clip.m_CurveCount == 0 || clip.m_SampleArray.IsNull())
        return table;
    // The frames the table holds whole.
    const uint64_t held = clip.m_SampleArraySize / clip.m_CurveCount;
    table.m_Frames = (int32_t)(held < (uint64_t)clip.m_FrameCount ? held : (uint64_t)clip.m_FrameCount);
    table.m_Samples = clip.m_SampleArray.Get();
    table.m_CurveCount = clip.m_CurveCount;
    table.m_BeginTime = clip.m_BeginTime;
    table.m_SampleRate = clip.m_SampleRate;
    return table;
}
inline DenseClipSpan FindDenseClipSpan(const DenseClipFrames& table, float time)
{
    DenseClipSpan span;
    const int32_t frames = table.m_Frames;
    if (frames == 0)
        return span;
    // The frame number is kept within the table (one frame beyond either end) before it
    // becomes an integer; a NaN time reads the first frame.
    double f = (double)((time - table.m_BeginTime) * table.m_SampleRate);
    if (!(f > -2.0))
        f = -2.0;
    else if (f > (double)frames + 1.0)
        f = (double)frames + 1.0;
    const int64_t k = (int64_t)f;
    span.u = (float)(f - (double)k);
    const auto clampFrame = [frames](int64_t frame) {
        return frame < 0 ? (int64_t)0 : (frame > frames - 1 ? (int64_t)frames - 1 : frame);
    };
    span.a = table.m_Samples + (size_t)clampFrame(k) * table.m_CurveCount;
    span.b = table.m_Samples + (size_t)clampFrame(k + 1) * table.m_CurveCount;
    return span;
}
inline DenseClipSpan FindDenseClipSpan(const DenseClip& clip, float time)
{
    return FindDenseClipSpan(GetDenseClipFrames(clip), time);
}
float SampleDenseClipCurve(const DenseClip& clip, float time, uint32_t curve);
void SampleConstantClip(const ConstantClip& clip, uint32_t count, float* output);
float SampleConstantClipCurve(const ConstantClip& clip, uint32_t curve);

// Every curve into the output: streamed, dense, then the memory's constant curves.
void SampleClip(const Clip& clip, const float* time, ClipMemory& memory, ClipOutput& output);
float SampleClipCurve(const Clip& clip, const float* time, ClipMemory& memory, uint32_t curve);
// values[i] = SampleClipCurve(curves[i]) for each curve index that is not -1 (those entries are
// left as they are), seeking once.
void SampleClipCurves(const Clip& clip, const float* time, ClipMemory& memory, const int32_t* curves, uint32_t count,
                      float* values);
// The memory single-curve readers sample the time through: the clip's own memory when it
// already stands at that time, else the reader memory that reaches it reading forward the
// least (the one at the latest time not past it), else the reader used less recently, which
// restarts. Never moves the clip's own memory, so whole-clip playback keeps going forward.
ClipMemory& GetClipReaderMemory(ClipMemory& memory, float time);
} // namespace animation
} // namespace corvane
