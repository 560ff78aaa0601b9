/*
 * Couples a game object's body component to its actor in the physics kit. The stored settings are
 * the lasting copy: they are cleaned on load, go into the actor's description when it is created,
 * and are passed on by the setters while it lives. The actor sits in the dynamics scene while the
 * game object is active and in the inactive scene otherwise, so activation and deactivation are
 * moves between scenes. Scripted motion passes a size check before it reaches the kit. Transform
 * changes and animator root motion arrive as messages, and m_TransformDriven records whether the
 * transform last placed a kinematic body.
 */
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
const TransferMetaFlags kConstraintsMetaFlags = 0x400001;
// Also the floor for stored masses of zero or less, so the kit is never handed one of those from
// loaded data.
const float kMinimumMass = 0.0000001f;

// A stored value that is not a finite number reads as the new body's.
void KeepFinite(float& value, float fallback)
{
    // Catches NaN as well as both infinities. Finite values pass untouched, even negative ones, so
    // range limits have to be applied afterwards.
    if (!std::isfinite(value))
        value = fallback;
}

// Past this a force, impulse, velocity or torque is no motion a game asks for, and the kit
// would carry the body out of its world in a step or two and stop simulating it (the body
// then stays frozen while it still reports its velocity).
const float kLargestMotionValue = 1e10f;

bool IsUsableMotionValue(float value)
{
    // NaN and infinity fail the first test. The limit itself is still accepted: 1e10 passes and
    // 2e10 does not, with either sign.
    return std::isfinite(value) && std::fabs(value) <= kLargestMotionValue;
}

// False, with an error naming the body, for a value the kit must not take.
bool AcceptMotion(const Rigidbody& body, const char* what, const Vector3f& value)
{
    // Each component is tested by itself, not the length, so one bad axis rejects the whole
    // vector.
    if (IsUsableMotionValue(value.x) && IsUsableMotionValue(value.y) && IsUsableMotionValue(value.z))
        return true;
    Ormel::GameObject* gameObject = body.GetGameObject();
    std::string text = FormatString("Rigidbody of '%s': %s (%g, %g, %g) is not finite or larger than %g; it is ignored.",
                                    gameObject != nullptr ? gameObject->GetName() : "", what, value.x, value.y,
                                    value.z, kLargestMotionValue);
    // The instance ID ties the log entry to this body, which helps when several game objects share
    // a name or when there is no game object and the name is empty.
    ReportLogMessage(text.c_str(), 0, __FILE__, __LINE__, kLogModeError, body.GetInstanceID(), 0);
    return false;
}

// The kit drops a body whose box, swept over one step, spans more than about 1e6 (the body then
// stays frozen while it still reports its velocity). A tenth of that per step is the most a
// body is handed, which leaves room for the body's own size and for what gravity and contacts
// add in the step.
const float kLargestStepTravel = 1e5f;

// The kit's step: the time manager's fixed step (the physics default without one).
float KitStepSeconds()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

// The speed the body has after the value is applied in the mode; an upper bound (the old and
// the new velocity's lengths added), so the direction a relative force turns to does not matter.
float SpeedAfter(const physkit::Actor& actor, const Vector3f& value, int mode, bool replacesVelocity)
{
    // Only the length counts here, so the same bound serves world-space and body-space forces.
    const float change = Magnitude(value);
    if (replacesVelocity)
        return change;
    const float mass = actor.GetMass();
    // A mass of zero gives an inverse of 0, which avoids the division and makes forces and
    // impulses count as adding no speed.
    const float inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    const float step = KitStepSeconds();
    float added = 0.0f;
    switch (mode)
    {
    // A force acts for one step and is divided by the mass: 100 on a mass of 2 with a step of 0.02
    // adds 100 × 0.5 × 0.02 = 1. As an impulse the same 100 would add 50, and as a velocity change
    // 100.
    case physkit::kForce:
        added = change * inverseMass * step;
        break;
    case physkit::kImpulse:
    case physkit::kSmoothImpulse:
        added = change * inverseMass;
        break;
    case physkit::kVelocityChange:
    case physkit::kSmoothVelocityChange:
        added = change;
        break;
    case physkit::kAcceleration:
        added = change * step;
        break;
    // An unknown mode adds nothing, so only the speed the body already has is judged.
    default:
        break;
    }
    return Magnitude(FromKit(actor.GetLinearVelocity())) + added;
}

