#pragma once
// The base of every renderer component: its enabled flag and its material list, and as the
// base renderer its transform data (the local-to-world matrix, the world bounds and the local
// bounds), refreshed on demand once the transform has changed. An enabled renderer on an
// active game object is a node of the renderer scene that culling tests.

#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class ILODGroup;
class Renderer;

// One draw waiting in a batch: the object-to-world matrix, the renderer, the sub-mesh and
// the transform type.
struct BatchInstanceData
{
    Matrix4x4f matrix;
    Renderer* renderer;
    int32_t subMeshIndex;
    TransformType transformType;
};

class Renderer : public Ormel::Component, public BaseRenderer
{
    ORMEL_DECLARE_OBJECT(Renderer, Ormel::Component)
public:
    Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    ~Renderer() override;

    bool IsEnabled() const { return m_Enabled != 0; }
    // Joins or leaves the renderer scene while the game object is active.
    void SetEnabled(bool enabled);

    // The handle of its node in the renderer scene; -1 while out of it. The scene tells the
    // renderer when the node moves.
    int GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int handle) { m_SceneHandle = handle; }
    // The LOD group that claimed the renderer, null when none; set and cleared by the group.
    ILODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(ILODGroup* group) { m_LODGroup = group; }
    bool IsInScene() const { return m_SceneHandle != -1; }
    // Joins the renderer scene when enabled on an active game object (and the scene takes it).
    void AfterLoad(AfterLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    // Whether the game object wants "OnWillRenderObject" reaches its node.
    void SupportedMessagesChanged(uint32_t mask) override;

    // Stores the material reference at index, growing the list with empty slots.
    void SetMaterialAt(InstanceID material, int index);
    InstanceID GetMaterialAt(int index) const;
    int GetMaterialCount() const override { return (int)m_Materials.size(); }
    // Empty for an index outside the list.
    PPtr<Ormel::Material> GetMaterial(int index) const override;

    // The game object's layer.
    int GetLayer() const override;
    // Also tell the game object's components.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;

    // Marks the matrix and the bounds out of date and queues the renderer for the next
    // UpdateRenderersTransforms.
    void MarkTransformInfoOutOfDate();
    bool IsQueuedForTransformUpdate() const { return m_ChangedNode.IsInList(); }
    // Refreshes the stored matrix, its transform type and the bounds from the transform and
    // the local bounds.
    void UpdateTransformInfo() override;

    // The bounds of what the renderer draws, in the game object's space; zero when it
    // draws nothing.
    virtual AABB GetLocalAABB() = 0;

    static void InitializeClass();

private:
    void UpdateSceneMembership();
    void LeaveScene();
    static void OnLayersChanged(Object* receiver, int messageID, MessageData& data);

    uint8_t m_Enabled;
    int m_SceneHandle;
    ILODGroup* m_LODGroup;
    std::vector<InstanceID> m_Materials;
    // The link in the list of renderers whose transform changed; unlinked on destruction.
    ListNode<Renderer> m_ChangedNode;
};

// Takes every renderer out of the list of those whose transform changed and refreshes its
// transform data; the frame does it once before rendering.
void UpdateRenderersTransforms();
