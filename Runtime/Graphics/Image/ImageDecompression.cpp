#include "Runtime/Graphics/Image/ImageDecompression.h"

#include "Runtime/Graphics/Image/ETC2Decompression.h"

bool DecompressPVRTCAndETC2(TextureFormat format, int width, int height, const uint8_t* source,
                            int destinationWidth, int destinationHeight, uint8_t* destination)
{
    switch (format)
    {
    case kTexFormatETC2_RGB:
        DecompressETC2RGB(destination, source, width, height, destinationWidth, destinationHeight);
        return true;
    case kTexFormatETC2_RGBA1:
        DecompressETC2RGBA1(destination, source, width, height, destinationWidth, destinationHeight);
        return true;
    case kTexFormatETC2_RGBA8:
        DecompressETC2RGBA8(destination, source, width, height, destinationWidth, destinationHeight);
        return true;
    default:
        return false;
    }
}
