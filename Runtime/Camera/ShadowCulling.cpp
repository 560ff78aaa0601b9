/*
 * Finds which renderers can cast a light's shadow into a camera's view, and into which cascades.
 * PrepareShadowCullData has to run first: it fills the per-camera ShadowCullData that the later
 * steps read. CullShadowCasters stretches the view volume towards the light, culls the renderer
 * sets by those planes or by occlusion, then filters the lists in place.
 * CalculateCascadeCasterMasks marks, per caster, the cascades it may reach. Planes face inwards,
 * so a point with a negative plane distance is outside.
 */
#include "Runtime/Camera/ShadowCulling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Null without a settings manager or without levels. Callers then use no culling sphere, no soft
// shadows and close-fit cascades.
const QualitySetting* CurrentQuality()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetLevels().empty() ? &quality->GetCurrent() : nullptr;
}

float ShadowDistanceOf(const Camera& camera)
{
    return std::min(camera.GetFar(), GetCurrentShadowDistance());
}

// The camera's forward vector: the negated third column of its camera-to-world matrix.
Vector3f CameraForward(const Camera& camera)
{
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    return -Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
}

Matrix4x4f MatrixProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result;
    MultiplyMatrices4x4(&a, &b, &result);
    return result;
}

// Whether the frustum's side edges run through the camera as a standard projection's do:
// each far corner within a tenth of its edge's length of where the near corner predicts it.
bool HasStandardFrustumEdges(const Vector3f corners[8], const Vector3f& position, float projectionNear,
                             float projectionFar)
{
    // Corners i and i + 4 end the same side edge. With near 0.3 and far 300, the near corner's
    // offset from the camera is scaled by 1000 to predict the far one.
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& nearCorner = corners[i];
        const Vector3f& farCorner = corners[i + 4];
        const Vector3f predicted = position + (nearCorner - position) * (projectionFar / projectionNear);
        // The 0.01 is a tenth squared, to match the squared lengths. The negated test also rejects
        // corners that came out as NaN.
        if (!(SqrMagnitude(predicted - farCorner) <= 0.01f * SqrMagnitude(farCorner - nearCorner)))
            return false;
    }
    return true;
}

