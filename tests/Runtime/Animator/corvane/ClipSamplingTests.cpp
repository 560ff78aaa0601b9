// Sampling a clip's curves: the key cache of streamed curves going forward, back and before
// the first frame, dense frames at and past both ends, constant values, whole clips against
// single curves, the readers' own memories beside whole-clip playback, and damaged key
// streams that must end cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animator/corvane/ClipSampling.h"
#include "support/RuntimeTestClips.h"

namespace clipsamplingtest
{
using namespace corvane::animation;
using runtimeclips::Frame;
using runtimeclips::Key;

float Cubic(const Key& key, float frameTime, float t)
{
    const float d = t - frameTime;
    return ((key.c0 * d + key.c1) * d + key.c2) * d + key.c3;
}

struct ClipSamplingTest : ::testing::Test
{
    corvane::memory::ChainedAllocator allocator{4096};

    // Two curves: curve 0 keyed at 0 and 2, curve 1 keyed at 1; closed at 10.
    std::vector<Frame> frames = {
        {0.0f, {{0, 0.0f, 0.0f, 1.0f, 0.0f}}},
        {1.0f, {{1, 1.0f, 2.0f, 3.0f, 4.0f}}},
        {2.0f, {{0, 0.0f, 0.5f, 0.0f, -1.0f}}},
        {10.0f, {{0, 0.0f, 0.0f, 0.0f, 0.0f}}},
    };

    Clip* StreamedClip(const std::vector<Frame>& stream, uint32_t curves)
    {
        runtimeclips::ClipParts parts;
        parts.streamWords = runtimeclips::StreamWords(stream);
        parts.streamedCurves = curves;
        return runtimeclips::MakeClip(allocator, parts);
    }
};

TEST_F(ClipSamplingTest, StreamedCurvesFollowTheirActiveKeyForwardBackAndBeforeTheFirstFrame)
{
    Clip* clip = StreamedClip(frames, 2);
    ClipMemory* memory = CreateClipMemory(*clip, 2, allocator);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->m_ConstantCurveCount, 0u);
    EXPECT_TRUE(std::isinf(memory->m_CachedTime) && memory->m_CachedTime < 0);

    // Before the first frame nothing is read and both curves read 0 (the cache starts zeroed).
    EXPECT_EQ(SampleStreamedClipCurve(clip->m_StreamedClip, *memory, -0.5f, 0), 0.0f);
    EXPECT_EQ(memory->m_StreamPosition, 0u);
    EXPECT_EQ(memory->m_CachedTime, -0.5f);

    struct Case
    {
        float time;
        float curve0, curve1;
    } cases[] = {
        {0.5f, Cubic(frames[0].keys[0], 0.0f, 0.5f), 0.0f},
        {1.5f, Cubic(frames[0].keys[0], 0.0f, 1.5f), Cubic(frames[1].keys[0], 1.0f, 1.5f)},
        {3.0f, Cubic(frames[2].keys[0], 2.0f, 3.0f), Cubic(frames[1].keys[0], 1.0f, 3.0f)},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(SampleStreamedClipCurve(clip->m_StreamedClip, *memory, c.time, 0), c.curve0) << c.time;
        EXPECT_FLOAT_EQ(SampleStreamedClipCurve(clip->m_StreamedClip, *memory, c.time, 1), c.curve1) << c.time;
    }
    EXPECT_FLOAT_EQ(Cubic(frames[1].keys[0], 1.0f, 1.5f), 6.125f);

    // The same time again reads no frame: the stream can change underneath without effect.
    const uint32_t position = memory->m_StreamPosition;
    uint32_t* words = clip->m_StreamedClip.data.Get();
    const uint32_t saved = words[7 + 2 + 1 + 3];
    words[7 + 2 + 1 + 3] = runtimeclips::FloatWord(99.0f);
    EXPECT_FLOAT_EQ(SampleStreamedClipCurve(clip->m_StreamedClip, *memory, 3.0f, 1), cases[2].curve1);
    EXPECT_EQ(memory->m_StreamPosition, position);
    words[7 + 2 + 1 + 3] = saved;

