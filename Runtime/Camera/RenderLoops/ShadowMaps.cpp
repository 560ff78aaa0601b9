/*
 * Draws the shadow map of one light and publishes what shaders need to sample it. RenderShadowMap
 * picks cascades and size, takes a render texture from the pool, culls and collects casters, then
 * hands over to the directional, point or spot routine. Each of these loads the light's matrices
 * and calls RenderShadowCasters, which sorts the draws by a packed key and batches them.
 * ShadowCullData carries split distances and spheres from step to step. The keyword and parameter
 * setters are separate calls that write global keywords, global properties and the device's
 * built-in parameters.
 */
#include "Runtime/Camera/RenderLoops/ShadowMaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/CustomProperties.h"
#include "Runtime/Camera/RenderLoops/DrawCallBatcher.h"
#include "Runtime/Camera/RenderLoops/DrawingHelpers.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Utilities/RadixSort.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/SubShader.h"

namespace
{
struct ShadowKeywords
{
    int off = GetShaderKeywordIndex("SHADOWS_OFF");
    int depth = GetShaderKeywordIndex("SHADOWS_DEPTH");
    int screen = GetShaderKeywordIndex("SHADOWS_SCREEN");
    int cube = GetShaderKeywordIndex("SHADOWS_CUBE");
    int soft = GetShaderKeywordIndex("SHADOWS_SOFT");
    int splitSpheres = GetShaderKeywordIndex("SHADOWS_SPLIT_SPHERES");
    int native = GetShaderKeywordIndex("SHADOWS_NATIVE");
};

const ShadowKeywords& Keywords()
{
    static const ShadowKeywords keywords;
    return keywords;
}

// The device's built-in shadow parameters, found by name once.
struct ShadowParams
{
    // An index still at -1 is skipped: SetVector and the matrix setters write only to indices of 0
    // or more.
    int world2Shadow[4] = {-1, -1, -1, -1};
    int splitsNear = -1, splitsFar = -1;
    int splitSpheres[4] = {-1, -1, -1, -1};
    int splitSqRadii = -1;
    int lightShadowBias = -1;
    int lightPositionRange = -1;
    int lightmapFade = -1;
    int lightShadowData = -1;
    int fadeCenterAndType = -1;
    int shadowOffsets[4] = {-1, -1, -1, -1};

    ShadowParams()
    {
        const char* const matrices[] = {"_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3"};
        const char* const spheres[] = {"ormel_ShadowSplitSpheres0", "ormel_ShadowSplitSpheres1",
                                       "ormel_ShadowSplitSpheres2", "ormel_ShadowSplitSpheres3"};
        for (int i = 0; i < 4; ++i)
        {
            FindBuiltinMatrix(matrices[i], world2Shadow[i]);
            FindBuiltinVector(spheres[i], splitSpheres[i]);
        }
        FindBuiltinVector("_LightSplitsNear", splitsNear);
        FindBuiltinVector("_LightSplitsFar", splitsFar);
        FindBuiltinVector("ormel_ShadowSplitSqRadii", splitSqRadii);
        FindBuiltinVector("ormel_LightShadowBias", lightShadowBias);
        FindBuiltinVector("_LightPositionRange", lightPositionRange);
        FindBuiltinVector("ormel_LightmapFade", lightmapFade);
        FindBuiltinVector("_LightShadowData", lightShadowData);
        FindBuiltinVector("ormel_ShadowFadeCenterAndType", fadeCenterAndType);
        const char* const offsets[] = {"_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3"};
        for (int i = 0; i < 4; ++i)
            FindBuiltinVector(offsets[i], shadowOffsets[i]);
    }
};

const ShadowParams& Params()
{
    static const ShadowParams params;
    return params;
}

void SetVector(GfxDevice& device, int index, const Vector4f& value)
{
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetProjectionParams(float nearPlane, float farPlane)
{
    static const FastPropertyName name("_ShadowProjectionParams");
    Glintmark::GetGlobalProperties().SetVector(name, Vector4f(0.0f, nearPlane, farPlane, 0.0f));
}

const QualitySetting* CurrentQuality()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetLevels().empty() ? &quality->GetCurrent() : nullptr;
}

// FitCascade tells three cases apart: 0 clips the slice to the receivers, 1 fits a bounding
// sphere, and other values use the slice's corners as they are.
int ShadowProjectionKind()
{
    const QualitySetting* quality = CurrentQuality();
    return quality != nullptr ? quality->shadowProjection : 0;
}

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result;
    MultiplyMatrices4x4(&a, &b, &result);
    return result;
}

Matrix4x4f Zero()
{
    Matrix4x4f zero;
    std::memset(zero.m_Data, 0, sizeof(zero.m_Data));
    return zero;
}

// The smallest directional shadow map, before the quality's resolution shift.
const int kMinimumDirectionalMapSize = 1024;

// Clip space to texture space: x, y and z from [-1, 1] to [0, 1].
Matrix4x4f TextureBias()
{
    Matrix4x4f bias = Matrix4x4Identity();
    for (int axis = 0; axis < 3; ++axis)
    {
        bias.Get(axis, axis) = 0.5f;
        bias.Get(axis, 3) = 0.5f;
    }
    return bias;
}

// Mirrors z because a light's transform looks along its positive z axis, while the view space used
// here looks along negative z.
Matrix4x4f FlipZ()
{
    Matrix4x4f flip;
    Matrix4x4SetScale(flip, Vector3f(1.0f, 1.0f, -1.0f));
    return flip;
}

// Rounds up and leaves exact powers alone: 1000 and 1024 both give 1024, and zero or negative
// input gives 1. The stop at 2^30 keeps the shift from overflowing an int.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

bool UsesNativeShadowMap(int lightType)
{
    return gGraphicsCaps.hasNativeShadowMap &&
           !(lightType == Light::kSpot && gGraphicsCaps.nativeShadowMapsUnusableForSpot);
}


// White matters for point lights, whose map is a colour texture. Depth 1 is the far end, so a
// texel no caster touches has nothing in the way.
void ClearShadowTarget()
{
    ClearRenderTarget(kGfxClearAll, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0);
}

void LoadLightView(GfxDevice& device, const Matrix4x4f& projection, const Matrix4x4f& view)
{
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    SetCameraWorldClipPlanes(device);
}

struct LightFrame
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f right, up, forward;
};

