#include "Runtime/Graphics/Image/PixelFormat.h"

namespace
{
constexpr uint32_t kInt = kPixelFormatInteger;

// Built at compile time, so that every thread sees them complete.
constexpr PixelFormatDesc kStandardPixelFormats[kStandardPixelFormatCount] = {
    MakePixelFormat(8, 0, 0, 0xFF, 0, kInt | kPixelFormatLuminance),
    MakePixelFormat(8, 0xE0, 0x1C, 0x3, 0, kInt),
    MakePixelFormat(16, 0xF800, 0x7E0, 0x1F, 0, kInt),
    MakePixelFormat(24, 0xFF0000, 0xFF00, 0xFF, 0, kInt),
    MakePixelFormat(16, 0x7C00, 0x3E0, 0x1F, 0x8000, kInt),
    MakePixelFormat(16, 0xF00, 0xF0, 0xF, 0xF000, kInt),
    MakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, kInt),
};

constexpr PixelFormatDesc MakeAlpha8()
{
    // A luminance layout without intensity, made without Init: its flag word lacks the
    // Init bit, so it equals no layout built by Init.
    PixelFormatDesc desc;
    desc.flags = 8 | kInt | kPixelFormatLuminance;
    desc.SetMasks(0, 0, 0, 0xFF);
    return desc;
}
}

PixelFormatDesc PixelFormatForTextureFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return MakeAlpha8();
    case kTexFormatARGB4444:
        return MakePixelFormat(16, 0xF00, 0xF0, 0xF, 0xF000, kInt);
    case kTexFormatRGB24:
        return MakePixelFormat(24, 0xFF, 0xFF00, 0xFF0000, 0, kInt);
    case kTexFormatRGBA32:
        return MakePixelFormat(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, kInt);
    case kTexFormatARGB32:
        return MakePixelFormat(32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF, kInt);
    case kTexFormatARGBFloat:
        // The masks only tag the channels' order: alpha, red, green, blue.
        return MakePixelFormat(128, 2, 4, 8, 1, kPixelFormatFloatValues);
    case kTexFormatRGB565:
        return MakePixelFormat(16, 0xF800, 0x7E0, 0x1F, 0, kInt);
    case kTexFormatBGR24:
        return MakePixelFormat(24, 0xFF0000, 0xFF00, 0xFF, 0, kInt);
    case kTexFormatRGBA4444:
        return MakePixelFormat(16, 0xF000, 0xF00, 0xF0, 0xF, kInt);
    case kTexFormatBGRA32:
        return MakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, kInt);
    default:
        return PixelFormatDesc();
    }
}

const PixelFormatDesc* StandardPixelFormats()
{
    return kStandardPixelFormats;
}

int FindStandardPixelFormat(const PixelFormatDesc& desc)
{
    for (int index = 0; index < kStandardPixelFormatCount; ++index)
        if (PixelFormatsEqual(desc, kStandardPixelFormats[index]))
            return index;
    return -1;
}
