#pragma once
// The character controller: a game object moved as an upright capsule by the kit's
// controller, without a rigid body. Each move sweeps the capsule by a displacement, tells the
// game object's components about every collider it touched ("OnControllerColliderHit") and
// writes the position reached back to the transform. The animator's root motion is what
// moves it: the delta of the animation with gravity blended in.
//
// One kit controller manager serves the process; physics start-up makes it and shut-down
// releases it.

#include <cstdint>

#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"
#include "Runtime/Physics/Collider.h"

namespace physkit
{
class Controller;
class ControllerManager;
}

class CharacterController;

// A touched collider as the hit message carries it: the moving controller, the collider
// touched, where, the surface's normal there, and the move's direction and length.
struct ControllerColliderHitRecord
{
    CharacterController* controller;
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

// Only the scripting side can make the ControllerColliderHit script object that the message
// hands to scripts: it installs this. Without it scripts receive null; native receivers read
// the record at the message's value either way.
typedef ScriptingObject* (*ControllerHitToScript)(const ControllerColliderHitRecord& hit);
void SetControllerHitConverter(ControllerHitToScript converter);

class CharacterController : public Collider
{
    ORMEL_DECLARE_OBJECT(CharacterController, Collider)
    ORMEL_DECLARE_SERIALIZE(CharacterController)
public:
    // The collision flags of a move.
    enum : uint32_t
    {
        kCollidedSides = 1,
        kCollidedAbove = 2,
        kCollidedBelow = 4
    };

    explicit CharacterController(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~CharacterController() override;

    // Created on an active game object, then the base's step (which releases it again while
    // disabled).
    void AfterLoad(AfterLoadMode mode) override;
    // Height 2, radius 0.3, slope limit 45, step offset 0.3, skin width 0.08, no minimum move.
    void Reset() override;
    // A controller is never a trigger: asking for one is an error, and the flag stays false.
    void SetIsTrigger(bool trigger) override;
    // The two cap centres grown by the radius; the base's without a controller.
    AABB GetBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void Cleanup() override;
    // A scale change resizes the capsule; a move by hand puts the controller there and stops
    // its fall. Rotations play no part.
    void TransformChanged(int32_t mask) override;

    // The flags of what stopped the move; 0 without a controller.
    uint32_t Move(const Vector3f& displacement);
    // Root motion: the animation's delta with gravity blended in by the gravity weight.
    void ApplyRootMotion(RootMotionData& motion);

    float GetRadius() const { return m_Radius; }
    // Stores; a live controller takes the scaled radius and height.
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    float GetStepOffset() const { return m_StepOffset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    physkit::Controller* GetController() const { return m_Controller; }
    // The kit's capsule under the world scale: the radius from the x and z scales, the height
    // between the caps from the y scale less the caps; both at least 0.00001.
    float GetKitRadius() const;
    float GetKitHeight() const;

    static void InitializeClass();

protected:
    // Radius and height reach the top and the sides of the bounds; the centre stays.
    void FitToBounds(const AABB* bounds) override;

private:
    void ApplyKitDimensions();
    // The world position of the capsule's centre, for the kit.
    Vector3f GetWorldCenter() const;

    physkit::Controller* m_Controller;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions;
    float m_VerticalSpeed;
};

// Physics start-up and shut-down: the process's controller manager, on the C heap.
void CreateControllerManager();
void DestroyControllerManager();
physkit::ControllerManager* GetControllerManager();
