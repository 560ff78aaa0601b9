#include "Runtime/Camera/RenderLoops/ShadowMaps.h"

// Until shadow maps render, every shadowed light draws as a light whose map failed: unshadowed.
RenderTexture* RenderShadowMap(ShadowCullData&, const ActiveLight&, const MinMaxAABB&, Matrix4x4f outMatrices[4])
{
    for (int i = 0; i < 4; ++i)
        Matrix4x4SetIdentity(outMatrices[i]);
    return nullptr;
}
