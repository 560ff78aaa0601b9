/*
 * Gathers consecutive draws of one pass, channel map and renderer kind, and hands them to the
 * renderers as one batch. Add either queues a draw or, where batching is ruled out, issues it at
 * once; Flush draws the queue and forgets the pass. Queued draws wait for a Flush, so renderers
 * and the channel map must live until then.
 */
#include "Runtime/Camera/RenderLoops/DrawCallBatcher.h"

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Shaders/Pass.h"

namespace
{
// Room reserved up front, not a limit; clearing the list keeps its capacity for the next batch.
const size_t kInitialEntries = 128;

bool KindCanBatch(const Renderer& renderer)
{
    switch (renderer.GetRendererType())
    {
    case kRendererMesh:
    case kRendererSprite:
        return true;
    default:
        return renderer.CanJoinDrawRun();
    }
}
} // namespace

DrawCallBatcher::DrawCallBatcher()
{
    m_Entries.reserve(kInitialEntries);
}

void DrawCallBatcher::Add(Renderer* renderer, int subMeshIndex, const Glintmark::Pass* pass,
                          const Matrix4x4f& matrix, TransformType type)
{
    if (pass != nullptr)
        Add(renderer, subMeshIndex, pass, pass->GetChannelMap(), matrix, type);
}

void DrawCallBatcher::Add(Renderer* renderer, int subMeshIndex, const Glintmark::Pass* pass,
                          const VertexChannelMap& channels, const Matrix4x4f& matrix, TransformType type)
{
    if (renderer == nullptr || pass == nullptr)
        return;
    RendererType kind = renderer->GetRendererType();
    // Channel maps are compared by address, so an equal map stored elsewhere also starts a new
    // batch.
    if (pass != m_Pass || &channels != m_Channels || kind != m_Kind)
    {
        // Must come before the members change, since the queued entries are drawn with the old
        // channels and kind.
        Flush();
        m_Pass = pass;
        m_Channels = &channels;
        m_Kind = kind;
        // Texture coordinate generation is the applied pass's: it stays as it is while the
        // pass does, so it is asked of the device once per pass, not per draw.
        GfxDevice& device = GetGfxDevice();
        m_PassCanBatch = pass->GetCanBatch() && !device.AnyTexGenNeedsPosition() && !device.AnyTexGenNeedsNormal();
    }
    if (!m_PassCanBatch || !KindCanBatch(*renderer))
    {
        DeviceSetWorldMatrixAndScaleMode(matrix, type);
        renderer->Render(subMeshIndex, channels);
        return;
    }
    m_Entries.push_back({matrix, renderer, subMeshIndex, type});
}

void DrawCallBatcher::Flush()
{
    // A single entry gains nothing from batch drawing and takes the same route as an unbatched
    // draw.
    if (m_Entries.size() == 1)
    {
        const BatchInstanceData& entry = m_Entries[0];
        DeviceSetWorldMatrixAndScaleMode(entry.matrix, entry.transformType);
        entry.renderer->Render(entry.subMeshIndex, *m_Channels);
    }
    else if (m_Entries.size() > 1)
    {
        switch (m_Kind)
        {
        case kRendererMesh:
            MeshRenderer::RenderMultiple(m_Entries.data(), m_Entries.size(), *m_Channels);
            break;
        case kRendererSprite:
            SpriteRenderer::RenderMultiple(m_Entries.data(), m_Entries.size(), *m_Channels);
            break;
        default:
            // The first entry's renderer draws the whole run; all entries share its kind, because
            // a change of kind flushes.
            m_Entries[0].renderer->RenderDrawRun(m_Entries.data(), m_Entries.size(), *m_Channels);
            break;
        }
    }
    m_Entries.clear();
    // With no pass held, the next Add sees a new one and works out m_PassCanBatch afresh.
    m_Pass = nullptr;
    m_Channels = nullptr;
    m_Kind = kRendererUnknown;
}