// AcceptMotion, and then false, with the same error, for a linear value that would carry the
// body farther in a step than the kit keeps simulating.
bool AcceptLinearMotion(const Rigidbody& body, const physkit::Actor& actor, const char* what, const Vector3f& value,
                        int mode, bool replacesVelocity = false)
{
    // The plain check comes first, so the travel below is computed from finite components only.
    if (!AcceptMotion(body, what, value))
        return false;
    // Speed times step gives the distance. With a step of 0.02 the limit of 1e5 is reached at a
    // speed of 5e6, so a velocity of 1e7 passes the check above and is still refused here, for 2e5
    // in one step.
    const float travel = SpeedAfter(actor, value, mode, replacesVelocity) * KitStepSeconds();
    if (travel <= kLargestStepTravel)
        return true;
    Ormel::GameObject* gameObject = body.GetGameObject();
    std::string text = FormatString("Rigidbody of '%s': %s (%g, %g, %g) is not finite or larger than the body can take "
                                    "(it would move %g in a step, the most is %g); it is ignored.",
                                    gameObject != nullptr ? gameObject->GetName() : "", what, value.x, value.y,
                                    value.z, travel, kLargestStepTravel);
    ReportLogMessage(text.c_str(), 0, __FILE__, __LINE__, kLogModeError, body.GetInstanceID(), 0);
    return false;
}

// The result can be null, so callers test it before use.
physkit::Scene* SceneFor(bool mainScene)
{
    return mainScene ? GetDynamicsScene() : GetInactiveScene();
}
} // namespace

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Actor(nullptr), m_Mass(1.0f), m_Drag(0.0f), m_AngularDrag(0.05f),
      m_InMainScene(false), m_AutomaticMassDistribution(true), m_UseGravity(true), m_IsKinematic(false),
      m_Constraints(0), m_CollisionDetection(kDiscrete), m_AppliedCollisionDetection(kDiscrete),
      m_Interpolate(kNoInterpolation), m_TransformDriven(0), m_InterpolationNode(nullptr)
{
    m_OrderingLink.owner = this;
}

Rigidbody::~Rigidbody()
{
    // Done here as well as in ReleaseActor, because that method returns at once when there is no
    // actor and would leave the link in place.
    m_OrderingLink.Unlink();
    // Passes false because the colliders must not be built again on behalf of a body that is going
    // away.
    ReleaseActor(false);
}

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", kHiddenSettingMetaFlags);
    transfer.Transfer(m_Drag, "m_Drag", kHiddenSettingMetaFlags);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", kHiddenSettingMetaFlags);
    transfer.Transfer(m_UseGravity, "m_UseGravity", kHiddenSettingMetaFlags);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // Follows a run of small fields, so the constraints after it start on an aligned position. The
    // order of the transfers is part of the stored layout.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", kConstraintsMetaFlags);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    // Only reading can bring in bad values, so writing leaves the fields as they are.
    if constexpr (TransferFunction::kIsReading)
        SanitizeStoredValues();
}
ORMEL_IMPLEMENT_TRANSFER(Rigidbody)

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    SanitizeStoredValues();
}

// Works on the stored fields alone and does not touch a live actor; AfterLoad hands the cleaned
// values on. A mass of NaN becomes 1, while a mass of -5 is finite and so is raised to the
// minimum.
void Rigidbody::SanitizeStoredValues()
{
    KeepFinite(m_Mass, 1.0f);
    if (!(m_Mass >= kMinimumMass))
        m_Mass = kMinimumMass;
    // The kit takes drags that are finite and not negative only.
    KeepFinite(m_Drag, 0.0f);
    KeepFinite(m_AngularDrag, 0.05f);
    // Runs after the finite check, since std::max would not dependably remove a NaN.
    m_Drag = std::max(m_Drag, 0.0f);
    m_AngularDrag = std::max(m_AngularDrag, 0.0f);
    // Drops bits that are not freezes. CreateActor joins this value with the other body flags, so
    // a stray bit would switch on something else in the kit.
    m_Constraints &= kFreezeFlags;
    if (m_Interpolate > kExtrapolate)
        m_Interpolate = kNoInterpolation;
}

