/*
 * Holds what the joint kinds share: the stored anchors, axis and break limits, the kit joint
 * pointer, and the steps that build it. A derived Create fills its own descriptor, passes it to
 * FinalizeCreate for limits, actors and frames, then to CreateOrLoad, which loads it into the kept
 * kit joint or makes a new one. A null m_Joint means there is no kit joint, and Cleanup is the one
 * place that releases it and clears the pointer. Each descriptor has two slots, and ownSlot tells
 * which one is the own body's.
 */
#include "Runtime/Physics/Joint.h"

#include <cfloat>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
// Compared with a squared length, so an axis shorter than about 0.0032 counts as zero and (1, 0,
// 0) takes its place.
const float kMinimumAxisSquared = 0.00001f;
} // namespace

namespace Ormel
{
Joint::Joint(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Joint(nullptr), m_AutoConfigureConnectedAnchor(true), m_Anchor(0.0f, 0.0f, 0.0f),
      m_ConnectedAnchor(0.0f, 0.0f, 0.0f), m_Axis(1.0f, 0.0f, 0.0f), m_FramesComputed(false),
      m_BreakForce(INFINITY), m_BreakTorque(INFINITY), m_EnableCollision(false)
{
}

Joint::~Joint()
{
    // The kit joint's userData points to this object, so it may not outlive it.
    Cleanup();
}

template <class TransferFunction>
void Joint::TransferHead(TransferFunction& transfer, StoredHead head)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kHiddenSettingMetaFlags);
    // Stops after the reference for joints that store nothing else of the head. Of the other
    // kinds, only the full head carries the axis.
    if (head == kStoredHeadConnectedBodyOnly)
        return;
    transfer.Transfer(m_Anchor, "m_Anchor", kHiddenSettingMetaFlags | kVectorLikeFlag);
    if (head == kStoredHeadFull)
        transfer.Transfer(m_Axis, "m_Axis", kHiddenSettingMetaFlags | kVectorLikeFlag);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", kHiddenSettingMetaFlags);
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kHiddenSettingMetaFlags | kVectorLikeFlag);
}

template <class TransferFunction>
void Joint::TransferTail(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
}

// The two templates are defined in this file but called from the Transfer of derived classes
// elsewhere, so they are instantiated here for each transfer type. A new transfer type needs a
// line below, or those classes fail to link.
#define ORMEL_JOINT_TRANSFER_PARTS(TransferFunction)                  \
    template void Joint::TransferHead(TransferFunction&, StoredHead); \
    template void Joint::TransferTail(TransferFunction&);
ORMEL_JOINT_TRANSFER_PARTS(BinaryWriteTransfer)
ORMEL_JOINT_TRANSFER_PARTS(BinaryReadTransfer)
ORMEL_JOINT_TRANSFER_PARTS(ReferenceRemapTransfer)
ORMEL_JOINT_TRANSFER_PARTS(TypeTreeBuilder)
#undef ORMEL_JOINT_TRANSFER_PARTS

// ---- Life ---------------------------------------------------------------------------------------
bool Joint::IsActiveInHierarchy() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Joint::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Loading into an active object updates or makes the kit joint at once; an inactive one holds
    // none.
    if (IsActiveInHierarchy())
        Create();
    else
        Cleanup();
}

void Joint::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Cleanup();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded data does not pass through SetConnectedBody, so a joint tied to its own body is
    // caught here and tied to the world instead.
    Rigidbody* connected = ResolveConnectedBody();
    if (connected != nullptr && connected == GetOwnBody())
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Super::Reset();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    // Puts the anchor at the top of the object's bounds: centre y 0.5 and extent y 1 give (0, 1.5,
    // 0).
    if (gameObject != nullptr && GetLocalBoundsForFitting(*gameObject, bounds))
        m_Anchor = Vector3f(0.0f, bounds.m_Center.y + bounds.m_Extent.y, 0.0f);
    else
        m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
}

void Joint::Cleanup()
{
    if (m_Joint == nullptr)
        return;
    // Without the SDK its objects are gone with it.
    if (GetPhysicsSDK() != nullptr)
        m_Joint->GetScene().ReleaseJoint(*m_Joint);
    // Cleared with or without the SDK, so a second Cleanup does nothing.
    m_Joint = nullptr;
}

void Joint::ReleaseKitJointsOf(physkit::Actor& actor)
{
    if (GetPhysicsSDK() == nullptr)
        return;
    physkit::Scene& scene = actor.GetScene();
    // Walks from the end because a release takes entries out of the scene's list: with 3 joints it
    // visits 2, 1, 0, and a removal does not shift those still to come.
    for (int i = scene.GetJointCount(); i-- > 0;)
    {
        physkit::Joint* kitJoint = scene.GetJoint(i);
        if (kitJoint == nullptr || (kitJoint->GetActor(0) != &actor && kitJoint->GetActor(1) != &actor))
            continue;
        // A joint object that still holds this kit joint has to let go through Cleanup, or its
        // m_Joint would dangle. A kit joint that no object claims is released directly.
        if (auto* joint = static_cast<Joint*>(kitJoint->userData); joint != nullptr && joint->m_Joint == kitJoint)
            joint->Cleanup();
        else
            scene.ReleaseJoint(*kitJoint);
    }
}

