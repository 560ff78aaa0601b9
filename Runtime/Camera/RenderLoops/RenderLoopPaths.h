#pragma once
// The loops of the three rendering paths, each drawing one half (opaque or transparent) of a
// camera's render objects. The render-loop dispatch calls them in this order per half: the
// pre-pass loop on path 2 with the forward loop for what it leaves over, the forward loop on
// path 1 and for the transparent half of path 2, the vertex-lit loop otherwise.

#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class RenderTexture;
struct ActiveLights;

// Forward passes: a base pass per object lit by its main directional light, vertex lights and
// harmonics, an additive pass per extra pixel light; shaders without a forward sub-shader draw
// their vertex-lit passes. mainShadowMap is the pre-pass loop's screen-space shadow of the
// main light, or null. clearFirst clears the camera's target before drawing.
void DoForwardShaderRenderLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool opaque,
                               bool disableDynamicBatching, RenderTexture* mainShadowMap, ActiveLights& activeLights,
                               bool linearLighting, bool clearFirst);

// Vertex-lit passes with the device's fixed-function lights.
void DoVertexLitRenderLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool opaque,
                           ActiveLights& activeLights, bool linearLighting, bool clearFirst);

// The deferred-lighting pre-pass over the opaque objects; those without a pre-pass sub-shader
// go to leftover, in drawing order, for the forward loop. The out textures start null and the
// separate flag false; every temporary texture kept goes to RenderLoop::AddTemporaryTexture.
void DoPrePassRenderLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects,
                         dynamic_array<RenderObjectData>& leftover, RenderTexture*& depthTexture,
                         RenderTexture*& depthNormalsTexture, RenderTexture*& mainShadowTexture,
                         ActiveLights& activeLights, bool linearLighting, bool& depthTextureIsSeparate);
