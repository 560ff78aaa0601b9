#pragma once
// The base of everything that draws a game object: its enabled flag, its material list and
// its cached transform data (the local-to-world matrix, the world bounds and the local
// bounds), refreshed on demand once the transform has changed.

#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class Renderer;

// The renderer kinds that draws may be batched for.
enum RendererKind : uint8_t
{
    kRendererOther = 0,
    kRendererMesh = 1,
    kRendererSprite = 4,
    kRendererParticleSystem = 8
};

// One draw waiting in a batch: the object-to-world matrix, the renderer, the sub-mesh and
// the transform type.
struct BatchInstanceData
{
    Matrix4x4f matrix;
    Renderer* renderer;
    int32_t subMeshIndex;
    TransformType transformType;
};

class Renderer : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Renderer, Ormel::Component)
public:
    struct TransformInfo
    {
        Matrix4x4f worldMatrix;
        AABB worldAABB;
        AABB localAABB;
    };

    explicit Renderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    bool IsEnabled() const { return m_Enabled != 0; }
    void SetEnabled(bool enabled) { m_Enabled = enabled ? 1 : 0; }

    // Whether some camera saw the renderer in the last frame the render loop drew; the
    // render loop sets it, false until then.
    bool IsVisibleInScene() const { return m_IsVisible; }
    void SetVisibleInScene(bool visible) { m_IsVisible = visible; }
    // A camera began or stopped seeing the renderer; overriding renderers run these first.
    virtual void RendererBecameVisible() { m_IsVisible = true; }
    virtual void RendererBecameInvisible() { m_IsVisible = false; }

    // Stores the material reference at index, growing the list with empty slots.
    void SetMaterialAt(InstanceID material, int index);
    InstanceID GetMaterialAt(int index) const;
    int GetMaterialCount() const { return (int)m_Materials.size(); }

    // The world bounds, refreshing the transform data first when it is out of date.
    const AABB& GetWorldAABB();

    // The two out-of-date marks: the matrix and the bounds. Marking also queues the
    // renderer for the next UpdateRenderersTransforms.
    bool IsTransformInfoOutOfDate() const { return m_TransformDirty || m_BoundsDirty; }
    void MarkTransformInfoOutOfDate();
    bool IsQueuedForTransformUpdate() const { return m_ChangedNode.IsInList(); }
    // Refreshes the stored matrix and bounds from the transform and the local bounds.
    virtual void UpdateTransformInfo();
    void ClearTransformInfoOutOfDate() { m_TransformDirty = m_BoundsDirty = false; }
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }

    // The bounds of what the renderer draws, in the game object's space; zero when it
    // draws nothing.
    virtual AABB GetLocalAABB() = 0;

    virtual RendererKind GetRendererKind() const { return kRendererOther; }
    // Draws one sub-mesh with the device's current matrices and the pass's channel map.
    virtual void Render(int subMeshIndex, const VertexChannelMap& channels) = 0;

    static void InitializeClass();

protected:
    TransformInfo m_TransformInfo;

private:
    uint8_t m_Enabled;
    bool m_IsVisible;
    bool m_TransformDirty;
    bool m_BoundsDirty;
    std::vector<InstanceID> m_Materials;
    // The link in the list of renderers whose transform changed; unlinked on destruction.
    ListNode<Renderer> m_ChangedNode;
};

// Takes every renderer out of the list of those whose transform changed and refreshes its
// transform data; the frame does it once before rendering.
void UpdateRenderersTransforms();
