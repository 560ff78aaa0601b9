#pragma once
// Shadow-map rendering for one shadowed light of a render loop.

#include "Runtime/Math/Matrix4x4.h"

class RenderTexture;
struct ActiveLight;
struct MinMaxAABB;
struct ShadowCullData;

// Renders the light's shadow map (its cascades for a directional light) for the receivers
// within receiverBounds; matrices receive the world-to-shadow matrix of each cascade or of the
// light. Null when no map could be rendered; the caller gives a map back to the temporary
// pool when done.
RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& light, const MinMaxAABB& receiverBounds,
                               Matrix4x4f outMatrices[4]);