Transform* LightTransform(const Light& light)
{
    Ormel::GameObject* gameObject = light.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// The clip-space direction of frustum plane k: -x, +x, -y, +y, -z, +z.
Vector3f PlaneClipDirection(int plane)
{
    Vector3f direction(0.0f, 0.0f, 0.0f);
    direction[plane / 2] = (plane & 1) != 0 ? 1.0f : -1.0f;
    return direction;
}

// Appends silhouette planes to the caller's array. The caller adds its frustum planes through the
// same count, so one limit covers both kinds.
struct CasterPlaneBuilder
{
    const Plane* frustumPlanes;
    const Matrix4x4f* clipToWorld;
    Vector3f cameraPosition;
    int lightType;
    // The direction the light travels in for a directional light, its world position for other
    // types.
    Vector3f lightVector;
    // The two scales multiply a corner's offset from the camera, so one clip-to-world matrix can
    // serve a shorter frustum or a cascade's slice: 1 leaves the corner in place, 0.05 pulls it to
    // a twentieth of its distance.
    float nearScale;
    float farScale;
    Plane* out;
    int count;

    bool Full() const { return count >= kMaxShadowCasterPlanes; }

    // The plane through the frustum edge where planes a and b meet (running along plane c's
    // axis) that also holds the light's direction or position.
    void AddEdgePlane(int a, int b, int c)
    {
        if (Full())
            return;
        // Left plus bottom gives (-1, -1, 0), the middle of a clip-cube edge; stepping both ways
        // along the far direction gives its ends, (-1, -1, -1) and (-1, -1, 1). Planes a and b
        // must lie on different axes, or the sum is zero.
        const Vector3f middle = PlaneClipDirection(a) + PlaneClipDirection(b);
        const Vector3f clipEnds[2] = {middle - PlaneClipDirection(c), middle + PlaneClipDirection(c)};
        Vector3f ends[2];
        for (int i = 0; i < 2; ++i)
        {
            PerspectiveMultiplyPoint3(*clipToWorld, clipEnds[i], ends[i]);
            // Clip z is negative on the near plane, so a side edge gets one end scaled by each
            // factor and a near or far edge has both ends scaled alike.
            const float scale = clipEnds[i].z < 0.0f ? nearScale : farScale;
            ends[i] = cameraPosition + (ends[i] - cameraPosition) * scale;
        }
        Vector3f normal;
        if (lightType == Light::kDirectional)
        {
            const Vector3f edge = ends[1] - ends[0];
            const float length = Magnitude(edge);
            const Vector3f along = length > 0.0f ? edge / length : Vector3f(0.0f, 0.0f, 0.0f);
            normal = Cross(along, lightVector);
            const float normalLength = Magnitude(normal);
            // When the light runs nearly parallel to the edge, the cross product has no dependable
            // direction. Leaving the plane out can only keep more casters. A zero-length edge also
            // ends here, through the zero vector above.
            if (normalLength < 0.001f)
                return;
            normal = normal / normalLength;
        }
        else
            normal = Normalize(Cross(ends[1] - ends[0], lightVector - ends[0]));
        Plane plane(normal, -Dot(normal, ends[0]));
        // The plane runs along a silhouette edge, so the whole frustum lies on one side of it:
        // the side of a point inside. (Neither plane a's nor plane b's normal tells the side
        // for every light direction; a plane facing away culls every caster in view.)
        if (Dot(plane.m_Normal, Inside()) + plane.m_Distance < 0.0f)
            plane = Plane(-plane.m_Normal, -plane.m_Distance);
        out[count++] = plane;
    }

    // Halfway between the centres of the near and far planes, scaled as the edges are.
    Vector3f Inside() const
    {
        Vector3f nearCentre, farCentre;
        PerspectiveMultiplyPoint3(*clipToWorld, Vector3f(0.0f, 0.0f, -1.0f), nearCentre);
        PerspectiveMultiplyPoint3(*clipToWorld, Vector3f(0.0f, 0.0f, 1.0f), farCentre);
        nearCentre = cameraPosition + (nearCentre - cameraPosition) * nearScale;
        farCentre = cameraPosition + (farCentre - cameraPosition) * farScale;
        return (nearCentre + farCentre) * 0.5f;
    }
};

// A cascade's sphere seen along the light: its centre in the light's plane, and its radius.
struct CascadeCircle
{
    float x, y, radius;
};
} // namespace

ShadowCascadeInfo::ShadowCascadeInfo()
{
    Matrix4x4SetIdentity(lightToWorld);
    Matrix4x4SetIdentity(view);
    Matrix4x4SetIdentity(projection);
    Matrix4x4SetIdentity(viewProjection);
    Matrix4x4SetIdentity(worldToShadow);
}

// One answer covers all light types: a device without cubemap targets gets false for directional
// lights as well.
bool IsShadowSupportedByDevice()
{
    const GraphicsCaps& caps = gGraphicsCaps;
    return caps.shaderCaps >= 20 && caps.hasRenderToTexture && caps.hasRenderToCubemap &&
           caps.supportsRenderTextureFormat[kRTFormatDepth] && caps.npotRT > 0;
}

bool IsSoftShadowEnabled()
{
    const QualitySetting* quality = CurrentQuality();
    return !gGraphicsCaps.softShadowsUnsupported && quality != nullptr && quality->shadows >= 2 &&
           GetCurrentShadowDistance() > 0.0f;
}

// Rounds down to 1, 2 or 4: 3 gives 2, 7 gives 4, and 0 or a negative count gives 1.
int ClampShadowCascadeCount(int count)
{
    if (count <= 1)
        return 1;
    if (count < 4)
        return 2;
    return 4;
}

