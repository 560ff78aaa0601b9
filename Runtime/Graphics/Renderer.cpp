#include "Runtime/Graphics/Renderer.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Scene/Transform.h"

namespace
{
List<Renderer>& ChangedRenderers()
{
    static List<Renderer> list;
    return list;
}
} // namespace

Renderer::Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(type), m_Enabled(1), m_ChangedNode(this)
{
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

PPtr<Material> Renderer::GetMaterial(int index) const
{
    return PPtr<Material>::FromInstanceID(GetMaterialAt(index));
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
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Renderer, Renderer::InitializeClass, nullptr, nullptr);
