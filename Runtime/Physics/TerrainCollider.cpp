#include "Runtime/Physics/TerrainCollider.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_TerrainData, "m_TerrainData");
}
ORMEL_IMPLEMENT_TRANSFER(TerrainCollider)

void TerrainCollider::Create(Rigidbody*)
{
    if (GetShape() != nullptr)
        Cleanup();
}

void TerrainCollider::SetTerrainData(InstanceID terrainData)
{
    if (terrainData == m_TerrainData.GetInstanceID())
        return;
    m_TerrainData.SetInstanceID(terrainData);
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled())
        Create(nullptr);
}

Object* TerrainCollider::ResolveTerrainData() const
{
    Object* object = PPtrToObject(m_TerrainData.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(kClassTerrainData) ? object : nullptr;
}

ORMEL_IMPLEMENT_CLASS(TerrainCollider, nullptr, nullptr, nullptr);
