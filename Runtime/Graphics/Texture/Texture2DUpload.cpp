// Texture2D's way to the device: the images padded to the sizes the device takes, the
// upload of the main and the unscaled device texture, blits out of the texture's images,
// and the queue of textures read on the loading thread.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace
{
// The bytes a 4x4-block copy of a compressed image of the size reads or writes.
uint32_t BlockCopySize(int width, int height, TextureFormat format)
{
    // The block formats of 8 bytes; all others are copied in 16-byte blocks.
    bool eightByteBlocks = format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 || format == kTexFormatATC_RGB4 ||
                           format == kTexFormatEAC_R || format == kTexFormatEAC_R_SIGNED ||
                           format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1;
    // Partial blocks count as whole ones: a 5x5 DXT1 image gives 2 * 2 * 8 = 32 bytes, and a 1x1
    // image still takes one block.
    uint32_t across = (uint32_t)(width + 3) / 4;
    uint32_t down = (uint32_t)(height + 3) / 4;
    return across * down * (eightByteBlocks ? 8u : 16u);
}

// The queue of textures read on the loading thread, and the batch the main thread is
// working through: a texture destroyed meanwhile takes itself off both.
struct PendingUploads
{
    // Guards both members below and the m_PendingUpload flag of the textures; hold it before
    // touching any of the three.
    Mutex lock;
    dynamic_array<Texture2D*> queued{kMemTexture};
    // Points at the local batch of ProcessPendingTextureUploads while that runs, and is null
    // otherwise.
    dynamic_array<Texture2D*>* uploading = nullptr;
};

PendingUploads& GetPendingUploads()
{
    // Created at first use and not destroyed, so a texture that goes away late in the process's
    // exit still finds the lock and the queue.
    static PendingUploads* pending = new PendingUploads();
    return *pending;
}
} // namespace

// Copying this record copies the pointer, not the pixels. Of two copies just one may keep owned
// set, or ReleaseUploadImages would free the same memory twice.
struct Texture2D::UploadImage
{
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    TextureFormat format = kTexFormatNone;
    // One image with its mip chain.
    uint32_t imageSize = 0;
    // Memory of its own (not the texture's buffer).
    bool owned = false;
};

bool Texture2D::AllocateUploadImage(UploadImage& image, TextureFormat format)
{
    // The sides are padded by the texture's own format, not by the one asked for. The decoded
    // RGBA32 image and the compressed one thus come out the same size, and PrepareUploadImages can
    // walk the levels of both with one width and height.
    image.width = GetPaddedTextureSize(m_Width, m_MipMap, m_TextureFormat);
    image.height = GetPaddedTextureSize(m_Height, m_MipMap, m_TextureFormat);
    image.format = format;
    image.imageSize = m_MipMap ? ComputeFullMipChainSize(image.width, image.height, format)
                               : ComputeCompressedImageSize(image.width, image.height, format);
    // The images lie one after another, imageSize bytes apart, with a pixel's worth of slack after
    // the last.
    size_t bytes = (size_t)image.imageSize * (size_t)std::max(m_ImageCount, 1) + MaxBytesPerPixel;
    image.pixels = (uint8_t*)MallocWithLabel(bytes, 32, kMemTexture, 1, "", __LINE__);
    image.owned = true;
    if (image.pixels == nullptr)
        return false;
    // Levels that no blit or decoder fills go up black rather than as whatever the memory held.
    memset(image.pixels, 0, bytes);
    return true;
}

