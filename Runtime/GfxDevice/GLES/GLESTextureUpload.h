#pragma once
// What the uploads of both OpenGL ES devices share: the checks that keep an upload inside
// the data it is given, the scratch buffer that serves all levels of one upload, the level
// conversions GL cannot do itself, and the decoding of compressed levels the GPU does not
// take. Texture data comes from files: every upload measures the bytes its walk will read
// before it reads any, and a walk that would run past the data stops with an error.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The bytes of one level (image, face or slice) of the format, in 64 bits: uncompressed
// levels of the largest sides overflow 32.
uint64_t TextureLevelBytes(int width, int height, TextureFormat format);
// The next level's side: half, never below 1.
inline int NextMipSide(int side)
{
    return side > 1 ? side >> 1 : 1;
}
// A walk needs a valid format whose levels have bytes (the container formats without a
// size rule have none) and sides of at least 1; otherwise "Format not supported: %u!" or
// the size is reported, and false.
bool CheckTextureUploadShape(int width, int height, TextureFormat format);
// More levels than the size has are not walked: a mip count from a damaged file cannot
// make a walk of billions of 1x1 levels.
int ClampMipCount(int mipCount, int width, int height, int depth);
// False, with an error naming the texture, when the walk needs more bytes than were given
// (or the data is null).
bool CheckTextureDataSize(TextureID texture, const uint8_t* data, uint64_t needed, int dataSize);
// The checks of a cubemap upload, whose walk reads each face's level chain from faceDataSize
// bytes apart: the shape, the mip count clamped (never below 0), a face size of at least 0
// and data reaching to the end of the sixth face's chain. False when the upload must not go
// on (reported).
bool CheckCubemapUploadData(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                            TextureFormat format, int& mipCount);

// sRGB internal formats are chosen for colour spaces 1 and 2.
inline bool IsSRGBColorSpace(int colorSpace)
{
    return colorSpace == 1 || colorSpace == 2;
}

// One buffer for all levels of an upload, taken at the first level that needs it (the
// largest) and grown when a later one needs more.
class TextureUploadScratch
{
public:
    TextureUploadScratch();
    // At least the bytes; zeroed when zero is set, else as the last level left it. Null when
    // the size is beyond what an upload may take (reported).
    uint8_t* Take(uint64_t bytes, bool zero);

private:
    dynamic_array<uint8_t> m_Bytes;
};

// ARGBFloat pixels (four floats, alpha first) as RGBA half floats: the order and type GL
// samples as the same colours.
void ConvertARGBFloatToRGBAHalf(const uint8_t* source, size_t pixelCount, uint8_t* destination);
// A level going to GL in its own format's GL layout: the source itself, or for the formats
// whose bytes GL would read in another order (ARGBFloat as RGBA half floats, ARGB4444 with
// alpha moved to the low nibble) the level converted into the scratch. Null when the
// scratch cannot be had.
const uint8_t* PrepareNativeLevel(const uint8_t* source, TextureFormat format, int width, int height,
                                  TextureUploadScratch& scratch);
// The bytes PrepareNativeLevel hands GL for a level.
uint64_t NativeLevelBytes(int width, int height, TextureFormat format);
// A level of one format into another uncompressed format: the image blitter, plus the
// conversions it does not make (Alpha16 to Alpha8 keeps the high byte, ARGBFloat to the byte
// formats clamps each channel); a pair nothing converts leaves the destination as it was.
void ConvertTextureLevel(const uint8_t* source, TextureFormat sourceFormat, int width, int height, uint8_t* destination,
                         TextureFormat destinationFormat);

// Compressed formats by family, as the devices name them when they decode in software.
enum CompressedFamily
{
    kCompressedFamilyNone,
    kCompressedFamilyPVRTC,
    kCompressedFamilyDXT,
    kCompressedFamilyETC1,
    kCompressedFamilyATC,
    kCompressedFamilyETC2,
    kCompressedFamilyEAC,
    kCompressedFamilyUnknown
};
CompressedFamily GetCompressedFamily(TextureFormat format);

// Decodes a width x height level into RGBA32 rows of pitch pixels (PVRTC, ETC2 and ETC1,
// whose blocks the ETC2 decoder reads alike); false when no software decoder takes the
// format (the destination is then left alone).
bool DecodeCompressedLevel(TextureFormat format, int width, int height, const uint8_t* source, int pitch,
                           int rows, uint8_t* destination);
