#include "Runtime/Graphics/Renderer.h"

#include <algorithm>
#include <type_traits>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/LODGroupInterface.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Graphics/RendererFetch.h"
#include "Runtime/Graphics/RendererSceneInterface.h"
#include "Runtime/Misc/IMaterialQueries.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

// The update list: renderers in the order they were listed, walked from the back. Each renderer
// knows its slot, so listing and unlisting cost a store each, and unlisting leaves the slot
// empty. The walk streams the slots and can fetch renderers many turns ahead, where a linked
// list would make it wait for each renderer's link before it could look at the next.
struct RendererUpdateList
{
    std::vector<Renderer*> slots;
    // Slots emptied by unlisting outside a walk's range.
    size_t empty = 0;
    bool walking = false;

    static RendererUpdateList& Get()
    {
        // Never destroyed: renderers destroyed at exit still unlist themselves.
        static RendererUpdateList* list = new RendererUpdateList;
        return *list;
    }

    void Add(Renderer& renderer)
    {
        // Lists that keep being emptied without a walk (renderers enabled and disabled again)
        // are packed before they grow.
        if (!walking && empty >= 64 && empty * 2 >= slots.size())
            KeepFrom(0);
        renderer.m_UpdateSlot = (int32_t)slots.size();
        slots.push_back(&renderer);
    }

    void Remove(Renderer& renderer)
    {
        slots[(size_t)renderer.m_UpdateSlot] = nullptr;
        renderer.m_UpdateSlot = -1;
        ++empty;
    }

    // Drops the slots before first and the empty ones, keeping the order of the rest.
    void KeepFrom(size_t first)
    {
        size_t kept = 0;
        for (size_t i = first; i < slots.size(); ++i)
            if (Renderer* renderer = slots[i])
            {
                renderer->m_UpdateSlot = (int32_t)kept;
                slots[kept++] = renderer;
            }
        slots.resize(kept);
        empty = 0;
    }

    // Renderer::UpdateRenderer's work and Renderer::UpdateTransformInfo's, written once for every
    // kind. For Renderer the kind's own functions are called through the table; for a final kind
    // that overrides neither, the same functions are bound at compile time (and the scene and
    // transform checks are made once), so that the walk can update such renderers without a
    // virtual call per step. Forced inline: each is the whole body of its caller, or of the walk's
    // turn.
    template <class Kind>
    [[gnu::always_inline]] static inline void Update(Kind& renderer);
    template <class Kind>
    [[gnu::always_inline]] static inline void UpdateTransformInfo(Kind& renderer, Transform* transform);
};

