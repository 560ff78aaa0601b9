/*
 * Builds real engine objects for tests and remembers them by instance ID, so that one call can
 * tear them all down. Whatever is created here is entered into the scene's TestObjects, as an
 * object or as a script asset, and behaviours get their asset through ScriptFor, which reuses an
 * existing one for the class. Teardown looks each ID up again instead of holding pointers, because
 * a test may have destroyed the object already.
 */
#include "tests/Runtime/Brevix/ObjectTestScene.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace bridgetest
{
void TestObjects::DestroyAll()
{
    for (InstanceID identifier : m_Objects)
        if (Object* object = FindObjectByInstanceID(identifier))
            DestroyObjectHighLevel(object);
    for (InstanceID identifier : m_Scripts)
        if (Object* script = FindObjectByInstanceID(identifier))
            DeleteObject(script);
    // Emptying both lists makes a second call do nothing, as when a test calls DestroyAll itself
    // and the destructor runs it again.
    m_Objects.clear();
    m_Scripts.clear();
}

BrevixScript* TestObjects::ScriptFor(ScriptingClassPtr klass)
{
    if (BrevixScript* script = FindRuntimeScript(klass))
        return script;
    // An asset is tracked only when it is created here; one that was found is returned as it is,
    // so repeated requests don't list it again.
    BrevixScript* script = CreateBrevixScriptForClass(klass);
    TrackScript(script);
    return script;
}

BrevixScript* ObjectTestScene::UncompiledScript(const char* className)
{
    auto* script =
        static_cast<BrevixScript*>(CreateObjectOfClass(kClassBrevixScript, 0, kMemBaseObject, kCreateObjectDefault));
    script->Reset();
    script->Init("", className, "Tests", kImage, false);
    script->AfterLoad(kAfterLoadInstantiate);
    m_Objects.TrackScript(script);
    return script;
}

Ormel::GameObject* ObjectTestScene::NewGameObject(const char* name, ScriptingClassPtr script, bool activate,
                                                  Ormel::GameObject* parent)
{
    auto* gameObject = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    // The Transform has to exist before the parenting step, which goes through GetTransform() on
    // the new object.
    CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
    if (script != nullptr)
    {
        auto* behaviour =
            static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(ScriptFor(script)));
    }
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
    m_Objects.Track(gameObject);
    // Activation comes last, so that the behaviour has its script and the object its parent by the
    // time it becomes active.
    if (activate)
        gameObject->Activate();
    return gameObject;
}

BrevixBehaviour* ObjectTestScene::NewBehaviour(ScriptingClassPtr script)
{
    auto* behaviour = static_cast<BrevixBehaviour*>(
        CreateObjectOfClass(kClassBrevixBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    if (script != nullptr)
        behaviour->SetScript(PPtr<BrevixScript>(ScriptFor(script)));
    m_Objects.Track(behaviour);
    return behaviour;
}

BrevixBehaviour* ObjectTestScene::BehaviourOf(Ormel::GameObject* gameObject)
{
    return static_cast<BrevixBehaviour*>(gameObject->QueryComponentExactClass(kClassBrevixBehaviour));
}

bool ObjectTestScene::Exists(InstanceID identifier)
{
    return FindObjectByInstanceID(identifier) != nullptr;
}
} // namespace bridgetest
