// Character controllers: a capsule swept through the scene in three passes per move.
//
// The up pass lifts the capsule by the move's upward part, and by the step offset when the
// move goes sideways; the side pass carries it along the ground, sliding along what it meets;
// the down pass lowers it by the move's downward part and the step it took. Each pass sweeps
// the capsule, grown by the skin width, against the solid shapes of the active groups, stops
// at the first it meets and goes on with what is left of its motion laid into the surface met,
// a few times at most. A surface is walkable when its normal's height is at least the slope
// limit: the side pass slides up it (in the constrained mode only where it is no higher than
// the step offset above the capsule's bottom), anything else is a wall it slides along
// horizontally. The down pass stops on walkable ground and slides down steeper ground; a step
// that lands on steep ground is taken back and the move made again without it.
//
// The sweeps go shape by shape (the dynamics engine's convex cast against each child of the
// actors whose boxes the sweep crosses), so that each hit names its shape.

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/physics_kit/KitInternal.h"
#include "platform/physics_kit/KitRecord.h"
#include "platform/physics_kit/PhysicsKitController.h"

namespace physkit
{
namespace
{
// Sweeps stop this far short of what they meet, so that the next one starts clear of it.
const float kContactOffset = 0.001f;
// Motion shorter than this is done.
const float kShortestMotion = 1e-6f;
// Bends of a pass's motion at most.
const int kMaxSlides = 8;
// Normals whose height is below this are walls whatever the slope limit.
const float kFlatWall = 1e-3f;
// How far past an edge the surface under it is looked for, from how high above it (a ray
// starting at a surface may not see it).
const float kEdgeProbe = 0.01f;
const float kEdgeProbeHeight = 0.1f;

class ControllerManagerImpl;

class ControllerImpl final : public Controller
{
public:
    ControllerImpl(ControllerManagerImpl& manager, SceneImpl& scene, ActorImpl& actor, const CapsuleControllerDesc& desc);

    uint32_t Move(const Vec3& displacement, uint32_t activeGroups, float minDistance, float sharpness) override;
    bool SetPosition(const ExtendedVec3& position) override;
    ExtendedVec3 GetPosition() const override { return ExtendedVec3{m_Position.x(), m_Position.y(), m_Position.z()}; }
    ExtendedVec3 GetFilteredPosition() const override { return m_Filtered; }
    Actor* GetActor() const override { return m_Actor; }
    void SetRadius(float radius) override;
    float GetRadius() const override { return m_Radius; }
    void SetHeight(float height) override;
    float GetHeight() const override { return m_Height; }
    void SetStepOffset(float offset) override;
    float GetStepOffset() const override { return m_StepOffset; }
    float GetSlopeLimit() const override { return m_SlopeLimit; }
    float GetSkinWidth() const override { return m_SkinWidth; }
    void SetCollision(bool enabled) override { m_Collision = enabled; }
    bool GetCollision() const override { return m_Collision; }
    void ReportSceneChanged() override {}

    SceneImpl& GetSceneImpl() const { return m_Scene; }
    ActorImpl* GetActorImpl() const { return m_Actor; }

private:
    struct Hit
    {
        const ShapeImpl* shape = nullptr;
        float fraction = 1.0f;
        btVector3 point;
        btVector3 normal;
    };
    // The first solid shape the capsule meets along the motion, facing it.
    bool Sweep(const btVector3& from, const btVector3& motion, Hit& hit) const;
    // Moves along the motion, bending it along what is met; false when nothing was met.
    enum class Pass
    {
        Up,
        Side,
        Down
    };
    bool Slide(btVector3 motion, Pass pass, uint32_t& flags);
    uint32_t MoveOnce(const btVector3& displacement, bool stepUp, bool& landedSteep);
    bool IsWalkable(const btVector3& normal) const;
    // A down pass that meets an edge gets the edge's slanted normal: the surface just past the
    // edge, straight below, says whether it is ground to stand on.
    bool IsWalkableEdge(const Hit& hit) const;
    void Touched(const Hit& hit, const btVector3& direction, float length);
    void ApplyDimensions();
    // The capsule's lowest point.
    float Bottom() const { return m_Position.y() - 0.5f * m_Height - m_Radius; }

