#pragma once
// How an image lies in memory: ImageDescription describes pixels somebody else owns,
// ImageBuffer owns its pixels. Row 0 is the first row in memory.

#include <cstdint>

#include "Runtime/Graphics/Image/TextureFormat.h"

// How BlitImage and ImageBuffer::Reformat resize.
enum ImageBlitMode
{
    kImageBlitCopy = 0,
    kImageBlitNearest = 1,
    kImageBlitFiltered = 2
};

struct ImageDescription
{
    TextureFormat format = kTexFormatNone;
    int32_t width = 0;
    int32_t height = 0;
    // Bytes from the start of one row to the next; may exceed width * bytes per pixel.
    int32_t rowBytes = 0;
    // Non-null only when width > 0, height > 0 and format is an image format.
    uint8_t* pixels = nullptr;

    ImageDescription() = default;
    ImageDescription(int inWidth, int inHeight, int inRowBytes, TextureFormat inFormat, void* inPixels)
    {
        Init(inWidth, inHeight, inRowBytes, inFormat, inPixels);
    }

    // Stores the four numbers; keeps pixels only when the description can hold pixels.
    void Init(int inWidth, int inHeight, int inRowBytes, TextureFormat inFormat, void* inPixels);
    int BytesPerPixel() const { return TextureFormatBytesPerPixel(format); }
    uint8_t* RowPointer(int row) const { return pixels + (intptr_t)row * rowBytes; }
};

// An image with packed rows (rowBytes = width * bytes per pixel) in memory it owns, taken
// with 16-byte alignment under "NewDelete" with MaxBytesPerPixel bytes of slack.
class ImageBuffer : public ImageDescription
{
public:
    ImageBuffer() = default;
    // Allocates only when width >= 1, height >= 1 and format is an image format.
    ImageBuffer(int inWidth, int inHeight, TextureFormat inFormat);
    ~ImageBuffer();
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    ImageBuffer(ImageBuffer&& other) noexcept;
    ImageBuffer& operator=(ImageBuffer&& other) noexcept;

    // Takes the new size and format. The old memory is kept when it is large enough (with
    // shrink: only when it is exactly as large); otherwise new memory is taken. The
    // contents are not kept either way.
    void SetDimensions(int inWidth, int inHeight, TextureFormat inFormat, bool shrink);
    // Blits source (which may be this image) into new memory of the given size and format,
    // then gives up the old memory.
    void Reformat(const ImageDescription& source, int inWidth, int inHeight, TextureFormat inFormat,
                  ImageBlitMode mode);
    // Nothing when size and format are unchanged; otherwise reformats the image from itself.
    void ReformatIfNeeded(int inWidth, int inHeight, TextureFormat inFormat, ImageBlitMode mode);

private:
    static uint8_t* AllocatePixels(int width, int height, TextureFormat format);
    void FreePixels();
};
