#pragma once
// Pixel layouts as the blitter sees them: bit masks over the little-endian integer of a
// pixel's bytes, with the shape of each channel worked out once.

#include <array>
#include <bit>
#include <cstdint>

#include "Runtime/Graphics/Image/TextureFormat.h"

enum : uint32_t
{
    kPixelFormatBitsMask = 0xFFFF,
    // Channels are integers; every layout the blitter converts has it.
    kPixelFormatInteger = 0x80000000u,
    // Not integer: made of 16-bit values.
    kPixelFormatHalfValues = 0x40000000u,
    // Not integer: made of 32-bit values (floating point).
    kPixelFormatFloatValues = 0x20000000u,
    // Set by PixelFormatDesc::Init.
    kPixelFormatInitialized = 0x10000000u,
    // One intensity channel, kept in the blue mask; red and green are empty.
    kPixelFormatLuminance = 0x08000000u
};

// Channel order of the widths and top bits.
enum PixelChannel
{
    kPixelChannelBlue = 0,
    kPixelChannelGreen = 1,
    kPixelChannelRed = 2,
    kPixelChannelAlpha = 3,
    kPixelChannelCount = 4
};

struct ChannelShape
{
    // Bits from the lowest to the highest set bit; 0 for an empty mask.
    uint8_t width;
    // The highest set bit; 0xFF for an empty mask.
    uint8_t topBit;
};

constexpr ChannelShape ComputeChannelShape(uint32_t mask)
{
    if (mask == 0)
        return {0, 0xFF};
    int top = 31 - std::countl_zero(mask);
    int bottom = std::countr_zero(mask);
    return {(uint8_t)(top - bottom + 1), (uint8_t)top};
}

struct PixelFormatDesc
{
    uint32_t flags = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    // Blue, green, red, alpha.
    uint8_t channelWidths[kPixelChannelCount] = {};
    uint8_t channelTopBits[kPixelChannelCount] = {};

    constexpr void Init(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                        uint32_t flagBits)
    {
        flags = (uint32_t)bitsPerPixel | flagBits | kPixelFormatInitialized;
        SetMasks(red, green, blue, alpha);
    }
    // Stores the masks and their shapes without touching the flag word.
    constexpr void SetMasks(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
    {
        redMask = red;
        greenMask = green;
        blueMask = blue;
        alphaMask = alpha;
        for (int channel = 0; channel < kPixelChannelCount; ++channel)
        {
            ChannelShape shape = ComputeChannelShape(ChannelMask(channel));
            channelWidths[channel] = shape.width;
            channelTopBits[channel] = shape.topBit;
        }
    }

    constexpr uint32_t ChannelMask(int channel) const
    {
        return channel == kPixelChannelBlue    ? blueMask
               : channel == kPixelChannelGreen ? greenMask
               : channel == kPixelChannelRed   ? redMask
                                               : alphaMask;
    }
    constexpr int BitsPerPixel() const { return (int)(flags & kPixelFormatBitsMask); }
    constexpr int BytesPerPixel() const { return BitsPerPixel() / 8; }
    constexpr bool IsInteger() const { return (flags & kPixelFormatInteger) != 0; }
    constexpr bool IsLuminance() const { return (flags & kPixelFormatLuminance) != 0; }
};

constexpr PixelFormatDesc MakePixelFormat(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue,
                                          uint32_t alpha, uint32_t flags)
{
    PixelFormatDesc desc;
    desc.Init(bitsPerPixel, red, green, blue, alpha, flags);
    return desc;
}

// The flag word and the four masks; widths and top bits are not compared.
constexpr bool PixelFormatsEqual(const PixelFormatDesc& a, const PixelFormatDesc& b)
{
    return a.flags == b.flags && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask && a.alphaMask == b.alphaMask;
}

// All fields zero for formats that are no image formats.
PixelFormatDesc PixelFormatForTextureFormat(TextureFormat format);

// The seven layouts with row routines of their own between every ordered pair (gray 8
// excepted), in this order.
enum StandardPixelFormat
{
    kStandardGray8 = 0,
    kStandardRGB332,
    kStandardRGB565,
    kStandardRGB888,
    kStandardARGB1555,
    kStandardARGB4444,
    kStandardARGB8888,
    kStandardPixelFormatCount
};

const PixelFormatDesc* StandardPixelFormats();
// The standard layout the description equals, or -1.
int FindStandardPixelFormat(const PixelFormatDesc& desc);

// Weights of the conversion into luminance: [i][0] = floor(i * 0.114), [1] = floor(i * 0.587),
// [2] = floor(i * 0.299), [3] = 0, in single precision. Complete before any thread runs.
constexpr std::array<std::array<uint8_t, 4>, 256> BuildLuminanceTable()
{
    std::array<std::array<uint8_t, 4>, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = {(uint8_t)((float)i * 0.114f), (uint8_t)((float)i * 0.587f), (uint8_t)((float)i * 0.299f), 0};
    return table;
}
inline constexpr std::array<std::array<uint8_t, 4>, 256> LuminanceTable = BuildLuminanceTable();
