// Scenes: a dynamics world each, its actors and materials, the group collision matrix and
// the stepping calls.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "platform/physics_kit/KitInternal.h"
#include "platform/physics_kit/KitRecord.h"

namespace physkit
{
namespace
{
// Each scene owns one Bullet world and forwards stepping, actor, material and group calls to it.
// Simulate runs the whole step at once and gathers overlaps and contacts, and FetchResults then
// hands them out and opens the way for the next Simulate. During the step, Bullet calls back into
// the KitWorld overrides and the two collision filters here, which reach actors, shapes and their
// scene through user pointers. The group matrix is shared by both filters, first for whole actors
// and then for single shapes. While recording is on, stepping and creation calls are logged before
// they are checked, so refused ones appear too.
void RecordStep(const Scene* scene, const char* call, float value)
{
    if (IsKitRecording())
        GetKitRecord().stepCalls.push_back(KitRecord::StepCall{scene, call, value});
}

// The cast is unchecked, so the user pointer of a collision object in a kit world must hold an
// ActorImpl or null.
ActorImpl* ActorOf(const btCollisionObject* object)
{
    return static_cast<ActorImpl*>(object->getUserPointer());
}

// Pairs of actors whose shape groups may touch go on to the narrow phase; two static
// actors never do. The matrix is read every step, so a change takes effect at once.
void GroupFilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info)
{
    auto* object0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* object1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Pairs of sleeping and static actors, most of a scene's, are settled without a look at
    // the actors.
    if (!dispatcher.needsCollision(object0, object1))
        return;
    ActorImpl* actor0 = ActorOf(object0);
    ActorImpl* actor1 = ActorOf(object1);
    // Objects without an actor are skipped altogether, so they get no contacts.
    if (actor0 == nullptr || actor1 == nullptr)
        return;
    if (actor0->IsStaticActor() && actor1->IsStaticActor())
        return;
    // The callback is a plain function without a context argument, so the scene and its matrix are
    // found through the actor.
    auto& scene = static_cast<SceneImpl&>(actor0->GetScene());
    if (!scene.GroupMasksCollide(actor0->GetGroupMask(), actor1->GetGroupMask()))
    {
        // A pair that stopped colliding drops its contacts, or they would go on pushing.
        if (pair.m_algorithm != nullptr)
        {
            // The dispatcher supplied the algorithm's memory, so it is destroyed in place and
            // handed back rather than deleted. Clearing the pointer lets the default callback make
            // a new algorithm if the groups are allowed to touch again.
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Between two shapes of actors that may touch: their own groups decide, and a trigger or a
// wheel never pushes (triggers find their overlaps in KitReports.cpp).
bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    auto* kitShape0 = static_cast<const ShapeImpl*>(shape0->getUserPointer());
    auto* kitShape1 = static_cast<const ShapeImpl*>(shape1->getUserPointer());
    // A child without a kit shape has no group to test, so the decision already made for the two
    // actors stands.
    if (kitShape0 == nullptr || kitShape1 == nullptr)
        return true;
    if (!kitShape0->IsSolid() || !kitShape1->IsSolid())
        return false;
    auto& scene = static_cast<SceneImpl&>(const_cast<ShapeImpl*>(kitShape0)->GetActor().GetScene());
    // Each shape's single group becomes a one-bit mask, so group 3 gives 8. Descriptors allow
    // groups up to 31, which keeps the shift within 32 bits.
    return scene.GroupMasksCollide(1u << kitShape0->GetGroup(), 1u << kitShape1->GetGroup());
}

// Its constructor sets Bullet's global child filters, which are shared by all worlds of the
// process. That works for several scenes because ChildShapesCollide looks up the scene from the
// shapes.
struct ChildCallbacks
{
    ChildCallbacks()
    {
        gCompoundChildShapePairCallback = ChildShapesCollide;
        gCompoundCompoundChildShapePairCallback = ChildShapesCollide;
    }
};
} // namespace

SceneImpl::SceneImpl(const SceneDesc& desc)
    : m_Gravity(desc.gravity), m_MaxTimestep(desc.maxTimestep), m_MaxIterations(desc.maxIterations),
      m_Method(desc.timestepMethod), m_Simulating(false)
{
    // A function-local static is built once, so the first scene installs the filters and later
    // ones leave them alone.
    static ChildCallbacks s_ChildCallbacks;
    // Every bit set means that each group starts out colliding with all 32, itself included.
    m_GroupCollision.fill(0xFFFFFFFFu);
    for (auto& row : m_ActorPairFlags)
        row.fill(0);
    // Each part is handed to the ones made after it, so the configuration comes first and the
    // world last.
    m_Configuration = new btDefaultCollisionConfiguration();
    m_Dispatcher = new btCollisionDispatcher(m_Configuration);
    m_Dispatcher->setNearCallback(GroupFilteredNearCallback);
    m_Broadphase = new btDbvtBroadphase();
    m_Solver = new KitSolver(*this);
    m_World = new KitWorld(*this, m_Dispatcher, m_Broadphase, m_Solver, m_Configuration);
    m_World->setGravity(ToBt(m_Gravity));
    // Raised by the bodies' own solver iteration counts.
    m_World->getSolverInfo().m_numIterations = 1;
    // Friction acts along two directions at each point, so that an anisotropic surface
    // can hold differently along and across its direction.
    m_World->getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // The default material must land at index 0, because MaterialOf falls back to that slot
    // without a null check.
    m_Materials.push_back(new MaterialImpl(0, MaterialDesc{0.5f, 0.5f, 0.0f}));
    // Index 1 marks the holes of height fields: no material is made under it.
    m_Materials.push_back(nullptr);
}

SceneImpl::~SceneImpl()
{
    ReleaseCloths();
    // ReleaseJoint has to take the joint off m_Joints, or this loop would not end. Joints go
    // before actors because they refer to the actors' bodies.
    while (!m_Joints.empty())
        ReleaseJoint(*m_Joints.back());
    while (!m_Actors.empty())
        ReleaseActor(*m_Actors.back());
    for (MaterialImpl* material : m_Materials)
        delete material;
    // The world goes first because its destructor still uses the broadphase and dispatcher. The
    // configuration goes last because it owns the memory pools the dispatcher draws on.
    delete m_World;
    delete m_Solver;
    delete m_Broadphase;
    delete m_Dispatcher;
    delete m_Configuration;
}

void SceneImpl::SetGravity(const Vec3& gravity)
{
    if (!IsFinite(gravity))
    {
        KIT_ERROR(kErrorInvalidParameter, "SetGravity: gravity is not finite");
        return;
    }
    m_Gravity = gravity;
    m_World->setGravity(ToBt(gravity));
}

void SceneImpl::SetTiming(float maxTimestep, uint32_t maxIterations, TimestepMethod method)
{
    // Written as a negated comparison so that NaN is refused as well. On a refusal all three old
    // values stay, as nothing is stored before the check.
    if (!(maxTimestep > 0.0f) || maxIterations == 0 || (method != kTimestepFixed && method != kTimestepVariable))
    {
        KIT_ERROR(kErrorInvalidParameter, "SetTiming: invalid timing");
        return;
    }
    m_MaxTimestep = maxTimestep;
    m_MaxIterations = maxIterations;
    m_Method = method;
}

void SceneImpl::GetTiming(float& maxTimestep, uint32_t& maxIterations, TimestepMethod& method) const
{
    maxTimestep = m_MaxTimestep;
    maxIterations = m_MaxIterations;
    method = m_Method;
}

// Runs the step to its end on the calling thread. A refused call leaves m_Simulating as it was, so
// only an accepted one needs a fetch, and that includes a call with zero time.
void SceneImpl::Simulate(float elapsedTime)
{
    RecordStep(this, "simulate", elapsedTime);
    if (m_Simulating)
    {
        KIT_ERROR(kErrorInvalidOperation, "Simulate: the results of the last simulation were not fetched");
        return;
    }
    if (!(elapsedTime >= 0.0f) || !std::isfinite(elapsedTime))
    {
        KIT_ERROR(kErrorInvalidParameter, "Simulate: elapsed time %g is not a time", elapsedTime);
        return;
    }
    m_Simulating = true;
    m_ActiveActors.clear();
    if (elapsedTime == 0.0f)
    {
        // Contacts are brought up to date; nothing moves.
        m_World->performDiscreteCollisionDetection();
    }
    else
    {
        // With zero substeps allowed, Bullet takes the whole elapsed time as one step. Otherwise
        // it cuts the time into steps of m_MaxTimestep and carries the rest over: 0.05 s at 0.02 s
        // gives two steps and keeps 0.01 s. Steps beyond m_MaxIterations are dropped, and their
        // time is lost.
        if (m_Method == kTimestepVariable)
            m_World->stepSimulation(elapsedTime, 0);
        else
            m_World->stepSimulation(elapsedTime, (int)m_MaxIterations, m_MaxTimestep);
        // Kinematic bodies never sleep; the dynamics engine counts them among its static ones.
        m_ActiveActors.insert(m_ActiveActors.end(), m_KinematicActors.begin(), m_KinematicActors.end());
        // Cloths move after the bodies, against where the bodies went.
        StepCloths(elapsedTime);
    }
    // What the fetch reports, from where the step left the shapes.
    FindTriggerPairs();
    // Passes the length of a single solver step, not of the whole call. With the fixed method, an
    // elapsed 0.05 s at a 0.02 s timestep passes 0.02.
    FindContactPairs(m_Method == kTimestepVariable || elapsedTime == 0.0f ? elapsedTime : m_MaxTimestep);
}

// Frees the pair's collision algorithm, and its contacts with it, but keeps the pair in the
// broadphase cache, so the next detection starts afresh. A body without a broadphase proxy has no
// pairs to clear.
void SceneImpl::ForgetContactsBetween(ActorImpl& first, ActorImpl& second)
{
    btBroadphaseProxy* proxy0 = first.GetBody()->getBroadphaseHandle();
    btBroadphaseProxy* proxy1 = second.GetBody()->getBroadphaseHandle();
    if (proxy0 == nullptr || proxy1 == nullptr)
        return;
    btOverlappingPairCache* pairs = m_Broadphase->getOverlappingPairCache();
    if (btBroadphasePair* pair = pairs->findPair(proxy0, proxy1))
        pairs->cleanOverlappingPair(*pair, m_Dispatcher);
}

// Repeating a request changes nothing: the actor is listed at most once, and removing an unlisted
// one is allowed. ReleaseActor relies on this and calls it for every actor.
void SceneImpl::SetKinematicActor(ActorImpl& actor, bool kinematic)
{
    auto it = std::find(m_KinematicActors.begin(), m_KinematicActors.end(), &actor);
    if (kinematic && it == m_KinematicActors.end())
        m_KinematicActors.push_back(&actor);
    else if (!kinematic && it != m_KinematicActors.end())
        m_KinematicActors.erase(it);
}

void SceneImpl::AddTargetActor(ActorImpl& actor)
{
    if (std::find(m_TargetActors.begin(), m_TargetActors.end(), &actor) == m_TargetActors.end())
        m_TargetActors.push_back(&actor);
}

void SceneImpl::RemoveTargetActor(ActorImpl& actor)
{
    auto it = std::find(m_TargetActors.begin(), m_TargetActors.end(), &actor);
    if (it != m_TargetActors.end())
        m_TargetActors.erase(it);
}

void SceneImpl::ApplyKinematicTargets()
{
    // ApplyKinematicTarget must not add to or remove from m_TargetActors, since that would
    // invalidate this loop. The list is emptied afterwards, so a target counts for one step call
    // unless it is set again.
    for (ActorImpl* actor : m_TargetActors)
        actor->ApplyKinematicTarget();
    m_TargetActors.clear();
}

// Replaces Bullet's own version, which is not called, so damping is applied here by the actor and
// must not be applied a second time. Wheels go first, so that what they do to the bodies'
// velocities enters the predicted transforms.
void KitWorld::predictUnconstraintMotion(btScalar timeStep)
{
    m_Scene.UpdateWheels(timeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject())
            continue;
        if (body->isActive())
            ActorOf(body)->ApplyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void KitWorld::integrateTransforms(btScalar timeStep)
{
    // The one pass over the bodies also lists the awake ones, so that nobody has to ask
    // every body after the step.
    std::vector<Actor*>& active = m_Scene.ActiveActorsForStep();
    // Runs in every substep, so after a call with several of them the list holds the bodies awake
    // in the last one. Simulate adds the kinematic actors only after stepping, or this would wipe
    // them out.
    active.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isActive())
            continue;
        ActorImpl* actor = ActorOf(body);
        if (!body->isStaticOrKinematicObject())
            actor->CapAngularVelocity();
        active.push_back(actor);
    }
    // The order matters: spins are capped and skeletons swept before the bodies move, while clamps
    // and joint projection correct the poses that the move produced.
    SweepSkeletons(timeStep);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    ApplyClamps();
    m_Scene.ProjectJoints();
}

// Bullet derives a kinematic body's velocity here from its old and new pose. The targets must
// therefore be applied first, or the bodies would move without pushing what they touch at the
// right speed.
void KitWorld::saveKinematicState(btScalar timeStep)
{
    m_Scene.ApplyKinematicTargets();
    btDiscreteDynamicsWorld::saveKinematicState(timeStep);
}

void SceneImpl::FlushStream()
{
    RecordStep(this, "flushStream", 0.0f);
}

// Returns false when there is nothing to fetch. The block argument is only recorded, because
// Simulate has already finished the work by the time it returns.
bool SceneImpl::FetchResults(bool block)
{
    RecordStep(this, "fetch", block ? 1.0f : 0.0f);
    if (!m_Simulating)
        return false;
    // Cleared before the reports go out, so a fetch made from within a report returns false
    // instead of delivering them again.
    m_Simulating = false;
    WriteClothResults();
    DeliverReports();
    return true;
}

void SceneImpl::FlushCaches()
{
    RecordStep(this, "flushCaches", 0.0f);
}

Actor* SceneImpl::CreateActor(const ActorDesc& desc)
{
    if (IsKitRecording())
    {
        KitRecord::ActorCreation creation;
        creation.scene = this;
        creation.desc = desc;
        creation.hasBody = desc.body != nullptr;
        if (desc.body != nullptr)
            creation.body = *desc.body;
        // The record outlives the call, so it keeps a copy of the body descriptor and drops the
        // pointers to the caller's body and shapes.
        creation.desc.body = nullptr;
        creation.desc.shapes.clear();
        GetKitRecord().actorsCreated.push_back(creation);
    }
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateActor: invalid actor descriptor");
        return nullptr;
    }
    if (KitRefusesActors())
    {
        KIT_ERROR(kErrorOutOfMemory, "CreateActor: no room for another actor");
        return nullptr;
    }
    ActorImpl* actor = new ActorImpl(*this, desc);
    m_Actors.push_back(actor);
    return actor;
}

