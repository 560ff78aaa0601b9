#pragma once
// The component that lights the scene. Every enabled light on an active game object is a
// member of the light manager's list, in the order the lights were enabled; each camera culls
// that list into the lights that touch its view (LightCulling.h), and the render loops turn
// the chosen lights into built-in shader parameters, the light's shader keyword and
// fixed-function device lights through the operations below. A light also keeps its halo's
// entry in the scene's halo manager and its flare's entry in the flare manager up to date, and
// carries the shadow settings the shadow passes read.
//
// What the render loops need of a light every frame is computed when the light or its
// transform changes: the world-to-light matrix and the world position, the final colour, the
// texture its shaders sample (cookie or attenuation lookup), its keyword and the spot cone's
// terms. The fixed-function record is built once and only its colour is refreshed per use.

#include <cstdint>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class Flare;
class Texture;

// A light's shadows: 0 none, 1 hard, 2 soft; the resolution level (-1 takes the quality
// level's); strength, bias, softness and its fade.
struct ShadowSettings
{
    int32_t m_Type = 0;
    int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// What the light's shaders sample: a spot cookie, a point light's cube cookie or attenuation
// lookup, a directional cookie, or nothing.
enum LightTextureKind
{
    kLightTextureSpot = 0,
    kLightTexturePoint = 1,
    kLightTextureDirectional = 2,
    kLightTextureNone = 3
};

// The light keywords: the engine's first five shader keywords.
enum LightKeyword
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
    kLightKeywordCount = 5
};

