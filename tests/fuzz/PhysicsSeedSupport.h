#pragma once
// The 3D physics components of a serialized-file seed put to use as a loaded scene would: each
// on an active game object of its own with a Rigidbody, the holders 100 units apart, and the
// world stepped with them.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

class SeedBodies
{
public:
    ~SeedBodies() { Release(); }

    // Each component goes on a new holder with a body and runs its after-load step.
    void Hold(const std::vector<Object*>& objects)
    {
        for (Object* object : objects)
        {
            Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Holder", true, 0, "Transform", nullptr);
            m_GameObjects.push_back(holder->GetInstanceID());
            holder->GetTransform()->SetWorldPosition(Vector3f(100.0f * (float)bodies.size(), 3.0f, 0.0f));
            bodies.push_back(static_cast<Rigidbody*>(CreateAndAddComponent(*holder, kClassRigidbody, nullptr)));
            auto* component = static_cast<Ormel::Component*>(object);
            holder->AppendComponent(component);
            component->AfterLoad(kAfterLoadFromDisk);
            holder->UpdateSupportedMessages();
        }
    }
    // Fixed steps of the main scene, the behaviours' fixed updates first; every body is where
    // numbers can say.
    void StepAndExpectNumbers(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            GetFixedBehaviourManager().Update();
            GetDynamicsScene()->Simulate(0.02f);
            GetDynamicsScene()->FlushStream();
            GetDynamicsScene()->FetchResults(true);
        }
        for (Rigidbody* body : bodies)
        {
            EXPECT_TRUE(Finite(body->GetPosition()));
            EXPECT_TRUE(Finite(body->GetVelocity()));
        }
    }
    void Release()
    {
        for (InstanceID gameObject : m_GameObjects)
            if (Object* object = FindObjectByInstanceID(gameObject))
                DestroyObjectHighLevel(object);
        m_GameObjects.clear();
        bodies.clear();
    }

    std::vector<Rigidbody*> bodies;

private:
    static bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    std::vector<InstanceID> m_GameObjects;
};
