/*
 * Gives a terrain its collision: one height field shape, plus a capsule actor for each tree whose
 * prefab has a capsule collider. Create starts with Cleanup, resolves the terrain data, builds the
 * shape, joins the terrain's list of colliders through m_HeightmapNode and, in a playing world,
 * adds the trees. Cleanup undoes all of it, so Create can be called again at any time, as
 * SetTerrainData does. The shape takes its position from the transform and ignores rotation and
 * scale.
 */
#include "Runtime/Physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace terraincolliderdetail
{
// A heightmap sample's value at the terrain's full height.
constexpr float kHeightSampleRange = 32766.0f;
// The height field's triangles of this material are holes.
constexpr uint16_t kHoleMaterial = 1;

// The cast and the int read rely on InitializeClass, which registers this handler for the terrain
// collider class with an int parameter.
void OnTerrainChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<TerrainCollider*>(receiver)->OnTerrainChanged(data.GetData<int>());
}
} // namespace terraincolliderdetail

TerrainCollider::TerrainCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_HeightmapNode(this), m_TreeShapes(kMemPhysicsLabel)
{
}

TerrainCollider::~TerrainCollider()
{
    ReleaseTreeColliders();
    m_HeightmapNode.RemoveFromList();
}

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}
ORMEL_IMPLEMENT_TRANSFER(TerrainCollider)

void TerrainCollider::Create(Rigidbody* ignore)
{
    // Runs before any check, so a collider whose terrain data is gone or of the wrong class ends
    // up with no shape instead of keeping the old one.
    Cleanup();
    Object* terrainData = ResolveTerrainData();
    ITerrainManager* terrains = GetTerrainManager();
    if (terrainData == nullptr || terrains == nullptr)
        return;
    physkit::HeightField* heightField = terrains->GetPhysicsHeightField(terrainData);
    if (heightField == nullptr)
        return;
    const Vector3f scale = terrains->GetHeightmapScale(terrainData);
    physkit::HeightFieldShapeDesc desc;
    desc.heightField = heightField;
    // Turns sample units into world height. With a full height of 600 the factor is about 0.0183,
    // and a sample of 16383 lies at 300.
    desc.heightScale = scale.y / terraincolliderdetail::kHeightSampleRange;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    // The samples carry the low seven bits of the default material.
    desc.materialIndexHighBits =
        (uint16_t)(terrains->GetPhysicsMaterialIndex(terrainData) & ~(int)physkit::kHeightFieldMaterialMask);
    desc.holeMaterial = terraincolliderdetail::kHoleMaterial;
    desc.meshFlags = physkit::kMeshShapeSmoothSphereCollisions;
    FinalizeCreate(desc, true, ignore);
    // FinalizeCreate reports nothing back, so the shape itself tells whether it worked. Without
    // one the collider neither joins the terrain's list nor makes trees.
    if (GetShape() == nullptr)
        return;
    terrains->AddHeightmapCollider(terrainData, m_HeightmapNode);
    if (m_CreateTreeColliders && IsWorldPlaying())
        CreateTreeColliders(terrainData);
}