// Writes entries 0 to the clamped count and leaves the rest untouched. Each of four cascades is
// twice as deep as the one before: from 0 to 150 they end at 10, 30, 70 and 150.
void CalculateCascadeSplitDistances(int count, float distances[kMaxShadowCascades + 1],
                                    float fractions[kMaxShadowCascades + 1], float nearPlane, float farPlane)
{
    count = ClampShadowCascadeCount(count);
    fractions[0] = 0.0f;
    fractions[count] = 1.0f;
    if (count == 2)
        fractions[1] = 0.33333334f;
    else if (count == 4)
    {
        fractions[1] = 0.06666667f;
        fractions[2] = 0.2f;
        fractions[3] = 0.46666667f;
    }
    for (int i = 0; i <= count; ++i)
        distances[i] = nearPlane + (farPlane - nearPlane) * fractions[i];
    // The ends are set again exactly, since rounding in the interpolation could move the last
    // split off the far plane.
    distances[0] = nearPlane;
    distances[count] = farPlane;
}

// Falls from 0.4 for a very narrow view to 0 at 180 degrees; a 90-degree field of view gives 0.4 *
// 0.5 = 0.2.
float GetShadowSphereOffsetFactor(const Camera& camera)
{
    const float c = 1.0f - camera.GetFov() / 180.0f;
    if (c < 0.0f)
        return 0.0f;
    if (c > 1.0f)
        return 0.4f;
    return 0.4f * c;
}

// On false the outputs stay as they were, and the callers here rely on that by passing in their
// own defaults.
bool GetShadowCullingSphere(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySetting* quality = CurrentQuality();
    if (quality == nullptr || quality->shadowProjection == 0)
        return false;
    const float distance = ShadowDistanceOf(camera);
    const float k = GetShadowSphereOffsetFactor(camera);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f back(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    // Offset and radius add up to the shadow distance, so the sphere touches that depth straight
    // ahead. At distance 150 and factor 0.2 the centre is 30 ahead and the radius is 120.
    center = camera.GetPosition() - back * (k * distance);
    radius = (1.0f - k) * distance;
    return true;
}

// Keeps the addresses of the camera and the parameters, so both must outlive the data. The cull
// results start null; until they are set, CullShadowCasters takes the plane pass.
void PrepareShadowCullData(const Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
                           int replacementTag, bool hasReplacementTag, const SceneCullingParameters& parameters,
                           ShadowCullData& data)
{
    const Rectf rect = camera.GetRenderRectangle(false);
    data.camera = &camera;
    data.cameraPosition = cameraPosition;
    data.shadowDistance = ShadowDistanceOf(camera);
    const Vector3f forward = CameraForward(camera);
    const float length = Magnitude(forward);
    data.viewDirection = length > 0.00001f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
    data.projectionNear = camera.GetProjectionNear();
    data.projectionFar = camera.GetProjectionFar();
    // Becomes the far scale for silhouette corners: a shadow distance of 50 with a projection far
    // plane of 1000 gives 0.05.
    data.shadowFarRatio = data.shadowDistance / data.projectionFar;
    data.viewWidth = rect.width;
    data.viewHeight = rect.height;
    data.cameraWorldToClip = camera.GetWorldToClipMatrix();
    data.cullResults = nullptr;
    data.shadowWorldToClip = data.cameraWorldToClip;
    if (!Matrix4x4Invert(data.shadowWorldToClip, data.shadowClipToWorld))
        Matrix4x4SetIdentity(data.shadowClipToWorld);

    // An oblique or otherwise custom projection would bend the shadow volume: shadows take the
    // camera's standard projection instead.
    Vector3f corners[8];
    GetFrustumCorners(data.shadowClipToWorld, corners);
    if (!HasStandardFrustumEdges(corners, cameraPosition, data.projectionNear, data.projectionFar))
    {
        data.shadowWorldToClip = MatrixProduct(camera.GetProjectionForRange(camera.GetNear(), camera.GetFar()),
                                               camera.GetWorldToCameraMatrix());
        if (!Matrix4x4Invert(data.shadowWorldToClip, data.shadowClipToWorld))
            Matrix4x4SetIdentity(data.shadowClipToWorld);
    }

    // The view's planes, the near and far ones exact along the view direction: out to the
    // shadow distance, and out to the camera's far plane.
    data.cameraPlaneDistance = Dot(data.viewDirection, cameraPosition);
    ExtractProjectionPlanes(data.shadowWorldToClip, data.shadowCullPlanes);
    // These replace the extracted near and far planes, so they must follow the extraction. For a
    // camera at z = 10 looking along +z, with near 0.3 and shadow distance 50, the plane distances
    // are -10.3 and 60; a point at z = 61 gives -61 + 60 = -1 and is outside.
    data.shadowCullPlanes[kPlaneFrustumNear] =
        Plane(data.viewDirection, -data.cameraPlaneDistance - camera.GetNear());
    data.shadowCullPlanes[kPlaneFrustumFar] =
        Plane(-data.viewDirection, data.cameraPlaneDistance + data.shadowDistance);
    std::copy(data.shadowCullPlanes, data.shadowCullPlanes + 6, data.cameraCullPlanes);
    data.cameraCullPlanes[kPlaneFrustumFar].m_Distance = data.cameraPlaneDistance + camera.GetFar();

    Vector3f center(0.0f, 0.0f, 0.0f);
    // Large enough to set no practical limit when there is no sphere, while its square, 1e30,
    // still fits a float.
    float radius = 1e15f;
    data.useCullingSphere = GetShadowCullingSphere(camera, center, radius);
    data.cullingSphere = Sphere(center, radius);
    data.cullingSphereRadiusSq = radius * radius;

    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + 32, data.layerCullDistances);
    data.layerCullSpherical = camera.GetLayerCullSpherical();
    data.replacementShader = replacementShader;
    data.replacementTag = replacementTag;
    data.hasReplacementTag = hasReplacementTag;
    data.sceneCullParameters = &parameters;
}

