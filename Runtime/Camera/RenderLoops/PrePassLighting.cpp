// The pre-pass loop's lighting: every visible light accumulated into the light buffer by
// drawing its shape (a mesh, or a quad over its screen rectangle) with stencil tests that keep
// it to the pixels it may light; shadow-casting lights render their maps first, and the main
// directional light's shadows are collected into a screen-space texture that the forward
// leftovers read afterwards.

#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/DrawingHelpers.h"
#include "Runtime/Camera/RenderLoops/LoopPassDriver.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ScreenSpaceShadowBlur.h"
#include "Runtime/Camera/RenderLoops/ShadowMaps.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
// Compare functions and stencil operations as the device states number them.
const int kCompareGreater = 5, kCompareLessEqual = 4, kCompareEqual = 3, kCompareNotEqual = 6, kCompareAlways = 8;
const int kStencilKeep = 0, kStencilZero = 1, kStencilInvert = 5;
const int kCullOff = 0, kCullFront = 1, kCullBack = 2;

Ormel::Material* s_LightingMaterial = nullptr;
Ormel::Material* s_CollectMaterial = nullptr;
// Instance IDs are kept instead of pointers, so a mesh that has been unloaded shows up as a failed
// lookup. The order matches kLightMeshNames: 0 and 1 are the point light's coarse and fine
// spheres, 2 is the spot's pyramid.
InstanceID s_LightMeshes[3] = {0, 0, 0};
const char* const kLightMeshNames[3] = {"icosahedron.fbx", "icosphere.fbx", "pyramid.fbx"};

// Null while the shader cannot be found: the caller draws nothing and asks again next time.
Ormel::Material* MakeInternalMaterial(const char* shaderName)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    return shader != nullptr ? Ormel::Material::CreateFromShader(shader, Ormel::Material::kEngineHideFlags) : nullptr;
}

// A light mesh, looked up again while it is not loaded.
Mesh* LightMesh(int which)
{
    Mesh* mesh = dynamic_pptr_cast<Mesh>(FindObjectByInstanceID(s_LightMeshes[which]));
    if (mesh == nullptr)
    {
        mesh = GetBuiltinResource<Mesh>(kLightMeshNames[which]);
        // A failed load stores 0, so the next light that needs this mesh tries the load again.
        s_LightMeshes[which] = mesh != nullptr ? mesh->GetInstanceID() : 0;
    }
    return mesh;
}

// A name that is not among the built-in matrices is ignored and nothing is set.
void SetBuiltinMatrix(const char* name, const Matrix4x4f& value)
{
    int index = -1;
    if (FindBuiltinMatrix(name, index))
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(index, value);
}

// The result picks the row in GetPrePassLightPasses: 0 is a light with no baked part, which
// reaches all drawn pixels in one pass. Area lights count as 2 whatever their lightmapping state,
// and other lights use their bake setting only once they have really been lightmapped.
int BakedModeOf(const Light& light)
{
    if (light.GetType() == Light::kArea)
        return 2;
    return light.GetActuallyLightmapped() ? light.GetLightmappingForBake() : 0;
}

// Empty means inverted infinite bounds: a minimum of +infinity on all three axes or a maximum of
// -infinity on all three. A flat box or one of zero size is not empty.
bool IsEmpty(const MinMaxAABB& bounds)
{
    const Vector3f& lo = bounds.minimum;
    const Vector3f& hi = bounds.maximum;
    const float inf = std::numeric_limits<float>::infinity();
    return (lo.x == inf && lo.y == inf && lo.z == inf) || (hi.x == -inf && hi.y == -inf && hi.z == -inf);
}

// Spot and point lights have a closed mesh that the camera can be in front of or inside, so only
// they can use stencil marking and back-face drawing. The other types are drawn as quads.
bool IsLocalVolume(const Light& light)
{
    return light.GetType() == Light::kSpot || light.GetType() == Light::kPoint;
}

