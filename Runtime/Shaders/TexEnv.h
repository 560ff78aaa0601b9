#pragma once
// A material's texture environment, as far as the textures need one: which texture is
// bound (its device identifier, dimension and the texture object, in whose list the
// environment is then registered), the texture's UV scale and mip bias, the placement vector
// the UV scale is folded into, and the flag of the owner whose properties change with it.
// The rest of an environment (coordinate transforms, default textures, stage records) comes
// with the property sheets.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture/TexEnvLink.h"
#include "Runtime/Math/Vector4.h"

class Texture;

class TexEnv : public TexEnvLink
{
public:
    TexEnv() = default;
    // Leaves the texture's list.
    ~TexEnv();

    // Binds the identifier and dimension. With a texture object: takes its UV scale and mip
    // bias and joins its list, leaving the previous texture's list first; without one the
    // scale is (1, 1), the bias 0 and the registration stays as it was.
    void SetTexture(TextureID texture, int dimension, Texture* textureObject, Vector4f* placementVector);
    // The texture's identifier and dimension, or none for null.
    void SetTextureObject(Texture* texture);
    // Leaves the texture's list; the identifier stays bound.
    void Unregister();

    // From the texture: stores the value and marks the owner's properties changed.
    void SetMipBias(float bias) override;
    // From the texture: stores the scale, folds it into the placement vector and marks the
    // owner's properties changed.
    void SetUVScale(float x, float y) override;

    // The tiling scale and offset the placement vector is built from.
    void SetScaleAndOffset(float scaleX, float scaleY, float offsetX, float offsetY);
    // Where the owner keeps its properties-changed flag; null for none.
    void SetOwnerChangedFlag(bool* flag) { m_OwnerChanged = flag; }

    TextureID GetTextureID() const { return m_TextureID; }
    int GetDimension() const { return m_Dimension; }
    float GetMipBias() const { return m_MipBias; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }

private:
    void MarkOwnerChanged();

    TextureID m_TextureID = 0;
    int m_Dimension = 0;
    Vector4f* m_PlacementVector = nullptr;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_MipBias = 0.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    bool* m_OwnerChanged = nullptr;
};
