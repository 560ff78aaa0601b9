#include "Runtime/Graphics/Image/PVRTCDecompression.h"

#include <algorithm>

// The decoder walks the grid block by block. For block (bx, by) it fills the pixels whose
// upper-left neighbour is that block: the block-sized area from the block's centre to the
// centres of its right and lower neighbours. Those pixels blend the same four blocks (the
// block, its right, lower and lower-right neighbours, wrapping at the grid's edges), so
// every block is unpacked once per area and no pixel is computed twice.
namespace
{
const int kBlockHeight = 4;

// A colour with 5-bit red, green and blue and 4-bit alpha.
struct BlockColor
{
    int channels[4];
};

// One block, unpacked: its two colours, its modulation word (for interpolated 2-bit
// blocks with the flag bits replaced) and how the word is read.
struct Block
{
    enum Mode
    {
        // 4 bits per pixel: two bits a pixel, weights 0 3 5 8. 2 bits per pixel: one bit
        // a pixel, weights 0 or 8.
        kDirect,
        // 4 bits per pixel only: weights 0 4 4 8, value 2 clears alpha.
        kPunchThrough,
        // 2 bits per pixel only: half the pixels stored, the others from their neighbours.
        kInterpolateBoth,
        kInterpolateHorizontal,
        kInterpolateVertical
    };
    BlockColor a;
    BlockColor b;
    uint32_t modulation;
    Mode mode;
};

const int kStandardWeights[4] = {0, 3, 5, 8};
const int kPunchThroughWeights[4] = {0, 4, 4, 8};

int Widen4To5(int v) { return (v << 1) | (v >> 3); }
int Widen3To5(int v) { return (v << 2) | (v >> 1); }

BlockColor UnpackColorA(uint32_t bits)
{
    if (bits & 0x8000)
        return {{int((bits >> 10) & 31), int((bits >> 5) & 31), Widen4To5((bits >> 1) & 15), 15}};
    return {{Widen4To5((bits >> 8) & 15), Widen4To5((bits >> 4) & 15), Widen3To5((bits >> 1) & 7),
             int((bits >> 12) & 7) << 1}};
}

BlockColor UnpackColorB(uint32_t bits)
{
    if (bits & 0x8000)
        return {{int((bits >> 10) & 31), int((bits >> 5) & 31), int(bits & 31), 15}};
    return {{Widen4To5((bits >> 8) & 15), Widen4To5((bits >> 4) & 15), Widen4To5(bits & 15), int((bits >> 12) & 7) << 1}};
}

uint32_t ReadWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

Block UnpackBlock(const uint8_t* bytes, bool twoBitsPerPixel)
{
    Block block;
    uint32_t modulation = ReadWord(bytes);
    const uint32_t color = ReadWord(bytes + 4);
    block.a = UnpackColorA(color & 0xFFFF);
    block.b = UnpackColorB(color >> 16);
    const bool modeBit = (color & 1) != 0;
    if (!twoBitsPerPixel)
        block.mode = modeBit ? Block::kPunchThrough : Block::kDirect;
    else if (!modeBit)
        block.mode = Block::kDirect;
    else
    {
        block.mode = Block::kInterpolateBoth;
        if (modulation & 1)
        {
            // The flag takes the place of the first stored value's low bit, and bit 20 that
            // of the centre value's: their high bits stand in for both.
            block.mode = (modulation & (1u << 20)) ? Block::kInterpolateVertical : Block::kInterpolateHorizontal;
            modulation = (modulation & ~(1u << 20)) | ((modulation >> 1) & (1u << 20));
        }
        modulation = (modulation & ~1u) | ((modulation >> 1) & 1u);
    }
    block.modulation = modulation;
    return block;
}

// The block index of grid cell (column, row): row bits on the even positions, column bits
// on the odd ones for as many bits as the shorter side needs, then the rest of the longer
// side's index above them.
uint32_t MortonIndex(uint32_t column, uint32_t row, uint32_t columns, uint32_t rows)
{
    const uint32_t shorter = std::min(columns, rows);
    uint32_t index = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < shorter; bit <<= 1, ++shift)
        index |= (row & bit) << shift | (column & bit) << (shift + 1);
    const uint32_t rest = (columns > rows ? column : row) >> shift;
    return index | rest << (2 * shift);
}

