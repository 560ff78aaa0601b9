// Actors: one body of the dynamics engine each, over a compound of the actor's shapes. The
// body's frame is the centre of mass with its principal axes; the actor's frame is kept
// apart from it, so that moving the centre of mass does not move the actor.

#include <algorithm>
#include <cmath>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace
{
// Gives 0 for a frozen axis and 1 for a free one. The flags for y and z must be the two bits
// directly above xFlag: with only the second of the three set the result is (1, 0, 1).
btVector3 AxisFactors(uint32_t flags, uint32_t xFlag)
{
    return btVector3((flags & xFlag) ? 0.0f : 1.0f, (flags & (xFlag << 1)) ? 0.0f : 1.0f,
                     (flags & (xFlag << 2)) ? 0.0f : 1.0f);
}
} // namespace

// An actor with a body descriptor is dynamic and one without is static for good. The steps follow
// from one another: the mass frame places the body and its shapes, the shapes can supply the mass,
// and mass and collision flags are settled before the world takes the body.
ActorImpl::ActorImpl(SceneImpl& scene, const ActorDesc& desc)
    : m_Scene(scene), m_Dynamic(desc.body != nullptr), m_Group(desc.group), m_GroupMask(0), m_Mass(0.0f),
      m_BodyFlags(0), m_LinearDamping(0.0f), m_AngularDamping(0.0f), m_MaxAngularVelocity(-1.0f),
      m_SleepLinearVelocity(-1.0f), m_SleepAngularVelocity(-1.0f), m_ContinuousMotionThreshold(0.0f),
      m_SolverIterationCount(4), m_HasTarget(false), m_SweptShapes(false), m_SweepsDynamic(false)
{
    userData = desc.userData;
    m_MassLocal.setIdentity();
    m_Target.setIdentity();
    const BodyDesc* body = desc.body;
    if (body != nullptr)
    {
        m_MassLocal = ToBt(body->massLocalPose);
        m_Mass = body->mass;
        m_Inertia = body->massSpaceInertia;
        m_BodyFlags = body->flags;
        m_LinearDamping = body->linearDamping;
        m_AngularDamping = body->angularDamping;
        m_MaxAngularVelocity = body->maxAngularVelocity;
        m_SleepLinearVelocity = body->sleepLinearVelocity;
        m_SleepAngularVelocity = body->sleepAngularVelocity;
        m_ContinuousMotionThreshold = body->continuousMotionThreshold;
        m_SolverIterationCount = body->solverIterationCount;
    }
    // The mass of 0 is only a start, and the engine marks such a body static. ApplyMassToBody sets
    // the real mass below, which clears that mark when it is not 0.
    m_Compound = new btCompoundShape(true, (int)desc.shapes.size());
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_Compound);
    m_Body = new btRigidBody(info);
    m_Body->setUserPointer(this);
    m_Body->setWorldTransform(BodyTransformFor(desc.globalPose));
    m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
    for (const ShapeDesc* shape : desc.shapes)
    {
        // A negative skin width asks for the SDK's parameter, read when the shape is made.
        float skin = shape->skinWidth >= 0.0f ? shape->skinWidth : GetSdkParameter(kParamSkinWidth);
        auto* created = new ShapeImpl(*this, *shape, skin);
        m_Shapes.push_back(created);
        // Children are placed relative to the centre of mass, so the actor's frame is taken out
        // first. Their order matches m_Shapes here and in the methods below, which lets a child
        // index name a shape.
        m_Compound->addChildShape(m_MassLocal.inverse() * ToBt(shape->localPose), created->GetBtShape());
    }
    ShapeGroupsChanged();
    if (body != nullptr)
    {
        // A mass of 0 means the shapes and the density decide it. A given mass with an all-zero
        // tensor keeps the mass and takes the tensor from the shapes; if they have no solid
        // volume, a unit tensor stands in. Whenever the shapes are used, their centre of mass
        // replaces the descriptor's massLocalPose.
        if (body->mass == 0.0f)
            UpdateMassFromShapes(desc.density, 0.0f);
        else if (m_Inertia.x == 0.0f && m_Inertia.y == 0.0f && m_Inertia.z == 0.0f &&
                 !UpdateMassFromShapes(0.0f, body->mass))
            m_Inertia = Vec3{1.0f, 1.0f, 1.0f};
    }
    if (!m_Dynamic)
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    else if (IsKinematic())
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    ApplyMassToBody();
    // Damping is the kit's own (BeforeStep): unbounded, as bodies' drags are.
    m_Body->setDamping(0.0f, 0.0f);
    ApplySdkSleepThresholds();
    // The world sorts a body into its lists and collision groups as it is added, so the flags and
    // the mass have to be right by now.
    m_Scene.GetWorld().addRigidBody(m_Body);
    // Comes after the body has been added, so the bounds it refreshes include the broadphase's.
    ShapesChanged();
    if (m_Dynamic)
    {
        ApplyFactors();
        // Follows addRigidBody, which gives a dynamic body the world's gravity.
        ApplyGravityFlag();
        m_Scene.RaiseSolverIterations(m_SolverIterationCount);
        m_Body->setCcdMotionThreshold(m_ContinuousMotionThreshold);
        if (IsKinematic())
        {
            m_Body->forceActivationState(DISABLE_DEACTIVATION);
            m_Scene.SetKinematicActor(*this, true);
        }
        else
        {
            m_Body->setLinearVelocity(ToBt(body->linearVelocity));
            m_Body->setAngularVelocity(ToBt(body->angularVelocity));
            // A counter of exactly 0 asks for a sleeping body, and PutToSleep then clears the
            // velocities just set.
            if (body->wakeUpCounter == 0.0f)
                PutToSleep();
            else
                WakeUp(body->wakeUpCounter);
        }
    }
}

