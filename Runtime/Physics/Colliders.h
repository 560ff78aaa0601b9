#pragma once
// The primitive colliders: a box, a sphere and a capsule for the physics kit. Each stores
// unscaled dimensions and a centre in the game object's local space; the kit receives the
// dimensions under the transform's lossy world scale. Setters update a live shape at once,
// a scale change of the transform resizes it and a move re-poses it. The mesh collider has a
// header of its own, included here for the callers that take all colliders at once.

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"

class SphereCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(SphereCollider, Collider)
    ORMEL_DECLARE_SERIALIZE(SphereCollider)
public:
    explicit SphereCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Re-applies the stored values to a live shape, then the base's step.
    void AfterLoad(AfterLoadMode mode) override;
    // Radius 0.5 at the centre.
    void Reset() override;
    AABB GetBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose) override;
    void TransformChanged(int32_t mask) override;
    void SetGlobalPoseFromTransform() override;
    physkit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    const Vector3f& GetCenter() const { return m_Center; }
    // Stores a different value; a live shape is re-posed and its body's mass follows anyway.
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    // The radius the kit gets: under the largest absolute world scale, at least 0.00001.
    float GetKitRadius() const;

protected:
    // Radius the largest extent, centre the bounds' centre.
    void FitToBounds(const AABB* bounds) override;

private:
    float m_Radius;
    Vector3f m_Center;
};

class CapsuleCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(CapsuleCollider, Collider)
    ORMEL_DECLARE_SERIALIZE(CapsuleCollider)
public:
    explicit CapsuleCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void AfterLoad(AfterLoadMode mode) override;
    // Radius 0.5, height 1, along y, at the centre.
    void Reset() override;
    AABB GetBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose) override;
    void TransformChanged(int32_t mask) override;
    void SetGlobalPoseFromTransform() override;
    physkit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    // The full height, both caps included.
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    // 0 along x, 1 along y, 2 along z.
    int32_t GetDirection() const { return m_Direction; }
    // The kit's radius from the x and z scales and its height between the caps' centres
    // from the y scale, whatever the direction; both at least 0.00001.
    float GetKitRadius() const;
    float GetKitHeight() const;
    // The turn that lays the kit's capsule (along its y axis) along the direction.
    static Quaternionf AxisRotation(int32_t direction);

protected:
    // Radius the larger of the x and z extents, height twice the y extent; the direction
    // stays.
    void FitToBounds(const AABB* bounds) override;

private:
    void ApplyKitDimensions();

    float m_Radius;
    float m_Height;
    int32_t m_Direction;
    Vector3f m_Center;
};

class BoxCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(BoxCollider, Collider)
    ORMEL_DECLARE_SERIALIZE(BoxCollider)
public:
    explicit BoxCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void AfterLoad(AfterLoadMode mode) override;
    // Size 1 at the centre.
    void Reset() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose) override;
    void TransformChanged(int32_t mask) override;
    void SetGlobalPoseFromTransform() override;
    physkit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The full edge lengths.
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    // The half extents the kit gets: absolute, under the world scale, with no lower limit.
    Vector3f GetKitHalfExtents() const;

protected:
    // Size twice the extent, centre the bounds' centre.
    void FitToBounds(const AABB* bounds) override;

private:
    Vector3f m_Center;
    Vector3f m_Size;
};
