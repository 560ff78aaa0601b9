#pragma once
// Draws a mesh whose vertices follow bones (transforms, or the nodes of an animator's
// skeleton) and blend shapes. Once a frame, after scripts and animation moved the bones,
// UpdateAllSkinnedMeshes has every visible skinned renderer prepare a skin job: skin matrices
// come from the bones' transforms on the main thread or from the animator module on job
// threads, and the jobs run on the CPU into the renderer's own vertex buffer, or on the device
// when it can and no blend shape is active. Drawing only draws that buffer; a renderer not
// skinned since it became visible skins itself first.
//
// Its bounds are either recomputed each frame from the bones ("m_UpdateWhenOffscreen") or the
// stored box "m_AABB" in the root's space, refreshed from the bones while "m_DirtyAABB" is
// set. A skinned cloth asks for a second pass that skins its renderers into memory and hands
// it the vertices.

#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Graphics/Renderer.h"

class GPUSkinningInfo;
class Mesh;
class Transform;
class VBO;
struct AnimatorSkinJob;
struct SkinJob;

class SkinnedMeshRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(SkinnedMeshRenderer, Renderer)
    ORMEL_DECLARE_SERIALIZE(SkinnedMeshRenderer)
public:
    // PrepareSkin's flags.
    enum
    {
        // Skin into the CPU skin buffer, not the vertex buffer.
        kSkinIntoCPUBuffer = 2,
        // The base matrix only moves by minus the root's world position.
        kSkinBaseTranslationOnly = 4,
        // The device may skin the job.
        kSkinAllowGPU = 8
    };

    explicit SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~SkinnedMeshRenderer() override;

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    // The stored box; UpdateTransformInfo keeps the bounds itself.
    AABB GetLocalAABB() override { return m_AABB; }

    // ---- Mesh, bones and root ------------------------------------------------------------------
    // Null when it has none, or the reference names no mesh.
    Mesh* GetMesh() const { return m_CachedMesh; }
    void SetMesh(InstanceID mesh);
    // Follows the reference: a changed mesh makes the source dirty and moves the mesh-user
    // node; the channel count is taken again and the animator binding released.
    void UpdateCachedMesh();
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBones(const std::vector<PPtr<Transform>>& bones);
    // The root bone, or the renderer's transform for rendering when it has none.
    Transform* GetRootBone() const;
    void SetRootBone(InstanceID transform);

    // The skinned cloth taking the vertices over, by instance identifier (0 for none), so that a
    // cloth gone never leaves a link to nothing.
    InstanceID GetCloth() const { return m_Cloth; }
    void SetCloth(InstanceID cloth) { m_Cloth = cloth; }

    // ---- Stored settings -----------------------------------------------------------------------
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    // "m_Quality", or the current quality level's "blendWeights" when it is 0; a value the
    // kernels do not have (anything but 1, 2 and 4) skins with 4.
    int GetBonesPerVertex() const;
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    const AABB& GetStoredAABB() const { return m_AABB; }
    void SetStoredAABB(const AABB& box);
    bool IsAABBDirty() const { return m_DirtyAABB; }
    void SetAABBDirty(bool dirty) { m_DirtyAABB = dirty; }

    // ---- Blend shapes --------------------------------------------------------------------------
    // The weight, 0 for an index outside the weights or the mesh's channels.
    float GetBlendShapeWeight(uint32_t index) const;
    // Stores the weight, growing the weights to the channel count with zeros; an index not
    // below the channel count is reported and stores nothing.
    void SetBlendShapeWeight(uint32_t index, float weight);
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    int GetBlendShapeChannelCount() const { return m_BlendShapeChannelCount; }

    // ---- Skinning ------------------------------------------------------------------------------
    bool IsVisible() const { return m_Visible; }
    bool IsInVisibleList() const { return m_VisibleNode.IsInList(); }
    bool IsSkinDirty() const { return m_SkinDirty; }
    bool IsSourceDirty() const { return m_SourceDirty; }
    // The renderer's own buffer of skinned vertices, null before the first skin.
    VBO* GetSkinVBO() const { return m_SkinVBO; }
    // Whether the device writes the buffer (else jobs on the CPU do).
    bool IsSkinVBOWrittenByGPU() const { return m_SkinVBOIsGPU; }
    GPUSkinningInfo* GetGPUSkinning() const { return m_GPUSkinning; }
    // The vertices a skinned cloth's pass skins into memory.
    const dynamic_array<uint8_t>& GetCPUSkinBuffer() const { return m_CPUSkinBuffer; }
    // The animator whose skeleton gives the bones, 0 while none is bound.
    InstanceID GetBoundAnimator() const { return m_Animator; }
    const dynamic_array<uint16_t>& GetSkeletonIndices() const { return m_SkeletonIndices; }

    // Fills the job (and the animator job, when given and the animator computes the matrices)
    // for one skin; false when there is nothing to skin.
    bool PrepareSkin(uint32_t channels, int flags, SkinJob& job, AnimatorSkinJob* animatorJob);
    // Hands a prepared job to the device: run on it, or queued as a CPU job.
    void SubmitSkin(SkinJob& job, bool lastGPUJob, uint32_t fence, int flags);
    // Skins one renderer now, outside the frame's pass.
    bool SkinNow(uint32_t channels);

    // The frame's pass (mode 1: the visible renderers without a playing cloth, the device may
    // skin) or the cloth's (mode 0: the visible renderers with a playing cloth, skinned into
    // memory and handed to the cloth); those skinned are added to the list when one is given.
    static void UpdateAllSkinnedMeshes(int mode, std::vector<SkinnedMeshRenderer*>* skinned);
    // Copies the CPU-skinned vertices of each renderer into its vertex buffer.
    static void UploadCPUSkinnedVertices(const std::vector<SkinnedMeshRenderer*>& renderers);
    // The renderers visible to a camera, active and enabled, newest first.
    static int GetVisibleCount();

    // The world matrices of the first n bones (by their transforms, or the animator's
    // skeleton when the renderer has no bones); false when there are none.
    bool CalculateBoneWorldMatrices(Matrix4x4f* out, int n);
    // out[i] := base x world[i] x bind pose[i].
    bool CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int n);

    // Binds the bones to the animator above the renderer's game object (when it has no bone
    // transforms); ReleaseAnimatorBinding lets the binding go.
    void BindAnimator();
    void ReleaseAnimatorBinding();

    void OnBecameVisibleHandler();
    void OnBecameInvisibleHandler();

    static void InitializeClass();
    static void CleanupClass();

