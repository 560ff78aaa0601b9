/*
 * Builds a clip from raw bytes and samples it in ways that must give the same values. Reader takes
 * the fields in the order Encode writes them, so the two must change together. The evaluation then
 * fills a Clip, makes one memory for whole sampling and one for single curves, and takes times
 * from the rest of the input until it runs out. Both memories carry their state from one time to
 * the next, so the order of the times is part of what an input tests.
 */
#include "tests/fuzz/ClipSamplingHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Runtime/Animator/corvane/ClipSampling.h"

namespace clipsamplingharness
{
using namespace corvane::animation;

// Each allocation its own block of exactly the size asked (alignment divides it for the
// arrays), freed together.
class ExactAllocator : public corvane::memory::Allocator
{
public:
    // The Clip, its arrays, both memories and the output live in these blocks, so the allocator
    // must outlive all use of them.
    ~ExactAllocator() override
    {
        for (void* block : m_Blocks)
            std::free(block);
    }
    void* Allocate(size_t size, size_t alignment) override
    {
        // aligned_alloc wants a size that is a multiple of the alignment: 20 bytes at 16 become
        // 32, while 20 at 4 stay 20. A size of zero gets one alignment unit.
        const size_t rounded = (size + alignment - 1) / alignment * alignment;
        void* block = std::aligned_alloc(alignment, rounded != 0 ? rounded : alignment);
        if (block != nullptr)
            m_Blocks.push_back(block);
        return block;
    }
    // Does nothing, because the destructor frees every block and freeing one here would free it
    // twice.
    void Deallocate(void*) override {}

private:
    std::vector<void*> m_Blocks;
};

struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    // The subtraction can't wrap, since no read moves the position past the size.
    bool Has(size_t count) const { return size - at >= count; }
    uint32_t Word()
    {
        uint32_t value = 0;
        if (Has(4))
            std::memcpy(&value, data + at, 4);
        // A word cut short reads as 0 and uses up the bytes left, so a cut input still makes a
        // whole clip, with zeros for what is missing.
        at = Has(4) ? at + 4 : size;
        return value;
    }
    float Float()
    {
        const uint32_t word = Word();
        float value;
        std::memcpy(&value, &word, 4);
        return value;
    }
    uint8_t Byte() { return Has(1) ? data[at++] : 0; }
    uint16_t Short() { return (uint16_t)(Byte() | (Byte() << 8)); }
};

template <class T>
T* Exact(ExactAllocator& allocator, const std::vector<T>& values)
{
    // An empty array becomes a null pointer, so reading even its first element faults.
    if (values.empty())
        return nullptr;
    T* block = static_cast<T*>(allocator.Allocate(sizeof(T) * values.size(), alignof(T)));
    std::memcpy(block, values.data(), sizeof(T) * values.size());
    return block;
}

bool Same(float a, float b)
{
    // NaN equals nothing, itself included, so two NaN results are matched explicitly; otherwise a
    // NaN curve would count as a disagreement.
    return a == b || (std::isnan(a) && std::isnan(b));
}

void Put(std::vector<uint8_t>& bytes, uint32_t word)
{
    // Low byte first, which is how Word's plain copy reads it on a little-endian machine.
    for (int i = 0; i < 4; ++i)
        bytes.push_back((uint8_t)(word >> (8 * i)));
}
void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    Put(bytes, word);
}
void PutShort(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back((uint8_t)value);
    bytes.push_back((uint8_t)(value >> 8));
}

struct SeedClip
{
    uint8_t streamed = 0, dense = 0, extraConstants = 0;
    int32_t frames = 0;
    float rate = 30.0f, begin = 0.0f;
    std::vector<uint32_t> stream;
    std::vector<float> samples, constants, times;
};

