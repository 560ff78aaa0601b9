/*
 * Sweeps an upright capsule through the physics scene and carries the result back to the game
 * object's transform. One process-wide manager has to exist before a component can have a kit
 * controller; Create fills a descriptor from the stored settings, and Cleanup hands the controller
 * back. Root motion adds gravity to a vertical speed and calls Move, which sweeps, sends the
 * touches that the shared hit report queued as messages, and then writes the position. Without a
 * kit controller Move returns 0 and the size setters only store.
 */
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKitController.h"

namespace
{
const float kPi = 3.14159265358979f;
// Move filters by a 32-bit mask of groups, so 31 is the last group that Create lets a layer
// become.
const uint16_t kLastKitGroup = 31;

// Written by SetControllerHitConverter and read in Move. The release and acquire pair makes sure
// that a thread which sees the pointer also sees whatever was set up before it was stored.
std::atomic<ControllerHitToScript> s_HitConverter{nullptr};

// The controller manager's memory: the C library's heap, outside the engine's labels, as the
// kit's controllers ask for no more than plain blocks (malloc's are 16-byte aligned here).
class ControllerManagerAllocator : public physkit::Allocator
{
public:
    void* Allocate(size_t size) override { return std::malloc(size); }
    void* AllocateDebug(size_t size, const char*, int) override { return std::malloc(size); }
    void* AllocateTyped(size_t size, int) override { return std::malloc(size); }
    void* AllocateTypedDebug(size_t size, int, const char*, int) override { return std::malloc(size); }
    void* Reallocate(void* memory, size_t size) override { return std::realloc(memory, size); }
    void Free(void* memory) override { std::free(memory); }
    void Check() override {}
};

// Allocator and manager share one heap block, so the address handed to the kit stays good until
// DestroyControllerManager deletes the record.
struct ControllerManagerRecord
{
    ControllerManagerAllocator allocator;
    physkit::ControllerManager* manager = nullptr;
};
ControllerManagerRecord* s_ManagerRecord = nullptr;

// A touch the kit reported, waiting for its message: colliders by instance identifier, as a
// handler may do away with one that a later hit names.
struct QueuedHit
{
    InstanceID collider;
    Vector3f point;
    Vector3f normal;
    Vector3f direction;
    float length;
};

// The process's hit report: each move takes the queue over before it sends anything, so a
// move started from a handler begins with an empty one.
class ControllerHitReport : public physkit::UserControllerHitReport
{
public:
    // The kit calls this in the middle of a sweep, so it only copies the touch into plain values;
    // the messages wait until Move has its flags. The controller's userData is the component that
    // Create stored there, and shapes name their collider in the same way.
    physkit::ControllerAction OnShapeHit(const physkit::ControllerShapeHit& hit) override
    {
        auto* controller = static_cast<CharacterController*>(hit.controller->userData);
        Ormel::GameObject* gameObject = controller != nullptr ? controller->GetGameObject() : nullptr;
        // Nothing is kept for a game object that nothing would tell.
        if (gameObject == nullptr || !gameObject->WillHandleMessage(kControllerColliderHit))
            return physkit::kControllerActionNone;
        // A shape without a component is queued with identifier 0. Move drops a hit whose
        // identifier finds no collider.
        auto* collider = static_cast<Collider*>(hit.shape->userData);
        queue.push_back(QueuedHit{collider != nullptr ? collider->GetInstanceID() : 0,
                                  Vector3f((float)hit.worldPos.x, (float)hit.worldPos.y, (float)hit.worldPos.z),
                                  FromKit(hit.worldNormal), FromKit(hit.dir), hit.length});
        return physkit::kControllerActionNone;
    }
    // Other controllers are not reported.
    physkit::ControllerAction OnControllerHit(const physkit::ControllersHit&) override
    {
        return physkit::kControllerActionNone;
    }

    std::vector<QueuedHit> queue;
};

ControllerHitReport& HitReport()
{
    // One report serves all controllers: Create puts its address into each descriptor and Move
    // empties its queue. As a function's static it is made on first use.
    static ControllerHitReport report;
    return report;
}
} // namespace

void SetControllerHitConverter(ControllerHitToScript converter)
{
    s_HitConverter.store(converter, std::memory_order_release);
}

// ---- The manager ----------------------------------------------------------------------------------
void CreateControllerManager()
{
    // A second call keeps the running manager, as live controllers belong to it.
    if (s_ManagerRecord != nullptr)
        return;
    s_ManagerRecord = new ControllerManagerRecord();
    s_ManagerRecord->manager = physkit::CreateControllerManager(&s_ManagerRecord->allocator);
}

