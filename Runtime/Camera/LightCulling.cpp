/*
 * Turns the scene's light list into one ordered array of active lights for a view, then tells for
 * a single object which entries reach it. FindActiveLights filters the lights, sorts the local
 * ones by bounding sphere into visible and nearby, removes occluded ones and appends everything
 * group by group. The group counters describe the array by position, so an entry appended out of
 * order would make them wrong. FindLightsForObject depends on this: it takes the first
 * numDirLights entries as directional and the rest as spot or point. The indices it returns hold
 * only until the next FindActiveLights call refills the array.
 */
#include "Runtime/Camera/LightCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/KeptArrayMemory.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Sphere.h"
#include "platform/occlusion_kit/OcclusionKit.h"

namespace
{
// A local light waiting to be placed: its sphere and, for lights outside the view, its fade.
struct LocalLight
{
    Light* light;
    Sphere sphere;
    float fade;
};

// The depth of points along the view direction.
struct ViewPlane
{
    // Depth comes out in world units only while the normal has length 1. The distance is minus the
    // camera position along the normal, so the camera itself has depth 0: looking along +z from z
    // = 10, distance is -10 and a point at z = 15 has depth 5.
    Vector3f normal;
    float distance;
    float Depth(const Vector3f& point) const { return Dot(normal, point) + distance; }
};

// A light's lightmapping setting counts only once it has really been baked; until then the light
// is treated as real-time whatever its setting says.
int LightmappedMode(const Light& light)
{
    if (light.GetType() == Light::kArea)
        return Light::kLightmappingBakedOnly;
    return light.GetActuallyLightmapped() ? light.GetLightmappingForBake() : Light::kLightmappingRealtimeOnly;
}

// Unlike LightmappedMode, this does not report an unbaked area light, which is why the callers
// test for kArea separately.
bool IsBakedOnly(const Light& light)
{
    return light.GetActuallyLightmapped() && light.GetLightmappingForBake() == Light::kLightmappingBakedOnly;
}

// How much a directional light is the view's main light; 0 never.
float MainLightImportance(const Light& light)
{
    if (light.GetRenderMode() == Light::kRenderNotImportant || light.GetType() == Light::kArea || IsBakedOnly(light))
        return 0.0f;
    float importance = light.GetIntensity() * Luminance(light.GetColor());
    // Shadows outweigh brightness: a shadowed light with intensity times luminance of 0.1 scores
    // 1.6 and beats an unshadowed one at 1.5.
    if (light.GetShadows().m_Type != 0)
        importance *= 16.0f;
    return importance;
}

// Sets what does not depend on the view. Shadow casting, bounds, screen rectangle and fade are
// left to the two callers, which must fill them for each entry.
void FillCommon(ActiveLight& active, Light& light)
{
    active.light = &light;
    active.shadowedLight = nullptr;
    active.lightmappedMode = LightmappedMode(light);
    active.cullingMask = light.GetCullingMask();
    active.hasCookie = light.GetCookie() != nullptr;
    active.lightRenderMode = light.GetRenderMode();
    active.lightType = light.GetType();
}

void FillDirectionalActiveLight(ActiveLight& active, Light& light)
{
    FillCommon(active, light);
    // Neither the shadow distance nor the light's own shadow type is looked at here, so the flag
    // alone does not mean that the light has shadows.
    active.castsShadows = true;
    active.isOnScreen = true;
    active.intersectsNear = false;
    active.intersectsFar = false;
    const float infinity = std::numeric_limits<float>::infinity();
    active.boundingBox = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(infinity, infinity, infinity));
    active.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    active.isOffscreenVertexLight = false;
    active.visibilityFade = 1.0f;
}

