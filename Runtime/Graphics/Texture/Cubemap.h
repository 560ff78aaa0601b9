#pragma once
// A cube map: six square faces of a power-of-two side kept as the six images of a
// Texture2D's buffer and uploaded as one cube texture, always clamped, never padded. The
// references to the textures the faces were made from are stored and remapped only.

#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

class Cubemap : public Texture2D
{
    ORMEL_DECLARE_OBJECT(Cubemap, Texture2D)
    ORMEL_DECLARE_SERIALIZE(Cubemap)
public:
    static constexpr int kFaceCount = 6;

    explicit Cubemap(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    int GetDimension() const override { return kTexDimCube; }
    // Faces that are not square or not a power of two are refused with a logged error;
    // otherwise six images of width x width, whatever image count is given.
    bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                     intptr_t nativeTexture = 0) override;
    // The six faces as one cube texture, then Clamp and the settings. A cube map whose faces
    // are not six square images is reported and not uploaded.
    void UploadTexture(bool fullUpload) override;
    void RebuildMipMap() override;

    std::vector<PPtr<Texture2D>> m_SourceTextures;
};
