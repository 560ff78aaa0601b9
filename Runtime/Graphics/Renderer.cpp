#include "Runtime/Graphics/Renderer.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/LODGroupInterface.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Graphics/RendererSceneInterface.h"
#include "Runtime/Misc/IMaterialQueries.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Head of the update list; renderers are walked from the tail.
List<Renderer>& UpdateList()
{
    static List<Renderer> list;
    return list;
}

IRendererScene* s_RendererScene = nullptr;
// What static batch members draw with when their batch root is gone.
PPtr<Transform> s_IdentityTransform;

const TransferMetaFlags kHideInEditor = 1;
const TransferMetaFlags kLightmapMetaFlags = 0x800001;

// Stored references to materials are typed by name alone: the material class lives above the
// renderers.
struct StoredMaterial
{
    static constexpr const char* GetClassStringStatic() { return "Material"; }
};
typedef std::vector<PPtr<StoredMaterial>> StoredMaterials;

// Identity over [0, count).
void FillIdentity(std::vector<uint32_t>& indices, size_t from, size_t count)
{
    indices.resize(count);
    for (size_t i = from; i < count; ++i)
        indices[i] = (uint32_t)i;
}
} // namespace

IRendererScene* GetIRendererScene()
{
    return s_RendererScene;
}

void SetIRendererScene(IRendererScene* scene)
{
    s_RendererScene = scene;
}

Renderer::Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(type), m_SceneHandle(-1), m_UpdateNode(this), m_LODGroup(nullptr),
      m_Enabled(1), m_Drawable(true), m_UseLightProbes(false), m_SortingLayerID(0), m_SortingOrder(0),
      m_SortingLayerIndex(0)
{
}

Renderer::~Renderer()
{
    ClearCustomProperties();
    // The group keeps a pointer to each renderer it claimed.
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
    m_UpdateNode.RemoveFromList();
    // Deactivation takes an active renderer out of the scene before it is destroyed; a
    // renderer destroyed some other way must not leave a node pointing at freed memory.
    if (IsInScene() && s_RendererScene != nullptr)
        s_RendererScene->RemoveRenderer(m_SceneHandle);
}

// ---- Scene membership -----------------------------------------------------------------------

bool Renderer::ShouldBeInScene() const
{
    if (m_Enabled == 0 || !m_Drawable)
        return false;
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled ? 1 : 0;
    SetDrawable(m_Drawable);
}

void Renderer::SetDrawable(bool drawable)
{
    m_Drawable = drawable;
    const bool should = ShouldBeInScene();
    if (should == IsInScene())
        return;
    if (!should)
    {
        RemoveFromScene();
        SetNeedsUpdate(false);
        InvokeEventCallbacks(1);
        return;
    }
    SetNeedsUpdate(true);
}

void Renderer::SetNeedsUpdate(bool needsUpdate)
{
    if (needsUpdate && !m_UpdateNode.IsInList())
        UpdateList().PushBack(m_UpdateNode);
    else if (!needsUpdate)
        m_UpdateNode.RemoveFromList();
}

void Renderer::RemoveFromScene()
{
    if (!IsInScene())
        return;
    const bool wasVisible = IsVisibleInScene();
    if (s_RendererScene != nullptr)
        s_RendererScene->RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
    if (wasVisible)
        RendererBecameInvisible();
}

namespace
{
// The node before this one in the update list, or null at the list's front. The walk asks only
// of nodes still in the list.
const ListNode<Renderer>* PreviousQueued(const ListNode<Renderer>* node, const ListNode<Renderer>* end)
{
    const ListNode<Renderer>* previous = node->GetPrevious();
    return previous != end ? previous : nullptr;
}
} // namespace

