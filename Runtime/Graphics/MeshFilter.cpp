#include "Runtime/Graphics/MeshFilter.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"

void MeshFilter::SetSharedMesh(InstanceID mesh)
{
    m_Mesh.SetInstanceID(mesh);
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    if (MeshRenderer* renderer = gameObject->QueryComponent<MeshRenderer>())
        renderer->DidChangeMesh();
}

Mesh* MeshFilter::GetSharedMeshPointer() const
{
    Object* object = PPtrToObject(m_Mesh.GetInstanceID());
    return object != nullptr && object->GetClassID() == kClassMesh ? static_cast<Mesh*>(object) : nullptr;
}

ORMEL_IMPLEMENT_CLASS(MeshFilter, nullptr, nullptr, nullptr);
