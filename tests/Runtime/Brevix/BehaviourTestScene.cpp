/*
 * Builds single-behaviour game objects and drives the engine's passes by hand, so that a test
 * decides when start and update calls happen.
 */
#include "tests/Runtime/Brevix/BehaviourTestScene.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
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
    // The game objects go while the delayed-call manager still exists.
    m_Objects.DestroyAll();
    DeleteObject(m_Calls);
}

BrevixBehaviour* BehaviourTestScene::Add(ScriptingClassPtr klass, bool enabled, bool activate)
{
    auto* gameObject = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName("scripted");
    CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
    // Script and enabled flag are set before activation, because Activate calls Awake, and
    // OnEnable if enabled, straight away.
    behaviour->SetScript(PPtr<BrevixScript>(ScriptFor(klass)));
    behaviour->SetEnabled(enabled);
    m_Objects.Track(gameObject);
    if (activate)
        gameObject->Activate();
    return behaviour;
}

void BehaviourTestScene::UpdatePass()
{
    // The order gives the tests' expected "FixedUpdate", "Update", "LateUpdate".
    GetFixedBehaviourManager().Update();
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
}

void BehaviourTestScene::Destroy(BrevixBehaviour* behaviour)
{
    // Takes the whole game object, so a test that needs it afterwards must destroy the behaviour
    // alone.
    DestroyObjectHighLevel(behaviour->GetGameObject());
}
} // namespace bridgetest