void Rigidbody::Reset()
{
    Super::Reset();
    // With an actor the setters are used, so the kit follows each default. Without one, writing
    // the fields is enough, because CreateActor reads them later.
    if (m_Actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        m_TransformDriven = 0;
        SetUseGravity(true);
        SetCollisionDetectionMode(kDiscrete);
    }
    else
    {
        m_Mass = 1.0f;
        m_AngularDrag = 0.05f;
        m_Drag = 0.0f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_TransformDriven = 0;
        m_UseGravity = true;
        // Both fields change together: no shapes on an actor exist here that were built for
        // another mode.
        m_CollisionDetection = m_AppliedCollisionDetection = kDiscrete;
    }
    m_Interpolate = kNoInterpolation;
    // With interpolation now off, this deletes any node that is still there.
    UpdateInterpolationNode();
}

// ---- Life of the actor ------------------------------------------------------------------------
void Rigidbody::CreateActor(bool active)
{
    physkit::Scene* scene = SceneFor(active);
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    // An actor already in the right scene is kept, and none of its values are refreshed. That is
    // why AfterLoad passes the settings on itself.
    if (m_Actor != nullptr && m_InMainScene == active)
        return;

    physkit::BodyDesc body;
    body.massSpaceInertia = physkit::Vec3{1.0f, 1.0f, 1.0f};
    body.wakeUpCounter = kEngineWakeCounter;
    body.maxAngularVelocity = -1.0f;
    body.sleepLinearVelocity = -1.0f;
    body.sleepAngularVelocity = -1.0f;
    body.sleepEnergyThreshold = -1.0f;
    body.continuousMotionThreshold = 0.0f;
    body.sleepDamping = 0.0f;
    body.contactReportThreshold = FLT_MAX;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    body.solverIterationCount = (uint32_t)(manager != nullptr ? manager->GetSolverIterationCount() : 6);
    // The kit's gravity flag is a negative one, so it is raised when gravity is off. The freeze
    // bits have the same values as the kit's body flags and go in unconverted.
    body.flags = physkit::kBodyFlagsDefault | (m_UseGravity ? 0u : (uint32_t)physkit::kBodyFlagDisableGravity) |
                 (m_IsKinematic ? (uint32_t)physkit::kBodyFlagKinematic : 0u) | (uint32_t)(m_Constraints & kFreezeFlags);
    body.mass = m_Mass;
    body.linearDamping = m_Drag;
    body.angularDamping = m_AngularDrag;

    physkit::Pose pose;
    if (m_Actor != nullptr)
    {
        // Moving between the scenes: the body goes as it is, velocities and sleep included.
        m_Actor->SaveBodyToDesc(body);
        // The pose must be read before ReleaseActor destroys the old actor. A first actor keeps
        // the default pose until SetPoseFromTransform places it.
        pose = m_Actor->GetGlobalPose();
        ReleaseActor(true);
    }
    physkit::ActorDesc actor;
    actor.globalPose = pose;
    actor.body = &body;
    // Density stays 0 because the mass comes from the body description.
    actor.density = 0.0f;
    actor.userData = this;
    m_Actor = scene->CreateActor(actor);
    // Written only after the old actor is gone, since ReleaseActor uses this flag to find the
    // scene that actor belongs to.
    m_InMainScene = active;
    // The report group is kept on the actor, so a new one needs it worked out again from the
    // messages the game object supports.
    if (m_Actor != nullptr && active)
        if (Ormel::GameObject* gameObject = GetGameObject())
            SupportedMessagesChanged(gameObject->GetSupportedMessages());
    UpdateInterpolationNode();
}

void Rigidbody::CollectColliders(dynamic_array<Collider*>& colliders) const
{
    colliders.clear();
    // Without an actor the loop never runs and the list stays empty. Shapes that carry no collider
    // are passed over.
    for (int i = 0; m_Actor != nullptr && i < m_Actor->GetShapeCount(); ++i)
        if (auto* collider = static_cast<Collider*>(m_Actor->GetShape(i)->userData))
            colliders.push_back(collider);
}

