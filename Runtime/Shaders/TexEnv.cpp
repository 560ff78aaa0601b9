#include "Runtime/Shaders/TexEnv.h"

#include "Runtime/Graphics/Texture/Texture.h"

TexEnv::~TexEnv()
{
    Unregister();
}

void TexEnv::Unregister()
{
    if (Texture* texture = GetLinkedTexture())
        texture->RemoveTexEnv(this, GetLinkIndex());
}

void TexEnv::SetTexture(TextureID texture, int dimension, Texture* textureObject, Vector4f* placementVector)
{
    m_PlacementVector = placementVector;
    m_TextureID = texture;
    m_Dimension = dimension;
    m_UVScaleX = 1.0f;
    m_UVScaleY = 1.0f;
    m_MipBias = 0.0f;
    if (textureObject == nullptr)
        return;
    m_UVScaleX = textureObject->GetUVScaleX();
    m_UVScaleY = textureObject->GetUVScaleY();
    m_MipBias = textureObject->GetMipBias();
    if (textureObject != GetLinkedTexture())
    {
        Unregister();
        textureObject->AddTexEnv(this);
    }
}

void TexEnv::SetTextureObject(Texture* texture)
{
    if (texture == nullptr)
        SetTexture(0, 0, nullptr, nullptr);
    else
        SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, nullptr);
}

void TexEnv::SetMipBias(float bias)
{
    m_MipBias = bias;
    MarkOwnerChanged();
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
    if (m_PlacementVector != nullptr)
        *m_PlacementVector = Vector4f(m_ScaleX * x, m_ScaleY * y, m_OffsetX, m_OffsetY);
    MarkOwnerChanged();
}

void TexEnv::SetScaleAndOffset(float scaleX, float scaleY, float offsetX, float offsetY)
{
    m_ScaleX = scaleX;
    m_ScaleY = scaleY;
    m_OffsetX = offsetX;
    m_OffsetY = offsetY;
}

void TexEnv::MarkOwnerChanged()
{
    if (m_OwnerChanged != nullptr)
        *m_OwnerChanged = true;
}