// Fits cascade k of a directional light over its slice of the view; false leaves it invalid.
bool FitCascade(const ShadowCullData& data, const Camera& camera, const LightFrame& light,
                const MinMaxAABB& castersInView, const MinMaxAABB& receivers, int cascade, int tileWidth,
                int tileHeight, ShadowCascadeInfo& info)
{
    // Works in stages: find how much of the view range shadows cover, cut this cascade's slice out
    // of the frustum, measure it along the light's right and up axes, take the depth from casters
    // and receivers together, then snap to whole texels. The corners are in view space for the
    // sphere fit and in world space otherwise.
    const int projection = ShadowProjectionKind();
    const float pn = data.projectionNear;
    const float pf = data.projectionFar;
    Matrix4x4f clipToFrustum;
    float factor = 1.0f;
    if (projection == 1)
    {
        // The stable fit covers the view's sphere: corners in view space, and the depth to
        // reach so that the sphere's radius spans the shadow distance.
        if (!Matrix4x4Invert(camera.GetProjectionForRange(pn, pf), clipToFrustum))
            return false;
        Vector3f corner;
        PerspectiveMultiplyPoint3(clipToFrustum, Vector3f(1.0f, 1.0f, 1.0f), corner);
        const float m = SqrMagnitude(corner) / (pf * pf);
        const float k = GetShadowSphereOffsetFactor(camera);
        // In units of the shadow distance the sphere is centred at depth k with radius 1 - k, so
        // it reaches exactly 1 on the axis. The frustum's corner ray at depth f touches it when
        // m*f*f - 2*k*f + k*k = (1 - k)^2, and this is the larger root. With m = 2 and k = 0.5 it
        // gives (0.5 + 0.5) / 2 = 0.5.
        factor = (k + std::sqrt(k * k + m * (1.0f - k) * (1.0f - k) - m * k * k)) / m;
    }
    else
        clipToFrustum = data.shadowClipToWorld;
    // The share of the projection's depth range that gets shadows: planes at 1 and 101, a distance
    // of 51 and factor 1 give 0.5. The test is written so that a NaN fails too.
    const float covered = (data.shadowDistance * factor - pn) / (pf - pn);
    if (!(covered > 1e-5f))
        return false;

    Vector3f corners[8];
    GetFrustumCorners(clipToFrustum, corners);
    // Split fractions are relative to the covered part. With covered 0.5 and fractions 0.25 and
    // 0.5, a is 0.125 and b is 0.25; planes at 1 and 101 then give a slice from depth 13.5 to 26.
    const float a = covered * data.splitFractions[cascade];
    const float b = covered * data.splitFractions[cascade + 1];
    info.cascadeNear = pn + (pf - pn) * a;
    info.cascadeFar = pn + (pf - pn) * b;
    Vector3f slice[8];
    GetSubFrustumCorners(corners, slice, a, b);

    std::vector<Vector3f> points;
    if (projection == 0)
    {
        ClipFrustumToBoxAlongDirection(slice, light.forward, receivers, points);
        if (points.empty())
        {
            // The cascade gets plain default matrices, but valid is not set here, and that flag is
            // what RenderDirectionalMap goes by when it skips a tile.
            info.lightToWorld = Matrix4x4Identity();
            Matrix4x4SetOrtho(info.projection, -1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
            return false;
        }
    }

    // A provisional eye behind the casters the camera sees.
    const AABB casterBox = castersInView.ToAABB();
    const Vector3f eye0 = casterBox.m_Center - light.forward * (1.2f * Magnitude(casterBox.m_Extent));

    Vector3f boxCorners[8];
    CombineMinMaxAABB(castersInView, receivers).GetCorners(boxCorners);
    // Casters and receivers are measured together, since a depth range that ended at the casters
    // would leave out the surfaces behind them.
    float zmin = std::numeric_limits<float>::infinity(), zmax = -zmin;
    for (const Vector3f& corner : boxCorners)
    {
        const float z = Dot(light.forward, corner - eye0);
        zmin = std::min(zmin, z);
        zmax = std::max(zmax, z);
    }
    const float halfDepth = (zmax - zmin) * 0.5f;
    const float depthCentre = (zmax + zmin) * 0.5f;

    float xmin = std::numeric_limits<float>::infinity(), xmax = -xmin, ymin = xmin, ymax = -xmin;
    auto widen = [&](const Vector3f& point) {
        const float x = Dot(light.right, point - eye0);
        const float y = Dot(light.up, point - eye0);
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    };
    if (projection == 1)
    {
        Vector3f centre;
        float radius;
        CalculateFrustumBoundingSphere(slice, centre, radius);
        // View space looks along negative z, hence the absolute value. The far distance moves to
        // the sphere's end but is held to the shadow distance.
        info.cascadeFar = std::min(data.shadowDistance, std::fabs(centre.z) + radius);
        const Vector4f carried = MultiplyPoint4(camera.GetCameraToWorldMatrix(), centre);
        const Vector3f worldCentre(carried.x, carried.y, carried.z);
        info.sphereCentre = worldCentre;
        info.sphereRadius = radius;
        const float cx = Dot(light.right, worldCentre - eye0);
        const float cy = Dot(light.up, worldCentre - eye0);
        // Width and height come from the radius alone, so turning the camera leaves the texel size
        // unchanged; the snapping below needs that to hold edges still.
        xmin = cx - radius;
        xmax = cx + radius;
        ymin = cy - radius;
        ymax = cy + radius;
    }
    else if (projection == 0)
        for (const Vector3f& point : points)
            widen(point);
    else
        for (const Vector3f& corner : slice)
            widen(corner);

    // Whole texels only: the projection moves in steps of one texel, so edges do not crawl as
    // the camera moves.
    const float width = xmax - xmin;
    const float height = ymax - ymin;
    const Vector3f centre = eye0 + light.right * ((xmin + xmax) * 0.5f) + light.up * ((ymin + ymax) * 0.5f) +
                            light.forward * depthCentre;
    // The remainder is how far the centre lies past a texel step. Width 100 over 1000 texels makes
    // a step of 0.1, so a centre at 12.34 has a remainder of 0.04 and moves to 12.3. A negative
    // coordinate gives a negative remainder and still lands on the grid.
    const float sx = (float)std::fmod((double)Dot(light.right, centre), (double)width / tileWidth);
    const float sy = (float)std::fmod((double)Dot(light.up, centre), (double)height / tileHeight);
    const Vector3f eye = centre - light.right * sx - light.up * sy - light.forward * (1.1f * halfDepth);

    Matrix4x4SetPositionAndBasis(info.lightToWorld, eye, light.right, light.up, light.forward);
    // The view looks along its negative z axis, so the forward column is negated before inverting.
    // lightToWorld itself keeps the light's real forward.
    Matrix4x4f lookingDown = info.lightToWorld;
    for (int row = 0; row < 3; ++row)
        lookingDown.Get(row, 2) = -lookingDown.Get(row, 2);
    Matrix4x4InvertAffine(lookingDown, info.view);
    // Both planes belong with the step back of 1.1 half depths above. For a half depth of 10 the
    // eye stands 11 before the middle, near is 1 and far is 22, so the map covers from 10 before
    // the middle to 11 past it.
    info.projectionNear = 0.1f * halfDepth;
    info.projectionFar = 2.2f * halfDepth;
    Matrix4x4SetOrtho(info.projection, -width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, info.projectionNear,
                      info.projectionFar);
    info.viewProjection = Multiply(info.projection, info.view);
    info.worldToShadow = Multiply(TextureBias(), info.viewProjection);
    info.valid = true;
    return true;
}

// Walks the tile grid twice. The first walk fits the cascades, the caster masks are then worked
// out from those fits together, and the second walk draws. data is written as well: its split
// spheres are filled here.
void RenderDirectionalMap(ShadowCullData& data, const Light& light, const LightFrame& frame, RenderTexture& map,
                          const MinMaxAABB& castersInView, const MinMaxAABB& receivers, ShadowCasters& casters,
                          const ShadowCasterPasses& passes, Matrix4x4f matrices[4])
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(&map, 0, -1, 0);
    ClearShadowTarget();
    // Indexed by cascade count minus one: one cascade fills the map, two stand side by side, four
    // form a 2 by 2 grid. RenderShadowMap halves the height for two, so 2048 by 1024 gives two
    // square tiles of 1024.
    static const int kColumns[4] = {1, 2, 1, 2};
    static const int kRows[4] = {1, 1, 1, 2};
    const int count = data.cascadeCount;
    const int columns = count >= 1 && count <= 4 ? kColumns[count - 1] : 1;
    const int rows = count >= 1 && count <= 4 ? kRows[count - 1] : 1;
    const int tileWidth = map.GetWidth() / columns;
    const int tileHeight = map.GetHeight() / rows;

    ShadowCascadeInfo cascades[kMaxShadowCascades];
    int processed = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const int k = row * columns + column;
            ShadowCascadeInfo& info = cascades[k];
            if (FitCascade(data, *data.camera, frame, castersInView, receivers, k, tileWidth, tileHeight, info))
            {
                matrices[k] = info.worldToShadow;
                // w holds the squared radius, so a squared distance can be compared with it
                // directly. A cascade that was not fitted keeps the value RenderShadowMap set.
                data.splitSpheres[k] = Vector4f(info.sphereCentre.x, info.sphereCentre.y, info.sphereCentre.z,
                                                info.sphereRadius * info.sphereRadius);
            }
            processed = k + 1;
        }
    CalculateCascadeCasterMasks(casters, cascades, processed, frame.rotation, frame.forward, data);

    const float bias = light.GetShadows().m_Bias;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const int k = row * columns + column;
            const ShadowCascadeInfo& info = cascades[k];
            if (!info.valid)
            {
                matrices[k] = Matrix4x4Identity();
                continue;
            }
            LoadLightView(device, info.projection, info.view);
            // This element is the z scale of the projection as the device uses it. It turns a bias
            // along the light into depth units, so a cascade with a longer depth range gets a
            // proportionally smaller value.
            const float depthScale = device.GetDeviceProjectionMatrix()[2 + 2 * 4];
            SetVector(device, Params().lightShadowBias, Vector4f(-bias * depthScale, 1.0f, 0.0f, 0.0f));
            SetProjectionParams(info.projectionNear, info.projectionFar);
            // Each cascade's matrix lands in its tile.
            Matrix4x4f tile = Matrix4x4Identity();
            // Applied after the move to 0..1, this shrinks the cascade into its share of the map.
            // For the last of four, column 1 and row 1, scales and offsets are all 0.5, so 0..1
            // becomes 0.5..1 on both axes.
            tile.Get(0, 0) = 1.0f / columns;
            tile.Get(1, 1) = 1.0f / rows;
            tile.Get(0, 3) = (float)column / columns;
            tile.Get(1, 3) = (float)row / rows;
            matrices[k] = Multiply(tile, info.worldToShadow);
            // One cascade keeps a border of one texel at the clear value.
            if (count == 1)
                device.SetViewport(column * tileWidth + 1, row * tileHeight + 1, tileWidth - 2, tileHeight - 2);
            else
                device.SetViewport(column * tileWidth, row * tileHeight, tileWidth, tileHeight);
            RenderShadowCasters(k, casters, passes, data);
        }
}