// Shared by the helpers for one lighting pass. Several members refer to the caller's variables, so
// it must not outlive RenderPrePassLighting, which fills it by position: a new member has to be
// added in the same place in that initialiser.
struct LightingContext
{
    RenderLoop& loop;
    RenderTexture* target;
    // A reference to the caller's pointer, so the buffer that CreateLightBuffer makes for the
    // first light is seen by later lights and by the final pass.
    RenderTexture*& lightBuffer;
    const Vector4f& fade;
    const LayerStencilMap& layers;
    const MinMaxAABB& receiverBounds;
    // Null when the loop has no shadow cull data. RenderPrePassLighting then sets qualityShadows
    // to 0, which keeps RenderLightShadows from being called and from dereferencing it.
    ShadowCullData* cullCopy;
    // 0 turns shadows off, 1 lowers every shadowed light to shadow type 1, and higher values leave
    // the light's own type.
    int qualityShadows;
    bool dual;
    bool hdr;
    const DeviceStencilState* stencilOff;
    // The camera's matrices as they stood before lighting began. Rendering a shadow map replaces
    // the device's matrices, and RenderLightShadows puts these back.
    const Matrix4x4f& savedProjection;
    const Matrix4x4f& savedView;
};

// Pairs the light buffer's colour with the camera target's depth surface, because the light shapes
// are tested against the depth and stencil that the base pass wrote there. The light buffer must
// exist. It is called again after shadow rendering, which binds other targets.
void MakeLightBufferActive(LightingContext& context)
{
    RenderSurfaceBase* colour = context.lightBuffer->GetColorSurface();
    RenderTexture::SetActiveSurfaces(1, &colour, context.target != nullptr ? context.target->GetDepthSurface() : nullptr,
                                     context.lightBuffer, 0, -1, 0);
}

// Called for the first light that is drawn, so a view without lights never pays for a full-size
// buffer. On failure the pointer stays null and the caller skips the light.
void CreateLightBuffer(LightingContext& context)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    GfxDevice& device = GetGfxDevice();
    if (pool == nullptr)
        return;
    const Rectf size = context.loop.camera->GetRenderRectangle(false);
    const RenderTextureFormat format = context.hdr ? device.GetDefaultHDRRenderTextureFormat() : kRTFormatARGB32;
    // The buffer has no depth of its own, since the target's depth is bound with it. A rectangle
    // narrower than one pixel, say 0.5, truncates to 0 and is raised to 1.
    context.lightBuffer = pool->GetTempBuffer(std::max(1, (int)size.width), std::max(1, (int)size.height), 0, format, 0,
                                              TemporaryRenderTexturePool::kReadWriteLinear, 1);
    if (context.lightBuffer == nullptr)
        return;
    context.lightBuffer->SetFilterMode(kTexFilterNearest);
    context.lightBuffer->ApplySettings();
    if (!context.lightBuffer->IsCreated())
        context.lightBuffer->Create();
    MakeLightBufferActive(context);
    // The value that stands for no light: 0 in HDR and 1 otherwise, the same as the black or white
    // texture that the final pass uses when there is no buffer. Only colour is cleared, because
    // the attached depth and stencil still hold the base pass's results.
    const float clear = context.hdr ? 0.0f : 1.0f;
    device.Clear(kGfxClearColor, ColorRGBAf(clear, clear, clear, clear), 1.0f, 0);
}