// The world must let go of the body while it still exists, and the body uses the compound, which
// refers to the shapes' geometry. Taking them down in this order leaves no user with a deleted
// part; the compound does not delete its children.
ActorImpl::~ActorImpl()
{
    m_Scene.GetWorld().removeRigidBody(m_Body);
    delete m_Body;
    delete m_Compound;
    for (ShapeImpl* shape : m_Shapes)
        delete shape;
}

Scene& ActorImpl::GetScene()
{
    return m_Scene;
}

bool ActorImpl::CheckDynamic(const char* operation) const
{
    if (m_Dynamic)
        return true;
    KIT_ERROR(kErrorInvalidOperation, "%s: the actor is static", operation);
    return false;
}

// The extra condition for forces: a kinematic actor is given its poses and has no mass in the
// engine. A static actor is reported by CheckDynamic, so only one error is raised.
bool ActorImpl::CheckForceTarget(const char* operation) const
{
    if (!CheckDynamic(operation))
        return false;
    if (!IsKinematic())
        return true;
    KIT_ERROR(kErrorInvalidOperation, "%s: forces do not act on a kinematic actor", operation);
    return false;
}

// ---- Pose -----------------------------------------------------------------------------------
btTransform ActorImpl::BodyTransformFor(const Pose& actorPose) const
{
    return ToBt(actorPose) * m_MassLocal;
}

// Undoes BodyTransformFor. With the centre of mass at (0, 1, 0) and no rotation, an actor at (5,
// 0, 0) has its body at (5, 1, 0), and this gives (5, 0, 0) again.
Pose ActorImpl::GetGlobalPose() const
{
    return FromBt(m_Body->getWorldTransform() * m_MassLocal.inverse());
}

void ActorImpl::SetGlobalPose(const Pose& pose)
{
    if (!IsFinite(pose) || !IsUnit(pose.rotation))
    {
        KIT_ERROR(kErrorInvalidParameter, "SetGlobalPose: the pose is not finite or its rotation not of unit length");
        return;
    }
    btTransform transform = BodyTransformFor(pose);
    m_Body->setWorldTransform(transform);
    // The interpolation transform is moved too, so the change is a jump. The engine works out a
    // kinematic body's velocity from the difference between the two and would otherwise see a very
    // fast motion. ApplyKinematicTarget leaves it alone for that reason.
    m_Body->setInterpolationWorldTransform(transform);
    // During construction, before the world has the body, there is no broadphase entry to refresh.
    if (m_Body->getBroadphaseHandle() != nullptr)
        m_Scene.GetWorld().updateSingleAabb(m_Body);
}

void ActorImpl::SetGlobalPosition(const Vec3& position)
{
    Pose pose = GetGlobalPose();
    pose.position = position;
    SetGlobalPose(pose);
}

void ActorImpl::SetGlobalOrientation(const Quat& orientation)
{
    Pose pose = GetGlobalPose();
    pose.rotation = orientation;
    SetGlobalPose(pose);
}

// Only records the target; the body moves when ApplyKinematicTarget runs for a step. Asking again
// before then replaces the earlier target.
void ActorImpl::MoveGlobalPose(const Pose& pose)
{
    if (!CheckDynamic("MoveGlobalPose"))
        return;
    if (!IsKinematic())
    {
        KIT_ERROR(kErrorInvalidOperation, "MoveGlobalPose: the actor is not kinematic");
        return;
    }
    if (!IsFinite(pose) || !IsUnit(pose.rotation))
    {
        KIT_ERROR(kErrorInvalidParameter, "MoveGlobalPose: the pose is not finite or its rotation not of unit length");
        return;
    }
    m_Target = BodyTransformFor(pose);
    m_HasTarget = true;
    m_Scene.AddTargetActor(*this);
}

void ActorImpl::MoveGlobalPosition(const Vec3& position)
{
    // Starts from the pending target when there is one, so that a position and an orientation
    // asked for before the same step both take effect. Starting from the current pose would make
    // the second call undo the first.
    Pose pose = m_HasTarget ? FromBt(m_Target * m_MassLocal.inverse()) : GetGlobalPose();
    pose.position = position;
    MoveGlobalPose(pose);
}

