#include "Runtime/Camera/LightmapSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

LightmapSettings* GetLightmapSettingsPtr()
{
    return dynamic_pptr_cast<LightmapSettings>(GetManagerFromContext(kLightmapSettingsSlot));
}

ORMEL_IMPLEMENT_CLASS(LightmapSettings, nullptr, nullptr, nullptr);
