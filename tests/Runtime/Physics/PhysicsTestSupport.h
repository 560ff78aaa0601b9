#pragma once
// A scene for 3D physics tests: the time manager and a physics manager in their slots,
// bodies on game objects, and frames run as the player loop runs its physics entries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/KitRecord.h"
#include "platform/physics_kit/PhysicsKit.h"

// The kit's record of the start-up (InitializePhysics), taken by the test program's main.
physkit::KitRecord& StartupKitRecord();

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
        // Past the first fixed frame, which steps without advancing the fixed time: from
        // here each fixed step of frame time runs one fixed step.
        m_Time->ResetTime();
        m_Time->SetTime(0.0);
        while (m_Time->StepFixed())
        {
        }
        m_FrameTime = 0.0;
    }
    void TearDown() override
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectHighLevel(object);
        m_GameObjects.clear();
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
    std::vector<InstanceID> m_GameObjects;
};

// Stands for a collider class (the table puts WheelCollider below Collider): counts the
// "OnTransformChanged" it hears.
class ProbeCollider : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(WheelCollider, Ormel::Component)
public:
    ProbeCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int transformChanges = 0;
};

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