// Without a sphere the far shadow plane decides alone. With one, a box whose centre is inside is
// accepted before the full box test.
bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds)
{
    if (!data.useCullingSphere)
        return IntersectAABBPlaneBounds(bounds, &data.shadowCullPlanes[kPlaneFrustumFar], 1);
    if (SqrMagnitude(bounds.m_Center - data.cullingSphere.m_Center) < data.cullingSphereRadiusSq)
        return true;
    return IntersectAABBSphere(bounds, data.cullingSphere);
}

// fade.z and fade.w describe a line that gives 0 where the fade starts and 1 at the radius. With
// distance 100 and no sphere, the start is 80, z is 0.05 and w is -4, so 90 gives 0.5.
bool CalculateShadowFadeParams(const Camera& camera, Vector4f& fade, Vector4f& centreAndType, float strength)
{
    const float distance = ShadowDistanceOf(camera);
    float radius = distance;
    Vector3f centre = camera.GetPosition();
    const bool sphere = GetShadowCullingSphere(camera, centre, radius);
    fade.x = 1.0f - strength;
    if (radius > 0.0f)
    {
        fade.y = camera.GetFar() / distance;
        const float start = radius - 0.2f * distance;
        fade.z = 1.0f / (radius - start);
        fade.w = -start * fade.z;
    }
    else
    {
        // With no radius, z = 0 and w = 1 hold that line at 1 and avoid dividing by zero.
        fade.y = std::numeric_limits<float>::infinity();
        fade.z = 0.0f;
        fade.w = 1.0f;
    }
    centreAndType = Vector4f(centre.x, centre.y, centre.z, sphere ? 1.0f : 0.0f);
    return sphere;
}