void ActorImpl::MoveGlobalOrientation(const Quat& orientation)
{
    Pose pose = m_HasTarget ? FromBt(m_Target * m_MassLocal.inverse()) : GetGlobalPose();
    pose.rotation = orientation;
    MoveGlobalPose(pose);
}

// ---- Shapes ---------------------------------------------------------------------------------
Shape* ActorImpl::CreateShape(const ShapeDesc& desc)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateShape: invalid shape descriptor");
        return nullptr;
    }
    float skin = desc.skinWidth >= 0.0f ? desc.skinWidth : GetSdkParameter(kParamSkinWidth);
    auto* shape = new ShapeImpl(*this, desc, skin);
    m_Shapes.push_back(shape);
    // Added at the end of both lists, so the new shape's index in m_Shapes is its child index. The
    // actor's mass and inertia stay as they are until UpdateMassFromShapes or a setter is called.
    m_Compound->addChildShape(m_MassLocal.inverse() * ToBt(desc.localPose), shape->GetBtShape());
    ShapeGroupsChanged();
    ShapesChanged();
    return shape;
}

void ActorImpl::ReleaseShape(Shape& shape)
{
    for (size_t i = 0; i < m_Shapes.size(); ++i)
        if (m_Shapes[i] == &shape)
        {
            // The compound moves its last child into the gap: the list follows.
            m_Compound->removeChildShapeByIndex((int)i);
            // With shapes A, B, C and A released, both lists become C, B. Without the same move
            // here, a child index from a contact would name the wrong shape.
            m_Shapes[i] = m_Shapes.back();
            m_Shapes.pop_back();
            delete static_cast<ShapeImpl*>(&shape);
            // The shape has already left the list, so neither update touches the deleted object.
            ShapeGroupsChanged();
            ShapesChanged();
            return;
        }
    KIT_ERROR(kErrorInvalidOperation, "ReleaseShape: the shape is not this actor's");
}

Shape* ActorImpl::GetShape(int index)
{
    return index >= 0 && index < (int)m_Shapes.size() ? m_Shapes[(size_t)index] : nullptr;
}

// Rebuilt from all the shapes instead of adjusted, since two shapes may share a group and
// releasing one must not clear the other's bit. Groups are bit numbers, so they must be below 32.
void ActorImpl::ShapeGroupsChanged()
{
    m_GroupMask = 0;
    for (ShapeImpl* shape : m_Shapes)
        m_GroupMask |= 1u << shape->GetGroup();
}

void ActorImpl::ShapesChanged()
{
    // Surfaces are combined per contact point (KitSolver); the sweeps follow the skeletons.
    m_SweptShapes = false;
    // One shape with a skeleton of positive core radius makes the actor swept. Sweeps against
    // dynamic actors also need the flag on such a shape; the flag on a shape without a skeleton
    // has no effect here.
    m_SweepsDynamic = false;
    if (m_Dynamic)
        for (ShapeImpl* shape : m_Shapes)
            if (shape->GetSkeletonImpl() != nullptr && shape->GetSkeletonImpl()->GetCoreRadius() > 0.0f)
            {
                m_SweptShapes = true;
                m_SweepsDynamic = m_SweepsDynamic || shape->GetFlag(kShapeFlagDynamicDynamicContinuous);
            }
    m_Compound->recalculateLocalAabb();
    if (m_Body->getBroadphaseHandle() != nullptr)
        m_Scene.GetWorld().updateSingleAabb(m_Body);
}

void ActorImpl::ShapeChanged(const ShapeImpl& shape)
{
    for (size_t i = 0; i < m_Shapes.size(); ++i)
        if (m_Shapes[i] == &shape)
        {
            // Also brings the compound's tree of child bounds up to date with a new size.
            m_Compound->updateChildTransform((int)i, m_MassLocal.inverse() * ToBt(shape.GetLocalPose()), true);
            break;
        }
    ShapesChanged();
}

const ShapeImpl* ActorImpl::ShapeAtChild(int index) const
{
    return index >= 0 && index < (int)m_Shapes.size() ? m_Shapes[(size_t)index] : nullptr;
}

