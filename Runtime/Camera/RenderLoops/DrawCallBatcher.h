#pragma once
// Consecutive draws that share a pass, handed over by a render loop, merged where the
// renderers allow it: mesh and sprite renderers, and particle systems that do not render
// meshes, draw their gathered entries through their kind's batch drawing; anything else,
// and every draw while a texture unit generates coordinates from positions or normals,
// draws at once. The batch is flushed when the pass or the renderer kind changes and at the
// end of the loop's draw list.

#include <vector>

#include "Runtime/Graphics/Renderer.h"

namespace Glintmark
{
class Pass;
}

class DrawCallBatcher
{
public:
    DrawCallBatcher();

    // Draws with the channel map the pass's application answered: a pass with programs reads
    // the channels its vertex program binds, which the pass's own map need not hold.
    void Add(Renderer* renderer, int subMeshIndex, const Glintmark::Pass* pass, const VertexChannelMap& channels,
             const Matrix4x4f& matrix, TransformType type);
    // With the pass's own channel map.
    void Add(Renderer* renderer, int subMeshIndex, const Glintmark::Pass* pass, const Matrix4x4f& matrix,
             TransformType type);
    // One entry draws alone through its renderer; more through the kind's batch drawing.
    void Flush();

    size_t GetEntryCount() const { return m_Entries.size(); }
    const Glintmark::Pass* GetPass() const { return m_Pass; }

private:
    std::vector<BatchInstanceData> m_Entries;
    const Glintmark::Pass* m_Pass = nullptr;
    const VertexChannelMap* m_Channels = nullptr;
    RendererType m_Kind = kRendererUnknown;
    // Whether the pass allows batching with the device's texture coordinate generation as it
    // was when the pass came.
    bool m_PassCanBatch = false;
};
