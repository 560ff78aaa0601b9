#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

#include <jerror.h>
#include <png.h>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/JPEGErrorManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

// The functions that set a jump point (ReadJPEG, ReadPNG) keep only trivially destructible
// objects of their own and read after a jump only what they set before it.

namespace
{
// White, with a red question mark: the columns (1 to 8) of the red pixels of each row, in
// memory order.
const uint8_t kPlaceholderRed[8][8] = {{4, 5}, {4, 5}, {}, {4, 5}, {5, 6}, {2, 3, 6, 7}, {2, 3, 6, 7}, {3, 4, 5, 6}};

struct PlaceholderImage
{
    uint8_t bytes[8 * 8 * 3];
    PlaceholderImage()
    {
        std::memset(bytes, 255, sizeof(bytes));
        for (int row = 0; row < 8; ++row)
            for (uint8_t column : kPlaceholderRed[row])
                if (column != 0)
                {
                    uint8_t* pixel = bytes + (row * 8 + column - 1) * 3;
                    pixel[1] = 0;
                    pixel[2] = 0;
                }
    }
};

const char* const kTooLarge = "the image is larger than a texture may be";

// What a decoder gives its caller about a refusal: a fixed text or a library's message; for
// an image larger than the device's largest texture, its size as the header declares it.
struct DecodeFailure
{
    char text[JMSG_LENGTH_MAX > 200 ? JMSG_LENGTH_MAX : 200];
    bool tooLarge = false;
    uint32_t width = 0;
    uint32_t height = 0;
    void Set(const char* reason)
    {
        std::strncpy(text, reason, sizeof(text) - 1);
        text[sizeof(text) - 1] = '\0';
    }
};

// The largest side a texture of the current device may have; without a device, the largest
// any texture may have.
uint32_t LargestTextureSide()
{
    int side = Texture2D::kMaxTextureSize;
    if (IsGfxDevicePresent())
        side = std::min(side, std::max(gGraphicsCaps.maxTextureSize, 1));
    return uint32_t(side);
}

bool FitsATexture(uint32_t width, uint32_t height)
{
    const uint32_t largest = LargestTextureSide();
    return width >= 1 && height >= 1 && width <= largest && height <= largest;
}

// A header's size the device cannot hold: refused before any pixel memory is taken.
bool RefuseIfTooLarge(uint32_t width, uint32_t height, DecodeFailure& failure)
{
    if (width <= LargestTextureSide() && height <= LargestTextureSide())
        return false;
    failure.tooLarge = true;
    failure.width = width;
    failure.height = height;
    std::snprintf(failure.text, sizeof(failure.text), "the image is %ux%u, larger than the largest texture (%u)", width,
                  height, LargestTextureSide());
    return true;
}

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// The texture in the size and format, keeping its buffer when it already has them.
bool PrepareTexture(Texture2D& texture, int width, int height, TextureFormat format, ImageDescription& image)
{
    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height || texture.GetTextureFormat() != format ||
        texture.GetRawImageData() == nullptr)
    {
        int flags = texture.HasMipMap() ? Texture2D::kMipmapMask : 0;
        if (!texture.InitTexture(width, height, format, flags, 1))
            return false;
    }
    return texture.GetWritableImage(image, 0, 0);
}

std::string SubjectOf(const Texture2D& texture)
{
    return FormatString("texture '%s'", texture.GetName());
}

// ---- JPEG -----------------------------------------------------------------------------------

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
const long kJPEGMaxWorkingMemory = 512L * 1024 * 1024;

void JPEGInitSource(j_decompress_ptr) {}

// Data that ends early ends as a complete image: an end-of-image marker follows, with the
// library's warning.
boolean JPEGFillInputBuffer(j_decompress_ptr info)
{
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void JPEGSkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    while (size_t(count) > info->src->bytes_in_buffer)
    {
        count -= long(info->src->bytes_in_buffer);
        JPEGFillInputBuffer(info);
    }
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= size_t(count);
}

void JPEGTermSource(j_decompress_ptr) {}