void Rigidbody::ReleaseActor(bool recreateColliders)
{
    if (m_Actor == nullptr)
        return;
    // The colliders give their shapes up first and, when asked, are made again on the next
    // body up or as static shapes.
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    // The list is taken first because Cleanup makes the colliders give up their shapes, after
    // which the actor could no longer lead to them.
    CollectColliders(colliders);
    for (Collider* collider : colliders)
        collider->Cleanup();
    physkit::Scene* scene = SceneFor(m_InMainScene);
    if (GetPhysicsSDK() != nullptr && scene != nullptr)
    {
        // Joints on the actor go with it, and their components learn it before it happens.
        Ormel::Joint::ReleaseKitJointsOf(*m_Actor);
        scene->ReleaseActor(*m_Actor);
    }
    // Cleared before the colliders are built again, so code they reach through this body does not
    // find the released actor.
    m_Actor = nullptr;
    if (recreateColliders)
        for (Collider* collider : colliders)
        {
            // Colliders that are disabled or on an inactive game object stay without a shape.
            // Passing this body to Create tells the collider which body to ignore.
            Ormel::GameObject* gameObject = collider->GetGameObject();
            if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && collider->GetEnabled())
                collider->Create(this);
        }
    delete m_InterpolationNode;
    m_InterpolationNode = nullptr;
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_OrderingLink.Unlink();
}

void Rigidbody::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    Ormel::GameObject* gameObject = GetGameObject();
    bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    CreateActor(active);
    // A load from disk fills the fields before the actor is described, so it has them already. In
    // the other cases the actor may be older than the values, and CreateActor may have kept it, so
    // they are applied one by one.
    if ((mode & kAfterLoadFromDisk) == 0 && m_Actor != nullptr)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        m_Actor->SetLinearDamping(m_Drag);
        m_Actor->SetAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    // CreateActor returns early for an actor it keeps, so a changed interpolation setting takes
    // effect only through this call.
    UpdateInterpolationNode();
    if (active)
        SetPoseFromTransform();
    // The flag has a meaning only for kinematic bodies, so a dynamic body must not keep an old
    // one.
    if (m_Actor != nullptr && !m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic))
        m_TransformDriven = 0;
    if ((mode & kAfterLoadActivate) != 0)
        if (Transform* transform = TransformOf(*this))
        {
            MessageData data;
            // Sent after the actor exists and has its pose, so that whatever reacts in the
            // hierarchy finds the body in place.
            transform->SendMessageToHierarchy(kForceRecreateCollider, data);
        }
    UpdateDepth();
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Otherwise the actor moves to the inactive scene and keeps its velocities and sleep state.
    // When the whole game object is being destroyed the move would be wasted, as the destructor
    // releases the actor.
    if (operation != kWillDestroyGameObjectDeactivate)
        CreateActor(false);
    m_OrderingLink.Unlink();
}

void Rigidbody::SetPoseFromTransform()
{
    Transform* transform = TransformOf(*this);
    if (m_Actor == nullptr || transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetWorldPositionAndRotation(position, rotation);
    physkit::Pose pose{ToKit(rotation), ToKit(position)};
    m_Actor->SetGlobalPose(pose);
    if (m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic))
    {
        // A kinematic body gets the same pose as its move target too, so that an earlier target
        // does not draw it away from the transform in the next step.
        m_Actor->MoveGlobalPose(pose);
        m_TransformDriven = 1;
    }
}

void Rigidbody::UpdateInterpolationNode()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // All four conditions are tested afresh on each call, so this can be called after any change
    // to one of them. Repeated calls neither add a second node nor restart the one that exists.
    bool wanted = m_Interpolate != kNoInterpolation && m_InMainScene && m_Actor != nullptr && manager != nullptr;
    if (!wanted)
    {
        delete m_InterpolationNode;
        m_InterpolationNode = nullptr;
        return;
    }
    if (m_InterpolationNode != nullptr)
        return;
    // Starts teleported: the frame it begins in leaves the body where it is.
    m_InterpolationNode = new InterpolationNode();
    m_InterpolationNode->body = this;
    manager->GetInterpolationList().PushBack(*m_InterpolationNode);
}

void Rigidbody::UpdateDepth()
{
    // Unlinking first lets one call serve both cases: a body that no longer qualifies drops out,
    // and one that does moves to the place for its present depth.
    m_OrderingLink.Unlink();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Transform* transform = TransformOf(*this);
    if (m_InMainScene && m_Actor != nullptr && manager != nullptr && transform != nullptr)
        manager->SetRigidbodyDepth(transform->GetDepth(), m_OrderingLink);
}