// Finds the shape behind a contact. A negative part means index is the child's own index;
// otherwise index is a triangle's, and the shape has to be found by asking which child could hold
// it. Null when none could.
const ShapeImpl* ActorImpl::ShapeAtContact(int part, int index, const btVector3& worldPoint) const
{
    if (part < 0)
        return ShapeAtChild(index);
    // A height field's triangle: the height-field child that has such a triangle.
    if (part == kHeightFieldTrianglePart)
        for (const ShapeImpl* shape : m_Shapes)
            if (shape->GetType() == kShapeHeightField && index >= 0 &&
                (uint32_t)index < HeightFieldTriangleCount(*const_cast<ShapeImpl*>(shape)->GetBtShape()))
                return shape;
    // A triangle's index replaced the child's on its way through the mesh's collision: the
    // mesh child that has such a triangle, the nearest of them when there are several.
    const ShapeImpl* found = nullptr;
    // The index alone may fit several meshes: with meshes of 10 and 50 triangles, 30 can only be
    // the second's but 5 could belong to either. The triangle whose centre lies nearer the contact
    // then decides; squared distances are enough for the comparison.
    float nearest = BT_LARGE_FLOAT;
    for (const ShapeImpl* shape : m_Shapes)
    {
        TriangleMeshImpl* mesh = shape->GetTriangleMeshImpl();
        if (mesh == nullptr || index < 0 || (uint32_t)index >= mesh->GetTriangleCount())
            continue;
        btVector3 corners[3];
        mesh->GetTriangle((uint32_t)index, corners);
        btTransform world = ChildWorldTransform(*shape, m_Body->getWorldTransform());
        btVector3 centre = world * ((corners[0] + corners[1] + corners[2]) / 3.0f);
        float distance = (centre - worldPoint).length2();
        if (found == nullptr || distance < nearest)
        {
            found = shape;
            nearest = distance;
        }
    }
    return found;
}

// The child's place in the world for a body transform chosen by the caller, which need not be the
// current one. Taking out the mass frame gives the actor's pose, to which the shape's local pose
// is applied.
btTransform ActorImpl::ChildWorldTransform(const ShapeImpl& shape, const btTransform& bodyTransform) const
{
    return bodyTransform * m_MassLocal.inverse() * ToBt(shape.GetLocalPose());
}

bool ActorImpl::HasSolidShapes() const
{
    for (ShapeImpl* shape : m_Shapes)
        if (shape->IsSolid())
            return true;
    return false;
}

btVector3 ActorImpl::VelocityAt(const btVector3& point) const
{
    if (!m_Dynamic)
        return btVector3(0, 0, 0);
    // The engine wants the offset from the centre of mass, in world axes, and gives the linear
    // velocity plus the angular velocity crossed with that offset.
    return m_Body->getVelocityInLocalPoint(point - m_Body->getCenterOfMassPosition());
}

// ---- Body -----------------------------------------------------------------------------------
void ActorImpl::RaiseBodyFlag(uint32_t flag)
{
    if (!CheckDynamic("RaiseBodyFlag"))
        return;
    uint32_t old = m_BodyFlags;
    m_BodyFlags |= flag;
    // Reinserting stops the body and drops its target, so it happens only when the kinematic bit
    // really changes; raising a flag that is already set does neither.
    if ((old ^ m_BodyFlags) & kBodyFlagKinematic)
        Reinsert();
    ApplyFactors();
    ApplyGravityFlag();
}

void ActorImpl::ClearBodyFlag(uint32_t flag)
{
    if (!CheckDynamic("ClearBodyFlag"))
        return;
    uint32_t old = m_BodyFlags;
    m_BodyFlags &= ~flag;
    if ((old ^ m_BodyFlags) & kBodyFlagKinematic)
        Reinsert();
    // Set again after a possible Reinsert, because adding the body to the world may have given it
    // the world's gravity.
    ApplyFactors();
    ApplyGravityFlag();
}

// Switching between kinematic and dynamic changes what the world keeps of the body.
void ActorImpl::Reinsert()
{
    btDiscreteDynamicsWorld& world = m_Scene.GetWorld();
    // Taken out under its old flags and added under the new ones, because the world picks a body's
    // lists and collision groups on insertion.
    world.removeRigidBody(m_Body);
    int flags = m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (IsKinematic())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    m_Body->setCollisionFlags(flags);
    ApplyMassToBody();
    // A target belongs to the kinematic state, so one still waiting is dropped both here and in
    // the scene. With the velocities cleared, the actor starts its new state at rest.
    m_HasTarget = false;
    m_Scene.RemoveTargetActor(*this);
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    world.addRigidBody(m_Body);
    m_Scene.SetKinematicActor(*this, IsKinematic());
    if (IsKinematic())
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
    else
        WakeUp(kDefaultWakeUpCounter);
}

// A kinematic body has zero mass in the engine, so nothing can push it, while m_Mass and m_Inertia
// keep the actor's values for when the flag is cleared.
void ActorImpl::ApplyMassToBody()
{
    if (!m_Dynamic || IsKinematic())
        m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        m_Body->setMassProps(m_Mass, ToBt(m_Inertia));
    // The world-space tensor depends on the body's orientation as well, so that has to be current
    // before this is called.
    m_Body->updateInertiaTensor();
}

void ActorImpl::ApplyFactors()
{
    if (!m_Dynamic)
        return;
    m_Body->setLinearFactor(AxisFactors(m_BodyFlags, kBodyFlagFrozenPositionX));
    m_Body->setAngularFactor(AxisFactors(m_BodyFlags, kBodyFlagFrozenRotationX));
}

