/*
 * Joins a collider's stored settings and its game object's transform to a physics-kit shape, which
 * exists only while m_Shape is non-null. A kind's Create fills a descriptor and ends in
 * FinalizeCreate, which picks the body or a static actor, and Cleanup undoes that. Which of the
 * two homes a shape has is read back from its actor's userData: a Rigidbody there means a body's
 * actor, null a static one. Setters store their value first and touch the kit only when a shape
 * exists, so a later Create picks the value up. Messages for layer, parent and forced recreation
 * enter through the handlers near the end.
 */
#include "Runtime/Physics/Collider.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
// One NaN or infinity among the seven numbers rejects the whole pose, which keeps it from reaching
// the kit.
bool IsFinite(const physkit::Pose& pose)
{
    const physkit::Quat& q = pose.rotation;
    const physkit::Vec3& p = pose.position;
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A world rotation and position relative to the body's transform, scale ignored.
bool RelativePose(Transform& bodyTransform, const Quaternionf& rotation, const Vector3f& position,
                  physkit::Pose& pose, InstanceID colliderID)
{
    Vector3f bodyPosition;
    Quaternionf bodyRotation;
    bodyTransform.GetWorldPositionAndRotation(bodyPosition, bodyRotation);
    // For a unit quaternion the conjugate is the inverse, so this turns world directions into the
    // body's frame.
    Quaternionf inverse = Conjugate(bodyRotation);
    Quaternionf relative = inverse * rotation;
    float length = Magnitude(relative);
    // Normalising removes the drift a product of quaternions picks up. A zero length skips the
    // division here and is refused by the test below; a NaN length fails both comparisons as well.
    if (length > 0.0f)
        relative = Quaternionf(relative.x / length, relative.y / length, relative.z / length, relative.w / length);
    pose.rotation = ToKit(relative);
    // The world offset is turned into the body's frame. With the body at (10, 0, 0) and the
    // collider at (12, 1, 0), the offset is (2, 1, 0); an unrotated body keeps it, and one turned
    // 180 degrees about y gives (-2, 1, 0).
    pose.position = ToKit(RotateVectorByQuat(inverse, position - bodyPosition));
    // The pose has already been written by now, so a caller must look at the result before using
    // it.
    if (IsFinite(pose) && length > 0.0f)
        return true;
    ReportLogMessage("Invalid parameter because it was infinity or nan.", 0, __FILE__, __LINE__, kLogModeError,
                     colliderID, 0);
    return false;
}

void LogColliderError(const char* message, InstanceID colliderID)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, colliderID, 0);
}
} // namespace

// Tests only that the values are finite: zero and negative sizes pass. Kinds with fewer than three
// dimensions leave the rest at their default of 0, which passes too.
bool Collider::AcceptDimensions(float a, float b, float c) const
{
    if (std::isfinite(a) && std::isfinite(b) && std::isfinite(c))
        return true;
    LogColliderError("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                     GetInstanceID());
    return false;
}

bool Collider::AcceptCenter(const Vector3f& center) const
{
    if (std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z))
        return true;
    LogColliderError("Invalid parameter because it was infinity or nan.", GetInstanceID());
    return false;
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Shape(nullptr), m_IsTrigger(false), m_Enabled(true)
{
}

// During destruction a virtual call no longer reaches a derived class, so this runs the base
// Cleanup even for a kind that overrides it. A kind with more to release has to do so in its own
// destructor.
Collider::~Collider()
{
    Cleanup();
}

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Kinds without materials have no such field in their stored form, so what SupportsMaterial
    // returns is part of the data layout.
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", kHiddenSettingMetaFlags);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", kHiddenSettingMetaFlags);
    transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
    // The two flags before this are single bools; the alignment keeps whatever a derived kind
    // transfers next on an aligned position.
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(Collider)

Transform* Collider::GetTransformPtr() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