namespace
{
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
    : Component(label, mode), BaseRenderer(type), m_SceneHandle(-1), m_UpdateSlot(-1), m_Enabled(1), m_Drawable(true),
      m_UseLightProbes(false), m_LODGroup(nullptr), m_SortingLayerID(0), m_SortingOrder(0), m_SortingLayerIndex(0)
{
}

Renderer::~Renderer()
{
    ClearCustomProperties();
    // The group keeps a pointer to each renderer it claimed.
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
    SetNeedsUpdate(false);
    // Deactivation takes an active renderer out of the scene before it is destroyed; a
    // renderer destroyed some other way must not leave a node pointing at freed memory.
    if (IsInScene() && s_RendererScene != nullptr)
        s_RendererScene->RemoveRenderer(m_SceneHandle);
}

// ---- Scene membership -----------------------------------------------------------------------

// Inline: the update walk's test, called only in this file.
inline bool Renderer::ShouldBeInScene(Ormel::GameObject* gameObject) const
{
    return m_Enabled != 0 && m_Drawable && gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

bool Renderer::ShouldBeInScene() const
{
    return ShouldBeInScene(m_Enabled != 0 && m_Drawable ? GetGameObject() : nullptr);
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
    if (needsUpdate == IsInUpdateList())
        return;
    if (needsUpdate)
        RendererUpdateList::Get().Add(*this);
    else
        RendererUpdateList::Get().Remove(*this);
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

void Renderer::UpdateAllRenderers()
{
    RendererUpdateList& list = RendererUpdateList::Get();
    if (list.walking)
        return;
    // Nothing listed: what the walk would leave behind is an empty list.
    if (list.slots.empty())
    {
        list.empty = 0;
        return;
    }
    list.walking = true;
    // The walk covers the renderers listed when it starts; those that list themselves (again)
    // meanwhile land past them and wait for the next walk. An update may unlist any other
    // renderer (a script disabling one in its messages, a destroyed object): its slot empties.
    const size_t count = list.slots.size();
    for (size_t turn = count; turn-- > 0;)
    {
        // Renderers lie far apart in memory, each leading through its game object to its
        // transform: the chains of the next ones are fetched meanwhile.
        Renderer* const* slots = list.slots.data();
        renderer_fetch::FetchAhead([slots, turn](size_t ahead) { return turn >= ahead ? slots[turn - ahead] : nullptr; });
        Renderer* renderer = list.slots[turn];
        if (renderer == nullptr)
            continue;
        list.slots[turn] = nullptr;
        renderer->m_UpdateSlot = -1;
        // Only the mesh renderer is of the mesh kind, and it is final: its update is bound here.
        if (renderer->GetRendererType() == kRendererMesh)
            RendererUpdateList::Update(static_cast<MeshRenderer&>(*renderer));
        else
            renderer->UpdateRenderer();
    }
    list.KeepFrom(count);
    list.walking = false;
}

namespace
{
// The game object's first Transform or RectTransform. Fix-ups keep the transform first in the
// component list, where it is taken without GetTransform's search.
Transform* TransformOf(Ormel::GameObject& gameObject)
{
    Ormel::GameObject::ComponentList& components = gameObject.GetComponentListInternal();
    if (!components.empty() && renderer_fetch::IsTransformEntry(components[0]))
        return static_cast<Transform*>(components[0].component.Resolve());
    return gameObject.GetTransform();
}

// GetTransformForRendering with the game object already read.
Transform* TransformForRendering(const Renderer& renderer, Ormel::GameObject* gameObject)
{
    if (!renderer.GetSubsetIndices().empty())
        return renderer.GetTransformForRendering();
    return gameObject != nullptr ? TransformOf(*gameObject) : nullptr;
}

// A kind whose update the walk binds must not have one of its own beyond the common one.
static_assert(std::is_final_v<MeshRenderer>);
static_assert(std::is_same_v<decltype(&MeshRenderer::UpdateRenderer), void (Renderer::*)()>);
static_assert(std::is_same_v<decltype(&MeshRenderer::UpdateTransformInfo), void (Renderer::*)()>);
} // namespace

template <class Kind>
inline void RendererUpdateList::Update(Kind& renderer)
{
    Ormel::GameObject* gameObject = renderer.GetGameObject();
    if (!renderer.ShouldBeInScene(gameObject))
    {
        renderer.RemoveFromScene();
        return;
    }
    if (s_RendererScene == nullptr)
        return;
    if (!renderer.IsInScene())
    {
        renderer.m_SceneHandle = s_RendererScene->AddRenderer(renderer);
        if (!renderer.IsInScene() || s_RendererScene == nullptr)
            return;
    }
    // GetUpdatedTransformInfo's work, called on the kind rather than through the base part.
    if (renderer.IsTransformInfoOutOfDate())
    {
        if constexpr (std::is_same_v<Kind, Renderer>)
            renderer.UpdateTransformInfo();
        else
            UpdateTransformInfo(renderer, TransformForRendering(renderer, gameObject));
        renderer.ClearTransformInfoOutOfDate();
    }
    const AABB& bounds = renderer.m_TransformInfo.worldAABB;
    const bool wants = (gameObject->GetSupportedMessages() & kSupportsWillRenderObject) != 0;
    int groupIndex = 0;
    uint32_t mask = 0;
    if (renderer.m_LODGroup != nullptr)
        renderer.m_LODGroup->GetRendererLODInfo(renderer, groupIndex, mask);
    s_RendererScene->UpdateNode(renderer.m_SceneHandle, bounds, (int)gameObject->GetLayer(), wants, groupIndex, mask);
}

void Renderer::UpdateRenderer()
{
    RendererUpdateList::Update<Renderer>(*this);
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
    return gameObject != nullptr ? TransformOf(*gameObject) : nullptr;
}

void Renderer::UpdateLocalAABB()
{
    m_TransformInfo.localAABB = GetLocalAABB();
}

namespace
{
// Stores the box as one 16-byte and one 8-byte write. Its readers (the scene node's copy right
// after the update) copy it in those two pieces; piece by piece as the transform writes it, each
// copy would have to wait for the writes to reach the cache instead of taking them on the way.
void StoreBounds(AABB& target, const AABB& box)
{
#if defined(__SSE2__)
    float* out = &target.m_Center.x;
    _mm_storeu_ps(out, _mm_setr_ps(box.m_Center.x, box.m_Center.y, box.m_Center.z, box.m_Extent.x));
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 4), _mm_setr_ps(box.m_Extent.y, box.m_Extent.z, 0.0f, 0.0f));
#else
    target = box;
#endif
}
} // namespace

template <class Kind>
inline void RendererUpdateList::UpdateTransformInfo(Kind& renderer, Transform* transform)
{
    TransformInfo& info = renderer.m_TransformInfo;
    if (renderer.IsTransformOutOfDate())
    {
        info.invScale = 1.0f;
        TransformScaleKind kind = kNoScaleTransform;
        if (transform != nullptr)
            kind = transform->ComputeLocalToWorld(info.worldMatrix);
        else
            Matrix4x4SetIdentity(info.worldMatrix);
        info.transformType = kind;
    }
    if (renderer.AreBoundsOutOfDate())
        renderer.UpdateLocalAABB();
    AABB world;
    TransformAABB(info.localAABB, info.worldMatrix, world);
    StoreBounds(info.worldAABB, world);
    if (info.transformType == 0 || transform == nullptr)
        return;
    // Under a scale the renderer draws with the matrix the transform gives renderers: under a
    // non-uniform scale that matrix carries no scale, and derived renderers draw geometry the
    // scale was baked into, which the local bounds then describe.
    Matrix4x4f scaleMatrix;
    float uniformScale = 1.0f;
    const TransformScaleKind kind =
        transform->GetRendererMatrixAndScale(info.worldMatrix, scaleMatrix, uniformScale);
    info.invScale = 1.0f / uniformScale;
    if ((kind & kNonUniformScaleTransform) != 0)
    {
        renderer.UpdateLocalAABB();
        TransformAABB(info.localAABB, scaleMatrix, info.localAABB);
    }
}

void Renderer::UpdateTransformInfo()
{
    RendererUpdateList::UpdateTransformInfo<Renderer>(*this, GetTransformForRendering());
}

// ---- Batching by kind -----------------------------------------------------------------------

void Renderer::RenderDrawRun(const BatchInstanceData* items, size_t count, const VertexChannelMap& channels)
{
    for (size_t i = 0; i < count; ++i)
        items[i].renderer->Render(items[i].subMeshIndex, channels);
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
