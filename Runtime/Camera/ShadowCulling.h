#pragma once
// The per-camera record of what shadows need to know about the view, made by camera culling
// when it computes lights: the camera, its matrices and position, where it looks, its near
// and far distances, the shadow distance, the view's culling planes out to the far plane and
// out to the shadow distance, and the culling sphere of the stable-fit projection. Light
// culling reads it to decide which lights may cast shadows in the view.
//
// Around it: whether the device and quality level allow shadows, the fade of shadows towards
// the shadow distance, the planes bounding the space from which a light can throw a shadow
// into the view, the culling and collection of a light's casters with their caster passes,
// and the split of the shadow distance into cascades with the cascades each caster reaches.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Sphere.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class Light;
class Shader;
class Transform;
struct CullResults;
struct IndexList;
struct SceneCullingParameters;
struct SceneNode;
namespace Ormel
{
class Material;
}

const int kMaxShadowCascades = 4;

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

    // Filled per shadowed light by the shadow-map rendering, on the render loop's copy.
    int cascadeCount = 1;
    // View distances of the cascade boundaries, and the same as fractions of the shadowed
    // depth range; entries past the cascade count grow by 10% steps.
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitFractions[kMaxShadowCascades + 1] = {};
    // Per cascade the centre of its culling sphere and the squared radius.
    Vector4f splitSpheres[kMaxShadowCascades] = {};
    // 3 minus the light's shadow resolution level.
    int resolutionShift = 0;
};

// One renderer that casts a light's shadow: its node, its world bounds, its passes
// [firstPass, endPass) in the pass list, and bit i set when it may shadow cascade (or cube
// face) i.
struct ShadowCasterEntry
{
    const SceneNode* node;
    const AABB* worldAABB;
    uint64_t firstPass;
    uint64_t endPass;
    int cascadeMask;
};

// One material slot of a caster that has a shadow caster pass.
struct ShadowCasterPass
{
    int subsetIndex;
    int subShaderIndex;
    Shader* shader;
    Ormel::Material* material;
};

typedef dynamic_array<ShadowCasterEntry> ShadowCasters;
typedef dynamic_array<ShadowCasterPass> ShadowCasterPasses;

// One cascade of a directional light's shadow map, as the shadow-map rendering fits it.
struct ShadowCascadeInfo
{
    bool valid = false;
    // Columns light right, up, forward and the eye position.
    Matrix4x4f lightToWorld;
    // The inverse of lightToWorld with its third column negated: the view looks down -z.
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    // The texture-space bias (0.5 scale and offset) times viewProjection.
    Matrix4x4f worldToShadow;
    Vector3f sphereCentre = Vector3f(0.0f, 0.0f, 0.0f);
    float sphereRadius = -1e9f;
    float cascadeNear = 0.0f;
    float cascadeFar = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;

    ShadowCascadeInfo();
};

// Shader level 20, render to texture and to cube maps, the depth format and render textures
// of any size.
bool IsShadowSupportedByDevice();
// The device allows soft shadows, the quality level casts soft ones and there is a shadow
// distance.
bool IsSoftShadowEnabled();

// The cascade counts the split table knows: 1, 2 or 4; 3 takes 2 as the quality settings do,
// anything above 4 takes 4 and anything below 1 takes 1.
int ClampShadowCascadeCount(int count);
// Cascade boundaries from near to far: distances[0] = near, distances[count] = far, the inner
// ones at the fixed fractions of two and four cascades. Other counts are clamped first.
void CalculateCascadeSplitDistances(int count, float distances[kMaxShadowCascades + 1],
                                    float fractions[kMaxShadowCascades + 1], float nearPlane, float farPlane);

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
// The fade of shadows towards the shadow distance: fade = (1 - strength, camera far / D,
// 1 / (0.2 D), offset) ramping a distance from 0 at the last fifth's start to 1 at the sphere
// radius (stable fit) or D (close fit); (1 - strength, +inf, 0, 1) without a shadow distance.
// centreAndType = the sphere centre (or the camera position) and 1 when the sphere was used.
// True when the sphere was used.
bool CalculateShadowFadeParams(const Camera& camera, Vector4f& fade, Vector4f& centreAndType, float strength);

// The planes (at most kMaxShadowCasterPlanes) bounding the space from which a light throws a
// shadow into the frustum: the frustum planes facing away from the light (a point or spot
// light's planes moved through the light when it stands just outside), then the silhouette
// edges between planes that face the light and planes that do not. lightVector is a
// directional light's forward direction, else the light's position. Edge end points nearer the
// camera than the clip-space z of 0 move towards it by nearScale, the others by farScale.
const int kMaxShadowCasterPlanes = 10;
int CalculateShadowCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                    const Vector3f& cameraPosition, int lightType, const Vector3f& lightVector,
                                    Plane outPlanes[kMaxShadowCasterPlanes], const bool skipPlanes[6], float nearScale,
                                    float farScale);
// The same with the light vector from the light's transform and no plane skipped.
int GetShadowCasterCullPlanesForLight(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                      const Vector3f& cameraPosition, int lightType, const Transform& lightTransform,
                                      Plane outPlanes[kMaxShadowCasterPlanes], float nearScale, float farScale);

// A renderer that casts shadows, lightmapped only when allowed, on a layer of the mask and
// within its layer's cull distance (0: no distance).
bool IsShadowCasterCandidate(const ShadowCullData& data, bool skipLightmapped, uint32_t mask, const SceneNode& node,
                             const AABB& bounds);
// The light's casters among the scene's five renderer sets into lists, each allocated by the
// caller to its set's size.
void CullShadowCasters(const Light& light, const ShadowCullData& data, bool skipLightmapped, IndexList lists[]);
// Clears the bit of each cascade a caster cannot reach: outside the cascade's sphere seen
// along the light (stable fit), or outside the cascade's caster planes (several cascades).
void CalculateCascadeCasterMasks(ShadowCasters& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                                 const Quaternionf& lightRotation, const Vector3f& lightDirection,
                                 const ShadowCullData& data);