void JPEGMemorySource(j_decompress_ptr info, const uint8_t* bytes, size_t count)
{
    if (info->src == nullptr)
        info->src = static_cast<jpeg_source_mgr*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    jpeg_source_mgr* source = info->src;
    source->init_source = JPEGInitSource;
    source->fill_input_buffer = JPEGFillInputBuffer;
    source->skip_input_data = JPEGSkipInputData;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = JPEGTermSource;
    source->next_input_byte = bytes;
    source->bytes_in_buffer = count;
}

// Blue, green, red pixels become red, green, blue in place.
void SwapBlueAndRedScalar(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 3)
    {
        uint8_t blue = pixels[0];
        pixels[0] = pixels[2];
        pixels[2] = blue;
    }
}

#if defined(__x86_64__)
// Sixteen pixels a step: three 16-byte blocks in, three out, each output block gathered from
// the input blocks its bytes come from with one shuffle per block (bytes from other blocks
// shuffle to 0). Loads never overlap the stores before them.
struct BlueRedShuffles
{
    alignas(16) uint8_t masks[3][3][16];
    BlueRedShuffles()
    {
        for (int out = 0; out < 3; ++out)
            for (int in = 0; in < 3; ++in)
                for (int i = 0; i < 16; ++i)
                {
                    int target = out * 16 + i;
                    int source = target / 3 * 3 + 2 - target % 3;
                    masks[out][in][i] = source / 16 == in ? uint8_t(source % 16) : 0x80;
                }
    }
};

__attribute__((target("ssse3"))) void SwapBlueAndRedSSSE3(uint8_t* pixels, size_t count)
{
    static const BlueRedShuffles shuffles;
    __m128i masks[3][3];
    for (int out = 0; out < 3; ++out)
        for (int in = 0; in < 3; ++in)
            masks[out][in] = _mm_load_si128(reinterpret_cast<const __m128i*>(shuffles.masks[out][in]));
    for (; count >= 16; count -= 16, pixels += 48)
    {
        __m128i* blocks = reinterpret_cast<__m128i*>(pixels);
        const __m128i a = _mm_loadu_si128(blocks), b = _mm_loadu_si128(blocks + 1), c = _mm_loadu_si128(blocks + 2);
        _mm_storeu_si128(blocks, _mm_or_si128(_mm_shuffle_epi8(a, masks[0][0]), _mm_shuffle_epi8(b, masks[0][1])));
        _mm_storeu_si128(blocks + 1, _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, masks[1][0]),
                                                               _mm_shuffle_epi8(b, masks[1][1])),
                                                  _mm_shuffle_epi8(c, masks[1][2])));
        _mm_storeu_si128(blocks + 2, _mm_or_si128(_mm_shuffle_epi8(b, masks[2][1]), _mm_shuffle_epi8(c, masks[2][2])));
    }
    SwapBlueAndRedScalar(pixels, count);
}
#endif

void SwapBlueAndRed(uint8_t* pixels, size_t count)
{
#if defined(__x86_64__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
    {
        SwapBlueAndRedSSSE3(pixels, count);
        return;
    }
#endif
    SwapBlueAndRedScalar(pixels, count);
}

