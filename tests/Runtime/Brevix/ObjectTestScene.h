#pragma once
// A small real scene for the bridge's object operations: game objects with their
// transforms, parented and activated or not, script behaviours on them or on none (the
// native side of a scriptable object), and the run-time script assets that the script set
// finds by class or by class name. Whatever the test left alive is destroyed with the scene.
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Scene/GameObject.h"

namespace bridgetest
{
// The objects and run-time script assets a test made, destroyed again when it ends: objects
// through high-level destruction (a child listed after its parent went with the parent's
// hierarchy), script assets last.
class TestObjects
{
public:
    TestObjects() = default;
    ~TestObjects() { DestroyAll(); }
    TestObjects(const TestObjects&) = delete;
    TestObjects& operator=(const TestObjects&) = delete;

    void Track(Object* object) { m_Objects.push_back(object->GetInstanceID()); }
    void TrackScript(BrevixScript* script) { m_Scripts.push_back(script->GetInstanceID()); }
    // The class's run-time script asset, made and tracked on first request.
    BrevixScript* ScriptFor(ScriptingClassPtr klass);
    void DestroyAll();

private:
    std::vector<InstanceID> m_Objects;
    std::vector<InstanceID> m_Scripts;
};

class ObjectTestScene
{
public:
    ObjectTestScene() = default;
    ObjectTestScene(const ObjectTestScene&) = delete;
    ObjectTestScene& operator=(const ObjectTestScene&) = delete;

    // The class's run-time script asset, made and entered into the script set on first request.
    BrevixScript* ScriptFor(ScriptingClassPtr klass) { return m_Objects.ScriptFor(klass); }
    // A script asset in the script set whose class no image has, as a script that did not
    // compile leaves it.
    BrevixScript* UncompiledScript(const char* className);

    // A named game object with a Transform and, for a class, a script behaviour with the
    // class's script; under the parent when one is given, and activated unless told otherwise.
    Ormel::GameObject* NewGameObject(const char* name, ScriptingClassPtr script = nullptr, bool activate = true,
                                     Ormel::GameObject* parent = nullptr);
    // A script behaviour without a game object, with the class's script or none.
    BrevixBehaviour* NewBehaviour(ScriptingClassPtr script);

    // The game object's first script behaviour.
    static BrevixBehaviour* BehaviourOf(Ormel::GameObject* gameObject);
    // Whether the identifier still resolves to a loaded object.
    static bool Exists(InstanceID identifier);

private:
    TestObjects m_Objects;
};
} // namespace bridgetest
