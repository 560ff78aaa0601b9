#pragma once
// Draws the interactive cloth of its game object from one dynamic vertex buffer. The buffer is
// refilled only when something changed: new simulation results, a pass asking for a channel the
// buffer lacks, or a device that lost the buffer's contents. The cloth's vertices are already
// in world space, so the renderer's matrix is the identity and its bounds enclose the simulated
// vertices. While no camera sees it, the renderer can pause the cloth.

#include "Runtime/Graphics/Renderer.h"

class VBO;
namespace Ormel
{
class InteractiveCloth;
}

class ClothRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(ClothRenderer, Renderer)
    ORMEL_DECLARE_SERIALIZE(ClothRenderer)
public:
    // The channel bits of the buffer, by the vertex channels.
    enum : uint32_t
    {
        kPositionBit = 1,
        kNormalBit = 2,
        kColorBit = 4,
        kUV0Bit = 8,
        kUV1Bit = 16,
        kTangentBit = 32
    };

    explicit ClothRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~ClothRenderer() override;

    // Pauses when not visible again.
    void Reset() override;
    // The renderer's own work, then the buffer.
    void AfterLoad(AfterLoadMode mode) override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    // The identity matrix and the cloth's bounds; the local bounds are those bounds seen from
    // the game object's position and rotation.
    void UpdateTransformInfo() override;
    AABB GetLocalAABB() override { return m_TransformInfo.localAABB; }
    // Draws all of the cloth's triangles with the channels the pass reads.
    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }

    // The cloth's results become what the renderer draws, and the bounds follow them.
    void RefreshClothData();
    // The buffer takes the asked-for channels the cloth has.
    void UpdateVertexBuffer(uint32_t channelMask);

    VBO* GetVertexBuffer() const { return m_VBO; }
    uint32_t GetBufferChannels() const { return m_BufferChannels; }
    // Channels a pass asked for and the cloth could not give.
    uint32_t GetMissingChannels() const { return m_MissingChannels; }
    // World space.
    const AABB& GetClothBounds() const { return m_Bounds; }
    bool IsPausingCloth() const { return m_Paused; }

private:
    Ormel::InteractiveCloth* GetCloth() const;
    void ReleaseVertexBuffer();

    bool m_PauseWhenNotVisible;
    VBO* m_VBO;
    uint32_t m_BufferChannels;
    uint32_t m_MissingChannels;
    AABB m_Bounds;
    bool m_BoundsStale;
    bool m_Paused;
};
