/*
 * Turns a light's stored settings and its transform into the values that cameras, shaders, halos
 * and flares read. Most setters and the load and transform paths end in ComputeDerivedValues,
 * which rebuilds the light texture, keyword, final colour and spot terms and then refreshes the
 * halo and flare entries. StoreTransform has to run before that, because both entries are placed
 * from the stored world position. The drawing methods then only read these results and write them
 * to global state: the shader keywords, the device's built-in parameters and its light slots. A
 * single light manager, created and destroyed by the free functions at the end, links the lights
 * without owning them.
 */
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/DeviceMatrices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightingShaderParams.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/ColorTransfer.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Fields an editor shows only in its simple view, and the flag of the baked-state field; both
// kept in the stored form's meta flags.
const TransferMetaFlags kSimpleEditorMetaFlags = 0x800;
const TransferMetaFlags kBakedStateMetaFlags = 0x800000;

// The render settings' values for a scene without render settings.
const float kDefaultHaloStrength = 0.5f;
const float kDefaultFlareStrength = 1.0f;
const float kDefaultFlareFadeSpeed = 3.0f;
// Layers whose geometry never hides a light's flare: 1 and 2.
const uint32_t kFlareIgnoreLayers = 6;

// Null before InitializeLightManager and again after CleanupLightManager, so code that may run
// outside that span goes through GetLightManagerPtr and tests the answer.
LightManager* s_LightManager = nullptr;

// Null for a light without a game object; callers then keep their earlier values or fall back to
// an identity orientation.
Transform* TransformOf(const Light& light)
{
    Ormel::GameObject* gameObject = light.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// The game object's layer as a one-bit mask: layer 5 gives 1 << 5 = 32. Masking with 31 keeps the
// shift within the width of the type, and a light without a game object counts as being on layer
// 0.
uint32_t LayerBit(const Light& light)
{
    Ormel::GameObject* gameObject = light.GetGameObject();
    return gameObject != nullptr ? 1u << ((uint32_t)gameObject->GetLayer() & 31u) : 1u;
}

} // namespace

// The names and their order make up the stored form. No limits are applied here;
// Light::CheckConsistency clamps bias, softness and softness fade after a load from disk.
template <class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", kSimpleEditorMetaFlags);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_Softness, "m_Softness");
    transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
}

// The factor k in 1 / (1 + k d²). With range 10 it is 25 / 100 = 0.25, and at a distance equal to
// the range the attenuation is always 1 / 26, about 0.04.
float LightQuadraticAttenuation(float range)
{
    return 25.0f / (range * range);
}

// The derived numbers are written out to agree with the defaults: for a 30 degree spot, cot 15° =
// 3.7320508 and 1 / cos 15° = 1.0352762, and for range 10, 25 / 100 = 0.25. Changing a default
// here means changing its derived partner too. The light texture, its kind and the keyword are
// only starting values until ComputeDerivedValues runs.
Light::Light(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_ListNode(this),
      m_WorldPosition(0.0f, 0.0f, 0.0f),
      m_Color(1.0f, 1.0f, 1.0f, 1.0f),
      m_FinalColor(1.0f, 1.0f, 1.0f, 1.0f),
      m_Intensity(1.0f),
      m_Range(10.0f),
      m_SpotAngle(30.0f),
      m_CookieSize(10.0f),
      m_CotanHalfSpotAngle(3.7320508f),
      m_InvCosHalfSpotAngle(1.0352762f),
      m_QuadraticAttenuation(0.25f),
      m_RenderMode(kRenderAuto),
      m_Lightmapping(kLightmappingAuto),
      m_Type(kPoint),
      m_DrawHalo(false),
      m_ActuallyLightmapped(false),
      m_LightTexture(0),
      m_LightTextureKind(kLightTextureNone),
      m_LightKeyword(kLightKeywordDirectional),
      m_HaloHandle(0),
      m_FlareHandle(-1),
      m_VertexLightCacheValid(false)
{
    Matrix4x4SetIdentity(m_WorldToLightMatrix);
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
}

Light::~Light()
{
    // Unlinking here keeps the manager's list from holding a node inside freed memory. The halo
    // and flare entries are given back in RemoveFromManager, not here.
    m_ListNode.RemoveFromList();
}

void Light::Reset()
{
    Super::Reset();
    m_Type = kPoint;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    // These two belong to the 30 degree angle set just above and must change along with it; the
    // constructor holds the same pair.
    m_CotanHalfSpotAngle = 3.7320508f;
    m_InvCosHalfSpotAngle = 1.0352762f;
    m_CookieSize = 10.0f;
    m_Shadows = ShadowSettings();
    m_RenderMode = kRenderAuto;
    m_Lightmapping = kLightmappingAuto;
    m_DrawHalo = false;
    m_ActuallyLightmapped = false;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
}

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", kSimpleEditorMetaFlags);
    TransferColorRGBAf(transfer, m_Color, "m_Color", kSimpleEditorMetaFlags);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", kSimpleEditorMetaFlags);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kSimpleEditorMetaFlags);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kSimpleEditorMetaFlags);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", kBakedStateMetaFlags);
    // The two bools just before take a single byte each, so the position is aligned again before
    // the flare reference. Moving a field across this call changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}
