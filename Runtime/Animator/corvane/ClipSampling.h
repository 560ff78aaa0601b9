#pragma once
// Sampling a clip's curves: all of them at one time into a flat float array, or one by its
// index. A ClipMemory caches, per streamed curve, the key active at the last sampled time
// (its frame time and four coefficients), so playing forward reads only the frames passed
// since; an earlier time clears the cache and rescans from the first frame, as a fresh memory
// would. A memory belongs to one playing clip.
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
// Five floats per streamed curve: its active key's c0, c1, c2, c3, then the key's frame time.
const uint32_t kKeyCacheFloats = 5;

struct ClipMemory
{
    float* m_KeyCache = nullptr;
    uint32_t m_KeyCacheCount = 0;
    float m_CachedTime = 0.0f;
    // Byte offset of the next frame in the key stream.
    uint32_t m_StreamPosition = 0;
    uint32_t m_ConstantCurveCount = 0;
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
float SampleDenseClipCurve(const DenseClip& clip, float time, uint32_t curve);
void SampleConstantClip(const ConstantClip& clip, uint32_t count, float* output);
float SampleConstantClipCurve(const ConstantClip& clip, uint32_t curve);

// Every curve into the output: streamed, dense, then the memory's constant curves.
void SampleClip(const Clip& clip, const float* time, ClipMemory& memory, ClipOutput& output);
float SampleClipCurve(const Clip& clip, const float* time, ClipMemory& memory, uint32_t curve);
} // namespace animation
} // namespace corvane
