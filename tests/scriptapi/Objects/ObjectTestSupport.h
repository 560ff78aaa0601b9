#pragma once
// A scene of script-made game objects for the object tests: each made through the script
// API's constructor, optionally under a parent, and destroyed again after the test.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/Objects/ObjectTestClasses.h"

namespace objecttest
{
using coretest::RaisedBy;
using OrmelEngine::Component;
using OrmelEngine::GameObject;

inline brevix::String* Text(const char* text)
{
    return brevix::NewStringUtf8(text);
}

inline std::string Utf8(brevix::String* text)
{
    return brevix::ToUtf8(text);
}

template <class T>
brevix::SystemType* TypeOf()
{
    return OrmelEngine::SystemTypeOf<T>();
}

// The engine object behind a live handle.
template <class T = Object>
T* Native(OrmelEngine::Object* handle)
{
    return static_cast<T*>(ScriptTwinCachedPtr(handle));
}

class ScriptScene : public ::testing::Test
{
protected:
    void SetUp() override { Received().clear(); }
    void TearDown() override
    {
        for (InstanceID identifier : m_Made)
            if (Object* object = FindObjectByInstanceID(identifier))
                DestroyObjectHighLevel(object);
    }

    // new GameObject(name), placed under the parent when one is given.
    GameObject* Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject* gameObject = brevix::New<GameObject>();
        gameObject->ctor_name(Text(name));
        m_Made.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            Native<Ormel::GameObject>(gameObject)->GetTransform()->SetParent(
                Native<Ormel::GameObject>(parent)->GetTransform(), kWorldPositionStays);
        return gameObject;
    }
    // A script behaviour of the class, added natively.
    template <class T>
    Component* AddBehaviour(GameObject* gameObject)
    {
        Ormel::Component* behaviour = CreateAndAddComponent(*Native<Ormel::GameObject>(gameObject),
                                                            kClassBrevixBehaviour, T::StaticClass(), nullptr);
        return static_cast<Component*>(ScriptObjectFor(behaviour));
    }
    // Objects made another way, destroyed with the scene.
    void Keep(OrmelEngine::Object* handle) { m_Made.push_back(handle->GetInstanceID()); }

    std::vector<InstanceID> m_Made;
};
} // namespace objecttest