// The rows of each cube face's view rotation.
const float kCubeFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},   {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// Draws six 90-degree faces around the light. Each face works out the casters' masks afresh in bit
// 0 and draws at once as cascade 0, because the next face overwrites them. A caster that straddles
// two faces is drawn in both.
void RenderPointMap(const ShadowCullData& data, const Light& light, const LightFrame& frame, RenderTexture& map,
                    ShadowCasters& casters, const ShadowCasterPasses& passes)
{
    GfxDevice& device = GetGfxDevice();
    const float range = light.GetRange();
    SetVector(device, Params().lightPositionRange,
              Vector4f(frame.position.x, frame.position.y, frame.position.z, 1.0f / range));
    // The near plane is a hundredth of the range but at most 0.01: a range of 10 gives 0.01, a
    // range of 0.5 gives 0.005. The far plane lies one percent past the range, so depth at the
    // very edge still fits.
    const float nearPlane = std::min(0.01f * range, 0.01f);
    const float farPlane = 1.01f * range;
    Matrix4x4f projection;
    Matrix4x4SetPerspective(projection, 90.0f, 1.0f, nearPlane, farPlane);
    Matrix4x4f translate;
    Matrix4x4SetTranslate(translate, -frame.position);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&map, 0, face, 0);
        ClearShadowTarget();
        Matrix4x4f rotation;
        const float(*rows)[3] = kCubeFaceRows[face];
        Matrix4x4SetBasisTransposed(rotation, Vector3f(rows[0][0], rows[0][1], rows[0][2]),
                                    Vector3f(rows[1][0], rows[1][1], rows[1][2]),
                                    Vector3f(rows[2][0], rows[2][1], rows[2][2]));
        const Matrix4x4f view = Multiply(rotation, translate);
        LoadLightView(device, projection, view);
        SetProjectionParams(nearPlane, farPlane);
        Plane planes[6];
        ExtractProjectionPlanes(Multiply(projection, view), planes);
        // The side planes only: the face's pyramid from the light.
        for (ShadowCasterEntry& caster : casters)
            caster.cascadeMask = IntersectAABBPlanesMasked(*caster.worldAABB, planes, 15) ? 1 : 0;
        RenderShadowCasters(0, casters, passes, data);
    }
}