// Indices from GetActor do not survive a release: with four actors, releasing index 1 moves the
// one at index 3 there.
void SceneImpl::ReleaseActor(Actor& actor)
{
    for (size_t i = 0; i < m_Actors.size(); ++i)
        if (m_Actors[i] == &actor)
        {
            // Order does not matter: the last one takes the place.
            m_Actors[i] = m_Actors.back();
            m_Actors.pop_back();
            // Its joints go first: nothing may hold on to a body that is gone.
            ReleaseJointsOf(static_cast<ActorImpl&>(actor));
            RemoveTargetActor(static_cast<ActorImpl&>(actor));
            SetKinematicActor(static_cast<ActorImpl&>(actor), false);
            ForgetActor(static_cast<ActorImpl&>(actor));
            // Deleted last, once the joints and the scene's lists have let go of the actor.
            delete static_cast<ActorImpl*>(&actor);
            return;
        }
    KIT_ERROR(kErrorInvalidOperation, "ReleaseActor: the actor is not this scene's");
}

Actor* SceneImpl::GetActor(int index)
{
    return index >= 0 && index < (int)m_Actors.size() ? m_Actors[(size_t)index] : nullptr;
}

int SceneImpl::GetStaticShapeCount() const
{
    int count = 0;
    for (ActorImpl* actor : m_Actors)
        if (actor->IsStaticActor())
            count += actor->GetShapeCount();
    return count;
}