    // An earlier time rescans from the start and matches a fresh memory.
    ClipMemory* fresh = CreateClipMemory(*clip, 2, allocator);
    for (uint32_t curve = 0; curve < 2; ++curve)
        EXPECT_EQ(SampleStreamedClipCurve(clip->m_StreamedClip, *memory, 0.75f, curve),
                  SampleStreamedClipCurve(clip->m_StreamedClip, *fresh, 0.75f, curve));
    EXPECT_EQ(memory->m_StreamPosition, fresh->m_StreamPosition);
    EXPECT_EQ(memory->m_StreamPosition, (2u + 5u) * 4u);
    DestroyClipMemory(memory, allocator);
    DestroyClipMemory(fresh, allocator);
}

TEST_F(ClipSamplingTest, DenseFramesInterpolateClampAtTheEndAndExtrapolateJustBeforeTheStart)
{
    runtimeclips::ClipParts parts;
    parts.denseFrames = 3;
    parts.denseCurves = 2;
    parts.sampleRate = 2.0f;
    parts.beginTime = 1.0f;
    parts.samples = {0.0f, 10.0f, 1.0f, 20.0f, 3.0f, 40.0f};
    const Clip* clip = runtimeclips::MakeClip(allocator, parts);
    struct Case
    {
        float time;
        float curve0, curve1;
    } cases[] = {
        {1.25f, 0.5f, 15.0f},   // f = 0.5 between frames 0 and 1
        {1.75f, 2.0f, 30.0f},   // f = 1.5
        {2.0f, 3.0f, 40.0f},    // k = frame count - 1: both frames the last
        {9.0f, 3.0f, 40.0f},    // past the end
        {0.75f, -0.5f, 5.0f},   // f = -0.5: along the first interval
        {0.0f, 0.0f, 10.0f},    // f = -2: the first frame
        {-1.0e30f, 0.0f, 10.0f}, // far before: still the first frame
    };
    for (const Case& c : cases)
    {
        float out[2] = {-7, -7};
        SampleDenseClip(clip->m_DenseClip, c.time, out);
        EXPECT_FLOAT_EQ(out[0], c.curve0) << c.time;
        EXPECT_FLOAT_EQ(out[1], c.curve1) << c.time;
        EXPECT_FLOAT_EQ(SampleDenseClipCurve(clip->m_DenseClip, c.time, 1), c.curve1) << c.time;
    }
}