// If the sizes can go up as they are, both results point straight at m_ImageData. Otherwise main
// gets the picture stretched to the padded size, decoded to RGBA32 if it was compressed, while
// unscaled keeps it at its own size and format with the rest padded. A failed allocation returns
// early and leaves a null pixels pointer, which UploadTexture tests for.
void Texture2D::PrepareUploadImages(UploadImage& main, UploadImage& unscaled)
{
    if (m_TextureDimension == 1)
        m_TextureDimension = 2;

    // Whole blocks are required even where sides other than powers of two are allowed: with blocks
    // of 4, a side of 6 leaves 6 % 4 = 2 and takes the padded path.
    int block = GetTextureFormatBlockSize(m_TextureFormat);
    if (m_Width % block == 0 && m_Height % block == 0 && (m_PowerOfTwo || IsNPOTAllowed()))
    {
        main.pixels = m_ImageData;
        main.width = m_Width;
        main.height = m_Height;
        main.format = m_TextureFormat;
        main.imageSize = (uint32_t)m_CompleteImageSize;
        // Both share the texture's buffer with owned unset, so ReleaseUploadImages does not free
        // it through either of them.
        unscaled = main;
        m_TexelSizeX = 1.0f / (float)m_Width;
        m_TexelSizeY = 1.0f / (float)m_Height;
        return;
    }

    bool compressed = IsCompressedTextureFormat(m_TextureFormat);
    bool lightmap = m_LightmapFormat == 6;
    if (!lightmap && !AllocateUploadImage(main, compressed ? kTexFormatRGBA32 : m_TextureFormat))
        return;
    if (!AllocateUploadImage(unscaled, m_TextureFormat))
        return;

    int mipCount = CountMipmaps();
    for (int image = 0; image < m_ImageCount; ++image)
        for (int level = 0; level < mipCount; ++level)
        {
            int width = std::max(unscaled.width >> level, 1);
            int height = std::max(unscaled.height >> level, 1);
            if (!lightmap)
            {
                // The offset skips the whole images before this one, then the levels before this
                // one within the image.
                uint8_t* pixels = main.pixels + (size_t)image * main.imageSize +
                                  ComputeMipChainSize(main.width, main.height, main.format, level);
                BlitToImage(ImageDescription(width, height, ComputeRowBytes(width, main.format), main.format, pixels),
                            true, image);
            }
            uint8_t* pixels = unscaled.pixels + (size_t)image * unscaled.imageSize +
                              ComputeMipChainSize(unscaled.width, unscaled.height, unscaled.format, level);
            // Compressed blocks are copied without decoding, because unscaled keeps the texture's
            // own format.
            if (compressed)
                CopyCompressedMip(pixels, width, height, ComputeCompressedImageSize(width, height, unscaled.format),
                                  image);
            else
                BlitToImage(ImageDescription(width, height, ComputeRowBytes(width, unscaled.format), unscaled.format,
                                             pixels),
                            false, image);
        }

    if (lightmap)
    {
        // The padded unscaled image goes up as the only texture.
        main = unscaled;
        // The padded buffer now belongs to main, so this record is cleared to drop the second
        // owner. Pointing it at m_ImageData keeps it non-null for UploadTexture's check, though it
        // is not uploaded for this lightmap format.
        unscaled = UploadImage();
        unscaled.pixels = m_ImageData;
        unscaled.width = m_Width;
        unscaled.height = m_Height;
        unscaled.format = m_TextureFormat;
        unscaled.imageSize = (uint32_t)m_CompleteImageSize;
    }
}

void Texture2D::ReleaseUploadImages(UploadImage& main, UploadImage& unscaled)
{
    for (UploadImage* image : {&main, &unscaled})
        if (image->owned)
        {
            FreeWithLabel(image->pixels, kMemTexture);
            image->pixels = nullptr;
            image->owned = false;
        }
    // This comes last because the direct path hands m_ImageData itself to the device calls, which
    // must be done with it first.
    ReleaseImageDataIfNotReadable();
}

void Texture2D::UploadTexture(bool fullUpload)
{
    if (m_ImageData == nullptr)
    {
        ReportError("No Texture memory available to upload");
        return;
    }
    // Zero sides must stop here, before PrepareUploadImages divides by them for the texel size.
    if (m_Width == 0 || m_Height == 0)
        return;

    UploadImage main, unscaled;
    PrepareUploadImages(main, unscaled);
    if (main.pixels == nullptr || unscaled.pixels == nullptr)
    {
        ReportError("No Texture memory available to upload");
        ReleaseUploadImages(main, unscaled);
        return;
    }
    if (m_LightmapFormat == 6)
    {
        // The padded image is the one on the device here, so the texel size follows it: a padded
        // width of 128 gives 1/128, whatever m_Width is.
        m_GLWidth = main.width;
        m_GLHeight = main.height;
        m_TexelSizeX = 1.0f / (float)m_GLWidth;
        m_TexelSizeY = 1.0f / (float)m_GLHeight;
    }

    int mipCount = CountMipmaps();
    // At least the last level remains: with 2 levels, a skip of 3 becomes 1.
    int mipSkip = std::min(GetTextureMipSkip(), mipCount - 1);
    int colorSpace = GetColorSpaceForDevice();
    uint32_t passToDevice = (m_InitFlags & kPassToDeviceMask) != 0 ? 2u : 0u;
    GfxDevice* device = GetTextureDevice();

    // Bit 0 is set for a full upload and for the first one, whatever the caller asked; bit 1
    // passes the init flag on.
    uint32_t flags = (fullUpload || !m_TextureUploaded ? 1u : 0u) | passToDevice;
    if (device != nullptr)
        device->UploadTexture2D(m_TexID, (TextureDimension)GetDimension(), main.pixels, (int)main.imageSize,
                                main.width, main.height, main.format, mipCount, flags, mipSkip, m_LightmapFormat,
                                colorSpace);
    ApplySettingsTo(m_TexID);
    m_TextureUploaded = true;

    if (!(m_Width == m_GLWidth && m_Height == m_GLHeight) && m_LightmapFormat != 6)
    {
        // The second device texture has a history of its own, so bit 0 is worked out again from
        // its own flag. That must happen before the flag is set below, or the first upload would
        // lose the bit.
        flags = (fullUpload || !m_UnscaledTextureUploaded ? 1u : 0u) | passToDevice;
        m_UnscaledTextureUploaded = true;
        if (device != nullptr)
            device->UploadTexture2D(GetTextureID(), (TextureDimension)GetDimension(), unscaled.pixels,
                                    (int)unscaled.imageSize, unscaled.width, unscaled.height, unscaled.format,
                                    mipCount, flags, mipSkip, m_LightmapFormat, colorSpace);
        ApplySettingsTo(GetTextureID());
    }
    ReleaseUploadImages(main, unscaled);
}