float Joint::ToKitBreakLimit(float limit)
{
    // Infinity stands for a joint that does not break, and the kit is given the largest finite
    // float for it. Other limits pass unchanged.
    return limit == INFINITY ? FLT_MAX : limit;
}

// ---- Settings -------------------------------------------------------------------------------------
void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    // The mask limits the update to the axes, so the kit joint's anchors stay as they are.
    ApplyFrames(kFrameAxes);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ApplyFrames(kFrameAnchors);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    // With automatic configuration on, the value lasts only until CalculateConnectedWorldAnchor
    // next runs and writes its own.
    m_ConnectedAnchor = anchor;
    ApplyFrames(kFrameAnchors);
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic)
{
    m_AutoConfigureConnectedAnchor = automatic;
    ApplyFrames(kFrameAll);
}

void Joint::SetEnableCollision(bool enable)
{
    // The base only stores the choice; the joint kinds override this to reach their kit joint
    // through their own descriptor type.
    m_EnableCollision = enable;
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    // A joint between a body and itself holds nothing, and the kit takes the pair badly.
    Rigidbody* own = GetOwnBody();
    if (own != nullptr && body.Resolve() == own)
    {
        std::string text = FormatString("Cannot connect the joint on '%s' to its own rigid body.", GetGameObject()->GetName());
        ReportLogMessage(text.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        return;
    }
    if (body != m_ConnectedBody)
        m_ConnectedBody = body;
    // FinalizeCreate sees the changed actor and replaces the kit joint. An inactive joint keeps
    // just the reference, and a later Create uses it.
    if (IsActiveInHierarchy())
        Create();
}

// ---- Bodies and frames ----------------------------------------------------------------------------
Rigidbody* Joint::GetOwnBody() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
}

Rigidbody* Joint::ResolveConnectedBody() const
{
    // The reference resolves only to an object of the Rigidbody class: anything else stored
    // under it counts as none.
    return m_ConnectedBody.Resolve();
}

// Null means the world: no body, or a body without a game object, and callers then take positions
// and directions as they stand.
Transform* Joint::TransformOf(const Rigidbody* body) const
{
    GameObject* gameObject = body != nullptr ? body->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Joint::GetWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    // The normal is the axis across the anchor.
    const Vector3f primary = SqrMagnitude(m_Axis) < kMinimumAxisSquared ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    // With axis (1, 0, 0) and anchor (0, 1.5, 0) the normal given is (0, 0, 1.5), which
    // MakeWorldFrame brings to length 1.
    MakeWorldFrame(Cross(primary, m_Anchor), false, anchor, axis, normal);
}

Transform* Joint::MakeWorldFrame(const Vector3f& givenNormal, bool worldDirections, Vector3f& anchor, Vector3f& axis,
                                 Vector3f& normal) const
{
    axis = SqrMagnitude(m_Axis) < kMinimumAxisSquared ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    normal = givenNormal;
    // Done before the turn into world space, since a rotation keeps the two vectors at right
    // angles.
    OrthoNormalize(axis, normal);
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // The anchor is always taken from the object's space; worldDirections affects the axis and
    // normal alone.
    anchor = transform != nullptr ? transform->TransformPoint(m_Anchor) : m_Anchor;
    if (transform != nullptr && !worldDirections)
    {
        axis = transform->TransformDirection(axis);
        normal = transform->TransformDirection(normal);
    }
    return transform;
}

Vector3f Joint::CalculateConnectedWorldAnchor(bool autoConfigure)
{
    Transform* connected = TransformOf(ResolveConnectedBody());
    // Without a connected body the stored anchor already is a world point.
    if (!autoConfigure)
        return connected != nullptr ? connected->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
    GameObject* gameObject = GetGameObject();
    Transform* own = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Vector3f world = own != nullptr ? own->TransformPoint(m_Anchor) : m_Anchor;
    if (connected == nullptr)
    {
        // The automatic mode writes the stored member as well, so a value set by hand is lost.
        m_ConnectedAnchor = world;
        return world;
    }
    // With the own anchor at world (5, 2, 0) and an unturned, unscaled connected body at (3, 0,
    // 0), this stores (2, 2, 0).
    m_ConnectedAnchor = connected->InverseTransformPoint(world);
    return connected->TransformPoint(m_ConnectedAnchor);
}