TEST_F(ClipSamplingTest, WholeClipEqualsEachCurveAndConstantOnlyClipsCopyTheirValues)
{
    // Six streamed curves (four at a time and a remainder), two dense, two constant.
    runtimeclips::ClipParts parts;
    parts.streamWords = runtimeclips::StreamWords(runtimeclips::ForwardFrames(6, 4, 0.5f));
    parts.streamedCurves = 6;
    parts.denseFrames = 2;
    parts.denseCurves = 2;
    parts.samples = {1.0f, 2.0f, 3.0f, 6.0f};
    parts.constants = {7.5f, -2.0f};
    const Clip* clip = runtimeclips::MakeClip(allocator, parts);
    const uint32_t total = GetClipCurveCount(*clip);
    ASSERT_EQ(total, 10u);
    ClipMemory* whole = CreateClipMemory(*clip, total, allocator);
    ClipMemory* single = CreateClipMemory(*clip, total, allocator);
    ClipOutput* output = CreateClipOutput(total, allocator);
    EXPECT_EQ(whole->m_ConstantCurveCount, 2u);
    for (float time : {0.1f, 0.7f, 1.6f, 0.3f})
    {
        SampleClip(*clip, &time, *whole, *output);
        for (uint32_t curve = 0; curve < total; ++curve)
            EXPECT_EQ(output->m_Values[curve], SampleClipCurve(*clip, &time, *single, curve)) << time << " " << curve;
    }
    EXPECT_EQ(output->m_Values[8], 7.5f);
    EXPECT_EQ(output->m_Values[9], -2.0f);

    // Curves keyed on different frames: each of four curves evaluated together holds a key of
    // its own time, so a time taken from a neighbour's key shows.
    std::vector<runtimeclips::Frame> staggered = runtimeclips::ForwardFrames(6, 1, 0.5f);
    staggered.insert(staggered.end() - 1,
                     {{0.5f, {{1, 0.5f, -1.0f, 2.0f, 3.0f}, {4, -0.25f, 1.0f, 0.5f, -2.0f}}},
                      {1.0f, {{0, 1.0f, 0.5f, -3.0f, 1.0f}, {2, 0.75f, -0.5f, 1.0f, 4.0f}}},
                      {1.5f, {{3, -1.0f, 2.0f, 0.25f, -1.0f}, {5, 2.0f, 0.0f, -1.0f, 0.5f}}}});
    runtimeclips::ClipParts keyedApart;
    keyedApart.streamWords = runtimeclips::StreamWords(staggered);
    keyedApart.streamedCurves = 6;
    const Clip* apart = runtimeclips::MakeClip(allocator, keyedApart);
    ClipMemory* apartWhole = CreateClipMemory(*apart, 6, allocator);
    ClipMemory* apartSingle = CreateClipMemory(*apart, 6, allocator);
    for (float time : {0.2f, 0.7f, 1.2f, 1.9f})
    {
        SampleClip(*apart, &time, *apartWhole, *output);
        for (uint32_t curve = 0; curve < 6; ++curve)
            EXPECT_EQ(output->m_Values[curve], SampleClipCurve(*apart, &time, *apartSingle, curve)) << time << " " << curve;
    }

    runtimeclips::ClipParts constantsOnly;
    constantsOnly.constants = {0.25f, 4.0f, -1.0f};
    const Clip* still = runtimeclips::MakeClip(allocator, constantsOnly);
    ClipMemory* memory = CreateClipMemory(*still, 3, allocator);
    EXPECT_EQ(memory->m_KeyCache, nullptr);
    ClipOutput* values = CreateClipOutput(3, allocator);
    const float time = 12.0f;
    SampleClip(*still, &time, *memory, *values);
    EXPECT_EQ(std::vector<float>(values->m_Values, values->m_Values + 3), constantsOnly.constants);
}

// The transform readers ask for the previous and a target time around each whole-clip sample;
// through their own memories they read what fresh memories read, and neither the clip's
// playback nor a reader standing still rescans the stream.
TEST_F(ClipSamplingTest, ReaderMemoriesReadAsFreshOnesAndLeavePlaybackGoingForward)
{
    runtimeclips::ClipParts parts;
    parts.streamWords = runtimeclips::StreamWords(runtimeclips::ForwardFrames(6, 40, 0.1f));
    parts.streamedCurves = 6;
    parts.constants = {2.5f};
    const Clip* clip = runtimeclips::MakeClip(allocator, parts);
    const uint32_t total = GetClipCurveCount(*clip);
    ClipMemory* memory = CreateClipMemory(*clip, total, allocator);
    ASSERT_NE(memory, nullptr);
    for (const ClipMemory* reader : memory->m_ReaderMemory)
        ASSERT_NE(reader, nullptr);
    ClipOutput* output = CreateClipOutput(total, allocator);
    const auto fresh = [&](float time, uint32_t curve) {
        ClipMemory* own = CreateClipMemory(*clip, total, allocator);
        const float value = SampleClipCurve(*clip, &time, *own, curve);
        DestroyClipMemory(own, allocator);
        return value;
    };
    const auto expectFresh = [&](float time, const char* what) {
        ClipMemory& reader = GetClipReaderMemory(*memory, time);
        for (uint32_t curve = 0; curve < total; ++curve)
            EXPECT_EQ(SampleClipCurve(*clip, &time, reader, curve), fresh(time, curve)) << what << " " << time;
    };

    const float target = 2.55f;
    float previous = 0.03f;
    uint32_t position = 0, targetPosition = 0;
    for (int frame = 1; frame < 30; ++frame)
    {
        // The order of one evaluation: previous time, the whole clip now, then previous,
        // current and target again.
        const float now = 0.1f * (float)frame + 0.03f;
        expectFresh(previous, "previous before");
        SampleClip(*clip, &now, *memory, *output);
        EXPECT_GE(memory->m_StreamPosition, position) << now;
        position = memory->m_StreamPosition;
        for (uint32_t curve = 0; curve < total; ++curve)
            EXPECT_EQ(output->m_Values[curve], fresh(now, curve)) << now;
        expectFresh(previous, "previous after");
        expectFresh(now, "current");
        expectFresh(target, "target");
        const uint32_t at = GetClipReaderMemory(*memory, target).m_StreamPosition;
        if (frame > 2)
        {
            EXPECT_EQ(at, targetPosition) << "the target's reader rescanned at " << now;
        }
        targetPosition = at;
        previous = now;
    }
    // A jump back restarts only the memory that goes back.
    const float early = 0.05f;
    SampleClip(*clip, &early, *memory, *output);
    EXPECT_EQ(output->m_Values[3], fresh(early, 3));
    expectFresh(target, "target after the jump");
    EXPECT_EQ(GetClipReaderMemory(*memory, target).m_StreamPosition, targetPosition);

    // A NaN time restarts the memory, so a later, earlier time still reads as a fresh memory.
    const float late = 3.5f, nan = std::numeric_limits<float>::quiet_NaN(), one = 1.0f;
    SampleClip(*clip, &late, *memory, *output);
    SampleClip(*clip, &nan, *memory, *output);
    SampleClip(*clip, &one, *memory, *output);
    for (uint32_t curve = 0; curve < total; ++curve)
        EXPECT_EQ(output->m_Values[curve], fresh(one, curve)) << "after NaN " << curve;
    DestroyClipMemory(memory, allocator);
}

