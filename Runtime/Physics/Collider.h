#pragma once
// The base of every 3D collider. A collider owns at most one kit shape and decides where it
// lives: on the actor of the nearest active Rigidbody on its game object or above it, or on
// a static actor of its own in the main scene. It keeps the settings every collider stores
// (material, trigger, enabled), puts the shape in the group of the game object's layer,
// moves it to another body when the hierarchy or the bodies change, and answers the world
// bounds. The kinds describe their shape, fill a kit shape descriptor and hand it to
// FinalizeCreate, which does the rest.
//
// Everything needs the kit SDK: without it no collider ever has a shape.

#include <cstdint>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Scene/Component.h"
#include "platform/physics_kit/PhysicsKitTypes.h"

class PhysicMaterial;
class Rigidbody;
class Transform;
namespace physkit
{
class CCDSkeleton;
class Shape;
}

class Collider : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Collider, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(Collider)
public:
    // The top bit of a change mask: a change the collider raised itself (a new centre),
    // not one that came from its transform.
    static constexpr int32_t kSelfRaisedChange = (int32_t)0x80000000u;

    explicit Collider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Collider() override;

    // Without an active game object or while disabled: no shape. Otherwise the stored
    // material and trigger flag reach a live shape, and a shape is made when there is none.
    void AfterLoad(AfterLoadMode mode) override;
    // Fits the shape to the game object's local bounds, or takes the defaults without any,
    // through the kinds' setters.
    void ResetDefaults() override;
    // A static actor's group follows the reports the game object wants; a body's actor is
    // the body's.
    void SupportedMessagesChanged(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    bool GetEnabled() const { return m_Enabled; }
    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    virtual void SetIsTrigger(bool trigger);
    // The shape's world box; without a shape the transform's position with no extent.
    virtual AABB GetBounds();

    // Builds the shape (releasing one that exists) and ends in FinalizeCreate. The body to
    // ignore is one releasing its actor.
    virtual void Create(Rigidbody* ignore) = 0;
    // Brings the shape's dimensions to the transform's scale.
    virtual void ScaleChanged() {}
    // Releases the shape: from its body's actor, or with its static actor.
    virtual void Cleanup();
    // With a shape: released and created again.
    virtual void ReCreate();
    // The pose of the shape in the body's frame (scale ignored); false with an error logged
    // when it is not finite.
    virtual bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose);
    // The parent changed: the shape moves to the body it now belongs to.
    virtual void TransformChanged(int32_t mask);
    // A static shape lands on the transform's world position and rotation.
    virtual void SetGlobalPoseFromTransform();
    // The kind's continuous-collision skeleton at the scale; none in the base.
    virtual physkit::CCDSkeleton* CreateCCDSkeleton(float scale);

    // The common end of every Create: trigger and ray-cast flags, user data, material, group,
    // then the shape on the body found (skipping the ignored one) or on a new static actor.
    void FinalizeCreate(physkit::ShapeDesc& desc, bool applyMaterial, Rigidbody* ignore);
    // The Rigidbody on the game object or the nearest above it whose game object is active
    // and which is not the ignored one; an ignored or inactive body does not end the walk.
    Rigidbody* FindNewAttachedRigidbody(Rigidbody* ignore);
    // The body whose actor carries the shape; null for a static shape or none.
    Rigidbody* GetAttachedRigidbody() const;
    // Logs an error for kinds without materials, and stores the reference all the same.
    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    // The kit index of the material the reference names; 0 (the default) when none.
    static uint16_t GetMaterialIndex(PPtr<PhysicMaterial> material);
    void UpdateBodyMassDistribution();
    // After a size change: a body with continuous collision gets a skeleton of the new size.
    void UpdateCCDSkeleton();
    // The pose of the collider's local point with the transform's world rotation, relative
    // to the body's transform.
    bool GetRelativePoseWithOffset(Transform& colliderTransform, Transform& bodyTransform, const Vector3f& offset,
                                   physkit::Pose& pose);
    void SetGlobalPoseWithOffset(const Vector3f& offset);
    // The ray against this collider's shape alone; fills point, normal, face, distance and uv.
    bool ClosestRaycast(const Ray& ray, float distance, RaycastHit& hit);

    physkit::Shape* GetShape() const { return m_Shape; }

    // "OnLayersChanged": the shape moves to the group of the new layer, the same shape.
    void LayersChanged();
    // "ForceRecreateCollider": on an active game object and enabled, the shape is made anew.
    void ForceRecreate();
    // Registers the message handlers: the class's initialisation hook.
    static void InitializeClass();

protected:
    // The checks of run-time size, radius, height and centre setters: a value that is not
    // finite is refused with the message its loading gives, and the setter keeps the old one.
    bool AcceptDimensions(float a, float b = 0.0f, float c = 0.0f) const;
    bool AcceptCenter(const Vector3f& center) const;
    // The kind's values from the game object's local bounds, or its defaults for null.
    virtual void FitToBounds(const AABB* bounds) { (void)bounds; }
    // Re-poses the shape after a change of its transform or its centre: in its body's frame,
    // or in the world for a static shape; the body's mass follows for a shape below it or a
    // change of scale or of the collider's own; a scale change resizes the shape.
    void FollowTransform(int32_t mask);
    // The re-pose alone: in the frame of the body that answers, or in the world (null).
    Rigidbody* PoseShape();
    // The transform's lossy world scale; (1, 1, 1) without a transform.
    Vector3f GetWorldScale() const;
    Transform* GetTransformPtr() const;
    // The stored enabled flag, for kinds whose stored form leaves the base's fields out.
    bool& EnabledField() { return m_Enabled; }
    // For kinds whose shape the kit makes with an object of its own (a controller's capsule):
    // the shape they hold, which they release themselves.
    void SetShape(physkit::Shape* shape) { m_Shape = shape; }
    // The kind's skeleton from its vertices and triangles, through the SDK.
    static physkit::CCDSkeleton* MakeSkeleton(const float* vertices, int vertexCount, const uint32_t* triangles,
                                              int triangleCount);

private:
    PPtr<PhysicMaterial> m_Material;
    physkit::Shape* m_Shape;
    bool m_IsTrigger;
    bool m_Enabled;
};

// A capsule of the radius and full height under a lossy world scale, as the kit takes it: the
// radius from the larger of the x and z scales, the height between the caps' centres from the
// y scale less the caps; both at least 0.00001.
float KitCapsuleRadius(float radius, const Vector3f& scale);
float KitCapsuleHeight(float radius, float height, const Vector3f& scale);

// Lengths handed to the kit are kept at or above this.
constexpr float kMinColliderLength = 0.00001f;
// x below the floor becomes the floor; a value that is not a number stays one, so that the
// kit refuses it rather than taking the floor for a damaged value.
inline float FloorColliderLength(float x)
{
    return x < kMinColliderLength ? kMinColliderLength : x;
}