    ControllerManagerImpl& m_Manager;
    SceneImpl& m_Scene;
    ActorImpl* m_Actor;
    UserControllerHitReport* m_Report;
    btVector3 m_Position;
    ExtendedVec3 m_Filtered;
    float m_Radius;
    float m_Height;
    float m_SlopeLimit;
    float m_SkinWidth;
    float m_StepOffset;
    int m_Interaction;
    int m_Climbing;
    bool m_Collision = true;
    // The move under way: its groups, the highest point it may stand on and the shapes and
    // controllers already reported.
    uint32_t m_Groups = 0;
    float m_HighestGround = 0.0f;
    std::vector<const ShapeImpl*> m_Reported;
};

class ControllerManagerImpl final : public ControllerManager
{
public:
    explicit ControllerManagerImpl(Allocator& allocator) : m_Allocator(allocator) {}
    ~ControllerManagerImpl() override
    {
        while (!m_Controllers.empty())
            ReleaseController(*m_Controllers.back());
    }

    Controller* CreateController(Scene& scene, const CapsuleControllerDesc& desc) override;
    void ReleaseController(Controller& controller) override;
    int GetControllerCount() const override { return (int)m_Controllers.size(); }
    Controller* GetController(int index) override
    {
        return index >= 0 && index < (int)m_Controllers.size() ? m_Controllers[(size_t)index] : nullptr;
    }
    // The controller whose actor this is, or null.
    ControllerImpl* ControllerOfActor(const ActorImpl& actor) const
    {
        for (ControllerImpl* controller : m_Controllers)
            if (controller->GetActorImpl() == &actor)
                return controller;
        return nullptr;
    }
    Allocator& GetAllocator() { return m_Allocator; }

private:
    Allocator& m_Allocator;
    std::vector<ControllerImpl*> m_Controllers;
};

bool SceneIsLive(const SceneImpl& scene)
{
    SdkImpl* sdk = GetKitGlobals().sdk;
    if (sdk == nullptr)
        return false;
    const std::vector<SceneImpl*>& scenes = sdk->GetScenes();
    return std::find(scenes.begin(), scenes.end(), &scene) != scenes.end();
}

bool SceneHasActor(SceneImpl& scene, const ActorImpl& actor)
{
    for (int i = 0; i < scene.GetActorCount(); ++i)
        if (scene.GetActor(i) == &actor)
            return true;
    return false;
}

} // namespace

bool CapsuleControllerDesc::IsValid() const
{
    auto finite = [](double v) { return std::isfinite(v); };
    return finite(position.x) && finite(position.y) && finite(position.z) && upDirection == 1 &&
           slopeLimit >= 0.0f && slopeLimit <= 1.0f && skinWidth >= 0.0f && IsComputableLength(skinWidth) &&
           stepOffset >= 0.0f && IsComputableLength(stepOffset) && radius > 0.0f && IsComputableLength(radius) &&
           height > 0.0f && IsComputableLength(height) &&
           (climbingMode == kControllerClimbEasy || climbingMode == kControllerClimbConstrained) &&
           interactionFlag >= kControllerInteractionInclude && interactionFlag <= kControllerInteractionUseFilter;
}

// ---- The controller ----------------------------------------------------------------------------
ControllerImpl::ControllerImpl(ControllerManagerImpl& manager, SceneImpl& scene, ActorImpl& actor,
                               const CapsuleControllerDesc& desc)
    : m_Manager(manager), m_Scene(scene), m_Actor(&actor), m_Report(desc.callback),
      m_Position((float)desc.position.x, (float)desc.position.y, (float)desc.position.z), m_Filtered(desc.position),
      m_Radius(desc.radius), m_Height(desc.height), m_SlopeLimit(desc.slopeLimit), m_SkinWidth(desc.skinWidth),
      m_StepOffset(desc.stepOffset), m_Interaction(desc.interactionFlag), m_Climbing(desc.climbingMode)
{
    userData = desc.userData;
}

bool ControllerImpl::IsWalkable(const btVector3& normal) const
{
    return m_SlopeLimit > 0.0f ? normal.y() >= m_SlopeLimit : normal.y() > kFlatWall;
}

bool ControllerImpl::IsWalkableEdge(const Hit& hit) const
{
    btVector3 outwards(hit.point.x() - m_Position.x(), 0.0f, hit.point.z() - m_Position.z());
    if (outwards.length2() < 1e-12f)
        return false;
    btVector3 above = hit.point + outwards.normalized() * kEdgeProbe + btVector3(0.0f, kEdgeProbeHeight, 0.0f);
    RaycastHit below;
    return hit.shape->Raycast(Ray{FromBt(above), Vec3{0.0f, -1.0f, 0.0f}}, 2.0f * kEdgeProbeHeight, kRaycastNormal, below,
                              false) &&
           IsWalkable(ToBt(below.worldNormal));
}

bool ControllerImpl::Sweep(const btVector3& from, const btVector3& motion, Hit& hit) const
{
    const float radius = m_Radius + m_SkinWidth;
    btCapsuleShape capsule(radius, m_Height);
    const btVector3 to = from + motion;
    const btTransform fromTransform(btQuaternion::getIdentity(), from);
    const btTransform toTransform(btQuaternion::getIdentity(), to);
    const btVector3 reach(radius, radius + 0.5f * m_Height, radius);
    btVector3 minimum = from, maximum = from;
    minimum.setMin(to);
    maximum.setMax(to);
    bool found = false;
    m_Scene.ForEachActorInBox(minimum - reach, maximum + reach, [&](const ActorImpl& actor) {
        if (&actor == m_Actor)
            return;
        // Other controllers: always met, never met, or by their groups as any shape.
        const bool controller = m_Manager.ControllerOfActor(actor) != nullptr;
        if (controller && m_Interaction == kControllerInteractionExclude)
            return;
        for (const ShapeImpl* shape : actor.GetShapeImpls())
        {
            if (!shape->IsSolid())
                continue;
            if (!(controller && m_Interaction == kControllerInteractionInclude) && ((m_Groups >> shape->GetGroup()) & 1u) == 0)
                continue;
            FacingConvexCast cast(from, to);
            btTransform world = actor.ChildWorldTransform(*shape, actor.GetBody()->getWorldTransform());
            btCollisionWorld::objectQuerySingle(&capsule, fromTransform, toTransform,
                                                const_cast<btRigidBody*>(actor.GetBody()),
                                                const_cast<ShapeImpl*>(shape)->GetBtShape(), world, cast, 0.0f);
            if (!cast.hasHit() || (found && cast.m_closestHitFraction >= hit.fraction))
                continue;
            found = true;
            hit.shape = shape;
            hit.fraction = cast.m_closestHitFraction;
            hit.point = cast.m_hitPointWorld;
            hit.normal = cast.m_hitNormalWorld.normalized();
        }
    });
    return found;
}

void ControllerImpl::Touched(const Hit& hit, const btVector3& direction, float length)
{
    if (m_Report == nullptr || std::find(m_Reported.begin(), m_Reported.end(), hit.shape) != m_Reported.end())
        return;
    m_Reported.push_back(hit.shape);
    if (ControllerImpl* other = m_Manager.ControllerOfActor(hit.shape->GetActorImpl()))
    {
        ControllersHit touched;
        touched.controller = this;
        touched.other = other;
        m_Report->OnControllerHit(touched);
        return;
    }
    ControllerShapeHit touched;
    touched.controller = this;
    touched.shape = const_cast<ShapeImpl*>(hit.shape);
    touched.worldPos = ExtendedVec3{hit.point.x(), hit.point.y(), hit.point.z()};
    touched.worldNormal = FromBt(hit.normal);
    touched.dir = FromBt(direction);
    touched.length = length;
    m_Report->OnShapeHit(touched);
}

bool ControllerImpl::Slide(btVector3 motion, Pass pass, uint32_t& flags)
{
    bool met = false;
    for (int slide = 0; slide < kMaxSlides; ++slide)
    {
        float length = motion.length();
        if (!(length > kShortestMotion))
            break;
        btVector3 direction = motion / length;
        Hit hit;
        if (!Sweep(m_Position, motion, hit))
        {
            m_Position += motion;
            break;
        }
        met = true;
        Touched(hit, direction, length);
        float travel = std::max(hit.fraction * length - kContactOffset, 0.0f);
        m_Position += direction * travel;
        btVector3 left = motion - direction * travel;
        btVector3 normal = hit.normal;
        const bool walkable = IsWalkable(normal);
        switch (pass)
        {
        case Pass::Up:
            flags |= kControllerCollisionUp;
            return true;
        case Pass::Down:
            // Walkable ground holds the capsule, steeper ground lets it slide down; nothing
            // higher than the move may climb is ground to stand on.
            if ((walkable || IsWalkableEdge(hit)) && hit.point.y() <= m_HighestGround)
            {
                flags |= kControllerCollisionDown;
                return true;
            }
            flags |= kControllerCollisionSides;
            break;
        case Pass::Side:
        {
            bool climbable = walkable && (m_Climbing == kControllerClimbEasy ||
                                          hit.point.y() <= Bottom() + m_StepOffset + m_SkinWidth);
            if (!climbable)
            {
                // A wall: slid along horizontally, never climbed.
                flags |= kControllerCollisionSides;
                normal.setY(0.0f);
                if (normal.length2() < 1e-12f)
                    return true;
                normal.normalize();
            }
            break;
        }
        }
        motion = left - normal * left.dot(normal);
        // Sliding must not turn the motion back against where it was going.
        if (motion.dot(direction) < 0.0f)
            break;
    }
    return met;
}

uint32_t ControllerImpl::MoveOnce(const btVector3& displacement, bool stepUp, bool& landedSteep)
{
    uint32_t flags = 0;
    landedSteep = false;
    btVector3 side(displacement.x(), 0.0f, displacement.z());
    const bool sideways = side.length2() > kShortestMotion * kShortestMotion;
    const float step = stepUp && sideways ? m_StepOffset : 0.0f;
    const float up = std::max(displacement.y(), 0.0f) + step;
    m_HighestGround = Bottom() + up + m_SkinWidth;
    float stepped = 0.0f;
    if (up > 0.0f)
    {
        float before = m_Position.y();
        Slide(btVector3(0.0f, up, 0.0f), Pass::Up, flags);
        // What was climbed of the step is given back in the down pass.
        stepped = std::min(step, std::max(m_Position.y() - before - std::max(displacement.y(), 0.0f), 0.0f));
    }
    if (sideways)
        Slide(side, Pass::Side, flags);
    const float down = std::max(-displacement.y(), 0.0f) + stepped;
    if (down > 0.0f)
    {
        uint32_t downFlags = 0;
        Slide(btVector3(0.0f, -down, 0.0f), Pass::Down, downFlags);
        landedSteep = stepped > 0.0f && (downFlags & kControllerCollisionDown) == 0 &&
                      (downFlags & kControllerCollisionSides) != 0;
        flags |= downFlags;
    }
    return flags;
}

uint32_t ControllerImpl::Move(const Vec3& displacement, uint32_t activeGroups, float minDistance, float sharpness)
{
    if (!IsFinite(displacement) || !IsComputableLength(displacement.x) || !IsComputableLength(displacement.y) ||
        !IsComputableLength(displacement.z))
    {
        KIT_ERROR(kErrorInvalidParameter, "Controller::Move: the displacement is not finite");
        return 0;
    }
    btVector3 motion = ToBt(displacement);
    if (m_Actor == nullptr || motion.length() < std::max(minDistance, 0.0f) || motion.length2() == 0.0f)
        return 0;
    uint32_t flags = 0;
    if (!m_Collision)
        m_Position += motion;
    else
    {
        m_Groups = activeGroups;
        m_Reported.clear();
        const btVector3 start = m_Position;
        bool landedSteep = false;
        flags = MoveOnce(motion, true, landedSteep);
        // A step onto ground too steep to walk is not taken.
        if (landedSteep)
        {
            m_Position = start;
            flags = MoveOnce(motion, false, landedSteep);
        }
    }
    m_Filtered.x = m_Position.x();
    m_Filtered.z = m_Position.z();
    m_Filtered.y = sharpness >= 1.0f ? m_Position.y() : m_Filtered.y + (m_Position.y() - m_Filtered.y) * std::max(sharpness, 0.0f);
    if (m_Actor != nullptr)
        m_Actor->MoveGlobalPosition(FromBt(m_Position));
    return flags;
}

bool ControllerImpl::SetPosition(const ExtendedVec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    {
        KIT_ERROR(kErrorInvalidParameter, "Controller::SetPosition: the position is not finite");
        return false;
    }
    m_Position.setValue((float)position.x, (float)position.y, (float)position.z);
    m_Filtered = position;
    if (m_Actor != nullptr)
    {
        // A teleport: the actor is there at once and stays there through the next step.
        m_Actor->SetGlobalPosition(FromBt(m_Position));
        m_Actor->MoveGlobalPosition(FromBt(m_Position));
    }
    return true;
}

void ControllerImpl::ApplyDimensions()
{
    if (m_Actor == nullptr || m_Actor->GetShapeCount() == 0)
        return;
    Shape* capsule = m_Actor->GetShape(0);
    capsule->SetRadius(m_Radius);
    capsule->SetHeight(m_Height);
}

void ControllerImpl::SetRadius(float radius)
{
    if (!(radius > 0.0f) || !IsComputableLength(radius))
    {
        KIT_ERROR(kErrorInvalidParameter, "Controller::SetRadius: %g is not a radius", radius);
        return;
    }
    m_Radius = radius;
    ApplyDimensions();
}

void ControllerImpl::SetHeight(float height)
{
    if (!(height > 0.0f) || !IsComputableLength(height))
    {
        KIT_ERROR(kErrorInvalidParameter, "Controller::SetHeight: %g is not a height", height);
        return;
    }
    m_Height = height;
    ApplyDimensions();
}

void ControllerImpl::SetStepOffset(float offset)
{
    if (!(offset >= 0.0f) || !IsComputableLength(offset))
    {
        KIT_ERROR(kErrorInvalidParameter, "Controller::SetStepOffset: %g is not a step", offset);
        return;
    }
    m_StepOffset = offset;
}

// ---- The manager ------------------------------------------------------------------------------
Controller* ControllerManagerImpl::CreateController(Scene& scene, const CapsuleControllerDesc& desc)
{
    if (IsKitRecording())
        GetKitRecord().controllersCreated.push_back(desc);
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateController: invalid capsule controller descriptor");
        return nullptr;
    }
    auto& sceneImpl = static_cast<SceneImpl&>(scene);
    if (!SceneIsLive(sceneImpl))
    {
        KIT_ERROR(kErrorInvalidOperation, "CreateController: the scene is not the live SDK's");
        return nullptr;
    }
    // A kinematic body that nothing but the controller moves, with the capsule upright.
    BodyDesc body;
    body.mass = 1.0f;
    body.massSpaceInertia = Vec3{1.0f, 1.0f, 1.0f};
    body.flags = kBodyFlagsDefault | kBodyFlagKinematic | kBodyFlagDisableGravity;
    CapsuleShapeDesc capsule;
    capsule.radius = desc.radius;
    capsule.height = desc.height;
    ActorDesc actorDesc;
    actorDesc.globalPose.position = Vec3{(float)desc.position.x, (float)desc.position.y, (float)desc.position.z};
    actorDesc.body = &body;
    actorDesc.shapes.push_back(&capsule);
    auto* actor = static_cast<ActorImpl*>(scene.CreateActor(actorDesc));
    if (actor == nullptr)
        return nullptr;
    void* memory = m_Allocator.Allocate(sizeof(ControllerImpl));
    auto* controller = new (memory) ControllerImpl(*this, sceneImpl, *actor, desc);
    m_Controllers.push_back(controller);
    return controller;
}

