#pragma once
// How a texture is sampled, as stored with it: filter, anisotropy, mip bias and wrap mode
// (four 32-bit words, in this order).

#include <cstdint>

#include "Runtime/Graphics/Image/ImageOperations.h"

enum FilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2
};

struct GLTextureSettings
{
    int32_t m_FilterMode;
    int32_t m_Aniso;
    float m_MipBias;
    int32_t m_WrapMode;

    GLTextureSettings() { Reset(); }
    // Bilinear, anisotropy 1, no mip bias, Repeat.
    void Reset()
    {
        m_FilterMode = kTexFilterBilinear;
        m_Aniso = 1;
        m_MipBias = 0.0f;
        m_WrapMode = kTexWrapRepeat;
    }
};
