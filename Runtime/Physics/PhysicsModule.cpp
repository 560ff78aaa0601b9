/*
 * Holds the physics kit for the whole process: the SDK, the main, inactive and cloth scenes, and
 * the allocator and message stream the kit calls back into, together in one static state.
 * InitializePhysics publishes the module and ray cast interfaces, creates the SDK and then the
 * scenes; CleanupPhysics takes them down again, with whatever depends on a scene going before it.
 * Other areas reach physics through the IPhysics interface, which forwards to bodies, colliders,
 * cooking functions and the current manager. A failed SDK is logged but not fatal: the accessors
 * then return null, and callers must test for it.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include <algorithm>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
// Shared by the allocating functions and Reallocate, so a block keeps its alignment when it is
// resized.
const int kKitAlignment = 16;

// The module's interface for the areas that must not depend on physics.
class PhysicsModule : public IPhysics
{
public:
    // The counterpart of GetRigidbodyState: pose and both velocities go across, and nothing else
    // of the body.
    void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) override
    {
        body.SetPosition(state.position);
        body.SetRotation(state.rotation);
        body.SetVelocity(state.velocity);
        body.SetAngularVelocity(state.angularVelocity);
    }
    void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) override
    {
        state.position = body.GetPosition();
        state.rotation = body.GetRotation();
        state.velocity = body.GetVelocity();
        state.angularVelocity = body.GetAngularVelocity();
    }
    Vector3f GetRigidbodyVelocity(Rigidbody& body) override { return body.GetVelocity(); }
    // Gravity is zero while no manager exists, so callers need no test of their own.
    Vector3f GetGravity() override
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
    }
    // The leading :: is needed here and in the other forwards of the same name; without it the
    // name would find this member and not the free function.
    void* CreateCollisionMesh(bool convex, MemoryStream& stream) override { return ::CreateCollisionMesh(convex, stream); }
    // Does nothing for a null mesh or once the SDK is gone, so owners may call it late, after
    // CleanupPhysics. The releases of convex meshes and height fields keep the same rule.
    void ReleaseTriangleMesh(physkit::TriangleMesh* mesh) override
    {
        physkit::Sdk* sdk = GetPhysicsSDK();
        if (sdk != nullptr && mesh != nullptr)
            sdk->ReleaseTriangleMesh(*mesh);
    }
    void ReleaseConvexMesh(physkit::ConvexMesh* mesh) override
    {
        physkit::Sdk* sdk = GetPhysicsSDK();
        if (sdk != nullptr && mesh != nullptr)
            sdk->ReleaseConvexMesh(*mesh);
    }
    void SetCapsuleColliderHeight(CapsuleCollider& collider, float height) override { collider.SetHeight(height); }
    void CollisionToScript(const ContactRecord& record, Collision& collision) override
    {
        ::CollisionToScript(record, collision);
    }
    PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) override { return collider.GetMaterial(); }
    // The collider hands out an instance ID, which is wrapped here into a reference without
    // loading the mesh at this point.
    PPtr<Mesh> GetMeshColliderMesh(MeshCollider& collider) override
    {
        return PPtr<Mesh>::FromInstanceID(collider.GetSharedMesh());
    }
    bool CookMeshToStream(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind, MemoryStream& stream) override
    {
        return ::CookMeshToStream(mesh, convex, scale, scaleKind, stream);
    }
    void* CreateCookedMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind) override
    {
        return ::CreateCookedMesh(mesh, convex, scale, scaleKind);
    }
    MemoryStream* CookMeshToNewStream(Mesh& mesh, bool convex) override { return ::CookMeshToNewStream(mesh, convex); }
    // Plain delete, so the stream must come from new; null is allowed.
    void DeleteMemoryStream(MemoryStream* stream) override { delete stream; }
    void ReleaseHeightField(physkit::HeightField* heightField) override
    {
        physkit::Sdk* sdk = GetPhysicsSDK();
        if (sdk != nullptr && heightField != nullptr)
            sdk->ReleaseHeightField(*heightField);
    }
    // Null without an SDK, and callers must expect that.
    physkit::HeightField* CreateHeightField(const physkit::HeightFieldDesc& desc) override
    {
        physkit::Sdk* sdk = GetPhysicsSDK();
        return sdk != nullptr ? sdk->CreateHeightField(desc) : nullptr;
    }
    // One stride serves all three pointers, so positions, normals and tangents must be spaced
    // alike.
    void SetSkinnedClothVertices(Ormel::SkinnedCloth& cloth, const void* positions, const void* normals,
                                 const void* tangents, size_t stride) override
    {
        cloth.SetSkinnedVertices(positions, normals, tangents, stride);
    }

    // Each entry fetches the manager when it runs: it may come and go with the data.
    void SimulateZeroTime() override
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->SimulateZeroTime();
    }
    void RestoreBodyTransforms() override
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->RestoreBodyTransforms();
    }
    void FixedStep() override
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->FixedStep();
    }
    void InterpolateBodies() override
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->InterpolateBodies();
    }
    // Begin and End run back to back, so the cloth jobs are finished and their vertices uploaded
    // when this returns.
    void StepClothScenes() override
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
        {
            manager->BeginClothScenes();
            manager->EndClothScenes();
        }
    }
};

// The pointers are owned but have no destructor behind them: CleanupPhysics releases them. The kit
// is given the addresses of allocator and errorStream, so these must stay in place for as long as
// the SDK lives.
struct ModuleState
{
    physkit::Sdk* sdk = nullptr;
    physkit::Scene* mainScene = nullptr;
    physkit::Scene* inactiveScene = nullptr;
    // A null entry is a free slot. The vector is empty until CreatePhysicsScenes sizes it, and
    // then GetClothScene finds nothing to offer.
    std::vector<physkit::Scene*> clothScenes;
    PhysXRaycast* raycast = nullptr;
    NovodexAllocator allocator;
    ErrorStream errorStream;
    PhysicsModule module;
};

ModuleState& State()
{
    // Built at the first call, so an accessor used before InitializePhysics gets null pointers and
    // not an unbuilt object.
    static ModuleState state;
    return state;
}

// Report flags of rigid bodies' actor groups: 0 none, 1 start and end of touch, 2 those
// and every touch.
uint32_t ActorGroupReportFlags(int group)
{
    static const uint32_t kFlags[3] = {0, physkit::kNotifyOnStartTouch | physkit::kNotifyOnEndTouch,
                                       physkit::kNotifyOnStartTouch | physkit::kNotifyOnEndTouch |
                                           physkit::kNotifyOnTouch};
    // The index is not checked: group must be 0, 1 or 2, as in the loops of CreatePhysicsScenes.
    return kFlags[group];
}

// Frictionless and bounceless: the surface of the built-in materials 1 and 2.
physkit::MaterialDesc BuiltinMaterialDesc(uint32_t flags)
{
    physkit::MaterialDesc desc;
    desc.flags = flags;
    return desc;
}
} // namespace

// ---- The kit's allocator and messages --------------------------------------------------------
void* NovodexAllocator::Allocate(size_t size)
{
    return MallocWithLabel(size, kKitAlignment, kMemPhysicsLabel, 0, __FILE__, __LINE__);
}
void* NovodexAllocator::AllocateDebug(size_t size, const char*, int)
{
    // The kit's own file and line are dropped; the block is recorded under this file, like those
    // of the other variants.
    return MallocWithLabel(size, kKitAlignment, kMemPhysicsLabel, 0, __FILE__, __LINE__);
}
void* NovodexAllocator::AllocateTyped(size_t size, int)
{
    return MallocWithLabel(size, kKitAlignment, kMemPhysicsLabel, 0, __FILE__, __LINE__);
}
void* NovodexAllocator::AllocateTypedDebug(size_t size, int, const char*, int)
{
    return MallocWithLabel(size, kKitAlignment, kMemPhysicsLabel, 0, __FILE__, __LINE__);
}
void* NovodexAllocator::Reallocate(void* memory, size_t size)
{
    return ReallocWithLabel(memory, size, kKitAlignment, kMemPhysicsLabel, 0, __FILE__, __LINE__);
}
void NovodexAllocator::Free(void* memory)
{
    // Must name the same label as the allocations above.
    FreeWithLabel(memory, kMemPhysicsLabel);
}

void ErrorStream::ReportError(int code, const char* message, const char* file, int line)
{
    // Debug warnings are dropped; any other code goes to the log as an error.
    if (code == physkit::kErrorDebugWarning)
        return;
    ReportLogMessage(message, 0, file, line, kLogModeError, 0, 0);
}

int ErrorStream::ReportAssertViolation(const char* message, const char* file, int line)
{
    ReportLogMessage(message, 0, file, line, kLogModeAssert, 0, 0);
    return 0;
}

void ErrorStream::Print(const char* message)
{
    // The kit names no place for a print, so the log shows this one.
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeInfo, 0, 0);
}

// ---- Module state -----------------------------------------------------------------------------
physkit::Sdk* GetPhysicsSDK()
{
    return State().sdk;
}
physkit::Scene* GetDynamicsScene()
{
    return State().mainScene;
}
physkit::Scene* GetInactiveScene()
{
    return State().inactiveScene;
}
// Handed out by reference because the manager changes the slots itself: GetClothScene fills them
// and BeginClothScenes empties them.
std::vector<physkit::Scene*>& GetClothSceneSlots()
{
    return State().clothScenes;
}

int ClothSceneSlotCount(int processorCount)
{
    // One processor gives 1 slot, 4 give 16, and 8 or more stay at 32. The limit must not exceed
    // the job array in PhysicsManagerStep.cpp, as BeginClothScenes steps no slot beyond it.
    return processorCount >= 2 ? std::min(4 * processorCount, 32) : 1;
}

// The common start for all scenes. The main and cloth scenes replace its gravity and timing right
// after creation; the inactive scene keeps them.
physkit::SceneDesc GetPhysicsSceneDesc()
{
    physkit::SceneDesc desc;
    desc.gravity = physkit::Vec3{0.0f, 0.0f, 0.0f};
    desc.maxTimestep = 1.0f / 60.0f;
    desc.maxIterations = 8;
    desc.timestepMethod = physkit::kTimestepFixed;
    return desc;
}

// Takes the kit material away from each PhysicMaterial and returns the saved descriptions next to
// their objects, so a caller can make them again in a new scene. Objects whose release reports
// false are left out.
CollectedMaterials CollectMaterials()
{
    CollectedMaterials collected;
    dynamic_array<Object*> materials(kMemTempAlloc);
    FindObjectsOfClass(kClassPhysicMaterial, &materials, false);
    for (Object* object : materials)
    {
        auto* material = static_cast<PhysicMaterial*>(object);
        physkit::MaterialDesc saved;
        if (material->ReleaseKitMaterial(saved))
            collected.emplace_back(material, saved);
    }
    return collected;
}

// Expects the earlier main and cloth scenes to be released already, since their pointers are
// overwritten here. The inactive scene is made once and survives a rebuild. If the main scene
// cannot be made, the function stops and the cloth slots are not set up.
void CreatePhysicsScenes()
{
    ModuleState& state = State();
    if (state.sdk == nullptr)
        return;
    physkit::SceneDesc desc = GetPhysicsSceneDesc();
    if (state.inactiveScene == nullptr)
        state.inactiveScene = state.sdk->CreateScene(desc);
    state.mainScene = state.sdk->CreateScene(desc);
    if (state.mainScene == nullptr)
        return;
    state.mainScene->SetGravity(physkit::Vec3{0.0f, -9.81f, 0.0f});
    // Each simulate call advances exactly the fixed step it is given, in one step.
    state.mainScene->SetTiming(1.0f, 8, physkit::kTimestepVariable);
    state.clothScenes.assign((size_t)ClothSceneSlotCount(GetProcessorCount()), nullptr);
    // Fills all nine ordered pairs. A pair reports what either side asks for: groups 0 and 2 give
    // start, end and touch, groups 0 and 0 give nothing.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            state.mainScene->SetActorGroupPairFlags((uint16_t)a, (uint16_t)b,
                                                    ActorGroupReportFlags(a) | ActorGroupReportFlags(b));
    // The order counts: the kit numbers materials as they are made, and these two are to be 1 and
    // 2 after its material 0.
    state.mainScene->CreateMaterial(BuiltinMaterialDesc(0));
    state.mainScene->CreateMaterial(BuiltinMaterialDesc(physkit::kMaterialFlagDisableFriction));
}

// Leaves the inactive scene alone and keeps the number of cloth slots, setting each to null so
// that no one finds a released scene.
void ReleasePhysicsScenes()
{
    ModuleState& state = State();
    if (state.sdk == nullptr)
        return;
    for (physkit::Scene*& scene : state.clothScenes)
        if (scene != nullptr)
        {
            state.sdk->ReleaseScene(*scene);
            scene = nullptr;
        }
    if (state.mainScene != nullptr)
        state.sdk->ReleaseScene(*state.mainScene);
    state.mainScene = nullptr;
}

// Goes on after each failure, so the interfaces and callbacks are in place even without a kit.
void InitializePhysics()
{
    ModuleState& state = State();
    // Data stored under the old spelling is still read into the field; registered here, before any
    // manager is loaded.
    RegisterRenamedField("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    SetPhysicsModule(&state.module);
    // Its lock's semaphore reports itself when it cannot be made; the interface is there all
    // the same.
    state.raycast = new PhysXRaycast();
    SetRaycastInterface(state.raycast);

    physkit::SdkDesc desc;
    desc.pageSize = 65536;
    desc.pageCount = 256;
    desc.convexLimit = 2048;
    desc.helperThreadMask = 0;
    desc.flags = 0x80000000u;
    desc.stackSizeKB = 128;
    desc.cacheLimit = 0xFFFFFFFFu;
    state.sdk = physkit::CreateSdk(physkit::kKitVersion, &state.allocator, &state.errorStream, desc);
    if (state.sdk == nullptr)
        ReportLogMessage("Couldn't load physics", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
    // Cooking is started apart from the SDK and whether or not that succeeded, which is why
    // CleanupPhysics closes it outside its SDK test.
    if (!physkit::InitCooking(&state.allocator, &state.errorStream))
        ReportLogMessage("Couldn't load physics ", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
    if (state.sdk != nullptr)
        state.sdk->SetParameter(physkit::kParamSplitImpulse, 0.0f);
    // Returns at once without an SDK; the controller manager comes after it because controllers
    // put their actors into these scenes.
    CreatePhysicsScenes();
    if (state.sdk != nullptr)
        CreateControllerManager();
    GetGlobalCallbacks()[kGlobalCallbackDidUnloadLevel].Register(PhysicsManager::ResetSceneIfEmpty);
    // Two loads of one level draw the same random cloth accelerations.
    ResetClothRandom();
    GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Register(ResetClothRandom);
}

void CleanupPhysics()
{
    ModuleState& state = State();
    // Unregistered first, so no level event can reach the scenes while they are being taken down.
    GetGlobalCallbacks()[kGlobalCallbackDidUnloadLevel].Unregister(PhysicsManager::ResetSceneIfEmpty);
    GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Unregister(ResetClothRandom);
    // Withdraws the interface only if it is still this module's own; one set by someone else in
    // the meantime stays.
    if (GetPhysicsModule() == &state.module)
        SetPhysicsModule(nullptr);
    if (GetRaycastInterface() == state.raycast)
        SetRaycastInterface(nullptr);
    delete state.raycast;
    state.raycast = nullptr;
    // Controllers go before the scenes that hold their actors.
    DestroyControllerManager();
    if (state.sdk != nullptr)
    {
        // The returned descriptions are dropped on purpose, as nothing is rebuilt: the call is
        // made to release the kit materials while their scene still exists.
        CollectMaterials();
        RemoveReportReceivers();
        ReleasePhysicsScenes();
        // ReleasePhysicsScenes keeps this scene for rebuilds, so it has to be released here,
        // before the SDK that made it.
        if (state.inactiveScene != nullptr)
            state.sdk->ReleaseScene(*state.inactiveScene);
        state.inactiveScene = nullptr;
        state.clothScenes.clear();
        physkit::ReleaseSdk(state.sdk);
        // From here on the accessors return null, and a second cleanup skips this block.
        state.sdk = nullptr;
    }
    physkit::CloseCooking();
}
