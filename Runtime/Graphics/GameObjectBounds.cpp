/*
 * Finds a box for a game object by trying sources in order: a visible renderer first, then the
 * shared mesh of its filter. CalculateWorldBounds goes on to a sprite and returns world space,
 * while GetLocalBoundsForFitting stops at the mesh and returns the object's own space. Both write
 * the output box on every path, including failure.
 */
#include "Runtime/Graphics/GameObjectBounds.h"

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Scene/Transform.h"

namespace
{
const AABB kZeroBounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

// Null covers a missing, disabled or inactive renderer alike, and sends both callers to their
// fallbacks.
Renderer* VisibleRenderer(Ormel::GameObject& gameObject)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    if (renderer == nullptr || !gameObject.IsActiveInHierarchy() || !renderer->IsEnabled())
        return nullptr;
    return renderer;
}

Mesh* FilteredMesh(Ormel::GameObject& gameObject)
{
    MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    return filter != nullptr ? filter->GetSharedMeshPointer() : nullptr;
}
}

bool CalculateWorldBounds(Ormel::GameObject& gameObject, AABB& bounds)
{
    if (Renderer* renderer = VisibleRenderer(gameObject))
    {
        renderer->GetWorldAABB(bounds);
        return true;
    }

    AABB local;
    if (Mesh* mesh = FilteredMesh(gameObject))
        local = mesh->GetBounds();
    else
    {
        // The cast relies on the exact class match. The sprite counts even if this renderer is
        // disabled, since visibility was settled above.
        SpriteRenderer* spriteRenderer =
            static_cast<SpriteRenderer*>(gameObject.QueryComponentExactClass(kClassSpriteRenderer));
        Sprite* sprite = spriteRenderer != nullptr ? spriteRenderer->GetSprite() : nullptr;
        if (sprite == nullptr)
        {
            bounds = kZeroBounds;
            return false;
        }
        local = sprite->GetBounds();
    }

    Matrix4x4f localToWorld;
    Transform* transform = gameObject.QueryComponent<Transform>();
    if (transform != nullptr)
        transform->ComputeLocalToWorld(localToWorld);
    else
        Matrix4x4SetIdentity(localToWorld);
    TransformAABB(local, localToWorld, bounds);
    return true;
}

AABB CalculateWorldBoundsOrEmpty(Ormel::GameObject& gameObject)
{
    AABB bounds;
    // The result can be ignored because failure writes the zero box.
    CalculateWorldBounds(gameObject, bounds);
    return bounds;
}

bool GetLocalBoundsForFitting(Ormel::GameObject& gameObject, AABB& bounds)
{
    if (Renderer* renderer = VisibleRenderer(gameObject))
    {
        const TransformInfo& info = renderer->GetUpdatedTransformInfo();
        Transform* transform = gameObject.QueryComponent<Transform>();
        Matrix4x4f matrix;
        if (transform != nullptr)
            matrix = transform->GetWorldToLocalMatrix();
        else
            Matrix4x4SetIdentity(matrix);
        // Joins the renderer's world matrix with world-to-local, so its local box is transformed
        // once. If the renderer uses the transform's own local-to-world matrix, the two cancel and
        // the box stays as it was.
        Matrix4x4MultiplyInPlace(matrix, info.worldMatrix);
        TransformAABB(info.localAABB, matrix, bounds);
        return true;
    }
    if (Mesh* mesh = FilteredMesh(gameObject))
    {
        bounds = mesh->GetBounds();
        return true;
    }
    bounds = kZeroBounds;
    return false;
}
