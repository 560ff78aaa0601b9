#include "Runtime/Camera/RenderSettings.h"

#include "Runtime/Camera/LightFalloff.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"

namespace
{
// Once the graphics device exists: the engine's own textures, the light attenuation lookup
// among them.
void InitializeRenderSettingsGraphics()
{
    CreateBuiltinTextures(LightFalloff);
}

void CleanupRenderSettingsClass()
{
    ReleaseBuiltinTextures();
}
} // namespace

RenderSettings* GetRenderSettingsPtr()
{
    return dynamic_pptr_cast<RenderSettings>(GetManagerFromContext(kRenderSettingsSlot));
}

ORMEL_IMPLEMENT_CLASS(RenderSettings, nullptr, InitializeRenderSettingsGraphics, CleanupRenderSettingsClass);
