/*
 * Turns a flat run of bytes into arguments for the texture decoders, the pixel reads and writes
 * and the blits. Each entry point takes its small header through an InputReader, sizes its buffers
 * from that header and then fills them with the bytes that are left. Sizes may be zero or
 * negative; such an image gets an empty buffer and the call is still made, so that refusals are
 * exercised too. The outcome of the counted calls goes into the report. The seed functions write
 * the same headers byte for byte, so a change in the order of reads must be made in both places.
 */
#include "tests/fuzz/ImageHarness.h"

#include <cstring>

#include "Runtime/Graphics/Image/ETC2Decompression.h"
#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

namespace
{
// Reads the input front to back; past its end every read is 0.
class InputReader
{
public:
    // Keeps the pointer without copying, so the input must outlive the reader.
    InputReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    // -128 to 127: sizes and positions on both sides of an image.
    int Signed() { return (int8_t)Byte(); }
    // Puts the bytes together lowest first, whatever the machine: 00 00 00 3F gives 0x3F000000. If
    // the input runs out, the missing high bytes are 0.
    int32_t Int32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= (uint32_t)Byte() << (8 * i);
        return (int32_t)value;
    }
    // Takes the bits as they are, so NaN and infinities can come out; 0x3F000000 is 0.5.
    float Float()
    {
        int32_t bits = Int32();
        float value;
        memcpy(&value, &bits, 4);
        return value;
    }
    // Hands out what is left without consuming it. Byte never moves the position past the size, so
    // the subtraction cannot wrap.
    const uint8_t* Rest(size_t& count)
    {
        count = m_Size - m_Position;
        return m_Data + m_Position;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// The bytes the size rules give an image of the format, filled from the input.
std::vector<uint8_t> SizedBuffer(InputReader& input, int width, int height, TextureFormat format)
{
    // A side of zero or less gives an empty vector, which keeps such sizes away from the size
    // computation.
    std::vector<uint8_t> bytes(width > 0 && height > 0 ? ComputeCompressedImageSize(width, height, format) : 0);
    for (uint8_t& byte : bytes)
        byte = input.Byte();
    return bytes;
}

// The conditional picks the counter itself, not a copy of it, so the increment lands in the
// report.
void Count(ImageFuzzReport& report, bool done)
{
    ++(done ? report.succeeded : report.refused);
}

// Any number at all now and then, mostly the numbers in use.
TextureFormat PickFormat(InputReader& input)
{
    // Bytes below 240 wrap into 0 to 61, so 70 gives 8 and a byte under 62 stands for itself. From
    // 240 up, four more bytes are read as the format, which moves every later field along by four.
    int value = input.Byte();
    return value < 240 ? value % 62 : input.Int32();
}
}

// Makes one counted decode of a whole image and one uncounted decode of a single block, so the
// report adds up to 1.
ImageFuzzReport DecodeETC2Input(const uint8_t* data, size_t size)
{
    ImageFuzzReport report;
    InputReader input(data, size);
    static const TextureFormat kFormats[3] = {kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8};
    TextureFormat format = kFormats[input.Byte() % 3];
    int width = input.Signed(), height = input.Signed();
    // From 0 to 127 and independent of the image's size, so the destination may be smaller, larger
    // or empty.
    int destinationWidth = input.Byte() & 127, destinationHeight = input.Byte() & 127;
    // The source holds exactly what the size rules give the image: the decoder must not read
    // further.
    size_t available = 0;
    // Bytes beyond what the image needs are ignored, and a short input leaves the rest of the
    // source zero.
    const uint8_t* rest = input.Rest(available);
    std::vector<uint8_t> source(width > 0 && height > 0 ? ComputeCompressedImageSize(width, height, format) : 0);
    if (!source.empty())
        memcpy(source.data(), rest, std::min(available, source.size()));
    std::vector<uint8_t> destination((size_t)destinationWidth * destinationHeight * 4);
    Count(report, DecompressPVRTCAndETC2(format, width, height, source.data(), destinationWidth, destinationHeight,
                                         destination.data()));

    // The first eight block bytes, highest first, also go straight to the block decoder, even when
    // the image above was refused. With fewer than eight, those present end up in the low bits: 01
    // 02 gives 0x0102.
    uint64_t block = 0;
    for (size_t i = 0; i < 8 && i < available; ++i)
        block = block << 8 | rest[i];
    // Room for the 16 pixels of a 4 by 4 block: three colour bytes and one alpha byte each. The
    // block's lowest bit also chooses the decoder's last argument.
    uint8_t colors[48], alphas[16];
    DecodeETCBlock(block, colors, alphas, (block & 1) != 0);
    return report;
}

// The destination has the image's height, but its width is free, so rows can be narrower or wider
// than the image.
ImageFuzzReport DecodePVRTCInput(const uint8_t* data, size_t size)
{
    ImageFuzzReport report;
    InputReader input(data, size);
    TextureFormat format = kTexFormatPVRTC_RGB2 + input.Byte() % 4;
    // Without the high bit, a code gives a power of two from 1 to 256: 7 gives 128, and 9 wraps
    // round to 1. With it, the side runs from -8 to 119: 0x83 gives -5 and 0x90 gives 8.
    auto side = [&input] {
        int code = input.Byte();
        return code & 0x80 ? (code & 0x7F) - 8 : 1 << (code % 9);
    };
    int width = side(), height = side();
    // Zero stands for the image's own width, which may itself be zero or negative; the destination
    // is then left empty.
    int destinationWidth = input.Byte();
    if (destinationWidth == 0)
        destinationWidth = width;
    // Exactly the bytes the size rules give the image, as every caller hands over.
    size_t available = 0;
    const uint8_t* rest = input.Rest(available);
    std::vector<uint8_t> source(width > 0 && height > 0 ? ComputeCompressedImageSize(width, height, format) : 0);
    if (!source.empty())
        memcpy(source.data(), rest, std::min(available, source.size()));
    std::vector<uint8_t> destination(
        destinationWidth > 0 && height > 0 ? (size_t)destinationWidth * height * 4 : 0);
    Count(report, DecompressPVRTCAndETC2(format, width, height, source.data(), destinationWidth, height,
                                         destination.data()));
    return report;
}

// Reads a 22-byte header when both formats fit in one byte, then the pixel bytes, then the
// colours. Three results are counted: the rectangle read, the rectangle write, and whether both
// blit images got pixels.
ImageFuzzReport RunImageInput(const uint8_t* data, size_t size)
{
    ImageFuzzReport report;
    InputReader input(data, size);
    TextureFormat format = PickFormat(input);
    // The remainder keeps its sign, so sides run from -39 to 39 (-128 gives -8). Buffers stay
    // small, while the rectangle below keeps the full range and can lie partly or wholly outside
    // the image.
    int width = input.Signed() % 40, height = input.Signed() % 40;
    TextureFormat otherFormat = PickFormat(input);
    int otherWidth = input.Signed() % 40, otherHeight = input.Signed() % 40;
    int x = input.Signed(), y = input.Signed(), blockWidth = input.Signed(), blockHeight = input.Signed();
    int colorCount = input.Byte();
    ImageBlitMode mode = (ImageBlitMode)(input.Byte() % 3);
    uint32_t clearFlags = input.Byte();
    TextureWrapMode wrap = (TextureWrapMode)(input.Byte() & 1);
    float u = input.Float(), v = input.Float();

    // Rectangle reads and writes on raw pixels of the format.
    std::vector<uint8_t> pixels = SizedBuffer(input, width, height, format);
    // The count is independent of the rectangle's size, so the write can be given too few colours,
    // too many or none. Red, green and blue reach 1.275, past the usual top of 1, and alpha can be
    // any float.
    std::vector<ColorRGBAf> colors(colorCount);
    for (ColorRGBAf& color : colors)
        color = ColorRGBAf(input.Byte() / 200.0f, input.Byte() / 200.0f, input.Byte() / 200.0f, input.Float());
    // Exactly one colour per pixel of the rectangle, so a read that writes more than it was asked
    // for overruns the vector.
    size_t readCount = blockWidth > 0 && blockHeight > 0 ? (size_t)blockWidth * blockHeight : 0;
    std::vector<ColorRGBAf> read(readCount);
    Count(report, GetImagePixels(pixels.data(), width, height, format, x, y, blockWidth, blockHeight, read.data()));
    Count(report,
          SetImagePixels(pixels.data(), width, height, format, x, y, blockWidth, blockHeight, colorCount, colors.data()));
    // Single reads take any position and any u and v; their results are dropped, as only the
    // access itself matters.
    GetImagePixel(pixels.data(), width, height, format, wrap, x, y);
    GetImagePixelBilinear(pixels.data(), width, height, format, wrap, u, v);

    // Blits between two owned images of any formats and sizes.
    ImageBuffer destination(width, height, format), source(otherWidth, otherHeight, otherFormat);
    // An image may come without pixels, depending on its size and format, so this is tested before
    // the fill. The blits below are called either way.
    if (source.pixels != nullptr)
        memset(source.pixels, 0x5A, (size_t)source.rowBytes * source.height);
    BlitImage(destination, source, mode);
    BlitImageAt(destination, x, y, source);
    // The rectangle may miss the destination; clearing and flipping are still tried on whatever
    // comes back, and only the single write needs pixels.
    ImageDescription part = GetSubImage(destination, x, y, blockWidth, blockHeight);
    ClearImage(part, ColorRGBA32(1, 2, 3, 4), clearFlags);
    FlipImageY(part);
    if (part.pixels != nullptr)
        SetImagePixel(part, x, y, wrap, colors.empty() ? ColorRGBAf(1, 1, 1, 1) : colors[0]);
    // Counts whether both images got pixels, not what the blits did with them.
    Count(report, destination.pixels != nullptr && source.pixels != nullptr);
    return report;
}

// The arguments are the five header bytes in reading order, then the number of block bytes. The
// "cut" seed brings 18 of the 32 bytes that a 6 by 6 image of four 8-byte blocks takes, so its
// tail decodes from zeros.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ETC2Seeds()
{
    auto seed = [](uint8_t variant, uint8_t width, uint8_t height, uint8_t destinationWidth,
                   uint8_t destinationHeight, size_t blockBytes) {
        std::vector<uint8_t> bytes = {variant, width, height, destinationWidth, destinationHeight};
        for (size_t i = 0; i < blockBytes; ++i)
            bytes.push_back((uint8_t)(i * 37 + 11));
        return bytes;
    };
    return {{"rgb_8x8", seed(0, 8, 8, 8, 8, 32)},
            {"rgba1_6x6_cut", seed(1, 6, 6, 7, 5, 18)},
            {"rgba8_2x2", seed(2, 2, 2, 2, 2, 16)},
            {"rgba8_12x4_wide", seed(2, 12, 4, 20, 9, 48)}};
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> PVRTCSeeds()
{
    // Side codes: n gives 1 << n.
    auto seed = [](uint8_t format, uint8_t widthCode, uint8_t heightCode, uint8_t destinationWidth,
                   size_t blockBytes) {
        std::vector<uint8_t> bytes = {format, widthCode, heightCode, destinationWidth};
        for (size_t i = 0; i < blockBytes; ++i)
            bytes.push_back((uint8_t)(i * 53 + 29));
        return bytes;
    };
    // In the first, code 3 gives a side of 8 and a destination width of 0 takes the image's. The
    // "pitch" seed decodes a 64 wide image into rows of 80.
    return {{"rgb4_8x8", seed(2, 3, 3, 0, 32)},
            {"rgba4_4x4_small", seed(3, 2, 2, 4, 32)},
            {"rgb2_16x8_interpolated", seed(0, 4, 3, 0, 32)},
            {"rgba2_64x32_pitch", seed(1, 6, 5, 80, 512)},
            {"rgba4_32x128_tall", seed(3, 5, 7, 0, 2048)}};
}

// Formats must be under 62 here, or PickFormat would turn them into others.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ImageSeeds()
{
    // format, width, height, other format, width, height, x, y, block width and height,
    // colour count, mode, clear flags, wrap, u, v, then pixel and colour bytes.
    auto seed = [](uint8_t format, uint8_t width, uint8_t height, uint8_t otherFormat, uint8_t otherWidth,
                   uint8_t otherHeight, uint8_t x, uint8_t y, uint8_t blockWidth, uint8_t blockHeight,
                   uint8_t colorCount, uint8_t mode) {
        // The closing 3 and 0 are the clear flags and the wrap mode.
        std::vector<uint8_t> bytes = {format, width, height, otherFormat, otherWidth, otherHeight, x, y,
                                      blockWidth, blockHeight, colorCount, mode, 3, 0};
        // The float 0.5 with its lowest byte first, used for both u and v.
        const uint8_t half[4] = {0, 0, 0, 0x3F};
        bytes.insert(bytes.end(), half, half + 4);
        bytes.insert(bytes.end(), half, half + 4);
        for (int i = 0; i < 600; ++i)
            bytes.push_back((uint8_t)(i * 13 + 5));
        return bytes;
    };
    // Most rectangles lie inside their image with one colour per pixel: 3 by 2 with 6, 4 by 6 with
    // 24, 5 by 3 with 15. The DXT5 one has no colours, so the single write falls back to white.
    return {{"rgba32_filtered", seed(kTexFormatRGBA32, 8, 8, kTexFormatRGB565, 5, 3, 1, 2, 3, 2, 6, 2)},
            {"argb32_nearest", seed(kTexFormatARGB32, 4, 6, kTexFormatBGRA32, 9, 9, 0, 0, 4, 6, 24, 1)},
            {"alpha8_copy", seed(kTexFormatAlpha8, 7, 3, kTexFormatRGB24, 7, 3, 2, 0, 5, 3, 15, 0)},
            {"rgb565_read", seed(kTexFormatRGB565, 5, 5, kTexFormatARGB4444, 2, 8, 4, 4, 1, 1, 1, 2)},
            {"dxt5_blocks", seed(kTexFormatDXT5, 12, 12, kTexFormatRGBA4444, 4, 4, 3, 1, 8, 9, 0, 1)}};
}
