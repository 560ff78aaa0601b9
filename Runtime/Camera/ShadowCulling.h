#pragma once
// The per-camera record of what shadows need to know about the view, made by camera culling
// when it computes lights: the camera, its matrices and position, where it looks, its near
// and far distances, the shadow distance, the view's culling planes out to the far plane and
// out to the shadow distance, and the culling sphere of the stable-fit projection. Light
// culling reads it to decide which lights may cast shadows in the view.
//
// Rebuilding the projection of a camera whose matrix is not its standard one, the caster
// culling, the cascades and the fade come with the shadow maps.

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Sphere.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Shader;
struct CullResults;
struct SceneCullingParameters;

struct ShadowCullData
{
    const Camera* camera = nullptr;
    Matrix4x4f shadowClipToWorld;
    Matrix4x4f shadowWorldToClip;
    Matrix4x4f cameraWorldToClip;
    Vector3f cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    // The camera's unit forward vector; zero when the camera's matrix has none.
    Vector3f viewDirection = Vector3f(0.0f, 0.0f, 0.0f);
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    float cameraPlaneDistance = 0.0f;
    // The frustum planes with the far plane at the camera's far distance, and at the shadow
    // distance.
    Plane cameraCullPlanes[6];
    Plane shadowCullPlanes[6];
    Sphere cullingSphere = Sphere(Vector3f(0.0f, 0.0f, 0.0f), 0.0f);
    float cullingSphereRadiusSq = 0.0f;
    bool useCullingSphere = false;
    // The smaller of the camera's far distance and the quality level's shadow distance.
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float shadowFarRatio = 0.0f;
    CullResults* cullResults = nullptr;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    Shader* replacementShader = nullptr;
    int replacementTag = 0;
    bool hasReplacementTag = false;
};

// Fills the record from the camera at position, with its replacement set-up and culling
// parameters.
void PrepareShadowCullData(const Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
                           int replacementTag, bool hasReplacementTag, const SceneCullingParameters& parameters,
                           ShadowCullData& data);
// With the stable-fit projection: the sphere (1 - k)·D around the point k·D ahead of the camera,
// D the shadow distance and k the offset factor of the field of view. False, touching nothing,
// with the close-fit projection.
bool GetShadowCullingSphere(const Camera& camera, Vector3f& center, float& radius);
// 0.4 × (1 - field of view / 180), within 0..0.4.
float GetShadowSphereOffsetFactor(const Camera& camera);
// Whether the box can receive shadows: within the culling sphere when there is one, else not
// beyond the shadow distance's far plane.
bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds);
