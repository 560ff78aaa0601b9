#pragma once
// Component classes that record what happens to them, and helpers that build and free
// small scenes. The recording classes stand in for engine classes whose code these test
// programs do not link: MeshFilter listens to the transform and component messages,
// Rigidbody, Canvas and Animator only record their activation, BrevixBehaviour takes
// messages through a generic handler like a script behaviour, TagManager is a manager,
// Material an asset and TerrainData terrain data.

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

// Everything the recording objects saw, in order: "<game object>/<class> <what> <value>".
std::vector<std::string>& Events();
// The events that begin with the prefix, in order.
std::vector<std::string> EventsWith(const std::string& prefix);
// The events that contain the part, in order.
std::vector<std::string> EventsContaining(const std::string& part);
// Appends "<name>/<class> <what>".
void RecordEvent(Object& object, const std::string& what);

template <class Base>
class Recording : public Base
{
public:
    Recording(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}

    void Record(const std::string& what, long long value) { RecordEvent(*this, what + " " + std::to_string(value)); }

    void AfterLoad(AfterLoadMode mode) override
    {
        Base::AfterLoad(mode);
        Record("AfterLoad", mode);
    }
};

template <class Base>
class RecordingComponent : public Recording<Base>
{
public:
    RecordingComponent(MemoryLabel label, ObjectCreationMode mode) : Recording<Base>(label, mode) {}

    void Deactivate(DeactivateOperation operation) override
    {
        Base::Deactivate(operation);
        this->Record("Deactivate", operation);
        if (onDeactivate != nullptr)
            onDeactivate(*this);
    }
    void WillDestroyComponent() override { RecordEvent(*this, "WillDestroyComponent"); }
    uint32_t GetSupportedMessages() override { return supportedMessages; }
    void SupportedMessagesChanged(uint32_t mask) override { toldMasks.push_back(mask); }

    uint32_t supportedMessages = 0;
    std::vector<uint32_t> toldMasks;
    // Runs at the end of Deactivate.
    void (*onDeactivate)(Ormel::Component& self) = nullptr;
};

// Programs that need the rect transforms link the canvas UI's library, and with it the real
// classes some stand-ins stand for (Canvas, Camera, MeshFilter, Material ...). Whichever
// static initialiser runs last wins; a stand-in's source enters it again from a start-up
// callback (StartupCallbacks.h), which runs once every static initialiser has run, so that
// the stand-in is the class registered.
template <class T>
void ReenterTestClass(ClassHook initialize = nullptr, ClassHook cleanup = nullptr)
{
    AddClassImplementation(T::kClassID,
                           ClassImplementation{&ProduceObject<T>, (int32_t)sizeof(T), initialize, nullptr, cleanup});
}

// A recording class that stands for the table's class tableName.
#define ORMEL_RECORDING_CLASS(Type, tableName, Base)                                                          \
    class Type : public Base                                                                                  \
    {                                                                                                         \
        ORMEL_DECLARE_OBJECT(tableName, Base)                                                                 \
    public:                                                                                                   \
        Type(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}                               \
    }

ORMEL_RECORDING_CLASS(ListenerComponent, MeshFilter, RecordingComponent<Ormel::Component>);
ORMEL_RECORDING_CLASS(RigidbodyComponent, Rigidbody, RecordingComponent<Ormel::Component>);
ORMEL_RECORDING_CLASS(CanvasComponent, Canvas, RecordingComponent<Behaviour>);
ORMEL_RECORDING_CLASS(AnimatorComponent, Animator, RecordingComponent<Behaviour>);
ORMEL_RECORDING_CLASS(ManagerObject, AudioManager, Recording<Object>);
ORMEL_RECORDING_CLASS(AssetObject, Material, Recording<EditorExtension>);
ORMEL_RECORDING_CLASS(TerrainDataObject, TerrainData, Recording<EditorExtension>);

class ScriptComponent : public RecordingComponent<Behaviour>
{
    ORMEL_DECLARE_OBJECT(BrevixBehaviour, RecordingComponent<Behaviour>)
public:
    ScriptComponent(MemoryLabel label, ObjectCreationMode mode) : RecordingComponent(label, mode) {}

    // The script's methods, by message name: what the accept test answers.
    std::set<std::string> methods;
    int executionOrder = 0;
};

// A game object with a Transform and then the given components, named, and activated
// unless told otherwise. Events are cleared afterwards.
Ormel::GameObject* MakeGameObject(const char* name, std::initializer_list<ClassID> components = {}, bool activate = true);
// Parents child under parent keeping its local values.
void Parent(Ormel::GameObject* child, Ormel::GameObject* parent);
// Frees the game object with its components and its whole subtree, detached first.
void DestroyHierarchy(Ormel::GameObject* gameObject);

template <class T>
T* Get(Ormel::GameObject* gameObject)
{
    return static_cast<T*>(gameObject->QueryComponentExactClass(T::kClassID));
}
