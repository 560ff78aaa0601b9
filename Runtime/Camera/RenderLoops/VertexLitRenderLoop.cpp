// The vertex-lit loop in its least form until the fixed-function lights arrive: the objects
// draw as the forward loop's least form draws them.

#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"

void DoVertexLitRenderLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool opaque,
                           ActiveLights& activeLights, bool linearLighting, bool clearFirst)
{
    DoForwardShaderRenderLoop(loop, objects, opaque, false, nullptr, activeLights, linearLighting, clearFirst);
}