Vector3f Collider::GetWorldScale() const
{
    Transform* transform = GetTransformPtr();
    return transform != nullptr ? transform->GetWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
}

// ---- Loading and activation ---------------------------------------------------------------------
void Collider::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || !m_Enabled)
    {
        Cleanup();
        return;
    }
    // A shape that survived the load is updated in place rather than rebuilt. The SupportsMaterial
    // test matters because SetMaterial logs an error for kinds without one.
    if (m_Shape != nullptr)
    {
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    // The pointer is read afresh instead of using an else: SetIsTrigger is virtual, and an
    // override that leaves no shape still gets one made here.
    if (m_Shape == nullptr)
        Create(nullptr);
}

void Collider::ResetDefaults()
{
    Super::ResetDefaults();
    Ormel::GameObject* gameObject = GetGameObject();
    AABB bounds;
    // The bounds count only when the call succeeds; otherwise null is passed on, which tells the
    // kind to take its defaults.
    bool fitted = gameObject != nullptr && GetLocalBoundsForFitting(*gameObject, bounds);
    FitToBounds(fitted ? &bounds : nullptr);
}

void Collider::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Cleanup();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // The flag is stored before the shape is touched, so code reached from Create already sees the
    // new state. Enabling on an inactive object only stores it.
    m_Enabled = enabled;
    Cleanup();
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Enabled)
        Create(nullptr);
}

void Collider::SupportedMessagesChanged(uint32_t mask)
{
    Super::SupportedMessagesChanged(mask);
    // A body's actor may carry shapes of several colliders, so one collider must not set that
    // actor's group.
    if (m_Shape == nullptr || GetAttachedRigidbody() != nullptr)
        return;
    // Stay outranks enter and exit: a mask with both bits gives 2, enter and exit alone 1, neither
    // 0. This is the actor's group, separate from the shape's group, which holds the layer.
    uint16_t group = (mask & kSupportsCollisionStay) ? 2 : ((mask & kSupportsCollisionEnterExit) ? 1 : 0);
    m_Shape->GetActor().SetGroup(group);
}

// ---- The shape's life -----------------------------------------------------------------------------
Rigidbody* Collider::FindNewAttachedRigidbody(Rigidbody* ignore)
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    auto usable = [ignore](Ormel::GameObject& candidate) -> Rigidbody* {
        auto* body = static_cast<Rigidbody*>(candidate.QueryComponent(kClassRigidbody));
        if (body == nullptr || body == ignore || !candidate.IsActiveInHierarchy())
            return nullptr;
        return body;
    };
    // The collider's own game object is asked before its parents, so the nearest usable body wins.
    // If the object's own body is the ignored one, the walk goes on to the parent, then the
    // grandparent, up to the root.
    if (Rigidbody* own = usable(*gameObject))
        return own;
    Transform* transform = gameObject->GetTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (Ormel::GameObject* ancestor = parent->GetGameObject())
            if (Rigidbody* body = usable(*ancestor))
                return body;
    return nullptr;
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    if (m_Shape == nullptr)
        return nullptr;
    // Relies on userData holding a Rigidbody or null and nothing else; Cleanup makes the same
    // assumption.
    return static_cast<Rigidbody*>(m_Shape->GetActor().userData);
}

