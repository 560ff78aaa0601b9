#pragma once
// The ray collider: a line segment hanging down from a point of the game object, which the
// kit receives as a capsule of almost no radius flagged as a swept shape. It collides, but
// weighs nothing in its body's mass. Its axis always points down along the game object's y
// axis, and only the y scale stretches it.

#include "Runtime/Physics/Collider.h"

class RaycastCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(RaycastCollider, Collider)
    ORMEL_DECLARE_SERIALIZE(RaycastCollider)
public:
    explicit RaycastCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // A live shape takes the stored length and centre again, then the base's step.
    void AfterLoad(AfterLoadMode mode) override;
    // Length 1 from the game object's origin.
    void Reset() override;
    // Radius 0.00001, or 0.05 for a trigger; the scaled length as the capsule's height.
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose) override;
    // Re-poses the shape in its body's frame (or the world's for a static one) and resizes it
    // on a scale change; a new parent does not move the shape to another body.
    void TransformChanged(int32_t mask) override;
    void SetGlobalPoseFromTransform() override;

    const Vector3f& GetCenter() const { return m_Center; }
    // Stores the centre; a live shape is re-posed.
    void SetCenter(const Vector3f& center);
    float GetLength() const { return m_Length; }
    // Stores the length; a live shape is resized.
    void SetLength(float length);
    // |length × y scale|, at least 0.00001.
    float GetKitLength() const;

    static void InitializeClass();

protected:
    // Length the half height, centre the bounds' centre; or length 1 at the origin.
    void FitToBounds(const AABB* bounds) override;

private:
    // The middle of the segment in the game object's space.
    Vector3f GetSegmentMiddle() const;

    Vector3f m_Center;
    float m_Length;
};
