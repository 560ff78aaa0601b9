#pragma once
// The abstract base of every texture the renderer can bind: its identity on the graphics
// device (a TextureID from the device), its stored sampling settings, the two values handed
// to the device with every upload (m_LightmapFormat, m_ColorSpace), the UV scale and texel
// size shaders read, and the list of material texture environments that reference it, so
// that a change of mip bias or UV scale reaches every material at once.
//
// Textures are constructed on the loading thread too; everything else runs on the main
// thread. The classes derived from it store "m_TextureSettings" themselves; Texture stores
// only the name.

#include <functional>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Texture/TexEnvLink.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"

class Texture : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Texture, NamedObject)
public:
    // Default settings and a new TextureID from the device (from the device layer's counter
    // while no device exists).
    explicit Texture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Cleans up, then forgets whatever texture environments are still listed.
    ~Texture() override;

    // Gives the TextureID back (it reads 0 afterwards) and detaches every texture
    // environment; derived classes delete their device textures first.
    bool MainThreadCleanup() override;
    // Brings the stored settings into range.
    void CheckConsistency() override;
    // m_LightmapFormat and m_ColorSpace to 0; the sampling settings stay.
    void Reset() override;
    bool SkipInUnusedAssetScan() const override { return true; }

    // 2 two-dimensional, 3 volume, 4 cube.
    virtual int GetDimension() const = 0;
    // Copies the texture's pixels into the caller's image; false when there are none.
    virtual bool ExtractImage(const ImageDescription& destination, int imageIndex) = 0;
    virtual TextureID GetTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool IsNPOTAllowed() const { return false; }
    // The size of the device texture, which may be padded beyond the data.
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    // Sends the settings to the device texture, then the mip bias to the environments.
    virtual void ApplySettings();
    // Deletes the device textures; with forceAll also those of a texture whose data is gone
    // for good and which cannot be uploaded again.
    virtual void UnloadFromDevice(bool forceAll) = 0;
    // Uploads again after UnloadFromDevice.
    virtual void ReloadToDevice() = 0;

    // ---- Texture environments ------------------------------------------------------------
    // Links the environment to this texture at the end of the list.
    void AddTexEnv(TexEnvLink* texEnv);
    // The last environment moves into the place of the one removed, which is unlinked. An
    // index that does not hold the environment changes nothing.
    void RemoveTexEnv(TexEnvLink* texEnv, int64_t index);
    // Unlinks every environment and empties the list.
    void DetachAllTexEnvs();
    int GetTexEnvCount() const { return (int)m_TexEnvs.size(); }
    TexEnvLink* GetTexEnv(int index) const { return m_TexEnvs[index]; }
    // Each listed environment, in list order, gets the mip bias or the UV scale.
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();

    // ---- Settings --------------------------------------------------------------------------
    // Each stores the value and applies the settings; a value equal to the stored one
    // changes nothing.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetMipBias(float bias);
    void SetLightmapFormat(int format);
    void SetColorSpace(int colorSpace);
    // Stores m_ColorSpace alone.
    void SetColorSpaceNoApply(int colorSpace) { m_ColorSpace = colorSpace; }
    // Stores the UV scale; NotifyUVScaleChanged hands it on.
    void SetUVScale(float x, float y)
    {
        m_UVScaleX = x;
        m_UVScaleY = y;
    }

    // The device's native name for the texture; 0 when it knows none (or without a device).
    uint32_t GetNativeTextureID() const;

    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    // Stored as they are read, for code that restores a saved record.
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    TextureWrapMode GetWrapMode() const { return (TextureWrapMode)m_TextureSettings.m_WrapMode; }
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    float GetMipBias() const { return m_TextureSettings.m_MipBias; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    int GetColorSpace() const { return m_ColorSpace; }
    // What the device gets: m_ColorSpace while the active colour space is linear, else 0.
    int GetColorSpaceForDevice() const;
    // 1 / GL width and 1 / GL height.
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    // A native texture whose rows run the other way is sampled with a negative height.
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }

protected:
    // The settings to one device texture of this texture.
    void ApplySettingsTo(TextureID texture);
    // An error that names this texture.
    void ReportError(const char* message) const;
    // Deletes the device texture of the identifier when the flag says it exists; clears it.
    static void DeleteDeviceTexture(TextureID texture, bool& exists);
    // Reads a stored block of pixel bytes (images, voxels): the byte count as stored, then
    // the bytes into the memory allocate gives, when check accepts the count and whether the
    // stream holds that many. Refused, or without memory (reported), the bytes are skipped
    // and false is answered; data is null then, and for an accepted empty block.
    bool ReadStoredPixels(BinaryReadTransfer& transfer, const std::function<bool(uint32_t, bool)>& check,
                          const std::function<uint8_t*(uint32_t)>& allocate, uint8_t*& data);

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int32_t m_LightmapFormat;
    // 1: the texels are colour data in gamma space; 0: linear data.
    int32_t m_ColorSpace;
    float m_UVScaleX, m_UVScaleY;
    float m_TexelSizeX, m_TexelSizeY;

private:
    // Stores the value and applies the settings, unless it is the stored one.
    template <class T>
    void SetAndApply(T& stored, T value);

    dynamic_array<TexEnvLink*> m_TexEnvs;
};

// A texture of the class made in code: under the label, with a new instance identifier,
// Reset and finished as an object created at run time. Null when the class makes none.
Texture* CreateTextureObjectOfClass(ClassID classID, MemoryLabel label);

// The TextureID a new texture takes: from the device, or the device layer's counter.
TextureID CreateTextureIDForTexture();
// Tells the device that the identifier is no longer used.
void FreeTextureIDForTexture(TextureID texture);