// Completes a spot or point entry. The order matters: the bounding box has to be set before the
// shadow range test reads it, and castsShadows has to be settled before the last step decides
// whether a baked and real-time light stays on screen.
void FillActiveLight(ActiveLight& active, const ViewPlane& view, const ShadowCullData& shadowData,
                     bool shadowsPossible, const LocalLight& local, bool onScreen, const Rectf& rect)
{
    Light& light = *local.light;
    const Camera& camera = *shadowData.camera;
    FillCommon(active, light);
    active.isOnScreen = onScreen;
    active.screenRect = rect;
    active.visibilityFade = local.fade;
    active.isOffscreenVertexLight = !onScreen;

    const Vector3f& center = local.sphere.m_Center;
    const float radius = local.sphere.m_Radius;
    const float nearClip = camera.GetNear();
    const float farClip = camera.GetFar();
    const float depth = view.Depth(center);
    float nearest;
    if (light.GetType() == Light::kPoint)
    {
        active.boundingBox = AABB(center, Vector3f(radius, radius, radius));
        // The widened radius and the slightly moved planes lean towards reporting an intersection.
        // With depth 12, radius 10 and a near plane at 0.3 the sphere itself starts at 2, yet 12 -
        // 12.7 = -0.7 counts as touching the near plane.
        active.intersectsNear = depth - 1.27f * radius <= 1.001f * nearClip;
        active.intersectsFar = depth + 1.27f * radius >= 0.999f * farClip;
        nearest = depth - radius;
    }
    else
    {
        // The pyramid's extreme depths lie at its corners, so its apex and four base corners are
        // enough for both the plane tests and the box.
        Vector3f corners[5];
        GetPyramidCorners(light.GetLocalToWorldRotationTranslation(), corners, light.GetRange(),
                          light.GetCotanHalfSpotAngle());
        MinMaxAABB box;
        float nearestDepth = std::numeric_limits<float>::infinity();
        float farthestDepth = -std::numeric_limits<float>::infinity();
        for (const Vector3f& corner : corners)
        {
            const float cornerDepth = view.Depth(corner);
            nearestDepth = std::min(nearestDepth, cornerDepth);
            farthestDepth = std::max(farthestDepth, cornerDepth);
            box.Encapsulate(corner);
        }
        active.intersectsNear = nearestDepth <= 1.001f * nearClip;
        active.intersectsFar = farthestDepth >= 0.999f * farClip;
        // Two lower bounds for the depth of the lit volume, of which the larger is tighter. For a
        // spot light at depth 20 with radius 10 that points away from the camera, the sphere gives
        // 10 but the pyramid gives 20.
        nearest = std::max(nearestDepth, depth - radius);
        // A spot light wholly beyond the far plane loses its screen rectangle but stays in the
        // array, so the group counts still match the positions.
        if (nearest > farClip)
        {
            active.isOnScreen = false;
            active.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        }
        active.boundingBox = AABB((box.maximum + box.minimum) * 0.5f, (box.maximum - box.minimum) * 0.5f);
    }

    // No part of the light is nearer than this depth, so at or past the shadow distance its
    // shadows could not be seen.
    if (nearest >= shadowData.shadowDistance)
        active.castsShadows = false;
    else
    {
        active.castsShadows = shadowsPossible;
        if (shadowsPossible && shadowData.useCullingSphere)
        {
            // Two spheres are apart when their centres are further from each other than the sum of
            // the radii; comparing squares saves the root. The box test runs only for lights that
            // pass this one.
            const float reach = radius + shadowData.cullingSphere.m_Radius;
            if (SqrMagnitude(center - shadowData.cullingSphere.m_Center) > reach * reach ||
                !IsInShadowRange(shadowData, active.boundingBox))
                active.castsShadows = false;
        }
    }

    // A light baked and real-time draws in real time only where it casts shadows.
    if (active.lightmappedMode == Light::kLightmappingAuto && !active.castsShadows)
    {
        // The entry is kept rather than removed, because FindLightsForObject does not look at
        // isOnScreen and can still list it for objects that are not baked.
        active.isOnScreen = false;
        active.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Null means that there is nothing to test against, and the caller then keeps all visible lights.
const occlusion::OcclusionBuffer* OcclusionBufferOf(const SceneCullingParameters& parameters)
{
    if (!parameters.useOcclusionCulling || parameters.cullResults == nullptr)
        return nullptr;
    const occlusion::Visibility* visibility = parameters.cullResults->occlusionVisibility;
    return visibility != nullptr ? visibility->buffer : nullptr;
}

// Spot lights, then point lights: on screen from the visible spheres, then from outside the
// view from the near list.
void AddSpotAndPointLights(const ViewPlane& view, const ShadowCullData& shadowData, bool shadowsPossible,
                           const dynamic_array<LocalLight>& visible, dynamic_array<LocalLight>& nearby,
                           ActiveLights& activeLights)
{
    // Running through the types in the outer loop puts the spot lights before the point lights in
    // both groups, as the counters expect. The on-screen pass must finish first, since it can
    // still add lights to the nearby list.
    const int types[] = {Light::kSpot, Light::kPoint};
    for (int type : types)
        for (const LocalLight& local : visible)
        {
            if (local.light->GetType() != type)
                continue;
            Rectf rect;
            // The sphere reaches the view but the light's real shape does not project, as with a
            // spot light aimed backwards from beside the camera. It may still touch objects, so it
            // joins the nearby lights without any fade.
            if (!ComputeLightScreenRect(shadowData, *local.light, local.sphere.m_Center, local.sphere.m_Radius, rect))
            {
                nearby.push_back({local.light, local.sphere, 1.0f});
                continue;
            }
            // ComputeLightScreenRect accepts a rectangle with extent in one direction; here both
            // are required. The negated form also rejects NaN sizes. Such a light is dropped, not
            // moved to the nearby list.
            if (!(rect.width > 0.00001f && rect.height > 0.00001f))
                continue;
            FillActiveLight(activeLights.lights.emplace_back(), view, shadowData, shadowsPossible, local, true, rect);
            // The conditional yields the counter itself, not a copy, so the increment lands in the
            // chosen group.
            ++(type == Light::kSpot ? activeLights.numSpotLights : activeLights.numPointLights);
        }
    for (int type : types)
        for (const LocalLight& local : nearby)
        {
            if (local.light->GetType() != type)
                continue;
            FillActiveLight(activeLights.lights.emplace_back(), view, shadowData, shadowsPossible, local, false,
                            Rectf(0.0f, 0.0f, 0.0f, 0.0f));
            ++(type == Light::kSpot ? activeLights.numOffScreenSpotLights : activeLights.numOffScreenPointLights);
        }
}

bool LayerIn(uint32_t mask, uint32_t layerMask)
{
    return (mask & layerMask) != 0;
}

// A baked object takes a light that is baked and real-time from its lightmap, unless dual
// lightmaps leave the near real-time lighting to the light.
bool IsLitByLightmap(const ActiveLight& active, bool bakedObject, bool dualLightmaps)
{
    return bakedObject && active.lightmappedMode == Light::kLightmappingAuto && !dualLightmaps;
}

// Does the cheap world box test first, then brings the light's frustum into the object's own
// space. There the local bounds fit the object more closely than the world box around a rotated
// object does.
bool SpotLightTouchesObject(const ActiveLight& active, const TransformInfo& info)
{
    if (!IntersectAABBAABBStrict(info.worldAABB, active.boundingBox))
        return false;
    const Light& light = *active.light;
    const float range = light.GetRange();
    Matrix4x4f clip;
    // The near plane must stay above zero for the perspective matrix to be valid. Range 100 gives
    // 0.001, while range 5 would give 0.00005 and is raised to 0.0001.
    Matrix4x4SetPerspectiveCotan(clip, light.GetCotanHalfSpotAngle(), std::max(range * 0.00001f, 0.0001f), range);
    Matrix4x4f flip;
    // The projection takes z with the opposite sign to the light's space. The flip must sit
    // between the two, so it is multiplied in before the world-to-light matrix.
    Matrix4x4SetScale(flip, Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4MultiplyInPlace(clip, flip);
    Matrix4x4MultiplyInPlace(clip, light.GetWorldToLightMatrix());
    // A point passes through the matrices in reverse order of these calls: object to world, world
    // to light, flip, projection. The planes extracted from the product are therefore in object
    // space, matching localAABB.
    Matrix4x4MultiplyInPlace(clip, info.worldMatrix);
    Plane planes[6];
    ExtractProjectionPlanes(clip, planes);
    return IntersectAABBFrustumFull(info.localAABB, planes);
}

bool PointLightTouchesObject(const ActiveLight& active, const TransformInfo& info, RendererType rendererType)
{
    if (!IntersectAABBAABBStrict(info.worldAABB, active.boundingBox))
        return false;
    // For sprites the overlap of the world boxes is enough; the sphere test is left out.
    if (rendererType == kRendererSprite)
        return true;
    // The light's centre in the object's space; for a uniformly scaled object its radius too.
    const Light& light = *active.light;
    const float s = info.invScale;
    const Matrix4x4f& m = info.worldMatrix;
    const Vector3f offset = light.GetWorldPosition() - Vector3f(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
    const Vector3f x(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0));
    const Vector3f y(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1));
    const Vector3f z(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
    // Each axis column has the length of the object's scale, so the dot product carries the scale
    // twice and is divided by its square. At scale 2 (s = 0.5), a light 6 units away along the x
    // axis gives 12 * 0.25 = 3 local units, and a range of 4 becomes 2.
    const Vector3f center = Vector3f(Dot(offset, x), Dot(offset, y), Dot(offset, z)) * (s * s);
    return IntersectAABBSphere(info.localAABB, Sphere(center, light.GetRange() * s));
}
} // namespace

// The counters have to be reset together with the array, because GetFirstOffScreenIndex is
// computed from them alone.
void ActiveLights::Clear()
{
    lights.clear();
    hasMainLight = false;
    numDirLights = numSpotLights = numPointLights = numOffScreenSpotLights = numOffScreenPointLights = 0;
}

bool ComputeLightScreenRect(const ShadowCullData& shadowData, const Light& light, const Vector3f& center,
                            float radius, Rectf& rect)
{
    // Room for the larger shape: a cube needs 6 faces of 4 points, a pyramid only 4 + 4 * 3 = 16
    // points in 5 polygons.
    Vector3f points[24];
    uint8_t counts[6];
    int polygonCount = 0;
    int pointCount = 0;
    if (light.GetType() == Light::kPoint)
    {
        Vector3f corners[8];
        // Each bit of the index picks the side on one axis: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 5 is (+radius, -radius, +radius), and the face table below relies on this
        // numbering.
        for (int i = 0; i < 8; ++i)
            corners[i] = center + Vector3f((i & 1) ? radius : -radius, (i & 2) ? radius : -radius,
                                           (i & 4) ? radius : -radius);
        // The cube's six faces, each around its corners.
        static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 2, 6, 4},
                                         {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}};
        for (const auto& face : kFaces)
        {
            for (int corner : face)
                points[pointCount++] = corners[corner];
            counts[polygonCount++] = 4;
        }
    }
    else
    {
        Vector3f corners[5];
        GetPyramidCorners(light.GetLocalToWorldRotationTranslation(), corners, light.GetRange(),
                          light.GetCotanHalfSpotAngle());
        // Corners 1 to 4 form the base and corner 0 is the apex, shared by the four side
        // triangles.
        for (int i = 1; i <= 4; ++i)
            points[pointCount++] = corners[i];
        counts[polygonCount++] = 4;
        for (int i = 1; i <= 4; ++i)
        {
            points[pointCount++] = corners[0];
            points[pointCount++] = corners[i];
            // Wraps round the base: after corner 4 comes corner 1 again, which closes the last
            // side.
            points[pointCount++] = corners[i % 4 + 1];
            counts[polygonCount++] = 3;
        }
    }

    // The near plane moved a little forward: nothing projects from behind the camera.
    const Vector3f& direction = shadowData.viewDirection;
    const float nearDistance =
        Dot(direction, shadowData.cameraPosition + direction * shadowData.projectionNear);
    // The shift is relative, so it grows with the coordinates as float rounding does: 100 becomes
    // 100.01. The absolute value keeps it forward for negative distances too, where -100 becomes
    // -99.99.
    const Plane clip(direction, -(nearDistance + std::fabs(nearDistance) * 0.0001f));
    MinMaxAABB box;
    ProjectClippedPolygonsToRect(points, counts, polygonCount, clip, shadowData.cameraWorldToClip, box);
    // Maps clip coordinates from -1..1 to 0..1: a box from -0.5 to 0.5 starts at 0.25 and is 0.5
    // wide. The rectangle is written even when the result is false, so callers must test the
    // result before using it.
    rect = Rectf((box.minimum.x + 1.0f) * 0.5f, (box.minimum.y + 1.0f) * 0.5f, (box.maximum.x - box.minimum.x) * 0.5f,
                 (box.maximum.y - box.minimum.y) * 0.5f);
    return box.minimum.x < box.maximum.x || box.minimum.y < box.maximum.y;
}

