#pragma once
// The abstract base of every texture the renderer can bind: its identity on the graphics
// device, its stored sampling settings, the two values handed to the device with every
// upload (m_LightmapFormat, m_ColorSpace), and the UV scale and texel size shaders read.
//
// The list of material texture environments that reference a texture, and applying the
// settings to the device, come with the materials and the graphics device.

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Graphics/Texture/TextureID.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"

class Texture : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Texture, NamedObject)
public:
    // Default settings and a new TextureID; may run on the loading thread.
    explicit Texture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Texture() override;

    // Gives the TextureID back; runs again from the destructor, harmlessly.
    bool MainThreadCleanup() override;
    // m_LightmapFormat and m_ColorSpace to 0; the sampling settings stay.
    void Reset() override;
    bool SkipInUnusedAssetScan() const override { return true; }

    // 2 two-dimensional, 3 volume, 4 cube.
    virtual int GetDimension() const = 0;
    virtual TextureID GetTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool IsNPOTAllowed() const { return false; }
    // The size of the device texture, which may be padded beyond the data.
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;

    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    TextureWrapMode GetWrapMode() const { return (TextureWrapMode)m_TextureSettings.m_WrapMode; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    int GetColorSpace() const { return m_ColorSpace; }
    // 1 / GL width and 1 / GL height.
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }

protected:
    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int32_t m_LightmapFormat;
    // 1: the texels are colour data in gamma space; 0: linear data.
    int32_t m_ColorSpace;
    float m_UVScaleX, m_UVScaleY;
    float m_TexelSizeX, m_TexelSizeY;
};
