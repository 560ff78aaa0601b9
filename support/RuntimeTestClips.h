#pragma once
// Clips built by hand for the animation runtime's sampling tests and its benchmark:
// a key stream written frame by frame, a dense table and constant values, all in one
// chained allocator.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/Clip.h"

namespace runtimeclips
{
struct Key
{
    uint32_t curve;
    float c0, c1, c2, c3;
};

struct Frame
{
    float time;
    std::vector<Key> keys;
};

inline uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

// The words of a key stream; each frame's key count is the number of its keys.
inline std::vector<uint32_t> StreamWords(const std::vector<Frame>& frames)
{
    std::vector<uint32_t> words;
    for (const Frame& frame : frames)
    {
        words.push_back(FloatWord(frame.time));
        words.push_back((uint32_t)frame.keys.size());
        for (const Key& key : frame.keys)
            for (uint32_t word : {key.curve, FloatWord(key.c0), FloatWord(key.c1), FloatWord(key.c2), FloatWord(key.c3)})
                words.push_back(word);
    }
    return words;
}

template <class T>
T* Copy(corvane::memory::Allocator& allocator, const std::vector<T>& values)
{
    if (values.empty())
        return nullptr;
    T* elements = static_cast<T*>(allocator.Allocate(sizeof(T) * values.size(), 16));
    std::memcpy(static_cast<void*>(elements), values.data(), sizeof(T) * values.size());
    return elements;
}

struct ClipParts
{
    std::vector<uint32_t> streamWords;
    uint32_t streamedCurves = 0;
    int32_t denseFrames = 0;
    uint32_t denseCurves = 0;
    float sampleRate = 1.0f;
    float beginTime = 0.0f;
    std::vector<float> samples;
    std::vector<float> constants;
};

inline corvane::animation::Clip* MakeClip(corvane::memory::Allocator& allocator, const ClipParts& parts)
{
    using namespace corvane::animation;
    Clip* clip = new (allocator.Allocate(sizeof(Clip), 16)) Clip();
    clip->m_StreamedClip.dataSize = (uint32_t)parts.streamWords.size();
    clip->m_StreamedClip.data.Set(Copy(allocator, parts.streamWords));
    clip->m_StreamedClip.curveCount = parts.streamedCurves;
    clip->m_DenseClip.m_FrameCount = parts.denseFrames;
    clip->m_DenseClip.m_CurveCount = parts.denseCurves;
    clip->m_DenseClip.m_SampleRate = parts.sampleRate;
    clip->m_DenseClip.m_BeginTime = parts.beginTime;
    clip->m_DenseClip.m_SampleArraySize = (uint32_t)parts.samples.size();
    clip->m_DenseClip.m_SampleArray.Set(Copy(allocator, parts.samples));
    clip->m_ConstantClip.dataSize = (uint32_t)parts.constants.size();
    clip->m_ConstantClip.data.Set(Copy(allocator, parts.constants));
    return clip;
}

// curves streamed curves keyed every step seconds over frames frames with cubics that
// differ per curve and frame, closed by a frame past the end.
inline std::vector<Frame> ForwardFrames(uint32_t curves, uint32_t frames, float step)
{
    std::vector<Frame> result;
    for (uint32_t f = 0; f < frames; ++f)
    {
        Frame frame{(float)f * step, {}};
        for (uint32_t c = 0; c < curves; ++c)
            frame.keys.push_back(Key{c, 0.01f * (float)c, -0.5f, 1.0f + 0.001f * (float)f, (float)(c + f)});
        result.push_back(frame);
    }
    result.push_back(Frame{(float)frames * step + 1000.0f, {Key{0, 0, 0, 0, 0}}});
    return result;
}
} // namespace runtimeclips