// Expects m_Shape to be null on entry, as it is overwritten without a release. Each early return
// leaves it unchanged, so after a failure the collider simply has no shape, and the other methods
// cope with that.
void Collider::FinalizeCreate(physkit::ShapeDesc& desc, bool applyMaterial, Rigidbody* ignore)
{
    physkit::Sdk* sdk = GetPhysicsSDK();
    physkit::Scene* scene = GetDynamicsScene();
    Ormel::GameObject* gameObject = GetGameObject();
    if (sdk == nullptr || scene == nullptr || gameObject == nullptr)
        return;
    // Ray casts are switched off only for triggers, and only when the manager says that rays miss
    // them. Without a manager the trigger stays open to rays, as in SetIsTrigger.
    if (m_IsTrigger)
    {
        desc.shapeFlags |= physkit::kShapeFlagTrigger;
        PhysicsManager* manager = GetPhysicsManagerPtr();
        if (manager != nullptr && !manager->GetRaycastsHitTriggers())
            desc.shapeFlags |= physkit::kShapeFlagDisableRaycasting;
    }
    Rigidbody* body = FindNewAttachedRigidbody(ignore);
    // Lets code that receives the kit shape find its collider again.
    desc.userData = this;
    if (applyMaterial)
        desc.materialIndex = GetMaterialIndex(m_Material);
    // A layer out of the kit's range stays out of it, for the check below to refuse.
    desc.group = (uint16_t)std::min<uint32_t>(gameObject->GetLayer(), 0xFFFFu);
    // Checked after flags, material and group are filled in but before any actor or skeleton is
    // made, so a refusal here has nothing to release.
    if (!desc.IsValid())
    {
        LogColliderError("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                         GetInstanceID());
        return;
    }

    if (body == nullptr)
    {
        physkit::ActorDesc actorDesc;
        actorDesc.shapes.push_back(&desc);
        physkit::Actor* actor = scene->CreateActor(actorDesc);
        if (actor == nullptr)
        {
            LogColliderError("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                             GetInstanceID());
            return;
        }
        // The shape must be stored before the next two calls, since both do nothing while m_Shape
        // is null. The new actor starts without the transform's pose and gets it here, then the
        // group for the reports the game object already wants.
        m_Shape = actor->GetShape(0);
        SetGlobalPoseFromTransform();
        SupportedMessagesChanged(gameObject->GetSupportedMessages());
        return;
    }

    int32_t detection = body->GetCollisionDetectionMode();
    // Only bodies with a continuous mode get a skeleton. It belongs to the collider rather than to
    // the shape, so each failing path below has to give it back.
    if (detection != Rigidbody::kDiscrete)
    {
        if (detection == Rigidbody::kContinuousDynamic)
            desc.shapeFlags |= physkit::kShapeFlagDynamicDynamicContinuous;
        desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
    }
    // A skeleton that did not end up on a shape goes back at once.
    auto dropSkeleton = [&] {
        if (desc.ccdSkeleton != nullptr)
            sdk->ReleaseCCDSkeleton(*desc.ccdSkeleton);
        desc.ccdSkeleton = nullptr;
    };
    // The body's actor has to exist before a shape can be added to it, so the body is asked to
    // make it first.
    body->CreateActor(true);
    physkit::Actor* actor = body->GetActor();
    if (actor == nullptr || !body->IsInMainScene())
    {
        LogColliderError("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                         GetInstanceID());
        dropSkeleton();
        return;
    }
    Transform* transform = gameObject->GetTransform();
    Transform* bodyTransform = body->GetGameObject() != nullptr ? body->GetGameObject()->GetTransform() : nullptr;
    physkit::Pose pose;
    // GetRelativePose is virtual, so a kind with a centre offset can supply its own pose here. If
    // the pose is not finite, the shape is not made at all.
    if (transform == nullptr || bodyTransform == nullptr || !GetRelativePose(*transform, *bodyTransform, pose))
    {
        dropSkeleton();
        return;
    }
    desc.localPose = pose;
    m_Shape = actor->CreateShape(desc);
    if (m_Shape == nullptr)
    {
        dropSkeleton();
        return;
    }
    // The actor's present mass is handed back in, so adding a shape changes how the mass is spread
    // and not how much there is. Triggers and ray-cast colliders are left out.
    if (!m_IsTrigger && GetClassID() != kClassRaycastCollider)
        actor->UpdateMassFromShapes(0.0f, actor->GetMass());
}

void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    physkit::Sdk* sdk = GetPhysicsSDK();
    // Without the SDK its objects are gone with it.
    if (sdk != nullptr)
    {
        // Both are fetched while the shape still exists, since it cannot be asked once it is
        // released. The skeleton goes last, when no shape uses it any more.
        physkit::CCDSkeleton* skeleton = m_Shape->GetCCDSkeleton();
        physkit::Actor& actor = m_Shape->GetActor();
        // A body's actor may hold other colliders' shapes, so only this shape leaves it. A static
        // actor was made for this one shape and goes with it.
        if (actor.userData != nullptr)
            actor.ReleaseShape(*m_Shape);
        else
            actor.GetScene().ReleaseActor(actor);
        if (skeleton != nullptr)
            sdk->ReleaseCCDSkeleton(*skeleton);
    }
    m_Shape = nullptr;
}

// Does nothing without a shape, so a disabled or inactive collider does not gain one here;
// ForceRecreate is the call that also makes a missing shape.
void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

// Null is a valid answer: the shape is then created without a skeleton, even on a body with
// continuous collision.
physkit::CCDSkeleton* Collider::CreateCCDSkeleton(float)
{
    return nullptr;
}

physkit::CCDSkeleton* Collider::MakeSkeleton(const float* vertices, int vertexCount, const uint32_t* triangles,
                                             int triangleCount)
{
    physkit::Sdk* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    physkit::SimpleTriangleMesh mesh;
    mesh.numVertices = (uint32_t)vertexCount;
    mesh.numTriangles = (uint32_t)triangleCount;
    // Both arrays are tightly packed: three floats for a vertex and three 32-bit indices for a
    // triangle, 12 bytes each. The counts are of vertices and triangles, not of single numbers.
    mesh.pointStrideBytes = 3 * sizeof(float);
    mesh.triangleStrideBytes = 3 * sizeof(uint32_t);
    mesh.points = vertices;
    mesh.triangles = triangles;
    mesh.flags = 0;
    return sdk->CreateCCDSkeleton(mesh);
}

void Collider::UpdateCCDSkeleton()
{
    Rigidbody* body = GetAttachedRigidbody();
    physkit::Sdk* sdk = GetPhysicsSDK();
    // A non-null body also proves that m_Shape is set, which the lines below depend on.
    if (body == nullptr || sdk == nullptr || body->GetCollisionDetectionMode() == Rigidbody::kDiscrete)
        return;
    // The new skeleton is put on the shape before the old one is released, so the shape never
    // points at a freed one.
    physkit::CCDSkeleton* old = m_Shape->GetCCDSkeleton();
    m_Shape->SetCCDSkeleton(CreateCCDSkeleton(0.5f));
    if (old != nullptr)
        sdk->ReleaseCCDSkeleton(*old);
}

void Collider::UpdateBodyMassDistribution()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

// ---- Settings -------------------------------------------------------------------------------------
void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager rays are taken to hit triggers.
    bool hitTriggers = manager == nullptr || manager->GetRaycastsHitTriggers();
    m_Shape->SetFlag(physkit::kShapeFlagTrigger, trigger);
    // Both flags are written each time, so turning the trigger off also lifts the ray-cast block.
    // With ray hits on triggers disabled, true sets both flags and false clears both.
    m_Shape->SetFlag(physkit::kShapeFlagDisableRaycasting, trigger && !hitTriggers);
    UpdateBodyMassDistribution();
}

uint16_t Collider::GetMaterialIndex(PPtr<PhysicMaterial> material)
{
    PhysicMaterial* resolved = material.Resolve();
    // A material not yet loaded into the kit has no index: it surfaces as the default.
    int index = resolved != nullptr ? resolved->GetMaterialIndex() : 0;
    // The range is checked before the cast, because an index such as 65537 would otherwise wrap to
    // 1 and pick an unrelated material.
    return index > 0 && index <= 0xFFFF ? (uint16_t)index : 0;
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
    {
        std::string message = std::string("Setting the Material property is not supported for Colliders of type ") +
                              GetClassName() + ".";
        LogColliderError(message.c_str(), GetInstanceID());
    }
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->SetMaterial(GetMaterialIndex(material));
}

// ---- Poses ----------------------------------------------------------------------------------------
bool Collider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose)
{
    // A collider on the body's own object needs no arithmetic: the default pose is exact and free
    // of rounding.
    if (&colliderTransform == &bodyTransform)
    {
        pose = physkit::Pose();
        return true;
    }
    Vector3f position;
    Quaternionf rotation;
    colliderTransform.GetWorldPositionAndRotation(position, rotation);
    return RelativePose(bodyTransform, rotation, position, pose, GetInstanceID());
}

