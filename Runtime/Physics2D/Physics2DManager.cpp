#include "Runtime/Physics2D/Physics2DManager.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/TriggerOverlaps2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// The module's globals. The filter and the listener exist from static initialisation; the
// manager, the world and the ground body between start and stop.
struct Physics2DModule
{
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
    ContactFilter2D contactFilter;
    CollisionListener2D contactListener;
    TriggerOverlaps2D triggerOverlaps;
};
Physics2DModule s_Module;

const int kDefaultVelocityIterations = 8;
const int kDefaultPositionIterations = 3;

bool IsBodyActive(const Rigidbody2D& rigidbody)
{
    return rigidbody.GetBody() != nullptr && rigidbody.GetBody()->IsEnabled();
}

void WritePose(Rigidbody2D& rigidbody, const Vector3f& position, const Quaternionf& rotation)
{
    Rigidbody2DMotionRecord& motion = rigidbody.GetMotionRecord();
    Transform* transform = rigidbody.GetGameObject()->GetTransform();
    motion.writingTransform = true;
    transform->SetWorldPositionAndRotation(position, rotation);
    motion.writingTransform = false;
    motion.writtenPosition = position;
    motion.writtenRotation = rotation;
}
}

Physics2DManager::Physics2DManager()
    : m_ColliderClassIDs(kMemDynamicArray), m_PendingAnimatorTurns(0), m_ColliderTransformMessagesEnabled(true),
      m_ListsChanged(true)
{
    FindAllDerivedClasses(kClassCollider2D, m_ColliderClassIDs, true);
}

Physics2DManager::~Physics2DManager() = default;

void Physics2DManager::UpdateRigidbodyDepth(Rigidbody2D& rigidbody)
{
    Ormel::GameObject* gameObject = rigidbody.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    int depth = std::min(transform != nullptr ? transform->GetDepth() : 0, kDepthListCount - 1);
    if (rigidbody.GetDepthListIndex() == depth)
        return;
    RemoveFromDepthList(rigidbody);
    m_DepthLists[depth].push_back(Rigidbody2DDepthEntry{&rigidbody, rigidbody.GetBody()});
    rigidbody.SetDepthListIndex(depth);
    m_ListsChanged = true;
}

void Physics2DManager::RemoveFromDepthList(Rigidbody2D& rigidbody)
{
    int depth = rigidbody.GetDepthListIndex();
    if (depth < 0)
        return;
    dynamic_array<Rigidbody2DDepthEntry>& list = m_DepthLists[depth];
    for (Rigidbody2DDepthEntry* entry = list.begin(); entry != list.end(); ++entry)
        if (entry->rigidbody == &rigidbody)
        {
            list.erase(entry);
            break;
        }
    rigidbody.SetDepthListIndex(-1);
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& rigidbody)
{
    RemoveFromDepthList(rigidbody);
    rigidbody.GetMotionRecord().link.RemoveFromList();
    m_ListsChanged = true;
}

void Physics2DManager::SetColliderTransformMessagesEnabled(bool enabled)
{
    if (MessageRegistry* registry = GetMessageRegistry())
        for (ClassID classID : m_ColliderClassIDs)
            registry->SetMessageCallbackEnabled(classID, kTransformChanged.messageID, enabled);
    m_ColliderTransformMessagesEnabled = enabled;
}

void Physics2DManager::CapturePreviousPoses()
{
    for (ListNode<Rigidbody2DMotionRecord>* node = m_InterpolationList.Begin(); node != m_InterpolationList.End();
         node = node->GetNext())
    {
        Rigidbody2DMotionRecord& motion = *node->GetOwner();
        if (!IsBodyActive(*motion.owner))
            continue;
        if (motion.owner->GetInterpolation() != Rigidbody2D::kNoInterpolation)
        {
            motion.previousPosition = motion.stepPosition;
            motion.previousRotation = motion.stepRotation;
            motion.hasPreviousPose = true;
        }
        else
            motion.hasPreviousPose = false;
    }
}