void ControllerManagerImpl::ReleaseController(Controller& controller)
{
    auto it = std::find(m_Controllers.begin(), m_Controllers.end(), &controller);
    if (it == m_Controllers.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "ReleaseController: the controller is not this manager's");
        return;
    }
    ControllerImpl* impl = *it;
    m_Controllers.erase(it);
    SceneImpl& scene = impl->GetSceneImpl();
    // Its actor went with its scene when the scene was released first.
    if (ActorImpl* actor = impl->GetActorImpl(); actor != nullptr && SceneIsLive(scene) && SceneHasActor(scene, *actor))
        scene.ReleaseActor(*actor);
    impl->~ControllerImpl();
    m_Allocator.Free(impl);
}

ControllerManager* CreateControllerManager(Allocator* allocator)
{
    if (allocator == nullptr)
        return nullptr;
    void* memory = allocator->Allocate(sizeof(ControllerManagerImpl));
    return new (memory) ControllerManagerImpl(*allocator);
}

void ReleaseControllerManager(ControllerManager* manager)
{
    if (manager == nullptr)
        return;
    auto* impl = static_cast<ControllerManagerImpl*>(manager);
    Allocator& allocator = impl->GetAllocator();
    impl->~ControllerManagerImpl();
    allocator.Free(impl);
}
} // namespace physkit