bool Texture2D::BlitToImage(const ImageDescription& destination, bool scaled, int imageIndex)
{
    if (m_ImageData == nullptr)
    {
        ReportError("Texture is not accessible.");
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount || !HasPixelArea())
        return false;
    // The choice is limited to levels the data holds; without mip levels it is level 0.
    int level = std::min(ChooseSourceMipLevel(m_Width, m_Height, destination.width, destination.height),
                         m_MipMap ? CountDataMipmaps() - 1 : 0);
    int width = std::max(m_Width >> level, 1);
    int height = std::max(m_Height >> level, 1);
    uint8_t* pixels = m_ImageData + (size_t)imageIndex * m_CompleteImageSize +
                      ComputeMipChainSize(m_Width, m_Height, m_TextureFormat, level);

    // Declared outside the branch because source points into these pixels until the blits below
    // are done.
    ImageBuffer decoded;
    ImageDescription source;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        // Decoding works in whole 4x4 blocks: a 5x2 level is decoded into 8x4, and its 5x2 corner
        // becomes the source.
        int decodedWidth = (width + 3) / 4 * 4;
        int decodedHeight = (height + 3) / 4 * 4;
        decoded = ImageBuffer(decodedWidth, decodedHeight, kTexFormatRGBA32);
        if (decoded.pixels == nullptr ||
            !DecompressPVRTCAndETC2(m_TextureFormat, width, height, pixels, decodedWidth, decodedHeight, decoded.pixels))
            return false;
        source = GetSubImage(decoded, 0, 0, width, height);
    }
    else
        source = ImageDescription(width, height, ComputeRowBytes(width, m_TextureFormat), m_TextureFormat, pixels);

    if (scaled)
        BlitImage(destination, source, kImageBlitFiltered);
    else
    {
        // The level keeps its size here, so a width of 5 in a destination of 8 leaves columns 5 to
        // 7 to the padding, which needs the copied pixels in place first.
        BlitImage(destination, source, kImageBlitCopy);
        PadImageEdges(destination, width, height);
    }
    return true;
}