void TerrainCollider::CreateTreeColliders(Object* terrainData)
{
    ITerrainManager* terrains = GetTerrainManager();
    physkit::Scene* scene = GetDynamicsScene();
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (terrains == nullptr || scene == nullptr || transform == nullptr)
        return;
    const Vector3f origin = transform->GetWorldPosition();
    const Vector3f size = terrains->GetHeightmapSize(terrainData);
    dynamic_array<TerrainTreeColliderSource> trees(kMemTempAlloc);
    terrains->GetTreeColliderSources(terrainData, trees);

    physkit::CapsuleShapeDesc capsule;
    capsule.userData = this;
    capsule.materialIndex = 0;
    physkit::ActorDesc actor;
    // The actor descriptor points at this one capsule descriptor, so changing the capsule inside
    // the loop changes what the next CreateActor reads.
    actor.shapes.push_back(&capsule);
    const uint32_t messages = gameObject->GetSupportedMessages();
    // Chosen from the messages the terrain's own game object handles, not the prefab's: 2 with
    // collision stay, 1 with just enter or exit, otherwise 0. The trees all share it.
    actor.group = (messages & kSupportsCollisionStay) ? 2 : ((messages & kSupportsCollisionEnterExit) ? 1 : 0);
    for (const TerrainTreeColliderSource& tree : trees)
    {
        auto* prefab = dynamic_pptr_cast<Ormel::GameObject>(PPtrToObject(tree.prefab));
        auto* collider = prefab != nullptr ? static_cast<CapsuleCollider*>(prefab->QueryComponent(kClassCapsuleCollider))
                                           : nullptr;
        if (collider == nullptr)
            continue;
        // Sizes need the absolute scale, while the position below uses the signed one: at a width
        // scale of -1 a centre of x 0.5 moves to -0.5 and the radius stays positive.
        const float width = std::fabs(tree.widthScale);
        capsule.radius = FloorColliderLength(width * collider->GetRadius());
        // The prefab's height includes the round caps and the kit's does not, so two radii come
        // off. Radius 0.5 and height 4 at width scale 2 and height scale 1.5 give a radius of 1
        // and a height of 6 - 2 = 4.
        capsule.height = FloorColliderLength(
            std::max(std::fabs(collider->GetHeight() * tree.heightScale), kMinColliderLength) -
            2.0f * width * collider->GetRadius());
        capsule.group = (uint16_t)std::min<uint32_t>(prefab->GetLayer(), 0xFFFFu);
        const Vector3f& centre = collider->GetCenter();
        // Tree positions are fractions of the terrain's size: 0.25 on a terrain 1000 wide is 250
        // from the origin.
        const Vector3f position(origin.x + size.x * tree.position.x + centre.x * tree.widthScale,
                                origin.y + size.y * tree.position.y + centre.y * tree.heightScale,
                                origin.z + size.z * tree.position.z + centre.z * tree.widthScale);
        actor.globalPose = physkit::Pose{physkit::Quat{}, ToKit(position)};
        physkit::Actor* made = scene->CreateActor(actor);
        if (made == nullptr)
        {
            ReportLogMessage("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?", 0,
                             __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
            // All or nothing: one failure also removes the trees made so far, while the height
            // field stays.
            ReleaseTreeColliders();
            return;
        }
        // Each actor has a single shape, and keeping that shape is enough, since
        // ReleaseTreeColliders gets from it to the actor and the scene.
        m_TreeShapes.push_back(made->GetShape(0));
    }
}

void TerrainCollider::ReleaseTreeColliders()
{
    // Without the SDK its actors went with it.
    if (GetPhysicsSDK() != nullptr)
        for (physkit::Shape* shape : m_TreeShapes)
        {
            physkit::Actor& actor = shape->GetActor();
            actor.GetScene().ReleaseActor(actor);
        }
    // The released shapes must not be reached again. With the list emptied, a second call, such as
    // the destructor's after Cleanup, finds nothing to do.
    m_TreeShapes.clear_dealloc();
}

void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeColliders();
    m_HeightmapNode.RemoveFromList();
}

void TerrainCollider::TransformChanged(int32_t mask)
{
    Collider::TransformChanged(mask);
    // Done after the base has handled the change, so this pose is the one that stays. The mask is
    // not looked at here: any change writes the position again.
    if (GetShape() != nullptr)
        SetGlobalPoseFromTransform();
}

void TerrainCollider::SetGlobalPoseFromTransform()
{
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (GetShape() == nullptr || transform == nullptr)
        return;
    GetShape()->SetGlobalPose(physkit::Pose{physkit::Quat{}, ToKit(transform->GetWorldPosition())});
}

void TerrainCollider::SetTerrainData(InstanceID terrainData)
{
    if (terrainData == m_TerrainData.GetInstanceID())
        return;
    // Stored before Create, which resolves the terrain data from this field. An inactive or
    // disabled collider just remembers the new ID.
    m_TerrainData.SetInstanceID(terrainData);
    // A collider the base keeps without a shape (inactive, disabled) makes none here either.
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled())
        Create(nullptr);
}

// An object of another class counts as no terrain data, so callers need to test for null alone.
Object* TerrainCollider::ResolveTerrainData() const
{
    Object* object = PPtrToObject(m_TerrainData.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(kClassTerrainData) ? object : nullptr;
}

void TerrainCollider::OnTerrainChanged(int flags)
{
    // Compared as a whole value, not as a bit: 257 would do nothing. After the cleanup the
    // collider has no shape and is off the terrain's list until Create runs again.
    if (flags == 256)
        Cleanup();
}

void TerrainCollider::InitializeClass()
{
    RegisterMessageHandler(kClassTerrainCollider, kTerrainChanged, terraincolliderdetail::OnTerrainChangedMessage,
                           kMessageParameterInt);
}

ORMEL_IMPLEMENT_CLASS(TerrainCollider, TerrainCollider::InitializeClass, nullptr, nullptr);