void Renderer::UpdateAllRenderers()
{
    List<Renderer>& list = UpdateList();
    // The walk goes from the marker towards the front and takes the marker's neighbour afresh
    // each time: an update may unlink any other renderer (a script disabling one in its
    // messages, a destroyed object), and renderers that list themselves again land behind the
    // marker, to wait for the next walk.
    ListNode<Renderer> marker;
    list.PushBack(marker);
    for (ListNode<Renderer>* node = marker.GetPrevious(); node != list.End(); node = marker.GetPrevious())
    {
        // Renderers lie far apart in memory, each leading to its game object: the next ones
        // are fetched in stages while this one is updated (the list link three ahead, the
        // renderer two ahead, the game object of the next one).
        if (const ListNode<Renderer>* next = PreviousQueued(node, list.End()))
        {
            __builtin_prefetch(next->GetOwner()->GetGameObject());
            if (const ListNode<Renderer>* second = PreviousQueued(next, list.End()))
            {
                const char* renderer = reinterpret_cast<const char*>(second->GetOwner());
                for (size_t line = 0; line < sizeof(Renderer); line += 64)
                    __builtin_prefetch(renderer + line);
                __builtin_prefetch(second->GetPrevious());
            }
        }
        node->RemoveFromList();
        node->GetOwner()->UpdateRenderer();
    }
    marker.RemoveFromList();
}

void Renderer::UpdateRenderer()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (!IsInScene() && s_RendererScene != nullptr)
        m_SceneHandle = s_RendererScene->AddRenderer(*this);
    UpdateSceneNode();
}

void Renderer::UpdateSceneNode()
{
    if (!IsInScene() || s_RendererScene == nullptr)
        return;
    const AABB& bounds = GetUpdatedTransformInfo().worldAABB;
    Ormel::GameObject* gameObject = GetGameObject();
    const bool wants = gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsWillRenderObject) != 0;
    int groupIndex = 0;
    uint32_t mask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetRendererLODInfo(*this, groupIndex, mask);
    s_RendererScene->UpdateNode(m_SceneHandle, bounds, GetLayer(), wants, groupIndex, mask);
}

void Renderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if ((mode & kAfterLoadFromDisk) == 0)
        SetDrawable(m_Drawable);
    Ormel::GameObject* gameObject = GetGameObject();
    SetNeedsUpdate(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    UpdateSortingWord();
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    FitSubsetIndices();
}

void Renderer::ResetDefaults()
{
    Super::ResetDefaults();
    SetMaterialCount(1);
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    RemoveFromScene();
    SetNeedsUpdate(false);
}

void Renderer::SupportedMessagesChanged(uint32_t mask)
{
    Super::SupportedMessagesChanged(mask);
    if (IsInScene() && s_RendererScene != nullptr)
        s_RendererScene->SetNodeWantsWillRenderObject(m_SceneHandle, (mask & kSupportsWillRenderObject) != 0);
}

void Renderer::OnLayersChanged(Object* receiver, int, MessageData&)
{
    Renderer* renderer = static_cast<Renderer*>(receiver);
    if (renderer->IsInScene() && s_RendererScene != nullptr)
        s_RendererScene->SetNodeLayer(renderer->m_SceneHandle, renderer->GetLayer());
}

// ---- Materials and sub-meshes ---------------------------------------------------------------

void Renderer::SetMaterialAt(InstanceID material, int index)
{
    if (index < 0)
        return;
    if ((size_t)index >= m_Materials.size())
        SetMaterialCount(index + 1);
    m_Materials[(size_t)index] = material;
}

InstanceID Renderer::GetMaterialAt(int index) const
{
    return index >= 0 && (size_t)index < m_Materials.size() ? m_Materials[(size_t)index] : 0;
}

PPtr<Ormel::Material> Renderer::GetMaterial(int index) const
{
    return PPtr<Ormel::Material>::FromInstanceID(GetMaterialAt(index));
}

void Renderer::SetMaterialCount(int count)
{
    count = std::max(count, 0);
    if ((size_t)count == m_Materials.size())
        return;
    m_Materials.resize((size_t)count, 0);
    FitSubsetIndices();
    SetBoundsDirty();
}

Object* Renderer::GetInstantiatedMaterial(int index, int mode)
{
    const InstanceID current = GetMaterialAt(index);
    const IMaterialQueries* materials = GetMaterialQueries();
    if (materials == nullptr || index < 0)
        return PPtrToObject(current);
    const InstanceID result = materials->GetInstantiated(current, *this, mode);
    if (result != current)
    {
        SetMaterialCount(std::max(GetMaterialCount(), index + 1));
        m_Materials[(size_t)index] = result;
    }
    return PPtrToObject(result);
}