void Physics2DManager::FixedUpdate()
{
    b2World* world = s_Module.world;
    if (world == nullptr)
        return;
    CapturePreviousPoses();

    TimeManager* time = GetTimeManagerPtr();
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    world->Step(time != nullptr ? time->GetFixedDeltaTime() : kPhysics2DDefaultFixedDeltaTime,
                settings != nullptr ? settings->GetVelocityIterations() : kDefaultVelocityIterations,
                settings != nullptr ? settings->GetPositionIterations() : kDefaultPositionIterations);
    // The trigger pairs without a dynamic body join the step's contacts.
    s_Module.triggerOverlaps.Update(*world, s_Module.contactFilter, s_Module.contactListener);

    // The colliders do not hear the transform changes of the write-back: bodies in motion
    // never rebuild their fixtures.
    SetColliderTransformMessagesEnabled(false);
    if (m_ListsChanged)
        m_InterpolationList.Clear();
    WriteBackPoses();
    m_ListsChanged = false;
    SetColliderTransformMessagesEnabled(true);

    // A script that destroys objects from a 2D trigger or collision message gets delayed
    // destruction: the dispatch still holds the pair's components.
    bool forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    s_Module.contactListener.ReportContacts();
    SetImmediateDestroyForbidden(forbidden);
}

void Physics2DManager::WriteBackPoses()
{
    // Shallow to deep, so that a rigid body below another keeps its own simulated pose. A
    // sleeping body costs its flag tests unless a turn or the interpolation list needs it.
    bool visitSleeping = m_ListsChanged || m_PendingAnimatorTurns > 0;
    for (dynamic_array<Rigidbody2DDepthEntry>& list : m_DepthLists)
        for (size_t i = 0; i < list.size(); ++i)
        {
            b2Body* body = list[i].body;
            if (!body->IsEnabled() || (!visitSleeping && !body->IsAwake()))
                continue;
            Rigidbody2D& rigidbody = *list[i].rigidbody;
            Rigidbody2DMotionRecord& motion = rigidbody.GetMotionRecord();
            if (motion.angularOverride)
                rigidbody.EndAnimatorTurn();
            if (m_ListsChanged && rigidbody.GetInterpolation() != Rigidbody2D::kNoInterpolation)
                m_InterpolationList.PushBack(motion.link);
            if (body->IsAwake())
                WriteBack(rigidbody);
        }
}

void Physics2DManager::WriteBack(Rigidbody2D& rigidbody)
{
    Rigidbody2DMotionRecord& motion = rigidbody.GetMotionRecord();
    b2Body* body = rigidbody.GetBody();
    b2Vec2 position = body->GetPosition();
    float angle = body->GetAngle();
    if (!IsFinite2D(position.x, position.y) || !std::isfinite(angle))
    {
        rigidbody.ResetInvalidPose();
        position = body->GetPosition();
        angle = body->GetAngle();
    }

    // Only the turn about z follows the body: a tilt about x or y and the z stay the transform's.
    Transform* transform = rigidbody.GetGameObject()->GetTransform();
    Vector3f worldPosition;
    Quaternionf worldRotation;
    transform->GetWorldPositionAndRotation(worldPosition, worldRotation);
    Quaternionf rotation = ZRotation(angle - ZAngleOfRotation(worldRotation)) * worldRotation;
    Vector3f newPosition(position.x, position.y, worldPosition.z);
    WritePose(rigidbody, newPosition, rotation);
    motion.stepPosition = newPosition;
    motion.stepRotation = rotation;
}

