/*
 * Decodes a small header and pixel data, uploads them through a real OpenGL ES 2 or 3 device on
 * the recorder, then checks the recorded images against the data's bounds. The order is strict:
 * recorder, capabilities, device, upload, and the teardown removes the texture before the device.
 * The global capabilities are filled from a cache that lasts between runs and reset at the end.
 * Input shorter than the header returns the default report.
 */
#include "tests/fuzz/GLESTextureUploadHarness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "support/GLESRecorder.h"

namespace
{
// One bit for each choice, so they combine freely; the device, cube and sRGB bits steer the calls,
// while the others add extensions to the profile.
enum Choice : uint8_t
{
    kChoiceGLES30 = 1,
    kChoiceCube = 2,
    kChoiceSRGB = 4,
    kChoiceS3TC = 8,
    kChoicePVRTC = 16,
    kChoiceETC1AndATC = 32,
    kChoiceBGRA = 64,
    kChoiceASTCAndMaxLevel = 128
};

void Require(bool promise, const char* what)
{
    if (!promise)
    {
        fprintf(stderr, "GLES texture upload promise broken: %s\n", what);
        abort();
    }
}

int16_t Read16(const uint8_t* bytes)
{
    // Little-endian, with the cast restoring the sign: bytes 0xFB 0xFF give -5, which lets inputs
    // carry negative sizes.
    return (int16_t)(bytes[0] | bytes[1] << 8);
}

GLESProfile ProfileFor(uint8_t choices)
{
    GLESProfile profile = choices & kChoiceGLES30 ? GLESProfile::GLES30() : GLESProfile::GLES20();
    // A reference into the profile, so each addition lands there; the leading space keeps names
    // apart.
    std::string& extensions = *profile.extensions;
    if (choices & kChoiceS3TC)
        extensions += " GL_EXT_texture_compression_s3tc";
    if (choices & kChoicePVRTC)
        extensions += " GL_IMG_texture_compression_pvrtc";
    if (choices & kChoiceETC1AndATC)
        extensions += " GL_OES_compressed_ETC1_RGB8_texture GL_AMD_compressed_ATC_texture";
    if (choices & kChoiceBGRA)
        extensions += " GL_EXT_texture_format_BGRA8888";
    if (choices & kChoiceASTCAndMaxLevel)
        extensions += " GL_KHR_texture_compression_astc_ldr GL_APPLE_texture_max_level";
    // Small enough that the size rule of OpenGL ES 2 drops levels of inputs that fit.
    profile.integers[GL_MAX_TEXTURE_SIZE] = 64;
    return profile;
}
} // namespace

GLESTextureUploadReport UploadFuzzedTexture(const uint8_t* input, size_t size)
{
    GLESTextureUploadReport report;
    if (size < kGLESTextureUploadHeaderSize)
        return report;
    uint8_t choices = input[0];
    // Keeps the format within 0 to 63, whatever the byte.
    TextureFormat format = input[1] & 63;
    int width = Read16(input + 2);
    int height = Read16(input + 4);
    int mipCount = (int8_t)input[6];
    int skip = (int8_t)input[7];
    int faceDataSize = Read16(input + 8);
    // The data in a buffer of exactly its size, so that a read past it is a fault.
    size_t dataSize = size - kGLESTextureUploadHeaderSize;
    // At least one byte is allocated, but empty data is passed on as a null pointer with size 0.
    std::unique_ptr<uint8_t[]> data(new uint8_t[dataSize > 0 ? dataSize : 1]);
    if (dataSize > 0)
        memcpy(data.get(), input + kGLESTextureUploadHeaderSize, dataSize);
    const uint8_t* begin = dataSize > 0 ? data.get() : nullptr;

    GLESRecorder recorder(ProfileFor(choices));
    // The capabilities depend on the implementation's choices alone: detected once for each,
    // which keeps a run to the upload itself.
    static std::map<uint8_t, GraphicsCaps> s_Detected;
    // The cube and sRGB bits do not affect the profile, so they are left out of the key: choices
    // 71 (1 + 2 + 4 + 64) share the entry of 65. Six bits remain, so the map holds at most 64
    // entries. A new bit that changes ProfileFor must stay in the key.
    uint8_t implementation = choices & ~(kChoiceCube | kChoiceSRGB);
    auto detected = s_Detected.find(implementation);
    if (detected == s_Detected.end())
    {
        // Detection starts from a fresh record, so nothing from an earlier run gets into the
        // cached copy.
        gGraphicsCaps = GraphicsCaps();
        if (choices & kChoiceGLES30)
            InitGLES30Caps(gGraphicsCaps);
        else
            InitGLES20Caps(gGraphicsCaps);
        detected = s_Detected.emplace(implementation, gGraphicsCaps).first;
    }
    gGraphicsCaps = detected->second;
    std::unique_ptr<GfxDevice> device;
    if (choices & kChoiceGLES30)
        device.reset(new GfxDeviceGLES30());
    else
        device.reset(new GfxDeviceGLES20());
    // Drops what detection and device creation recorded, leaving the upload's own calls to be
    // counted.
    recorder.Clear();

    TextureID texture = CreateTextureIDWithoutDevice();
    int colorSpace = choices & kChoiceSRGB ? 1 : 0;
    // A cube has a single side length, so the input's height and mip skip go unused here.
    if (choices & kChoiceCube)
        device->UploadTextureCube(texture, begin, (int)dataSize, faceDataSize, width, format, mipCount, 0, colorSpace);
    else
        device->UploadTexture2D(texture, kTexDim2D, begin, (int)dataSize, width, height, format, mipCount, 0, skip, 0,
                                colorSpace);
    // A second upload into the texture that now exists takes the re-upload paths.
    if (dataSize > 0 && (choices & kChoiceCube) == 0)
        device->UploadTextureSubData2D(texture, begin, (int)dataSize, 0, 0, 0, width, height, format, colorSpace);

    for (const GLESTextureUpload& upload : recorder.Uploads())
    {
        ++report.images;
        const uint8_t* source = static_cast<const uint8_t*>(upload.source);
        // Images converted into another buffer start outside the data; they count in images but
        // not in imagesFromData, and have no bound to check.
        if (source == nullptr || begin == nullptr || source < begin || source >= begin + dataSize)
            continue;
        ++report.imagesFromData;
        // The limit is what remains after the image's start: in 84 bytes of data, an image
        // starting at offset 64 may read at most 20.
        Require(upload.bytes.size() <= (size_t)(begin + dataSize - source), "GL reads no byte past the data");
    }
    GpuAllocationRecord record;
    // Looked up before the texture is deleted and unregistered below; without a record gpuBytes
    // stays -1.
    if (FindGpuMemory(texture, record))
        report.gpuBytes = (long long)record.size;
    device->DeleteTexture(texture);
    UnregisterGpuMemory(texture);
    // Destroys the device while the recorder still exists and before the global capabilities are
    // reset.
    device.reset();
    gGraphicsCaps = GraphicsCaps();
    return report;
}