void FindActiveLights(const SceneCullingParameters& parameters, const ShadowCullData& shadowData,
                      ActiveLights& activeLights)
{
    // Cleared before the early return, so that a view without a camera or light manager ends with
    // no lights instead of those of the previous call.
    activeLights.Clear();
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr || shadowData.camera == nullptr)
        return;
    const Camera& camera = *shadowData.camera;
    const ViewPlane view = {shadowData.viewDirection, -Dot(shadowData.viewDirection, shadowData.cameraPosition)};
    // When the shadow distance ends before the near plane, nothing visible can receive a local
    // light's shadow.
    const bool shadowsPossible = shadowData.shadowDistance > camera.GetNear();
    const uint32_t cameraMask = camera.GetCullingMask();

    dynamic_array<Light*> directional(kMemTempAlloc);
    KeptArrayMemory<Light*> keptDirectional(directional);
    dynamic_array<LocalLight> local(kMemTempAlloc);
    KeptArrayMemory<LocalLight> keptLocal(local);
    for (ListNode<Light>* node = manager->Begin(); node != manager->End(); node = node->GetNext())
    {
        Light& light = *node->GetOwner();
        const int type = light.GetType();
        // Each of these conditions alone drops the light. As area and baked-only lights end here,
        // no active light ever carries the baked-only lightmapping mode.
        if (type == Light::kArea || IsBakedOnly(light) || (light.GetCullingMask() & cameraMask) == 0 ||
            light.GetIntensity() < 0.01f || !light.HasEffect())
            continue;
        if (type == Light::kDirectional)
            directional.push_back(&light);
        else if (type == Light::kSpot || type == Light::kPoint)
        {
            // A spot light's sphere must reach the rim of its cone, which is further from the apex
            // than the range along the axis. With range 10 and a half angle of 60 degrees the
            // inverse cosine is 2 and the radius 20.
            const float radius =
                type == Light::kPoint ? light.GetRange() : light.GetRange() * light.GetInvCosHalfSpotAngle();
            local.push_back({&light, Sphere(light.GetWorldPosition(), radius), 1.0f});
        }
        else
            ReportLogMessage("Unsupported light type", 0, "", 0, kLogModeError, light.GetInstanceID(), 0);
    }

    // In view, just outside it (fading out over one more radius), or dropped.
    dynamic_array<LocalLight> visible(kMemTempAlloc);
    KeptArrayMemory<LocalLight> keptVisible(visible);
    dynamic_array<LocalLight> nearby(kMemTempAlloc);
    KeptArrayMemory<LocalLight> keptNearby(nearby);
    for (const LocalLight& candidate : local)
    {
        const float radius = candidate.sphere.m_Radius;
        // With radius 10, a centre 8 outside is visible, one 15 outside is nearby with fade 1 - 5
        // / 10 = 0.5, and one 25 outside is dropped. The nearby case can only be met with a radius
        // above zero, so the division is always defined.
        const float outside =
            DistanceOutsidePlanes(candidate.sphere.m_Center, parameters.cullingPlanes, parameters.cullingPlaneCount);
        if (outside < radius)
            visible.push_back(candidate);
        else if (outside < 2.0f * radius)
            nearby.push_back({candidate.light, candidate.sphere, 1.0f - (outside - radius) / radius});
    }
    if (const occlusion::OcclusionBuffer* buffer = OcclusionBufferOf(parameters))
    {
        // Compacts the array in place: the write position never passes the read position, so no
        // unread entry is overwritten. An occluded light is dropped entirely and does not become a
        // nearby one.
        size_t kept = 0;
        for (const LocalLight& candidate : visible)
        {
            const Vector3f reach(candidate.sphere.m_Radius, candidate.sphere.m_Radius, candidate.sphere.m_Radius);
            const Vector3f minimum = candidate.sphere.m_Center - reach;
            const Vector3f maximum = candidate.sphere.m_Center + reach;
            if (buffer->IsAABBVisible(&minimum.x, &maximum.x) != 0)
                visible[kept++] = candidate;
        }
        visible.resize_uninitialized(kept);
    }

    // The main light: the first of the most important directional lights.
    Light* mainLight = nullptr;
    // Starting at 0 with a strict comparison means a light of importance 0 never becomes the main
    // light, and the earlier one wins a tie.
    float mainImportance = 0.0f;
    for (Light* light : directional)
    {
        const float importance = MainLightImportance(*light);
        if (importance > mainImportance)
        {
            mainImportance = importance;
            mainLight = light;
        }
    }
    // A light that later moves from visible to nearby leaves this sum unchanged, so it remains an
    // upper bound for the entries added below.
    activeLights.lights.reserve(directional.size() + visible.size() + nearby.size());
    if (mainLight != nullptr)
    {
        FillDirectionalActiveLight(activeLights.lights.emplace_back(), *mainLight);
        activeLights.hasMainLight = true;
    }
    for (Light* light : directional)
        if (light != mainLight)
            FillDirectionalActiveLight(activeLights.lights.emplace_back(), *light);
    // Must be taken before local lights are appended; it includes the main light.
    activeLights.numDirLights = (int)activeLights.lights.size();

    AddSpotAndPointLights(view, shadowData, shadowsPossible, visible, nearby, activeLights);
}