bool IsPowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

// The four blocks an area blends and reads its weights from: upper-left, upper-right,
// lower-left, lower-right.
struct Neighbourhood
{
    Block blocks[4];

    // The weight stored for position (x, y) of the neighbourhood (x from 0 to twice the
    // block width, y from 0 to 8): one a pixel for direct blocks, only at even x + y for
    // interpolated ones.
    int StoredWeight(int x, int y, int blockWidth) const
    {
        const Block& block = blocks[(y >= kBlockHeight) * 2 + (x >= blockWidth)];
        const int localX = x & (blockWidth - 1);
        const int localY = y & (kBlockHeight - 1);
        if (blockWidth == 8)
        {
            if (block.mode == Block::kDirect)
                return (block.modulation >> (localY * 8 + localX)) & 1 ? 8 : 0;
            return kStandardWeights[(block.modulation >> (2 * (localY * 4 + localX / 2))) & 3];
        }
        const uint32_t value = (block.modulation >> (2 * (localY * 4 + localX))) & 3;
        return block.mode == Block::kPunchThrough ? kPunchThroughWeights[value] : kStandardWeights[value];
    }

    bool PunchedThrough(int x, int y) const
    {
        const Block& block = blocks[(y >= kBlockHeight) * 2 + (x >= 4)];
        return block.mode == Block::kPunchThrough &&
               ((block.modulation >> (2 * ((y & 3) * 4 + (x & 3)))) & 3) == 2;
    }

    int Weight2(int x, int y) const
    {
        const Block& block = blocks[(y >= kBlockHeight) * 2 + (x >= 8)];
        if (block.mode == Block::kDirect || ((x ^ y) & 1) == 0)
            return StoredWeight(x, y, 8);
        const int up = StoredWeight(x, y - 1, 8), down = StoredWeight(x, y + 1, 8);
        const int left = StoredWeight(x - 1, y, 8), right = StoredWeight(x + 1, y, 8);
        switch (block.mode)
        {
        case Block::kInterpolateHorizontal:
            return (left + right + 1) / 2;
        case Block::kInterpolateVertical:
            return (up + down + 1) / 2;
        default:
            return (up + down + left + right + 2) / 4;
        }
    }
};

// Decodes the area of grid block (blockX, blockY) at one bit rate.
template <int BlockWidth>
void DecodeArea(const Neighbourhood& around, int blockX, int blockY, int paddedWidth, int paddedHeight, int width,
                int height, uint8_t* destination, size_t destinationPitch)
{
    constexpr bool kTwoBits = BlockWidth == 8;
    // The blend at (dx, dy) of corner values p, q (upper) and r, s (lower), in the scale
    // 4 x BlockWidth: 4·top + dy·(bottom - top) with top = BlockWidth·p + dx·(q - p) and
    // bottom likewise, which is start(dy) + dx·step(dy) along a row. Channels 0-3 are
    // colour A's, 4-7 colour B's.
    int p[8], q[8], r[8], s[8];
    for (int c = 0; c < 4; ++c)
    {
        p[c] = around.blocks[0].a.channels[c], p[c + 4] = around.blocks[0].b.channels[c];
        q[c] = around.blocks[1].a.channels[c], q[c + 4] = around.blocks[1].b.channels[c];
        r[c] = around.blocks[2].a.channels[c], r[c + 4] = around.blocks[2].b.channels[c];
        s[c] = around.blocks[3].a.channels[c], s[c + 4] = around.blocks[3].b.channels[c];
    }

    for (int dy = 0; dy < kBlockHeight; ++dy)
    {
        const int y = (blockY * kBlockHeight + kBlockHeight / 2 + dy) & (paddedHeight - 1);
        if (y >= height)
            continue;
        int start[8], step[8];
        for (int c = 0; c < 8; ++c)
        {
            start[c] = BlockWidth * ((kBlockHeight - dy) * p[c] + dy * r[c]);
            step[c] = (kBlockHeight - dy) * (q[c] - p[c]) + dy * (s[c] - r[c]);
        }
        uint8_t* row = destination + (size_t)y * destinationPitch;
        const int ny = dy + kBlockHeight / 2;
        for (int dx = 0; dx < BlockWidth; ++dx)
        {
            const int x = (blockX * BlockWidth + BlockWidth / 2 + dx) & (paddedWidth - 1);
            if (x >= width)
                continue;
            int colors[8];
            for (int c = 0; c < 8; ++c)
            {
                // Widened to 8 bits: 5-bit colour channels and 4-bit alpha.
                const int v = start[c] + dx * step[c];
                if ((c & 3) < 3)
                    colors[c] = kTwoBits ? (v >> 2) + (v >> 7) : (v >> 1) + (v >> 6);
                else
                    colors[c] = kTwoBits ? (v >> 1) + (v >> 5) : v + (v >> 4);
            }
            const int nx = dx + BlockWidth / 2;
            const int m = kTwoBits ? around.Weight2(nx, ny) : around.StoredWeight(nx, ny, 4);
            uint8_t* pixel = row + (size_t)x * 4;
            for (int c = 0; c < 4; ++c)
                pixel[c] = (uint8_t)((8 * colors[c] + m * (colors[c + 4] - colors[c])) >> 3);
            if (!kTwoBits && around.PunchedThrough(nx, ny))
                pixel[3] = 0;
        }
    }
}
}

