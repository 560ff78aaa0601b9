#pragma once
// How each visible object is lit by the lights culling found for it. The forward path orders
// an object's lights by importance and splits them into one main directional light, lights
// drawn per pixel (additive passes), up to four vertex lights and the rest folded into
// second-order spherical harmonics together with the ambient light; the vertex-lit path keeps
// the eight most important. The records are appended to a render loop's light-data buffer and
// turned into built-in shader parameters, the "VERTEXLIGHT_ON" keyword and fixed-function
// device lights when the object is drawn.
//
// A light at the edge of the pixel-light budget is faded out as a pixel light and in as a
// vertex light (or into the harmonics), so lights do not pop as objects move among them; the
// last vertex light fades into the harmonics the same way.

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

class GfxDevice;
class LightProbes;
struct VisibleNode;

// Vertex lights of the forward path: the four lanes of "ormel_4LightPosX0" and its companions.
const int kMaxForwardVertexLights = 4;
// Lights of the vertex-lit path, before the device's own limit.
const int kMaxVertexLitLights = 8;

struct LightImportance
{
    uint32_t index;
    float importance;
};

// Nine coefficients per colour channel, interleaved: coefficient k, channel c at 3k + c.
const int kSHCoefficientCount = 27;

// One object's forward lighting, followed in the buffer by its light pointers: the pixel
// lights, then the vertex lights.
struct ObjectForwardLights
{
    float sh[kSHCoefficientCount];
    const ActiveLight* mainLight;
    int32_t pixelLightCount;
    int32_t vertexLightCount;
    float lastPixelLightFade;
    float lastVertexLightFade;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    const ActiveLight* const* GetVertexLights() const { return GetLights() + pixelLightCount; }
};

// One object's lights on the vertex-lit path, followed in the buffer by lightCount pointers.
struct ObjectVertexLights
{
    int32_t lightCount;
    int32_t reserved;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
};

// The lights by importance, most important first (lights of equal importance in no defined
// order): intensity times luminance, a shadowed directional light 16 times, a local light
// attenuated by its distance from position; important lights +1000, unimportant ones -1000.
// sorted has room for count entries.
void SortLightsByImportance(LightImportance* sorted, const uint32_t* indices, int count,
                            const ActiveLights& activeLights, const Vector3f& position);

// Appends the forward record of a visible node from its light indices and returns its offset
// in the buffer (a multiple of 8). Lights added from outside the view are left out unless the
// object draws with its vertex-lit passes. A lightmapped object takes no vertex lights and no
// harmonics from lights; an object whose shader has no additive pass takes no pixel lights.
// ambient: the render settings' ambient light, linear in the linear colour space.
size_t ComputeObjectForwardLights(dynamic_array<uint8_t>& buffer, const uint32_t* indices, int count,
                                  const ActiveLights& activeLights, const VisibleNode& node, bool lightmapped,
                                  bool dualLightmaps, bool vertexLitPass, int pixelLightCount, bool noAdditivePass,
                                  const ColorRGBAf& ambient);
// The same with the scene's usable probes (GetUsableLightProbes) looked up once by the caller,
// as the forward loop does for all of a frame's objects.
size_t ComputeObjectForwardLights(dynamic_array<uint8_t>& buffer, const uint32_t* indices, int count,
                                  const ActiveLights& activeLights, const VisibleNode& node, bool lightmapped,
                                  bool dualLightmaps, bool vertexLitPass, int pixelLightCount, bool noAdditivePass,
                                  const ColorRGBAf& ambient, LightProbes* usableProbes);
// Appends the vertex-lit record of a visible node (its most important lights, as many as the
// device's fixed-function lights and at most 8) and returns its offset.
size_t ComputeObjectVertexLights(dynamic_array<uint8_t>& buffer, const uint32_t* indices, int count,
                                 const ActiveLights& activeLights, const VisibleNode& node);

// Adds a light seen from the node's bounds to the harmonics, with a weight.
void AddLightToSH(const VisibleNode& node, const ActiveLight& light, float sh[kSHCoefficientCount], float weight);
// "ormel_SHAr" to "ormel_SHC" from the coefficients.
void SetSHShaderConstants(const float sh[kSHCoefficientCount]);
// Before an object's forward base pass: the harmonics, the four vertex lights with
// "VERTEXLIGHT_ON" (off, the four-light vectors untouched, without vertex lights) and the main
// light (or a black "_LightColor0" without one).
void SetForwardBaseLightParams(const ObjectForwardLights& lights);
// Before a fixed-function pass: the first lights as device lights, as many as the device has,
// each faded by its visibility; the device's other lights off.
void SetFixedFunctionLights(int count, const ActiveLight* const* lights);

// The scissor around a light's screen rectangle (viewport fractions) within the viewport in
// pixels, the viewport's origin added unless the rectangle is relative to the target.
void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewport, bool relativeToTarget, GfxDevice& device);
void SetOrDisableScissor(bool enable, const RectInt& rect, GfxDevice& device);
