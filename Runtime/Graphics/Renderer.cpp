#include "Runtime/Graphics/Renderer.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Graphics/LODGroupInterface.h"
#include "Runtime/Graphics/RendererSceneInterface.h"
#include "Runtime/Scene/Transform.h"

namespace
{
List<Renderer>& ChangedRenderers()
{
    static List<Renderer> list;
    return list;
}

IRendererScene* s_RendererScene = nullptr;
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
    : Component(label, mode), BaseRenderer(type), m_Enabled(1), m_SceneHandle(-1), m_LODGroup(nullptr), m_ChangedNode(this)
{
}

Renderer::~Renderer()
{
    // The group keeps a pointer to each renderer it claimed.
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
    LeaveScene();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled ? 1 : 0;
    UpdateSceneMembership();
}

void Renderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    UpdateSceneMembership();
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    LeaveScene();
}

void Renderer::UpdateSceneMembership()
{
    Ormel::GameObject* gameObject = GetGameObject();
    const bool belongs = m_Enabled != 0 && gameObject != nullptr && gameObject->IsActiveInHierarchy();
    if (!belongs)
    {
        LeaveScene();
        return;
    }
    IRendererScene* scene = s_RendererScene;
    if (IsInScene() || scene == nullptr)
        return;
    m_SceneHandle = scene->AddRenderer(*this);
    if (IsInScene())
        scene->SetNodeWantsWillRenderObject(m_SceneHandle,
                                            (gameObject->GetSupportedMessages() & kSupportsWillRenderObject) != 0);
}

void Renderer::LeaveScene()
{
    if (!IsInScene())
        return;
    const int handle = m_SceneHandle;
    m_SceneHandle = -1;
    if (s_RendererScene != nullptr)
        s_RendererScene->RemoveRenderer(handle);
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

void Renderer::SetMaterialAt(InstanceID material, int index)
{
    if (index < 0)
        return;
    if ((size_t)index >= m_Materials.size())
        m_Materials.resize((size_t)index + 1, 0);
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

int Renderer::GetLayer() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? (int)gameObject->GetLayer() : 0;
}

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    MessageData data;
    SendMessageAny(kBecameVisible, data);
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    MessageData data;
    SendMessageAny(kBecameInvisible, data);
}

void Renderer::UpdateTransformInfo()
{
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    TransformScaleKind kind = kNoScaleTransform;
    if (transform != nullptr)
        kind = transform->ComputeLocalToWorld(m_TransformInfo.worldMatrix);
    else
        Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
    m_TransformInfo.transformType = kind;
    float uniformScale = 1.0f;
    if ((kind & 3) == kUniformScaleTransform)
        ComputeTransformType(m_TransformInfo.worldMatrix, uniformScale, 0.00001f);
    m_TransformInfo.invScale = 1.0f / uniformScale;
    m_TransformInfo.localAABB = GetLocalAABB();
    TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
}

void Renderer::MarkTransformInfoOutOfDate()
{
    SetTransformInfoDirty();
    if (!m_ChangedNode.IsInList())
        ChangedRenderers().PushBack(m_ChangedNode);
    if (IsInScene() && s_RendererScene != nullptr)
        s_RendererScene->SetNodeBoundsDirty(m_SceneHandle);
}

void UpdateRenderersTransforms()
{
    List<Renderer>& changed = ChangedRenderers();
    while (!changed.IsEmpty())
    {
        ListNode<Renderer>* node = changed.Begin();
        node->RemoveFromList();
        Renderer* renderer = node->GetOwner();
        renderer->UpdateTransformInfo();
        renderer->ClearTransformInfoOutOfDate();
    }
}

namespace
{
void OnTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->MarkTransformInfoOutOfDate();
}
}

void Renderer::InitializeClass()
{
    RegisterMessageHandler(kClassRenderer, kTransformChanged, OnTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassRenderer, kLayersChanged, OnLayersChanged, kMessageParameterNone);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Renderer, Renderer::InitializeClass, nullptr, nullptr);