void Rigidbody::SupportedMessagesChanged(uint32_t mask)
{
    Super::SupportedMessagesChanged(mask);
    if (m_Actor == nullptr)
        return;
    // The actor group chooses the contact reports: every touch, start and end, or none.
    uint16_t group = (mask & kSupportsCollisionStay) ? 2 : ((mask & kSupportsCollisionEnterExit) ? 1 : 0);
    // Stay reports take priority: a mask with both kinds of message gives group 2, one with enter
    // and exit only gives 1, and neither gives 0.
    m_Actor->SetGroup(group);
}

// ---- Properties -------------------------------------------------------------------------------
void Rigidbody::WakeActor()
{
    if (m_Actor != nullptr)
        m_Actor->WakeUp(kEngineWakeCounter);
}

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    if (m_Actor == nullptr)
        return;
    // Only in the main scene is the mass spread over the shapes; an inactive body just takes the
    // number.
    if (m_InMainScene)
        UpdateMassDistribution();
    else
        m_Actor->SetMass(mass);
}

void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr || !m_AutomaticMassDistribution)
        return;
    bool solidShape = false;
    // Looks for one shape that may carry mass and stops at the first. Triggers and ray colliders
    // do not count, while a non-trigger shape with no collider behind it does.
    for (int i = 0; i < m_Actor->GetShapeCount() && !solidShape; ++i)
    {
        physkit::Shape* shape = m_Actor->GetShape(i);
        auto* owner = static_cast<Collider*>(shape->userData);
        solidShape = !shape->GetFlag(physkit::kShapeFlagTrigger) &&
                     !(owner != nullptr && owner->GetClassID() == kClassRaycastCollider);
    }
    if (solidShape)
    {
        // The density of 0 leaves the total mass to decide, and the kit derives the centre of mass
        // and inertia from the shapes.
        m_Actor->UpdateMassFromShapes(0.0f, m_Mass);
        return;
    }
    // With no solid shape there is nothing to derive from, so the body gets its mass at the
    // actor's origin and an inertia of 1 on each axis.
    m_Actor->SetMass(m_Mass);
    m_Actor->SetCMassOffsetLocalPosition(physkit::Vec3{0.0f, 0.0f, 0.0f});
    m_Actor->SetMassSpaceInertiaTensor(physkit::Vec3{1.0f, 1.0f, 1.0f});
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->SetLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->SetAngularDamping(drag);
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    if (m_Actor == nullptr)
        return;
    if (use)
    {
        m_Actor->ClearBodyFlag(physkit::kBodyFlagDisableGravity);
        // A sleeping body would otherwise stay hanging where it is until something else woke it.
        // Switching gravity off needs no wake-up.
        WakeActor();
    }
    else
        m_Actor->RaiseBodyFlag(physkit::kBodyFlagDisableGravity);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr)
        return;
    if (kinematic)
        m_Actor->RaiseBodyFlag(physkit::kBodyFlagKinematic);
    else
        m_Actor->ClearBodyFlag(physkit::kBodyFlagKinematic);
    UpdateInterpolationNode();
    // Cleared on each change of mode; the next transform change of a kinematic body sets it again.
    m_TransformDriven = 0;
}

void Rigidbody::SetConstraints(int32_t bits)
{
    if (m_Actor != nullptr)
    {
        // A freeze that ends lets the body move again at once.
        int32_t current = 0;
        // Walks the six freeze bits 2, 4, 8, 16, 32 and 64 as the actor holds them now.
        for (int32_t flag = 2; flag <= 64; flag <<= 1)
            if (m_Actor->ReadBodyFlag((uint32_t)flag))
                current |= flag;
        // Bits set now but absent from the request are freezes that end. From 6 to 4, 6 & ~4 = 2
        // and the body wakes; from 6 to 14 the result is 0 and a sleeping body sleeps on.
        if ((current & ~bits) != 0)
            WakeActor();
        // All freezes are cleared before the wanted ones are raised, because raising alone could
        // not take one away.
        m_Actor->ClearBodyFlag(kFreezeFlags);
        m_Actor->RaiseBodyFlag((uint32_t)(bits & kFreezeFlags));
    }
    m_Constraints = bits & kFreezeFlags;
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    int32_t bits = m_Constraints;
    if (m_Actor != nullptr)
    {
        // The live flags replace the stored ones as the starting point, so position freezes on the
        // actor survive the change.
        bits = 0;
        for (int32_t flag = 2; flag <= 64; flag <<= 1)
            if (m_Actor->ReadBodyFlag((uint32_t)flag))
                bits |= flag;
    }
    bits = freeze ? (bits | kFreezeRotationFlags) : (bits & ~kFreezeRotationFlags);
    SetConstraints(bits);
}

