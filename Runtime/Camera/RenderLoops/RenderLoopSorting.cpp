// The draw orders of the loops' pass entries. Opaque halves group equal state (static batches,
// then materials, then passes) and draw near objects first within it; transparent halves draw
// far to near. Sorting layer and order come first everywhere, the object index last.

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/RadixSort.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
template <class T>
int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareInstanceIDs(const Object* a, const Object* b)
{
    if (a == b)
        return 0;
    return Compare<int64_t>(a != nullptr ? (int64_t)a->GetInstanceID() : 0,
                            b != nullptr ? (int64_t)b->GetInstanceID() : 0);
}

struct EntryKeys
{
    const RenderObjectData& a;
    const RenderObjectData& b;
    const RenderPassEntry& ea;
    const RenderPassEntry& eb;
    uint32_t firstPassBit;

    int Layer() const { return Compare(SortingLayerOf(a.sortingWord), SortingLayerOf(b.sortingWord)); }
    int Order() const { return Compare(SortingOrderOf(a.sortingWord), SortingOrderOf(b.sortingWord)); }
    int Queue() const { return Compare(a.queue, b.queue); }
    // The first pass of an object draws before the later passes of others.
    int FirstPass() const { return Compare(eb.flags & firstPassBit, ea.flags & firstPassBit); }
    int Lightmap() const { return Compare(a.lightmapIndex, b.lightmapIndex); }
    int StaticBatchAscending() const { return Compare(a.staticBatchIndex, b.staticBatchIndex); }
    int StaticBatchDescending() const { return Compare(b.staticBatchIndex, a.staticBatchIndex); }
    // Only between objects outside static batches.
    int MaterialIndex() const
    {
        if (a.staticBatchIndex != 0 || b.staticBatchIndex != 0)
            return 0;
        return Compare(a.materialIndex, b.materialIndex);
    }
    int ShaderID() const { return CompareInstanceIDs(a.shader, b.shader); }
    int MaterialID() const { return CompareInstanceIDs(a.material, b.material); }
    int Pass() const { return Compare(ea.GetPassIndex(), eb.GetPassIndex()); }
    int FarFirst() const { return Compare(a.distance, b.distance); }
    int NearFirst() const { return Compare(b.distance, a.distance); }
    int DistanceSortOrderAscending() const { return Compare(a.distanceSortOrder, b.distanceSortOrder); }
    int DistanceSortOrderDescending() const { return Compare(b.distanceSortOrder, a.distanceSortOrder); }
    int Index() const { return Compare(ea.roIndex, eb.roIndex); }
};

} // namespace

bool RenderPassEntryLess(RenderPassSortOrder order, const RenderObjectData* objects, const RenderPassEntry& ea,
                         const RenderPassEntry& eb)
{
    const bool forward = order == kSortForwardOpaque || order == kSortForwardTransparent;
    const EntryKeys k{objects[ea.roIndex], objects[eb.roIndex], ea, eb,
                      forward ? (uint32_t)kForwardFirstPassBit : (uint32_t)kVertexFirstPassBit};
// The first key that differs decides; the later ones are not computed.
#define KEY(name)                  \
    if (int result = k.name())     \
        return result < 0
    KEY(Layer);
    KEY(Order);
    KEY(Queue);
    switch (order)
    {
    case kSortForwardOpaque:
        KEY(FirstPass);
        KEY(Lightmap);
        KEY(StaticBatchDescending);
        KEY(MaterialIndex);
        KEY(ShaderID);
        KEY(MaterialID);
        KEY(Pass);
        KEY(NearFirst);
        KEY(DistanceSortOrderDescending);
        KEY(Index);
        return false;
    case kSortForwardTransparent:
        KEY(FarFirst);
        KEY(DistanceSortOrderAscending);
        KEY(FirstPass);
        KEY(Lightmap);
        KEY(StaticBatchDescending);
        KEY(MaterialIndex);
        KEY(ShaderID);
        KEY(MaterialID);
        KEY(Pass);
        KEY(Index);
        return false;
    case kSortVertexLitOpaque:
        KEY(FirstPass);
        KEY(Lightmap);
        KEY(StaticBatchAscending);
        KEY(MaterialIndex);
        KEY(MaterialID);
        KEY(Pass);
        KEY(NearFirst);
        KEY(DistanceSortOrderDescending);
        KEY(Index);
        return false;
    case kSortVertexLitTransparent:
        KEY(FarFirst);
        KEY(DistanceSortOrderAscending);
        KEY(FirstPass);
        KEY(Lightmap);
        KEY(StaticBatchAscending);
        KEY(MaterialIndex);
        KEY(MaterialID);
        KEY(Pass);
        KEY(Index);
        return false;
    }
#undef KEY
    return false;
}

