#include "tests/Runtime/Brevix/BehaviourTestScene.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameObjectHooks.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Brevix/BehaviourTestClasses.h"

namespace bridgetest
{
BehaviourTestScene::BehaviourTestScene()
    : m_Calls(static_cast<DelayedCallManager*>(
          CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault)))
{
    m_Calls->SetCurrentTime(1.0, 1);
    bridgetest::Calls().clear();
}

BehaviourTestScene::~BehaviourTestScene()
{
    for (InstanceID identifier : m_GameObjects)
        if (Object* gameObject = FindObjectByInstanceID(identifier))
            DestroyObjectHighLevel(gameObject);
    for (InstanceID identifier : m_Scripts)
        if (Object* script = FindObjectByInstanceID(identifier))
            DeleteObject(script);
    DeleteObject(m_Calls);
}

BrevixScript* BehaviourTestScene::ScriptFor(ScriptingClassPtr klass)
{
    if (BrevixScript* script = FindRuntimeScript(klass))
        return script;
    BrevixScript* script = CreateBrevixScriptForClass(klass);
    m_Scripts.push_back(script->GetInstanceID());
    return script;
}

BrevixBehaviour* BehaviourTestScene::Add(ScriptingClassPtr klass, bool enabled, bool activate)
{
    auto* gameObject = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName("scripted");
    CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
    behaviour->SetScript(PPtr<BrevixScript>(ScriptFor(klass)));
    behaviour->SetEnabled(enabled);
    m_GameObjects.push_back(gameObject->GetInstanceID());
    if (activate)
        gameObject->Activate();
    return behaviour;
}

void BehaviourTestScene::UpdatePass()
{
    GetFixedBehaviourManager().Update();
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
}

void BehaviourTestScene::Destroy(BrevixBehaviour* behaviour)
{
    DestroyObjectHighLevel(behaviour->GetGameObject());
}
} // namespace bridgetest
