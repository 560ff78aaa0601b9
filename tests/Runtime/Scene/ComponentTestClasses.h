#pragma once
// Recording stand-ins for the component classes that the component rules name, so that the
// add, remove, destroy and clone paths can create them: the rules work on the class table,
// not on what the classes do. StoredComponent stands for Projector with stored fields,
// references among them, and a hook that runs when it is warned of its destruction.

#include <functional>

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "support/GameObjectTestSupport.h"

ORMEL_RECORDING_CLASS(MeshRendererComponent, MeshRenderer, RecordingComponent<Behaviour>);
ORMEL_RECORDING_CLASS(TextMeshComponent, TextMesh, RecordingComponent<Ormel::Component>);
ORMEL_RECORDING_CLASS(HingeJointComponent, HingeJoint, RecordingComponent<Ormel::Component>);
ORMEL_RECORDING_CLASS(BoxColliderComponent, BoxCollider, RecordingComponent<Ormel::Component>);
ORMEL_RECORDING_CLASS(Rigidbody2DComponent, Rigidbody2D, RecordingComponent<Ormel::Component>);
ORMEL_RECORDING_CLASS(AudioSourceComponent, AudioSource, RecordingComponent<Behaviour>);
ORMEL_RECORDING_CLASS(AudioListenerComponent, AudioListener, RecordingComponent<Behaviour>);
ORMEL_RECORDING_CLASS(AudioEchoFilterComponent, AudioEchoFilter, RecordingComponent<Behaviour>);
ORMEL_RECORDING_CLASS(CameraComponent, Camera, RecordingComponent<Behaviour>);
ORMEL_RECORDING_CLASS(FlareLayerComponent, FlareLayer, RecordingComponent<Behaviour>);
ORMEL_RECORDING_CLASS(GUILayerComponent, GUILayer, RecordingComponent<Behaviour>);

class StoredComponent : public RecordingComponent<Behaviour>
{
    ORMEL_DECLARE_OBJECT(Projector, RecordingComponent<Behaviour>)
    ORMEL_DECLARE_SERIALIZE(StoredComponent)
public:
    StoredComponent(MemoryLabel label, ObjectCreationMode mode) : RecordingComponent(label, mode) {}
    void WillDestroyComponent() override
    {
        RecordingComponent::WillDestroyComponent();
        if (onWillDestroy)
            onWillDestroy(*this);
    }

    float intensity = 1.0f;
    PPtr<Object> first;
    PPtr<Object> second;
    std::function<void(StoredComponent&)> onWillDestroy;
};

// Adds a component of the class through the rule check; the test fails on a refusal.
template <class T>
T* Add(Ormel::GameObject* gameObject)
{
    std::string error;
    Ormel::Component* component = AddComponentWithRequirements(*gameObject, T::kClassID, nullptr, error);
    EXPECT_TRUE(error.empty()) << error;
    return static_cast<T*>(component);
}

// The class names of the game object's components, in list order.
std::vector<std::string> ComponentNames(Ormel::GameObject* gameObject);
// Records the destruction of each object, in order, as "<name>/<class>".
void WatchDestruction(Object& object);
std::vector<std::string>& Destroyed();