void DestroyControllerManager()
{
    if (s_ManagerRecord == nullptr)
        return;
    // The order matters: the manager is released while its allocator still exists. The pointer is
    // cleared afterwards, so GetControllerManager gives null and a component cleaned up later
    // leaves the kit alone.
    physkit::ReleaseControllerManager(s_ManagerRecord->manager);
    delete s_ManagerRecord;
    s_ManagerRecord = nullptr;
}

physkit::ControllerManager* GetControllerManager()
{
    return s_ManagerRecord != nullptr ? s_ManagerRecord->manager : nullptr;
}

// ---- The component ----------------------------------------------------------------------------------
CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Controller(nullptr), m_MinMoveDistance(0.0f), m_SkinWidth(0.08f), m_SlopeLimit(45.0f),
      m_StepOffset(0.3f), m_Height(2.0f), m_Radius(0.3f), m_Center(0.0f, 0.0f, 0.0f), m_DetectCollisions(true),
      m_VerticalSpeed(0.0f)
{
}

CharacterController::~CharacterController()
{
    // The base's destructor knows nothing of the kit's controller.
    CharacterController::Cleanup();
}

// The vertical speed and the collision detection flag are not stored either, so a load leaves them
// as they are.
template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    // The component's part alone: no material, trigger or enabled flag is stored, so a loaded
    // controller is enabled.
    Ormel::Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", kHiddenSettingMetaFlags);
    transfer.Transfer(m_Radius, "m_Radius", kHiddenSettingMetaFlags);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", kHiddenSettingMetaFlags);
    transfer.Transfer(m_StepOffset, "m_StepOffset", kHiddenSettingMetaFlags);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", kHiddenSettingMetaFlags);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center", kVectorLikeFlag);
}
ORMEL_IMPLEMENT_TRANSFER(CharacterController)

void CharacterController::Reset()
{
    // The fields below are only stored; the kit's capsule takes the new size when Create or
    // ApplyKitDimensions next runs.
    Super::Reset();
    m_MinMoveDistance = 0.0f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

// The size is measured from the object's origin, not from the centre of the bounds: centre (0, 1,
// 0) with extent (0.5, 1, 0.4) gives top (0.5, 2, 0.4), hence radius 0.5 and height 4. Both go
// through the setters, so a value that AcceptDimensions refuses leaves the old one standing.
void CharacterController::FitToBounds(const AABB* bounds)
{
    if (bounds == nullptr)
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
        return;
    }
    const Vector3f top = bounds->m_Center + bounds->m_Extent;
    SetRadius(std::max(top.x, top.z));
    SetHeight(2.0f * top.y);
}

// Create replaces an earlier controller, so settings changed by a load reach the kit.
void CharacterController::AfterLoad(AfterLoadMode mode)
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        Create(nullptr);
    Super::AfterLoad(mode);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ReportLogMessage("A Character Controller cannot be a trigger.", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID(), 0);
    // The base is called after the error as well, so even a refused request leaves the flag
    // cleared.
    Collider::SetIsTrigger(false);
}

// ---- The kit's controller ---------------------------------------------------------------------------
float CharacterController::GetKitRadius() const
{
    return KitCapsuleRadius(m_Radius, GetWorldScale());
}

float CharacterController::GetKitHeight() const
{
    // The radius takes part because the kit's height leaves out the caps: radius 0.3 and height 2
    // at scale 1 give 2 - 0.6 = 1.4.
    return KitCapsuleHeight(m_Radius, m_Height, GetWorldScale());
}