// Bounds the frustum together with the space between it and the light, where casters can be. First
// come the frustum planes, leaving out those on the light's side, then planes along the
// silhouette, where a kept plane meets a dropped one. Stopping early on a full array keeps more
// casters, not fewer.
int CalculateShadowCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                    const Vector3f& cameraPosition, int lightType, const Vector3f& lightVector,
                                    Plane outPlanes[kMaxShadowCasterPlanes], const bool skipPlanes[6], float nearScale,
                                    float farScale)
{
    CasterPlaneBuilder builder{frustumPlanes, &clipToWorld, cameraPosition, lightType, lightVector,
                               nearScale,     farScale,     outPlanes,      0};
    bool facing[6];
    bool usable[6];
    for (int i = 0; i < 6; ++i)
    {
        const Plane& plane = frustumPlanes[i];
        if (lightType == Light::kDirectional)
        {
            // Light leaving through a plane cannot bring a shadow back in, so casters beyond it
            // don't matter. For light going straight down, a bottom plane with normal +y gives -1
            // and stays; a top plane with normal -y gives 1 and is dropped, so casters above are
            // kept.
            facing[i] = Dot(plane.m_Normal, lightVector) < 0.0f;
            usable[i] = true;
            if (facing[i] && !skipPlanes[i])
            {
                if (builder.Full())
                    return builder.count;
                outPlanes[builder.count++] = plane;
            }
            continue;
        }
        // The light's signed distance to the plane, positive inside. With the light clearly
        // outside, the plane is dropped, because casters between it and the light can shadow the
        // view.
        const float h = Dot(plane.m_Normal, lightVector) + plane.m_Distance;
        if (h <= -0.01f)
        {
            facing[i] = false;
            usable[i] = true;
            continue;
        }
        facing[i] = true;
        // Within 0.01 the light is nearly on the plane, and an edge plane through it would almost
        // repeat this one, so the plane takes no part in edges.
        usable[i] = !(h < 0.01f);
        if (skipPlanes[i])
            continue;
        if (builder.Full())
            return builder.count;
        // A light just outside the plane: the plane moves back through it.
        outPlanes[builder.count++] = Plane(plane.m_Normal, h < 0.0f ? plane.m_Distance - h : plane.m_Distance);
    }

    // The side planes around the frustum: left, bottom, right, top.
    static const int kSides[4] = {kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumRight, kPlaneFrustumTop};
    // Neighbours in this order share an edge, which left and right would not; the wrap at i = 3
    // pairs top with left.
    for (int i = 0; i < 4; ++i)
    {
        const int a = kSides[i];
        const int b = kSides[(i + 1) % 4];
        if (!skipPlanes[a] && facing[a] != facing[b] && usable[a] && usable[b])
            builder.AddEdgePlane(a, b, kPlaneFrustumFar);
        if (builder.Full())
            return builder.count;
    }
    for (int p : {kPlaneFrustumNear, kPlaneFrustumFar})
    {
        if (skipPlanes[p])
            continue;
        for (int i = 0; i < 4; ++i)
        {
            const int side = kSides[i];
            // The next side supplies the axis the edge runs along: near with left takes bottom,
            // hence y. The sides' skip flags aren't read here, so a caller that skips all four
            // sides still gets near and far edge planes.
            if (facing[p] != facing[side] && usable[p] && usable[side])
                builder.AddEdgePlane(p, side, kSides[(i + 1) % 4]);
            if (builder.Full())
                return builder.count;
        }
    }
    return builder.count;
}

int GetShadowCasterCullPlanesForLight(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                      const Vector3f& cameraPosition, int lightType, const Transform& lightTransform,
                                      Plane outPlanes[kMaxShadowCasterPlanes], float nearScale, float farScale)
{
    const Vector3f lightVector = lightType == Light::kDirectional
                                     ? lightTransform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))
                                     : lightTransform.GetWorldPosition();
    const bool skip[6] = {};
    return CalculateShadowCasterCullPlanes(frustumPlanes, clipToWorld, cameraPosition, lightType, lightVector,
                                           outPlanes, skip, nearScale, farScale);
}

bool IsShadowCasterCandidate(const ShadowCullData& data, bool skipLightmapped, uint32_t mask, const SceneNode& node,
                             const AABB& bounds)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetCastShadows())
        return false;
    if (skipLightmapped && renderer->HasLightmapIndex())
        return false;
    const uint32_t layer = (uint32_t)node.layer;
    // A negative layer turns into a large unsigned value, so one comparison rejects both ends
    // before the shift, which is undefined for 32 or more.
    if (layer >= 32 || (mask & (1u << layer)) == 0)
        return false;
    const float distance = data.layerCullDistances[layer];
    if (distance == 0.0f)
        return true;
    // A layer distance of 0 has already passed as no limit. This test measures to the box's
    // centre, while the plane test below keeps a box that is partly within the distance.
    if (data.layerCullSpherical)
        return !(SqrMagnitude(bounds.m_Center - data.cameraPosition) > distance * distance);
    const Plane beyond(-data.viewDirection, data.cameraPlaneDistance + distance);
    return IntersectAABBPlaneBounds(bounds, &beyond, 1);
}

