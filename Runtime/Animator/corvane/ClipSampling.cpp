#include "Runtime/Animator/corvane/ClipSampling.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace corvane
{
namespace animation
{
namespace clipsampling
{
const uint32_t kFrameHeaderWords = 2;
const uint32_t kKeyWords = 5;

inline float WordAsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// The cache holds every curve's c0..c3 as one aligned block of four, then the frame times
// of all curves: the seek stores each key's coefficients with one aligned store, and the
// whole-clip evaluation loads four curves' coefficients and their four times as blocks.
inline float* Coefficients(float* cache, uint32_t curve)
{
    return cache + (size_t)curve * 4;
}

inline float* FrameTimes(float* cache, uint32_t count)
{
    return cache + (size_t)count * 4;
}

inline float EvaluateKey(const ClipMemory& memory, uint32_t curve, float time)
{
    const float* c = Coefficients(memory.m_KeyCache, curve);
    const float d = time - FrameTimes(memory.m_KeyCache, memory.m_KeyCacheCount)[curve];
    return ((c[0] * d + c[1]) * d + c[2]) * d + c[3];
}

// The two frames around the time and the fraction between them; none when the table is empty.
inline DenseClipSpan FindDenseSpan(const DenseClip& clip, float time) { return FindDenseClipSpan(clip, time); }
// One memory with its key cache, without reader memories.
ClipMemory* CreateOneClipMemory(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(ClipMemory), 8);
    if (record == nullptr)
        return nullptr;
    ClipMemory* memory = new (record) ClipMemory();
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint64_t nonConstant = (uint64_t)streamed + clip.m_DenseClip.m_CurveCount;
    memory->m_ConstantCurveCount = totalCurveCount > nonConstant ? (uint32_t)(totalCurveCount - nonConstant) : 0;
    memory->m_CachedTime = -std::numeric_limits<float>::infinity();
    if (streamed != 0)
    {
        const uint32_t floats = kKeyCacheFloats * streamed;
        float* cache = static_cast<float*>(allocator.Allocate(sizeof(float) * floats, 16));
        if (cache == nullptr)
        {
            allocator.Deallocate(memory);
            return nullptr;
        }
        std::memset(cache, 0, sizeof(float) * floats);
        memory->m_KeyCache = cache;
        memory->m_KeyCacheCount = streamed;
    }
    return memory;
}
// The whole-clip memory about to move to the time: it takes over the state of a reader that
// stands there already (giving it its own), or leaves its state to the reader used less
// recently when readers have asked since it last moved.
void ShareWithReaders(ClipMemory& memory, float time)
{
    if (memory.m_ReaderMemory[0] == nullptr || time == memory.m_CachedTime)
        return;
    const bool asked = memory.m_ReadersAsked;
    memory.m_ReadersAsked = false;
    for (ClipMemory* reader : memory.m_ReaderMemory)
        if (reader->m_CachedTime == time)
        {
            std::swap(memory.m_KeyCache, reader->m_KeyCache);
            std::swap(memory.m_CachedTime, reader->m_CachedTime);
            std::swap(memory.m_StreamPosition, reader->m_StreamPosition);
            return;
        }
    if (!asked)
        return;
    ClipMemory& reader = *memory.m_ReaderMemory[(memory.m_LastReader + 1) % kClipReaderMemoryCount];
    std::memcpy(reader.m_KeyCache, memory.m_KeyCache, sizeof(float) * kKeyCacheFloats * memory.m_KeyCacheCount);
    reader.m_CachedTime = memory.m_CachedTime;
    reader.m_StreamPosition = memory.m_StreamPosition;
}
} // namespace clipsampling

ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator)
{
    ClipMemory* memory = clipsampling::CreateOneClipMemory(clip, totalCurveCount, allocator);
    if (memory == nullptr || clip.m_StreamedClip.curveCount == 0)
        return memory;
    for (ClipMemory*& reader : memory->m_ReaderMemory)
    {
        reader = clipsampling::CreateOneClipMemory(clip, totalCurveCount, allocator);
        if (reader == nullptr)
        {
            DestroyClipMemory(memory, allocator);
            return nullptr;
        }
    }
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (ClipMemory* reader : memory->m_ReaderMemory)
        DestroyClipMemory(reader, allocator);
    if (memory->m_KeyCache != nullptr)
        allocator.Deallocate(memory->m_KeyCache);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(ClipOutput), 8);
    if (record == nullptr)
        return nullptr;
    ClipOutput* output = new (record) ClipOutput();
    if (curveCount != 0)
    {
        output->m_Values = static_cast<float*>(allocator.Allocate(sizeof(float) * curveCount, 4));
        if (output->m_Values == nullptr)
        {
            allocator.Deallocate(output);
            return nullptr;
        }
        std::memset(output->m_Values, 0, sizeof(float) * curveCount);
    }
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    if (output->m_Values != nullptr)
        allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.dataSize;
}

void SeekStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time)
{
    if (time == memory.m_CachedTime)
        return;
    if (!(memory.m_CachedTime <= time))
    {
        // Back to the state of a fresh memory: a curve whose first key lies past the new
        // time must not keep a key it has not reached yet. A NaN time, or one after a NaN,
        // restarts too, since the scan it stopped says nothing about where a later time lies.
        memory.m_StreamPosition = 0;
        memory.m_CachedTime = -std::numeric_limits<float>::infinity();
        if (memory.m_KeyCache != nullptr)
            std::memset(memory.m_KeyCache, 0, sizeof(float) * kKeyCacheFloats * memory.m_KeyCacheCount);
    }
    const uint32_t* words = clip.data.Get();
    const uint64_t wordCount = words != nullptr ? clip.dataSize : 0;
    uint64_t position = memory.m_StreamPosition / 4;
    while (position + clipsampling::kFrameHeaderWords <= wordCount)
    {
        const float frameTime = clipsampling::WordAsFloat(words[position]);
        if (!(frameTime <= time))
            break;
        const uint64_t keyCount = words[position + 1];
        const uint64_t frameWords = clipsampling::kFrameHeaderWords + keyCount * clipsampling::kKeyWords;
        if (frameWords > wordCount - position)
            break;
        const uint32_t* key = words + position + clipsampling::kFrameHeaderWords;
        float* cache = memory.m_KeyCache;
        const uint32_t cacheCount = memory.m_KeyCacheCount;
        float* frameTimes = clipsampling::FrameTimes(cache, cacheCount);
        for (uint64_t k = 0; k < keyCount; ++k, key += clipsampling::kKeyWords)
        {
            const uint32_t curve = key[0];
            if (curve >= cacheCount)
                continue;
            std::memcpy(clipsampling::Coefficients(cache, curve), key + 1, 4 * sizeof(float));
            frameTimes[curve] = frameTime;
        }
        position += frameWords;
    }
    memory.m_CachedTime = time;
    memory.m_StreamPosition = (uint32_t)(position * 4);
}

void SampleStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time, float* output)
{
    SeekStreamedClip(clip, memory, time);
    const uint32_t count = memory.m_KeyCacheCount < clip.curveCount ? memory.m_KeyCacheCount : clip.curveCount;
    uint32_t i = 0;
#if defined(__SSE__)
    // Four curves at a time, multiplied and added in the order of the single-curve evaluation.
    const float* coefficients = memory.m_KeyCache;
    const float* frameTimes = count != 0 ? clipsampling::FrameTimes(memory.m_KeyCache, memory.m_KeyCacheCount) : nullptr;
    const __m128 t = _mm_set1_ps(time);
    for (; i + 4 <= count; i += 4)
    {
        const float* block = coefficients + (size_t)i * 4;
        __m128 c0 = _mm_loadu_ps(block);
        __m128 c1 = _mm_loadu_ps(block + 4);
        __m128 c2 = _mm_loadu_ps(block + 8);
        __m128 c3 = _mm_loadu_ps(block + 12);
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        // The times are read one by one: the seek has just written them one by one, and a
        // load of four would wait for all four stores to reach the cache.
        const __m128 times = _mm_setr_ps(frameTimes[i], frameTimes[i + 1], frameTimes[i + 2], frameTimes[i + 3]);
        const __m128 d = _mm_sub_ps(t, times);
        __m128 v = _mm_add_ps(_mm_mul_ps(c0, d), c1);
        v = _mm_add_ps(_mm_mul_ps(v, d), c2);
        v = _mm_add_ps(_mm_mul_ps(v, d), c3);
        _mm_storeu_ps(output + i, v);
    }
#endif
    for (; i < count; ++i)
        output[i] = clipsampling::EvaluateKey(memory, i, time);
    for (; i < clip.curveCount; ++i)
        output[i] = 0.0f;
}