bool Collider::GetRelativePoseWithOffset(Transform& colliderTransform, Transform& bodyTransform, const Vector3f& offset,
                                         physkit::Pose& pose)
{
    // There is no shortcut for a shared transform here, since an offset moves the shape away from
    // the body's origin even on the same object.
    return RelativePose(bodyTransform, colliderTransform.GetWorldRotation(), colliderTransform.TransformPoint(offset),
                        pose, GetInstanceID());
}

void Collider::SetGlobalPoseFromTransform()
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetWorldPositionAndRotation(position, rotation);
    m_Shape->SetGlobalPose(physkit::Pose{ToKit(rotation), ToKit(position)});
}

void Collider::SetGlobalPoseWithOffset(const Vector3f& offset)
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    m_Shape->SetGlobalPose(physkit::Pose{ToKit(transform->GetWorldRotation()), ToKit(transform->TransformPoint(offset))});
}

void Collider::TransformChanged(int32_t mask)
{
    if (m_Shape == nullptr || (mask & kParentChanged) == 0)
        return;
    // A new parent does not always mean a new body. When the same one is found again, or none
    // before and after, the shape is kept; otherwise it is rebuilt, because its actor is fixed
    // when it is created.
    if (GetAttachedRigidbody() != FindNewAttachedRigidbody(nullptr))
        ReCreate();
}

