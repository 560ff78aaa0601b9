/*
 * Keeps an image's size, format and row length in step with its pixel memory. ImageBuffer frees
 * its pixels on destruction and hands them over on a move, and new memory is taken through
 * AllocatePixels, which refuses the same sizes and formats as Init.
 */
#include "Runtime/Graphics/Image/ImageDescription.h"

#include <utility>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

namespace
{
bool CanHoldPixels(int width, int height, TextureFormat format)
{
    return width > 0 && height > 0 && IsImageFormat(format);
}

// The comparison measure of SetDimensions: the rows plus one pixel.
int64_t BufferMeasure(int width, int height, TextureFormat format)
{
    // A 10x10 image with 4-byte pixels measures 404, and a 20x10 one with 2-byte pixels 402.
    // SetDimensions therefore keeps the memory between them without shrink, but replaces it with
    // shrink.
    return (int64_t)height * ComputeRowBytes(width, format) + TextureFormatBytesPerPixel(format);
}
}

void ImageDescription::Init(int inWidth, int inHeight, int inRowBytes, TextureFormat inFormat, void* inPixels)
{
    format = inFormat;
    width = inWidth;
    height = inHeight;
    rowBytes = inRowBytes;
    pixels = CanHoldPixels(inWidth, inHeight, inFormat) ? static_cast<uint8_t*>(inPixels) : nullptr;
}

ImageBuffer::ImageBuffer(int inWidth, int inHeight, TextureFormat inFormat)
{
    format = inFormat;
    width = inWidth;
    height = inHeight;
    rowBytes = ComputeRowBytes(inWidth, inFormat);
    pixels = AllocatePixels(inWidth, inHeight, inFormat);
}

ImageBuffer::~ImageBuffer()
{
    FreePixels();
}

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept : ImageDescription(other)
{
    // Without this, both destructors would free the same memory. The source keeps its size and
    // format but has no pixels.
    other.pixels = nullptr;
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept
{
    // Moving an image onto itself would otherwise free the very pixels it is to keep.
    if (this != &other)
    {
        FreePixels();
        static_cast<ImageDescription&>(*this) = other;
        other.pixels = nullptr;
    }
    return *this;
}

uint8_t* ImageBuffer::AllocatePixels(int width, int height, TextureFormat format)
{
    if (!CanHoldPixels(width, height, format))
        return nullptr;
    // Each factor is widened first so that the product is not limited to the range of an int.
    size_t size = (size_t)height * (size_t)width * (size_t)TextureFormatBytesPerPixel(format) + MaxBytesPerPixel;
    return static_cast<uint8_t*>(MallocWithLabel(size, 16, kMemNewDelete, kAllocateOptionNone, "", __LINE__));
}

void ImageBuffer::FreePixels()
{
    FreeWithLabel(pixels, kMemNewDelete);
    pixels = nullptr;
}

void ImageBuffer::SetDimensions(int inWidth, int inHeight, TextureFormat inFormat, bool shrink)
{
    // Must be taken before the fields below are overwritten, since it needs the old size and
    // format.
    int64_t oldMeasure = BufferMeasure(width, height, format);
    int64_t newMeasure = BufferMeasure(inWidth, inHeight, inFormat);
    bool keep = shrink ? oldMeasure == newMeasure : oldMeasure >= newMeasure;
    // Memory is kept only when there is memory and the new size may hold pixels: an image
    // that had none (a block format, an empty size) measures large without owning anything,
    // and an image that can hold none must not keep any.
    keep = keep && pixels != nullptr && CanHoldPixels(inWidth, inHeight, inFormat);
    format = inFormat;
    width = inWidth;
    height = inHeight;
    rowBytes = ComputeRowBytes(inWidth, inFormat);
    if (!keep)
    {
        // The old memory goes first, so the two blocks do not exist side by side.
        FreePixels();
        pixels = AllocatePixels(inWidth, inHeight, inFormat);
    }
}

void ImageBuffer::Reformat(const ImageDescription& source, int inWidth, int inHeight, TextureFormat inFormat,
                           ImageBlitMode mode)
{
    // The result is built apart because source may be this image, whose pixels must last until the
    // blit is done; the move afterwards frees them.
    ImageBuffer reformatted(inWidth, inHeight, inFormat);
    BlitImage(reformatted, source, mode);
    *this = std::move(reformatted);
}

void ImageBuffer::ReformatIfNeeded(int inWidth, int inHeight, TextureFormat inFormat, ImageBlitMode mode)
{
    // The mode plays no part here: an unchanged size and format leaves the pixels and their
    // address alone.
    if (inWidth == width && inHeight == height && inFormat == format)
        return;
    Reformat(*this, inWidth, inHeight, inFormat, mode);
}