std::vector<uint8_t> Encode(const SeedClip& clip)
{
    std::vector<uint8_t> bytes{clip.streamed, clip.dense, clip.extraConstants};
    Put(bytes, (uint32_t)clip.frames);
    PutFloat(bytes, clip.rate);
    PutFloat(bytes, clip.begin);
    // Each array is preceded by a 16-bit count, so a seed's array may hold at most 65535 elements.
    PutShort(bytes, (uint16_t)clip.stream.size());
    for (uint32_t word : clip.stream)
        Put(bytes, word);
    PutShort(bytes, (uint16_t)clip.samples.size());
    for (float value : clip.samples)
        PutFloat(bytes, value);
    PutShort(bytes, (uint16_t)clip.constants.size());
    for (float value : clip.constants)
        PutFloat(bytes, value);
    // The times have no count: the evaluation reads them until fewer than four bytes are left, so
    // they must come last.
    for (float time : clip.times)
        PutFloat(bytes, time);
    return bytes;
}

uint32_t FloatBits(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

// Frames of one key per curve at the times given, the last frame a closing one.
std::vector<uint32_t> Stream(uint32_t curves, std::vector<float> times)
{
    std::vector<uint32_t> words;
    for (float time : times)
    {
        // A frame is its time, its key count and five words per key, the curve's index first. With
        // 5 curves that is 27 words: word 1 is the first frame's count and word 27 the second
        // frame's time.
        words.push_back(FloatBits(time));
        words.push_back(curves);
        for (uint32_t c = 0; c < curves; ++c)
            for (uint32_t word : {c, FloatBits(0.5f), FloatBits(-1.0f), FloatBits(2.0f), FloatBits((float)c + time)})
                words.push_back(word);
    }
    return words;
}
} // namespace clipsamplingharness

