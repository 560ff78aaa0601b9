#include "Runtime/Camera/ShadowCulling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Misc/QualitySettings.h"

namespace
{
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
} // namespace

float GetShadowSphereOffsetFactor(const Camera& camera)
{
    const float c = 1.0f - camera.GetFov() / 180.0f;
    if (c < 0.0f)
        return 0.0f;
    if (c > 1.0f)
        return 0.4f;
    return 0.4f * c;
}

bool GetShadowCullingSphere(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySetting* quality = CurrentQuality();
    if (quality == nullptr || quality->shadowProjection == 0)
        return false;
    const float distance = ShadowDistanceOf(camera);
    const float k = GetShadowSphereOffsetFactor(camera);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f back(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    center = camera.GetPosition() - back * (k * distance);
    radius = (1.0f - k) * distance;
    return true;
}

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
    data.shadowFarRatio = data.shadowDistance / data.projectionFar;
    data.viewWidth = rect.width;
    data.viewHeight = rect.height;
    data.cameraWorldToClip = camera.GetWorldToClipMatrix();
    data.cullResults = nullptr;
    data.shadowWorldToClip = data.cameraWorldToClip;
    if (!Matrix4x4Invert(data.shadowWorldToClip, data.shadowClipToWorld))
        Matrix4x4SetIdentity(data.shadowClipToWorld);

    // The view's planes, the near and far ones exact along the view direction: out to the
    // shadow distance, and out to the camera's far plane.
    data.cameraPlaneDistance = Dot(data.viewDirection, cameraPosition);
    ExtractProjectionPlanes(data.shadowWorldToClip, data.shadowCullPlanes);
    data.shadowCullPlanes[kPlaneFrustumNear] =
        Plane(data.viewDirection, -data.cameraPlaneDistance - camera.GetNear());
    data.shadowCullPlanes[kPlaneFrustumFar] =
        Plane(-data.viewDirection, data.cameraPlaneDistance + data.shadowDistance);
    std::copy(data.shadowCullPlanes, data.shadowCullPlanes + 6, data.cameraCullPlanes);
    data.cameraCullPlanes[kPlaneFrustumFar].m_Distance = data.cameraPlaneDistance + camera.GetFar();

    Vector3f center(0.0f, 0.0f, 0.0f);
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

bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds)
{
    if (!data.useCullingSphere)
        return IntersectAABBPlaneBounds(bounds, &data.shadowCullPlanes[kPlaneFrustumFar], 1);
    if (SqrMagnitude(bounds.m_Center - data.cullingSphere.m_Center) < data.cullingSphereRadiusSq)
        return true;
    return IntersectAABBSphere(bounds, data.cullingSphere);
}
