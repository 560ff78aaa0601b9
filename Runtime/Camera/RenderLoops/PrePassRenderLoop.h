#pragma once
// The deferred-lighting pre-pass: a base pass that writes normals, depth and per-object stencil
// bits, a lighting pass that accumulates every visible light into a screen-sized light buffer
// through stencil tests that keep each light to the objects it may light, and a final pass that
// draws the objects again reading the light buffer. DoPrePassRenderLoop (RenderLoopPaths.h)
// runs the three; the pieces here are its steps and the rules they share.

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector4.h"

class RenderTexture;
struct ActiveLight;
struct ActiveLights;

// The base pass's stencil bits (it writes with mask 0xEF, so the scratch bit is never written).
enum PrePassStencilBits : uint32_t
{
    kPrePassStencilDrawn = 0x80,
    // Not lightmapped, and not lit by probes while probes exist and the lightmaps are not dual.
    kPrePassStencilFullLighting = 0x40,
    kPrePassStencilBeyondShadows = 0x20,
    // Where a light volume's marking leaves the scene surface inside the volume.
    kPrePassStencilScratch = 0x10,
    kPrePassBaseWriteMask = 0xEF
};

// Stencil bits 3 to 0 for the first four layers that some light excludes.
struct LayerStencilMap
{
    uint32_t mask = 0;
    // The bit of each layer, -1 for none.
    int32_t bits[32];
    // The layers in the mask, with or without a bit.
    int32_t count = 0;
};

// Lowest layer numbers first: the first four layers of the mask get bits 3, 2, 1, 0.
void BuildLayerStencilMap(uint32_t mask, LayerStencilMap& map);
// The layers that at least one light of the global light list excludes; a light whose culling
// mask is 0 counts as lighting all layers here.
uint32_t GetLightExcludedLayers();
// The bits of the layers the light's culling mask lacks; 0 when it has every layer.
uint32_t GetLightExclusionBits(uint32_t cullingMask, const LayerStencilMap& map);

// True when a is drawn before b: sorting layer, sorting order, queue, lightmap index, static
// batch (descending), then material, nearer first and distance sort order (descending).
bool ComparePrePassObjects(const RenderObjectData& a, const RenderObjectData& b);

// The stencil reference of an object's base pass without its layer bit.
uint32_t GetPrePassBaseStencil(const BaseRenderer& renderer, bool probesUsable, bool beyondShadowDistance);

// The passes a light draws by its baked mode (0 real-time, 1 baked and real-time, 2 baked):
// their count and stencil values.
int GetPrePassLightPasses(int bakedMode, bool dualLightmaps, uint32_t values[2]);

// The mesh a point light's volume is drawn with for its screen rectangle.
const char* GetPointLightMeshName(const Rectf& screenRect);

// The lighting pass. Creates the light buffer when the first light needs it (or a 16 × 16 one
// holding no light when none does); the main light's screen-space shadow texture, when it made
// one, is handed to the loop's temporary textures and returned in mainShadow.
void RenderPrePassLighting(RenderLoop& loop, ActiveLights& lights, RenderTexture* target, TextureID depthTexture,
                           RenderTexture* normals, RenderTexture*& lightBuffer, const Vector4f& lightFade,
                           const LayerStencilMap& layers, const MinMaxAABB& receiverBounds,
                           RenderTexture*& mainShadow);

// Drawing with the stencil buffer as the pre-pass sets it up: shader passes keep their own
// stencil state out of the way while this is alive.
class PassStencilOffScope
{
public:
    PassStencilOffScope();
    ~PassStencilOffScope();
    PassStencilOffScope(const PassStencilOffScope&) = delete;
    PassStencilOffScope& operator=(const PassStencilOffScope&) = delete;
};

// Sets a built-in vector of the current device by its name; a name that is no built-in
// vector sets nothing.
inline void SetBuiltinVector(const char* name, const Vector4f& value)
{
    int index = -1;
    if (FindBuiltinVector(name, index))
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}