void ActorImpl::ApplyGravityFlag()
{
    if (!m_Dynamic)
        return;
    if (m_BodyFlags & kBodyFlagDisableGravity)
    {
        m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag only stops the world from handing out its gravity. The body keeps a value of
        // its own that is applied in each step, so that has to be zeroed too.
        m_Body->setGravity(btVector3(0, 0, 0));
    }
    else
    {
        m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(m_Scene.GetWorld().getGravity());
    }
}

void ActorImpl::SetMass(float mass)
{
    if (!CheckDynamic("SetMass"))
        return;
    // Written as a negated comparison so that NaN is refused along with zero and negative masses.
    if (!(mass > 0.0f) || !std::isfinite(mass))
    {
        KIT_ERROR(kErrorInvalidParameter, "SetMass: mass %g is not positive", mass);
        return;
    }
    // The inertia tensor is not scaled with it: doubling the mass here leaves the resistance to
    // turning as it was.
    m_Mass = mass;
    ApplyMassToBody();
}

void ActorImpl::SetMassSpaceInertiaTensor(const Vec3& inertia)
{
    if (!CheckDynamic("SetMassSpaceInertiaTensor"))
        return;
    // A component of 0 is allowed, and the engine takes it as infinite: the body does not turn
    // about that axis under torques.
    if (!IsFinite(inertia) || inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
    {
        KIT_ERROR(kErrorInvalidParameter, "SetMassSpaceInertiaTensor: the tensor is not finite and positive");
        return;
    }
    m_Inertia = inertia;
    ApplyMassToBody();
}

// Moves the centre of mass without moving the actor or its shapes. The body goes to the new centre
// and the children are shifted back by the same amount, so each shape's place in the world, the
// actor's pose times its local pose, stays the same.
void ActorImpl::SetMassLocalPose(const btTransform& massLocal)
{
    // Read before m_MassLocal changes, since the pose is derived from it; the target below needs
    // the old frame for the same reason.
    Pose actorPose = GetGlobalPose();
    // A kinematic target asked for is the actor's pose; it is kept as the body's, which moves
    // with the centre of mass: re-expressed, the next step still brings the actor to it.
    if (m_HasTarget)
        m_Target = m_Target * m_MassLocal.inverse() * massLocal;
    m_MassLocal = massLocal;
    btTransform inverse = m_MassLocal.inverse();
    // The false puts off the compound's bounds, which are then worked out once after the loop.
    for (size_t i = 0; i < m_Shapes.size(); ++i)
        m_Compound->updateChildTransform((int)i, inverse * ToBt(m_Shapes[i]->GetLocalPose()), false);
    m_Compound->recalculateLocalAabb();
    btTransform transform = BodyTransformFor(actorPose);
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
}

void ActorImpl::SetCMassOffsetLocalPosition(const Vec3& position)
{
    if (!CheckDynamic("SetCMassOffsetLocalPosition"))
        return;
    if (!IsFinite(position))
    {
        KIT_ERROR(kErrorInvalidParameter, "SetCMassOffsetLocalPosition: the position is not finite");
        return;
    }
    // Only the origin is replaced; the principal axes keep their rotation and the inertia its
    // values.
    btTransform massLocal = m_MassLocal;
    massLocal.setOrigin(ToBt(position));
    SetMassLocalPose(massLocal);
}

Vec3 ActorImpl::GetCMassGlobalPosition() const
{
    return FromBt(m_Body->getWorldTransform().getOrigin());
}

// Works out mass, centre and tensor from the solid shapes, with a positive totalMass taking
// precedence over density. Members are written only after the checks, so a failure leaves the
// actor as it was. Having no solid volume gives false without raising an error, which the
// constructor uses to fall back on a unit tensor.
bool ActorImpl::UpdateMassFromShapes(float density, float totalMass)
{
    if (!CheckDynamic("UpdateMassFromShapes"))
        return false;
    float volume = 0.0f;
    btVector3 weighted(0, 0, 0);
    struct Part
    {
        float volume;
        btVector3 centre;
        btMatrix3x3 inertia;
    };
    std::vector<Part> parts;
    for (ShapeImpl* shape : m_Shapes)
    {
        // Triggers and wheels have no volume that weighs.
        if (!shape->IsSolid())
            continue;
        Part part;
        shape->GetUnitMassProperties(part.volume, part.centre, part.inertia);
        parts.push_back(part);
        volume += part.volume;
        weighted += part.centre * part.volume;
    }
    // Volumes of 1 and 3 with centres at x = 0 and x = 4 add up to 4, with a weighted sum of 12
    // and so a common centre at x = 3. A total mass of 8 then makes the density 2.
    if (!(volume > 0.0f))
        return false;
    float unitDensity = totalMass > 0.0f ? totalMass / volume : density;
    if (!(unitDensity > 0.0f) || !std::isfinite(unitDensity))
    {
        KIT_ERROR(kErrorInvalidParameter, "UpdateMassFromShapes: neither a density nor a total mass");
        return false;
    }
    btVector3 centre = weighted / volume;
    // Very large shapes can overflow a float to infinity, which passes the comparisons with 0
    // above.
    if (!std::isfinite(volume) || !std::isfinite(unitDensity * volume) || !IsFinite(FromBt(centre)))
    {
        KIT_ERROR(kErrorInvalidParameter, "UpdateMassFromShapes: the shapes are too large to compute a mass from");
        return false;
    }
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& part : parts)
    {
        // Parallel axes: each part's tensor moved from its own centre to the common one.
        btVector3 r = part.centre - centre;
        btMatrix3x3 shift(r.dot(r) - r.x() * r.x(), -r.x() * r.y(), -r.x() * r.z(), -r.y() * r.x(),
                          r.dot(r) - r.y() * r.y(), -r.y() * r.z(), -r.z() * r.x(), -r.z() * r.y(),
                          r.dot(r) - r.z() * r.z());
        // Still in units of volume. With volumes 1 and 3 lying 3 and 1 from the common centre
        // along x, the shifts add 1 * 9 + 3 * 1 = 12 to the y and z moments; the density of 2
        // makes that 24.
        tensor = tensor + part.inertia + shift * part.volume;
    }
    tensor = tensor * unitDensity;
    for (int row = 0; row < 3; ++row)
        if (!IsFinite(FromBt(tensor[row])))
        {
            KIT_ERROR(kErrorInvalidParameter, "UpdateMassFromShapes: the shapes are too large to compute a mass from");
            return false;
        }
    btMatrix3x3 axes;
    axes.setIdentity();
    // Leaves the principal moments on the tensor's diagonal and the rotation to their axes in
    // axes. The engine keeps a body's inertia as three moments, so the body's frame has to be
    // turned to those axes.
    tensor.diagonalize(axes, 1e-9f, 32);
    btQuaternion rotation;
    axes.getRotation(rotation);
    rotation.normalize();
    m_Mass = unitDensity * volume;
    m_Inertia = Vec3{tensor[0][0], tensor[1][1], tensor[2][2]};
    // Comes before ApplyMassToBody, which builds the world-space tensor from the orientation set
    // here.
    SetMassLocalPose(btTransform(rotation, centre));
    ApplyMassToBody();
    return true;
}