void Physics2DManager::Interpolate()
{
    if (m_InterpolationList.IsEmpty())
        return;
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    MessageRegistry* registry = GetMessageRegistry();
    SetColliderTransformMessagesEnabled(false);
    if (registry != nullptr)
        registry->SetMessageCallbackEnabled(kClassRigidbody2D, kTransformChanged.messageID, false);

    float elapsed = (float)time->GetCurTime() - (float)time->GetFixedTime();
    float ratio = elapsed / time->GetFixedDeltaTime();
    float s = ratio < 0.0f ? 0.0f : std::min(ratio, 1.0f);

    for (ListNode<Rigidbody2DMotionRecord>* node = m_InterpolationList.Begin(); node != m_InterpolationList.End();
         node = node->GetNext())
    {
        Rigidbody2DMotionRecord& motion = *node->GetOwner();
        Rigidbody2D& rigidbody = *motion.owner;
        if (!IsBodyActive(rigidbody) || !motion.hasPreviousPose || !rigidbody.GetBody()->IsAwake())
            continue;
        b2Body* body = rigidbody.GetBody();
        Vector3f position;
        Quaternionf rotation;
        switch (rigidbody.GetInterpolation())
        {
        case Rigidbody2D::kInterpolate:
            position = motion.stepPosition * s + motion.previousPosition * (1.0f - s);
            rotation = QuaternionSlerp(motion.previousRotation, motion.stepRotation, s);
            break;
        case Rigidbody2D::kExtrapolate:
        {
            const b2Vec2& velocity = body->GetLinearVelocity();
            position = motion.stepPosition + Vector3f(velocity.x, velocity.y, 0.0f) * elapsed;
            float spin = body->GetAngularVelocity();
            rotation = std::fabs(spin / kPhysics2DDegreesToRadians) > 0.00001f
                           ? ZRotation(elapsed * spin) * motion.stepRotation
                           : motion.stepRotation;
            break;
        }
        default:
            continue;
        }
        WritePose(rigidbody, position, rotation);
    }

    if (registry != nullptr)
        registry->SetMessageCallbackEnabled(kClassRigidbody2D, kTransformChanged.messageID, true);
    SetColliderTransformMessagesEnabled(true);
}

void InitializePhysics2D()
{
    if (s_Module.world != nullptr)
        return;
    s_Module.manager = new Physics2DManager();
    s_Module.world = new b2World(b2Vec2(0.0f, -9.81f));
    s_Module.world->SetContactFilter(&s_Module.contactFilter);
    s_Module.world->SetContactListener(&s_Module.contactListener);
    b2BodyDef ground;
    ground.type = b2_staticBody;
    s_Module.groundBody = s_Module.world->CreateBody(&ground);
    SetPhysics2DModule(s_Module.manager);
}

void CleanupPhysics2D()
{
    if (s_Module.world == nullptr)
        return;
    SetPhysics2DModule(nullptr);
    // Components that outlive the module keep no pointer into the world.
    for (b2Body* body = s_Module.world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            if (Collider2D* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer))
                collider->ForgetFixtures();
        if (Rigidbody2D* rigidbody = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
            rigidbody->ForgetBody();
    }
    for (b2Joint* joint = s_Module.world->GetJointList(); joint != nullptr; joint = joint->GetNext())
        if (Joint2D* component = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer))
            component->ForgetJoint();
    // The library calls no listener while the world goes.
    s_Module.world->SetContactListener(nullptr);
    delete s_Module.world;
    s_Module.world = nullptr;
    s_Module.groundBody = nullptr;
    s_Module.contactListener.Clear();
    s_Module.triggerOverlaps.Clear();
    delete s_Module.manager;
    s_Module.manager = nullptr;
}

Physics2DManager* GetPhysics2DManagerPtr()
{
    return s_Module.manager;
}

b2World* GetPhysics2DWorld()
{
    return s_Module.world;
}

b2Body* GetPhysics2DGroundBody()
{
    return s_Module.groundBody;
}

CollisionListener2D& GetCollisionListener2D()
{
    return s_Module.contactListener;
}

TriggerOverlaps2D& GetTriggerOverlaps2D()
{
    return s_Module.triggerOverlaps;
}