float SampleStreamedClipCurve(const StreamedClip& clip, ClipMemory& memory, float time, uint32_t curve)
{
    SeekStreamedClip(clip, memory, time);
    if (curve >= memory.m_KeyCacheCount)
        return 0.0f;
    return clipsampling::EvaluateKey(memory, curve, time);
}

void SampleDenseClip(const DenseClip& clip, float time, float* output)
{
    const DenseClipSpan span = clipsampling::FindDenseSpan(clip, time);
    for (uint32_t c = 0; c < clip.m_CurveCount; ++c)
        output[c] = span.a != nullptr ? span.a[c] + span.u * (span.b[c] - span.a[c]) : 0.0f;
}


float SampleDenseClipCurve(const DenseClip& clip, float time, uint32_t curve)
{
    const DenseClipSpan span = clipsampling::FindDenseSpan(clip, time);
    if (span.a == nullptr || curve >= clip.m_CurveCount)
        return 0.0f;
    return span.a[curve] + span.u * (span.b[curve] - span.a[curve]);
}

void SampleConstantClip(const ConstantClip& clip, uint32_t count, float* output)
{
    const float* values = clip.data.Get();
    for (uint32_t i = 0; i < count; ++i)
        output[i] = values != nullptr && i < clip.dataSize ? values[i] : 0.0f;
}

float SampleConstantClipCurve(const ConstantClip& clip, uint32_t curve)
{
    const float* values = clip.data.Get();
    return values != nullptr && curve < clip.dataSize ? values[curve] : 0.0f;
}

void SampleClip(const Clip& clip, const float* time, ClipMemory& memory, ClipOutput& output)
{
    float* values = output.m_Values;
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (streamed != 0)
    {
        clipsampling::ShareWithReaders(memory, *time);
        SampleStreamedClip(clip.m_StreamedClip, memory, *time, values);
    }
    SampleDenseClip(clip.m_DenseClip, *time, values + streamed);
    if (memory.m_ConstantCurveCount != 0)
        SampleConstantClip(clip.m_ConstantClip, memory.m_ConstantCurveCount,
                           values + streamed + clip.m_DenseClip.m_CurveCount);
}

float SampleClipCurve(const Clip& clip, const float* time, ClipMemory& memory, uint32_t curve)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (curve < streamed)
        return SampleStreamedClipCurve(clip.m_StreamedClip, memory, *time, curve);
    curve -= streamed;
    if (curve < clip.m_DenseClip.m_CurveCount)
        return SampleDenseClipCurve(clip.m_DenseClip, *time, curve);
    return SampleConstantClipCurve(clip.m_ConstantClip, curve - clip.m_DenseClip.m_CurveCount);
}

void SampleClipCurves(const Clip& clip, const float* time, ClipMemory& memory, const int32_t* curves, uint32_t count,
                      float* values)
{
    // Held in locals: the values written could otherwise alias the time and the cache.
    const float t = *time;
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint32_t cached = streamed < memory.m_KeyCacheCount ? streamed : memory.m_KeyCacheCount;
    bool sought = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t curve = curves[i];
        if (curve == -1)
            continue;
        if ((uint32_t)curve < cached)
        {
            if (!sought)
            {
                SeekStreamedClip(clip.m_StreamedClip, memory, t);
                sought = true;
            }
            values[i] = clipsampling::EvaluateKey(memory, (uint32_t)curve, t);
        }
        else
            values[i] = SampleClipCurve(clip, &t, memory, (uint32_t)curve);
    }
}

ClipMemory& GetClipReaderMemory(ClipMemory& memory, float time)
{
    memory.m_ReadersAsked = true;
    if (memory.m_CachedTime == time || memory.m_ReaderMemory[0] == nullptr)
        return memory;
    uint32_t chosen = kClipReaderMemoryCount;
    for (uint32_t i = 0; i < kClipReaderMemoryCount; ++i)
    {
        const ClipMemory* reader = memory.m_ReaderMemory[i];
        if (reader->m_CachedTime == time)
        {
            chosen = i;
            break;
        }
        if (reader->m_CachedTime <= time &&
            (chosen == kClipReaderMemoryCount || memory.m_ReaderMemory[chosen]->m_CachedTime < reader->m_CachedTime))
            chosen = i;
    }
    // None reaches the time going forward: the one used less recently restarts at its seek.
    if (chosen == kClipReaderMemoryCount)
        chosen = (memory.m_LastReader + 1) % kClipReaderMemoryCount;
    memory.m_LastReader = chosen;
    return *memory.m_ReaderMemory[chosen];
}
} // namespace animation
} // namespace corvane