// Streams from files may be damaged; sampling must stay inside the words and the cache.
TEST_F(ClipSamplingTest, DamagedStreamsEndWhereTheirWordsEndAndForeignCurvesArePassedOver)
{
    const std::vector<Frame> unclosed = {{0.0f, {{0, 0, 0, 0, 1.0f}}}, {1.0f, {{1, 0, 0, 0, 2.0f}}}};
    std::vector<uint32_t> overlong = runtimeclips::StreamWords(unclosed);
    overlong[1] = 0x10000000u; // the first frame claims more keys than the stream holds
    std::vector<uint32_t> foreign = runtimeclips::StreamWords(
        {{0.0f, {{5, 0, 0, 0, 9.0f}, {0xffffffffu, 0, 0, 0, 9.0f}, {1, 0, 0, 0, 3.0f}}}, {5.0f, {{0, 0, 0, 0, 0}}}});
    std::vector<uint32_t> emptyFrame = runtimeclips::StreamWords({{0.0f, {}}, {0.5f, {{0, 0, 0, 0, 4.0f}}}});
    std::vector<uint32_t> nanTime = runtimeclips::StreamWords(unclosed);
    nanTime[7] = runtimeclips::FloatWord(std::numeric_limits<float>::quiet_NaN());
    struct Case
    {
        const char* name;
        std::vector<uint32_t> words;
        float time;
        float curve0, curve1;
        uint32_t position;
    } cases[] = {
        {"no closing frame", runtimeclips::StreamWords(unclosed), 50.0f, 1.0f, 2.0f, 14 * 4},
        {"key count past the words", overlong, 50.0f, 0.0f, 0.0f, 0},
        {"keys of curves not streamed", foreign, 1.0f, 0.0f, 3.0f, 17 * 4},
        {"frame without keys", emptyFrame, 1.0f, 4.0f, 0.0f, 9 * 4},
        {"NaN frame time stops the scan", nanTime, 50.0f, 1.0f, 0.0f, 7 * 4},
    };
    for (const Case& c : cases)
    {
        runtimeclips::ClipParts parts;
        parts.streamWords = c.words;
        parts.streamedCurves = 2;
        const Clip* clip = runtimeclips::MakeClip(allocator, parts);
        ClipMemory* memory = CreateClipMemory(*clip, 2, allocator);
        float out[2];
        SampleStreamedClip(clip->m_StreamedClip, *memory, c.time, out);
        EXPECT_EQ(out[0], c.curve0) << c.name;
        EXPECT_EQ(out[1], c.curve1) << c.name;
        EXPECT_EQ(memory->m_StreamPosition, c.position) << c.name;
        // A NaN time reads nothing more and does not hang.
        SampleStreamedClip(clip->m_StreamedClip, *memory, std::numeric_limits<float>::quiet_NaN(), out);
    }
}
} // namespace clipsamplingtest