ClipSamplingFuzzReport EvaluateClipSamplingInput(const uint8_t* data, size_t size)
{
    using namespace clipsamplingharness;
    ClipSamplingFuzzReport report;
    Reader in{data, size};
    // The remainders keep the curve counts small, here 0 to 63, but the frame count, rate and
    // start are taken as they come, negative or NaN included.
    const uint32_t streamed = in.Byte() % 64;
    const uint32_t dense = in.Byte() % 16;
    const uint32_t extraConstants = in.Byte() % 32;
    const int32_t frames = (int32_t)in.Word();
    const float rate = in.Float();
    const float begin = in.Float();
    std::vector<uint32_t> words(in.Short());
    for (uint32_t& word : words)
        word = in.Word();
    std::vector<float> samples(in.Short());
    for (float& value : samples)
        value = in.Float();
    std::vector<float> constants(in.Short());
    for (float& value : constants)
        value = in.Float();

    ExactAllocator allocator;
    Clip* clip = new (allocator.Allocate(sizeof(Clip), 16)) Clip();
    clip->m_StreamedClip.dataSize = (uint32_t)words.size();
    clip->m_StreamedClip.data.Set(Exact(allocator, words));
    clip->m_StreamedClip.curveCount = streamed;
    clip->m_DenseClip.m_FrameCount = frames;
    clip->m_DenseClip.m_CurveCount = dense;
    clip->m_DenseClip.m_SampleRate = rate;
    clip->m_DenseClip.m_BeginTime = begin;
    clip->m_DenseClip.m_SampleArraySize = (uint32_t)samples.size();
    clip->m_DenseClip.m_SampleArray.Set(Exact(allocator, samples));
    clip->m_ConstantClip.dataSize = (uint32_t)constants.size();
    clip->m_ConstantClip.data.Set(Exact(allocator, constants));

    // The memory may claim more constant curves than the clip holds.
    const uint32_t total = GetClipCurveCount(*clip) + extraConstants;
    ClipMemory* whole = CreateClipMemory(*clip, total, allocator);
    ClipMemory* single = CreateClipMemory(*clip, total, allocator);
    ClipOutput* output = CreateClipOutput(total, allocator);
    // The whole-clip values of the time before, which the readers' own memories must read
    // again at that time once the whole clip has moved on.
    std::vector<float> before(total);
    float previous = 0.0f;
    // At most 64 times are sampled, which bounds the run time of a long input.
    while (in.Has(4) && report.samples < 64)
    {
        const float time = in.Float();
        SampleClip(*clip, &time, *whole, *output);
        // Goes two curves past the end. Their values are not compared, as the output has no place
        // for them, but asking for them must not read out of bounds.
        for (uint32_t curve = 0; curve < total + 2; ++curve)
        {
            const float value = SampleClipCurve(*clip, &time, *single, curve);
            if (curve < total && !Same(value, output->m_Values[curve]))
                report.inconsistent = true;
        }
        // The first time has no predecessor to read again.
        if (report.samples != 0)
        {
            ClipMemory& reader = GetClipReaderMemory(*whole, previous);
            for (uint32_t curve = 0; curve < total; ++curve)
                if (!Same(SampleClipCurve(*clip, &previous, reader, curve), before[curve]))
                    report.inconsistent = true;
        }
        // Saved only after the check above, which still needs the values of the time before.
        std::copy(output->m_Values, output->m_Values + total, before.begin());
        previous = time;
        // The position is held against the stream's length in bytes, four per word; standing
        // exactly at the end is allowed.
        if (whole->m_StreamPosition > words.size() * 4 || single->m_StreamPosition > words.size() * 4)
            report.inconsistent = true;
        ++report.samples;
    }
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> ClipSamplingSeeds()
{
    using namespace clipsamplingharness;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds;

    SeedClip streamed;
    streamed.streamed = 5;
    streamed.stream = Stream(5, {0.0f, 0.25f, 0.5f, 100.0f});
    // The times run forward, repeat 0.3, then jump back to 0.05 and to before the first frame, so
    // the kept stream position must also cope with going back.
    streamed.times = {0.0f, 0.1f, 0.3f, 0.3f, 0.6f, 0.05f, -1.0f};
    seeds.push_back({"streamed", Encode(streamed)});

    SeedClip unclosed = streamed;
    unclosed.stream = Stream(5, {0.0f, 0.25f});
    unclosed.stream[1] = 9; // a key count past the words
    unclosed.times = {0.1f, 1.0f, 1.0e9f};
    seeds.push_back({"unclosed_stream", Encode(unclosed)});

    SeedClip foreign = streamed;
    foreign.stream = Stream(5, {0.0f, 0.5f, 100.0f});
    foreign.stream[1] = 0;   // a frame of no keys; its keys are read as the next frame
    foreign.stream[2 + 5] = 77; // a key of a curve not streamed
    foreign.times = {0.25f, 0.75f, 0.1f};
    seeds.push_back({"zero_keys_and_foreign_curve", Encode(foreign)});

    SeedClip dense;
    dense.dense = 3;
    dense.frames = 4;
    dense.rate = 10.0f;
    dense.begin = 0.5f;
    for (int i = 0; i < 12; ++i)
        dense.samples.push_back((float)i * 0.5f);
    // Four frames at 10 per second from 0.5 end at 0.8. The times fall on the first frame, between
    // two frames, before the start, just past the end and far past it.
    dense.times = {0.5f, 0.57f, 0.45f, 0.2f, 0.85f, 3.0f};
    seeds.push_back({"dense", Encode(dense)});

    SeedClip mixed = streamed;
    mixed.dense = 2;
    // Two curves over 40 frames would need 80 samples, and four are given.
    mixed.frames = 40; // more frames than the samples hold
    mixed.samples = {1, 2, 3, 4};
    mixed.constants = {7, 8};
    mixed.extraConstants = 3;
    // The NaN stands between ordinary times, so 0.4 is sampled with memories that have just seen
    // it.
    mixed.times = {0.2f, std::numeric_limits<float>::quiet_NaN(), 0.4f, -std::numeric_limits<float>::infinity()};
    seeds.push_back({"mixed", Encode(mixed)});
    return seeds;
}
