#pragma once
// The 3D colliders as far as the scene needs them: their shape, the defaults of their
// reset, and the fitting of their second reset step to what the game object shows
// (GetLocalBoundsForFitting), with the defaults kept when it shows nothing.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Math/AABB.h"

class Collider : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Collider, Ormel::Component)
public:
    explicit Collider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Component(label, mode) {}

    // Fits the shape to the game object's local bounds when it has any.
    void ResetDefaults() override;

protected:
    // Called by ResetDefaults with the game object's local bounds.
    virtual void FitToBounds(const AABB&) {}
};

class SphereCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(SphereCollider, Collider)
public:
    explicit SphereCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Radius 0.5 at the centre.
    void Reset() override;
    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }

protected:
    // Radius the largest extent.
    void FitToBounds(const AABB& bounds) override;

private:
    Vector3f m_Center;
    float m_Radius;
};

class CapsuleCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(CapsuleCollider, Collider)
public:
    explicit CapsuleCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Radius 0.5, height 1, along y, at the centre.
    void Reset() override;
    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    // The shape itself; IPhysics::SetCapsuleColliderHeight is the way in from outside.
    void SetHeight(float height) { m_Height = height; }

protected:
    // Radius the larger of the x and z extents, height twice the y extent.
    void FitToBounds(const AABB& bounds) override;

private:
    Vector3f m_Center;
    float m_Radius;
    float m_Height;
    int32_t m_Direction;
};

class BoxCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(BoxCollider, Collider)
public:
    explicit BoxCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Size 1 at the centre.
    void Reset() override;
    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }

protected:
    // Centre the bounds' centre, size twice their extent.
    void FitToBounds(const AABB& bounds) override;

private:
    Vector3f m_Center;
    Vector3f m_Size;
};

class MeshCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(MeshCollider, Collider)
public:
    explicit MeshCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Collider(label, mode) {}

    // Takes the mesh of the game object's mesh filter when it has none.
    void Reset() override;
    InstanceID GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(InstanceID mesh) { m_Mesh = mesh; }

private:
    InstanceID m_Mesh = 0;
};