size_t PVRTCImageSize(int width, int height, bool twoBitsPerPixel)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        return 0;
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    const uint64_t columns = (uint64_t)std::max(2, width / blockWidth);
    const uint64_t rows = (uint64_t)std::max(2, height / kBlockHeight);
    // Image sizes are 32-bit numbers everywhere else: a larger image could not have been
    // measured by whoever hands it over.
    const uint64_t bytes = columns * rows * 8;
    return bytes <= UINT32_MAX ? (size_t)bytes : 0;
}

bool DecompressPVRTC(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                     bool twoBitsPerPixel)
{
    if (PVRTCImageSize(width, height, twoBitsPerPixel) == 0)
        return false;
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    const uint32_t columns = (uint32_t)std::max(2, width / blockWidth);
    const uint32_t rows = (uint32_t)std::max(2, height / kBlockHeight);
    // Pixels past the destination's rows would land in the next row.
    const int writtenWidth = std::min(width, destinationWidth);
    if (writtenWidth <= 0)
        return true;
    const size_t pitch = (size_t)destinationWidth * 4;
    const int paddedWidth = (int)columns * blockWidth;
    const int paddedHeight = (int)rows * kBlockHeight;

    auto blockAt = [&](uint32_t column, uint32_t row) {
        return UnpackBlock(source + (size_t)MortonIndex(column, row, columns, rows) * 8, twoBitsPerPixel);
    };
    for (uint32_t by = 0; by < rows; ++by)
    {
        const uint32_t nextRow = (by + 1) % rows;
        // Along a row the right-hand pair of one area is the left-hand pair of the next.
        Neighbourhood around;
        around.blocks[1] = blockAt(0, by);
        around.blocks[3] = blockAt(0, nextRow);
        for (uint32_t bx = 0; bx < columns; ++bx)
        {
            const uint32_t nextColumn = (bx + 1) % columns;
            around.blocks[0] = around.blocks[1];
            around.blocks[2] = around.blocks[3];
            around.blocks[1] = blockAt(nextColumn, by);
            around.blocks[3] = blockAt(nextColumn, nextRow);
            if (twoBitsPerPixel)
                DecodeArea<8>(around, (int)bx, (int)by, paddedWidth, paddedHeight, writtenWidth, height, destination,
                              pitch);
            else
                DecodeArea<4>(around, (int)bx, (int)by, paddedWidth, paddedHeight, writtenWidth, height, destination,
                              pitch);
        }
    }
    return true;
}
