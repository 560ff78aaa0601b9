/*
 * Turns a level's stored look into global shader and device state. Loading leads through
 * AfterLoad, which clamps the values if they come from a file and then pushes fog and textures;
 * ambient light goes out separately through ApplyAmbient. Colours pass through one conversion on
 * their way out, so the fields keep their stored form. The applied fog mode and the built-in
 * cookie's identifier are file-level state, shared by the whole process rather than held per
 * settings object. The class hooks at the end set up and release the light manager and built-in
 * textures used here.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightFalloff.h"
#include "Runtime/Camera/LightingShaderParams.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/ColorTransfer.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
// Fields an editor shows only in its simple view; kept in the stored form's meta flags.
const TransferMetaFlags kSettingsSimpleEditorMetaFlags = 0x800;

// With fog off, a linear ramp between these two distances has not begun for anything nearer than
// 10000 units.
const float kNoFogStart = 10000.0f;
const float kNoFogEnd = 20000.0f;

// Written by ApplyFog and read through GetAppliedFogMode, so it outlives the settings object that
// set it.
int s_AppliedFogMode = 0;

// The remembered "Soft.psd": looked up once, 0 when it was not there.
InstanceID s_BuiltinSpotCookie = 0;
// Kept apart from the identifier because 0 alone could not tell "not looked up yet" from "looked
// up and absent".
bool s_BuiltinSpotCookieLookedUp = false;

ColorRGBAf ToActiveColorSpace(const ColorRGBAf& color)
{
    return IsLinearColorSpace() ? GammaToLinearSpace(color) : color;
}

// A negative index means there is no slot to write, and the value is dropped.
void SetVector(GfxDevice& device, int index, const Vector4f& value)
{
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

// Fills all four components, so the scalar reads the same from whichever one is used.
Vector4f Splat(float value)
{
    return Vector4f(value, value, value, value);
}
} // namespace

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode),
      m_AmbientLight(0.2f, 0.2f, 0.2f, 1.0f),
      m_HaloStrength(0.5f),
      m_FlareStrength(1.0f),
      m_FlareFadeSpeed(3.0f),
      m_Fog(false),
      m_FogMode(kFogExp2),
      m_FogColor(0.5f, 0.5f, 0.5f, 1.0f),
      m_LinearFogStart(0.0f),
      m_LinearFogEnd(300.0f),
      m_FogDensity(0.01f)
{
}

// Repeats the constructor's values, so a default changed in one place must be changed in the
// other. The three references are cleared here explicitly, while the constructor leaves them to
// their own default construction.
void RenderSettings::Reset()
{
    Super::Reset();
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_Fog = false;
    m_FogMode = kFogExp2;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
    m_SpotCookie = PPtr<Texture2D>();
    m_HaloTexture = PPtr<Texture2D>();
    m_SkyboxMaterial = PPtr<SkyboxMaterialReference>();
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

// The order of these calls is the order of the stored fields, and the strings are their stored
// names, so changing either affects data already saved. The alignment after the fog flag pads the
// single bool before the colour that follows.
template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", kSettingsSimpleEditorMetaFlags);
    transfer.Align();
    TransferColorRGBAf(transfer, m_FogColor, "m_FogColor", kSettingsSimpleEditorMetaFlags);
    transfer.Transfer(m_FogMode, "m_FogMode", kSettingsSimpleEditorMetaFlags);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kSettingsSimpleEditorMetaFlags);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kSettingsSimpleEditorMetaFlags);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kSettingsSimpleEditorMetaFlags);
    TransferColorRGBAf(transfer, m_AmbientLight, "m_AmbientLight", kSettingsSimpleEditorMetaFlags);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kSettingsSimpleEditorMetaFlags);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
}
ORMEL_IMPLEMENT_TRANSFER(RenderSettings)

void RenderSettings::AfterLoad(AfterLoadMode mode)
{
    // Nothing else makes settings read from a file consistent.
    if ((mode & kAfterLoadFromDisk) != 0)
        CheckConsistency();
    Super::AfterLoad(mode);
    SetGlobalShaderTexture("_LightTextureB0", GetAttenuationTexture());
    ApplyFog();
    ApplyHaloTexture();
    if (GfxDevice* device = PeekGfxDevice())
        device->DisableLights(0);
    if ((mode & kAfterLoadFromDisk) == 0)
        UpdateAllLightHalosAndFlares();
}

void RenderSettings::ApplyAmbient() const
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    const ColorRGBAf ambient = ToActiveColorSpace(m_AmbientLight);
    // In gamma space the default ambient (0.2, 0.2, 0.2, 1) is sent as (0.1, 0.1, 0.1, 0.5).
    // Halving comes after the colour space conversion; the other order would give a different
    // result, since the conversion is not linear.
    const float values[4] = {ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a * 0.5f};
    device->SetAmbient(values);
}

void RenderSettings::ApplyFog() const
{
    const int32_t mode = m_Fog ? m_FogMode : kFogNone;
    // Recorded before the device check, so the mode is right for its readers even when no device
    // exists.
    s_AppliedFogMode = mode;
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    const LightingShaderParams& params = GetLightingShaderParams();
    SetVector(*device, params.fogStart, Splat(mode == kFogNone ? kNoFogStart : m_LinearFogStart));
    SetVector(*device, params.fogEnd, Splat(mode == kFogNone ? kNoFogEnd : m_LinearFogEnd));
    SetVector(*device, params.fogDensity, Splat(mode == kFogNone ? 0.0f : m_FogDensity));
    const ColorRGBAf color = ToActiveColorSpace(m_FogColor);
    SetVector(*device, params.fogColor, Vector4f(color.r, color.g, color.b, color.a));
}

void RenderSettings::ApplyHaloTexture() const
{
    Texture2D* texture = m_HaloTexture.Resolve();
    SetGlobalShaderTexture("_HaloFalloff", texture != nullptr ? texture : GetRadialFalloffTexture());
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // With density 0.01, a distance of 100 gives 1 and a factor of 1 - exp(-1), about 0.63; a
    // distance of 0 gives 0.
    const float density = m_FogDensity * distance;
    return 1.0f - std::exp(-(density * density));
}

Texture2D* RenderSettings::GetDefaultSpotCookie() const
{
    if (Texture2D* cookie = m_SpotCookie.Resolve())
        return cookie;
    return GetBuiltinSpotCookie();
}

Texture2D* RenderSettings::GetBuiltinSpotCookie()
{
    if (!s_BuiltinSpotCookieLookedUp)
    {
        // Set before the lookup, so a failed one is not tried again.
        s_BuiltinSpotCookieLookedUp = true;
        if (Object* cookie = GetBuiltinResource(kClassTexture2D, "Soft.psd"))
            s_BuiltinSpotCookie = cookie->GetInstanceID();
    }
    // Only the identifier is remembered, and it is resolved on each call, so no pointer to the
    // texture is held between calls.
    return PPtr<Texture2D>::FromInstanceID(s_BuiltinSpotCookie).Resolve();
}

void RenderSettings::UpdateAllLightHalosAndFlares()
{
    // Identifiers are gathered first and resolved one at a time, so a light that goes away during
    // the loop is skipped.
    dynamic_array<InstanceID> lights(kMemTempAlloc);
    FindInstanceIDsOfClass(kClassLight, &lights, false);
    for (InstanceID identifier : lights)
        if (Light* light = dynamic_pptr_cast<Light>(FindObjectByInstanceID(identifier)))
        {
            light->UpdateHalo();
            light->UpdateFlare();
        }
}

int GetAppliedFogMode()
{
    return s_AppliedFogMode;
}

RenderSettings* GetRenderSettingsPtr()
{
    // The cast also yields null when the slot holds an object of another type.
    return dynamic_pptr_cast<RenderSettings>(GetManagerFromContext(kRenderSettingsSlot));
}

namespace
{
void InitializeRenderSettingsClass()
{
    // Data that names the field "m_Ambient" is read into m_AmbientLight.
    RegisterRenamedField("RenderSettings", "m_Ambient", "m_AmbientLight");
    InitializeLightManager();
}

// Once the graphics device exists: the engine's own textures, the light attenuation lookup
// among them.
void InitializeRenderSettingsGraphics()
{
    CreateBuiltinTextures(LightFalloff);
}

void CleanupRenderSettingsClass()
{
    CleanupLightManager();
    ReleaseBuiltinTextures();
}
} // namespace

ORMEL_IMPLEMENT_CLASS(RenderSettings, InitializeRenderSettingsClass, InitializeRenderSettingsGraphics,
                      CleanupRenderSettingsClass);