void Joint::ComputeFrames(physkit::JointDesc& desc, int mask, int ownSlot)
{
    Vector3f anchor, axis, normal;
    // Virtual, so a joint kind can supply its own normal or world axes.
    GetWorldFrame(anchor, axis, normal);
    // Found from the own anchor whatever the mask, so an automatic connected anchor follows
    // the poses at every computation.
    Vector3f connectedAnchor = CalculateConnectedWorldAnchor(m_AutoConfigureConnectedAnchor);

    GameObject* gameObject = GetGameObject();
    // The connected side's frame is in the connected body's space while that body is the
    // joint's other actor; a connected body left out (its game object inactive) leaves the
    // world there, and the frame is the world's too.
    const int slots[2] = {ownSlot, 1 - ownSlot};
    Transform* frames[2] = {gameObject != nullptr ? gameObject->GetTransform() : nullptr,
                            desc.actor[slots[1]] != nullptr ? TransformOf(ResolveConnectedBody()) : nullptr};
    const Vector3f anchors[2] = {anchor, connectedAnchor};
    for (int side = 0; side < 2; ++side)
    {
        // Rotation only: the anchor is taken in the actor's unscaled frame.
        Transform* frame = frames[side];
        const int slot = slots[side];
        auto local = [frame](const Vector3f& direction) {
            return frame != nullptr ? frame->InverseTransformDirection(direction) : direction;
        };
        // The scale stays in the result: anchor (0, 1, 0) on an object scaled by 2 lies 2 units
        // away in the world, and the kit gets (0, 2, 0). Parts outside the mask keep what the
        // descriptor held.
        if (mask & kFrameAnchors)
            desc.localAnchor[slot] =
                ToKit(frame != nullptr ? local(anchors[side] - frame->GetWorldPosition()) : anchors[side]);
        if (mask & kFrameAxes)
        {
            // Both slots describe the same world axis and normal, each in its own space, so the
            // present pose becomes the joint's rest pose.
            desc.localAxis[slot] = ToKit(local(axis));
            desc.localNormal[slot] = ToKit(local(normal));
        }
    }
}

bool Joint::FinalizeCreate(physkit::JointDesc& desc, int ownSlot)
{
    Rigidbody* own = GetOwnBody();
    // Tested before the descriptor is touched; on false the caller must not go on to CreateOrLoad.
    if (GetPhysicsSDK() == nullptr || GetDynamicsScene() == nullptr || own == nullptr)
        return false;
    desc.maxForce = ToKitBreakLimit(m_BreakForce);
    desc.maxTorque = ToKitBreakLimit(m_BreakTorque);
    // ReleaseKitJointsOf finds its way back to this object by this pointer.
    desc.userData = this;
    desc.jointFlags = m_EnableCollision ? (desc.jointFlags | physkit::kJointCollisionEnabled)
                                        : (desc.jointFlags & ~(uint32_t)physkit::kJointCollisionEnabled);

    const int otherSlot = 1 - ownSlot;
    // The actor has to exist before it can be posed or put in the descriptor. Its pose is taken
    // from the transform because ComputeFrames reads transforms, and the two must agree.
    own->CreateActor(true);
    own->SetPoseFromTransform();
    // For a kept kit joint the descriptor holds the actors from SaveToDesc, so this tells whether
    // the joint still links the same pair.
    bool changed = desc.actor[ownSlot] != own->GetActor();
    desc.actor[ownSlot] = own->GetActor();

    physkit::Actor* otherActor = nullptr;
    Rigidbody* connected = ResolveConnectedBody();
    GameObject* connectedObject = connected != nullptr ? connected->GetGameObject() : nullptr;
    // An inactive connected body is left out, and the null actor ties the joint to the world.
    if (connectedObject != nullptr && connectedObject->IsActiveInHierarchy())
    {
        connected->CreateActor(true);
        connected->SetPoseFromTransform();
        otherActor = connected->GetActor();
    }
    changed = changed || desc.actor[otherSlot] != otherActor;
    desc.actor[otherSlot] = otherActor;

    // Other actors make another kit joint: the one kept goes.
    if (changed)
        Cleanup();
    // A kept joint goes on with the frames saved in the descriptor, so reloading settings while
    // the bodies are displaced does not make that pose the new rest pose. After the Cleanup above
    // m_Joint is null, and the frames are found afresh.
    if (!m_FramesComputed || m_Joint == nullptr)
    {
        ComputeFrames(desc, kFrameAll, ownSlot);
        m_FramesComputed = true;
    }
    return true;
}

void Joint::CreateOrLoad(physkit::JointDesc& desc)
{
    // Loading changes the kit joint in place, so the pointer stays valid. It is null at the first
    // Create and after FinalizeCreate dropped the old joint.
    if (m_Joint != nullptr)
        m_Joint->LoadFromDesc(desc);
    else if (physkit::Scene* scene = GetDynamicsScene())
        m_Joint = scene->CreateJoint(desc);
}
} // namespace Ormel

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Ormel::Joint, nullptr, nullptr, nullptr);
