#pragma once
// Reads bytes as one texture upload into an OpenGL ES device on the recorder: a byte of
// choices (device, 2D or cube, colour space, the compressed and BGRA extensions), the format,
// width, height (signed little-endian 16-bit), mip count and mip skip (signed bytes), the cube's
// face size (signed 16-bit), then the pixel data, which is the rest of the input in a buffer
// of exactly its size. Every image the device hands GL that starts inside the data must end
// inside it, and GL is told to read no byte past the data; a broken promise aborts, as a crash
// would.

#include <cstddef>
#include <cstdint>

struct GLESTextureUploadReport
{
    // Images handed to GL, and how many of them were read straight from the data.
    int images = 0;
    int imagesFromData = 0;
    // The GPU memory registered for the texture; -1 when none is.
    long long gpuBytes = -1;
};

// The input's fixed part before the pixel data.
const size_t kGLESTextureUploadHeaderSize = 10;

GLESTextureUploadReport UploadFuzzedTexture(const uint8_t* data, size_t size);
