#include "Runtime/Graphics/Texture/Texture.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

Texture::Texture(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_TexID(CreateTextureID()), m_LightmapFormat(0), m_ColorSpace(0), m_UVScaleX(1.0f),
      m_UVScaleY(1.0f), m_TexelSizeX(1.0f), m_TexelSizeY(1.0f)
{
}

Texture::~Texture()
{
    Texture::MainThreadCleanup();
}

bool Texture::MainThreadCleanup()
{
    FreeTextureID(m_TexID);
    m_TexID = TextureID();
    return true;
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Texture, nullptr, nullptr, nullptr);
