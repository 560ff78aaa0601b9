#include "Runtime/Graphics/MeshRenderer.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"

AABB MeshRenderer::GetLocalAABB()
{
    Ormel::GameObject* gameObject = GetGameObject();
    MeshFilter* filter = gameObject != nullptr ? gameObject->QueryComponent<MeshFilter>() : nullptr;
    Mesh* mesh = filter != nullptr ? filter->GetSharedMeshPointer() : nullptr;
    return mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

ORMEL_IMPLEMENT_CLASS(MeshRenderer, nullptr, nullptr, nullptr);
