#pragma once
// The forward loop's working state for one half: per-object records and lights, the pass
// entries, and which lights get shadow maps for which receivers. DoForwardShaderRenderLoop
// (RenderLoopPaths.h) prepares it with PrepareForwardObjects and then draws it.

#include <cstdint>

#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Camera/RenderLoops/LoopPassDriver.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/KeptArrayMemory.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"

class RenderTexture;

// One light whose shadow map the call renders.
struct ShadowedLight
{
    const ActiveLight* light;
    // The rendered map (or the collected screen-space texture); null until rendered, or when
    // rendering failed.
    RenderTexture* texture;
    Matrix4x4f worldToShadow;
    // The union of the world bounds of the objects that receive the light's shadows.
    MinMaxAABB receiverBounds;
};

struct ForwardLoopState : LoopObjectRecords<ObjectForwardLights>
{
    ForwardLoopState(RenderLoop& loop, dynamic_array<RenderObjectData>& objects);

    MinMaxAABB mainReceiverBounds;
    // The first receiver's main light that casts shadows; null when none.
    const ActiveLight* mainShadowLight = nullptr;
    dynamic_array<ShadowedLight> shadowedLights;
    // The objects within shadow range.
    dynamic_array<int32_t> shadowReceivers;
    KeptArrayMemory<ShadowedLight> keptShadowedLights{shadowedLights};
    KeptArrayMemory<int32_t> keptShadowReceivers{shadowReceivers};
};

// The forward rule for a pass: its requirements met, and for a vertex-lit sub-shader the
// vertex-lit rule; otherwise "ALWAYS", "FORWARDBASE", and "FORWARDADD" with a pixel light.
bool IsForwardPassEligible(uint32_t optionsMask, uint32_t requirementBits, int lightMode, bool lightmapped,
                           bool rgbm, bool vertexLitSubShader, bool hasPixelLights);

// Chooses each object's sub-shader, computes its lights, gathers the shadow receivers and
// shadowed lights (opaque half only) and appends and sorts its pass entries.
void PrepareForwardObjects(ForwardLoopState& state, bool opaque, ActiveLights& activeLights, bool linearLighting);