void Rigidbody::SetCollisionDetectionMode(int32_t mode)
{
    // Compared with the applied mode, not the stored one. Loading writes the stored field directly
    // and AfterLoad then passes that same field in, so a test against it would always return
    // before the shapes were rebuilt.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    // The shapes on the actor are built anew: their skeletons and flags follow the mode.
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    // Collected up front, because ReCreate changes the actor's shapes while the loop runs.
    CollectColliders(colliders);
    for (Collider* collider : colliders)
        collider->ReCreate();
}

void Rigidbody::SetInterpolation(int mode)
{
    // The range is tested on the int before it is narrowed. A value of 257 cast first would wrap
    // to 1 and pass; here it becomes no interpolation, as -1 does.
    m_Interpolate = (uint8_t)(mode >= kNoInterpolation && mode <= kExtrapolate ? mode : kNoInterpolation);
    UpdateInterpolationNode();
}

void Rigidbody::SetCenterOfMass(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    m_Actor->SetCMassOffsetLocalPosition(ToKit(position));
    // From now on UpdateMassDistribution returns early, so a centre set by hand is not worked out
    // anew from the shapes.
    m_AutomaticMassDistribution = false;
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetCMassLocalPose().position) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // The mode of 0 is not looked at: with the last argument true, the new speed alone is judged,
    // without adding the present one.
    if (m_Actor != nullptr && AcceptLinearMotion(*this, *m_Actor, "the velocity", velocity, 0, true))
        m_Actor->SetLinearVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr && AcceptMotion(*this, "the angular velocity", velocity))
        m_Actor->SetAngularVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetGlobalPosition()) : Vector3f(0.0f, 0.0f, 0.0f);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->GetGlobalOrientation()) : Quaternionf::identity();
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic))
    {
        m_Actor->SetGlobalPosition(ToKit(position));
        // The move target is set along with the position, so a kinematic body stays at the new
        // place and does not head for an earlier target.
        m_Actor->MoveGlobalPosition(ToKit(position));
        // The position now comes from the caller and no longer from the transform.
        m_TransformDriven = 0;
        return;
    }
    // Marks a jump, so that interpolation does not spread it over frames as if it were motion.
    if (m_InterpolationNode != nullptr)
        m_InterpolationNode->teleported = 1;
    m_Actor->SetGlobalPosition(ToKit(position));
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic))
    {
        m_Actor->SetGlobalOrientation(ToKit(rotation));
        m_Actor->MoveGlobalOrientation(ToKit(rotation));
        m_TransformDriven = 0;
        return;
    }
    if (m_InterpolationNode != nullptr)
        m_InterpolationNode->teleported = 1;
    m_Actor->SetGlobalOrientation(ToKit(rotation));
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic))
    {
        // Unlike SetPosition, only the target is given: the kit carries the body there during its
        // step. A dynamic body is placed directly, without being marked as teleported.
        m_Actor->MoveGlobalPosition(ToKit(position));
        m_TransformDriven = 0;
    }
    else
        m_Actor->SetGlobalPosition(ToKit(position));
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic))
    {
        m_Actor->MoveGlobalOrientation(ToKit(rotation));
        m_TransformDriven = 0;
    }
    else
        m_Actor->SetGlobalOrientation(ToKit(rotation));
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->IsSleeping();
}

void Rigidbody::WakeUp()
{
    WakeActor();
}

void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->PutToSleep();
}

// ---- Forces -----------------------------------------------------------------------------------
void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // Kinematic bodies are skipped before the size check, so a force on one is dropped without
    // logging an error.
    if (m_Actor != nullptr && !m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic) &&
        AcceptLinearMotion(*this, *m_Actor, "the force", force, mode))
        m_Actor->AddForce(ToKit(force), (physkit::ForceMode)mode, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr && !m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic) &&
        AcceptLinearMotion(*this, *m_Actor, "the force", force, mode))
        m_Actor->AddLocalForce(ToKit(force), (physkit::ForceMode)mode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic) && AcceptMotion(*this, "the torque", torque))
        m_Actor->AddTorque(ToKit(torque), (physkit::ForceMode)mode, true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic) && AcceptMotion(*this, "the torque", torque))
        m_Actor->AddLocalTorque(ToKit(torque), (physkit::ForceMode)mode, true);
}