// Without a transform the local centre serves as it is. Move uses the same local point the other
// way round when it places the transform.
Vector3f CharacterController::GetWorldCenter() const
{
    Transform* transform = TransformOf(*this);
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

// The rigid body argument is ignored. An existing controller is released first, so a second call
// rebuilds it from the current settings. After an early return m_Controller is null, which the
// other methods test before they touch the kit.
void CharacterController::Create(Rigidbody*)
{
    if (m_Controller != nullptr)
        Cleanup();
    physkit::ControllerManager* manager = GetControllerManager();
    physkit::Scene* scene = GetDynamicsScene();
    Ormel::GameObject* gameObject = GetGameObject();
    if (manager == nullptr || scene == nullptr || gameObject == nullptr)
        return;
    const Vector3f center = GetWorldCenter();
    // The descriptor wants the slope limit as a cosine: 45 degrees are 45 / 360 * 2 * pi = 0.785
    // radians and become 0.707, while 0 degrees becomes 1. A smaller value therefore allows a
    // steeper slope.
    physkit::CapsuleControllerDesc desc;
    desc.position = physkit::ExtendedVec3{center.x, center.y, center.z};
    desc.upDirection = 1;
    // Steeper than a quarter turn there is no limit; the cosine comes out a little below 0 at
    // 90 degrees.
    desc.slopeLimit = std::max(std::cos(m_SlopeLimit / 360.0f * 2.0f * kPi), 0.0f);
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &HitReport();
    desc.interactionFlag = physkit::kControllerInteractionUseFilter;
    // OnShapeHit reads this back to find the component that is moving.
    desc.userData = this;
    desc.radius = GetKitRadius();
    desc.height = GetKitHeight();
    desc.climbingMode = physkit::kControllerClimbConstrained;
    // A descriptor the kit refuses (say a negative skin width) leaves the component without a
    // controller; the kit says why.
    m_Controller = manager->CreateController(*scene, desc);
    if (m_Controller == nullptr)
        return;
    physkit::Shape* shape = m_Controller->GetActor()->GetShape(0);
    // Contacts and ray casts that meet the capsule name this component.
    shape->userData = this;
    // Layers become groups one to one up to 31, and anything higher shares group 31. Move looks up
    // its mask by the same layer.
    shape->SetGroup((uint16_t)std::min<uint32_t>(gameObject->GetLayer(), kLastKitGroup));
    // From here on GetBounds measures the capsule instead of asking the base.
    SetShape(shape);
    // A fresh controller knows nothing of the component's flag, so it is applied after each
    // creation.
    m_Controller->SetCollision(m_DetectCollisions);
}

// May run more than once, as the first call leaves both pointers null. They are cleared even when
// there is no manager to take the controller back, so that neither outlives the kit's memory.
void CharacterController::Cleanup()
{
    if (m_Controller != nullptr)
        // Without the manager (physics shut down) the controller went with it.
        if (physkit::ControllerManager* manager = GetControllerManager())
            manager->ReleaseController(*m_Controller);
    m_Controller = nullptr;
    SetShape(nullptr);
}

// Needs a live controller; the callers test for it. Radius and height go together because one
// depends on the other: at scale 1 and height 2, raising the radius from 0.3 to 0.5 shrinks the
// kit's height from 1.4 to 1.
void CharacterController::ApplyKitDimensions()
{
    m_Controller->SetRadius(GetKitRadius());
    m_Controller->SetHeight(GetKitHeight());
}

void CharacterController::ScaleChanged()
{
    if (m_Controller != nullptr)
        ApplyKitDimensions();
}

// One call may carry several bits, so each is tested on its own. Move keeps its own write-back
// from arriving here.
void CharacterController::TransformChanged(int32_t mask)
{
    if (m_Controller == nullptr)
        return;
    if (mask & kScaleChanged)
        ApplyKitDimensions();
    if (mask & kPositionChanged)
    {
        const Vector3f center = GetWorldCenter();
        m_Controller->SetPosition(physkit::ExtendedVec3{center.x, center.y, center.z});
        m_VerticalSpeed = 0.0f;
    }
}

// A refused radius changes neither the field nor the kit.
void CharacterController::SetRadius(float radius)
{
    if (!AcceptDimensions(radius))
        return;
    m_Radius = radius;
    if (m_Controller != nullptr)
        ApplyKitDimensions();
}

void CharacterController::SetHeight(float height)
{
    if (!AcceptDimensions(height))
        return;
    m_Height = height;
    if (m_Controller != nullptr)
        ApplyKitDimensions();
}

AABB CharacterController::GetBounds()
{
    if (GetShape() == nullptr)
        return Collider::GetBounds();
    const float radius = GetKitRadius();
    return AABB(GetWorldCenter(), Vector3f(radius, 0.5f * GetKitHeight() + radius, radius));
}

// ---- Moves ------------------------------------------------------------------------------------------
uint32_t CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    // The kit may keep what it found around the capsule from one sweep to the next; this makes it
    // look again, as other objects may have moved since.
    m_Controller->ReportSceneChanged();
    PhysicsManager* physicsManager = GetPhysicsManagerPtr();
    Ormel::GameObject* gameObject = GetGameObject();
    // One bit for each group the sweep may touch. Without a manager or a game object all bits are
    // set and nothing is filtered.
    const uint32_t groups = physicsManager != nullptr && gameObject != nullptr
                                ? physicsManager->GetLayerCollisionMask((int)gameObject->GetLayer())
                                : 0xFFFFFFFFu;
    // The hit report's queue fills during this call.
    const uint32_t flags = m_Controller->Move(ToKit(displacement), groups, m_MinMoveDistance, 1.0f);

    // The earlier state is kept rather than taken to be false: a handler may call Move again, and
    // the inner move must not lift the outer one's ban. Both ways out of the loop restore it.
    const bool forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    std::vector<QueuedHit> hits;
    hits.swap(HitReport().queue);
    const ControllerHitToScript converter = s_HitConverter.load(std::memory_order_acquire);
    for (const QueuedHit& hit : hits)
    {
        Collider* collider = dynamic_pptr_cast<Collider>(FindObjectByInstanceID(hit.collider));
        if (collider == nullptr)
            continue;
        // The record lives for one pass of the loop and the message carries its address, so a
        // native receiver has to copy what it wants to keep.
        ControllerColliderHitRecord record{this, collider, hit.point, hit.normal, hit.direction, hit.length};
        MessageData data;
        data.SetScriptParameter(converter != nullptr ? converter(record) : nullptr);
        data.data = (uint64_t)(uintptr_t)&record;
        SendMessageAny(kControllerColliderHit, data);
        // A handler disabled the controller: the move ends here, the transform where it was.
        if (m_Controller == nullptr)
        {
            SetImmediateDestroyForbidden(forbidden);
            return flags;
        }
    }
    SetImmediateDestroyForbidden(forbidden);

    // Landing ends a fall. Without this the speed would go on growing while the character stands,
    // and a step off a ledge would start at that speed. A rising speed is left alone.
    if ((flags & kCollidedBelow) != 0 && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    // Read after the messages, so a move that a handler made counts in what is written back.
    const physkit::ExtendedVec3 reached = m_Controller->GetFilteredPosition();
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return flags;
    // The write-back must not come back to the controller as a move by hand.
    MessageRegistry* registry = GetMessageRegistry();
    if (registry != nullptr)
        registry->SetMessageCallbackEnabled(kClassCharacterController, kTransformChanged.messageID, false);
    // Places the transform so that m_Center lands on the position reached. If the message came
    // through, TransformChanged would zero the vertical speed after each move and a fall would
    // never gather pace.
    transform->SetWorldPositionOfLocalPoint(Vector3f((float)reached.x, (float)reached.y, (float)reached.z), m_Center);
    // With the manager's collider transform messages off, the callback stays off, so a move does
    // not undo that setting.
    if (registry != nullptr && (physicsManager == nullptr || physicsManager->GetColliderTransformMessages()))
        registry->SetMessageCallbackEnabled(kClassCharacterController, kTransformChanged.messageID, true);
    return flags;
}

// With a time step of 0.02 and gravity -9.81 the first step brings the speed to -0.1962. For a
// weight of 0.25 and an animated rise of 0.1, y becomes 0.02 * -0.1962 * 0.25 + 0.1 * 0.75 =
// 0.074.
void CharacterController::ApplyRootMotion(RootMotionData& motion)
{
    if (!GetEnabled())
        return;
    const float deltaTime = GetTimeManager().GetDeltaTime();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const float gravity = manager != nullptr ? manager->GetGravity().y : 0.0f;
    // The speed takes the full gravity whatever the weight; the weight only sets its share in this
    // step's displacement.
    m_VerticalSpeed += deltaTime * gravity;
    const float weight = std::clamp(motion.gravityWeight, 0.0f, 1.0f);
    Vector3f displacement = motion.deltaPosition;
    displacement.y = deltaTime * m_VerticalSpeed * weight + motion.deltaPosition.y * (1.0f - weight);
    Move(displacement);
    // The rotation needs no sweep, as the capsule stays upright.
    if (Transform* transform = TransformOf(*this))
        transform->SetWorldRotation(motion.targetRotation);
    // Left untouched when the component is disabled, so the sender can tell the two cases apart.
    motion.didApply = true;
}

// ---- Class --------------------------------------------------------------------------------------
namespace
{
void OnAnimatorMoveBuiltin(Object* receiver, int, MessageData& data)
{
    // The cast holds because InitializeClass registers this handler for the CharacterController
    // class. A message without motion data is ignored.
    if (auto* motion = data.GetData<RootMotionData*>())
        static_cast<CharacterController*>(receiver)->ApplyRootMotion(*motion);
}
} // namespace

void CharacterController::InitializeClass()
{
    RegisterMessageHandler(kClassCharacterController, kAnimatorMoveBuiltin, OnAnimatorMoveBuiltin,
                           kMessageParameterAnimatorMove);
}

ORMEL_IMPLEMENT_CLASS(CharacterController, CharacterController::InitializeClass, nullptr, nullptr);