Material* SceneImpl::CreateMaterial(const MaterialDesc& desc)
{
    if (IsKitRecording())
        GetKitRecord().materialsCreated.push_back(desc);
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateMaterial: invalid material descriptor");
        return nullptr;
    }
    // Slots are never reused, so released materials count towards this limit too. The highest
    // index given out is 0xFFFE, and 0xFFFF stays free.
    if (m_Materials.size() >= 0xFFFF)
    {
        KIT_ERROR(kErrorOutOfMemory, "CreateMaterial: no material index left");
        return nullptr;
    }
    auto* material = new MaterialImpl((uint16_t)m_Materials.size(), desc);
    m_Materials.push_back(material);
    return material;
}

void SceneImpl::ReleaseMaterial(Material& material)
{
    uint16_t index = material.GetMaterialIndex();
    // Index 0 stays for the scene's life as the fallback. Comparing addresses also turns away
    // another scene's material that happens to have the same index.
    if (index == 0 || index >= m_Materials.size() || m_Materials[index] != &material)
    {
        KIT_ERROR(kErrorInvalidOperation, "ReleaseMaterial: material %u cannot be released", (unsigned)index);
        return;
    }
    delete m_Materials[index];
    // The slot stays empty instead of closing up, so other indices keep their meaning and shapes
    // still carrying this one fall back to the default material.
    m_Materials[index] = nullptr;
}

