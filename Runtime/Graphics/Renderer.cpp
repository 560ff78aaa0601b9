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

Renderer::Renderer(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Enabled(1), m_IsVisible(false), m_TransformDirty(true), m_BoundsDirty(true),
      m_ChangedNode(this)
{
    Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
    m_TransformInfo.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    m_TransformInfo.localAABB = m_TransformInfo.worldAABB;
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

void Renderer::UpdateTransformInfo()
{
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform != nullptr)
        m_TransformInfo.worldMatrix = transform->GetLocalToWorldMatrix();
    else
        Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
    m_TransformInfo.localAABB = GetLocalAABB();
    TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
}

void Renderer::MarkTransformInfoOutOfDate()
{
    m_TransformDirty = m_BoundsDirty = true;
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

const AABB& Renderer::GetWorldAABB()
{
    if (IsTransformInfoOutOfDate())
    {
        UpdateTransformInfo();
        ClearTransformInfoOutOfDate();
    }
    return m_TransformInfo.worldAABB;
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