// The light's shape: a quad over its screen rectangle, the spot's pyramid or the point's sphere.
void DrawPrePassLightShape(LightingContext& context, const ActiveLight& active, const Matrix4x4f& lightMatrix,
                           bool asQuad)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *context.loop.camera;
    const Light& light = *active.light;
    const int type = light.GetType();
    // Directional and area lights have no mesh, and asQuad forces the same path for a local light
    // that reaches through both the near and the far plane.
    if (type == Light::kDirectional || type == Light::kArea || asQuad)
    {
        DeviceViewProjMatricesGuard matrices;
        const Rectf& r = active.screenRect;
        // Just past the near plane: a near distance of 0.3 gives 0.3003.
        const float z = camera.GetNear() * 1.001f;
        const Vector3f corners[4] = {Vector3f(r.x, r.y, z), Vector3f(r.x, r.y + r.height, z),
                                     Vector3f(r.x + r.width, r.y + r.height, z), Vector3f(r.x + r.width, r.y, z)};
        Vector3f rays[4];
        for (int k = 0; k < 4; ++k)
            rays[k] = camera.ViewportToCameraPoint(corners[k]);
        LoadFullScreenOrthoMatrix(true, device, 0.0f, camera.GetFar());
        device.ImmediateBegin(kPrimitiveQuads);
        for (int k = 0; k < 4; ++k)
        {
            // The camera-space corner travels in the normal, so interpolation gives each pixel its
            // own view ray although the quad itself is drawn in flat screen coordinates.
            device.ImmediateNormal(rays[k].x, rays[k].y, rays[k].z);
            device.ImmediateVertex(corners[k].x, corners[k].y, 0.0f);
        }
        device.ImmediateEnd();
        return;
    }
    Matrix4x4f matrix = lightMatrix;
    Mesh* mesh = nullptr;
    if (type == Light::kSpot)
    {
        // Dividing by the cotangent is multiplying by the tangent of the half angle, which gives
        // the cone's radius at full range. With range 10 and a half angle of 45 degrees the
        // cotangent is 1 and the side is 10; at 30 degrees it is about 1.732 and the side about
        // 5.77.
        const float side = light.GetRange() / light.GetCotanHalfSpotAngle();
        Matrix4x4Scale(matrix, Vector3f(side, side, light.GetRange()));
        mesh = LightMesh(2);
    }
    else
    {
        // A sphere needs no rotation, so the light's placement is replaced by its position alone,
        // with the range as uniform scale on the diagonal.
        Matrix4x4SetTranslate(matrix, light.GetWorldPosition());
        matrix.Get(0, 0) = matrix.Get(1, 1) = matrix.Get(2, 2) = light.GetRange();
        // The mesh name is compared as text, so GetPointLightMeshName must return one of the names
        // in kLightMeshNames; anything other than the second entry selects the first.
        mesh = std::strcmp(GetPointLightMeshName(active.screenRect), kLightMeshNames[1]) == 0 ? LightMesh(1)
                                                                                             : LightMesh(0);
    }
    // Without its mesh the light's shape is skipped.
    if (mesh == nullptr)
        return;
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    if (device.GetRenderer() == kGfxRendererMetal)
        channels.Bind(kShaderChannelNormal, 3);
    DrawMeshWithMatrix(channels, *mesh, matrix, -1, 0);
}

// Both faces get the same operations. The pass operation comes before the two failure operations
// in the argument list, and the reference value is not part of the state: it is given to
// SetStencilState.
const DeviceStencilState* StencilOf(int readMask, int writeMask, int compare, int pass, int fail, int depthFail)
{
    GfxStencilState state;
    state.stencilEnable = 1;
    state.readMask = (uint8_t)readMask;
    state.writeMask = (uint8_t)writeMask;
    state.stencilFuncFront = state.stencilFuncBack = compare;
    state.stencilPassOpFront = state.stencilPassOpBack = pass;
    state.stencilFailOpFront = state.stencilFailOpBack = fail;
    state.stencilZFailOpFront = state.stencilZFailOpBack = depthFail;
    return GetGfxDevice().CreateStencilState(state);
}

// A mask of 0 lets the marking draw touch only the stencil; 15 turns all four channels on again.
// The blend factors are one and zero, a plain overwrite.
void SetColorWrite(uint32_t mask)
{
    GfxBlendState blend;
    blend.renderTargetWriteMask = mask;
    blend.srcBlend = blend.srcBlendAlpha = 1;
    blend.dstBlend = blend.dstBlendAlpha = 0;
    GfxDevice& device = GetGfxDevice();
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
}

// Depth writing is off for both the marking and the lighting draws, because each light must test
// against the scene's depth and not against the shape of an earlier light.
void SetRasterAndDepth(int cull, int compare)
{
    GfxDevice& device = GetGfxDevice();
    GfxRasterState raster;
    raster.cullMode = cull;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = compare;
    device.SetDepthState(device.CreateDepthState(depth));
}

