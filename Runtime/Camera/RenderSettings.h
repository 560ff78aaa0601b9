#pragma once
// The render settings: a level's look. Ambient light, fog, the skybox material, the strength
// of halos and flares and the two textures halos and spot lights use. Loading them writes
// fog, the halo texture and the light attenuation texture into the global shader state and
// refreshes every light's halo and flare; the render loops ask for the ambient light each
// time they draw. Later changes of the fields reach the shader state at the next load (fog,
// halo texture) or the next frame (ambient).
//
// The class's hooks own two engine-wide things lighting needs: the light list (made at class
// initialisation, freed at clean-up) and the built-in textures (made once the graphics device
// exists, released at clean-up).

#include <cstdint>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"

class Texture2D;

// The skybox material, as the render settings name it: the skybox draws it.
struct SkyboxMaterialReference
{
    static constexpr const char* GetClassStringStatic() { return "Material"; }
};

class RenderSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(RenderSettings, LevelGameManager)
    ORMEL_DECLARE_SERIALIZE(RenderSettings)
public:
    // Fog modes; 0 is "no fog" in the shader state.
    enum FogMode
    {
        kFogNone = 0,
        kFogLinear = 1,
        kFogExp = 2,
        kFogExp2 = 3
    };

    explicit RenderSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Ambient (0.2, 0.2, 0.2, 1), halo strength 0.5, flare strength 1 and fade speed 3, fog off
    // (exponential squared, grey, linear from 0 to 300, density 0.01), no textures, no skybox.
    void Reset() override;
    // Fog density and halo strength within 0..1.
    void CheckConsistency() override;
    // Read from a file: made consistent first. Then "_LightTextureB0", fog, the halo texture,
    // no fixed-function light left on and, unless read from a file, every light's halo and
    // flare refreshed.
    void AfterLoad(AfterLoadMode mode) override;

    // The ambient light (linear in the linear colour space) at half strength, alpha included,
    // to the fixed-function device and "glstate_lightmodel_ambient".
    void ApplyAmbient() const;
    // The fog mode (0 while fog is off) into the shader state; "ormel_FogStart", "ormel_FogEnd"
    // and "ormel_FogDensity" (10000, 20000 and 0 without fog); "ormel_FogColor" always.
    void ApplyFog() const;
    // "_HaloFalloff": the halo texture, else the built-in falloff.
    void ApplyHaloTexture() const;
    // 0 without fog; else 1 - exp(-(density × distance)²) whatever the mode.
    float CalcFogFactor(float distance) const;
    // The spot cookie when it resolves, else the built-in "Soft.psd".
    Texture2D* GetDefaultSpotCookie() const;
    // The built-in resource "Soft.psd", looked up on the first call only and remembered for the
    // process's life; null when it does not exist.
    static Texture2D* GetBuiltinSpotCookie();
    // Every loaded light refreshes its halo, then its flare.
    static void UpdateAllLightHalosAndFlares();

    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float speed) { m_FlareFadeSpeed = speed; }
    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog) { m_Fog = fog; }
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode) { m_FogMode = mode; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float start) { m_LinearFogStart = start; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float end) { m_LinearFogEnd = end; }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    const PPtr<Texture2D>& GetSpotCookie() const { return m_SpotCookie; }
    void SetSpotCookie(const PPtr<Texture2D>& cookie) { m_SpotCookie = cookie; }
    const PPtr<Texture2D>& GetHaloTexture() const { return m_HaloTexture; }
    void SetHaloTexture(const PPtr<Texture2D>& texture) { m_HaloTexture = texture; }
    InstanceID GetSkyboxMaterialID() const { return m_SkyboxMaterial.GetInstanceID(); }
    void SetSkyboxMaterialID(InstanceID material) { m_SkyboxMaterial.SetInstanceID(material); }

private:
    ColorRGBAf m_AmbientLight;
    float m_HaloStrength;
    float m_FlareStrength;
    float m_FlareFadeSpeed;
    bool m_Fog;
    int32_t m_FogMode;
    ColorRGBAf m_FogColor;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    float m_FogDensity;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<SkyboxMaterialReference> m_SkyboxMaterial;
};

// The scene's render settings (manager context slot 18), or null.
RenderSettings* GetRenderSettingsPtr();
// The fog mode the render settings applied last (0 before any and while fog is off): the fog
// of passes that follow the scene's.
int GetAppliedFogMode();