Rigidbody* Collider::PoseShape()
{
    // Also null when there is no shape; SetGlobalPoseFromTransform then returns without doing
    // anything.
    Rigidbody* body = GetAttachedRigidbody();
    if (body == nullptr)
    {
        SetGlobalPoseFromTransform();
        return nullptr;
    }
    Transform* transform = GetTransformPtr();
    Ormel::GameObject* bodyObject = body->GetGameObject();
    Transform* bodyTransform = bodyObject != nullptr ? bodyObject->GetTransform() : nullptr;
    physkit::Pose pose;
    // When no finite pose can be computed, the shape keeps its former local pose.
    if (transform != nullptr && bodyTransform != nullptr && GetRelativePose(*transform, *bodyTransform, pose))
        m_Shape->SetLocalPose(pose);
    return body;
}

void Collider::FollowTransform(int32_t mask)
{
    if (m_Shape == nullptr)
        return;
    // A collider on the body's own object moves along with it, so a plain move leaves its local
    // pose and the mass distribution alone. On a child object the same move shifts the shape
    // within the body, and the distribution is redone. The self-raised bit is the sign bit, so it
    // has to be tested against zero and not with a greater-than.
    if (Rigidbody* body = PoseShape())
        if (body->GetGameObject() != GetGameObject() || (mask & kScaleChanged) != 0 || (mask & kSelfRaisedChange) != 0)
            UpdateBodyMassDistribution();
    if (mask & kScaleChanged)
        ScaleChanged();
}

float KitCapsuleRadius(float radius, const Vector3f& scale)
{
    // Absolute values make a mirrored scale count like a plain one: radius 0.5 under (-3, 1, 2)
    // gives 1.5.
    return FloorColliderLength(radius * std::max(std::fabs(scale.x), std::fabs(scale.z)));
}

