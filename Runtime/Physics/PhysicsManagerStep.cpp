// The time line of 3D physics: the fixed step with its write-back in hierarchy order, the
// zero-time step, the interpolation of bodies between fixed steps and the cloth scenes.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Does nothing while there is no message registry. InterpolateBodies calls it in pairs, off before
// it moves transforms and on again after.
void SetRigidbodyTransformMessages(bool enabled)
{
    if (MessageRegistry* registry = GetMessageRegistry())
        registry->SetMessageCallbackEnabled(kClassRigidbody, kTransformChanged.messageID, enabled);
}

// The rotation by angular velocity w over a time, applied in world space.
Quaternionf RotationOver(const Vector3f& w, float time)
{
    // The angle turned is time * speed, and dividing the sine by speed also normalises w into the
    // axis. For w = (0, 3.1416, 0) over 0.5 s, half is 0.785 and the result is about (0, 0.707, 0,
    // 0.707), a quarter turn about y.
    float speed = Magnitude(w);
    // Keeps the division by speed away from zero; a body this slow gets no turn at all.
    if (speed <= 0.00001f)
        return Quaternionf::identity();
    float half = time * speed * 0.5f;
    float s = std::sin(half) / speed;
    Quaternionf q(w.x * s, w.y * s, w.z * s, std::cos(half));
    float length = Magnitude(q);
    if (length < 0.00001f)
        return Quaternionf::identity();
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

// The times and the gravity are copied in on the main thread, so a worker need not read the
// manager or the TimeManager while the frame goes on.
struct ClothJob
{
    physkit::Scene* scene;
    float fixedDeltaTime;
    float smoothedFrameTime;
    Vector3f gravity;
};

// Runs on a worker or on the main thread while it waits: touches only its own scene.
void* StepClothSceneJob(void* userData)
{
    const ClothJob& job = *static_cast<ClothJob*>(userData);
    // The scene advances by the smoothed frame time, and this ratio makes gravity add the same
    // velocity per call as one fixed step would. With 0.02 fixed and 0.01 smoothed the ratio is 2,
    // so -9.81 becomes -19.62, and over 0.01 s that is again -0.1962. BeginClothScenes makes jobs
    // only for a smoothed time above zero, which this division relies on.
    float ratio = job.fixedDeltaTime / job.smoothedFrameTime;
    job.scene->SetGravity(ToKit(job.gravity * ratio));
    const int count = job.scene->GetClothCount();
    for (int i = 0; i < count; ++i)
    {
        physkit::Cloth* cloth = job.scene->GetCloth(i);
        physkit::Vec3 acceleration = cloth->GetExternalAcceleration();
        cloth->SetExternalAcceleration(physkit::Vec3{acceleration.x * ratio, acceleration.y * ratio, acceleration.z * ratio});
    }
    job.scene->Simulate(job.smoothedFrameTime);
    job.scene->FlushStream();
    job.scene->FetchResults(true);
    // Only skinned cloth lives in the cloth scenes.
    for (int i = 0; i < count; ++i)
        if (auto* cloth = dynamic_cast<Ormel::SkinnedCloth*>(static_cast<Ormel::Cloth*>(job.scene->GetCloth(i)->userData)))
            cloth->WriteBackVertices();
    return nullptr;
}

// Static because the jobs still read their entries after BeginClothScenes has returned. One entry
// per cloth scene slot; the size matches the upper limit in ClothSceneSlotCount, and the two must
// change together.
ClothJob s_ClothJobs[32];

// The sum of particles over the scene's cloths: two cloths of 100 and 250 particles give 350, a
// scene without cloth 0.
uint64_t ClothSceneLoad(physkit::Scene& scene)
{
    uint64_t particles = 0;
    for (int i = 0; i < scene.GetClothCount(); ++i)
        particles += scene.GetCloth(i)->GetNumberOfParticles();
    return particles;
}
} // namespace

