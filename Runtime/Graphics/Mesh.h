#pragma once
// A mesh asset, as far as the scene needs one: its bounds in its own space. Bounds
// queries, collider fitting and the primitives read them.

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Math/AABB.h"

class Mesh : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Mesh, NamedObject)
public:
    explicit Mesh(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Centre and extent in the mesh's space; zero for a mesh without vertices.
    const AABB& GetBounds() const { return m_LocalAABB; }
    void SetBounds(const AABB& bounds) { m_LocalAABB = bounds; }

private:
    AABB m_LocalAABB;
};