// Appends in ascending order without clearing the array first, so a caller that reuses it has to
// empty it.
void FindLightsForObject(const ActiveLights& activeLights, const TransformInfo& transformInfo,
                         RendererType rendererType, uint32_t layerMask, bool bakedObject, bool dualLightmaps,
                         dynamic_array<uint32_t>& indices)
{
    const int directionalCount = activeLights.numDirLights;
    // Directional lights have no bounds to test; layers and lightmapping alone decide.
    for (int i = 0; i < directionalCount; ++i)
    {
        const ActiveLight& active = activeLights.lights[(size_t)i];
        if (LayerIn(active.cullingMask, layerMask) && !IsLitByLightmap(active, bakedObject, dualLightmaps))
            indices.push_back((uint32_t)i);
    }
    // Covers the lights outside the view as well, since they can still light an object inside it.
    for (size_t i = (size_t)directionalCount; i < activeLights.lights.size(); ++i)
    {
        const ActiveLight& active = activeLights.lights[i];
        // The cheap flag and mask tests come before the geometry, which for a spot light means
        // several matrix products.
        if (IsLitByLightmap(active, bakedObject, dualLightmaps) || !LayerIn(active.cullingMask, layerMask))
            continue;
        const bool touches = active.lightType == Light::kSpot ? SpotLightTouchesObject(active, transformInfo)
                                                              : PointLightTouchesObject(active, transformInfo, rendererType);
        if (touches)
            indices.push_back((uint32_t)i);
    }
}