void Rigidbody::ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& squaredDistance) const
{
    // The outputs are written first, so a body without an actor returns the origin and a distance
    // of 0, not leftover values.
    closest = Vector3f(0.0f, 0.0f, 0.0f);
    squaredDistance = 0.0f;
    if (m_Actor == nullptr)
        return;
    if (m_Actor->GetShapeCount() == 0)
    {
        // With no shapes the centre of mass stands in for the bounds.
        closest = FromKit(m_Actor->GetCMassGlobalPosition());
        squaredDistance = SqrMagnitude(closest - point);
        return;
    }
    squaredDistance = FLT_MAX;
    for (int i = 0; i < m_Actor->GetShapeCount(); ++i)
    {
        physkit::Bounds bounds = m_Actor->GetShape(i)->GetWorldBounds();
        // Clamping each axis gives the nearest point of the box. For a box from 0 to 1 on each
        // axis and the point (3, 0.5, 0.5) it is (1, 0.5, 0.5), at a squared distance of 4. A
        // point inside is its own nearest point, at 0.
        Vector3f candidate(std::clamp(point.x, bounds.min.x, bounds.max.x), std::clamp(point.y, bounds.min.y, bounds.max.y),
                           std::clamp(point.z, bounds.min.z, bounds.max.z));
        float distance = SqrMagnitude(candidate - point);
        // Ties keep the earlier shape.
        if (distance < squaredDistance)
        {
            squaredDistance = distance;
            closest = candidate;
        }
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
    // Force, radius and lift are three separate numbers, packed in a vector only so that one check
    // covers them.
    if (m_Actor == nullptr || !AcceptMotion(*this, "the explosion's force, radius and lift", Vector3f(force, radius, upwardsModifier)) ||
        !AcceptMotion(*this, "the explosion's position", position))
        return;
    Vector3f closest;
    float squaredDistance;
    ClosestPointOnBounds(position, closest, squaredDistance);
    // The push is aimed from a point below the explosion, which tilts it upwards. With a modifier
    // of 3, an explosion at height 0 pushes as if from -3.
    Vector3f lowered(position.x, position.y - upwardsModifier, position.z);
    if (upwardsModifier != 0.0f)
    {
        // The distance to the lowered point is dropped on purpose: the falloff below still uses
        // the distance to the real explosion.
        float unused;
        ClosestPointOnBounds(lowered, closest, unused);
    }
    // Falls off in a straight line to 0 at the radius. A distance of 4 with a radius of 10 gives
    // 0.6, so a force of 500 becomes 300. A radius of zero or less turns the falloff off, and the
    // full force applies at any distance.
    float falloff = radius > 0.00001f ? 1.0f - std::clamp(std::sqrt(squaredDistance) / radius, 0.0f, 1.0f) : 1.0f;
    float strength = force * falloff;
    Vector3f direction = closest - lowered;
    float length = Magnitude(direction);
    // When the lowered point lies inside the bounds, the nearest point is that point itself and
    // there is no direction to normalise, so the push goes straight up.
    direction = length > 0.00001f ? direction / length : Vector3f(0.0f, 1.0f, 0.0f);
    if (!m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic) &&
        AcceptLinearMotion(*this, *m_Actor, "the explosion's force", direction * strength, mode))
        m_Actor->AddForceAtPosition(ToKit(direction * strength), ToKit(closest), (physkit::ForceMode)mode, true);
}

