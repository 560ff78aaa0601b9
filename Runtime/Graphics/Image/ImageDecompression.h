#pragma once
// The software decoders by texture format.

#include <cstdint>

#include "Runtime/Graphics/Image/TextureFormat.h"

// Decodes one image of ETC2_RGB, ETC2_RGBA1 or ETC2_RGBA8 into RGBA32 with rows of
// destinationWidth pixels and answers true. Every other format (the DXT, ETC1 and, until
// their decoder exists, the PVRTC formats) answers false and leaves the destination alone.
bool DecompressPVRTCAndETC2(TextureFormat format, int width, int height, const uint8_t* source,
                            int destinationWidth, int destinationHeight, uint8_t* destination);
