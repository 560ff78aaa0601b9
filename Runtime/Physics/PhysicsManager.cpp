/*
 * Holds the global physics settings and hands them to the kit. Some live in fields here (gravity,
 * layer matrix, default material), others in SDK parameters, with m_KitValues keeping the last
 * accepted ones. Transfer reads both kinds and sets the SDK parameters at once; AfterLoad then
 * brings the fields into the dynamics scene. ResetSceneIfEmpty replaces the scenes and ends in
 * AfterLoad, because a new scene has none of these settings. The manager also sorts bodies into
 * lists by hierarchy depth, without owning their links.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
// Tied to the width of a matrix row: a row is a uint32_t with one bit for each layer.
const int kLayerCount = 32;
// Set as the kit's skin width at construction and by Reset, and used in place of a stored value
// the kit cannot take.
const float kDefaultMinPenetration = 0.01f;
const int kDefaultSolverIterationCount = 6;

// A stored value the kit can take: finite, not negative, and with a finite square.
bool IsStorableKitValue(float value)
{
    // The square matters because the sleep velocities go to the kit squared: 1e20 is finite, but
    // its square lies beyond the float limit of about 3.4e38.
    return std::isfinite(value) && value >= 0.0f && std::isfinite(value * value);
}

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

PhysicsManager* GetPhysicsManagerPtr()
{
    // The cast has no check at run time, so nothing but a PhysicsManager may be put in this slot.
    return static_cast<PhysicsManager*>(GetManagerFromContext(kPhysicsManagerSlot));
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Gravity(kDefaultGravity), m_RaycastsHitTriggers(true),
      m_ColliderTransformMessages(true), m_DefaultMaterialObject(nullptr),
      m_SolverIterationCount(kDefaultSolverIterationCount), m_ColliderClasses(kMemPhysicsLabel),
      m_SmoothedFrameTime(0.0f), m_ClothJobGroup(-1), m_AwakeBodies(kMemPhysicsLabel),
      m_AwakeBodiesByDepth(kMemPhysicsLabel), m_LayerCollisionMatrix(kMemPhysicsLabel)
{
    // All bits set: every layer collides with every other until a stored matrix says otherwise.
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
    physkit::Sdk* sdk = GetPhysicsSDK();
    // Without the SDK the list of collider classes stays empty too, so
    // SetColliderTransformMessages then only stores its flag.
    if (sdk == nullptr)
        return;
    sdk->SetParameter(physkit::kParamSkinWidth, kDefaultMinPenetration);
    sdk->SetParameter(physkit::kParamContinuousCollision, 1.0f);
    sdk->SetParameter(physkit::kParamContinuousCollisionEpsilon, 0.01f);
    ResetDefaultMaterial();
    FindAllDerivedClasses(kClassCollider, m_ColliderClasses, false);
    InstallReportReceivers(*this);
}

PhysicsManager::~PhysicsManager()
{
    // The receivers must not outlive the records they write into.
    RemoveReportReceivers(this);
    // The bodies keep their nodes and links; they only leave the lists.
    m_InterpolationList.Clear();
    for (IntrusiveList<RigidbodyOrderingLink>& list : m_OrderingLists)
        list.Clear();
}

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    physkit::Sdk* sdk = GetPhysicsSDK();
    // Five values live in the kit: written from it, read into it.
    KitHeldValues values = m_KitValues;
    float minPenetration = sdk != nullptr ? sdk->GetParameter(physkit::kParamSkinWidth) : 1.0f;
    // The kit holds the bounce threshold negated and the sleep velocities squared, and the stored
    // form has them plain: a parameter of -2 is written as 2, and 0.0225 as 0.15. On a read the
    // locals start from m_KitValues instead.
    if (sdk != nullptr && !TransferFunction::kIsReading)
    {
        values.bounceThreshold = -sdk->GetParameter(physkit::kParamBounceThreshold);
        values.sleepVelocity = std::sqrt(sdk->GetParameter(physkit::kParamSleepLinearVelocitySquared));
        values.sleepAngularVelocity = std::sqrt(sdk->GetParameter(physkit::kParamSleepAngularVelocitySquared));
        values.maxAngularVelocity = sdk->GetParameter(physkit::kParamMaxAngularVelocity);
    }
    Vector3f previousGravity = m_Gravity;
    // Read into a local, so that the member only ever takes the clamped value, and keeps its old
    // one without the SDK.
    int32_t solverIterationCount = m_SolverIterationCount;

    transfer.Transfer(m_Gravity, "m_Gravity", kHiddenSettingMetaFlags);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kHiddenSettingMetaFlags);
    transfer.Transfer(values.bounceThreshold, "m_BounceThreshold");
    transfer.Transfer(values.sleepVelocity, "m_SleepVelocity");
    transfer.Transfer(values.sleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(values.maxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
    transfer.Transfer(solverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    // The bool before it takes a single byte; the padding lets the matrix start aligned.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");

    if constexpr (TransferFunction::kIsReading)
    {
        // Stored values the kit cannot take keep the values held before the read, so that
        // a damaged file never hands the simulation a value that is not a number.
        if (!IsFinite(m_Gravity))
            m_Gravity = previousGravity;
        // Each value is tested by itself, so one bad number does not cost the others: with a sleep
        // velocity that is not a number, the stored maximum angular velocity is still taken.
        if (IsStorableKitValue(values.bounceThreshold))
            m_KitValues.bounceThreshold = values.bounceThreshold;
        if (IsStorableKitValue(values.sleepVelocity))
            m_KitValues.sleepVelocity = values.sleepVelocity;
        if (IsStorableKitValue(values.sleepAngularVelocity))
            m_KitValues.sleepAngularVelocity = values.sleepAngularVelocity;
        if (IsStorableKitValue(values.maxAngularVelocity))
            m_KitValues.maxAngularVelocity = values.maxAngularVelocity;
        // Unlike the four above, this one is not kept in m_KitValues, so it falls back to the
        // default and not to the value before the read.
        if (!IsStorableKitValue(minPenetration))
            minPenetration = kDefaultMinPenetration;
        if (sdk != nullptr)
        {
            ApplyKitHeldValues();
            sdk->SetParameter(physkit::kParamSkinWidth, minPenetration);
            // Held within 1 to 100: a stored 0 becomes 1, and 250 becomes 100.
            m_SolverIterationCount = solverIterationCount < 1 ? 1 : (solverIterationCount > 100 ? 100 : solverIterationCount);
        }
        // The matrix always has 32 rows: missing rows collide with everything, rows past
        // the 32nd are dropped.
        if (m_LayerCollisionMatrix.size() > (size_t)kLayerCount)
            m_LayerCollisionMatrix.resize_uninitialized(kLayerCount);
        else if (m_LayerCollisionMatrix.size() < (size_t)kLayerCount)
            m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
    }
}
ORMEL_IMPLEMENT_TRANSFER(PhysicsManager)

void PhysicsManager::ApplyKitHeldValues()
{
    physkit::Sdk* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return;
    // The reverse of the conversion in Transfer: 2 goes in as -2, and 0.15 as 0.0225. Values read
    // there have passed IsStorableKitValue, so their squares stay finite.
    sdk->SetParameter(physkit::kParamBounceThreshold, -m_KitValues.bounceThreshold);
    sdk->SetParameter(physkit::kParamSleepLinearVelocitySquared, m_KitValues.sleepVelocity * m_KitValues.sleepVelocity);
    sdk->SetParameter(physkit::kParamSleepAngularVelocitySquared,
                      m_KitValues.sleepAngularVelocity * m_KitValues.sleepAngularVelocity);
    sdk->SetParameter(physkit::kParamMaxAngularVelocity, m_KitValues.maxAngularVelocity);
}

void PhysicsManager::Reset()
{
    Super::Reset();
    physkit::Sdk* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return;
    // Only the field changes here; the scene gets the gravity at the next AfterLoad.
    m_Gravity = kDefaultGravity;
    // Brings the matrix to 32 rows and no more: rows already there keep their bits, and added ones
    // collide with everything.
    if (m_LayerCollisionMatrix.size() < (size_t)kLayerCount)
        m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
    else
        m_LayerCollisionMatrix.resize_uninitialized(kLayerCount);
    m_SolverIterationCount = kDefaultSolverIterationCount;
    sdk->SetParameter(physkit::kParamSkinWidth, kDefaultMinPenetration);
}

void PhysicsManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    physkit::Scene* scene = GetDynamicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    // Transfer merely stored the gravity and the matrix; from here on the scene uses them.
    scene->SetGravity(ToKit(m_Gravity));
    ApplyLayerCollisionMatrix();
    if (HasManagerInContext(kPhysicsManagerSlot))
        ResetDefaultMaterial();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    // One component that is not finite rejects the whole vector, and the old gravity stays.
    if (!IsFinite(gravity))
        return;
    // Stored even without a scene, so that a later AfterLoad can still apply it.
    m_Gravity = gravity;
    if (physkit::Scene* scene = GetDynamicsScene())
        scene->SetGravity(ToKit(gravity));
}

void PhysicsManager::SetDefaultMaterial(PPtr<PhysicMaterial> material)
{
    // Kept even when there is no scene to apply it to. A null material brings back the built-in
    // surface.
    m_DefaultMaterial = material;
    ResetDefaultMaterial();
}

void PhysicsManager::ResetDefaultMaterial()
{
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    m_DefaultMaterialObject = m_DefaultMaterial.Resolve();
    // A material not in the kit yet copies itself in when it is loaded.
    if (m_DefaultMaterialObject != nullptr && m_DefaultMaterialObject->GetKitMaterial() != nullptr)
    {
        m_DefaultMaterialObject->CopyToDefaultMaterial();
        return;
    }
    // The surface when no default is set or its kit material does not exist yet: friction 0.6 and
    // no bounce, which differs from the 0.4 of a new PhysicMaterial. In the second case that
    // material's AfterLoad later overwrites it.
    physkit::MaterialDesc desc;
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    desc.restitution = 0.0f;
    if (physkit::Material* material = scene->GetMaterialFromIndex(0))
        material->LoadFromDesc(desc);
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    for (int i = 0; i < kLayerCount; ++i)
    {
        uint32_t row = i < (int)m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[(size_t)i] : 0xFFFFFFFFu;
        // Starts at the diagonal, so each pair is set once, 528 in all. Bit 5 of row 2 decides for
        // layers 2 and 5; bit 2 of row 5 is not read. GetLayerCollisionMask must follow the same
        // rule.
        for (int j = i; j < kLayerCount; ++j)
            scene->SetGroupCollisionFlag((uint16_t)i, (uint16_t)j, ((row >> j) & 1u) != 0);
    }
}

// Swaps the scenes for new ones when nothing lives in them. The order matters: materials are
// collected while their scene still exists, the receivers come off before the scenes go and return
// once there are new ones, and the settings follow last.
void PhysicsManager::ResetSceneIfEmpty()
{
    physkit::Scene* scene = GetDynamicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    // Anything still in the scene would be destroyed with it under the component that refers to
    // it, so a single actor, static shape, joint or cloth stops the rebuild.
    if (scene->GetActorCount() != 0 || scene->GetStaticShapeCount() != 0 || scene->GetJointCount() != 0 ||
        scene->GetClothCount() != 0)
        return;
    // Cloths live on in their scenes: releasing those would release them under their components.
    for (physkit::Scene* clothScene : GetClothSceneSlots())
        if (clothScene != nullptr && clothScene->GetClothCount() != 0)
            return;
    // The materials outlive the scene: their settings go into the new one.
    CollectedMaterials materials = CollectMaterials();
    RemoveReportReceivers();
    ReleasePhysicsScenes();
    CreatePhysicsScenes();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        InstallReportReceivers(*manager);
    for (auto& [material, saved] : materials)
    {
        // The saved settings make the kit material first; AfterLoad then finds it and updates it
        // in place from the stored fields. If the kit refused it, AfterLoad tries to create it
        // once more.
        material->RemakeKitMaterial(saved);
        material->AfterLoad(kAfterLoadDefault);
    }
    // Comes after the materials, so that the default one has its kit material again when it is
    // copied into material 0.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->AfterLoad(kAfterLoadDefault);
}

uint32_t PhysicsManager::GetLayerCollisionMask(int layer) const
{
    // A layer out of range is answered with a mask of all layers.
    if (layer < 0 || layer >= kLayerCount)
        return 0xFFFFFFFFu;
    // Only the upper triangle counts: the pair (i, j) stands in row min(i, j).
    auto row = [this](int i) { return i < (int)m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[(size_t)i] : 0xFFFFFFFFu; };
    uint32_t mask = 0;
    for (int other = 0; other < kLayerCount; ++other)
    {
        // For layer 5, the pair with layer 2 is read from row 2, bit 5, and the pair with layer 9
        // from row 5, bit 9. The answer is therefore the same from either side of a pair.
        int low = std::min(layer, other), high = std::max(layer, other);
        if ((row(low) >> high) & 1u)
            mask |= 1u << other;
    }
    return mask;
}

// Switches the transform message for whole classes, so while it is off no collider of the classes
// found at construction hears of a moved transform. Calls are not counted: after two calls with
// false, one with true turns it on again.
void PhysicsManager::SetColliderTransformMessages(bool enabled)
{
    if (MessageRegistry* registry = GetMessageRegistry())
        for (ClassID classID : m_ColliderClasses)
            registry->SetMessageCallbackEnabled(classID, kTransformChanged.messageID, enabled);
    m_ColliderTransformMessages = enabled;
}

void PhysicsManager::SetRigidbodyDepth(int depth, RigidbodyOrderingLink& link)
{
    if (depth >= kOrderingListCount - 1)
    {
        ReportLogMessage("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange", 0,
                             __FILE__, __LINE__, kLogModeError, 0, 0);
        // Deeper bodies share the last list, where their order no longer follows their depth.
        depth = kOrderingListCount - 1;
    }
    if (depth < 0)
        depth = 0;
    // The clamped depth is kept, so the link names the list it really is in. PushBack takes the
    // link out of its former list first, so a body that changes depth needs no removal beforehand.
    link.depth = depth;
    m_OrderingLists[depth].PushBack(link);
}

ORMEL_IMPLEMENT_CLASS(PhysicsManager, InitializePhysics, nullptr, CleanupPhysics);
