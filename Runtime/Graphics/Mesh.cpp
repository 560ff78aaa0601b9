#include "Runtime/Graphics/Mesh.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
{
}

ORMEL_IMPLEMENT_CLASS(Mesh, nullptr, nullptr, nullptr);