// The main directional light's shadows gathered into a texture of the camera's size.
RenderTexture* CollectMainLightShadows(LightingContext& context, RenderTexture* shadowMap, const Light& light,
                                       int shadowType)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *context.loop.camera;
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (s_CollectMaterial == nullptr)
        s_CollectMaterial = MakeInternalMaterial("Hidden/Internal-PrePassCollectShadows");
    SetShadowKeywords(Light::kDirectional, shadowType, false, false);
    const Rectf size = camera.GetRenderRectangle(false);
    RenderTexture* collected =
        pool != nullptr ? pool->GetTempBuffer(std::max(1, (int)size.width), std::max(1, (int)size.height), 0,
                                              kRTFormatARGB32, 0, TemporaryRenderTexturePool::kReadWriteLinear, 1)
                        : nullptr;
    // This function takes over the shadow map on both exits: here it is released at once, and
    // after a successful collect it is released once it has been drawn from. The caller gets null
    // and lights without shadows.
    if (collected == nullptr || s_CollectMaterial == nullptr)
    {
        if (pool != nullptr)
        {
            pool->ReleaseTempBuffer(shadowMap);
            pool->ReleaseTempBuffer(collected);
        }
        return nullptr;
    }
    RenderTexture::SetActive(collected, 0, -1, 0);
    device.Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 1.0f, 0.0f), 1.0f, 0);
    LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
    s_CollectMaterial->SetTexture(FastPropertyName("_ShadowMapTexture"), shadowMap);
    s_CollectMaterial->SetPass(0);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Matrix4x4f worldToCamera;
    Matrix4x4Invert(cameraToWorld, worldToCamera);
    device.ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
        const Vector3f far = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], camera.GetFar()));
        // The far-plane corner is taken back into camera space and passed as the normal, so each
        // pixel receives an interpolated ray that reaches the far plane.
        const Vector4f local = MultiplyPoint4(worldToCamera, far);
        device.ImmediateNormal(local.x, local.y, local.z);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
    if (pool != nullptr)
        pool->ReleaseTempBuffer(shadowMap);
    SetShadowKeywords(Light::kDirectional, shadowType, true, true);
    // Only shadow type 2 is blurred. A soft light lowered to type 1 by the quality level arrives
    // here as 1 and returns the collected texture unchanged.
    if (shadowType == 2 && IsSoftShadowEnabled())
        return BlurScreenSpaceShadows(collected, camera.GetFar(), light.GetShadows().m_Softness,
                                      light.GetShadows().m_SoftnessFade);
    return collected;
}

// Renders the light's shadow map (and for the main light its screen-space texture); the
// texture the lighting samples, or null without shadows.
RenderTexture* RenderLightShadows(LightingContext& context, const ActiveLight& active)
{
    GfxDevice& device = GetGfxDevice();
    const Light& light = *active.light;
    // Worked on as a local copy because the quality level may lower it: a light of type 2 under
    // quality 1 is rendered as type 1, while type 0 stays 0.
    int shadowType = light.GetShadows().m_Type;
    if (context.qualityShadows == 1 && shadowType != 0)
        shadowType = 1;
    SetShadowKeywords(light.GetType(), shadowType, false, true);
    device.SetViewMatrix(context.loop.worldToCamera);
    // The stencil tests of the previous light are still set at this point and would cut holes into
    // the shadow map.
    device.SetStencilState(context.stencilOff, 0);
    device.PrepareTargetReadBack();
    Matrix4x4f matrices[4];
    Matrix4x4SetIdentity(matrices[0]);
    // The cull data is non-null here because the caller only comes this far when qualityShadows is
    // not 0.
    RenderTexture* shadowMap = RenderShadowMap(*context.cullCopy, active, context.receiverBounds, matrices);
    if (shadowMap == nullptr)
    {
        ResetShadowKeywords();
        return nullptr;
    }
    // The darkest light that a full shadow lets through: strength 0.8 gives 0.2.
    // RenderPrePassLight sets this vector again with the fade values before each lighting pass, so
    // this one serves the collect step.
    SetBuiltinVector("_LightShadowData", Vector4f(1.0f - light.GetShadows().m_Strength, 0.0f, 0.0f, 0.0f));
    RenderTexture* texture = shadowMap;
    if (light.GetType() == Light::kSpot)
        SetBuiltinMatrix("_World2Shadow", matrices[0]);
    else if (light.GetType() == Light::kDirectional)
    {
        SetBuiltinMatrix("_World2Shadow", matrices[0]);
        SetShadowDeviceParams(matrices, context.cullCopy->splitDistances, context.cullCopy->splitSpheres);
        // The shadow map has been given back to the pool after this call and must not be used
        // again; from here on only the returned texture counts, and it may be null.
        texture = CollectMainLightShadows(context, shadowMap, light, shadowType);
    }
    if (texture != nullptr)
    {
        // Half a texel in each direction, for four samples around a point: a texture 1024 wide
        // gives about 0.000488. For the directional light the size is that of the screen-space
        // texture, not of the shadow map.
        const float h = 0.5f / (float)std::max(1, texture->GetWidth());
        const float v = 0.5f / (float)std::max(1, texture->GetHeight());
        SetBuiltinVector("_ShadowOffsets0", Vector4f(-h, -v, 0.0f, 0.0f));
        SetBuiltinVector("_ShadowOffsets1", Vector4f(h, -v, 0.0f, 0.0f));
        SetBuiltinVector("_ShadowOffsets2", Vector4f(-h, v, 0.0f, 0.0f));
        SetBuiltinVector("_ShadowOffsets3", Vector4f(h, v, 0.0f, 0.0f));
        s_LightingMaterial->SetTexture(FastPropertyName("_ShadowMapTexture"), texture);
    }
    // Shadow rendering has changed the render target, the matrices and the clip planes taken from
    // them. They are restored even when collecting failed, because the light is still drawn
    // afterwards.
    MakeLightBufferActive(context);
    device.SetProjectionMatrix(context.savedProjection);
    device.SetViewMatrix(context.savedView);
    SetCameraWorldClipPlanes(device);
    return texture;
}

