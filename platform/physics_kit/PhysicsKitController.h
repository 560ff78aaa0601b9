#pragma once
// The kit's character controllers: upright capsules that move by displacements through a
// scene, sliding along walls, climbing steps and walkable slopes, and telling a report about
// every shape they touch. A controller has a kinematic actor with its capsule in the scene, so
// that bodies meet it and ray casts find it; its moves sweep the capsule through the scene's
// solid shapes and carry that actor along.
//
// Controllers come from one manager, which takes its memory from the allocator it was made
// with; every controller must be released before its scene.

#include "platform/physics_kit/PhysicsKit.h"

namespace physkit
{
class Controller;

// The report's answer: the controller does nothing more about the touch.
enum ControllerAction : int
{
    kControllerActionNone = 0
};

// A shape a move touched: where (in the world), the surface's normal there, and the move's
// direction and length when it did.
struct ControllerShapeHit
{
    Controller* controller = nullptr;
    Shape* shape = nullptr;
    ExtendedVec3 worldPos;
    Vec3 worldNormal;
    uint32_t id = 0;
    Vec3 dir;
    float length = 0.0f;
};

struct ControllersHit
{
    Controller* controller = nullptr;
    Controller* other = nullptr;
};

// Called inside Move, once a move for each shape or controller touched.
class UserControllerHitReport
{
public:
    virtual ControllerAction OnShapeHit(const ControllerShapeHit& hit) = 0;
    virtual ControllerAction OnControllerHit(const ControllersHit& hit) = 0;
    virtual ~UserControllerHitReport() = default;
};

class Controller
{
public:
    // Moves by the displacement against the solid shapes of the groups the mask names (bit g
    // for group g); answers the ControllerCollisionFlag bits of what stopped it. A move shorter
    // than the minimum distance does nothing. A sharpness below 1 lets the filtered position
    // follow the height only part of the way each move.
    virtual uint32_t Move(const Vec3& displacement, uint32_t activeGroups, float minDistance, float sharpness) = 0;
    // Puts the controller there at once, without sweeping; false for a position that is not
    // finite.
    virtual bool SetPosition(const ExtendedVec3& position) = 0;
    virtual ExtendedVec3 GetPosition() const = 0;
    virtual ExtendedVec3 GetFilteredPosition() const = 0;
    // The kinematic actor with the capsule, its only shape.
    virtual Actor* GetActor() const = 0;
    // Refused (reported) when not positive.
    virtual void SetRadius(float radius) = 0;
    virtual float GetRadius() const = 0;
    virtual void SetHeight(float height) = 0;
    virtual float GetHeight() const = 0;
    virtual void SetStepOffset(float offset) = 0;
    virtual float GetStepOffset() const = 0;
    virtual float GetSlopeLimit() const = 0;
    virtual float GetSkinWidth() const = 0;
    // Off: moves go wherever they are told, through everything.
    virtual void SetCollision(bool enabled) = 0;
    virtual bool GetCollision() const = 0;
    // The scene changed between moves. Moves read the scene afresh each time, so nothing is
    // kept that this would have to drop.
    virtual void ReportSceneChanged() = 0;

    void* userData = nullptr;

protected:
    virtual ~Controller() = default;
};

class ControllerManager
{
public:
    // Null, with a report, for a descriptor that is not valid or a scene that refuses the
    // controller's actor.
    virtual Controller* CreateController(Scene& scene, const CapsuleControllerDesc& desc) = 0;
    virtual void ReleaseController(Controller& controller) = 0;
    virtual int GetControllerCount() const = 0;
    virtual Controller* GetController(int index) = 0;

protected:
    virtual ~ControllerManager() = default;
};

// The manager and its controllers live on the allocator; null without one.
ControllerManager* CreateControllerManager(Allocator* allocator);
// Releases the manager with every controller it still has.
void ReleaseControllerManager(ControllerManager* manager);
} // namespace physkit