void CullShadowCasters(const Light& light, const ShadowCullData& data, bool skipLightmapped, IndexList lists[])
{
    for (int kind = 0; kind < kVisibleListCount; ++kind)
        lists[kind].size = 0;
    const Transform* transform = LightTransform(light);
    if (transform == nullptr || data.camera == nullptr || data.sceneCullParameters == nullptr)
        return;
    const Camera& camera = *data.camera;
    Plane planes[kMaxShadowCasterPlanes];
    const int planeCount =
        GetShadowCasterCullPlanesForLight(data.shadowCullPlanes, data.shadowClipToWorld, data.cameraPosition,
                                          light.GetType(), *transform, planes, 1.0f, data.shadowFarRatio);

    // A copy, because the light's planes and direction go into it and the original is shared
    // through the data.
    SceneCullingParameters parameters = *data.sceneCullParameters;
    Camera::CalculateCustomCullingParameters(parameters, data.cameraPosition, camera.GetFov(),
                                             camera.GetOrthographicSize(), (int)data.viewHeight, planes, planeCount,
                                             camera.GetCullingMask(), camera.GetOrthographic(),
                                             camera.GetWorldToClipMatrix());
    if (light.GetType() == Light::kDirectional)
        parameters.lightDirection = transform->TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
    // The plane pass runs in three cases: occlusion culling is off, there are no camera results,
    // or the results hold no query to ask.
    const bool occluded = parameters.useOcclusionCulling && data.cullResults != nullptr &&
                          CullShadowCastersWithOcclusion(parameters, *data.cullResults, lists);
    if (!occluded)
        CullRendererSetsByPlanes(parameters, lists);

    const uint32_t mask = light.GetCullingMask() & camera.GetCullingMask();
    const int type = light.GetType();
    Matrix4x4f spotWorldToClip;
    Plane spotPlanes[6];
    if (type == Light::kSpot)
    {
        Matrix4x4f projection, flip;
        Matrix4x4SetPerspectiveCotan(projection, light.GetCotanHalfSpotAngle(), 0.0001f, light.GetRange());
        // The light shines along its +z, but the projection, like the camera, looks along -z, so z
        // is flipped between them.
        Matrix4x4SetScale(flip, Vector3f(1.0f, 1.0f, -1.0f));
        spotWorldToClip =
            MatrixProduct(MatrixProduct(projection, flip), transform->GetWorldRotationTranslationInverse());
        ExtractProjectionPlanes(spotWorldToClip, spotPlanes);
    }
    const Sphere pointSphere(transform->GetWorldPosition(), light.GetRange());
    for (int kind = 0; kind < kVisibleListCount; ++kind)
    {
        const CullingRendererSet& set = parameters.renderers[kind];
        IndexList& list = lists[kind];
        int kept = 0;
        for (int i = 0; i < list.size; ++i)
        {
            const int index = list.indices[i];
            if (index < 0 || index >= set.count)
                continue;
            const SceneNode& node = set.nodes[index];
            const AABB& bounds = set.bounds[index];
            // Has to come first: it rejects a null renderer, which the spot branch below
            // dereferences.
            if (!IsShadowCasterCandidate(data, skipLightmapped, mask, node, bounds))
                continue;
            if (type == Light::kPoint && !IntersectAABBSphere(bounds, pointSphere))
                continue;
            if (type == Light::kSpot)
            {
                if (!IntersectAABBFrustumFull(bounds, spotPlanes))
                    continue;
                // Tighter in the renderer's own space: its local box against the cone there.
                const TransformInfo& info = node.renderer->GetUpdatedTransformInfo();
                Plane localPlanes[6];
                // Including the renderer's world matrix gives planes in its local space, where the
                // box isn't enlarged by rotation as a world box can be.
                ExtractProjectionPlanes(MatrixProduct(spotWorldToClip, info.worldMatrix), localPlanes);
                if (!IntersectAABBFrustumFull(info.localAABB, localPlanes))
                    continue;
            }
            // The kept count is at most i, so writing never overtakes reading and the index order
            // holds.
            list.indices[kept++] = index;
        }
        list.size = kept;
    }
}

