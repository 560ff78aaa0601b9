#pragma once
// A scene for 3D physics tests: the time manager and a physics manager in their slots,
// bodies on game objects, and frames run as the player loop runs its physics entries.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/KitRecord.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "tests/Runtime/Physics/PhysicsStoredForms.h"

// The kit's record of the start-up (InitializePhysics), taken by the test program's main.
physkit::KitRecord& StartupKitRecord();

inline const float kInfinity = std::numeric_limits<float>::infinity();

inline bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-5f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, m_Time);
        m_Manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
        SetManagerInContext(kPhysicsManagerSlot, m_Manager);
        m_Manager->AfterLoad(kAfterLoadDefault);
        RestartTime();
    }
    // Past the first fixed frame, which steps without advancing the fixed time: from here
    // each fixed step of frame time runs one fixed step. The frames here never run the time
    // manager's own update, so its count of fixed steps in a frame, capped at 200, only
    // starts again here.
    void RestartTime()
    {
        m_Time->ResetTime();
        m_Time->SetTime(0.0);
        while (m_Time->StepFixed())
        {
        }
        m_FrameTime = 0.0;
    }
    void TearDown() override
    {
        physkit::SetKitRefusesActors(false);
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectHighLevel(object);
        m_GameObjects.clear();
        for (InstanceID material : m_Materials)
            if (Object* object = FindObjectByInstanceID(material))
                DeleteObject(object);
        m_Materials.clear();
        SetManagerInContext(kPhysicsManagerSlot, nullptr);
        DeleteObject(m_Manager);
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        PhysicsManager::ResetSceneIfEmpty();
    }

    // An active game object with a transform at the position, under the parent when given.
    Ormel::GameObject* MakeGameObject(const char* name, const Vector3f& position, Ormel::GameObject* parent = nullptr)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags(name, true, 0, "Transform", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
        gameObject->GetTransform()->SetWorldPosition(position);
        return gameObject;
    }
    Rigidbody* AddBody(Ormel::GameObject& gameObject)
    {
        return static_cast<Rigidbody*>(CreateAndAddComponent(gameObject, kClassRigidbody, nullptr));
    }
    Rigidbody* MakeBody(const char* name, const Vector3f& position, Ormel::GameObject* parent = nullptr)
    {
        return AddBody(*MakeGameObject(name, position, parent));
    }
    static Vector3f WorldPosition(Rigidbody& body) { return body.GetGameObject()->GetTransform()->GetWorldPosition(); }

    template <class T>
    T* AddCollider(Ormel::GameObject& gameObject)
    {
        return static_cast<T*>(CreateAndAddComponent(gameObject, T::kClassID, nullptr));
    }
    // A component read from its stored form onto the game object, as loading a file does.
    template <class T>
    T* Load(Ormel::GameObject& gameObject, const dynamic_array<uint8_t>& stored)
    {
        auto* component = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ReadObjectFromBuffer(*component, stored, kNoTransferFlags);
        gameObject.AppendComponent(component);
        component->AfterLoad(kAfterLoadFromDisk);
        gameObject.UpdateSupportedMessages();
        return component;
    }
    // A material read from its stored form and loaded into the kit; deleted after the test.
    PhysicMaterial* LoadMaterial(const dynamic_array<uint8_t>& stored)
    {
        auto* material =
            static_cast<PhysicMaterial*>(CreateObjectOfClass(kClassPhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        ReadObjectFromBuffer(*material, stored, kNoTransferFlags);
        material->AfterLoad(kAfterLoadFromDisk);
        m_Materials.push_back(material->GetInstanceID());
        return material;
    }
    PhysicMaterial* MakeMaterial(const StoredMaterialValues& values = StoredMaterialValues())
    {
        return LoadMaterial(StoredPhysicMaterial(values));
    }

    // One frame whose time is the given one, through the module's entries in the loop's
    // order: zero-time step when time stands still, the fixed steps, the interpolation.
    int RunFrame(double time)
    {
        IPhysics* physics = GetPhysicsModule();
        m_Time->SetTime(time);
        if (std::fabs(m_Time->GetTimeScale()) < 1e-6f)
            physics->SimulateZeroTime();
        int steps = 0;
        while (m_Time->StepFixed())
        {
            if (steps++ == 0)
                physics->RestoreBodyTransforms();
            // The behaviours' fixed updates, where a test has them run.
            if (m_RunFixedBehaviours)
                GetFixedBehaviourManager().Update();
            physics->FixedStep();
        }
        physics->InterpolateBodies();
        return steps;
    }
    // The next frame one fixed step later.
    int RunStep()
    {
        m_FrameTime += m_Time->GetFixedDeltaTime();
        return RunFrame(m_FrameTime);
    }

    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Manager = nullptr;
    double m_FrameTime = 0.0;
    bool m_RunFixedBehaviours = false;
    std::vector<InstanceID> m_GameObjects;
    std::vector<InstanceID> m_Materials;
};

// "name:type" of the root's fields in order, with the meta flags where set.
inline std::vector<std::string> StoredFields(Object& object, TypeTree& tree)
{
    BuildTypeTreeOfObject(object, tree, kNoTransferFlags);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
    {
        std::string field = std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str();
        if ((child.m_MetaFlag & ~0x4000u) != 0)
            field += ":" + std::to_string(child.m_MetaFlag & ~0x4000u);
        fields.push_back(field);
    }
    return fields;
}

// Stands for a navigation obstacle: wants "OnDidVelocityChange" only when told to.
class VelocityListener : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(NavMeshObstacle, Ormel::Component)
public:
    VelocityListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    uint32_t GetSupportedMessages() override { return wantsVelocity ? (uint32_t)kSupportsNavMeshObstacle : 0u; }
    static bool wantsVelocity;
    std::vector<Vector3f> velocities;
};

// What a physics message handed a listener, in plain values: the receiving game object, the
// message, the collider argument of a trigger message (its game object's name), the force of
// a joint break, and a collision as the side told sees it (through the module's operation 8).
struct HeardMessage
{
    std::string receiver;
    std::string message;
    std::string argument;
    float force = 0.0f;
    int side = -1;
    // The collision's rigid body and collider (game object names, "null" for none).
    std::string rigidbody;
    std::string collider;
    Vector3f relativeVelocity;
    // Per contact: this side's collider and the other's (instance identifiers), the normal.
    std::vector<InstanceID> thisColliders;
    std::vector<InstanceID> otherColliders;
    std::vector<Vector3f> normals;
};

// Stands for a script that handles the physics messages: records each one it hears in one
// list for all listeners, in order, and runs a test's action on it. Its supported messages
// are what the test sets.
class PhysicsListener : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Tree, Ormel::Component)
public:
    PhysicsListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    uint32_t GetSupportedMessages() override { return supported; }
    void SetSupported(uint32_t mask)
    {
        supported = mask;
        if (Ormel::GameObject* gameObject = GetGameObject())
            gameObject->UpdateSupportedMessages();
    }

    uint32_t supported = 0;
    std::function<void(PhysicsListener&, const HeardMessage&)> onMessage;
    static std::vector<HeardMessage>& Heard();
    // "receiver:message" of everything heard, in order.
    static std::vector<std::string> Summary();
};