bool ReadJPEG(Texture2D& texture, const uint8_t* bytes, size_t count, const char* subject, DecodeFailure& failure)
{
    jpeg_decompress_struct info;
    JPEGErrorManager errors;
    info.err = InitJPEGErrorManager(errors, subject);
    if (setjmp(errors.jump))
    {
        failure.Set(errors.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The library's working memory (a progressive image keeps all its coefficients) is
    // bounded: a small file declaring a huge image fails instead of taking what it asks for.
    info.mem->max_memory_to_use = kJPEGMaxWorkingMemory;
    JPEGMemorySource(&info, bytes, count);
    jpeg_read_header(&info, TRUE);
    // Three bytes a pixel come out blue, green, red; grey stays one byte.
    if (info.out_color_space != JCS_GRAYSCALE)
        info.out_color_space = JCS_EXT_BGR;
    if (RefuseIfTooLarge(info.image_width, info.image_height, failure) ||
        !FitsATexture(info.image_width, info.image_height))
    {
        if (!failure.tooLarge)
            failure.Set(kTooLarge);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    const uint32_t width = info.output_width;
    const uint32_t height = info.output_height;
    ImageDescription image;
    if (components != 1 && components != 3)
        failure.Set("the JPEG has neither one nor three colour components");
    else if (!FitsATexture(width, height))
        failure.Set(kTooLarge);
    else if (!PrepareTexture(texture, int(width), int(height), kTexFormatRGB24, image))
        failure.Set("the texture could not take the image's size");
    else
        failure.text[0] = '\0';
    if (failure.text[0] != '\0')
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Colour scanlines are read straight into the image's rows (packed, one after the other),
    // then put in red, green, blue order in one pass; grey ones go through a scanline of their
    // own.
    JSAMPARRAY scanline = components == 1 ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                                       JPOOL_IMAGE, JDIMENSION(width), 1)
                                          : nullptr;
    while (info.output_scanline < height)
    {
        uint8_t* destination = image.RowPointer(int(height - 1 - info.output_scanline));
        // The source never suspends, so a scanline always comes; should none come, the
        // library's finish refuses the image instead of this loop running on.
        JSAMPROW row = components == 3 ? destination : scanline[0];
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (components == 3)
            continue;
        const uint8_t* source = scanline[0];
        for (uint32_t x = 0; x < width; ++x, destination += 3)
            destination[0] = destination[1] = destination[2] = source[x];
    }
    if (components == 3)
        SwapBlueAndRed(image.pixels, size_t(width) * height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// ---- PNG ------------------------------------------------------------------------------------

// RGBA pixels become ARGB in place: each pixel, read as a little-endian word, turns left by
// a byte (a loop the compiler vectorises).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are turned as little-endian words");
void MoveAlphaToFront(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 4)
    {
        uint32_t pixel;
        std::memcpy(&pixel, pixels, 4);
        pixel = pixel << 8 | pixel >> 24;
        std::memcpy(pixels, &pixel, 4);
    }
}

struct PNGCursor
{
    const uint8_t* bytes;
    size_t left;
};

void PNGRead(png_structp png, png_bytep into, size_t count)
{
    auto* cursor = static_cast<PNGCursor*>(png_get_io_ptr(png));
    if (count > cursor->left)
        png_error(png, "the PNG data ends before the image does");
    std::memcpy(into, cursor->bytes, count);
    cursor->bytes += count;
    cursor->left -= count;
}

void PNGIgnoreWarning(png_structp, png_const_charp) {}

void PNGError(png_structp png, png_const_charp message)
{
    static_cast<DecodeFailure*>(png_get_error_ptr(png))->Set(message);
    png_longjmp(png, 1);
}

bool ReadPNG(Texture2D& texture, const uint8_t* bytes, size_t count, DecodeFailure& failure)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, PNGError, PNGIgnoreWarning);
    if (png == nullptr)
    {
        failure.Set("libpng could not start reading");
        return false;
    }
    png_infop pngInfo = png_create_info_struct(png);
    // Kept outside the jump: freed whichever way the decode ends.
    png_bytep* volatile rows = nullptr;
    if (pngInfo == nullptr || setjmp(png_jmpbuf(png)))
    {
        delete[] rows;
        png_destroy_read_struct(&png, pngInfo != nullptr ? &pngInfo : nullptr, nullptr);
        return false;
    }
    PNGCursor cursor = {bytes, count};
    png_set_read_fn(png, &cursor, PNGRead);
    // Larger images could never become a texture: refused before their rows are read.
    png_set_user_limits(png, LargestTextureSide(), LargestTextureSide());
    png_read_info(png, pngInfo);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, pngInfo, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);

    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, pngInfo, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Alpha goes to the front (ARGB) after the rows are read, in one pass over the image:
    // libpng's own swap is a byte loop in its row pipeline. A filler goes in front already.
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, pngInfo, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    png_set_interlace_handling(png);
    png_read_update_info(png, pngInfo);

    ImageDescription image;
    if (!FitsATexture(width, height))
        png_error(png, kTooLarge);
    if (png_get_rowbytes(png, pngInfo) != size_t(width) * 4)
        png_error(png, "the PNG's rows do not become four bytes a pixel");
    if (!PrepareTexture(texture, int(width), int(height), kTexFormatARGB32, image))
        png_error(png, "the texture could not take the image's size");
    rows = new png_bytep[height];
    for (png_uint_32 row = 0; row < height; ++row)
        rows[row] = image.RowPointer(int(height - 1 - row));
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    if ((png_get_color_type(png, pngInfo) & PNG_COLOR_MASK_ALPHA) != 0)
        MoveAlphaToFront(image.pixels, size_t(width) * height);
    delete[] rows;
    png_destroy_read_struct(&png, &pngInfo, nullptr);
    return true;
}

