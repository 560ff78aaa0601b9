#pragma once
// The two-dimensional texture with its pixels in main memory: one or more images (each with
// its mip chain when it has one) in one buffer, image i at i * m_CompleteImageSize. Created
// in code it is constructed, Reset, given its size with InitTexture, filled and Applied; read
// from a file on the loading thread it is queued and uploaded by the main thread's
// ProcessPendingTextureUploads.
//
// Uploads pad the images to the sizes the device takes (a multiple of the format's block
// side, a power of two where the device has no or restricted support for other sizes):
// then the device keeps two textures, the image stretched over the padded size and the
// unscaled image with its edges repeated, and GetTextureID answers the unscaled one. A
// texture that is not readable gives its pixels up after its first upload.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/Color.h"

class Texture2D : public Texture
{
    ORMEL_DECLARE_OBJECT(Texture2D, Texture)
    ORMEL_DECLARE_SERIALIZE(Texture2D)
public:
    // The creation flags of InitTexture.
    enum
    {
        kMipmapMask = 1 << 0,
        // The current image buffer is kept (and not freed) while the new one is taken.
        kKeepImageBufferMask = 1 << 2,
        kPassToDeviceMask = 1 << 3,
        // The new buffer is left as it is allocated instead of filled with 0xCD: the caller
        // writes every byte of it (atlas packing does).
        kUnfilledImageBufferMask = 1 << 4
    };
    // What pixel access and encoding log for formats they cannot touch.
    static constexpr const char* kUnsupportedPixelFormat =
        "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
    // The largest side InitTexture and a stored form accept.
    static constexpr int kMaxTextureSize = 10000;
    // A batch of queued uploads up to this many bytes goes to the device with the queue
    // unlocked; a larger one holds the loading thread back until it is on the device.
    static constexpr uint64_t kUnlockedUploadBatchBytes = 524288;

    explicit Texture2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Texture2D() override;

    // The engine's built-in white and black textures (BuiltinTextures.h); null before they
    // are made.
    static Texture2D* GetWhiteTexture();
    static Texture2D* GetBlackTexture();

    // Deletes the device textures and gives both TextureIDs back.
    bool MainThreadCleanup() override;
    // Created in code (only the instantiate bit) without pixels: nothing; read from a file
    // and already on the device: nothing; otherwise uploads.
    void AfterLoad(AfterLoadMode mode) override;
    // Loading thread: queues the texture for upload, then sleeps a millisecond, so that the
    // loading thread leaves the main thread room while it reads many textures.
    void AfterLoadThreaded() override;
    // Texture's, then the default sampling settings.
    void Reset() override;
    // The object alone; the pixels are not counted.
    int GetRuntimeByteSize() const override { return (int)sizeof(Texture2D); }

    int GetDimension() const override { return m_TextureDimension; }
    // BlitToImage with scaling.
    bool ExtractImage(const ImageDescription& destination, int imageIndex) override;
    // The unscaled device texture while it exists, else the main one.
    TextureID GetTextureID() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    // Whether the device takes this texture's own size (with or without mip chain).
    bool IsNPOTAllowed() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    // Mipmapped: the levels of the device texture's size; else 1.
    int CountMipmaps() const override;
    // To the main and, while it exists, the unscaled device texture; then the mip bias to
    // the environments.
    void ApplySettings() override;
    // Keeps the device textures of a texture whose data was given up unless forceAll.
    void UnloadFromDevice(bool forceAll) override;
    // Uploads again; a texture without pixels in memory is read again from its file.
    void ReloadToDevice() override;

