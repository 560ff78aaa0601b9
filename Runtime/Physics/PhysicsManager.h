#pragma once
// The physics manager: the project's stored 3D physics settings (gravity, the kit's sleep
// and bounce values, solver iterations, the layer collision matrix, the default material),
// the time line of the fixed steps and the interpolation of bodies between them.
//
// The kit and its scenes belong to the module (PhysicsModule.h), which starts before any
// manager exists and outlives it. Without a kit SDK the manager stores its settings and
// does nothing else.

#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/PhysicsLists.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Physics/RaycastHit.h"

class SkinnedMeshRenderer;

class PhysicMaterial;
class Rigidbody;
namespace physkit
{
class Scene;
}

class PhysicsManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(PhysicsManager, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(PhysicsManager)
public:
    // Ordering lists, one per hierarchy depth; deeper bodies share the last.
    static constexpr int kOrderingListCount = 64;

    explicit PhysicsManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~PhysicsManager() override;

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;

    // Kit material 0 from the default material, or the kit's defaults without one.
    void ResetDefaultMaterial();
    // Shape groups i and j >= i collide as bit j of row i says.
    void ApplyLayerCollisionMatrix();
    // Between levels: an empty main scene is built anew.
    static void ResetSceneIfEmpty();

    // ---- The time line (the player loop's physics entries) --------------------------------
    void FixedStep();
    void SimulateZeroTime();
    // The trigger, contact and joint-break records of the last fetch as messages to the
    // scripts, with immediate destruction refused meanwhile; the records are empty after.
    void ProcessReports();
    void RestoreBodyTransforms();
    void InterpolateBodies();
    // The cloth pass: the skinned meshes of playing cloth are skinned into memory and handed to
    // their cloth, the cloth scenes step on the job scheduler, and at the end the simulated
    // vertices go into the meshes' vertex buffers.
    void BeginClothScenes();
    void EndClothScenes();
    // A scene for a new cloth: the first slot's scene without cloth (made when the slot is
    // empty), else the one with the fewest cloths.
    physkit::Scene* GetClothScene();

    // Whether collider classes hear "OnTransformChanged" (false during write-back and
    // interpolation).
    void SetColliderTransformMessages(bool enabled);
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages; }
    // Puts the link at the tail of the list of that depth (63 and deeper: list 63, with an
    // error).
    void SetRigidbodyDepth(int depth, RigidbodyOrderingLink& link);
    IntrusiveList<InterpolationNode>& GetInterpolationList() { return m_InterpolationList; }

    // ---- Settings --------------------------------------------------------------------------
    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    // Trigger shapes made from then on are hidden from ray casts when false.
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    PhysicMaterial* GetDefaultMaterialObject() const { return m_DefaultMaterialObject; }
    PPtr<PhysicMaterial> GetDefaultMaterial() const { return m_DefaultMaterial; }
    // Stores the reference and brings kit material 0 to it.
    void SetDefaultMaterial(PPtr<PhysicMaterial> material);
    // Row i, bit j: layers i and j collide (only j >= i counts); ApplyLayerCollisionMatrix
    // hands it to the kit.
    dynamic_array<uint32_t>& GetLayerCollisionMatrix() { return m_LayerCollisionMatrix; }
    // Bit j: the layer collides with layer j, as the matrix says; all bits for a layer out of
    // range.
    uint32_t GetLayerCollisionMask(int layer) const;
    const dynamic_array<ClassID>& GetColliderClasses() const { return m_ColliderClasses; }
    float GetSmoothedFrameTime() const { return m_SmoothedFrameTime; }

    // ---- Ray casts (PhysicsRaycast.cpp) ------------------------------------------------------
    // The nearest shape the ray meets within the distance (infinite: as far as the scene
    // goes) on the layers of the mask, with its collider.
    bool RaycastClosest(const Ray& ray, RaycastHit& hit, float distance, int32_t layerMask);
    // Every shape the ray meets, in the kit's order: one vector for the process, emptied at
    // the start of every call.
    const std::vector<RaycastHit>& RaycastAll(const Ray& ray, float distance, int32_t layerMask);

private:
    friend void InstallReportReceivers(PhysicsManager& manager);
    // The values the kit holds; kept here too, for writing while there is no SDK.
    struct KitHeldValues
    {
        float bounceThreshold = 2.0f;
        float sleepVelocity = 0.15f;
        float sleepAngularVelocity = 0.14f;
        float maxAngularVelocity = 7.0f;
    };
    void ApplyKitHeldValues();

    KitHeldValues m_KitValues;

    Vector3f m_Gravity;
    bool m_RaycastsHitTriggers;
    bool m_ColliderTransformMessages;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_DefaultMaterialObject;
    int32_t m_SolverIterationCount;
    dynamic_array<ClassID> m_ColliderClasses;
    IntrusiveList<InterpolationNode> m_InterpolationList;
    float m_SmoothedFrameTime;
    IntrusiveList<RigidbodyOrderingLink> m_OrderingLists[kOrderingListCount];
    JobGroupID m_ClothJobGroup;
    // The skinned meshes the cloth pass skinned, written back at its end.
    std::vector<SkinnedMeshRenderer*> m_ClothRenderers;
    // The write-back's awake bodies, ordered by depth; kept between steps.
    dynamic_array<Rigidbody*> m_AwakeBodies;
    dynamic_array<Rigidbody*> m_AwakeBodiesByDepth;
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
    // Filled inside the fetch, emptied by ProcessReports.
    std::vector<TriggerRecord> m_TriggerRecords;
    std::vector<ContactRecord> m_ContactRecords;
    std::vector<ContactPointRecord> m_ContactPoints;
    std::vector<JointBreakRecord> m_JointBreakRecords;
};

PhysicsManager* GetPhysicsManagerPtr();
