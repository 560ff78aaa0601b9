#pragma once
// The texture that receives one output of a procedural material. To everything that binds
// it, it is an ordinary texture; its image is a one-pixel placeholder, the pixels stored with
// the asset, or an image the procedural-texture kit computed and the procedural texture
// system handed over on the main thread. It records which output of the graph it shows
// (original and current UID), how the output's channels are put together (alpha source,
// usage) and in which format the kit must deliver it.

#include <cstdint>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "platform/texture_kit/TextureKit.h"

class ProceduralMaterial;

// Width, height, mip count and format of an image; a width of 0 means no image, and the
// reset format 60 is no valid format.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = kTexFormatTotalCount;

    void Reset() { *this = TextureParameters(); }
    bool operator==(const TextureParameters& other) const = default;

    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

class ProceduralTexture : public Texture
{
    ORMEL_DECLARE_OBJECT(ProceduralTexture, Texture)
    ORMEL_DECLARE_SERIALIZE(ProceduralTexture)
public:
    enum State
    {
        kStateNothing = 0,
        kStatePlaceholder = 1,
        kStateStoredImage = 3,
        kStateGenerated = 4
    };
    enum DeviceFlag : uint32_t
    {
        kDeviceTextureExists = 0x2,
        kRebindMaterialProperties = 0x4
    };

    explicit ProceduralTexture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Takes its material out of the procedural texture system, then deletes its device texture.
    ~ProceduralTexture() override;

    // Resolves the material (unless read on the loading thread), uploads the stored image or
    // the placeholder, and selects the format.
    void AfterLoad(AfterLoadMode mode) override;
    void AfterLoadThreaded() override { SelectFormat(); }
    bool SkipInUnusedAssetScan() const override { return false; }
    int GetDimension() const override { return 2; }
    bool ExtractImage(const ImageDescription&, int) override { return false; }
    int GetDataWidth() const override { return m_CurrentParameters.width; }
    int GetDataHeight() const override { return m_CurrentParameters.height; }
    bool HasMipMap() const override { return m_CurrentParameters.mipLevels != 1; }
    int CountMipmaps() const override { return m_CurrentParameters.mipLevels; }
    void UnloadFromDevice(bool) override { Unload(); }
    // Stored pixels only: uploaded again, or read again from the file when they went to the
    // device. Generated images come back through ProceduralMaterial::ReloadAll.
    void ReloadToDevice() override;

    // Main thread: the computed image (its mip count of 0 made the full chain's); the same
    // size, mip count and format as on the device replaces the image in place.
    void UploadSubstanceOutput(SubstanceOutputTexture& output);
    void UploadPlaceholder();
    void UploadBakedData();
    // Deletes the device texture; state 0.
    void Unload();
    // "Format" 1 and 3 give RGBA32, 0 PVRTC_RGBA4, 2 PVRTC_RGB4; usage 3 becomes 4.
    void SelectFormat();
    // A texture made in code for a copy of the material, with the source's output and format,
    // showing the placeholder until its first generated image rebinds the material's properties.
    static ProceduralTexture* CloneFor(const ProceduralTexture& source, ProceduralMaterial* material);
    void RebindMaterialProperties();

    // ---- Fields the material, the linker and the system use -------------------------------------
    ProceduralMaterial* GetMaterial() const { return m_Material; }
    void SetMaterial(ProceduralMaterial* material) { m_Material = material; }
    InstanceID GetMaterialInstanceID() const { return m_SubstanceMaterial.GetInstanceID(); }
    void SetMaterialInstanceID(InstanceID material) { m_SubstanceMaterial.SetInstanceID(material); }
    uint32_t GetCurrentUID() const { return uint32_t(m_SubstanceTextureUID); }
    uint32_t GetOriginalUID() const { return uint32_t(m_SubstanceTextureUID >> 32); }
    void SetCurrentUID(uint32_t uid) { m_SubstanceTextureUID = (m_SubstanceTextureUID & ~0xFFFFFFFFull) | uid; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    uint32_t GetSourceOutputUID() const { return m_SourceOutputUID; }
    void SetSourceOutputUID(uint32_t uid) { m_SourceOutputUID = uid; }
    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    int32_t GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int32_t source) { m_AlphaSource = source; }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    int32_t GetMipmapCount() const { return m_Mipmaps; }
    void SetMipmapCount(int32_t mips) { m_Mipmaps = mips; }
    int32_t GetFormatClass() const { return m_Format; }
    void SetFormatClass(int32_t format) { m_Format = format; }
    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    uint32_t GetDeviceFlags() const { return m_DeviceFlags; }
    int GetState() const { return m_State; }
    TextureParameters& GetCurrentParameters() { return m_CurrentParameters; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    const dynamic_array<uint8_t>& GetBakedData() const { return m_BakedData; }
    // Stored pixels as an asset carries them.
    void SetBakedData(const uint8_t* data, size_t size, const TextureParameters& parameters);
    TextureID GetSourceTextureID() const { return m_SourceTextureID; }

private:
    // The colour-space value uploads carry: m_ColorSpace while rendering is linear.
    int ColorSpaceForUpload() const { return GetColorSpaceForDevice(); }

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Material;
    uint64_t m_SubstanceTextureUID;
    uint32_t m_SourceOutputUID;
    int32_t m_Type;
    int32_t m_AlphaSource;
    uint64_t m_AlphaSourceUID;
    bool m_AlphaSourceIsGrayscale;
    int32_t m_Mipmaps;
    uint32_t m_DeviceFlags;
    int32_t m_State;
    int32_t m_Format;
    TextureFormat m_TextureFormat;
    TextureParameters m_CurrentParameters;
    dynamic_array<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_SourceTextureID;
};

// The kit's output format code of a texture format: DXT1 1, DXT5 17, the 4-bit PVRTC formats
// 7, ETC_RGB4 11, every other 0.
uint32_t SubstanceOutputFormatOf(TextureFormat format);