// Unlike BlitToImage, this does not check imageIndex; PrepareUploadImages keeps it below
// m_ImageCount. destinationSize must be the bytes the destination level really has, since the
// scratch path clears and copies by it.
void Texture2D::CopyCompressedMip(uint8_t* destination, int destinationWidth, int destinationHeight,
                                  uint32_t destinationSize, int imageIndex)
{
    if (m_ImageData == nullptr)
    {
        ReportError("Texture data can not be accessed");
        return;
    }
    int level = std::min(ChooseSourceMipLevel(m_Width, m_Height, destinationWidth, destinationHeight),
                         m_MipMap ? CountDataMipmaps() - 1 : 0);
    int width = std::max(m_Width >> level, 1);
    int height = std::max(m_Height >> level, 1);
    const uint8_t* source = m_ImageData + (size_t)imageIndex * m_CompleteImageSize +
                            ComputeMipChainSize(m_Width, m_Height, m_TextureFormat, level);

    // A level is stored in the size its format's rules give, which for some formats and
    // small sides is less than whole 4x4 blocks: the blocks then go through a scratch copy,
    // so that neither the level nor the destination is read or written past its size.
    uint32_t sourceSize = ComputeCompressedImageSize(width, height, m_TextureFormat);
    uint32_t sourceBlocks = BlockCopySize(width, height, m_TextureFormat);
    uint32_t destinationBlocks = BlockCopySize(destinationWidth, destinationHeight, m_TextureFormat);
    if (sourceSize >= sourceBlocks && destinationSize >= destinationBlocks)
    {
        CopyBlockImagePadded(m_TextureFormat, source, width, height, destination, destinationWidth,
                             destinationHeight, true);
        return;
    }
    dynamic_array<uint8_t> from(kMemTempAlloc), to(kMemTempAlloc);
    // Zeros stand in for blocks that the level does not store, so the copy below reads defined
    // bytes.
    from.resize_initialized(sourceBlocks, 0);
    to.resize_initialized(destinationBlocks, 0);
    memcpy(from.data(), source, std::min(sourceSize, sourceBlocks));
    CopyBlockImagePadded(m_TextureFormat, from.data(), width, height, to.data(), destinationWidth, destinationHeight,
                         true);
    // Clearing first covers a destination larger than the copied blocks; the minimum in the next
    // copy covers a smaller one.
    memset(destination, 0, destinationSize);
    memcpy(destination, to.data(), std::min(destinationSize, destinationBlocks));
}

// ---- Queued uploads ------------------------------------------------------------------------------

void Texture2D::AfterLoadThreaded()
{
    PendingUploads& pending = GetPendingUploads();
    {
        MutexAutoLock lock(pending.lock);
        // The flag keeps a texture that is loaded again before its upload from standing in the
        // queue twice.
        if (!m_PendingUpload)
        {
            pending.queued.push_back(this);
            m_PendingUpload = true;
        }
    }
    // The pause lies outside the lock's scope, so the main thread can take the queue meanwhile.
    Thread::Sleep(0.001);
}

void Texture2D::RemoveFromPendingUploads()
{
    PendingUploads& pending = GetPendingUploads();
    MutexAutoLock lock(pending.lock);
    // An unset flag means the texture is neither queued nor still waiting in the batch, so there
    // is nothing to search.
    if (!m_PendingUpload)
        return;
    m_PendingUpload = false;
    auto found = std::find(pending.queued.begin(), pending.queued.end(), this);
    if (found != pending.queued.end())
        pending.queued.erase(found);
    // The slot is nulled, not erased: the main thread walks the batch by index, and entries moving
    // up would make it skip one.
    if (pending.uploading != nullptr)
        std::replace(pending.uploading->begin(), pending.uploading->end(), (Texture2D*)this, (Texture2D*)nullptr);
}

void ProcessPendingTextureUploads()
{
    PendingUploads& pending = GetPendingUploads();
    dynamic_array<Texture2D*> batch(kMemTexture);
    pending.lock.Lock();
    // Swapping and publishing the batch under one lock leaves no moment at which a waiting texture
    // is on neither list.
    batch.swap(pending.queued);
    pending.uploading = &batch;
    uint64_t bytes = 0;
    for (Texture2D* texture : batch)
        bytes += (uint64_t)std::max(texture->GetCompleteImageSize(), 0) * (uint64_t)std::max(texture->GetImageCount(), 1);
    // A small batch goes up with the queue open, so the loading thread reads on; a large
    // one keeps it waiting until the batch is on the device.
    bool locked = bytes > Texture2D::kUnlockedUploadBatchBytes;
    if (!locked)
        pending.lock.Unlock();

    for (size_t i = 0; i < batch.size(); ++i)
    {
        Texture2D* texture;
        {
            // For a large batch this thread holds the lock already, so this relies on Mutex
            // letting its holder lock it again.
            MutexAutoLock entry(pending.lock);
            texture = batch[i];
            if (texture == nullptr)
                continue;
            // Cleared before the upload, so the texture can be queued anew from here on.
            texture->m_PendingUpload = false;
        }
        // Pixels may have been released since the texture was queued; skipping it avoids the error
        // UploadTexture would report.
        if (texture->GetRawImageData() != nullptr)
            texture->UploadTexture(false);
    }

    // The batch is a local, so the pointer to it has to be cleared under the lock before this
    // function returns.
    if (!locked)
        pending.lock.Lock();
    pending.uploading = nullptr;
    pending.lock.Unlock();
}

int CountPendingTextureUploads()
{
    PendingUploads& pending = GetPendingUploads();
    MutexAutoLock lock(pending.lock);
    // Textures in a batch being uploaded are not counted, since the swap took them out of the
    // queue.
    return (int)pending.queued.size();
}