// Only stored: ApplyDamping uses it, and the engine's own damping stays at 0. There is no upper
// limit, since ApplyDamping keeps a large value from reversing the motion.
void ActorImpl::SetLinearDamping(float damping)
{
    if (!CheckDynamic("SetLinearDamping"))
        return;
    if (!(damping >= 0.0f) || !std::isfinite(damping))
    {
        KIT_ERROR(kErrorInvalidParameter, "SetLinearDamping: damping %g is not a damping", damping);
        return;
    }
    m_LinearDamping = damping;
}

void ActorImpl::SetAngularDamping(float damping)
{
    if (!CheckDynamic("SetAngularDamping"))
        return;
    if (!(damping >= 0.0f) || !std::isfinite(damping))
    {
        KIT_ERROR(kErrorInvalidParameter, "SetAngularDamping: damping %g is not a damping", damping);
        return;
    }
    m_AngularDamping = damping;
}

void ActorImpl::SetLinearVelocity(const Vec3& velocity)
{
    if (!CheckDynamic("SetLinearVelocity"))
        return;
    if (!IsFinite(velocity))
    {
        KIT_ERROR(kErrorInvalidParameter, "SetLinearVelocity: the velocity is not finite");
        return;
    }
    m_Body->setLinearVelocity(ToBt(velocity));
    // Setting a velocity of 0 does not wake the actor, so stopping a sleeping actor leaves it
    // asleep.
    if (velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f)
        WakeBody();
}

Vec3 ActorImpl::GetLinearVelocity() const
{
    return m_Dynamic ? FromBt(m_Body->getLinearVelocity()) : Vec3();
}

void ActorImpl::SetAngularVelocity(const Vec3& velocity)
{
    if (!CheckDynamic("SetAngularVelocity"))
        return;
    if (!IsFinite(velocity))
    {
        KIT_ERROR(kErrorInvalidParameter, "SetAngularVelocity: the velocity is not finite");
        return;
    }
    m_Body->setAngularVelocity(ToBt(velocity));
    if (velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f)
        WakeBody();
}

Vec3 ActorImpl::GetAngularVelocity() const
{
    return m_Dynamic ? FromBt(m_Body->getAngularVelocity()) : Vec3();
}

// A negative speed returns the actor to the SDK's parameter, which CapAngularVelocity then reads.
// A value that is not finite is ignored without an error.
void ActorImpl::SetMaxAngularVelocity(float speed)
{
    if (CheckDynamic("SetMaxAngularVelocity") && std::isfinite(speed))
        m_MaxAngularVelocity = speed;
}