Material* SceneImpl::GetMaterialFromIndex(uint16_t index)
{
    return index < m_Materials.size() ? m_Materials[index] : nullptr;
}

const MaterialImpl* SceneImpl::FindMaterial(uint16_t index) const
{
    return index < m_Materials.size() ? m_Materials[index] : nullptr;
}

// Never fails: a null shape, a released material, the hole index or one out of range all give
// material 0. The reference points into the material, so it must not be kept past that material's
// release.
const MaterialDesc& SceneImpl::MaterialOf(const ShapeImpl* shape, int part, int index) const
{
    const MaterialImpl* material = shape != nullptr ? FindMaterial(shape->GetMaterialAt(part, index)) : nullptr;
    if (material == nullptr)
        material = m_Materials[0];
    return material->GetDesc();
}

int SceneImpl::GetMaterialCount() const
{
    int count = 0;
    for (MaterialImpl* material : m_Materials)
        count += material != nullptr ? 1 : 0;
    return count;
}

void SceneImpl::SetGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide)
{
    if (group1 > 31 || group2 > 31)
    {
        KIT_ERROR(kErrorInvalidParameter, "SetGroupCollisionFlag: groups %u and %u are not below 32", (unsigned)group1,
                  (unsigned)group2);
        return;
    }
    if (collide)
    {
        // Both halves of the matrix are written, because GroupMasksCollide reads only the rows of
        // its first mask and must give the same answer with the masks swapped.
        m_GroupCollision[group1] |= 1u << group2;
        m_GroupCollision[group2] |= 1u << group1;
    }
    else
    {
        m_GroupCollision[group1] &= ~(1u << group2);
        m_GroupCollision[group2] &= ~(1u << group1);
    }
}