void Report(std::string* failure, const DecodeFailure& reason)
{
    if (failure != nullptr)
        *failure = reason.text;
}

bool HasPNGSignature(const uint8_t* bytes, size_t count)
{
    return bytes != nullptr && count >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}
} // namespace

const uint8_t* GetPlaceholderImage()
{
    static const PlaceholderImage image;
    return image.bytes;
}

namespace
{
bool DecodeJPEG(Texture2D& texture, const uint8_t* bytes, size_t count, DecodeFailure& reason)
{
    reason.text[0] = '\0';
    if (bytes == nullptr || count == 0)
    {
        reason.Set("there are no bytes");
        return false;
    }
    const std::string subject = SubjectOf(texture);
    return ReadJPEG(texture, bytes, count, subject.c_str(), reason);
}

bool DecodePNG(Texture2D& texture, const uint8_t* bytes, size_t count, DecodeFailure& reason)
{
    reason.text[0] = '\0';
    // Without the whole signature libpng is not called at all.
    if (!HasPNGSignature(bytes, count))
    {
        reason.Set("the bytes do not begin with the PNG signature");
        return false;
    }
    // The size is read from the header chunk, which must come first, before libpng takes
    // anything, so that the refusal can name it.
    if (count >= 24 && std::memcmp(bytes + 12, "IHDR", 4) == 0 &&
        RefuseIfTooLarge(ReadBigEndian32(bytes + 16), ReadBigEndian32(bytes + 20), reason))
        return false;
    return ReadPNG(texture, bytes, count, reason);
}
} // namespace

bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t count, std::string* failure)
{
    DecodeFailure reason;
    bool decoded = DecodeJPEG(texture, bytes, count, reason);
    if (!decoded)
        Report(failure, reason);
    return decoded;
}

bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t count, std::string* failure)
{
    DecodeFailure reason;
    bool decoded = DecodePNG(texture, bytes, count, reason);
    if (!decoded)
        Report(failure, reason);
    return decoded;
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t count, bool compress,
                          bool markNonReadable)
{
    DecodeFailure jpegFailure, pngFailure;
    bool decoded = DecodeJPEG(texture, bytes, count, jpegFailure) || DecodePNG(texture, bytes, count, pngFailure);
    const DecodeFailure& failure = HasPNGSignature(bytes, count) ? pngFailure : jpegFailure;
    if (!decoded && failure.tooLarge)
    {
        // Refused from its header alone: the texture keeps what it had.
        WarningString(FormatString("LoadImage: the image given to texture '%s' is %ux%u, larger than the largest "
                                   "texture the device holds (%u); the texture is left as it was",
                                   texture.GetName(), failure.width, failure.height, LargestTextureSide())
                          .c_str());
        return false;
    }
    if (!decoded)
    {
        if (count > 0)
            WarningString(FormatString("LoadImage: the %zu bytes given to texture '%s' are not a PNG or JPEG image that "
                                       "can be read (%s); it shows the placeholder image instead",
                                       count, texture.GetName(), failure.text)
                              .c_str());
        ImageDescription image;
        if (texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1) && texture.GetWritableImage(image, 0, 0))
            for (int row = 0; row < 8; ++row)
                std::memcpy(image.RowPointer(row), GetPlaceholderImage() + row * 8 * 3, 8 * 3);
    }
    if (markNonReadable)
        texture.GiveUpReadability();
    texture.RebuildMipsAndUpload();
    // The placeholder is no image of the caller's, and a texture asked for compressed holds
    // its image uncompressed: neither is what the caller asked for.
    return decoded && !compress;
}