class Light : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Light, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Light)
public:
    enum Type
    {
        kSpot = 0,
        kDirectional = 1,
        kPoint = 2,
        // Baked only: never lights at run time.
        kArea = 3
    };
    enum RenderMode
    {
        kRenderAuto = 0,
        kRenderImportant = 1,
        kRenderNotImportant = 2
    };
    // How the light relates to baked lightmaps (only while it was actually baked).
    enum Lightmapping
    {
        kLightmappingRealtimeOnly = 0,
        kLightmappingAuto = 1,
        kLightmappingBakedOnly = 2
    };

    explicit Light(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Leaves the light list when still in it.
    ~Light() override;

    // A white point light of intensity 1 and range 10 on every layer, spot angle 30 and
    // cookie size 10, default shadows, automatic render mode, lightmapped automatically.
    void Reset() override;
    // A point light's cookie must be a cube map and no other light's may be one; a spot light's
    // cookie must be square ("Spotlight cookies must be square (width and height must be
    // equal)"); a cookie that breaks its rule is cleared. Range and cookie size at least 0,
    // spot angle within 1..179, shadow bias 0..10, softness 1..8, softness fade 0.1..5.
    void CheckConsistency() override;
    // Read from a file: made consistent first. Joins or leaves the light list; unless read from
    // a file, an enabled light on an active game object takes its transform and refreshes its
    // halo and flare. Then every derived value is computed again.
    void AfterLoad(AfterLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Registers the light's "OnTransformChanged".
    static void InitializeClass();

    // ---- Derived values ------------------------------------------------------------------------
    // The light texture, its kind and the keyword from the type and cookie, the final colour,
    // the spot terms; then the halo and the flare.
    void ComputeDerivedValues();
    // Keeps the halo entry while the light draws a halo and is enabled on an active game object,
    // coloured by the render settings' halo strength; gives it back otherwise.
    void UpdateHalo();
    // Keeps the flare entry while the light's flare resolves and it is enabled on an active
    // game object; gives it back otherwise.
    void UpdateFlare();

    // ---- Shader parameters -------------------------------------------------------------------
    // Clears the five light keywords in the global set and sets the light's.
    void SetLightKeyword() const;
    // "_LightColor0" = the final colour times factor; the light texture, when it resolves, as
    // the global "_LightTexture0".
    void SetLightColorAndTexture(float factor) const;
    // The same with the light texture resolved by the caller (null binds none): a loop drawing
    // many passes of one light resolves it once (ResolveLightTexture).
    void SetLightColorAndTexture(float factor, Texture* lightTexture) const;
    // The light texture's object, or null when it does not resolve.
    Texture* ResolveLightTexture() const;
    // The light's texture matrix from a world-to-light matrix, by the light texture's kind; a
    // light without a light texture leaves result as it is.
    void GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& result) const;
    // A light drawn per pixel: its position (a directional light's direction towards it), its
    // matrix, keyword, colour times fade and texture.
    void SetPixelLightParams(float fade) const;
    void SetPixelLightParams(float fade, Texture* lightTexture) const;
    // Asks for the lines SetPixelLightParams reads (its matrix, position, colours, range, type
    // and light texture), for a loop that draws many additive passes of lights lying anywhere in
    // memory. Inline, and only ever called inline: a call doing nothing but prefetches is dropped.
    [[gnu::always_inline]] void PrefetchPixelLightParams() const
    {
        const char* matrix = reinterpret_cast<const char*>(&m_WorldToLightMatrix);
        __builtin_prefetch(matrix);
        __builtin_prefetch(matrix + sizeof(m_WorldToLightMatrix) - 1);
        __builtin_prefetch(&m_WorldPosition);
        __builtin_prefetch(&m_FinalColor);
        __builtin_prefetch(&m_Range);
        __builtin_prefetch(&m_LightTexture);
    }
    // The light's fixed-function record; "Unsupported light type" for a type past area.
    void GetVertexLightParams(GfxVertexLight& params) const;
    // Device light index: the cached record with its colour times fade (alpha not faded).
    void SetVertexLight(int index, float fade);

    // The quality level's resolution when the light's is -1.
    int GetShadowResolution() const;
    // Whether the light can light anything: spot lights need a range and an angle of 0.001,
    // point lights a range above 1e-8; directional and area lights always.
    bool HasEffect() const;
    // 1 / (1 + 25 d2 / range²): the light's attenuation at a squared distance. Inline: the
    // per-object ranking asks it for every light of every object.
    float AttenuateSquaredDistance(float squaredDistance) const
    {
        return 1.0f / (1.0f + squaredDistance * m_QuadraticAttenuation);
    }
    // 25 / range², kept with the derived values.
    float GetQuadraticAttenuation() const { return m_QuadraticAttenuation; }

    // ---- Fields ------------------------------------------------------------------------------
    int GetType() const { return m_Type; }
    void SetType(int type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    // Stores the colour and computes the derived values (the halo's colour too) at once.
    void SetColor(const ColorRGBAf& color);
    // The colour (linear in the linear colour space) times the intensity, alpha included.
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size);
    // cos(h) / sin(h) and 1 / cos(h) for h half the spot angle.
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetLightmappingForBake() const { return m_Lightmapping; }
    void SetLightmappingForBake(int lightmapping) { m_Lightmapping = lightmapping; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool lightmapped) { m_ActuallyLightmapped = lightmapped; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool drawHalo);
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    void SetShadows(const ShadowSettings& shadows) { m_Shadows = shadows; }
    Texture* GetCookie() const;
    void SetCookie(Texture* cookie);
    Flare* GetFlare() const;
    void SetFlare(Flare* flare);

    // The light texture's instance identifier (0 for none), its kind and the keyword index.
    InstanceID GetLightTexture() const { return m_LightTexture; }
    int GetLightTextureKind() const { return m_LightTextureKind; }
    int GetLightKeyword() const { return m_LightKeyword; }
    const Matrix4x4f& GetWorldToLightMatrix() const { return m_WorldToLightMatrix; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The entry in the scene's halo manager (0 for none) and in the flare manager (-1 for none).
    int32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareHandle() const { return m_FlareHandle; }
    bool IsVertexLightCacheValid() const { return m_VertexLightCacheValid; }

    // The transform's forward axis (local +z) and its back axis (local -z, towards a directional
    // light) in world space.
    Vector3f GetForward() const;
    Vector3f GetDirectionTowardsLight() const { return -GetForward(); }
    // The forward axis as the light stored it when its transform last changed: the third row of
    // the world-to-light rotation. Current while the light is in the list.
    Vector3f GetListedForward() const
    {
        return Vector3f(m_WorldToLightMatrix.Get(2, 0), m_WorldToLightMatrix.Get(2, 1), m_WorldToLightMatrix.Get(2, 2));
    }
    // The transform's rotation and position without scale.
    Matrix4x4f GetLocalToWorldRotationTranslation() const;

    ListNode<Light>& GetListNode() { return m_ListNode; }

private:
    static void OnTransformChanged(Object* receiver, int messageIndex, MessageData& data);
    // The world-to-light matrix and the world position from the transform.
    void StoreTransform();
    // After a change of a stored value: the fixed-function record is built again on next use
    // and every derived value computed again.
    void ValuesChanged();

    ListNode<Light> m_ListNode;
    Matrix4x4f m_WorldToLightMatrix;
    Vector3f m_WorldPosition;
    ShadowSettings m_Shadows;
    ColorRGBAf m_Color;
    ColorRGBAf m_FinalColor;
    PPtr<Flare> m_Flare;
    PPtr<Texture> m_Cookie;
    BitField m_CullingMask;
    float m_Intensity;
    float m_Range;
    float m_SpotAngle;
    float m_CookieSize;
    float m_CotanHalfSpotAngle;
    float m_InvCosHalfSpotAngle;
    float m_QuadraticAttenuation;
    int32_t m_RenderMode;
    int32_t m_Lightmapping;
    int32_t m_Type;
    bool m_DrawHalo;
    bool m_ActuallyLightmapped;
    InstanceID m_LightTexture;
    int32_t m_LightTextureKind;
    int32_t m_LightKeyword;
    int32_t m_HaloHandle;
    int32_t m_FlareHandle;
    GfxVertexLight m_CachedVertexLight;
    bool m_VertexLightCacheValid;
};

// 25 / range²: the quadratic attenuation of a vertex light.
float LightQuadraticAttenuation(float range);

// The global list of enabled lights, in the order they were enabled.
class LightManager
{
public:
    LightManager() = default;
    // Unlinks every light.
    ~LightManager() { m_Lights.Clear(); }
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Unlinks the light when linked, then appends it.
    void AddLight(Light& light) { m_Lights.PushBack(light.GetListNode()); }
    void RemoveLight(Light& light) { light.GetListNode().RemoveFromList(); }
    // The lights of that type whose culling mask has the layer's bit, in list order.
    dynamic_array<Light*> GetLightsOfTypeForLayer(int type, int layer) const;

    ListNode<Light>* Begin() const { return m_Lights.Begin(); }
    const ListNode<Light>* End() const { return m_Lights.End(); }
    int Count() const { return m_Lights.Count(); }

private:
    List<Light> m_Lights;
};

// Made by the render settings' class initialisation, freed by their clean-up (lights still in
// the list are unlinked first). GetLightManagerPtr answers null outside that time.
void InitializeLightManager();
void CleanupLightManager();
LightManager& GetLightManager();
LightManager* GetLightManagerPtr();