// Draws a single perspective view. The casters still carry the mask of 1 given by
// CollectShadowCasters, so drawing as cascade 0 includes all of them. Only the first matrix is
// written.
void RenderSpotMap(const ShadowCullData& data, const Light& light, const Transform& transform, RenderTexture& map,
                   const ShadowCasters& casters, const ShadowCasterPasses& passes, Matrix4x4f matrices[4])
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(&map, 0, -1, 0);
    ClearShadowTarget();
    const float range = light.GetRange();
    const Matrix4x4f view = Multiply(FlipZ(), transform.GetWorldRotationTranslationInverse());
    Matrix4x4f projection;
    // The near plane sits at 4 percent of the range, so a range of 10 covers depths from 0.4 to
    // 10.
    Matrix4x4SetPerspectiveCotan(projection, light.GetCotanHalfSpotAngle(), 0.04f * range, range);
    LoadLightView(device, projection, view);
    SetVector(device, Params().lightShadowBias, Vector4f(light.GetShadows().m_Bias, 0.0f, 0.0f, 0.0f));
    matrices[0] = Multiply(TextureBias(), Multiply(projection, view));
    SetProjectionParams(0.04f * range, range);
    RenderShadowCasters(0, casters, passes, data);
}
} // namespace

void ResetShadowKeywords()
{
    const ShadowKeywords& k = Keywords();
    ShaderKeywordSet& set = GetGlobalShaderKeywords();
    set.Enable(k.off);
    for (int keyword : {k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native})
        set.Disable(keyword);
}

// Writes all seven keywords on every call, so nothing from the light before survives. Exactly one
// of screen, cube and depth ends up on, and screen wins over the light's type. Native is cleared
// up front and raised again only where a branch asks for it.
void SetShadowKeywords(int lightType, int shadowType, bool screen, bool softAllowed)
{
    const ShadowKeywords& k = Keywords();
    ShaderKeywordSet& set = GetGlobalShaderKeywords();
    auto turn = [&set](int keyword, bool on) { on ? set.Enable(keyword) : set.Disable(keyword); };
    turn(k.off, false);
    turn(k.native, false);
    turn(k.soft, shadowType == 2 && softAllowed);
    // Agrees with FitCascade, which computes spheres for projection kind 1 alone.
    turn(k.splitSpheres, lightType == Light::kDirectional && shadowType != 0 && ShadowProjectionKind() == 1);
    if (screen)
    {
        turn(k.screen, true);
        turn(k.depth, false);
        turn(k.cube, false);
        turn(k.native, gGraphicsCaps.hasNativeShadowMap && !gGraphicsCaps.hasScreenSpaceShadows);
    }
    else if (lightType == Light::kPoint)
    {
        turn(k.cube, true);
        turn(k.depth, false);
        turn(k.screen, false);
    }
    else
    {
        turn(k.depth, true);
        turn(k.cube, false);
        turn(k.screen, false);
        turn(k.native, UsesNativeShadowMap(lightType));
    }
}