namespace
{
// Order-preserving unsigned forms of the keys: signed values biased, floats by their bits
// (negative ones reversed, both zeros alike), descending keys inverted.
uint64_t Biased16(int16_t value)
{
    return (uint16_t)((uint16_t)value ^ 0x8000u);
}
uint64_t Biased32(int32_t value)
{
    return (uint32_t)value ^ 0x80000000u;
}
uint64_t FloatKey(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}
uint64_t IDKey(const Object* object)
{
    return Biased32(object != nullptr ? object->GetInstanceID() : 0);
}

// An entry with the leading keys of its order packed into four words, compared in turn; equal
// words leave the decision to the full comparison.
struct PackedEntry
{
    uint64_t words[4];
    RenderPassEntry entry;
};

// Below this many entries, or with more varying bytes than fit one key, the comparison sort is
// as quick.
const size_t kRadixMinimumCount = 256;
const int kRadixMostPasses = 8;

// Orders the packed entries by their first `used` words with a stable radix sort over only the
// bytes that vary (least significant first): the places of the entries in draw order. Entries
// whose words are equal keep the order they came in, which is the object index order when the
// entries came in that order (inIndexOrder): null (nothing done) otherwise, or when the
// comparison sort would be as quick. The varying bytes of each entry are gathered into one key
// first, in the reads that count them for each pass; the passes then move keys with their
// places, reading both in order, where each pass would otherwise fetch its entry's word from
// anywhere in the packed entries (more instructions, less time).
const uint32_t* RadixSortPacked(const dynamic_array<PackedEntry>& packed, size_t count, const uint64_t varies[4],
                                int used, bool inIndexOrder)
{
    if (count < kRadixMinimumCount || count > 0xFFFFFFFFu || !inIndexOrder)
        return nullptr;
    // (word, shift) of each varying byte, the least significant first; it becomes byte `pass`
    // of the gathered key.
    int passWords[kRadixMostPasses];
    int passShifts[kRadixMostPasses];
    int passes = 0;
    for (int w = used - 1; w >= 0; --w)
        for (int shift = 0; shift < 64; shift += 8)
            if (((varies[w] >> shift) & 0xFFu) != 0)
            {
                if (passes == kRadixMostPasses)
                    return nullptr;
                passWords[passes] = w;
                passShifts[passes] = shift;
                ++passes;
            }

    // Kept for the process like the packed entries.
    static dynamic_array<uint32_t>& placeBuffers = *new dynamic_array<uint32_t>();
    static dynamic_array<uint64_t>& keyBuffers = *new dynamic_array<uint64_t>();
    placeBuffers.resize_uninitialized(count * 2);
    keyBuffers.resize_uninitialized(count * 2);
    uint32_t* from = placeBuffers.data();
    uint32_t* to = from + count;
    uint64_t* keysFrom = keyBuffers.data();
    uint64_t* keysTo = keysFrom + count;
    uint32_t starts[kRadixMostPasses][256];
    std::memset(starts, 0, (size_t)passes * sizeof(starts[0]));
    // A byte at a time over all entries, so that its word and shift stay in registers.
    for (size_t i = 0; i < count; ++i)
        from[i] = (uint32_t)i;
    for (int p = 0; p < passes; ++p)
    {
        const int w = passWords[p];
        const int shift = passShifts[p];
        const int at = 8 * p;
        uint32_t* counts = starts[p];
        if (p == 0)
            for (size_t i = 0; i < count; ++i)
            {
                const uint64_t byte = (packed[i].words[w] >> shift) & 0xFFu;
                ++counts[byte];
                keysFrom[i] = byte;
            }
        else
            for (size_t i = 0; i < count; ++i)
            {
                const uint64_t byte = (packed[i].words[w] >> shift) & 0xFFu;
                ++counts[byte];
                keysFrom[i] |= byte << at;
            }
    }
    for (int p = 0; p < passes; ++p)
    {
        RadixCountsToStarts(starts[p]);
        uint32_t* bucket = starts[p];
        const int shift = 8 * p;
        for (size_t i = 0; i < count; ++i)
        {
            const uint64_t key = keysFrom[i];
            const uint32_t place = bucket[(key >> shift) & 0xFFu]++;
            keysTo[place] = key;
            to[place] = from[i];
        }
        std::swap(from, to);
        std::swap(keysFrom, keysTo);
    }
    return from;
}

// The words of an entry that come from its object: an object's passes are listed one after
// another, and each pass adds only its own bits (disjoint from these) in Pack.
struct ObjectWords
{
    uint64_t words[4];
};

[[gnu::always_inline]] inline ObjectWords PackObject(RenderPassSortOrder order, const RenderObjectData& o)
{
    const bool forward = order == kSortForwardOpaque || order == kSortForwardTransparent;
    const uint64_t head = Biased16(SortingLayerOf(o.sortingWord)) << 48 | Biased16(SortingOrderOf(o.sortingWord)) << 32 |
                          Biased16(o.queue) << 16;
    const uint64_t staticBatch = forward ? (~Biased32(o.staticBatchIndex) & 0xFFFFFFFFu) : Biased32(o.staticBatchIndex);
    // The material index counts only outside static batches; equal batches reach it.
    const uint64_t materialIndex = o.staticBatchIndex == 0 ? o.materialIndex : 0;
    const uint64_t batching = (uint64_t)o.lightmapIndex << 48 | staticBatch << 16 | materialIndex;
    const uint64_t nearFirst = ~FloatKey(o.distance) & 0xFFFFFFFFu;
    const uint64_t distanceOrderDescending = (uint16_t)~o.distanceSortOrder;
    ObjectWords packed{{0, 0, 0, 0}};
    switch (order)
    {
    case kSortForwardOpaque:
        packed.words[0] = head;
        packed.words[1] = batching;
        packed.words[2] = IDKey(o.shader) << 32 | IDKey(o.material);
        packed.words[3] = nearFirst << 24 | distanceOrderDescending << 8;
        break;
    case kSortVertexLitOpaque:
        packed.words[0] = head;
        packed.words[1] = batching;
        packed.words[2] = IDKey(o.material) << 32;
        packed.words[3] = nearFirst << 32 | distanceOrderDescending << 16;
        break;
    case kSortForwardTransparent:
    case kSortVertexLitTransparent:
        packed.words[0] = head;
        packed.words[1] = FloatKey(o.distance) << 32 | (uint64_t)o.distanceSortOrder << 16;
        packed.words[2] = batching;
        packed.words[3] = order == kSortForwardTransparent ? IDKey(o.shader) << 32 | IDKey(o.material)
                                                            : IDKey(o.material) << 32;
        break;
    }
    return packed;
}

// The entry's own keys, its first-pass bit and its pass, added to its object's words.
[[gnu::always_inline]] inline PackedEntry Pack(RenderPassSortOrder order, const ObjectWords& object,
                                                const RenderPassEntry& e)
{
    const bool forward = order == kSortForwardOpaque || order == kSortForwardTransparent;
    const uint32_t firstPassBit = forward ? (uint32_t)kForwardFirstPassBit : (uint32_t)kVertexFirstPassBit;
    const uint64_t notFirst = (e.flags & firstPassBit) != 0 ? 0 : 1;
    const uint64_t pass = (uint64_t)e.GetPassIndex();
    PackedEntry packed{{object.words[0], object.words[1], object.words[2], object.words[3]}, e};
    // Opaque orders take the first-pass bit right after the queue, transparent ones after the
    // distance; the forward transparent order leaves the pass to the full comparison.
    const bool opaque = order == kSortForwardOpaque || order == kSortVertexLitOpaque;
    packed.words[opaque ? 0 : 1] |= notFirst << 15;
    if (order == kSortForwardOpaque)
        packed.words[3] |= pass << 56;
    else if (order == kSortVertexLitOpaque)
        packed.words[2] |= pass << 24;
    else if (order == kSortVertexLitTransparent)
        packed.words[3] |= pass << 24;
    return packed;
}
// Packs every entry, its object's words once for the object's passes, and marks the bits that
// differ from the first entry's in any; whether the objects come in index order. One loop for
// each order, so that the order's choices are made once, not per entry.
template <RenderPassSortOrder kOrder>
void PackEntries(const RenderObjectData* objects, const RenderPassEntry* begin, size_t count, PackedEntry* packed,
                 uint64_t varies[4], bool& inIndexOrder)
{
    ObjectWords object{};
    for (size_t i = 0; i < count; ++i)
    {
        if (i == 0 || begin[i].roIndex != begin[i - 1].roIndex)
        {
            object = PackObject(kOrder, objects[begin[i].roIndex]);
            inIndexOrder = inIndexOrder && (i == 0 || begin[i].roIndex > begin[i - 1].roIndex);
        }
        packed[i] = Pack(kOrder, object, begin[i]);
        for (int w = 0; w < 4; ++w)
            varies[w] |= packed[i].words[w] ^ packed[0].words[w];
    }
}
} // namespace

