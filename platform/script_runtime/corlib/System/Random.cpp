// System.Random.
#include "platform/script_runtime/corlib/System/Random.h"

#include <atomic>
#include <chrono>
#include <limits>

#include "platform/script_runtime/Exception.h"

namespace brevix {

namespace {
// The modulus of the sequence: negative differences are brought back into range by adding it.
constexpr int32_t kMBig = std::numeric_limits<int32_t>::max();
// Part of the seed-to-sequence mapping; another value would change the numbers every seed
// produces.
constexpr int32_t kMSeed = 161803398;

// The generator's arithmetic wraps around, as the original's unchecked integers do.
int32_t WrappingSub(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the subtraction is done on unsigned values, where it
    // wraps.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
} // namespace

Random* Random::Create() {
    auto* random = New<Random>();
    random->ctor();
    return random;
}

Random* Random::Create(int32_t seed) {
    auto* random = New<Random>();
    random->ctor_seed(seed);
    return random;
}

void Random::ctor() {
    // Generators made in the same clock tick still differ.
    static std::atomic<uint32_t> spread{0};
    auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Folds the high half of the clock into the low half. fetch_add returns the previous total, so
    // concurrent constructors each get a different offset.
    uint32_t seed = static_cast<uint32_t>(ticks ^ (ticks >> 32)) + spread.fetch_add(0x9E3779B9u);
    ctor_seed(static_cast<int32_t>(seed & 0x7FFFFFFF));
}

void Random::ctor_seed(int32_t seed) {
    Array<int32_t>* a = NewArray<int32_t>(56);
    // The smallest integer cannot be negated, so it is mapped to kMBig. Seeds 5 and -5 give the
    // same sequence.
    int32_t subtraction = seed == std::numeric_limits<int32_t>::min() ? kMBig : (seed < 0 ? -seed : seed);
    int32_t mj = kMSeed - subtraction;
    (*a)[55] = mj;
    int32_t mk = 1;
    for (int32_t i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1 to 54 reaches each of the entries 1 to 54 once, in
        // the order 21, 42, 8 and so on.
        int32_t ii = (21 * i) % 55;
        (*a)[ii] = mk;
        // The next entry is the difference of the last two. With seed 0, entry 55 is 161803398,
        // entry 21 is 1 and entry 42 is 161803397.
        mk = WrappingSub(mj, mk);
        if (mk < 0) mk += kMBig;
        mj = (*a)[ii];
    }
    for (int32_t k = 1; k < 5; ++k) {
        // Four in-place passes mix the table, each entry losing the one 31 places ahead round the
        // ring 1 to 55: entry 1 uses 32, entry 25 uses 1. Later entries see values already changed
        // in the same pass, so the order matters.
        for (int32_t i = 1; i < 56; ++i) {
            (*a)[i] = WrappingSub((*a)[i], (*a)[1 + (i + 30) % 55]);
            if ((*a)[i] < 0) (*a)[i] += kMBig;
        }
    }
    _seedArray = a;
    _inext = 0;
    // The two positions start 21 apart and advance together, so the first sample combines entries
    // 1 and 22.
    _inextp = 21;
}

int32_t Random::InternalSample() {
    if (_seedArray == nullptr) ctor(); // made without a constructor
    // Positions run from 1 to 55 and then return to 1, skipping entry 0.
    int32_t next = _inext + 1 >= 56 ? 1 : _inext + 1;
    int32_t nextp = _inextp + 1 >= 56 ? 1 : _inextp + 1;
    int32_t result = WrappingSub((*_seedArray)[next], (*_seedArray)[nextp]);
    // Keeps kMBig itself out of the results, so that Sample stays below 1.
    if (result == kMBig) --result;
    if (result < 0) result += kMBig;
    (*_seedArray)[next] = result;
    _inext = next;
    _inextp = nextp;
    return result;
}

double Random::Sample() { return InternalSample() * (1.0 / kMBig); }

double Random::SampleForLargeRange() {
    // A plain sample has only 31 bits; two of them cover the range of two integers.
    int32_t result = InternalSample();
    // Uses up a second sample, whose parity picks the sign.
    if (InternalSample() % 2 == 0) result = -result;
    double d = result;
    // Shifts -(kMBig - 1)..kMBig - 1 to 0..2 * kMBig - 2; dividing by one more than that maximum
    // keeps the result below 1.
    d += kMBig - 1;
    d /= 2.0 * kMBig - 1;
    return d;
}

int32_t Random::Next() { return InternalSample(); }

int32_t Random::Next(int32_t maxValue) {
    if (maxValue < 0) RaiseArgumentOutOfRange("maxValue", "'maxValue' must be greater than zero.");
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t Random::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue) RaiseArgumentOutOfRange("minValue", "'minValue' cannot be greater than maxValue.");
    // The span can need more than 31 bits: the full int32_t range gives 4294967295. Equal bounds
    // give 0, so minValue is returned.
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= kMBig) return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
    // The offset may exceed int32_t, so minValue is added in 64 bits before narrowing.
    return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double Random::NextDouble() { return Sample(); }

void Random::NextBytes(Array<uint8_t>* buffer) {
    if (buffer == nullptr) RaiseArgumentNull("buffer");
    // Takes one sample per byte; samples are not negative, so the remainder is 0 to 255.
    for (uint8_t& b : *buffer) b = static_cast<uint8_t>(InternalSample() % 256);
}

BREVIX_DEFINE_CLASS(Random, Object, kCorlibImageName, "System", "Random", kTypePublic | kTypeSerializable) {
    d.AddField("_inext", &Random::_inext, kFieldPrivate);
    d.AddField("_inextp", &Random::_inextp, kFieldPrivate);
    d.AddField("_seedArray", &Random::_seedArray, kFieldPrivate);
    d.AddCtor<&Random::ctor>();
    d.AddCtor<&Random::ctor_seed>(kMethodPublic, {"Seed"});
    d.AddMethod<&Random::Sample>("Sample", kMethodFamily | kMethodVirtual);
    // Next is overloaded, so the cast names the signature being registered.
    d.AddMethod<static_cast<int32_t (Random::*)()>(&Random::Next)>("Next", kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<int32_t (Random::*)(int32_t)>(&Random::Next)>("Next", kMethodPublic | kMethodVirtual,
                                                                          {"maxValue"});
    d.AddMethod<static_cast<int32_t (Random::*)(int32_t, int32_t)>(&Random::Next)>(
        "Next", kMethodPublic | kMethodVirtual, {"minValue", "maxValue"});
    d.AddMethod<&Random::NextDouble>("NextDouble", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Random::NextBytes>("NextBytes", kMethodPublic | kMethodVirtual, {"buffer"});
}

} // namespace brevix