void ActorImpl::SetSolverIterationCount(uint32_t count)
{
    if (!CheckDynamic("SetSolverIterationCount"))
        return;
    if (count < 1 || count > 255)
    {
        KIT_ERROR(kErrorInvalidParameter, "SetSolverIterationCount: %u is not in 1 to 255", count);
        return;
    }
    m_SolverIterationCount = count;
    m_Scene.RaiseSolverIterations(count);
}

// ---- Forces ---------------------------------------------------------------------------------
void ActorImpl::AddForce(const Vec3& force, ForceMode mode, bool wakeUp)
{
    if (!CheckForceTarget("AddForce"))
        return;
    if (!IsFinite(force))
    {
        KIT_ERROR(kErrorInvalidParameter, "AddForce: the force is not finite");
        return;
    }
    btVector3 f = ToBt(force);
    switch (mode)
    {
    case kForce:
        m_Body->applyCentralForce(f);
        break;
    case kImpulse:
    case kSmoothImpulse:
        m_Body->applyCentralImpulse(f);
        break;
    case kVelocityChange:
    case kSmoothVelocityChange:
        // The factor keeps frozen axes still. The engine applies it to forces and impulses itself,
        // but not to a velocity set directly.
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() + f * m_Body->getLinearFactor());
        break;
    case kAcceleration:
        // Multiplied by the mass, which the engine divides out again, so the actor gains the
        // acceleration asked for whatever it weighs.
        m_Body->applyCentralForce(f * m_Mass);
        break;
    default:
        KIT_ERROR(kErrorInvalidParameter, "AddForce: unknown force mode %d", (int)mode);
        return;
    }
    if (wakeUp)
        WakeBody();
}

// Turned by the actor's orientation, not the body's, whose axes are the principal ones and can
// point elsewhere. AddForce then does the checking, so its errors carry that name.
void ActorImpl::AddLocalForce(const Vec3& force, ForceMode mode, bool wakeUp)
{
    btVector3 world = quatRotate(ToBt(GetGlobalOrientation()), ToBt(force));
    AddForce(FromBt(world), mode, wakeUp);
}

void ActorImpl::AddTorque(const Vec3& torque, ForceMode mode, bool wakeUp)
{
    if (!CheckForceTarget("AddTorque"))
        return;
    if (!IsFinite(torque))
    {
        KIT_ERROR(kErrorInvalidParameter, "AddTorque: the torque is not finite");
        return;
    }
    btVector3 t = ToBt(torque);
    switch (mode)
    {
    case kForce:
        m_Body->applyTorque(t);
        break;
    case kImpulse:
    case kSmoothImpulse:
        m_Body->applyTorqueImpulse(t);
        break;
    case kVelocityChange:
    case kSmoothVelocityChange:
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor());
        break;
    case kAcceleration:
    {
        // The moments belong to the body's principal axes while the torque is in world axes.
        // Turning the tensor into the world gives the torque that yields the wanted acceleration:
        // with a moment of 2 about an aligned x axis, an acceleration of 3 needs a torque of 6,
        // from which the engine gets 3 again.
        const btMatrix3x3& basis = m_Body->getWorldTransform().getBasis();
        btMatrix3x3 inertia(m_Inertia.x, 0, 0, 0, m_Inertia.y, 0, 0, 0, m_Inertia.z);
        m_Body->applyTorque(basis * inertia * basis.transpose() * t);
        break;
    }
    default:
        KIT_ERROR(kErrorInvalidParameter, "AddTorque: unknown force mode %d", (int)mode);
        return;
    }
    if (wakeUp)
        WakeBody();
}

// Local means the actor's axes here too, although the acceleration mode of AddTorque works with
// the body's.
void ActorImpl::AddLocalTorque(const Vec3& torque, ForceMode mode, bool wakeUp)
{
    btVector3 world = quatRotate(ToBt(GetGlobalOrientation()), ToBt(torque));
    AddTorque(FromBt(world), mode, wakeUp);
}

void ActorImpl::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode, bool wakeUp)
{
    if (!CheckForceTarget("AddForceAtPosition"))
        return;
    if (!IsFinite(force) || !IsFinite(position))
    {
        KIT_ERROR(kErrorInvalidParameter, "AddForceAtPosition: the force or the position is not finite");
        return;
    }
    btVector3 f = ToBt(force);
    // The lever arm runs from the centre of mass, not from the actor's origin, in world axes. A
    // position at the centre of mass gives no turn.
    btVector3 arm = ToBt(position) - m_Body->getWorldTransform().getOrigin();
    switch (mode)
    {
    case kForce:
        m_Body->applyForce(f, arm);
        break;
    case kImpulse:
    case kSmoothImpulse:
        m_Body->applyImpulse(f, arm);
        break;
    case kVelocityChange:
    case kSmoothVelocityChange:
        // The mass makes the linear part independent of weight: a change of 1 on a mass of 2 is an
        // impulse of 2 and adds a velocity of 1. The turn comes from the same impulse through the
        // inertia tensor, so it is not independent of mass in that way.
        m_Body->applyImpulse(f * m_Mass, arm);
        break;
    case kAcceleration:
        m_Body->applyForce(f * m_Mass, arm);
        break;
    default:
        KIT_ERROR(kErrorInvalidParameter, "AddForceAtPosition: unknown force mode %d", (int)mode);
        return;
    }
    if (wakeUp)
        WakeBody();
}

