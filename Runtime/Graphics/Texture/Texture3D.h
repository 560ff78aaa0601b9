#pragma once
// A volume texture: voxels of an uncompressed format (1 to 9) with an optional mip chain,
// level 0 slice by slice, then the smaller levels. It uploads on devices that take volume
// textures and keeps its voxels in memory after the upload.

#include "Runtime/Graphics/Texture/Texture.h"

class Texture3D : public Texture
{
    ORMEL_DECLARE_OBJECT(Texture3D, Texture)
    ORMEL_DECLARE_SERIALIZE(Texture3D)
public:
    // The largest side InitTexture and a stored form accept.
    static constexpr int kMaxSize = 1024;

    explicit Texture3D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Texture3D() override;

    bool MainThreadCleanup() override;
    // Uploads, unless made in code (only the instantiate bit) without voxels.
    void AfterLoad(AfterLoadMode mode) override;
    // Texture's, then the default sampling settings.
    void Reset() override;
    int GetRuntimeByteSize() const override { return (int)m_DataSize; }

    int GetDimension() const override { return kTexDim3D; }
    // The first slice of level 0, blitted with filtering; false without voxels.
    bool ExtractImage(const ImageDescription& destination, int imageIndex) override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromDevice(bool forceAll) override;
    void ReloadToDevice() override;

    // Sides that are not powers of two, a format outside 1 to 9 and sides outside 0 to 1024
    // are refused with a logged error; otherwise a new buffer (filled with 0xCD) and true.
    bool InitTexture(int width, int height, int depth, TextureFormat format, bool mipmapped);
    // Rebuilds the mip levels when asked, then uploads.
    void Apply(bool updateMipmaps);
    // Only where the device takes volume textures; the voxels stay in memory.
    void UploadTexture(bool fullUpload);
    void RebuildMipMap();

    // The sum over the levels of bytes per pixel times each side halved per level (at least 1).
    static uint64_t ComputeDataSize(int mipCount, int width, int height, int depth, TextureFormat format);

    int GetDepth() const { return m_Depth; }
    TextureFormat GetFormat() const { return (TextureFormat)m_Format; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetVoxelData() { return m_Data; }
    bool IsUploaded() const { return m_TextureUploaded; }

private:
    uint8_t* AllocateData(uint32_t size, TextureFormat format, bool fill);
    void FreeData();
    // Checks what a stored form gave before its voxels are read; logs why it is refused.
    bool CheckStoredData(uint32_t byteCount, bool present);

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Depth;
    // A TextureFormat, stored unsigned.
    uint32_t m_Format;
    uint8_t* m_Data;
    uint32_t m_DataSize;
    bool m_MipMap;
    bool m_TextureUploaded;
};