// Records the old poses, steps the kit, writes the new poses to the transforms and then delivers
// the reports. Without an SDK or a main scene nothing happens, not even the clearing of the
// teleport marks.
void PhysicsManager::FixedStep()
{
    physkit::Scene* scene = GetDynamicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    // Must run before Simulate, while the kit still holds the pose of the last step;
    // InterpolateBodies blends from it. Extrapolated bodies need no old pose, as they go on from
    // the new one by their velocity.
    m_InterpolationList.ForEach([](InterpolationNode& node) {
        node.teleported = 0;
        physkit::Actor* actor = node.body->GetActor();
        if (node.body->GetInterpolation() == Rigidbody::kInterpolate && actor != nullptr)
        {
            physkit::Pose pose = actor->GetGlobalPose();
            node.previousPosition = FromKit(pose.position);
            node.previousRotation = FromKit(pose.rotation);
        }
    });
    if (physkit::Scene* inactive = GetInactiveScene())
        inactive->FlushCaches();
    scene->Simulate(GetTimeManager().GetFixedDeltaTime());
    scene->FlushStream();
    scene->FetchResults(true);

    SetColliderTransformMessages(false);
    // Parents before the bodies nested below them: the awake bodies of the ordering lists,
    // by the depth of their list. Only bodies the kit stepped awake are visited.
    m_AwakeBodies.clear();
    // Counting sort by depth. Counts go one place higher than their depth, so the running sum
    // turns each entry into the first index of its depth. Bodies of depths 0, 2, 0 give starts 0
    // for depth 0 and 2 for depth 2. The extra element takes the count of depth 63.
    int perDepth[kOrderingListCount + 1] = {};
    for (physkit::Actor* actor : scene->GetActiveActors())
    {
        auto* body = static_cast<Rigidbody*>(actor->userData);
        // Passes over actors without a body, bodies that now have another actor, and bodies in no
        // ordering list, whose depth cannot be used as an index.
        if (body == nullptr || body->GetActor() != actor || !body->GetOrderingLink().IsLinked())
            continue;
        m_AwakeBodies.push_back(body);
        ++perDepth[body->GetOrderingLink().depth + 1];
    }
    for (int depth = 1; depth <= kOrderingListCount; ++depth)
        perDepth[depth] += perDepth[depth - 1];
    m_AwakeBodiesByDepth.resize_uninitialized(m_AwakeBodies.size());
    for (Rigidbody* body : m_AwakeBodies)
        m_AwakeBodiesByDepth[(size_t)perDepth[body->GetOrderingLink().depth]++] = body;
    // Moving a parent carries its children along, so a child's world pose has to be written after
    // its parent's. In the other order a child set to x = 5 would end at 6 once its parent moved
    // by 1.
    for (Rigidbody* body : m_AwakeBodiesByDepth)
    {
        physkit::Actor* actor = body->GetActor();
        if (actor == nullptr || actor->IsSleeping() || body->GetTransformDriven())
            continue;
        Transform* transform = TransformOf(*body);
        if (transform == nullptr)
            continue;
        physkit::Pose pose = actor->GetGlobalPose();
        transform->SetWorldPositionAndRotation(FromKit(pose.position), FromKit(pose.rotation));
        Ormel::GameObject* gameObject = body->GetGameObject();
        if (gameObject->GetSupportedMessages() & kSupportsNavMeshObstacle)
        {
            Vector3f velocity = FromKit(actor->GetLinearVelocity());
            MessageData data;
            data.SetData(&velocity, kMessageParameterVelocity);
            gameObject->SendMessageAny(kDidVelocityChange, data);
        }
    }
    SetColliderTransformMessages(true);
    // Comes after the collider messages are back on, so that colliders hear of transforms which
    // scripts move in their callbacks.
    ProcessReports();
}

// Runs the kit for no time and delivers the reports that come of it. Poses are not written back
// and the old poses for interpolation stay as they are.
void PhysicsManager::SimulateZeroTime()
{
    physkit::Scene* scene = GetDynamicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    scene->Simulate(0.0f);
    scene->FlushCaches();
    scene->FlushStream();
    scene->FetchResults(true);
    ProcessReports();
}

// Takes back what InterpolateBodies showed: the transforms get the kit's own poses again, without
// notification, since the kit already has these values.
void PhysicsManager::RestoreBodyTransforms()
{
    m_InterpolationList.ForEach([](InterpolationNode& node) {
        physkit::Actor* actor = node.body->GetActor();
        Transform* transform = TransformOf(*node.body);
        if (actor == nullptr || actor->IsSleeping() || transform == nullptr)
            return;
        physkit::Pose pose = actor->GetGlobalPose();
        transform->SetWorldPositionAndRotationNoNotify(FromKit(pose.position), FromKit(pose.rotation));
    });
}

