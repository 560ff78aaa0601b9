#pragma once
// Software decoding of PVRTC images (2 and 4 bits per pixel) into RGBA32, for devices that
// cannot sample them and for pixel reads. A PVRTC image is a grid of 64-bit blocks of
// 8x4 (2 bits per pixel) or 4x4 pixels (4 bits per pixel), stored in Morton order, and
// every pixel blends the colours of the four blocks around it, so the decoder works over
// the whole grid at once.

#include <cstddef>
#include <cstdint>

// The bytes of a width x height image: 8 for every block of the grid, which has at least
// two blocks each way. Equal to ComputeCompressedImageSize for the PVRTC formats. 0 for
// sizes the decoder refuses: a side that is not a positive power of two, or more bytes than
// a 32-bit image size counts.
size_t PVRTCImageSize(int width, int height, bool twoBitsPerPixel);

// Decodes a width x height image whose sides are powers of two. Sides below the two-block
// minimum decode over the padded grid (a 4x4 image at 4 bits per pixel is the top-left
// corner of an 8x8 one). Reads exactly PVRTCImageSize(width, height) bytes of source: the
// caller checks that it holds them. Writes width x height pixels, rows destinationWidth
// pixels apart, columns at or beyond destinationWidth left out. Answers false, writing
// nothing, for the sizes PVRTCImageSize refuses. Allocates nothing.
bool DecompressPVRTC(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                     bool twoBitsPerPixel);
