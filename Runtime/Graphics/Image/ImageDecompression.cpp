/*
 * Picks the software decoder by texture format and passes the image through, without looking at
 * sizes or pointers itself.
 */
#include "Runtime/Graphics/Image/ImageDecompression.h"

#include "Runtime/Graphics/Image/ETC2Decompression.h"
#include "Runtime/Graphics/Image/PVRTCDecompression.h"

bool DecompressPVRTCAndETC2(TextureFormat format, int width, int height, const uint8_t* source,
                            int destinationWidth, int destinationHeight, uint8_t* destination)
{
    switch (format)
    {
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // PVRTC can refuse an image, so its own answer is handed back.
        return DecompressPVRTC(destination, source, width, height, destinationWidth, true);
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return DecompressPVRTC(destination, source, width, height, destinationWidth, false);
    case kTexFormatETC2_RGB:
        DecompressETC2RGB(destination, source, width, height, destinationWidth, destinationHeight);
        // The ETC2 decoders return nothing, so true means that the format is handled; they also
        // return early, writing nothing, on null pointers or sizes below 1.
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

// Told apart from the other overload by the extra int ahead of the source pointer, so argument
// order decides which one a call reaches.
bool DecompressPVRTCAndETC2(TextureFormat format, int width, int height, int unused, const uint8_t* source,
                            int destinationWidth, int destinationHeight, uint8_t* destination)
{
    return DecompressPVRTCAndETC2(format, width, height, source, destinationWidth, destinationHeight, destination);
}