// ---- Messages ---------------------------------------------------------------------------------
void Rigidbody::TransformChanged(int mask)
{
    if (m_Actor == nullptr)
        return;
    bool kinematic = m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // During write-back and interpolation an awake body is the source of the change.
    if (manager != nullptr && !manager->GetColliderTransformMessages() && !kinematic && !m_Actor->IsSleeping())
        return;
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    // Bits 1 and 2 together, or bit 8 alone, mean the whole pose. Otherwise 2 means rotation only
    // and 1 position only, so a mask of 4 leaves the body alone. At most one of the three flags
    // ends up true.
    bool pose = (mask & 3) == 3 || (mask & 8) != 0;
    bool rotation = !pose && (mask & 2) != 0;
    bool position = !pose && !rotation && (mask & 1) != 0;
    if (!pose && !rotation && !position)
        return;
    Vector3f worldPosition;
    Quaternionf worldRotation;
    transform->GetWorldPositionAndRotation(worldPosition, worldRotation);
    physkit::Pose target{ToKit(worldRotation), ToKit(worldPosition)};
    if (kinematic)
    {
        // With bit 16 set the body is not placed at once; it only receives the move target below
        // and is carried there by the kit's step.
        if ((mask & 16) == 0)
        {
            if (pose)
                m_Actor->SetGlobalPose(target);
            else if (rotation)
                m_Actor->SetGlobalOrientation(target.rotation);
            else
                m_Actor->SetGlobalPosition(target.position);
        }
        if (pose)
            m_Actor->MoveGlobalPose(target);
        else if (rotation)
            m_Actor->MoveGlobalOrientation(target.rotation);
        else
            m_Actor->MoveGlobalPosition(target.position);
        // Tells the rest of the class that the transform, not a direct call, gave this body its
        // place.
        m_TransformDriven = 1;
        return;
    }
    if (pose)
        m_Actor->SetGlobalPose(target);
    else if (rotation)
        m_Actor->SetGlobalOrientation(target.rotation);
    else
        m_Actor->SetGlobalPosition(target.position);
    // A dynamic body moved through its transform has jumped, so interpolation must not blend from
    // the old place.
    if (m_InterpolationNode != nullptr)
        m_InterpolationNode->teleported = 1;
}

void Rigidbody::ApplyRootMotion(AnimatorMoveRecord& record)
{
    // The record is shared, and didApply makes sure that its motion is used once only.
    if (m_Actor == nullptr || record.didApply)
        return;
    if (m_Actor->ReadBodyFlag(physkit::kBodyFlagKinematic))
    {
        // Goes through SetPosition and SetRotation, so the move target follows as well and the
        // body counts as no longer driven by its transform.
        SetPosition(FromKit(m_Actor->GetGlobalPosition()) + record.deltaPosition);
        SetRotation(record.targetRotation);
        record.didApply = true;
        return;
    }
    Quaternionf rotation = FromKit(m_Actor->GetGlobalOrientation());
    // The conjugate equals the inverse only for a unit quaternion, which an orientation is.
    Quaternionf inverse = Conjugate(rotation);
    Vector3f velocity = FromKit(m_Actor->GetLinearVelocity());
    // Turns the frame's movement into a speed: 0.1 units in a frame of 0.02 seconds gives 5 units
    // per second.
    Vector3f wanted = record.deltaPosition * GetTimeManager().GetInvDeltaTime();
    float gravityWeight = record.gravityWeight;
    if (!m_Actor->ReadBodyFlag(physkit::kBodyFlagDisableGravity))
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            m_Actor->AddForce(ToKit(manager->GetGravity() * (gravityWeight - 1.0f)), physkit::kForce, true);
    Vector3f local = RotateVectorByQuat(inverse, wanted);
    // Blends the vertical speed along the body's own up axis. A weight of 1 keeps the body's speed
    // and 0 takes the animation's; with 0.25, an own speed of -4 and a wanted 2, the result is -1
    // + 1.5 = 0.5. The other two axes follow the animation entirely.
    local.y = gravityWeight * RotateVectorByQuat(inverse, velocity).y + (1.0f - gravityWeight) * local.y;
    m_Actor->SetLinearVelocity(ToKit(RotateVectorByQuat(rotation, local)));
    MoveRotation(record.targetRotation);
    record.didApply = true;
}

namespace
{
void OnRigidbodyTransformChanged(Object* receiver, int, MessageData& data)
{
    // The cast holds because InitializeClass registers this handler for the Rigidbody class. The
    // message's integer is the change mask.
    static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetData<int32_t>());
}

void OnRigidbodyAnimatorMove(Object* receiver, int, MessageData& data)
{
    // A message without a record is ignored.
    if (auto* record = data.GetData<AnimatorMoveRecord*>())
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*record);
}
} // namespace

void Rigidbody::InitializeClass()
{
    // The parameter kind given here has to match the type that the handler reads from the message
    // data: an integer for this one, a record pointer for the next.
    RegisterMessageHandler(kClassRigidbody, kTransformChanged, OnRigidbodyTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassRigidbody, kAnimatorMoveBuiltin, OnRigidbodyAnimatorMove,
                           kMessageParameterAnimatorMove);
}

ORMEL_IMPLEMENT_CLASS(Rigidbody, Rigidbody::InitializeClass, nullptr, nullptr);
