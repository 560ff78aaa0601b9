#pragma once
// The two-dimensional texture with its pixels in main memory: one or more images (each with
// its mip chain when it has one) in one buffer, image i at i * m_CompleteImageSize. Created
// in code it is constructed, Reset, given its size with InitTexture, filled and Applied.
//
// What waits for the graphics device: the upload itself (padding to the device's sizes,
// the main and the unscaled device texture, the sampling settings), the queue of textures
// read on the loading thread, and wrapping a native texture. The stored form waits for the
// textures' file support. Until then Apply keeps the pixels in memory only.

#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/Color.h"

class Texture2D : public Texture
{
    ORMEL_DECLARE_OBJECT(Texture2D, Texture)
public:
    // The creation flags of InitTexture.
    enum
    {
        kMipmapMask = 1 << 0,
        // The current image buffer is kept (and not freed) while the new one is taken.
        kKeepImageBufferMask = 1 << 2,
        kPassToDeviceMask = 1 << 3
    };
    // The largest side InitTexture accepts.
    static constexpr int kMaxTextureSize = 10000;

    explicit Texture2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Texture2D() override;

    bool MainThreadCleanup() override;
    // Created in code (only the instantiate bit) without pixels: nothing; read from a file
    // and already on the device: nothing; otherwise uploads.
    void AfterLoad(AfterLoadMode mode) override;
    // Texture's, then the default sampling settings.
    void Reset() override;
    // The object alone; the pixels are not counted.
    int GetRuntimeByteSize() const override { return (int)sizeof(Texture2D); }

    int GetDimension() const override { return m_TextureDimension; }
    TextureID GetTextureID() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    // Mipmapped: the levels of the device texture's size; else 1.
    int CountMipmaps() const override;

    // Sizes above kMaxTextureSize, below 1, or an invalid format are refused with a logged
    // error naming the texture; a byte size beyond 32 bits is refused silently. Otherwise
    // takes a new buffer (filled with 0xCD) of imageCount images and true.
    virtual bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount);
    // Uploads the images to the device; see the header comment for what waits. Frees the
    // pixels of a texture that is not readable, as its only copy then lives on the device.
    virtual void UploadTexture(bool fullUpload);
    virtual void RebuildMipsAndUpload();
    virtual void UploadImageData() { UploadTexture(false); }
    // Recomputes every level after level 0 of each image; refused for compressed formats.
    virtual void RebuildMipMap();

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

    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    // The whole buffer: image count x complete image size bytes; null once released.
    uint8_t* GetRawImageData() { return m_ImageData; }
    const uint8_t* GetRawImageData() const { return m_ImageData; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    // 1 for colour data in gamma space (textures made by scripts unless linear), 0 for
    // linear data. Re-applying the settings on a change comes with the device.
    void SetStoredColorSpace(int colorSpace) { m_ColorSpace = colorSpace; }

private:
    uint8_t* AllocateImageData(uint32_t size, TextureFormat format, bool fill);
    void FreeImageData();
    // Labels follow the object's: "TextureCache" for textures made under it, else "Texture".
    MemoryLabel GetImageDataLabel() const;
    void DeleteDeviceTextures();
    void UpdatePowerOfTwoFlag();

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
};

// A Texture2D made in code: under the label, with a new instance identifier, Reset and
// finished as an object created at run time. Null when the class cannot make one.
Texture2D* CreateTexture2DObject(MemoryLabel label);
