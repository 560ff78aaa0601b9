/*
 * Keeps a texture's description through storage and teardown without ever filling a device
 * texture. Both teardown paths use the flag-guarded delete of the base class, so the second one
 * finds nothing to do.
 */
#include "Runtime/Graphics/Texture/SparseTexture.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

SparseTexture::SparseTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_Width(0), m_Height(0), m_MipCount(1), m_TileWidth(1), m_TileHeight(1),
      m_Format(kTexFormatARGB32), m_IsCreated(false)
{
}

SparseTexture::~SparseTexture()
{
    // The base destructor gives m_TexID back, so a device texture has to be deleted before it
    // runs.
    DeleteDeviceTexture(m_TexID, m_IsCreated);
}

bool SparseTexture::MainThreadCleanup()
{
    DeleteDeviceTexture(m_TexID, m_IsCreated);
    return Texture::MainThreadCleanup();
}

template <class TransferFunction>
void SparseTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MipCount, "m_MipCount");
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

ORMEL_IMPLEMENT_TRANSFER(SparseTexture)
ORMEL_IMPLEMENT_CLASS(SparseTexture, nullptr, nullptr, nullptr);