void SetShadowDeviceParams(const Matrix4x4f matrices[4], const float splitDistances[5], const Vector4f splitSpheres[4])
{
    GfxDevice& device = GetGfxDevice();
    BuiltinParamValues& values = device.GetBuiltinParamValues();
    const ShadowParams& params = Params();
    // Starts at 1 because SetShadowSampling writes the first matrix, together with the map it
    // belongs to.
    for (int i = 1; i < 4; ++i)
        if (params.world2Shadow[i] >= 0)
            values.SetMatrixParam(params.world2Shadow[i], matrices[i]);
    // Five distances bound four cascades: cascade i runs from entry i to entry i + 1, so the far
    // vector is the near one shifted by one entry.
    SetVector(device, params.splitsNear,
              Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    SetVector(device, params.splitsFar,
              Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    for (int i = 0; i < 4; ++i)
        SetVector(device, params.splitSpheres[i], splitSpheres[i]);
    SetVector(device, params.splitSqRadii,
              Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
}

// Publishes one light's map to the shaders that sample it. A null map is accepted: matrix, texture
// slot and fades are still written, and just the sample offsets, which divide by the map's size,
// are left as they were.
void SetShadowSampling(const Camera& camera, const Light& light, RenderTexture* shadowMap,
                       const Matrix4x4f& worldToShadow, bool zeroFade)
{
    static const FastPropertyName mapName("_ShadowMapTexture");
    GfxDevice& device = GetGfxDevice();
    const ShadowParams& params = Params();
    if (params.world2Shadow[0] >= 0)
        device.GetBuiltinParamValues().SetMatrixParam(params.world2Shadow[0], worldToShadow);
    Glintmark::GetGlobalProperties().SetTexture(mapName, shadowMap);
    if (light.GetType() == Light::kPoint)
    {
        const Vector3f position = light.GetWorldPosition();
        SetVector(device, params.lightPositionRange,
                  Vector4f(position.x, position.y, position.z, 1.0f / light.GetRange()));
    }
    Vector4f fade, centre;
    CalculateShadowFadeParams(camera, fade, centre, light.GetShadows().m_Strength);
    SetVector(device, params.lightmapFade, fade);
    SetVector(device, params.lightShadowData, zeroFade ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : fade);
    SetVector(device, params.fadeCenterAndType, centre);
    if (shadowMap == nullptr)
        return;
    // Half a texel: a width of 1024 gives about 0.00049. The four sign pairs put the samples on
    // the corners of a texel-sized square around the lookup point.
    const float x = 0.5f / (float)shadowMap->GetWidth();
    const float y = 0.5f / (float)shadowMap->GetHeight();
    const float signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
        SetVector(device, params.shadowOffsets[i], Vector4f(signs[i][0] * x, signs[i][1] * y, 0.0f, 0.0f));
}

// The wanted size is rounded up to a power of two, shifted down by the resolution setting, and
// last held between a floor and the device's limit. Directional maps follow the view's size, spot
// and point maps the light's longer side on screen in pixels.
int CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, const Rectf& lightScreenRect,
                           int resolutionShift)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    const bool plenty = caps.videoMemoryMB >= 480;
    const float screenSize =
        std::max(lightScreenRect.width * viewWidth, lightScreenRect.height * viewHeight);
    switch (lightType)
    {
    case Light::kDirectional:
    {
        const int maximum = std::min(plenty ? 4096 : 2048, caps.maxRenderTextureSize);
        // Below 1024 texels the lights' bias no longer covers a texel's depth range and lit
        // surfaces shadow themselves in stripes: small views get the map of a 270-pixel one.
        const int wanted = NextPowerOfTwo((int)((float)(int)std::max(viewWidth, viewHeight) * 3.8f));
        // A 1920-pixel view wants about 7296 and rounds to 8192; a shift of 1 gives 4096. A
        // 200-pixel view wants 760 and rounds to 1024, and a shift of 2 gives 256, because the
        // minimum applies before the shift.
        const int size = std::max(wanted, kMinimumDirectionalMapSize) >> resolutionShift;
        return size < 32 ? 32 : std::min(size, maximum);
    }
    case Light::kSpot:
    {
        const int maximum = std::min(plenty ? 2048 : 1024, caps.maxRenderTextureSize);
        const int size = NextPowerOfTwo((int)(2.0f * screenSize)) >> resolutionShift;
        return size < 16 ? 16 : std::min(size, maximum);
    }
    case Light::kPoint:
    {
        const int maximum = std::min(plenty ? 1024 : 512, caps.maxCubeMapSize);
        const int size = NextPowerOfTwo((int)screenSize) >> resolutionShift;
        return size < 16 ? 16 : std::min(size, maximum);
    }
    default:
        return 128;
    }
}

// Halves both sides until the estimate falls below 30 percent of the video memory not yet taken by
// render textures. The caller's values change in place and can end too small to use, which
// RenderShadowMap checks afterwards.
void FitShadowMapToMemoryBudget(int& width, int& height, RenderTextureFormat format, bool cube)
{
    const GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    const int64_t usedKB = stats.GetRenderTextureBytes() / 1024;
    // With 512 MB in total and 112 MB in use, 409600 KB remain and the budget is 122880 KB. When
    // more is in use than the total, the budget is negative and no size can meet it.
    const int budgetKB = (int)((double)((int64_t)(gGraphicsCaps.videoMemoryMB * 1024) - usedKB) * 0.3);
    while (EstimateRenderTextureSize(width, height, 1, format, 1, cube ? kTexDimCube : kTexDim2D, false) / 1024 >=
           budgetKB)
    {
        const int previousWidth = width;
        const int previousHeight = height;
        width /= 2;
        height /= 2;
        // Ends the halving when nothing fits: 16 becomes 8, then 8 becomes 4, and the test on the
        // earlier 8 stops it there.
        if (previousWidth < 10 || previousHeight <= 9)
            break;
    }
}

// Returns a map still held from the pool, left for the caller to release, or null when there is
// nothing to draw or no texture to draw into. Null can come after data and outMatrices have been
// changed. Once the map is taken, each failing exit gives it back first.
RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& active, const MinMaxAABB& receiverBounds,
                               Matrix4x4f outMatrices[4])
{
    if (receiverBounds.IsEmpty() || active.light == nullptr || data.camera == nullptr ||
        data.sceneCullParameters == nullptr)
        return nullptr;
    const Light& light = *active.light;
    Ormel::GameObject* gameObject = light.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (transform == nullptr || pool == nullptr)
        return nullptr;
    const Camera& camera = *data.camera;
    const int type = light.GetType();

    // A stored level outside 0..3 would shift the size the wrong way or past its bits.
    data.resolutionShift = 3 - std::clamp(light.GetShadowResolution(), 0, 3);

    // A squared radius of negative infinity contains no point, so a cascade that is never fitted
    // cannot be chosen by distance.
    for (int i = 0; i < kMaxShadowCascades; ++i)
        data.splitSpheres[i] = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
    if (type == Light::kDirectional && !camera.GetOrthographic())
    {
        const QualitySetting* quality = CurrentQuality();
        data.cascadeCount = gGraphicsCaps.hasScreenSpaceShadows && quality != nullptr
                                ? ClampShadowCascadeCount(quality->shadowCascades)
                                : 1;
        CalculateCascadeSplitDistances(data.cascadeCount, data.splitDistances, data.splitFractions, camera.GetNear(),
                                       data.shadowDistance);
        // Entries past the last cascade grow by a tenth each, which keeps the list ascending: two
        // cascades ending at 50 are followed by 55 and 60.5.
        for (int i = data.cascadeCount + 1; i <= kMaxShadowCascades; ++i)
        {
            data.splitDistances[i] = data.splitDistances[i - 1] * 1.1f;
            data.splitFractions[i] = data.splitFractions[i - 1] * 1.1f;
        }
    }
    else
    {
        data.cascadeCount = 1;
        data.splitDistances[0] = camera.GetNear();
        data.splitDistances[1] = data.shadowDistance;
        data.splitFractions[0] = 0.0f;
        data.splitFractions[1] = 1.0f;
    }

    // A point light writes no matrix: the first stays as the caller passed it.
    for (int i = data.cascadeCount; i < 4; ++i)
        outMatrices[i] = Zero();

    const int size = CalculateShadowMapSize(type, data.viewWidth, data.viewHeight, active.screenRect,
                                            data.resolutionShift);
    const bool cube = type == Light::kPoint;
    if (cube && !gGraphicsCaps.hasRenderToCubemap)
        return nullptr;
    int width = size;
    int height = !cube && data.cascadeCount == 2 ? size / 2 : size;
    const RenderTextureFormat format =
        cube ? kRTFormatARGB32 : (UsesNativeShadowMap(type) ? kRTFormatShadowMap : kRTFormatDepth);
    FitShadowMapToMemoryBudget(width, height, format, cube);
    if (width < 5 || height < 5)
        return nullptr;

    RenderTexture* map =
        pool->GetTempBuffer(width, height, 1, format, cube ? TemporaryRenderTexturePool::kFlagCubeMap : 0u,
                            TemporaryRenderTexturePool::kReadWriteLinear, 1);
    if (map == nullptr)
        return nullptr;
    // Other formats are read at the nearest texel: averaging stored depths before the comparison
    // would give a depth that belongs to no surface.
    const bool filtered = format == kRTFormatShadowMap &&
                          (gGraphicsCaps.hasScreenSpaceShadows || light.GetShadows().m_Type == 2) &&
                          !gGraphicsCaps.noShadowMapFiltering;
    map->SetFilterMode(filtered ? kTexFilterBilinear : kTexFilterNearest);
    map->ApplySettings();
    if (!map->IsCreated() && !map->Create())
    {
        pool->ReleaseTempBuffer(map);
        return nullptr;
    }

    ShadowCasterPasses passes(kMemTempAlloc);
    // Declared after the array it is built from, so it is destroyed first, while that array still
    // exists. The same goes for the casters' pair below.
    KeptArrayMemory<ShadowCasterPass> keptPasses(passes);
    ShadowCasters casters(kMemTempAlloc);
    KeptArrayMemory<ShadowCasterEntry> keptCasters(casters);
    passes.reserve(64);
    casters.reserve(64);
    MinMaxAABB castersInView;
    {
        // Kept between maps (the main thread's alone): each list keeps its room while it is
        // large enough.
        static IndexList lists[kVisibleListCount];
        for (int kind = 0; kind < kVisibleListCount; ++kind)
            lists[kind].Allocate(data.sceneCullParameters->renderers[kind].count);
        CullShadowCasters(light, data, data.sceneCullParameters->singleLightmapsInForward, lists);
        if (RendererScene* scene = GetRendererScenePtr())
            scene->NotifyVisible(lists[kStaticRenderers], lists[kDynamicRenderers]);
        CollectShadowCasters(light, data, lists, castersInView, passes, casters);
    }
    if (casters.empty())
    {
        pool->ReleaseTempBuffer(map);
        return nullptr;
    }

    GfxDevice& device = GetGfxDevice();
    WireframeOffScope wireframe(device);
    // The bounds are gathered for directional lights and stay empty when no caster is on screen,
    // though casters off screen can still throw shadows into view. The receivers' box then gives
    // FitCascade a real box to measure from.
    if (castersInView.IsEmpty())
        castersInView = receiverBounds;
    LightFrame frame;
    transform->GetWorldPositionAndRotation(frame.position, frame.rotation);
    frame.right = transform->TransformDirection(Vector3f(1.0f, 0.0f, 0.0f));
    frame.up = transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
    frame.forward = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));

    if (type == Light::kDirectional)
        RenderDirectionalMap(data, light, frame, *map, castersInView, receiverBounds, casters, passes, outMatrices);
    else if (type == Light::kPoint)
        RenderPointMap(data, light, frame, *map, casters, passes);
    else if (type == Light::kSpot)
        RenderSpotMap(data, light, *transform, *map, casters, passes, outMatrices);
    return map;
}

