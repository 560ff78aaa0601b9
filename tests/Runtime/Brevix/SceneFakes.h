#pragma once
// Small stand-ins for game objects, transforms and script behaviours, reached by the
// bridge through its hooks the way the real ones will be: just enough state for the
// bridge's object operations to act on and for the tests to look at.
#include <vector>

#include "Runtime/Brevix/BrevixBehaviourHooks.h"
#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/BaseClasses/GameObjectHooks.h"

namespace bridgetest
{
class FakeGameObject : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(GameObject, EditorExtension)
public:
    FakeGameObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    bool active = true;
    std::vector<Object*> components;
    Object* transform = nullptr;
};

class FakeTransform : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(Transform, EditorExtension)
public:
    FakeTransform(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    Object* gameObject = nullptr;
    std::vector<Object*> children;
};

// A script behaviour: enabled flag, game object, script kind and the calls it received.
class FakeBehaviour : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(BrevixBehaviour, EditorExtension)
public:
    FakeBehaviour(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    void Reset() override { ++resets; }
    void AfterLoad(AfterLoadMode mode) override { afterLoadMode = mode; }

    bool enabled = true;
    Object* gameObject = nullptr;
    int scriptKind = -1;
    Object* script = nullptr;
    int resets = 0;
    int afterLoadMode = -1;
};

// A script asset as the bridge sees it through its hooks.
struct FakeScript
{
    const char* name;
    int kind;
    brevix::Class* klass;
    Object* asset;
};

// Installs both hook tables for the test's lifetime; scripts are found in `scripts`.
class SceneFakes
{
public:
    SceneFakes();
    ~SceneFakes();

    FakeGameObject* NewGameObject(bool active = true);
    // A behaviour on the game object (or on none).
    FakeBehaviour* NewBehaviour(FakeGameObject* gameObject);
    // A game object with its components, or a component taken off its game object.
    static void Destroy(Object* object);
    // Makes child's transform a child of parent's.
    void Parent(FakeGameObject* child, FakeGameObject* parent);

    static std::vector<FakeScript> scripts;
    // What the checked immediate destruction was asked to destroy (it destroys them), and
    // whether it was to check dependencies.
    static std::vector<Object*> destroyedImmediately;
    static std::vector<bool> dependencyChecks;
};
} // namespace bridgetest
