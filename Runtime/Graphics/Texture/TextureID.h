#pragma once
// A texture's identity on the graphics device: the number under which the device keeps its
// native texture. Textures take one when they are constructed (on the loading thread too)
// and give it back when they are cleaned up.
//
// The graphics device hands these numbers out itself (its CreateTextureID and
// FreeTextureID); until the device has that counter, the texture classes keep this one, an
// atomic counter that never hands out 0. The device's counter replaces it.

#include <cstdint>

struct TextureID
{
    uint32_t m_ID = 0;

    bool IsValid() const { return m_ID != 0; }
    bool operator==(const TextureID& other) const { return m_ID == other.m_ID; }
    bool operator!=(const TextureID& other) const { return m_ID != other.m_ID; }
};

// Any thread: a number not handed out before in this process.
TextureID CreateTextureID();
// Tells that the number is no longer used; 0 is ignored.
void FreeTextureID(TextureID texture);
