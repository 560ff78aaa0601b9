#pragma once
// Values packed into a stream of bits, every value of a vector in the same number of bits:
// floats quantised over their range, unsigned integers, and unit quaternions in 32 bits.
// Compressed meshes and compressed rotation curves store their data so.
//
// The stream is filled least significant bit first: a value's lowest bit goes into the lowest
// free bit of the current byte and a value may run on into the next bytes, with no padding
// between values. m_Data holds (bits per value x values + 7) / 8 bytes; unused high bits of
// the last byte are 0.
//
// All three forms are stored under the type name "PackedBitVector" and differ in their
// fields: the float form "m_NumItems", "m_Range", "m_Start", "m_Data", "m_BitSize"; the
// integer form "m_NumItems", "m_Data", "m_BitSize"; the rotation form "m_NumItems", "m_Data".
// The stream aligns after "m_Data" and after "m_BitSize".
//
// A vector read from a file may claim anything. The decoders take only what its bytes hold:
// one whose items need more bits than "m_Data" has, or whose bit size is above 32, decodes to
// nothing (IsConsistent says so beforehand).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Quaternion.h"

struct PackedBitVector
{
    uint32_t m_NumItems = 0;
    // The float form's largest value minus its smallest, and its smallest.
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    dynamic_array<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    static const char* GetTypeString() { return "PackedBitVector"; }
    // The bit size is at most 32 and the data holds every item at it.
    bool IsConsistent() const;
};

// Floats, each quantised to its place between m_Start and m_Start + m_Range.
struct PackedFloatVector : PackedBitVector
{
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Unsigned integers of up to 32 bits.
struct PackedIntVector : PackedBitVector
{
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Unit quaternions in 32 bits each: 3 bits naming the component of the largest magnitude
// (bits 0-1 its index x, y, z, w; bit 2 set when it is negative), which is left out, then the
// other three in index order, 10 bits each but 9 for the one at index (left out + 1) mod 4.
struct PackedQuatVector : PackedBitVector
{
    // The data holds 4 bytes for every item.
    bool IsConsistent() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The smallest and largest of all values give m_Start and m_Range. With adjustByRange the bit
// size grows by ceil(log2(range)) (shrinks for ranges below 1, but never below 1 bit); it is
// at most 32. Each value is stored as floor((2^bits - 1) x t), t its place in the range
// clamped to 0..1 (a value that is not a number counts as 0); with a range of 0 every value
// stores 0. Items are components floats each, stride bytes apart.
void PackFloats(PackedFloatVector& vector, const float* values, int components, size_t stride, uint32_t itemCount,
                int bitSize, bool adjustByRange);
// Decodes itemCount items (-1: all the vector holds) from value firstValue on, each value q as
// q x range / (2^bits - 1) + start, components floats per item written stride bytes apart.
// Reads only what the vector holds; answers the items written (0 for an inconsistent vector).
uint32_t UnpackFloats(const PackedFloatVector& vector, float* out, int components, size_t stride, uint32_t firstValue,
                      int64_t itemCount = -1);

// The bit size is the fewest bits that hold the largest value (0 when every value is 0).
void PackIntegers(PackedIntVector& vector, const uint32_t* values, uint32_t count);
void PackIntegers(PackedIntVector& vector, const uint16_t* values, uint32_t count);
// Writes m_NumItems values (16-bit outputs keep the low 16 bits); answers the values written,
// 0 for an inconsistent vector.
uint32_t UnpackIntegers(const PackedIntVector& vector, uint32_t* out);
uint32_t UnpackIntegers(const PackedIntVector& vector, uint16_t* out);

// The component of the largest magnitude is left out: ties go to the lower index. A kept
// component c of n bits stores floor((2^n - 1) x (c + 1) / 2), the fraction clamped to 0..1.
void PackRotations(PackedQuatVector& vector, const Quaternionf* rotations, uint32_t count);
// Each kept component decodes as q / ((2^n - 1) / 2) - 1, the left-out one as the square root
// of what the others leave of 1 (0 when they leave nothing), negative when its bit says so.
// Answers the rotations written, 0 for an inconsistent vector.
uint32_t UnpackRotations(const PackedQuatVector& vector, Quaternionf* out);
