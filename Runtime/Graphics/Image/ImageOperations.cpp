/*
 * Works on pixels and compressed blocks in memory that the caller owns. The blit, flip and clear
 * functions check for null pixels, describe their images as blit surfaces and leave the pixel work
 * to the blitter. Sub-images and edge padding compute addresses from the row stride, while the
 * block functions treat a compressed image as rows of 4x4 blocks and convert its sides to block
 * counts first. Mip generation builds on BlitImage, making each level from the one just before it.
 */
#include "Runtime/Graphics/Image/ImageOperations.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Image/Blitter.h"

namespace
{
BlitSurface SurfaceOf(const ImageDescription& image)
{
    return MakeBlitSurface(image.width, image.height, image.rowBytes, PixelFormatForTextureFormat(image.format),
                           image.pixels);
}

// Formats not listed count as 16 bytes, so a format with 8-byte blocks has to be named here.
int BlockBytes(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    default:
        return 16;
    }
}

// Rounds up, since a partly covered block is stored whole: sides 1 to 4 give 1 and 5 gives 2. Zero
// and negative sides give 0.
int BlocksAcross(int side)
{
    return side > 0 ? (side + 3) / 4 : 0;
}

// Describes rows without padding between them, the layout GenerateMipMaps uses for each slice.
ImageDescription PackedImage(int width, int height, TextureFormat format, uint8_t* pixels)
{
    return ImageDescription(width, height, ComputeRowBytes(width, format), format, pixels);
}
}

void BlitImage(const ImageDescription& destination, const ImageDescription& source, ImageBlitMode mode)
{
    if (destination.pixels == nullptr || source.pixels == nullptr)
        return;
    // The mode is cast by number, so ImageBlitMode and BlitSurfaceMode must keep equal values for
    // equal modes.
    BlitSurfaces(SurfaceOf(destination), SurfaceOf(source), (BlitSurfaceMode)mode);
}

void BlitImageAt(const ImageDescription& destination, int x, int y, const ImageDescription& source)
{
    if (destination.pixels == nullptr || source.pixels == nullptr)
        return;
    BlitSurfaceRect(SurfaceOf(destination), x, y, SurfaceOf(source));
}

void FlipImageY(const ImageDescription& image)
{
    if (image.pixels == nullptr)
        return;
    FlipSurfaceRows(SurfaceOf(image));
}

void ClearImage(const ImageDescription& image, const ColorRGBA32& color, uint32_t flags)
{
    if (image.pixels == nullptr)
        return;
    // Packs alpha into the top byte: red 16, green 32, blue 48, alpha 255 become 0xFF102030.
    uint32_t argb = (uint32_t)color.a << 24 | (uint32_t)color.r << 16 | (uint32_t)color.g << 8 | color.b;
    ClearSurface(SurfaceOf(image), argb, flags);
}

ImageDescription GetSubImage(const ImageDescription& image, int x, int y, int width, int height)
{
    ImageDescription sub;
    sub.format = image.format;
    if (image.pixels == nullptr)
        return sub;
    int x0 = std::clamp(x, 0, image.width);
    int y0 = std::clamp(y, 0, image.height);
    // Summed in 64 bits so that a huge width cannot wrap. In an image 100 wide, x 90 with width 30
    // leaves 10, and x 150 is clamped to 100 and leaves 0.
    sub.width = (int)std::max<int64_t>(std::min<int64_t>((int64_t)x0 + width, image.width) - x0, 0);
    sub.height = (int)std::max<int64_t>(std::min<int64_t>((int64_t)y0 + height, image.height) - y0, 0);
    // The parent's stride is kept, because a step to the next row must still pass over the
    // parent's whole row.
    sub.rowBytes = image.rowBytes;
    if (sub.width > 0 && sub.height > 0 && IsImageFormat(image.format))
        sub.pixels = image.RowPointer(y0) + (size_t)x0 * image.BytesPerPixel();
    return sub;
}

void PadImageEdges(const ImageDescription& image, int validWidth, int validHeight)
{
    // At least one valid pixel is needed as the source of the fill, and the valid part must lie
    // inside the image.
    if (image.pixels == nullptr || validWidth < 1 || validHeight < 1 || validWidth > image.width ||
        validHeight > image.height)
        return;
    size_t pixelBytes = (size_t)image.BytesPerPixel();
    size_t validBytes = (size_t)validWidth * pixelBytes;
    auto fillRight = [&](uint8_t* row, const uint8_t* pixel) {
        for (int column = validWidth; column < image.width; ++column)
            memmove(row + (size_t)column * pixelBytes, pixel, pixelBytes);
    };
    for (int row = 0; row < validHeight; ++row)
    {
        uint8_t* line = image.RowPointer(row);
        // The source is the row's last valid pixel: with 2 valid columns out of 4, column 1 is
        // copied into columns 2 and 3.
        fillRight(line, line + validBytes - pixelBytes);
    }
    const uint8_t* lastValid = image.RowPointer(validHeight - 1);
    for (int row = validHeight; row < image.height; ++row)
    {
        uint8_t* line = image.RowPointer(row);
        memcpy(line, lastValid, validBytes);
        // The corner right of and below the valid part takes the bottom right valid pixel.
        fillRight(line, lastValid + validBytes - pixelBytes);
    }
}

