/*
 * Implements the two hook tables through which the bridge reaches game objects and script
 * behaviours, backed by plain fake objects. Constructing a SceneFakes empties the shared lists and
 * installs the tables, and destroying it uninstalls them, so fakes are to be used within its
 * lifetime. A test fills `scripts` first; the behaviour hooks then search that list by class,
 * asset or name, and bind a script object to the fake behaviour.
 */
#include "tests/Runtime/Brevix/SceneFakes.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"

namespace bridgetest
{
// These are static because the hooks are plain functions without a SceneFakes pointer. All
// instances therefore share them, and constructing a second one would empty the lists of the
// first.
std::vector<FakeScript> SceneFakes::scripts;
std::vector<Object*> SceneFakes::destroyedImmediately;
std::vector<bool> SceneFakes::dependencyChecks;

namespace
{
FakeGameObject* AsGameObject(Object* object)
{
    return static_cast<FakeGameObject*>(object);
}

Object* ComponentGameObject(Object* component)
{
    // The class ID decides the cast, and whatever is not a Transform is taken for a FakeBehaviour.
    // A new kind of fake component needs its own branch here.
    if (component->GetClassID() == kClassTransform)
        return static_cast<FakeTransform*>(component)->gameObject;
    return static_cast<FakeBehaviour*>(component)->gameObject;
}

// The entries are matched to the members of GameObjectHooks by position, so their order must
// follow the declaration of that struct.
const GameObjectHooks kGameObjectHooks = {
    [](Object* behaviour, bool enabled) { static_cast<FakeBehaviour*>(behaviour)->enabled = enabled; },
    ComponentGameObject,
    [](Object* gameObject) { return AsGameObject(gameObject)->active; },
    [](Object* gameObject) { return (int)AsGameObject(gameObject)->components.size(); },
    [](Object* gameObject, int index) { return AsGameObject(gameObject)->components[(size_t)index]; },
    [](Object* gameObject) { return AsGameObject(gameObject)->transform; },
    [](Object* transform) { return (int)static_cast<FakeTransform*>(transform)->children.size(); },
    [](Object* transform, int index) { return static_cast<FakeTransform*>(transform)->children[(size_t)index]; },
    SceneFakes::Destroy,
    [](Object* object, bool skipDependencyCheck) {
        SceneFakes::destroyedImmediately.push_back(object);
        // The flag is stored inverted: a call with skipDependencyCheck false is recorded as true,
        // meaning that dependencies were to be checked. Both lists grow together, so the same
        // index describes the same call.
        SceneFakes::dependencyChecks.push_back(!skipDependencyCheck);
        // The object is deleted here, so the pointer recorded above serves for comparing identity
        // and must not be dereferenced afterwards.
        SceneFakes::Destroy(object);
    },
};

const FakeScript* ScriptOfAsset(Object* asset)
{
    for (const FakeScript& script : SceneFakes::scripts)
        if (script.asset == asset)
            return &script;
    return nullptr;
}

const BrevixBehaviourHooks kBehaviourHooks = {
    [](Object* behaviour, brevix::Class* klass, ScriptingObject* scriptObject) {
        auto* fake = static_cast<FakeBehaviour*>(behaviour);
        // The loop runs on after a match, so the last entry for the class wins. A class without an
        // entry leaves script and scriptKind as they were, null and -1 on a new behaviour, but
        // still gets its script object below.
        for (const FakeScript& script : SceneFakes::scripts)
            if (script.klass == klass)
            {
                fake->script = script.asset;
                fake->scriptKind = script.kind;
            }
        BindScriptObject(scriptObject != nullptr ? scriptObject : ScriptNewObject(klass), behaviour);
    },
    [](Object* behaviour, Object* asset) {
        auto* fake = static_cast<FakeBehaviour*>(behaviour);
        // The asset must be listed in `scripts`, since the entry found supplies the kind and the
        // class. The same holds for the hooks below that take an asset.
        const FakeScript* script = ScriptOfAsset(asset);
        fake->script = asset;
        fake->scriptKind = script->kind;
        BindScriptObject(ScriptNewObject(script->klass), behaviour);
    },
    [](const char* name) -> Object* {
        for (const FakeScript& script : SceneFakes::scripts)
            if (std::strcmp(script.name, name) == 0)
                return script.asset;
        return nullptr;
    },
    [](Object* asset) { return ScriptOfAsset(asset)->kind; },
    [](Object* asset) { return ScriptOfAsset(asset)->klass; },
    [](Object* behaviour) { return static_cast<FakeBehaviour*>(behaviour)->scriptKind; },
};
} // namespace

SceneFakes::SceneFakes()
{
    scripts.clear();
    destroyedImmediately.clear();
    dependencyChecks.clear();
    SetGameObjectHooks(&kGameObjectHooks);
    SetBrevixBehaviourHooks(&kBehaviourHooks);
}

SceneFakes::~SceneFakes()
{
    SetGameObjectHooks(nullptr);
    SetBrevixBehaviourHooks(nullptr);
}

FakeGameObject* SceneFakes::NewGameObject(bool active)
{
    auto* gameObject =
        static_cast<FakeGameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    auto* transform =
        static_cast<FakeTransform*>(CreateObjectOfClass(kClassTransform, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->active = active;
    gameObject->transform = transform;
    // The transform is itself a component and sits at index 0, so a bare game object counts 1
    // component and one with a single behaviour counts 2.
    gameObject->components.push_back(transform);
    transform->gameObject = gameObject;
    return gameObject;
}

FakeBehaviour* SceneFakes::NewBehaviour(FakeGameObject* gameObject)
{
    auto* behaviour =
        static_cast<FakeBehaviour*>(CreateObjectOfClass(kClassBrevixBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->gameObject = gameObject;
    if (gameObject != nullptr)
        gameObject->components.push_back(behaviour);
    return behaviour;
}

void SceneFakes::Destroy(Object* object)
{
    if (object->GetClassID() == kClassGameObject)
    {
        // Deleting the components directly, not through Destroy, leaves the list unchanged while
        // it is walked. Children of the transform are not followed, so destroying a parent leaves
        // its child game objects alive.
        for (Object* component : AsGameObject(object)->components)
            DeleteObject(component);
    }
    else if (Object* gameObject = ComponentGameObject(object))
    {
        std::vector<Object*>& components = AsGameObject(gameObject)->components;
        // Relies on the component being in its game object's list, which NewGameObject and
        // NewBehaviour see to. A behaviour without a game object skips this branch and is just
        // deleted.
        components.erase(std::find(components.begin(), components.end(), object));
    }
    DeleteObject(object);
}

void SceneFakes::Parent(FakeGameObject* child, FakeGameObject* parent)
{
    // The link goes one way: the child keeps no pointer to its parent, and a repeated call lists
    // the child twice.
    static_cast<FakeTransform*>(parent->transform)->children.push_back(child->transform);
}

ORMEL_IMPLEMENT_CLASS(FakeGameObject, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(FakeTransform, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(FakeBehaviour, nullptr, nullptr, nullptr);
} // namespace bridgetest
