#pragma once
// Software decoding of the three ETC2 texture formats into RGBA32, for devices that cannot
// sample them. Blocks are 4x4 pixels in row-major block order; each 8-byte half of a block
// is one big-endian 64-bit value.

#include <cstdint>

// Sixteen RGB triples row by row (red, green, blue); with punchThrough also sixteen alpha
// bytes, the opaque flag in place of the differential bit.
void DecodeETCBlock(uint64_t block, uint8_t* colorOut, uint8_t* alphaOut, bool punchThrough);

// Each decodes the blocks of a width x height image into a destination of
// destinationWidth x destinationHeight pixels (rows of destinationWidth * 4 bytes). Only the
// bytes ComputeCompressedImageSize gives for the image are read: a block that does not lie
// wholly within them (the 6x6 level that counts 18 bytes has four blocks of 8) is not
// decoded and its pixels are not written. Pixels beyond the destination are dropped;
// destination pixels no block covers are not written.
void DecompressETC2RGB(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                       int destinationHeight);
void DecompressETC2RGBA1(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight);
void DecompressETC2RGBA8(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight);
