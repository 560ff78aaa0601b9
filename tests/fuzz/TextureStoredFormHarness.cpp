/*
 * Fills a new texture object from the given bytes, takes it through load, edit, unload and reload,
 * and judges the result from the upload calls a recording device kept. The device and the global
 * graphics capabilities are shared by all runs, so each run first sets them up again. Last, the
 * texture is written out and read into a second object, which shows whether the written form stays
 * within its own bytes.
 */
#include "tests/fuzz/TextureStoredFormHarness.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/SparseTexture.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace
{
// Indexed by TextureStoredForm, so the order must match that enum.
const ClassID kFormClasses[kTextureStoredFormCount] = {kClassTexture2D, kClassCubemap, kClassTexture3D,
                                                       kClassSparseTexture};

// The recording device, current while the harness runs; made once.
RecordingGfxDevice& HarnessDevice(int npotLevel)
{
    static RecordingGfxDevice* device = new RecordingGfxDevice();
    if (PeekGfxDevice() != device)
        SetGfxDevice(device);
    // The capabilities are refilled before the level is set, so the caller's level is the one that
    // stands. The call log is emptied too, otherwise the uploads of an earlier run would count in
    // this one.
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    gGraphicsCaps.npotTextures = npotLevel;
    device->GetCalls().Clear();
    return *device;
}

// Whether each upload the device saw was handed the bytes its own arguments call for.
bool UploadsWithinData(const GfxCallLog& calls, int& uploads)
{
    bool within = true;
    for (const GfxCall& call : calls.Calls("UploadTexture2D"))
    {
        uint64_t needed = ComputeMipChainSize((int)call.Int(4), (int)call.Int(5), (TextureFormat)call.Int(6),
                                              (int)call.Int(7));
        // The declared size must cover the mip chain, and the bytes recorded must equal that
        // declared size. The upload is counted even when the check fails.
        within = within && needed <= (uint64_t)call.Int(3) && call.ByteCount(2) == (size_t)call.Int(3);
        ++uploads;
    }
    for (const GfxCall& call : calls.Calls("UploadTextureCube"))
    {
        uint64_t face = ComputeMipChainSize((int)call.Int(4), (int)call.Int(4), (TextureFormat)call.Int(5),
                                            (int)call.Int(6));
        // Argument 3 is the size of one face and argument 2 that of all six, so with 84 bytes a
        // face the whole must be at least 504. The product is taken in 64 bits.
        within = within && face <= (uint64_t)call.Int(3) && 6 * (uint64_t)call.Int(3) <= (uint64_t)call.Int(2);
        ++uploads;
    }
    for (const GfxCall& call : calls.Calls("UploadTexture3D"))
    {
        uint64_t needed = Texture3D::ComputeDataSize((int)call.Int(7), (int)call.Int(3), (int)call.Int(4),
                                                     (int)call.Int(5), (TextureFormat)call.Int(6));
        within = within && needed <= (uint64_t)call.Int(2);
        ++uploads;
    }
    return within;
}

// What the engine does with a texture once it is loaded.
void Use(Texture& texture)
{
    texture.CheckConsistency();
    texture.AfterLoad(kAfterLoadFromDisk);
    ImageBuffer image(8, 8, kTexFormatRGBA32);
    texture.ExtractImage(image, 0);
    if (Texture2D* flat = dynamic_pptr_cast<Texture2D>(&texture))
    {
        // A texture that is not readable, or gave its pixels up while loading, has nothing to
        // rebuild mips from, so Apply is left out.
        if (flat->GetIsReadable() && flat->GetRawImageData() != nullptr)
            flat->Apply(true, false);
    }
    else if (Texture3D* volume = dynamic_pptr_cast<Texture3D>(&texture))
        volume->Apply(true);
    texture.SetFilterMode(kTexFilterTrilinear);
    texture.UnloadFromDevice(false);
    texture.ReloadToDevice();
    texture.UnloadFromDevice(true);
}

bool HasPixels(Texture& texture)
{
    if (Texture2D* flat = dynamic_pptr_cast<Texture2D>(&texture))
        return flat->GetRawImageData() != nullptr;
    if (Texture3D* volume = dynamic_pptr_cast<Texture3D>(&texture))
        return volume->GetVoxelData() != nullptr;
    return false;
}
} // namespace

TextureStoredFormReport ReadTextureStoredForm(TextureStoredForm form, int npotLevel, const uint8_t* data, size_t size)
{
    TextureStoredFormReport report;
    RecordingGfxDevice& device = HarnessDevice(npotLevel);
    ClassID classID = kFormClasses[form];
    Texture* texture = static_cast<Texture*>(CreateObjectOfClass(classID, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return report;
    report.outOfBounds = ReadStoredForm(*texture, data, size);
    // Asked before Use, because the upload there can give the pixels up.
    report.hasPixels = HasPixels(*texture);
    Use(*texture);
    report.uploadsWithinData = UploadsWithinData(device.GetCalls(), report.uploads);

    // Pixels given up at upload, or the stored form as it stands now: either way the engine
    // reads what it writes.
    ByteBuffer rewritten = WriteStream(*texture);
    Texture* copy = static_cast<Texture*>(CreateObjectOfClass(classID, 0, kMemTexture, kCreateObjectDefault));
    report.rewrittenReadsBack = !ReadStoredForm(*copy, rewritten.data(), rewritten.size());
    DeleteObject(copy);
    DeleteObject(texture);
    return report;
}

TextureStoredFormReport ReadTaggedTextureStoredForm(const uint8_t* data, size_t size)
{
    // Without a first byte, size - 1 would wrap to a huge length.
    if (size == 0)
        return TextureStoredFormReport();
    // A first byte of 9 gives form 9 % 4 = 1, the cubemap, and level 9 / 4 = 2. The form stays
    // within the class table and the level within 0 to 2.
    return ReadTextureStoredForm((TextureStoredForm)(data[0] % kTextureStoredFormCount),
                                 (data[0] / kTextureStoredFormCount) % 3, data + 1, size - 1);
}