// Turns the index lists into casters, each with a consecutive run in passes, from firstPass up to
// but not including endPass. Entries point at the scene's nodes and bounds, so they hold only
// while those arrays stay in place. Results are appended; nothing is cleared.
void CollectShadowCasters(const Light& light, const ShadowCullData& data, const IndexList lists[],
                          MinMaxAABB& castersInViewBounds, ShadowCasterPasses& passes, ShadowCasters& casters)
{
    if (data.sceneCullParameters == nullptr)
        return;
    const bool directional = light.GetType() == Light::kDirectional;
    for (int kind = 0; kind < kVisibleListCount; ++kind)
    {
        const CullingRendererSet& set = data.sceneCullParameters->renderers[kind];
        const IndexList& list = lists[kind];
        for (int i = 0; i < list.size; ++i)
        {
            const int index = list.indices[i];
            if (index < 0 || index >= set.count || set.nodes[index].renderer == nullptr)
                continue;
            const SceneNode& node = set.nodes[index];
            const AABB& bounds = set.bounds[index];
            const BaseRenderer& renderer = *node.renderer;
            const bool inView = directional && IntersectAABBFrustumFull(bounds, data.cameraCullPlanes);
            const uint64_t firstPass = passes.size();
            for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
            {
                Ormel::Material* material = renderer.GetMaterial(slot);
                if (material == nullptr)
                    continue;
                Shader* shader = material->GetShader();
                int subShader = -1;
                // A replacement shader takes the place of the material's own. Without a tag its
                // first sub-shader is used. With one, the tag's value on the first sub-shader of
                // the material's shader must also be found in the replacement, or the slot casts
                // nothing.
                if (data.replacementShader != nullptr)
                {
                    subShader = 0;
                    if (data.hasReplacementTag)
                    {
                        const Glintmark::RuntimeShader* runtime =
                            shader != nullptr ? shader->GetRuntimeShader() : nullptr;
                        if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
                            continue;
                        const ShaderTagID value =
                            Glintmark::FindShaderTag(runtime->GetSubShader(0)->GetTags(), data.replacementTag);
                        if (value < 0)
                            continue;
                        subShader = data.replacementShader->GetSubShaderWithTagValue(data.replacementTag, value);
                        if (subShader < 0)
                            continue;
                    }
                    shader = data.replacementShader;
                }
                else if (shader != nullptr)
                    subShader = shader->GetActiveSubShaderIndex();
                if (shader == nullptr || subShader < 0 || shader->GetShadowCasterPassToUse(subShader) == nullptr)
                    continue;
                passes.push_back({renderer.GetSubsetIndex(slot), subShader, shader, material});
            }
            if (passes.size() == firstPass)
                continue;
            // The mask starts with bit 0 alone, which serves a spot light as it is; the point and
            // directional routines work out their own.
            casters.push_back({&node, &bounds, firstPass, (uint64_t)passes.size(), 1});
            if (inView)
            {
                castersInViewBounds.Encapsulate(bounds.m_Center - bounds.m_Extent);
                castersInViewBounds.Encapsulate(bounds.m_Center + bounds.m_Extent);
            }
        }
    }
}

// Packs the lower half of the sort key: mesh in bits 16 to 31, transform type in 14 and 15, depth
// in the low 14, clamped so that it cannot spill upwards. Draws of one mesh and type thus lie
// together, lowest depth first. Mesh 5, type 1 and depth 0.5 give 327680 + 16384 + 8191 = 352255.
uint32_t ShadowDrawKeyLow(const BaseRenderer& renderer, int transformType, const Matrix4x4f& worldToClip,
                          const Vector3f& centre)
{
    const Vector4f clip = MultiplyPoint4(worldToClip, centre);
    const float depth = clip.z / clip.w;
    const uint32_t depthBits = depth < 0.0f ? 0u : (depth > 1.0f ? 16383u : (uint32_t)(depth * 16383.0f));
    return ((uint32_t)(renderer.GetBatchingMeshID() & 0xFFFF) << 16) | ((uint32_t)(transformType & 3) << 14) |
           depthBits;
}

namespace
{
// The distinct draw states of one shadow draw, numbered as they first appear: open addressing in
// a power-of-two table kept at most half full, whose first 64 slots need no memory of their own.
class DrawStateNumbers
{
public:
    static const uint32_t kNone = UINT32_MAX;

    DrawStateNumbers()
    {
        for (Slot& slot : m_Inline)
            slot.number = kNone;
    }
    // m_Slots can point into the object's own m_Inline, so a memberwise copy would point into its
    // source.
    DrawStateNumbers(const DrawStateNumbers&) = delete;
    DrawStateNumbers& operator=(const DrawStateNumbers&) = delete;

    uint32_t Number(int64_t state)
    {
        // Passes of one material follow each other often.
        if (m_Last.number != kNone && m_Last.state == state)
            return m_Last.number;
        // Linear probing. The table is at most half full when a search begins, so the walk meets
        // either the state or an empty slot and ends.
        for (size_t i = Hash(state) & m_Mask;; i = (i + 1) & m_Mask)
        {
            Slot& slot = m_Slots[i];
            if (slot.number == kNone)
            {
                slot = {state, m_Count++};
                // The result is kept before Grow replaces the table, after which the slot
                // reference may no longer be used. With 64 slots, the 33rd state makes 66 exceed
                // 64 and doubles the table.
                m_Last = slot;
                if (2 * (size_t)m_Count > m_Mask + 1)
                    Grow();
                return m_Last.number;
            }
            if (slot.state == state)
            {
                m_Last = slot;
                return slot.number;
            }
        }
    }

