#include "Runtime/Graphics/ParticleSystemRenderer.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

void ParticleSystemRenderer::RenderMultiple(const BatchInstanceData* instances, size_t count,
                                            const VertexChannelMap& channels)
{
    for (size_t i = 0; i < count; ++i)
        instances[i].renderer->Render(instances[i].subMeshIndex, channels);
}

ORMEL_IMPLEMENT_CLASS(ParticleSystemRenderer, nullptr, nullptr, nullptr);
