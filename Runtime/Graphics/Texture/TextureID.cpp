#include "Runtime/Graphics/Texture/TextureID.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> s_LastTextureID{0};
}

TextureID CreateTextureID()
{
    TextureID texture;
    // A wrap past 2^32 textures would hand out 0, the "no texture" number: skip it.
    do
        texture.m_ID = s_LastTextureID.fetch_add(1, std::memory_order_relaxed) + 1;
    while (texture.m_ID == 0);
    return texture;
}

void FreeTextureID(TextureID)
{
    // Numbers are not reused: nothing keeps a native texture under them until the
    // graphics device does, and its own counter then takes the number back.
}
