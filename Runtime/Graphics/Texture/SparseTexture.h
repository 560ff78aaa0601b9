#pragma once
// A sparse texture: a stored description (size, mip count, format, colour space, sampling
// settings) and nothing more. No device of this system takes sparse textures, so it is
// constructed, stored, loaded and destroyed, and never uploaded.

#include "Runtime/Graphics/Texture/Texture.h"

class SparseTexture : public Texture
{
    ORMEL_DECLARE_OBJECT(SparseTexture, Texture)
    ORMEL_DECLARE_SERIALIZE(SparseTexture)
public:
    explicit SparseTexture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~SparseTexture() override;

    bool MainThreadCleanup() override;
    int GetRuntimeByteSize() const override { return 0; }

    int GetDimension() const override { return kTexDim2D; }
    // It has no pixels.
    bool ExtractImage(const ImageDescription&, int) override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipCount > 1; }
    int CountMipmaps() const override { return m_MipCount; }
    void UnloadFromDevice(bool) override { DeleteDeviceTexture(m_TexID, m_IsCreated); }
    void ReloadToDevice() override {}

    TextureFormat GetFormat() const { return (TextureFormat)m_Format; }
    bool IsCreated() const { return m_IsCreated; }

private:
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_MipCount;
    // The tile size of a sparse texture, which nothing of this system stores or reads.
    int32_t m_TileWidth;
    int32_t m_TileHeight;
    // A TextureFormat, stored unsigned.
    uint32_t m_Format;
    // Whether a device texture exists; nothing of this system makes one.
    bool m_IsCreated;
};
