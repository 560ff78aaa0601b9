// The forward loop in its least form until the forward passes arrive: the target cleared when
// asked, then every object's passes of its sub-shader drawn unlit in list order, with the
// camera renderables of the half in step with the queues.

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

void DoForwardShaderRenderLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool opaque,
                               bool /*disableDynamicBatching*/, RenderTexture* /*mainShadowMap*/,
                               ActiveLights& /*activeLights*/, bool /*linearLighting*/, bool clearFirst)
{
    if (clearFirst && loop.camera != nullptr)
        loop.camera->ClearWithBackground(false);
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || loop.cullResults == nullptr)
        return;
    static const RenderManager::Renderables kNoRenderables;
    RenderManager* manager = GetRenderManagerPtr();
    RenderableQueueWalker renderables(manager != nullptr ? manager->GetRenderables() : kNoRenderables,
                                      *loop.cullResults, opaque ? kQueueOpaqueStart : kQueueTransparentStart,
                                      opaque ? kQueueTransparentStart : kQueueRangeEnd);
    for (const RenderObjectData& object : objects)
    {
        if (renderables.NeedsAdvance(object.queue))
            renderables.AdvanceTo(object.queue);
        const Glintmark::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
            continue;
        const int subShader = object.subShaderIndex >= 0 ? object.subShaderIndex : runtime->GetActiveSubShaderIndex();
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;
        const VisibleNode& node = *object.visibleNode;
        const int passCount = runtime->GetSubShader(subShader)->GetPassCount();
        for (int pass = 0; pass < passCount; ++pass)
        {
            SetInverseScaleAndLODFade(*device, node.lodFade, node.transformInfo.invScale);
            const VertexChannelMap* channels = object.material->SetPassWithShader(pass, object.shader, subShader);
            if (channels == nullptr)
                continue;
            DeviceSetWorldMatrixAndScaleMode(node.transformInfo.worldMatrix, node.transformInfo.transformType);
            node.renderer->Render(object.subsetIndex, *channels);
        }
    }
    renderables.Finish();
}