int Renderer::GetSubsetIndex(int index) const
{
    if (m_SubsetIndices.empty())
        return index;
    return (int)m_SubsetIndices[(size_t)index];
}

void Renderer::SetSubsetIndex(int index, int subset)
{
    if (m_SubsetIndices.empty())
        FillIdentity(m_SubsetIndices, 0, m_Materials.size());
    if (index >= 0 && (size_t)index < m_SubsetIndices.size())
        m_SubsetIndices[(size_t)index] = (uint32_t)subset;
    SetBoundsDirty();
}

void Renderer::FitSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    FillIdentity(m_SubsetIndices, m_SubsetIndices.size(), m_Materials.size());
    SetBoundsDirty();
}

void Renderer::ClearSubsetIndices()
{
    std::vector<uint32_t>().swap(m_SubsetIndices);
    SetBoundsDirty();
}

// ---- Transform data -------------------------------------------------------------------------

int Renderer::GetLayer() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? (int)gameObject->GetLayer() : 0;
}

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    InvokeEventCallbacks(0);
    MessageData data;
    SendMessageAny(kBecameVisible, data);
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    MessageData data;
    SendMessageAny(kBecameInvisible, data);
    InvokeEventCallbacks(1);
}

void Renderer::SetMatrixDirty()
{
    SetTransformDirty();
    SetBoundsDirty();
}

void Renderer::SetBoundsDirty()
{
    SetBoundsOutOfDate();
    if (IsInScene() && s_RendererScene != nullptr)
        s_RendererScene->SetNodeBoundsDirty(m_SceneHandle);
}

Transform* Renderer::GetTransformForRendering() const
{
    if (!m_SubsetIndices.empty())
    {
        if (Transform* root = m_StaticBatchRoot.Resolve())
            return root;
        return s_IdentityTransform.Resolve();
    }
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Renderer::UpdateLocalAABB()
{
    m_TransformInfo.localAABB = GetLocalAABB();
}

void Renderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (IsTransformOutOfDate())
    {
        m_TransformInfo.invScale = 1.0f;
        TransformScaleKind kind = kNoScaleTransform;
        if (transform != nullptr)
            kind = transform->ComputeLocalToWorld(m_TransformInfo.worldMatrix);
        else
            Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
        m_TransformInfo.transformType = kind;
    }
    if (AreBoundsOutOfDate())
        UpdateLocalAABB();
    TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
    if (m_TransformInfo.transformType == 0 || transform == nullptr)
        return;
    // Under a scale the renderer draws with the matrix the transform gives renderers: under a
    // non-uniform scale that matrix carries no scale, and derived renderers draw geometry the
    // scale was baked into, which the local bounds then describe.
    Matrix4x4f scaleMatrix;
    float uniformScale = 1.0f;
    const TransformScaleKind kind =
        transform->GetRendererMatrixAndScale(m_TransformInfo.worldMatrix, scaleMatrix, uniformScale);
    m_TransformInfo.invScale = 1.0f / uniformScale;
    if ((kind & kNonUniformScaleTransform) != 0)
    {
        UpdateLocalAABB();
        TransformAABB(m_TransformInfo.localAABB, scaleMatrix, m_TransformInfo.localAABB);
    }
}

// ---- Light probes and sorting ---------------------------------------------------------------

Vector3f Renderer::GetLightProbePosition(const Vector3f& fallback) const
{
    if (Transform* anchor = m_LightProbeAnchor.Resolve())
        return anchor->GetWorldPosition();
    return fallback;
}

uint32_t Renderer::GetSortingLayerID() const
{
    return m_SortingLayerIndex == 0 ? 0 : SortingLayerIndexToUserID(m_SortingLayerIndex);
}

void Renderer::SetSortingLayerID(uint32_t uniqueID)
{
    m_SortingLayerID = uniqueID;
    m_SortingLayerIndex = (int16_t)SortingLayerIDToIndex(uniqueID);
    UpdateSortingWord();
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    UpdateSortingWord();
}

void Renderer::UpdateSortingWord()
{
    SetSortingWord(((uint32_t)(uint16_t)m_SortingOrder << 16) | ((uint32_t)m_SortingLayerIndex & 0xFFFF));
}

