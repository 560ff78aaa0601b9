#pragma once
// Reads bytes as the stored form of a texture (Texture2D, Cubemap, Texture3D or
// SparseTexture), then uses it as the engine does: uploads on the recording device with the
// device's support for sizes that are not powers of two set as asked, mip rebuilds, blits out
// of it, settings, unloads and reloads, and the form written again and read back. The fuzz
// target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>

enum TextureStoredForm
{
    kStoredTexture2D = 0,
    kStoredCubemap = 1,
    kStoredTexture3D = 2,
    kStoredSparseTexture = 3,
    kTextureStoredFormCount = 4
};

struct TextureStoredFormReport
{
    bool outOfBounds = false;
    // The read kept pixels.
    bool hasPixels = false;
    // Uploads that reached the device.
    int uploads = 0;
    // Every upload handed the device at least the bytes its size, format and mip count need.
    bool uploadsWithinData = true;
    // The form written again read back within its bytes.
    bool rewrittenReadsBack = true;
};

TextureStoredFormReport ReadTextureStoredForm(TextureStoredForm form, int npotLevel, const uint8_t* data,
                                              size_t size);
// The first byte picks the form (its value modulo 4) and the device's support for sizes
// that are not powers of two (its value divided by 4, modulo 3); the rest is the form.
TextureStoredFormReport ReadTaggedTextureStoredForm(const uint8_t* data, size_t size);
