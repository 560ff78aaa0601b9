/*
 * Builds a game object for a primitive type from a table row that gives its name, collider class
 * and mesh file. The components are added first, then the mesh, collider and material are set up
 * in that order. The mesh must precede the collider, because the box and mesh colliders are fitted
 * again once it is set.
 */
#include "Runtime/Primitives/CreatePrimitive.h"

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
struct PrimitiveDescription
{
    const char* name;
    const char* colliderClass;
    const char* meshFile;
};

// Indexed directly by the type value, so the rows must keep the order of the kPrimitive constants;
// type 3, for example, picks "Cube" with a BoxCollider.
const PrimitiveDescription kPrimitives[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"},   {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"},       {"Quad", "MeshCollider", "Quad.fbx"},
};
}

// AfterLoad comes last so that it runs on the values the two resets have left.
void ResetAndAwakeComponent(Object& component)
{
    component.Reset();
    component.ResetDefaults();
    component.AfterLoad(kAfterLoadDefault);
}

Ormel::GameObject* CreatePrimitive(int32_t type)
{
    if (type < kPrimitiveSphere || type > kPrimitiveQuad)
        return nullptr;
    const PrimitiveDescription& primitive = kPrimitives[type];
    Ormel::GameObject* gameObject =
        CreateGameObjectWithComponents(primitive.name, "MeshFilter", primitive.colliderClass, "MeshRenderer", nullptr);
    if (gameObject == nullptr)
        return nullptr;

    // Each step looks for its component rather than assuming the adds went through.
    if (MeshFilter* filter = gameObject->QueryComponent<MeshFilter>())
    {
        Object* mesh = GetBuiltinResource(kClassMesh, primitive.meshFile);
        // When the built-in mesh is not found, the filter gets ID 0 and creation still goes on.
        filter->SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
    }

    switch (type)
    {
    case kPrimitiveSphere:
        // Keeps what its reset and fitting gave it when it was added.
        break;
    case kPrimitiveCapsule:
    case kPrimitiveCylinder:
        // Cylinders share this case because their table row also names a CapsuleCollider; without
        // a physics module the height is left alone.
        if (CapsuleCollider* capsule = gameObject->QueryComponent<CapsuleCollider>())
            if (IPhysics* physics = GetPhysicsModule())
                physics->SetCapsuleColliderHeight(*capsule, 2.0f);
        break;
    // Reached by the cube, plane and quad.
    default:
        // Fitted again, now that the mesh is set.
        if (Collider* collider = gameObject->QueryComponent<Collider>())
            ResetAndAwakeComponent(*collider);
        break;
    }

    if (Renderer* renderer = gameObject->QueryComponent<Renderer>())
    {
        Ormel::Material* material = Ormel::Material::GetDefaultMaterial();
        renderer->SetMaterialAt(material != nullptr ? material->GetInstanceID() : 0, 0);
    }
    return gameObject;
}