    uint32_t Count() const { return m_Count; }

    // ranks[number] is the state's place among all of them in key order; answers whether every
    // state's rank is its number.
    bool Rank(uint32_t* ranks) const
    {
        // The table holds states in hash order, so they are gathered and sorted first. States 70,
        // 30 and 50, seen in that order, have numbers 0, 1 and 2; their ranks are 2, 0 and 1, and
        // the answer is false. ranks needs room for Count() entries.
        ShadowDrawItemBuffer<Slot> buffer(m_Count);
        Slot* sorted = buffer.Items();
        size_t count = 0;
        for (size_t i = 0; i <= m_Mask; ++i)
            if (m_Slots[i].number != kNone)
                sorted[count++] = m_Slots[i];
        std::sort(sorted, sorted + count, [](const Slot& a, const Slot& b) { return a.state < b.state; });
        bool same = true;
        for (size_t i = 0; i < count; ++i)
        {
            ranks[sorted[i].number] = (uint32_t)i;
            same = same && sorted[i].number == i;
        }
        return same;
    }

private:
    struct Slot
    {
        int64_t state;
        uint32_t number;
    };

    // Slots are picked by the low bits, so the better mixed high half of the product is folded
    // down into them.
    static size_t Hash(int64_t state)
    {
        const uint64_t mixed = (uint64_t)state * 0x9E3779B97F4A7C15ull;
        return (size_t)(mixed ^ (mixed >> 32));
    }

    void Grow()
    {
        const size_t mask = 2 * (m_Mask + 1) - 1;
        dynamic_array<Slot> grown(kMemTempAlloc);
        grown.resize_uninitialized(mask + 1);
        for (Slot& slot : grown)
            slot.number = kNone;
        // Each state is placed anew because its slot depends on the mask. The states are distinct,
        // so the first empty slot will do and none need comparing.
        for (size_t i = 0; i <= m_Mask; ++i)
        {
            if (m_Slots[i].number == kNone)
                continue;
            size_t j = Hash(m_Slots[i].state) & mask;
            while (grown[j].number != kNone)
                j = (j + 1) & mask;
            grown[j] = m_Slots[i];
        }
        m_Heap = std::move(grown);
        m_Slots = m_Heap.data();
        m_Mask = mask;
    }

    Slot m_Inline[64];
    dynamic_array<Slot> m_Heap{kMemTempAlloc};
    Slot* m_Slots = m_Inline;
    size_t m_Mask = 63;
    uint32_t m_Count = 0;
    Slot m_Last = {0, kNone};
};
} // namespace