float KitCapsuleHeight(float radius, float height, const Vector3f& scale)
{
    const float scaledRadius = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    // Radius 0.5 and height 2 under scale (1, 3, 2) give a scaled radius of 1 and a full height of
    // 6, so 4 remains between the cap centres. Radius 0.5 and height 1 at unit scale leave 0,
    // which the outer floor raises to 0.00001; a capsule wider than it is tall ends there too.
    return FloorColliderLength(FloorColliderLength(std::fabs(height * scale.y)) - 2.0f * scaledRadius);
}

// ---- Queries --------------------------------------------------------------------------------------
AABB Collider::GetBounds()
{
    if (m_Shape != nullptr)
    {
        physkit::Bounds bounds = m_Shape->GetWorldBounds();
        Vector3f min = FromKit(bounds.min), max = FromKit(bounds.max);
        // The kit gives corners, while AABB takes a centre and half sizes: (0, 0, 0) to (2, 4, 6)
        // becomes centre (1, 2, 3) with extent (1, 2, 3).
        return AABB((min + max) * 0.5f, (max - min) * 0.5f);
    }
    Transform* transform = GetTransformPtr();
    return AABB(transform != nullptr ? transform->GetWorldPosition() : Vector3f(0.0f, 0.0f, 0.0f),
                Vector3f(0.0f, 0.0f, 0.0f));
}

bool Collider::ClosestRaycast(const Ray& ray, float distance, RaycastHit& hit)
{
    if (m_Shape == nullptr)
        return false;
    physkit::Ray kitRay{ToKit(ray.m_Origin), ToKit(ray.m_Direction)};
    physkit::RaycastHit kitHit;
    // An infinite distance is replaced by the largest finite float. On a miss the function leaves
    // before writing anything, so the caller's hit keeps its old contents.
    if (!m_Shape->Raycast(kitRay, std::isinf(distance) ? FLT_MAX : distance, physkit::kRaycastAllHints, kitHit, false))
        return false;
    hit.point = FromKit(kitHit.worldImpact);
    hit.normal = FromKit(kitHit.worldNormal);
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.uv = Vector2f(kitHit.u, kitHit.v);
    return true;
}

// ---- Messages -------------------------------------------------------------------------------------
void Collider::LayersChanged()
{
    Ormel::GameObject* gameObject = GetGameObject();
    // Clamped before the cast, as in FinalizeCreate: layer 65536 would otherwise wrap to group 0.
    if (m_Shape != nullptr && gameObject != nullptr)
        m_Shape->SetGroup((uint16_t)std::min<uint32_t>(gameObject->GetLayer(), 0xFFFFu));
}

void Collider::ForceRecreate()
{
    Ormel::GameObject* gameObject = GetGameObject();
    // Needs no existing shape, so this also helps a collider whose earlier creation failed.
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Enabled)
        Create(nullptr);
}

namespace
{
void OnLayersChanged(Object* receiver, int, MessageData&)
{
    static_cast<Collider*>(receiver)->LayersChanged();
}

void OnForceRecreateCollider(Object* receiver, int, MessageData&)
{
    static_cast<Collider*>(receiver)->ForceRecreate();
}

void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    // The type read here has to match the integer parameter declared at registration. The call is
    // virtual, so a kind's own TransformChanged receives the message.
    static_cast<Collider*>(receiver)->TransformChanged(data.GetData<int32_t>());
}
} // namespace

void Collider::InitializeClass()
{
    // The handlers cast the receiver to Collider unchecked, which holds because they are
    // registered for this class.
    RegisterMessageHandler(kClassCollider, kLayersChanged, OnLayersChanged, kMessageParameterNone);
    RegisterMessageHandler(kClassCollider, kForceRecreateCollider, OnForceRecreateCollider, kMessageParameterNone);
    RegisterMessageHandler(kClassCollider, kTransformChanged, OnTransformChanged, kMessageParameterInt);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Collider, Collider::InitializeClass, nullptr, nullptr);
