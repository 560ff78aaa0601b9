#pragma once
// A 3D world for the script-side physics tests: the time and physics managers in their slots,
// game objects made with their components (and destroyed after the test), and the script
// twins of engine objects.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

template <class T>
T* Twin(Object* object)
{
    return static_cast<T*>(ScriptObjectFor(object));
}

class PhysicsWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (GetTimeManagerPtr() == nullptr)
            SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
        if (GetPhysicsManagerPtr() == nullptr)
            SetManagerInContext(kPhysicsManagerSlot, CreateGameManagerFromCode(kClassPhysicsManager));
        GetTimeManager().SetFixedDeltaTime(0.02f);
    }
    void TearDown() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                if (auto* gameObject = dynamic_pptr_cast<Ormel::GameObject>(object); gameObject == nullptr ||
                                                                                    !gameObject->IsDestroying())
                    DestroyObjectHighLevel(object);
        m_Made.clear();
    }
    // An active game object at the position with the components in order, under the parent
    // when given.
    Ormel::GameObject* Make(const char* name, Vector3f position, std::initializer_list<ClassID> components,
                            Ormel::GameObject* parent = nullptr)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags(name, true, 0, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
        gameObject->GetTransform()->SetWorldPosition(position);
        for (ClassID classID : components)
            EXPECT_NE(CreateAndAddComponent(*gameObject, classID, nullptr), nullptr);
        return gameObject;
    }
    template <class T>
    static T* Get(Ormel::GameObject* gameObject)
    {
        return static_cast<T*>(gameObject->QueryComponent(T::kClassID));
    }

    std::vector<InstanceID> m_Made;
};
