#include "Runtime/Graphics/PerlinNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The reference permutation twice in a row: an index up to 511 needs no wrap.
struct PermutationTable
{
    int values[512];

    constexpr PermutationTable() : values()
    {
        constexpr int kPermutation[256] = {
            151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225,
            140, 36, 103, 30, 69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148,
            247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32,
            57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175,
            74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122,
            60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54,
            65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169,
            200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64,
            52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212,
            207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213,
            119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9,
            129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104,
            218, 246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241,
            81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157,
            184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
            222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180};
        for (int i = 0; i < 256; ++i)
            values[i] = values[i + 256] = kPermutation[i];
    }
};
constexpr PermutationTable kTable;

float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// The gradient of the hash's low four bits, dotted with (x, y, 0): the first term is x below
// 8 and y from 8, the second y below 4, x at 12 and 14 and 0 otherwise; bit 0 turns the first
// term's sign, bit 1 the second's. Picked from tables and signed by the sign bit: the hashes
// come in no order, and branches on them were mispredicted about once a call.
const uint8_t kFirstTerm[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
const uint8_t kSecondTerm[16] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2, 0, 2};

float Signed(float value, uint32_t negative)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    bits ^= negative << 31;
    std::memcpy(&value, &bits, sizeof(bits));
    return value;
}

float Grad(int hash, float x, float y)
{
    const int h = hash & 15;
    const float terms[3] = {x, y, 0.0f};
    return Signed(terms[kFirstTerm[h]], (uint32_t)h & 1u) + Signed(terms[kSecondTerm[h]], ((uint32_t)h >> 1) & 1u);
}

// The lattice cell of a coordinate of at least 0, wrapped to 0-255, and the place inside it.
// The cell is found in floating point: a coordinate of 2^31 or more has no int.
void Cell(float v, int& cell, float& fraction)
{
    const float whole = std::floor(v);
    // Below 2^31 the whole number has an int, whose low byte is the remainder fmod gives.
    cell = whole < 2147483648.0f ? (int)((uint32_t)(int64_t)whole & 255u) : (int)std::fmod(whole, 256.0f);
    fraction = std::min(v - whole, 1.0f);
}
}

float PerlinNoise2D(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.0f;
    int X, Y;
    float fx, fy;
    Cell(std::fabs(x), X, fx);
    Cell(std::fabs(y), Y, fy);
    const float u = Fade(fx);
    const float v = Fade(fy);

    const int* p = kTable.values;
    const int A = p[X] + Y, B = p[X + 1] + Y;
    const int AA = p[A], AB = p[A + 1], BA = p[B], BB = p[B + 1];

    const float low = Lerp(u, Grad(p[AA], fx, fy), Grad(p[BA], fx - 1.0f, fy));
    const float high = Lerp(u, Grad(p[AB], fx, fy - 1.0f), Grad(p[BB], fx - 1.0f, fy - 1.0f));
    return Lerp(v, low, high);
}