void CopyBlockImagePadded(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill)
{
    size_t blockBytes = (size_t)BlockBytes(format);
    size_t sourceRowBytes = (size_t)BlocksAcross(sourceWidth) * blockBytes;
    size_t destinationRowBytes = (size_t)BlocksAcross(destinationWidth) * blockBytes;
    int sourceRows = BlocksAcross(sourceHeight);
    int destinationRows = BlocksAcross(destinationHeight);
    // A destination smaller than the source takes what fits rather than being overrun.
    size_t copiedBytes = std::min(sourceRowBytes, destinationRowBytes);
    int copiedRows = std::min(sourceRows, destinationRows);
    for (int row = 0; row < copiedRows; ++row)
    {
        uint8_t* line = destination + (size_t)row * destinationRowBytes;
        memcpy(line, source + (size_t)row * sourceRowBytes, copiedBytes);
        // Going from 12x12 to 16x16 with 8-byte blocks, 24 of the 32 bytes in a row are copied and
        // 8 zeroed, then the fourth block row is zeroed below. Without zeroFill those bytes keep
        // their old content.
        if (zeroFill)
            memset(line + copiedBytes, 0, destinationRowBytes - copiedBytes);
    }
    if (zeroFill && destinationRows > copiedRows)
        memset(destination + (size_t)copiedRows * destinationRowBytes, 0,
               (size_t)(destinationRows - copiedRows) * destinationRowBytes);
}

const uint8_t* ExpandDXT1Blocks(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                                int destinationWidth)
{
    int blocksAcross = BlocksAcross(sourceWidth);
    int rows = BlocksAcross(sourceHeight);
    size_t destinationRowBytes = (size_t)BlocksAcross(destinationWidth) * 16;
    for (int row = 0; row < rows; ++row)
    {
        // Each row starts from the destination's own stride, so blocks beyond a narrower source
        // are left untouched. Nothing is clipped here: the destination must be at least as wide in
        // blocks as the source.
        uint8_t* block = destination + (size_t)row * destinationRowBytes;
        for (int column = 0; column < blocksAcross; ++column, block += 16, source += 8)
        {
            // An alpha half that reads opaque as DXT5 (both end points 255) and as DXT3.
            memset(block, 0xFF, 8);
            memcpy(block + 8, source, 8);
        }
    }
    return source;
}

void GenerateMipMaps(uint8_t* pixels, int width, int height, int depth, TextureFormat format)
{
    if (pixels == nullptr || !IsImageFormat(format) || width < 1 || height < 1 || depth < 1)
        return;
    size_t pixelBytes = (size_t)TextureFormatBytesPerPixel(format);
    int levels = CalculateMipMapCount(width, height, depth);
    uint8_t* scratch = nullptr;
    if (depth >= 2)
    {
        // Sized for a slice of level 1, the largest that is filtered into it; later levels reuse
        // the same memory.
        size_t sliceBytes = (size_t)std::max(width / 2, 1) * std::max(height / 2, 1) * pixelBytes + pixelBytes;
        scratch = static_cast<uint8_t*>(
            MallocWithLabel(sliceBytes, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
    }
    uint8_t* level = pixels;
    for (int index = 1; index < levels; ++index)
    {
        int nextWidth = std::max(width / 2, 1), nextHeight = std::max(height / 2, 1), nextDepth = std::max(depth / 2, 1);
        size_t sliceBytes = (size_t)width * height * pixelBytes;
        size_t nextSliceBytes = (size_t)nextWidth * nextHeight * pixelBytes;
        // The next level starts right after all slices of this one. For 8x8 with 4 bytes per
        // pixel, level 1 starts at byte 256 and level 2 at 320, so the caller's buffer must hold
        // the whole chain.
        uint8_t* next = level + sliceBytes * depth;
        if (depth < 2)
            BlitImage(PackedImage(nextWidth, nextHeight, format, next), PackedImage(width, height, format, level),
                      kImageBlitFiltered);
        else
        {
            // Each slice is the byte average of two slices above, each filtered down.
            ImageDescription average = PackedImage(nextWidth, nextHeight, format, scratch);
            // Depth is halved rounding down, so slice 2 * slice + 1 exists for each pass. With a
            // depth of 5, slices 0 to 3 make two slices and slice 4 is not used.
            for (int slice = 0; slice < nextDepth; ++slice)
            {
                uint8_t* target = next + nextSliceBytes * slice;
                BlitImage(PackedImage(nextWidth, nextHeight, format, target),
                          PackedImage(width, height, format, level + sliceBytes * (2 * slice)), kImageBlitFiltered);
                BlitImage(average, PackedImage(width, height, format, level + sliceBytes * (2 * slice + 1)),
                          kImageBlitFiltered);
                // The sum is formed as an int, so 255 + 255 does not wrap; the shift rounds down,
                // 3 and 4 giving 3.
                for (size_t i = 0; i < nextSliceBytes; ++i)
                    target[i] = (uint8_t)((scratch[i] + target[i]) >> 1);
            }
        }
        level = next;
        width = nextWidth;
        height = nextHeight;
        depth = nextDepth;
    }
    FreeWithLabel(scratch, kMemTempAlloc);
}