    // Sizes above kMaxTextureSize or negative, or an invalid format, are refused with a
    // logged error naming the texture; a byte size beyond 32 bits is refused silently. With a
    // native texture the device's texture is wrapped and no pixels are kept; otherwise a new
    // buffer of imageCount images (filled with 0xCD unless kUnfilledImageBufferMask) is
    // taken. True when taken.
    virtual bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                             intptr_t nativeTexture = 0);
    // Pads where the device needs it, uploads the main (and unscaled) image with the mip
    // skip and applies the settings; frees the pixels of a texture that is not readable.
    virtual void UploadTexture(bool fullUpload);
    virtual void RebuildMipsAndUpload();
    virtual void UploadImageData() { UploadTexture(false); }
    // Recomputes every level after level 0 of each image; refused for compressed formats.
    virtual void RebuildMipMap();

    // Blits image imageIndex into the destination from the mip level nearest its size:
    // stretched (scaled) or at the origin with its edges repeated. Compressed images are
    // decoded in software where a decoder exists. False without pixels or decoder.
    bool BlitToImage(const ImageDescription& destination, bool scaled, int imageIndex);

    // Describes one mip level of one image for writing; false without pixels, for formats
    // that are no plain image format, or for an image or level that does not exist.
    bool GetWritableImage(ImageDescription& destination, int imageIndex, int mipLevel);
    // The levels of the data's own size when mipmapped, else 1.
    int CountDataMipmaps() const;

    // ---- Pixel access, for scripts and engine code: refusals are logged and change nothing.
    // A readable texture without pixels, and a texture that is not readable, are refused.
    bool CheckReadable() const;
    void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color);
    // blockWidth x blockHeight colours, row by row, into a rectangle of a mip level.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors,
                   int mipLevel, int imageIndex);
    // Opaque white when refused.
    ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v);
    // Takes a new, uninitialised buffer of the size and format (one image); refused for a
    // texture that is not readable and for compressed formats.
    bool Resize(int width, int height, TextureFormat format, bool mipmapped);
    // makeNoLongerReadable first gives up readability for good; then rebuilds the mip
    // levels (uncompressed formats, when asked) and uploads.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // Not readable from now on, and the pixels go after the next upload for good: a device
    // reset does not bring them back.
    void GiveUpReadability();

    // ---- Read-back and encoding (Texture2DReadback.cpp); refusals are logged.
    // Mip level of image 0 as RGBA32 rows of the level's size into buffer; compressed levels
    // are decoded in software. False without pixels, for a level that does not exist and for
    // a compressed format without a decoder.
    bool ReadMipAsRGBA32(int mipLevel, uint8_t* buffer);
    // Copies a rectangle of the active render target (the back buffer's offset by the
    // window's origin when no render texture is active) into level 0 of the image at the
    // destination, cut to what lies inside the target and the texture; flip mirrors the
    // rectangle written. Never uploads: Apply does.
    void ReadPixels(int imageIndex, int sourceX, int sourceY, int width, int height, int destinationX,
                    int destinationY, bool flip, bool rebuildMipmaps);
    // encoding 0 PNG, 1 JPEG at quality (0-100); the file's bytes are appended to output.
    bool EncodeTo(dynamic_array<uint8_t>& output, int encoding, int quality);
    bool EncodeToPNG(dynamic_array<uint8_t>& output) { return EncodeTo(output, 0, 0); }

    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    // The whole buffer: image count x complete image size bytes; null once released.
    uint8_t* GetRawImageData() { return m_ImageData; }
    const uint8_t* GetRawImageData() const { return m_ImageData; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    // Both sides above 0: an image of width or height 0 has no pixel to read or write,
    // whatever its buffer holds.
    bool HasPixelArea() const { return m_Width > 0 && m_Height > 0; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledTextureUploaded; }
    bool IsDataReleased() const { return m_DataReleased; }
    // Whether the pixels were given up for good (a reset does not bring them back).
    void SetDataReleased(bool released) { m_DataReleased = released; }
    // The unscaled device texture's identifier, whether or not it exists.
    TextureID GetUnscaledTextureID() const { return m_UnscaledTexID; }
    // 1 for colour data in gamma space (textures made by scripts unless linear), 0 for
    // linear data; the settings are applied again when it changes.
    void SetStoredColorSpace(int colorSpace) { SetColorSpace(colorSpace); }

protected:
    uint8_t* AllocateImageData(uint32_t size, TextureFormat format, bool fill);
    void FreeImageData();
    // Labels follow the object's: "TextureCache" for textures made under it, else "Texture".
    MemoryLabel GetImageDataLabel() const;
    void DeleteDeviceTextures();
    // The power-of-two flag; a texture of another size without mip chain is clamped where
    // the device's support for such sizes is restricted.
    void UpdatePowerOfTwoFlag();
    // GL width and height from the data's size, and the texel size from them.
    void UpdateGLSize();
    // After an upload: a texture that is not readable frees its pixels.
    void ReleaseImageDataIfNotReadable();
    // Pixels with mip levels in a format whose levels can be computed; a compressed format
    // is reported.
    bool CanRebuildMipMaps() const;
    // Takes the texture off the pending-upload list, if it is there.
    void RemoveFromPendingUploads();

    uint8_t* m_ImageData;
    int32_t m_Width;
    int32_t m_Height;
    TextureFormat m_TextureFormat;
    int32_t m_CompleteImageSize;
    TextureID m_UnscaledTexID;
    int32_t m_ImageCount;
    int32_t m_TextureDimension;
    int32_t m_GLWidth;
    int32_t m_GLHeight;
    int32_t m_InitFlags;
    bool m_MipMap;
    bool m_PowerOfTwo;
    bool m_TextureUploaded;
    bool m_UnscaledTextureUploaded;
    bool m_IsReadable;
    bool m_ReadAllowed;
    bool m_DataReleased;
    // On the pending-upload list (guarded by its mutex).
    bool m_PendingUpload;

private:
    friend void ProcessPendingTextureUploads();
    struct UploadImage;
    void PrepareUploadImages(UploadImage& main, UploadImage& unscaled);
    void ReleaseUploadImages(UploadImage& main, UploadImage& unscaled);
    bool AllocateUploadImage(UploadImage& image, TextureFormat format);
    void CopyCompressedMip(uint8_t* destination, int destinationWidth, int destinationHeight, uint32_t destinationSize,
                           int imageIndex);
    // Checks what a stored form gave before its image data is read; logs why it is refused.
    bool CheckStoredImage(uint32_t byteCount, bool present);
};

// A Texture2D made in code: under the label, with a new instance identifier, Reset and
// finished as an object created at run time. Null when the class cannot make one.
Texture2D* CreateTexture2DObject(MemoryLabel label);

// The device's support for sizes that are not powers of two, for a texture with or without
// mip chain: mipmapped textures need full support, others any.
bool HasNPOTSupport(bool mipmapped);
// One side as the device takes it: rounded up to the format's block side, then to a power of
// two unless the device takes other sizes for this kind of texture.
int GetPaddedTextureSize(int size, bool mipmapped, TextureFormat format);
// The mip level of a source to blit into a destination of another size: the difference of
// their power-of-two levels on the side that differs more, at least 0.
int ChooseSourceMipLevel(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight);

// Main thread: uploads every texture the loading thread queued (see Texture2D).
void ProcessPendingTextureUploads();
// How many textures wait on the pending-upload list.
int CountPendingTextureUploads();

// Whether scripts may read the screen back into a texture: true from start-up. Handing out a
// downloaded texture without cross-domain authorisation clears it for the rest of the run;
// nothing in the engine sets it again (tests do, to leave the process as they found it).
bool IsScreenReadAllowed();
void SetScreenReadAllowed(bool allowed);