bool SceneImpl::GetGroupCollisionFlag(uint16_t group1, uint16_t group2) const
{
    if (group1 > 31 || group2 > 31)
        return false;
    return (m_GroupCollision[group1] >> group2) & 1u;
}

bool SceneImpl::GroupMasksCollide(uint32_t mask1, uint32_t mask2) const
{
    // Visits the set bits from the lowest up, since bits & (bits - 1) clears the lowest one. A
    // mask of 10 (binary 1010) tests row 1, becomes 8, tests row 3 and ends at 0. The loop never
    // passes zero to __builtin_ctz, whose result would be undefined, and an empty mask collides
    // with nothing.
    for (uint32_t bits = mask1; bits != 0; bits &= bits - 1)
        if ((m_GroupCollision[(size_t)__builtin_ctz(bits)] & mask2) != 0)
            return true;
    return false;
}

void SceneImpl::SetActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
{
    if (group1 > 31 || group2 > 31)
    {
        KIT_ERROR(kErrorInvalidParameter, "SetActorGroupPairFlags: groups %u and %u are not below 32",
                  (unsigned)group1, (unsigned)group2);
        return;
    }
    // Stored both ways round, so the order of the groups does not matter on reading. New flags
    // replace the old ones rather than adding to them.
    m_ActorPairFlags[group1][group2] = flags;
    m_ActorPairFlags[group2][group1] = flags;
}

uint32_t SceneImpl::GetActorGroupPairFlags(uint16_t group1, uint16_t group2) const
{
    return group1 <= 31 && group2 <= 31 ? m_ActorPairFlags[group1][group2] : 0u;
}

// The count belongs to the whole world and only goes up: requests for 4, 8 and then 2 leave it at
// 8, and releasing the body that asked does not lower it.
void SceneImpl::RaiseSolverIterations(uint32_t count)
{
    btContactSolverInfo& info = m_World->getSolverInfo();
    if ((int)count > info.m_numIterations)
        info.m_numIterations = (int)count;
}

void MaterialImpl::LoadFromDesc(const MaterialDesc& desc)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "Material::LoadFromDesc: invalid material descriptor");
        return;
    }
    // Changes the material in place, so its index stays and later MaterialOf lookups see the new
    // values.
    m_Desc = desc;
}
} // namespace physkit