private:
    void UpdateVisibleList(bool active);
    bool PrepareVBO(bool skinned, bool blendActive, bool gpu, int flags);
    void DeleteSkinVBO();
    bool CalculateBoneBounds(const Matrix4x4f* matrices, int n, AABB& out);
    bool CalculateRootLocalBounds(AABB& out);
    // The animator component bound, null when none or gone.
    Ormel::Component* ResolveAnimator() const;
    static void OnAnimatorEvent(void* userData, Object* sender, int eventKind);

    static void OnTransformChanged(Object* receiver, int, MessageData& data);
    static void OnBecameVisible(Object* receiver, int, MessageData& data);
    static void OnBecameInvisible(Object* receiver, int, MessageData& data);
    static void OnDidModifyMeshDelete(Object* receiver, int, MessageData& data);
    static void OnDidModifyMesh(Object* receiver, int, MessageData& data);

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh;
    std::vector<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    dynamic_array<uint16_t> m_SkeletonIndices;
    InstanceID m_Animator;
    int m_BlendShapeChannelCount;
    dynamic_array<float> m_BlendShapeWeights;
    AABB m_AABB;
    int32_t m_Quality;
    bool m_UpdateWhenOffscreen;
    bool m_DirtyAABB;
    bool m_Visible;
    bool m_SourceDirty;
    bool m_SkinDirty;
    bool m_SkinVBOIsGPU;
    VBO* m_SkinVBO;
    dynamic_array<uint8_t> m_CPUSkinBuffer;
    uint32_t m_ChannelMask;
    InstanceID m_Cloth;
    GPUSkinningInfo* m_GPUSkinning;
    ListNode<Object> m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_VisibleNode;
};