// Draws one light in a fixed order: light buffer, shader values, shadow map, optional stencil
// marking, then one or two lighting passes. Only the main light's shadow texture is returned, and
// the caller then owns it; the texture of any other light is released before returning.
RenderTexture* RenderPrePassLight(LightingContext& context, const ActiveLight& active, bool isMain)
{
    GfxDevice& device = GetGfxDevice();
    const Light& light = *active.light;
    const int baked = BakedModeOf(light);
    const Matrix4x4f placement = light.GetLocalToWorldRotationTranslation();
    const Vector3f position(placement.Get(0, 3), placement.Get(1, 3), placement.Get(2, 3));
    const Vector3f forward(placement.Get(0, 2), placement.Get(1, 2), placement.Get(2, 2));

    if (context.lightBuffer == nullptr)
        CreateLightBuffer(context);
    // Without a buffer this light is skipped, and the next one tries to create the buffer again.
    if (context.lightBuffer == nullptr)
        return nullptr;

    light.SetLightKeyword();
    ColorRGBAf colour = light.GetColor();
    if (IsLinearColorSpace())
        colour = GammaToLinearSpace(colour);
    // The colour is converted to linear space before this factor, so intensity scales the linear
    // value. The factor doubles it: intensity 0.5 leaves the colour unchanged.
    const float strength2 = light.GetIntensity() * 2.0f;
    colour = ColorRGBAf(colour.r * strength2, colour.g * strength2, colour.b * strength2, colour.a * strength2);

    const Matrix4x4f& worldToLight = light.GetWorldToLightMatrix();
    Matrix4x4f lightMatrix = worldToLight;
    // Builds the matrix that turns a world position into cookie coordinates, applied from right to
    // left: into light space, through the shape, then shifted by 0.5. Point lights keep the plain
    // world-to-light matrix.
    if (light.GetType() == Light::kDirectional || light.GetType() == Light::kSpot)
    {
        Matrix4x4f toTexture;
        Matrix4x4SetTranslate(toTexture, Vector3f(0.5f, 0.5f, 0.0f));
        Matrix4x4f shape;
        if (light.GetType() == Light::kDirectional)
        {
            Matrix4x4SetIdentity(shape);
            // One cookie size spans the whole 0 to 1 range. With size 10, a point 5 units to the
            // side gives 5 * 0.1 + 0.5 = 1, the cookie's edge. Depth along the light is flattened
            // to 0.
            const float inverse = 1.0f / light.GetCookieSize();
            shape.Get(0, 0) = inverse;
            shape.Get(1, 1) = inverse;
            shape.Get(2, 2) = 0.0f;
        }
        else
        {
            Matrix4x4f perspective;
            Matrix4x4SetPerspectiveCotan(perspective, light.GetCotanHalfSpotAngle(), 0.0f, light.GetRange());
            Matrix4x4f flip;
            Matrix4x4SetIdentity(flip);
            // The half scale turns the projected range of -1 to 1 into one of width 1, which the
            // shift by 0.5 then places between 0 and 1, so the cone's edge meets the cookie's
            // edge.
            flip.Get(0, 0) = -0.5f;
            flip.Get(1, 1) = -0.5f;
            shape = perspective;
            Matrix4x4MultiplyInPlace(shape, flip);
        }
        lightMatrix = toTexture;
        Matrix4x4MultiplyInPlace(lightMatrix, shape);
        Matrix4x4MultiplyInPlace(lightMatrix, worldToLight);
    }
    SetBuiltinMatrix("_LightMatrix0", lightMatrix);

    Texture* cookie = light.GetCookie();
    // Only spots fall back to the default cookie from the render settings.
    if (cookie == nullptr && light.GetType() == Light::kSpot)
        if (const RenderSettings* settings = GetRenderSettingsPtr())
            cookie = settings->GetDefaultSpotCookie();
    if (cookie != nullptr)
        s_LightingMaterial->SetTexture(FastPropertyName("_LightTexture0"), cookie);

    // A mesh that crosses both planes has its front faces clipped by the near plane and its back
    // faces by the far plane, so neither side covers all its pixels. The quad over the screen
    // rectangle does.
    const bool asQuad = (active.intersectsNear && active.intersectsFar) || light.GetType() == Light::kDirectional;
    Glintmark::PropertySheet& globals = Glintmark::GetGlobalProperties();
    globals.SetFloat(FastPropertyName("_LightAsQuad"), asQuad ? 1.0f : 0.0f);
    const float range = light.GetRange();
    // The last component is one over the squared range, so a squared distance times it reaches 1
    // exactly at the range: range 10 gives 0.01, and a distance of 10 gives 100 * 0.01 = 1.
    globals.SetVector(FastPropertyName("_LightPos"), Vector4f(position.x, position.y, position.z, 1.0f / (range * range)));
    globals.SetVector(FastPropertyName("_LightDir"), Vector4f(forward.x, forward.y, forward.z, 0.0f));
    globals.SetVector(FastPropertyName("_LightColor"), Vector4f(colour.r, colour.g, colour.b, colour.a));
    s_LightingMaterial->SetTexture(FastPropertyName("_LightTextureB0"), GetAttenuationTexture());

    RenderTexture* shadowTexture = nullptr;
    // No map is rendered when the base pass found no receivers, since nothing could show the
    // shadow.
    if (active.shadowedLight != nullptr && !IsEmpty(context.receiverBounds) && context.qualityShadows != 0)
        shadowTexture = RenderLightShadows(context, active);

    uint32_t values[2];
    const int passCount = GetPrePassLightPasses(baked, context.dual, values);
    const uint32_t exclusion = GetLightExclusionBits(light.GetCullingMask(), context.layers);

    // Marking finds the pixels whose surface lies inside the volume. It needs both faces
    // unclipped, so the shape must cross neither plane. It is also limited to lights with a single
    // lighting pass, because that pass clears the mark as it draws.
    const bool marking = !active.intersectsNear && !active.intersectsFar && baked == 0 && IsLocalVolume(light);
    if (marking)
    {
        Ormel::Material::GetDefaultMaterial()->SetPass(0);
        // These states follow SetPass so that they replace those of the default material's pass.
        SetColorWrite(0);
        SetRasterAndDepth(kCullOff, kCompareLessEqual);
        // A volume face behind the scene's surface fails the depth test and flips the scratch bit.
        // A surface inside the volume hides only the back face, so the bit is flipped once and
        // stays set. In front of the volume it hides both faces and the bit flips back; behind it,
        // neither face fails. This counts on the scratch bit being 0 beforehand.
        device.SetStencilState(StencilOf(0xFF, kPrePassStencilScratch,
                                         exclusion != 0 ? kCompareNotEqual : kCompareAlways, kStencilKeep, kStencilKeep,
                                         kStencilInvert),
                               (int)(exclusion | 0xC0));
        DrawPrePassLightShape(context, active, placement, false);
        SetColorWrite(15);
    }

    Shader* lightingShader = s_LightingMaterial->GetShader();
    const Glintmark::SubShader* lightingSubShader =
        lightingShader != nullptr ? GetLoopSubShader(lightingShader, lightingShader->GetActiveSubShaderIndex()) : nullptr;
    // Pass 1 is the HDR variant; a sub-shader with a single pass uses pass 0 for both.
    const int lightingPass = lightingSubShader != nullptr && lightingSubShader->GetPassCount() >= 2 && context.hdr ? 1 : 0;
    const float strength = light.GetShadows().m_Strength;
    // With the near plane cutting the volume its front faces may be missing, so the back faces are
    // drawn instead.
    const bool inside = active.intersectsNear && !active.intersectsFar && IsLocalVolume(light);
    for (int i = 0; i < passCount; ++i)
    {
        const bool second = i == 1;
        // The fade's z and w reach only one of the two vectors in each pass: _LightShadowData in
        // the first pass and ormel_LightmapFade in the second, with zeros in the other.
        const float a = second ? context.fade.z : 0.0f, b = second ? context.fade.w : 0.0f;
        const float c = second ? 0.0f : context.fade.z, d = second ? 0.0f : context.fade.w;
        SetBuiltinVector("ormel_LightmapFade", Vector4f(context.fade.x, context.fade.y, a, b));
        SetBuiltinVector("_LightShadowData", Vector4f(1.0f - strength, context.fade.y, c, d));
        if (TexEnv* environment =
                s_LightingMaterial->GetProperties().GetTexEnv(FastPropertyName("_LightTexture0")))
            environment->SetMipBias(-8.0f);
        s_LightingMaterial->SetPass(lightingPass);

        // The mask decides which bits must match 0x80 plus the pass value. With no baked part only
        // 0x80 is looked at. A baked light also checks 0x40, and its second pass checks 0x20 too,
        // so that pass draws only where 0x80 is set and the other two are clear.
        uint32_t readMask = (second && baked != 0) ? 0xE0u : (baked != 0 ? 0xC0u : 0x80u);
        // The exclusion bits are read but never put in the reference, so a pixel that carries one
        // of them fails the test.
        readMask |= exclusion;
        uint32_t reference = 0x80u + values[i];
        // Besides the usual bits the mark must be set. Every outcome writes zero, but only to the
        // scratch bit, so the next light finds it clear while the base pass's bits stay.
        if (marking)
            device.SetStencilState(StencilOf((int)(readMask | kPrePassStencilScratch), kPrePassStencilScratch,
                                             kCompareEqual, kStencilZero, kStencilZero, kStencilZero),
                                   (int)(reference | kPrePassStencilScratch));
        else
            device.SetStencilState(StencilOf((int)readMask, 0xFF, kCompareEqual, kStencilKeep, kStencilKeep, kStencilKeep),
                                   (int)reference);
        // A back face farther away than the surface means that the surface is in front of the
        // volume's far side. The usual case is the reverse: a front face at or before the surface.
        if (inside)
            SetRasterAndDepth(kCullFront, kCompareGreater);
        else
            SetRasterAndDepth(kCullBack, kCompareLessEqual);
        DrawPrePassLightShape(context, active, placement, asQuad);
    }

    // The main light's texture has to live on for the forward objects, so it is not released here.
    if (shadowTexture != nullptr && !isMain)
    {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseTempBuffer(shadowTexture);
        shadowTexture = nullptr;
    }
    return isMain ? shadowTexture : nullptr;
}
} // namespace

