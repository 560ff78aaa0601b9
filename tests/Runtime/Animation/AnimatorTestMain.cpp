// The animator tests run on an engine started as the player starts it, with lights given
// handlers for "OnAnimatorMove" and "OnAnimatorIK" before the registry is built: a light on an
// animator's game object stands in for a script that receives them. Mesh filters, which have
// no handler of their own for it, record the transform change messages their game object hears.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Scene/GameObject.h"
#include "tests/Runtime/Animation/AnimatorTestSupport.h"
#include "support/TestMain.h"

std::vector<std::string>& animatortest::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::function<void()>& animatortest::OnMove()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& animatortest::OnIK()
{
    static std::function<void()> hook;
    return hook;
}

namespace
{
void RecordMove(Object*, int, MessageData&)
{
    animatortest::Calls().push_back("OnAnimatorMove");
    if (animatortest::OnMove())
        animatortest::OnMove()();
}

void RecordIK(Object*, int, MessageData& data)
{
    animatortest::Calls().push_back("OnAnimatorIK " + std::to_string(data.GetData<int>()));
    if (animatortest::OnIK())
        animatortest::OnIK()();
}

void RecordTransformChanged(Object* receiver, int, MessageData&)
{
    const Ormel::GameObject* gameObject = static_cast<Ormel::Component*>(receiver)->GetGameObject();
    animatortest::Calls().push_back(std::string("TransformChanged ") + gameObject->GetName());
}
} // namespace

ORMEL_TEST_MAIN(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    CreateMessageRegistry();
    RunClassInitHooks();
    RegisterMessageHandler(kClassLight, kAnimatorMove, RecordMove, kMessageParameterNone);
    RegisterMessageHandler(kClassLight, kAnimatorIK, RecordIK, kMessageParameterInt);
    RegisterMessageHandler(kClassMeshFilter, kTransformChanged, RecordTransformChanged, kMessageParameterInt);
    RunClassGraphicsInitHooks();
    BuildMessageRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RunClassCleanupHooks();
    FreeMessageDefinitions();
    EngineProcessTeardown();
    return result;
}
