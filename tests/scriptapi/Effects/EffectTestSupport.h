/*
 * Whatever a fixture creates is noted by instance ID in one list, and teardown walks that list to
 * destroy it. Tests reach the native side through the component on the game object, and the script
 * side by mapping that native object to its script object. Derived fixtures should therefore
 * create objects through the helpers or add the ID themselves.
 */
#pragma once
// The least engine components of the effects tests, made natively on game objects that the
// test removes again, and their script twins.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "platform/script_runtime/Runtime.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace effecttest
{
template <class T>
T* Twin(Object* object)
{
    return static_cast<T*>(ScriptObjectFor(object));
}

inline brevix::String* Text(const char* text)
{
    return brevix::NewStringUtf8(text);
}

class EffectComponentTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Newest first, and found again by ID, so an object the test has already destroyed is
        // skipped instead of being destroyed twice.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectHighLevel(object);
    }
    // A game object with the component.
    Ormel::GameObject* Make(ClassID component)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Effect", true, 0, "Transform", nullptr);
        // Noted before the component is added, so a failure there still leaves the game object to
        // teardown.
        m_Made.push_back(gameObject->GetInstanceID());
        EXPECT_NE(CreateAndAddComponent(*gameObject, component, nullptr), nullptr);
        return gameObject;
    }
    // An asset of the class, named.
    template <class T>
    T* MakeAsset(ClassID classID, const char* name)
    {
        auto* asset = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetName(name);
        m_Made.push_back(asset->GetInstanceID());
        return asset;
    }
    template <class T>
    static T* Native(Ormel::GameObject* gameObject)
    {
        // The cast is unchecked, so T has to be the class that its own kClassID names.
        return static_cast<T*>(gameObject->QueryComponent(T::kClassID));
    }
    AudioClip* MakeClip(float length)
    {
        AudioClip* clip = MakeTimedClip(length);
        m_Made.push_back(clip->GetInstanceID());
        return clip;
    }
    std::vector<InstanceID> m_Made;
};
} // namespace effecttest
