#pragma once
// The stored form of baked data, shared by the loader and the writer. Little-endian 32-bit
// words without padding, in this order:
//
//   header      magic "OCKT", version, total size in bytes, object count, gate count,
//               cell count, list entry count, 0
//   objects     user index, minimum x y z, maximum x y z                    (28 bytes each)
//   gates       user index, cell a, cell b, minimum x y z, maximum x y z    (36 bytes each)
//   cells       minimum x y z, maximum x y z, first object entry, object entry count,
//               first gate entry, gate entry count                          (40 bytes each)
//   list        entries: object indices and gate indices the cells' ranges select
//
// Version 1 is the older format: a header alone, which loads with the deprecated status.

#include <cstdint>

namespace occlusion
{
const uint32_t kTomeMagic = 0x544B434F; // "OCKT"
const uint32_t kTomeVersion = 2;
const uint32_t kTomeDeprecatedVersion = 1;

struct TomeHeader
{
    uint32_t magic;
    uint32_t version;
    uint32_t totalSize;
    uint32_t objectCount;
    uint32_t gateCount;
    uint32_t cellCount;
    uint32_t listCount;
    uint32_t reserved;
};

struct TomeBox
{
    float minimum[3];
    float maximum[3];
};

struct TomeObject
{
    uint32_t userIndex;
    TomeBox box;
};

struct TomeGate
{
    uint32_t userIndex;
    uint32_t cells[2];
    TomeBox box;
};

struct TomeCell
{
    TomeBox box;
    uint32_t firstObject;
    uint32_t objectCount;
    uint32_t firstGate;
    uint32_t gateCount;
};

static_assert(sizeof(TomeHeader) == 32 && sizeof(TomeObject) == 28 && sizeof(TomeGate) == 36 &&
                  sizeof(TomeCell) == 40,
              "the stored records have no padding");

// The size of data with these counts, in 64 bits so that no count overflows it.
inline uint64_t TomeSizeFor(uint64_t objects, uint64_t gates, uint64_t cells, uint64_t lists)
{
    return sizeof(TomeHeader) + objects * sizeof(TomeObject) + gates * sizeof(TomeGate) + cells * sizeof(TomeCell) +
           lists * sizeof(uint32_t);
}
} // namespace occlusion