// Bit i of a mask says the caster may reach cascade i. Two tests clear bits: circles across the
// light for stable fit, and silhouette planes when there are several cascades. Neither tests a
// cascade that isn't valid, so its bit stays set.
void CalculateCascadeCasterMasks(ShadowCasters& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                                 const Quaternionf& lightRotation, const Vector3f& lightDirection,
                                 const ShadowCullData& data)
{
    const QualitySetting* quality = CurrentQuality();
    const bool stableFit = quality != nullptr && quality->shadowProjection == 1;
    const bool closeFit = quality == nullptr || quality->shadowProjection == 0;
    // A single close-fit cascade needs no sorting; the casters' masks keep the values they came
    // with.
    if (closeFit && cascadeCount == 1)
        return;
    cascadeCount = std::clamp(cascadeCount, 1, kMaxShadowCascades);

    Matrix4x4f rotation;
    QuaternionToMatrix4x4(lightRotation, rotation);
    // The light's own x and y axes. Positions measured along them ignore depth along the light,
    // the direction in which shadows stretch.
    const Vector3f axisX(rotation.Get(0, 0), rotation.Get(1, 0), rotation.Get(2, 0));
    const Vector3f axisY(rotation.Get(0, 1), rotation.Get(1, 1), rotation.Get(2, 1));

    CascadeCircle circles[kMaxShadowCascades] = {};
    Plane planes[kMaxShadowCascades][kMaxShadowCasterPlanes];
    int planeCounts[kMaxShadowCascades] = {};
    for (int i = 0; i < cascadeCount; ++i)
    {
        const ShadowCascadeInfo& cascade = cascades[i];
        if (!cascade.valid)
            continue;
        if (stableFit)
            circles[i] = {Dot(axisX, cascade.sphereCentre), Dot(axisY, cascade.sphereCentre), cascade.sphereRadius};
        if (cascadeCount > 1)
        {
            Plane frustum[6];
            std::copy(data.shadowCullPlanes, data.shadowCullPlanes + 6, frustum);
            frustum[kPlaneFrustumNear].m_Distance = -data.cameraPlaneDistance - cascade.cascadeNear;
            frustum[kPlaneFrustumFar].m_Distance = data.cameraPlaneDistance + cascade.cascadeFar;
            // The side planes are the same for all cascades, so they can't tell one from another.
            // Nor can the first near plane or the last far plane, as no cascade lies beyond them.
            const bool skip[6] = {true, true, true, true, i == 0, i == cascadeCount - 1};
            // The scales move the corners to the cascade's ends: a cascade from 10 to 30 in a
            // projection from 0.3 to 300 scales near corners by about 33.3 and far ones by 0.1.
            planeCounts[i] = CalculateShadowCasterCullPlanes(
                frustum, data.shadowClipToWorld, data.cameraPosition, Light::kDirectional, lightDirection, planes[i],
                skip, cascade.cascadeNear / data.projectionNear, cascade.cascadeFar / data.projectionFar);
        }
    }

    const int all = (1 << cascadeCount) - 1;
    for (ShadowCasterEntry& caster : casters)
    {
        int mask = all;
        const AABB& box = *caster.worldAABB;
        if (stableFit)
        {
            const float x = Dot(axisX, box.m_Center);
            const float y = Dot(axisY, box.m_Center);
            // The half-diagonal, the radius of a sphere around the box, so the test holds for any
            // light rotation.
            const float extent = Magnitude(box.m_Extent);
            for (int i = 0; i < cascadeCount; ++i)
            {
                if (!cascades[i].valid)
                    continue;
                const float dx = x - circles[i].x;
                const float dy = y - circles[i].y;
                const float reach = extent + circles[i].radius;
                // An extent of 2 and a radius of 10 reach 12; centres 13 apart give 169 > 144, and
                // the bit is cleared.
                if (dx * dx + dy * dy > reach * reach)
                    mask &= ~(1 << i);
            }
        }
        if (cascadeCount > 1)
            for (int i = 0; i < cascadeCount; ++i)
                if (cascades[i].valid && (mask & (1 << i)) != 0 &&
                    !IntersectAABBPlaneBounds(box, planes[i], planeCounts[i]))
                    mask &= ~(1 << i);
        // The mask can be 0, and such a caster still stays in the list.
        caster.cascadeMask = mask;
    }
}
