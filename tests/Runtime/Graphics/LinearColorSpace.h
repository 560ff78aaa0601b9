#pragma once
// The player settings asking for linear rendering, in their slot while the object lives, with
// sRGB formats in the capabilities.

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/PlayerSettings.h"

class LinearColorSpace
{
public:
    LinearColorSpace() : m_Settings(kMemBaseObject), m_Caps(gGraphicsCaps)
    {
        m_Settings.m_ActiveColorSpace = 1;
        gGraphicsCaps.hasSRGBFormats = true;
        SetManagerInContext(kPlayerSettingsSlot, &m_Settings);
    }
    ~LinearColorSpace()
    {
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
        gGraphicsCaps = m_Caps;
    }
    LinearColorSpace(const LinearColorSpace&) = delete;
    LinearColorSpace& operator=(const LinearColorSpace&) = delete;

private:
    PlayerSettings m_Settings;
    GraphicsCaps m_Caps;
};
