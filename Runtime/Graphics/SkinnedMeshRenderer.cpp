#include "Runtime/Graphics/SkinnedMeshRenderer.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return dynamic_pptr_cast<Mesh>(FindObjectByInstanceID(m_Mesh));
}

Transform* SkinnedMeshRenderer::GetRootBone() const
{
    if (Transform* bone = dynamic_pptr_cast<Transform>(FindObjectByInstanceID(m_RootBone)))
        return bone;
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

AABB SkinnedMeshRenderer::GetLocalAABB()
{
    Mesh* mesh = GetMesh();
    return mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

ORMEL_IMPLEMENT_CLASS(SkinnedMeshRenderer, nullptr, nullptr, nullptr);