// The height is a fraction of the screen: 0.3 takes the finer sphere, while 0.25 and less take the
// coarse one, whose corners are hard to notice at that size.
const char* GetPointLightMeshName(const Rectf& screenRect)
{
    return screenRect.height > 0.25f ? "icosphere.fbx" : "icosahedron.fbx";
}

// Draws all other lights first and the main light last. It tries to leave some light buffer behind
// even when no light was drawn, because the final pass reads one.
void RenderPrePassLighting(RenderLoop& loop, ActiveLights& lights, RenderTexture* target, TextureID depthTexture,
                           RenderTexture* normals, RenderTexture*& lightBuffer, const Vector4f& lightFade,
                           const LayerStencilMap& layers, const MinMaxAABB& receiverBounds, RenderTexture*& mainShadow)
{
    mainShadow = nullptr;
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *loop.camera;
    QualitySettings* quality = GetQualitySettingsPtr();
    // Missing settings or an empty list of levels turn shadows off.
    const int qualityShadows = quality != nullptr && !quality->GetLevels().empty() ? quality->GetCurrent().shadows : 0;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const bool dual = lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
    // A copy, so nothing done to it during shadow rendering reaches the loop's own data.
    ShadowCullData cullCopy;
    if (loop.shadowCullData != nullptr)
        cullCopy = *loop.shadowCullData;

    // Gives a flat receiver some thickness: a ground plane with y from 0 to 0 becomes -0.01 to
    // 0.01.
    const Vector3f margin(0.01f, 0.01f, 0.01f);
    const MinMaxAABB grown = IsEmpty(receiverBounds)
                                 ? receiverBounds
                                 : MinMaxAABB(receiverBounds.minimum - margin, receiverBounds.maximum + margin);

    // A material whose shader went (unloaded with its level) is made again.
    if (s_LightingMaterial != nullptr && s_LightingMaterial->GetShader() == nullptr)
    {
        DeleteObject(s_LightingMaterial);
        s_LightingMaterial = nullptr;
    }
    if (s_LightingMaterial == nullptr)
        s_LightingMaterial = MakeInternalMaterial("Hidden/Internal-PrePassLighting");

    Glintmark::PropertySheet& globals = Glintmark::GetGlobalProperties();
    if (gGraphicsCaps.hasNativeDepthTexture && target != nullptr && normals != nullptr)
        globals.SetTextureById(FastPropertyName("_CameraDepthTexture"), depthTexture, normals->GetWidth(),
                               normals->GetHeight(), target->GetTexelSizeX(), target->GetTexelSizeY(), 1.0f, 1.0f);
    if (normals != nullptr)
        normals->SetGlobalShaderProperty("_CameraNormalsTexture");

    // The light shapes must fill their pixels even while the scene is drawn as wireframe.
    WireframeOffScope wireframe(device);
    GfxStencilState offDescription;
    const DeviceStencilState* stencilOff = device.CreateStencilState(offDescription);
    Matrix4x4f savedProjection, savedView;
    std::memcpy(savedProjection.m_Data, device.GetProjectionMatrix(), sizeof(savedProjection.m_Data));
    std::memcpy(savedView.m_Data, device.GetViewMatrix(), sizeof(savedView.m_Data));
    {
        DeviceMatricesGuard matrices;
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        device.SetWorldMatrix(identity);

        LightingContext context{loop,   target,         lightBuffer, lightFade,   layers,    grown,
                                loop.shadowCullData != nullptr ? &cullCopy : nullptr, qualityShadows,
                                dual,   camera.IsUsingHDRNow(),     stencilOff,  savedProjection, savedView};
        if (context.cullCopy == nullptr)
            context.qualityShadows = 0;
        if (s_LightingMaterial != nullptr)
        {
            // The main light, when there is one, is the first entry, and the loop below recognises
            // it by its address.
            const ActiveLight* main = lights.hasMainLight && !lights.lights.empty() ? &lights.lights[0] : nullptr;
            for (const ActiveLight& active : lights.lights)
                if (&active != main && active.isOnScreen && active.light != nullptr)
                    RenderPrePassLight(context, active, false);
            // Drawn last, so the shadow matrices and offsets it sets are not overwritten by
            // another light.
            if (main != nullptr && main->light != nullptr)
                if (RenderTexture* shadow = RenderPrePassLight(context, *main, true))
                {
                    // Ownership passes to the loop's list of temporary textures; mainShadow is
                    // only a view of it.
                    loop.AddTemporaryTexture(shadow);
                    mainShadow = shadow;
                }
        }
        ResetShadowKeywords();
        const Vector4f& f = lightFade;
        // The fade of the last lighting pass must not leak into the final pass. Without dual
        // lightmaps z and w are set to 1.
        SetBuiltinVector("ormel_LightmapFade", Vector4f(f.x, f.y, dual ? f.z : 1.0f, dual ? f.w : 1.0f));
        device.SetStencilState(stencilOff, 0);

        // No light was drawn, or no buffer could be made. A small texture of the unlit value is
        // enough, since every texel is the same.
        if (lightBuffer == nullptr)
        {
            TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
            lightBuffer = pool != nullptr ? pool->GetTempBuffer(16, 16, 0, kRTFormatARGB32, 0,
                                                                TemporaryRenderTexturePool::kReadWriteLinear, 1)
                                          : nullptr;
            if (lightBuffer != nullptr)
            {
                RenderTexture::SetActive(lightBuffer, 0, -1, 0);
                const float clear = context.hdr ? 0.0f : 1.0f;
                device.Clear(kGfxClearAll, ColorRGBAf(clear, clear, clear, clear), 1.0f, 0);
                device.IgnoreSurfaceResolve(target != nullptr ? target->GetDepthSurface() : nullptr);
            }
        }
    }
}