ORMEL_IMPLEMENT_TRANSFER(Light)

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (Texture* cookie = m_Cookie.Resolve())
    {
        const bool cube = cookie->IsDerivedFrom(kClassCubemap);
        // Both mismatches are caught by one comparison: a point light with a flat texture gives
        // true != false, and a spot or directional light with a cube map gives false != true.
        // Either way the cookie is cleared without a message; only the square test below logs one.
        if ((m_Type == kPoint) != cube)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ReportLogMessage("Spotlight cookies must be square (width and height must be equal)", 0, "", 0,
                             kLogModeError, GetInstanceID(), 0);
            m_Cookie = PPtr<Texture>();
        }
    }
    m_Range = std::max(m_Range, 0.0f);
    // Keeps the half angle within 0.5..89.5 degrees, where sine and cosine are both above zero, so
    // the cotangent and 1 / cos in ComputeDerivedValues stay finite.
    m_SpotAngle = std::clamp(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = std::clamp(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = std::clamp(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

void Light::AfterLoad(AfterLoadMode mode)
{
    // Nothing else makes a light read from a file consistent.
    if ((mode & kAfterLoadFromDisk) != 0)
        CheckConsistency();
    Super::AfterLoad(mode);
    // A light that is already live may have been given new values, so its stored position and its
    // entries are refreshed here. The transform comes first because the halo and flare calls read
    // m_WorldPosition.
    if ((mode & kAfterLoadFromDisk) == 0 && GetEnabled() && IsGameObjectActive())
    {
        StoreTransform();
        UpdateHalo();
        UpdateFlare();
    }
    m_VertexLightCacheValid = false;
    // Comes after CheckConsistency, so the derived values are built from limited ones. It also
    // updates the flare a second time, now with the new final colour.
    ComputeDerivedValues();
}

void Light::AddToManager()
{
    // The position must be current before the halo and flare are placed. Transform changes are not
    // stored while a light is unlisted, so this call catches up on them.
    StoreTransform();
    if (LightManager* manager = GetLightManagerPtr())
        manager->AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

// Undoes AddToManager. Both handles go back to their "none" values, 0 for the halo and -1 for the
// flare, so enabling the light again takes new entries instead of updating ones it has given up.
// The halo handle is cleared even when there is no halo manager left to tell.
void Light::RemoveFromManager()
{
    m_ListNode.RemoveFromList();
    if (m_HaloHandle != 0)
    {
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->RemoveHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::StoreTransform()
{
    Transform* transform = TransformOf(*this);
    // Without a transform the previous matrix and position stay in place.
    if (transform == nullptr)
        return;
    m_WorldToLightMatrix = transform->GetWorldRotationTranslationInverse();
    m_WorldPosition = transform->GetWorldPosition();
}

void Light::OnTransformChanged(Object* receiver, int, MessageData&)
{
    Light* light = static_cast<Light*>(receiver);
    // An unlisted light skips the work, since AddToManager stores the transform when it joins. For
    // a listed one, ComputeDerivedValues is what moves the halo and flare to the new position.
    if (light->IsAddedToManager())
    {
        light->StoreTransform();
        light->ComputeDerivedValues();
    }
    // The fixed-function record holds position and direction, so it goes stale on every move,
    // listed or not.
    light->m_VertexLightCacheValid = false;
}

void Light::InitializeClass()
{
    RegisterMessageHandler(kClassLight, kTransformChanged, OnTransformChanged, kMessageParameterInt);
}

// ---- Derived values ----------------------------------------------------------------------------

void Light::ComputeDerivedValues()
{
    // Fills the light texture, kind and keyword by type, then the colour and the cone terms, and
    // passes them on to the halo and flare. It does not mark the fixed-function record stale;
    // callers that change something the record holds do that themselves, as ValuesChanged does.
    Texture* cookie = m_Cookie.Resolve();
    switch (m_Type)
    {
    case kPoint:
        if (cookie != nullptr)
        {
            m_LightTexture = cookie->GetInstanceID();
            m_LightKeyword = kLightKeywordPointCookie;
        }
        else
        {
            // Without a cookie a point light samples the attenuation lookup instead. The kind
            // stays kLightTexturePoint even if that texture is missing and the identifier is 0, so
            // GetLightMatrix still scales by the range.
            Texture2D* attenuation = GetAttenuationTexture();
            m_LightTexture = attenuation != nullptr ? attenuation->GetInstanceID() : 0;
            m_LightKeyword = kLightKeywordPoint;
        }
        m_LightTextureKind = kLightTexturePoint;
        break;
    case kDirectional:
        m_LightTexture = cookie != nullptr ? cookie->GetInstanceID() : 0;
        // With no cookie the kind is none, which makes GetLightMatrix return before it divides by
        // the cookie size.
        m_LightTextureKind = cookie != nullptr ? kLightTextureDirectional : kLightTextureNone;
        m_LightKeyword = cookie != nullptr ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
        break;
    case kSpot:
    {
        // A spot light without its own cookie gets a default one, which is why one keyword covers
        // both cases. Only the local pointer is replaced; m_Cookie stays empty, so the default is
        // looked up afresh on each computation.
        if (cookie == nullptr)
        {
            RenderSettings* settings = GetRenderSettingsPtr();
            cookie = settings != nullptr ? settings->GetDefaultSpotCookie() : RenderSettings::GetBuiltinSpotCookie();
        }
        m_LightTexture = cookie != nullptr ? cookie->GetInstanceID() : 0;
        m_LightTextureKind = kLightTextureSpot;
        m_LightKeyword = kLightKeywordSpot;
        break;
    }
    default:
        // Area lights, and types no light has, keep what they had.
        break;
    }

    // The conversion to linear comes before the multiplication, so the intensity scales linear
    // light. The result is not clamped: in gamma space 0.5 at intensity 4 gives 2.0.
    const ColorRGBAf color = IsLinearColorSpace() ? GammaToLinearSpace(m_Color) : m_Color;
    m_FinalColor = ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity,
                              color.a * m_Intensity);

    // Dividing by 360 rather than 180 halves the angle while converting to radians: 30 degrees
    // becomes 0.2618, which is 15 degrees.
    const double halfAngle = (double)m_SpotAngle / 360.0 * 3.14159265358979323846;
    m_CotanHalfSpotAngle = (float)(std::cos(halfAngle) / std::sin(halfAngle));
    m_InvCosHalfSpotAngle = (float)(1.0 / std::cos(halfAngle));
    m_QuadraticAttenuation = LightQuadraticAttenuation(m_Range);

    // Last, because the flare is given m_FinalColor computed above.
    UpdateHalo();
    UpdateFlare();
}

void Light::UpdateHalo()
{
    // The handle is kept between calls, so an entry is added once and afterwards only updated.
    if (m_DrawHalo && IsGameObjectActive() && GetEnabled())
    {
        HaloManager* halos = GetHaloManagerPtr();
        if (halos == nullptr)
            return;
        if (m_HaloHandle == 0)
        {
            m_HaloHandle = halos->AddHalo();
            // Zero means no entry was handed out; the handle stays at "none" and the next update
            // tries again.
            if (m_HaloHandle == 0)
                return;
        }
        const RenderSettings* settings = GetRenderSettingsPtr();
        const float strength = settings != nullptr ? settings->GetHaloStrength() : kDefaultHaloStrength;
        // Alpha is part of the scale and multiplies itself once more below. With strength 0.5,
        // intensity 1 and colour (1, 1, 1, 0.5) the scale is 0.25, giving 0.25 for red and 0.125
        // for alpha. The colour is the stored m_Color, not the converted m_FinalColor.
        const float scale = strength * m_Intensity * m_Color.a;
        const ColorRGBA32 color =
            ColorToColor32(ColorRGBAf(m_Color.r * scale, m_Color.g * scale, m_Color.b * scale, m_Color.a * scale));
        // The last argument grows with both strength and range: 0.5 × 10 = 5 for a default light
        // in a scene without render settings.
        halos->UpdateHalo(m_HaloHandle, color, LayerBit(*this), m_WorldPosition, strength * m_Range);
    }
    else if (m_HaloHandle != 0)
    {
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->RemoveHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

void Light::UpdateFlare()
{
    Flare* flare = m_Flare.Resolve();
    FlareManager& flares = GetFlareManager();
    if (flare != nullptr && IsGameObjectActive() && GetEnabled())
    {
        const bool directional = m_Type == kDirectional;
        // For a directional light this holds a direction instead of a place, and the flag passed
        // along with it tells the flare manager which of the two it gets.
        const Vector3f position = directional ? GetForward() : m_WorldPosition;
        // The empty value is -1 here, unlike the halo's 0, so 0 is a usable flare handle.
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        const RenderSettings* settings = GetRenderSettingsPtr();
        flares.UpdateFlare(m_FlareHandle, flare, position, directional, m_FinalColor, LayerBit(*this),
                           kFlareIgnoreLayers, settings != nullptr ? settings->GetFlareStrength() : kDefaultFlareStrength,
                           settings != nullptr ? settings->GetFlareFadeSpeed() : kDefaultFlareFadeSpeed);
    }
    else if (m_FlareHandle != -1)
    {
        flares.RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

// ---- Shader parameters ---------------------------------------------------------------------------

void Light::SetLightKeyword() const
{
    // Const for the light, yet it changes global state. All five are switched off first so that a
    // keyword left by the previously drawn light cannot stay on beside this one. The loop relies
    // on the light keywords having indices 0 to 4.
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    for (int keyword = 0; keyword < kLightKeywordCount; ++keyword)
        keywords.Disable(keyword);
    keywords.Enable(m_LightKeyword);
}

Texture* Light::ResolveLightTexture() const
{
    return PPtr<Texture>::FromInstanceID(m_LightTexture).Resolve();
}

void Light::SetLightColorAndTexture(float factor) const
{
    SetLightColorAndTexture(factor, ResolveLightTexture());
}

// The factor scales alpha as well, unlike the fade in SetVertexLight. Without a device the colour
// is skipped, but the texture is still bound.
void Light::SetLightColorAndTexture(float factor, Texture* lightTexture) const
{
    if (GfxDevice* device = PeekGfxDevice())
    {
        const int index = GetLightingShaderParams().lightColor0;
        if (index >= 0)
            device->GetBuiltinParamValues().SetVectorParam(
                index, Vector4f(m_FinalColor.r * factor, m_FinalColor.g * factor, m_FinalColor.b * factor,
                                m_FinalColor.a * factor));
    }
    // Through the binder the shaders install: this library does not link the shaders.
    if (lightTexture != nullptr)
        SetGlobalShaderTexture("_LightTexture0", lightTexture);
}

void Light::GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& result) const
{
    // Each is a product of worldToLight with a scale (and the cookie's offset or projection),
    // taken a column of four at a time rather than as full products: an additive pass asks for
    // it per light. The same values as the products, whose other terms are zeros.
    typedef float Float4 __attribute__((vector_size(16)));
    // Working on a copy means result may be the same matrix as worldToLight. Each element is one
    // matrix column, with its x, y, z and w rows in lanes 0 to 3.
    Float4 columns[4];
    switch (m_LightTextureKind)
    {
    case kLightTextureDirectional:
    {
        // translate(0.5, 0.5, 0) * scale(1/size, 1/size, 0) * worldToLight.
        const float inverseSize = 1.0f / m_CookieSize;
        // For a rotation and translation matrix the first three columns have w = 0 and are only
        // scaled; the last has w = 1 and also picks up the 0.5 offset. With size 10, light-space x
        // = -5 maps to 0 and x = 5 maps to 1. The scale drops w and the offset's 1 puts it back.
        const Float4 scale = {inverseSize, inverseSize, 0.0f, 0.0f};
        const Float4 offset = {0.5f, 0.5f, 0.0f, 1.0f};
        std::memcpy(columns, worldToLight.m_Data, sizeof(columns));
        for (Float4& column : columns)
            column = column * scale + Float4{column[3], column[3], column[3], column[3]} * offset;
        break;
    }
    case kLightTexturePoint:
    {
        // scale(1/range) * worldToLight.
        const float inverseRange = 1.0f / m_Range;
        // Distances become fractions of the range: with range 10, a point 5 units away ends up at
        // length 0.5 and one at the range at length 1.
        const Float4 scale = {inverseRange, inverseRange, inverseRange, 1.0f};
        std::memcpy(columns, worldToLight.m_Data, sizeof(columns));
        for (Float4& column : columns)
            column = column * scale;
        break;
    }
    case kLightTextureSpot:
    {
        // The cookie's projection (w = 2z / cotangent) * scale(1/range) * worldToLight.
        const float inverseRange = 1.0f / m_Range;
        // The w row is taken from z, so x / w = x × cotangent / (2z), which runs from -0.5 to 0.5
        // across the cone. For a 30 degree spot of range 10, an edge point at z = 10 has x =
        // 2.679; that gives x = 0.268, w = 0.536 and a ratio of 0.5.
        const Float4 scale = {inverseRange, inverseRange, inverseRange, (2.0f / m_CotanHalfSpotAngle) * inverseRange};
        std::memcpy(columns, worldToLight.m_Data, sizeof(columns));
        for (Float4& column : columns)
            column = Float4{column[0], column[1], column[2], column[2]} * scale;
        break;
    }
    default:
        // Returns before the copy below, since columns has not been filled on this path.
        return;
    }
    std::memcpy(result.m_Data, columns, sizeof(columns));
}

void Light::SetPixelLightParams(float fade) const
{
    SetPixelLightParams(fade, ResolveLightTexture());
}

void Light::SetPixelLightParams(float fade, Texture* lightTexture) const
{
    GfxDevice* device = PeekGfxDevice();
    if (device != nullptr)
    {
        const LightingShaderParams& params = GetLightingShaderParams();
        BuiltinParamValues& values = device->GetBuiltinParamValues();
        if (params.worldSpaceLightPos0 >= 0)
        {
            // Only a directional light asks its transform (the costly part, once per additive
            // pass); the others give their stored position.
            Vector4f value(m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f);
            if (m_Type == kDirectional)
            {
                // A w of 0 marks the value as a direction and a w of 1 as a position, so a shader
                // can tell the two apart in one parameter.
                const Vector3f towards = GetDirectionTowardsLight();
                value = Vector4f(towards.x, towards.y, towards.z, 0.0f);
            }
            values.SetVectorParam(params.worldSpaceLightPos0, value);
        }
        // The matrix is written straight into the device's parameter storage. For a light without
        // a light texture, the values already there remain.
        if (params.lightMatrix0 >= 0)
            GetLightMatrix(m_WorldToLightMatrix, values.GetWritableMatrixParam(params.lightMatrix0));
    }
    SetLightKeyword();
    SetLightColorAndTexture(fade, lightTexture);
}

// Spot angle -1 marks a light without a cone, and a quadAtten of 0 keeps a directional light from
// fading with distance. A directional light's forward axis travels in position. For an area light
// only type, colour and range are written, so the caller should pass in a fresh record, as
// SetVertexLight does.
void Light::GetVertexLightParams(GfxVertexLight& params) const
{
    params.type = m_Type;
    switch (m_Type)
    {
    case kSpot:
        params.position = m_WorldPosition;
        params.spotDirection = GetForward();
        params.spotAngle = m_SpotAngle;
        params.quadAtten = m_QuadraticAttenuation;
        break;
    case kDirectional:
        params.position = GetForward();
        params.spotDirection = Vector3f(1.0f, 0.0f, 0.0f);
        params.quadAtten = 0.0f;
        params.spotAngle = -1.0f;
        break;
    case kPoint:
        params.position = m_WorldPosition;
        params.spotDirection = Vector3f(1.0f, 0.0f, 0.0f);
        params.spotAngle = -1.0f;
        params.quadAtten = m_QuadraticAttenuation;
        break;
    case kArea:
        break;
    default:
        ReportLogMessage("Unsupported light type", 0, "", 0, kLogModeError, GetInstanceID(), 0);
        break;
    }
    params.color = m_FinalColor;
    params.range = m_Range;
}

void Light::SetVertexLight(int index, float fade)
{
    if (!m_VertexLightCacheValid)
    {
        m_CachedVertexLight = GfxVertexLight();
        GetVertexLightParams(m_CachedVertexLight);
        m_VertexLightCacheValid = true;
    }
    // Taken from m_FinalColor each time, never from the cached colour, so fades do not pile up:
    // two calls with fade 0.5 both give half the final colour. This also lets the record stay
    // cached while the fade differs from call to call.
    m_CachedVertexLight.color = ColorRGBAf(m_FinalColor.r * fade, m_FinalColor.g * fade, m_FinalColor.b * fade,
                                           m_FinalColor.a);
    if (GfxDevice* device = PeekGfxDevice())
        device->SetLight(index, m_CachedVertexLight);
}

int Light::GetShadowResolution() const
{
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    QualitySettings* quality = GetQualitySettingsPtr();
    // The level list is tested for being empty before GetCurrent is asked for one. With no quality
    // settings or no levels the answer is 0.
    return quality != nullptr && !quality->GetLevels().empty() ? quality->GetCurrent().shadowResolution : 0;
}

// Screens out the zero range that CheckConsistency lets through, for which the 1 / range in
// GetLightMatrix would not be finite.
bool Light::HasEffect() const
{
    switch (m_Type)
    {
    case kSpot:
        return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    case kPoint:
        return m_Range >= 0.00000001f;
    default:
        return true;
    }
}

// ---- Fields ------------------------------------------------------------------------------------

void Light::ValuesChanged()
{
    // Needed whenever a changed value is part of the fixed-function record, such as type, range or
    // spot angle; otherwise SetVertexLight would keep sending the old record.
    m_VertexLightCacheValid = false;
    ComputeDerivedValues();
}

void Light::SetType(int type)
{
    m_Type = type;
    ValuesChanged();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    ValuesChanged();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = intensity;
    ValuesChanged();
}

void Light::SetRange(float range)
{
    m_Range = range;
    ValuesChanged();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    ValuesChanged();
}

void Light::SetCookieSize(float size)
{
    // Nothing is recomputed because GetLightMatrix reads the size directly each time it builds a
    // directional cookie's matrix.
    m_CookieSize = size;
}

void Light::SetDrawHalo(bool drawHalo)
{
    m_DrawHalo = drawHalo;
    // No other derived value depends on this flag, so updating the halo alone is enough; that call
    // adds or gives back the entry.
    UpdateHalo();
}

Texture* Light::GetCookie() const
{
    return m_Cookie.Resolve();
}

void Light::SetCookie(Texture* cookie)
{
    m_Cookie = cookie;
    // The cookie affects the texture, kind and keyword but nothing in the fixed-function record,
    // so the cached record stays valid.
    ComputeDerivedValues();
}

Flare* Light::GetFlare() const
{
    return m_Flare.Resolve();
}

void Light::SetFlare(Flare* flare)
{
    m_Flare = flare;
    UpdateFlare();
}

// Asks the transform at the time of the call, so it is right even for an unlisted light, at a
// higher cost than GetListedForward. Without a transform it answers world +z.
Vector3f Light::GetForward() const
{
    Transform* transform = TransformOf(*this);
    return transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))
                                : Vector3f(0.0f, 0.0f, 1.0f);
}

Matrix4x4f Light::GetLocalToWorldRotationTranslation() const
{
    Transform* transform = TransformOf(*this);
    return transform != nullptr ? transform->GetWorldRotationTranslation() : Matrix4x4Identity();
}

ORMEL_IMPLEMENT_CLASS(Light, Light::InitializeClass, nullptr, nullptr);

// ---- The light list ------------------------------------------------------------------------------

dynamic_array<Light*> LightManager::GetLightsOfTypeForLayer(int type, int layer) const
{
    dynamic_array<Light*> lights(kMemRenderer);
    // Layer 3 gives the bit 8. A layer outside 0..31 gives no bit at all, which matches no mask,
    // so the result is empty and the shift never exceeds the type's width.
    const uint32_t bit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    for (ListNode<Light>* node = Begin(); node != End(); node = node->GetNext())
    {
        Light* light = node->GetOwner();
        if (light->GetType() == type && (light->GetCullingMask() & bit) != 0)
            lights.push_back(light);
    }
    return lights;
}

// Calling it again keeps the existing manager and the lights linked in it.
void InitializeLightManager()
{
    if (s_LightManager == nullptr)
        s_LightManager = new LightManager();
}

// The pointer is cleared after the delete so that a light enabled later finds no manager and skips
// joining, and so that InitializeLightManager can make a new one.
void CleanupLightManager()
{
    delete s_LightManager;
    s_LightManager = nullptr;
}

// Dereferences without a test, so it may be called only between InitializeLightManager and
// CleanupLightManager.
LightManager& GetLightManager()
{
    return *s_LightManager;
}

LightManager* GetLightManagerPtr()
{
    return s_LightManager;
}