// ---- Sleep ----------------------------------------------------------------------------------
bool ActorImpl::IsSleeping() const
{
    return m_Dynamic && !IsKinematic() && !m_Body->isActive();
}

// Does nothing to an actor that is awake, so a small push cannot cut short a longer counter given
// to WakeUp.
void ActorImpl::WakeBody()
{
    if (IsSleeping())
        WakeUp(kDefaultWakeUpCounter);
}

void ActorImpl::WakeUp(float wakeCounter)
{
    if (!CheckDynamic("WakeUp") || IsKinematic())
        return;
    // Forced, because an ordinary change of state is ignored while the body is marked
    // DISABLE_DEACTIVATION, as it still is just after leaving the kinematic state.
    m_Body->forceActivationState(ACTIVE_TAG);
    // The body may sleep once it has been slow for the counter's time.
    m_Body->setDeactivationTime(kSleepDelay - wakeCounter);
}

// The velocities are cleared so that the actor does not resume its old motion when something wakes
// it.
void ActorImpl::PutToSleep()
{
    if (!CheckDynamic("PutToSleep") || IsKinematic())
        return;
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->forceActivationState(ISLAND_SLEEPING);
}

// A negative value means the actor has none of its own and follows the SDK. The SDK's parameters
// are squared speeds, hence the roots: 0.04 stands for a threshold of 0.2.
void ActorImpl::ApplySdkSleepThresholds()
{
    float linear = m_SleepLinearVelocity >= 0.0f ? m_SleepLinearVelocity
                                                 : std::sqrt(GetSdkParameter(kParamSleepLinearVelocitySquared));
    float angular = m_SleepAngularVelocity >= 0.0f ? m_SleepAngularVelocity
                                                   : std::sqrt(GetSdkParameter(kParamSleepAngularVelocitySquared));
    m_Body->setSleepingThresholds(linear, angular);
}

// Fills a descriptor from which the constructor can make the same body again. The values asked for
// are saved rather than the engine's, so a kinematic actor keeps its real mass. False, with desc
// untouched, for a static actor.
bool ActorImpl::SaveBodyToDesc(BodyDesc& desc) const
{
    if (!m_Dynamic)
        return false;
    desc = BodyDesc();
    desc.massLocalPose = FromBt(m_MassLocal);
    desc.massSpaceInertia = m_Inertia;
    desc.mass = m_Mass;
    desc.linearVelocity = GetLinearVelocity();
    desc.angularVelocity = GetAngularVelocity();
    if (IsSleeping())
        desc.wakeUpCounter = 0.0f;
    else if (IsKinematic())
        desc.wakeUpCounter = kDefaultWakeUpCounter;
    else
        desc.wakeUpCounter = std::max(kSleepDelay - m_Body->getDeactivationTime(), 0.001f);
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.continuousMotionThreshold = m_ContinuousMotionThreshold;
    desc.flags = m_BodyFlags;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.solverIterationCount = m_SolverIterationCount;
    return true;
}

// ---- Stepping -------------------------------------------------------------------------------
void ActorImpl::ApplyKinematicTarget()
{
    if (!m_HasTarget || !IsKinematic())
        return;
    // The body stands at its target for the step; the dynamics engine derives from the
    // pose it leaves the velocity with which it pushes other bodies.
    m_Body->setWorldTransform(m_Target);
    m_HasTarget = false;
}

// Takes off a share of the velocity proportional to the step: a damping of 0.5 over 0.02 seconds
// leaves 0.99 of it. A damping of 100 would give 1 - 2 = -1 and throw the body backwards, so the
// factor stops at 0 and the body halts.
void ActorImpl::ApplyDamping(float elapsed)
{
    if (m_LinearDamping > 0.0f)
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() * std::max(0.0f, 1.0f - m_LinearDamping * elapsed));
    if (m_AngularDamping > 0.0f)
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() * std::max(0.0f, 1.0f - m_AngularDamping * elapsed));
}

// Shortens the angular velocity without changing its axis: with a cap of 7, (6, 8, 0) has a speed
// of 10 and becomes (4.2, 5.6, 0). The comparison is strict, so a cap of 0 never leads to a
// division by a speed of 0.
void ActorImpl::CapAngularVelocity()
{
    float cap = m_MaxAngularVelocity >= 0.0f ? m_MaxAngularVelocity : GetSdkParameter(kParamMaxAngularVelocity);
    btVector3 angular = m_Body->getAngularVelocity();
    float speed2 = angular.length2();
    if (speed2 > cap * cap)
        m_Body->setAngularVelocity(angular * (cap / std::sqrt(speed2)));
}
} // namespace physkit
