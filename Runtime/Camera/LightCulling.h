#pragma once
// Which lights touch a camera's view, and which of those touch each visible renderer.
//
// FindActiveLights culls the light list into the view's active lights, grouped in this order:
// the main directional light (when there is one), the other directional lights, then spot and
// point lights that reach the screen, then spot and point lights just outside the view whose
// light may still spill in (drawn as vertex lights, faded by how far out they are). Each
// carries its bounds, screen rectangle, whether it may cast shadows here and how it relates to
// baked lightmaps. FindLightsForObject then lists, for one renderer, the active lights whose
// layers, bounds and volume reach it.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"

class Light;
struct SceneCullingParameters;
struct ShadowCullData;

struct ActiveLight
{
    Light* light = nullptr;
    // The light's entry among the view's shadowed lights, set by camera culling; null for none.
    const int32_t* shadowedLight = nullptr;
    bool castsShadows = false;
    // The light's volume reaches the screen and it keeps a screen rectangle.
    bool isOnScreen = false;
    // 2 for an area light; the light's lightmapping while it was baked; else 0 (real-time only).
    int32_t lightmappedMode = 0;
    uint32_t cullingMask = 0;
    bool intersectsNear = false;
    bool intersectsFar = false;
    // A directional light's bounds are infinite around the origin.
    AABB boundingBox = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    // In viewport fractions; (0, 0, 1, 1) for a directional light, zero off screen.
    Rectf screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    bool hasCookie = false;
    int32_t lightRenderMode = 0;
    int32_t lightType = 0;
    // Added from outside the view: only ever a vertex light.
    bool isOffscreenVertexLight = false;
    // 1 on screen; below 1 the further outside the view the light stands.
    float visibilityFade = 1.0f;
};

struct ActiveLights
{
    explicit ActiveLights(MemoryLabel label) : lights(label) {}

    dynamic_array<ActiveLight> lights;
    // Element 0 is the main directional light.
    bool hasMainLight = false;
    // The groups' sizes, in the array's order.
    int numDirLights = 0;
    int numSpotLights = 0;
    int numPointLights = 0;
    int numOffScreenSpotLights = 0;
    int numOffScreenPointLights = 0;

    void Clear();
    // The index of the first light added from outside the view.
    int GetFirstOffScreenIndex() const { return numDirLights + numSpotLights + numPointLights; }
};

// Culls the light list for the view of the culling parameters (planes, occlusion) and the
// camera of the shadow data into the active lights. A light of no known type is reported
// ("Unsupported light type") and left out.
void FindActiveLights(const SceneCullingParameters& parameters, const ShadowCullData& shadowData,
                      ActiveLights& activeLights);

// The screen rectangle (viewport fractions) of a point light's cube or a spot light's pyramid,
// clipped just in front of the camera's near plane; false when none of it lies in front.
bool ComputeLightScreenRect(const ShadowCullData& shadowData, const Light& light, const Vector3f& center,
                            float radius, Rectf& rect);

// Appends the indices of the active lights that touch a renderer: its world and local bounds,
// world matrix and inverse scale (transformInfo), its kind, the bit of its layer, whether it
// counts as baked and whether dual lightmaps are on.
void FindLightsForObject(const ActiveLights& activeLights, const TransformInfo& transformInfo,
                         RendererType rendererType, uint32_t layerMask, bool bakedObject, bool dualLightmaps,
                         dynamic_array<uint32_t>& indices);