// Sorts without moving the items: each becomes one 64-bit number whose low half is its index,
// which is what the caller reads back. values needs room for 2 * count entries, and the result may
// point at either half. Items with equal keys keep their order.
const uint64_t* SortShadowCasterDrawItems(const ShadowCasterDrawItem* items, size_t count, uint64_t* values)
{
    // A value is (rank << 14 | depth) << 32 | index: ranks up to 2^18 fit. Indices fit 32 bits
    // (4 billion items would take 96 GB).
    const uint32_t kRankLimit = 1u << 18;
    DrawStateNumbers numbers;
    bool ranked = true;
    for (size_t i = 0; i < count && ranked; ++i)
    {
        // Dropping the 14 depth bits leaves the state: material hash, mesh and transform type. Its
        // number stands in for it until Rank supplies the sorted place.
        const uint32_t number = numbers.Number(items[i].key >> 14);
        ranked = number < kRankLimit;
        // Number 3, depth 100 and index 7 give a high half of 3 * 16384 + 100 = 49252 and a low
        // half of 7.
        values[i] = ((uint64_t)((number << 14) | (uint32_t)(items[i].key & 0x3FFF)) << 32) | (uint32_t)i;
    }
    if (!ranked)
    {
        // There are too many states for 18 bits. The values written so far are replaced by plain
        // indices and sorted by full key, ties by index, which gives the same order as the ranked
        // route.
        for (size_t i = 0; i < count; ++i)
            values[i] = (uint32_t)i;
        std::sort(values, values + count, [items](uint64_t a, uint64_t b) {
            const int64_t first = items[(uint32_t)a].key, second = items[(uint32_t)b].key;
            return first < second || (first == second && (uint32_t)a < (uint32_t)b);
        });
        return values;
    }

    ShadowDrawItemBuffer<uint32_t> rankBuffer(numbers.Count());
    uint32_t* ranks = rankBuffer.Items();
    const bool numbersAreRanks = numbers.Rank(ranks);
    uint64_t differing = 0;
    for (size_t i = 0; i < count; ++i)
    {
        uint64_t value = values[i];
        if (!numbersAreRanks)
        {
            const uint32_t high = (uint32_t)(value >> 32);
            value = ((uint64_t)((ranks[high >> 14] << 14) | (high & 0x3FFF)) << 32) | (uint32_t)value;
            values[i] = value;
        }
        // Collects the bits in which some value differs from the first. values[0] already has its
        // final form, since the first round rewrites it.
        differing |= value ^ values[0];
    }

    // The whole value compares: equal ranks and depths keep the order of their indices.
    if (count <= 64)
    {
        for (size_t i = 1; i < count; ++i)
        {
            const uint64_t moved = values[i];
            size_t j = i;
            for (; j > 0 && moved < values[j - 1]; --j)
                values[j] = values[j - 1];
            values[j] = moved;
        }
        return values;
    }
    // Least significant byte first, each pass keeping the order of the one before; the low 32
    // bits are the indices, already in order.
    uint64_t* from = values;
    uint64_t* to = values + count;
    for (int shift = 32; shift < 64; shift += 8)
    {
        // The values share this byte, so a pass would merely copy them. With at most 1024 states,
        // for example, the top byte is zero throughout.
        if (((differing >> shift) & 0xFF) == 0)
            continue;
        uint32_t offsets[256] = {};
        for (size_t i = 0; i < count; ++i)
            ++offsets[(from[i] >> shift) & 0xFF];
        RadixCountsToStarts(offsets);
        // Each value takes the next free place in its byte's group. Going from front to back keeps
        // the earlier order within a group, on which sorting by the lowest byte first depends.
        for (size_t i = 0; i < count; ++i)
            to[offsets[(from[i] >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    // This is the half written last: the start of values after an even number of passes, its
    // second half after an odd number.
    return from;
}

// Draws one cascade, cube face or spot view: builds a key for each pass of the casters in it,
// sorts, then walks in key order, setting a pass only when the state changes and batching the
// draws between. Target, viewport and light matrices must be loaded already.
void RenderShadowCasters(int cascadeIndex, const ShadowCasters& casters, const ShadowCasterPasses& passes,
                         const ShadowCullData& data)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f savedView, savedWorld;
    std::memcpy(savedView.m_Data, device.GetViewMatrix(), sizeof(savedView.m_Data));
    std::memcpy(savedWorld.m_Data, device.GetWorldMatrix(), sizeof(savedWorld.m_Data));
    device.SetInstanceScale(1.0f);

    size_t total = 0;
    for (const ShadowCasterEntry& caster : casters)
        total += (size_t)(caster.endPass - caster.firstPass);
    ShadowDrawItemBuffer<ShadowCasterDrawItem> buffer(total);
    ShadowCasterDrawItem* items = buffer.Items();

    // Cascade 2, for example, tests the mask for the value 4.
    const int bit = 1 << cascadeIndex;
    size_t count = 0;
    // The key reads the renderer's transform, flags and batching mesh, five lines from its
    // transform on: asked for a few casters ahead, once the scene node naming the renderer,
    // asked for further ahead, is there.
    const size_t kNodeAhead = 12, kCasterAhead = 6;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        if (c + kNodeAhead < casters.size())
            __builtin_prefetch(&casters[c + kNodeAhead].node->renderer);
        if (c + kCasterAhead < casters.size())
        {
            const char* transform =
                reinterpret_cast<const char*>(&casters[c + kCasterAhead].node->renderer->GetTransformInfo());
            for (int line = 0; line < 5; ++line)
                __builtin_prefetch(transform + 64 * line);
        }
        const ShadowCasterEntry& caster = casters[c];
        if ((caster.cascadeMask & bit) == 0)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        const TransformInfo& info = renderer.GetUpdatedTransformInfo();
        // Widened from an unsigned value, so its upper half is zero and cannot disturb the
        // material hash joined on below.
        const int64_t low =
            ShadowDrawKeyLow(renderer, info.transformType, data.shadowWorldToClip, caster.worldAABB->m_Center);
        for (uint64_t p = caster.firstPass; p < caster.endPass; ++p)
        {
            Ormel::Material& material = *passes[(size_t)p].material;
            material.GetProperties();
            const uint64_t hash = material.GetShadowCasterHash();
            // The material hash fills the upper 32 bits and so decides the order first. A hash
            // with its top bit set makes the key negative; keys and states are compared as signed
            // numbers throughout, so the order stays consistent.
            items[count++] = {(int64_t)((hash << 32) | (uint64_t)low), (int32_t)c, (int32_t)p, &renderer};
        }
    }
    if (count != 0)
    {
        ShadowDrawItemBuffer<uint64_t> order(2 * count);
        const uint64_t* sorted = SortShadowCasterDrawItems(items, count, order.Items());
        device.GetFrameStats().GetCounters().shadowCasters += (int32_t)count;

        // Kept between calls (the main thread's alone): its entry array keeps its room, so a map
        // of thousands of casters does not grow it again for every cascade and face.
        static DrawCallBatcher batcher;
        const ShadowCasterDrawItem& firstItem = items[(uint32_t)sorted[0]];
        const ShadowCasterPass* current = &passes[(size_t)firstItem.passIndex];
        // The first item's state is set up ahead of the loop and recorded as the previous one, so
        // the first round does not count as a change of state.
        const VertexChannelMap* channels =
            current->material->SetShadowCasterPassWithShader(current->shader, current->subShaderIndex);
        const Glintmark::Pass* pass = current->shader->GetShadowCasterPassToUse(current->subShaderIndex);
        int64_t previousState = firstItem.key >> 14;
        uint32_t previousHash = firstItem.renderer->GetCustomPropertiesHash();
        // In key order the items, and their renderers and passes, lie anywhere in memory: ask
        // for an item well ahead, and for its renderer (its transform, flags and properties,
        // three lines from the transform on) and pass once it is there.
        const size_t kItemAhead = 16, kAhead = 6;
        for (size_t i = 0; i < count; ++i)
        {
            if (i + kItemAhead < count)
                __builtin_prefetch(&items[(uint32_t)sorted[i + kItemAhead]]);
            if (i + kAhead < count)
            {
                const ShadowCasterDrawItem& ahead = items[(uint32_t)sorted[i + kAhead]];
                const char* transform = reinterpret_cast<const char*>(&ahead.renderer->GetTransformInfo());
                __builtin_prefetch(transform);
                __builtin_prefetch(transform + 64);
                __builtin_prefetch(transform + 128);
                __builtin_prefetch(&passes[(size_t)ahead.passIndex]);
            }
            const ShadowCasterDrawItem& item = items[(uint32_t)sorted[i]];
            const ShadowCasterPass& casterPass = passes[(size_t)item.passIndex];
            BaseRenderer& renderer = *item.renderer;
            const TransformInfo& info = renderer.GetUpdatedTransformInfo();
            ApplyCustomProperties(renderer, *casterPass.material, *casterPass.shader, casterPass.subShaderIndex);
            const int64_t state = item.key >> 14;
            const uint32_t hash = renderer.GetCustomPropertiesHash();
            // Depth is not part of the state and does not break a batch. The custom properties'
            // hash is missing from the key and is compared apart. Draws gathered under the old
            // state must go out before the new pass is applied, hence the flush first.
            if (state != previousState || hash != previousHash)
            {
                batcher.Flush();
                channels = casterPass.material->SetShadowCasterPassWithShader(casterPass.shader,
                                                                              casterPass.subShaderIndex);
                pass = casterPass.shader->GetShadowCasterPassToUse(casterPass.subShaderIndex);
                previousState = state;
                previousHash = hash;
            }
            if (channels == nullptr)
                continue;
            // The batcher takes a Renderer, so intermediate renderers, for which the cast would
            // not hold, are drawn directly.
            if (renderer.GetRendererType() != kRendererIntermediate && pass != nullptr)
                batcher.Add(static_cast<Renderer*>(&renderer), casterPass.subsetIndex, pass, info.worldMatrix,
                            info.transformType);
            else
            {
                // Earlier draws go out first, so they keep their place in the order and are
                // finished before the world matrix changes.
                batcher.Flush();
                DeviceSetWorldMatrixAndScaleMode(info.worldMatrix, info.transformType);
                renderer.Render(casterPass.subsetIndex, *channels);
            }
        }
        batcher.Flush();
    }
    // Restored after the last flush, so the final batch is still drawn with the matrices it was
    // gathered under. The view put back is the light's, as the caller loaded it.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