void PhysicsManager::InterpolateBodies()
{
    SetColliderTransformMessages(false);
    SetRigidbodyTransformMessages(false);
    TimeManager& time = GetTimeManager();
    float elapsed = (float)time.GetCurTime() - (float)time.GetFixedTime();
    // The share of the fixed step that has passed: 0.015 s after a step of 0.02 s gives 0.75.
    // Clamped, so a late frame stops at the newest pose instead of running past it.
    float ratio = std::clamp(elapsed / time.GetFixedDeltaTime(), 0.0f, 1.0f);
    m_InterpolationList.ForEach([elapsed, ratio](InterpolationNode& node) {
        physkit::Actor* actor = node.body->GetActor();
        Transform* transform = TransformOf(*node.body);
        // A teleported body has an old pose from before the jump and would be seen sliding across;
        // it is left alone until the next FixedStep clears the mark.
        if (node.teleported != 0 || actor == nullptr || actor->IsSleeping() || transform == nullptr)
            return;
        physkit::Pose pose = actor->GetGlobalPose();
        Vector3f position = FromKit(pose.position);
        Quaternionf rotation = FromKit(pose.rotation);
        if (node.body->GetInterpolation() == Rigidbody::kExtrapolate)
        {
            // Uses the unclamped elapsed time: at 3 units per second, 0.01 s after the step, the
            // body is shown 0.03 units ahead.
            position = position + elapsed * FromKit(actor->GetLinearVelocity());
            rotation = RotationOver(FromKit(actor->GetAngularVelocity()), elapsed) * rotation;
        }
        else
        {
            position = ratio * position + (1.0f - ratio) * node.previousPosition;
            rotation = QuaternionSlerp(node.previousRotation, rotation, ratio);
        }
        transform->SetWorldPositionAndRotation(position, rotation);
    });
    SetColliderTransformMessages(true);
    SetRigidbodyTransformMessages(true);
}

void PhysicsManager::BeginClothScenes()
{
    float delta = GetTimeManager().GetDeltaTime();
    // A running average in which the new frame weighs one hundredth: 0.02 held and a frame of 0.03
    // give 0.0201. Zero means no value yet, and the first frame time is then taken whole.
    m_SmoothedFrameTime = m_SmoothedFrameTime == 0.0f ? delta : m_SmoothedFrameTime * 0.99f + delta * 0.01f;
    // Skinned cloth follows this frame's skinned vertices: the pass hands them over through the
    // module before any scene steps.
    m_ClothRenderers.clear();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, &m_ClothRenderers);
    std::vector<physkit::Scene*>& slots = GetClothSceneSlots();
    physkit::Sdk* sdk = GetPhysicsSDK();
    JobScheduler* scheduler = GetJobScheduler();
    m_ClothJobGroup = -1;
    for (size_t i = 0; i < slots.size() && i < 32; ++i)
    {
        physkit::Scene* scene = slots[i];
        if (scene == nullptr)
            continue;
        // Scenes that lost their last cloth are given back here; GetClothScene fills the empty
        // slot again when it is needed.
        if (scene->GetClothCount() == 0)
        {
            sdk->ReleaseScene(*scene);
            slots[i] = nullptr;
            continue;
        }
        if (!(m_SmoothedFrameTime > 0.0f))
            continue;
        s_ClothJobs[i] = ClothJob{scene, GetTimeManager().GetFixedDeltaTime(), m_SmoothedFrameTime, m_Gravity};
        // The group is opened for the first scene that has work, so -1 afterwards tells
        // EndClothScenes that there is nothing to wait for.
        if (scheduler != nullptr && m_ClothJobGroup < 0)
            m_ClothJobGroup = scheduler->BeginGroup((int)slots.size());
        // Without a scheduler, or when it refuses the job, the scene is stepped right here, so no
        // cloth misses its frame.
        if (scheduler == nullptr || !scheduler->SubmitJob(m_ClothJobGroup, StepClothSceneJob, &s_ClothJobs[i], nullptr))
            StepClothSceneJob(&s_ClothJobs[i]);
    }
}

void PhysicsManager::EndClothScenes()
{
    // The jobs write the simulated vertices back, so the upload below has to wait for all of them.
    if (m_ClothJobGroup >= 0)
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(m_ClothJobGroup);
    m_ClothJobGroup = -1;
    SkinnedMeshRenderer::UploadCPUSkinnedVertices(m_ClothRenderers);
    m_ClothRenderers.clear();
}

// An empty slot gets a scene and is returned at once, so cloths first spread one to a slot and
// share scenes only when no slot is free. With loads of 300, 120 and 120 the second slot is
// chosen. The result is null without an SDK, without slots, or when no scene could be made.
physkit::Scene* PhysicsManager::GetClothScene()
{
    physkit::Sdk* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    std::vector<physkit::Scene*>& slots = GetClothSceneSlots();
    physkit::Scene* lightest = nullptr;
    uint64_t lightestLoad = 0;
    for (physkit::Scene*& slot : slots)
    {
        if (slot == nullptr)
        {
            slot = sdk->CreateScene(GetPhysicsSceneDesc());
            if (slot == nullptr)
                continue;
            // A starting value; StepClothSceneJob sets the scaled gravity before each step.
            slot->SetGravity(physkit::Vec3{0.0f, -9.81f, 0.0f});
            slot->SetTiming(1.0f, 8, physkit::kTimestepVariable);
        }
        if (slot->GetClothCount() == 0)
            return slot;
        // A scene costs its cloths' particles; ties go to the earlier slot.
        const uint64_t load = ClothSceneLoad(*slot);
        if (lightest == nullptr || load < lightestLoad)
        {
            lightest = slot;
            lightestLoad = load;
        }
    }
    return lightest;
}
