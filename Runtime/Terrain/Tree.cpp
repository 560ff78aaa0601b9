/*
 * Feeds wind to a tree's renderer: InitializeClass routes the will-render message through the
 * handler to OnWillRenderObject, which samples the wind zones over the renderer's world bounds and
 * stores the result in its custom properties.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/Camera/WindZone.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace treecomponentdetail
{
void OnWillRenderObjectHandler(Object* receiver, int, MessageData&)
{
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}
} // namespace treecomponentdetail

void Tree::OnWillRenderObject()
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    auto* renderer = static_cast<MeshRenderer*>(gameObject->QueryComponentExactClass(kClassMeshRenderer));
    if (renderer == nullptr)
        return;
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    const Vector4f force = GetWindZoneManager().ComputeWindForce(bounds);
    Vector3f local(force.x, force.y, force.z);
    // The force is computed from world bounds; its direction is turned into the tree's space while
    // w passes through unchanged. With no transform the direction is used unturned.
    if (Transform* transform = gameObject->GetTransform())
        local = transform->InverseTransformDirection(local);
    static const FastPropertyName wind("_Wind");
    PropertyBlock& block = renderer->GetOrCreateCustomProperties();
    // Starting from an empty block drops the custom properties the renderer had before, leaving
    // _Wind alone in it.
    block = PropertyBlock();
    block.AddVector(wind.index, Vector4f(local.x, local.y, local.z, force.w));
    renderer->ComputeCustomPropertiesHash();
}

void Tree::InitializeClass()
{
    RegisterMessageHandler(kClassTree, kWillRenderObject, treecomponentdetail::OnWillRenderObjectHandler,
                           kMessageParameterNone);
}

ORMEL_IMPLEMENT_CLASS(Tree, Tree::InitializeClass, nullptr, nullptr);
