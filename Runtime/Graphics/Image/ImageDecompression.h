#pragma once
// The software decoders by texture format.

#include <cstdint>

#include "Runtime/Graphics/Image/TextureFormat.h"

// Decodes one width x height image into RGBA32 and answers true for the PVRTC formats
// (30-33) and ETC2_RGB, ETC2_RGBA1 and ETC2_RGBA8 (45-47). Every other format (the DXT
// and ETC1 formats among them) answers false and leaves the destination alone.
//
// The source must hold the bytes ComputeCompressedImageSize gives the image; no decoder
// reads further. PVRTC: the sides must be powers of two (other sizes answer false and
// write nothing), destinationWidth is the row pitch in pixels and destinationHeight is not
// used. ETC2: only pixels inside destinationWidth x destinationHeight are written.
bool DecompressPVRTCAndETC2(TextureFormat format, int width, int height, const uint8_t* source,
                            int destinationWidth, int destinationHeight, uint8_t* destination);
// The same, for callers that hand one more number before the source; it is not used.
bool DecompressPVRTCAndETC2(TextureFormat format, int width, int height, int unused, const uint8_t* source,
                            int destinationWidth, int destinationHeight, uint8_t* destination);
