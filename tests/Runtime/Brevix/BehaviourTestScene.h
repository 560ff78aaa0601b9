#pragma once
// A running scene for the script behaviour tests: a delayed-call manager at a fixed time,
// game objects made active with one script behaviour each, and everything destroyed
// again at the end of the test.
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObject.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"

namespace bridgetest
{
class BehaviourTestScene
{
public:
    BehaviourTestScene();
    ~BehaviourTestScene();
    BehaviourTestScene(const BehaviourTestScene&) = delete;
    BehaviourTestScene& operator=(const BehaviourTestScene&) = delete;

    // The class's run-time script asset, made on first request and destroyed with the scene.
    BrevixScript* ScriptFor(ScriptingClassPtr klass) { return m_Objects.ScriptFor(klass); }
    // A game object with a script behaviour of the class, enabled or not, activated or not.
    BrevixBehaviour* Add(ScriptingClassPtr klass, bool enabled = true, bool activate = true);
    // The three passes that run start calls, and the update managers.
    void DelayedPass(int modeBits) { m_Calls->Update(modeBits); }
    void UpdatePass();
    DelayedCallManager& Calls() { return *m_Calls; }
    // Destroys the behaviour's game object with its components now.
    void Destroy(BrevixBehaviour* behaviour);

private:
    DelayedCallManager* m_Calls;
    TestObjects m_Objects;
};
} // namespace bridgetest