// ---- Stored record --------------------------------------------------------------------------

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    bool enabled = m_Enabled != 0;
    transfer.Transfer(enabled, "m_Enabled", kHideInEditor);
    bool castShadows = GetCastShadows();
    bool receiveShadows = GetReceiveShadows();
    uint8_t lightmapIndex = GetLightmapIndex();
    Vector4f tilingOffset = GetLightmapST();
    transfer.Transfer(castShadows, "m_CastShadows");
    transfer.Transfer(receiveShadows, "m_ReceiveShadows");
    transfer.Transfer(lightmapIndex, "m_LightmapIndex", kLightmapMetaFlags);
    transfer.Transfer(tilingOffset, "m_LightmapTilingOffset", kLightmapMetaFlags | kVectorLikeFlag);

    StoredMaterials materials(m_Materials.size());
    for (size_t i = 0; i < m_Materials.size(); ++i)
        materials[i].SetInstanceID(m_Materials[i]);
    transfer.Transfer(materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kHideInEditor);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kHideInEditor);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kHideInEditor);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHideInEditor);
    transfer.Align();

    // Remapping writes references back; the type tree leaves the values as they were.
    if constexpr (!TransferFunction::kIsWriting)
    {
        m_Enabled = enabled ? 1 : 0;
        SetCastShadows(castShadows);
        SetReceiveShadows(receiveShadows);
        SetLightmapIndex(lightmapIndex);
        SetLightmapST(tilingOffset);
        m_Materials.resize(materials.size());
        for (size_t i = 0; i < materials.size(); ++i)
            m_Materials[i] = materials[i].GetInstanceID();
    }
    if constexpr (TransferFunction::kIsReading)
    {
        m_SortingLayerIndex = (int16_t)SortingLayerIDToIndex(m_SortingLayerID);
        // A file may hold more or fewer sub-mesh indices than materials: material i must
        // always have one.
        FitSubsetIndices();
    }
}
ORMEL_IMPLEMENT_TRANSFER(Renderer)

void UpdateRenderersTransforms()
{
    Renderer::UpdateAllRenderers();
}

// ---- Class hooks ----------------------------------------------------------------------------

namespace
{
void OnTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->SetMatrixDirty();
}

RendererAnimationBinding* s_MaterialSlotBinding = nullptr;
RendererMaterialAnimationBinding* s_MaterialPropertyBinding = nullptr;
} // namespace

void Renderer::InitializeClass()
{
    RegisterMessageHandler(kClassRenderer, kTransformChanged, OnTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassRenderer, kLayersChanged, OnLayersChanged, kMessageParameterNone);
    s_MaterialSlotBinding =
        CreateRegisteredAnimationBinding<RendererAnimationBinding>(kClassRenderer, kRendererMaterialSlotBindingType);
    s_MaterialPropertyBinding = CreateRegisteredAnimationBinding<RendererMaterialAnimationBinding>(
        kClassRenderer, kRendererMaterialPropertyBindingType);
}

void Renderer::InitializeGraphicsClass()
{
    // Hidden, never activated: only its matrix is used, which is the identity.
    Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("", false, 13, "Transform", nullptr);
    s_IdentityTransform = holder != nullptr ? holder->GetTransform() : nullptr;
}

void Renderer::CleanupClass()
{
    DestroyRegisteredAnimationBinding(s_MaterialSlotBinding, kClassRenderer, kRendererMaterialSlotBindingType);
    DestroyRegisteredAnimationBinding(s_MaterialPropertyBinding, kClassRenderer, kRendererMaterialPropertyBindingType);
    s_MaterialSlotBinding = nullptr;
    s_MaterialPropertyBinding = nullptr;
    // Destroyed with its holder rather than only forgotten, so that nothing outlives the engine.
    if (Transform* transform = s_IdentityTransform.Resolve())
        if (Ormel::GameObject* holder = transform->GetGameObject())
            DestroyObjectHighLevel(holder);
    s_IdentityTransform = nullptr;
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Renderer, Renderer::InitializeClass, Renderer::InitializeGraphicsClass,
                               Renderer::CleanupClass);
ORMEL_IMPLEMENT_CLASS(Pipeline, nullptr, nullptr, nullptr);