void SortRenderPassEntries(RenderPassSortOrder order, const RenderObjectData* objects, RenderPassEntry* begin,
                           RenderPassEntry* end)
{
    // Kept for the process: a frame sorts without taking memory once the buffer has grown.
    static dynamic_array<PackedEntry>& packed = *new dynamic_array<PackedEntry>();
    const size_t count = (size_t)(end - begin);
    if (count < 2)
        return;
    packed.resize_uninitialized(count);
    uint64_t varies[4] = {0, 0, 0, 0};
    bool inIndexOrder = true;
    switch (order)
    {
    case kSortForwardOpaque:
        PackEntries<kSortForwardOpaque>(objects, begin, count, packed.data(), varies, inIndexOrder);
        break;
    case kSortForwardTransparent:
        PackEntries<kSortForwardTransparent>(objects, begin, count, packed.data(), varies, inIndexOrder);
        break;
    case kSortVertexLitOpaque:
        PackEntries<kSortVertexLitOpaque>(objects, begin, count, packed.data(), varies, inIndexOrder);
        break;
    case kSortVertexLitTransparent:
        PackEntries<kSortVertexLitTransparent>(objects, begin, count, packed.data(), varies, inIndexOrder);
        break;
    }
    // Pack holds every key of an order but the object index, except the forward transparent
    // order's pass: with the words equal, the index decides, or the full comparison there.
    const bool indexDecidesTies = order != kSortForwardTransparent;
    if (const uint32_t* places = indexDecidesTies ? RadixSortPacked(packed, count, varies, 4, inIndexOrder) : nullptr)
    {
        for (size_t i = 0; i < count; ++i)
            begin[i] = packed[places[i]].entry;
        return;
    }
    // A word equal in every entry decides nothing: the comparison reads only the others, moved
    // to the front.
    int used = 0;
    for (int w = 0; w < 4; ++w)
        if (varies[w] != 0)
        {
            for (size_t i = 0; i < count; ++i)
                packed[i].words[used] = packed[i].words[w];
            varies[used] = varies[w];
            ++used;
        }
    auto less = [order, objects, used, indexDecidesTies](const PackedEntry& a, const PackedEntry& b) {
        for (int w = 0; w < used; ++w)
            if (a.words[w] != b.words[w])
                return a.words[w] < b.words[w];
        if (indexDecidesTies)
            return a.entry.roIndex < b.entry.roIndex;
        return RenderPassEntryLess(order, objects, a.entry, b.entry);
    };
    std::sort(packed.begin(), packed.end(), less);
    for (size_t i = 0; i < count; ++i)
        begin[i] = packed[i].entry;
}
