// Component queries by script type on real game objects: native classes with their derived
// classes, script classes with theirs, the search shapes and the inactive rule, the arrays and
// lists they fill, and GetComponent by name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptComponentQueries.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/ScriptCallTestClasses.h"

using namespace bridgetest;

namespace
{
// The queries take a script type object rather than a class, so the tests pass their classes
// through here.
ScriptingObject* TypeOf(ScriptingClassPtr klass)
{
    return ScriptClassTypeObject(klass);
}

// "Class" of each element (the script object's class name), in order.
std::vector<std::string> ClassesOf(ScriptingArray* array)
{
    // Reads the whole array, not a list's size, so spare slots at the end of a list's backing
    // array show up as "null" and can be checked too.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < ScriptArrayLength(array); ++i)
    {
        ScriptingObject* element = ScriptArrayGetObject(array, (int32_t)i);
        names.push_back(element != nullptr ? ScriptClassName(ScriptObjectClass(element)) : "null");
    }
    return names;
}

class ScriptComponentQueries : public ::testing::Test
{
protected:
    // A game object with a NamedReceiver, an Idle and a DerivedNamedReceiver after its transform.
    Ormel::GameObject* MakeMixed()
    {
        // The two classes below are added with CreateAndAddComponent directly, so they are passed
        // to scene.ScriptFor by hand first.
        for (ScriptingClassPtr klass : {Idle::StaticClass(), DerivedNamedReceiver::StaticClass()})
            scene.ScriptFor(klass);
        // The order of these three additions is part of the fixture: queries return components in
        // the order they sit on the game object, and the tests compare whole lists. Changing it
        // breaks the expected lists as well as the "first match" checks.
        Ormel::GameObject* gameObject = scene.Add(NamedReceiver::StaticClass())->GetGameObject();
        CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, Idle::StaticClass(), nullptr);
        CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, DerivedNamedReceiver::StaticClass(), nullptr);
        return gameObject;
    }
    // With its defaults this asks for a typed array from the one game object, leaving out inactive
    // ones. The flags widen the search: recursive to the children, or to the parents when
    // towardParents is set as well.
    ScriptingArray* Find(Ormel::GameObject* gameObject, ScriptingClassPtr klass, bool recursive = false,
                         bool includeInactive = false, bool towardParents = false)
    {
        return GetComponentsOfTypeAsArray(*gameObject, TypeOf(klass), true, recursive, includeInactive, towardParents);
    }

    BehaviourTestScene scene;
};
}

TEST_F(ScriptComponentQueries, ANativeBaseClassFindsItsDerivedClasses)
{
    Ormel::GameObject* gameObject = MakeMixed();
    // Component is the base of all four, so the result is the full component list, the transform
    // included. The Behaviour query below drops the transform and keeps the other three.
    EXPECT_EQ(ClassesOf(Find(gameObject, OrmelEngine::Component::StaticClass())),
              (std::vector<std::string>{"Transform", "NamedReceiver", "Idle", "DerivedNamedReceiver"}));
    EXPECT_EQ(ClassesOf(Find(gameObject, OrmelEngine::Behaviour::StaticClass())),
              (std::vector<std::string>{"NamedReceiver", "Idle", "DerivedNamedReceiver"}));
    // The transform's script class is looked up through its native class id here, and the query
    // must accept that class like the ones named by StaticClass.
    EXPECT_EQ(ClassesOf(Find(gameObject, GetScriptingManager().ClassForNativeClassId(kClassTransform))),
              (std::vector<std::string>{"Transform"}));
    // All three behaviours match, and the single-result form returns the first of them in
    // component order.
    EXPECT_EQ(ScriptObjectClass(GetComponentOfType(*gameObject, TypeOf(OrmelEngine::Behaviour::StaticClass()))),
              NamedReceiver::StaticClass());
}

TEST_F(ScriptComponentQueries, AScriptClassFindsItselfAndDerivedClassesButNotItsBase)
{
    Ormel::GameObject* gameObject = MakeMixed();
    // Idle sits between the two matches and is skipped, so the result has two elements without a
    // gap.
    EXPECT_EQ(ClassesOf(Find(gameObject, NamedReceiver::StaticClass())),
              (std::vector<std::string>{"NamedReceiver", "DerivedNamedReceiver"}));
    EXPECT_EQ(ClassesOf(Find(gameObject, DerivedNamedReceiver::StaticClass())),
              (std::vector<std::string>{"DerivedNamedReceiver"}));
    // The NamedReceiver comes first on the game object but is a base of the requested class, so
    // the search must pass over it and go on to the third behaviour.
    EXPECT_EQ(ScriptObjectClass(GetComponentOfType(*gameObject, TypeOf(DerivedNamedReceiver::StaticClass()))),
              DerivedNamedReceiver::StaticClass());
    // A class with no component here gives null and raises nothing, unlike a null type.
    EXPECT_EQ(GetComponentOfType(*gameObject, TypeOf(Stepper::StaticClass())), nullptr);
    // The untyped form holds the same components in an array of Component.
    ScriptingArray* untyped =
        GetComponentsOfTypeAsArray(*gameObject, TypeOf(NamedReceiver::StaticClass()), false, false, false, false);
    // The element class is what the third argument changes: Component here, although the query was
    // for NamedReceiver. The two matches stay the same.
    EXPECT_EQ(untyped->klass->elementClass, OrmelEngine::Component::StaticClass());
    EXPECT_EQ(ScriptArrayLength(untyped), 2u);
}

TEST_F(ScriptComponentQueries, SearchShapesAndTheInactiveRule)
{
    // Three separate game objects, chained below as root, child, grandchild. Their classes
    // alternate so that the expected lists show that base and derived instances are both found
    // along the chain.
    Ormel::GameObject* root = scene.Add(NamedReceiver::StaticClass())->GetGameObject();
    Ormel::GameObject* child = scene.Add(DerivedNamedReceiver::StaticClass())->GetGameObject();
    Ormel::GameObject* grandchild = scene.Add(NamedReceiver::StaticClass())->GetGameObject();
    child->GetTransform()->SetParent(root->GetTransform(), 0);
    grandchild->GetTransform()->SetParent(child->GetTransform(), 0);

    // Downward search starts with the root's own component and then goes deeper: root, child,
    // grandchild.
    EXPECT_EQ(ClassesOf(Find(root, NamedReceiver::StaticClass(), true)),
              (std::vector<std::string>{"NamedReceiver", "DerivedNamedReceiver", "NamedReceiver"}));
    // Upward search starts at the grandchild and ends at the root. The names read the same as for
    // the downward search because the chain is symmetric, but the grandchild has no children, so
    // three results can only come from its parents.
    EXPECT_EQ(ClassesOf(Find(grandchild, NamedReceiver::StaticClass(), true, false, true)),
              (std::vector<std::string>{"NamedReceiver", "DerivedNamedReceiver", "NamedReceiver"}));
    // Without recursion neither the parent nor the grandchild contributes, though both carry a
    // matching component.
    EXPECT_EQ(ClassesOf(Find(child, NamedReceiver::StaticClass())), (std::vector<std::string>{"DerivedNamedReceiver"}));

    // An inactive root hides its own children, though they are active themselves.
    root->SetActive(false);
    // One inactive object at the top takes the count from 3 to 0, and includeInactive brings all
    // three back. The upward search from the grandchild is emptied as well, since the child and
    // grandchild are inactive through their parent.
    EXPECT_EQ(ScriptArrayLength(Find(root, NamedReceiver::StaticClass(), true)), 0u);
    EXPECT_EQ(ScriptArrayLength(Find(root, NamedReceiver::StaticClass(), true, true)), 3u);
    EXPECT_EQ(ScriptArrayLength(Find(grandchild, NamedReceiver::StaticClass(), true, false, true)), 0u);
    // GetComponent looks at inactive game objects too.
    EXPECT_NE(GetComponentOfType(*root, TypeOf(NamedReceiver::StaticClass())), nullptr);
}

TEST_F(ScriptComponentQueries, FillingAListReusesItsArrayWhenLongEnough)
{
    Ormel::GameObject* gameObject = MakeMixed();
    // The list is filled to its capacity with transforms, so a slot the query failed to clear
    // would read "Transform" instead of "null" in the check below.
    auto* list = brevix::List<brevix::Object*>::Create(5);
    for (int i = 0; i < 5; ++i)
        list->Add(ScriptObjectFor(gameObject->GetTransform()));
    brevix::Array<brevix::Object*>* items = list->_items;
    // Taken after the five Add calls, so the difference measured later belongs to the query alone.
    const int32_t version = list->_version;

    GetComponentsOfTypeIntoList(*gameObject, TypeOf(NamedReceiver::StaticClass()),
                                TypeOf(NamedReceiver::StaticClass()), false, false, false, list);
    // Two results fit into five slots, so the array stays. The size drops to 2, the version rises
    // once for the whole fill rather than once per element, and the three slots past the size are
    // set to null so that they keep no old components alive.
    EXPECT_EQ(list->_items, items);
    EXPECT_EQ(list->_size, 2);
    EXPECT_EQ(list->_version, version + 1);
    EXPECT_EQ(ClassesOf(list->_items),
              (std::vector<std::string>{"NamedReceiver", "DerivedNamedReceiver", "null", "null", "null"}));

    // Too short: a new array of the element type, exactly as long as the results.
    auto* small = brevix::List<brevix::Object*>::Create(1);
    // Three behaviours do not fit the one slot.
    GetComponentsOfTypeIntoList(*gameObject, TypeOf(OrmelEngine::Behaviour::StaticClass()),
                                TypeOf(OrmelEngine::Behaviour::StaticClass()), false, false, false, small);
    EXPECT_EQ(small->_size, 3);
    // The list was created for brevix::Object, so the Behaviour element class of the new array
    // comes from the types passed to the query.
    EXPECT_EQ(small->_items->klass->elementClass, OrmelEngine::Behaviour::StaticClass());
    EXPECT_EQ(ClassesOf(small->_items), (std::vector<std::string>{"NamedReceiver", "Idle", "DerivedNamedReceiver"}));
}

TEST_F(ScriptComponentQueries, NullTypesAndListsAreRefused)
{
    Ormel::GameObject* gameObject = MakeMixed();
    EXPECT_EQ(RaisedBy([&] { GetComponentOfType(*gameObject, nullptr); }), "System.ArgumentException: Type cannot be null.");
    EXPECT_EQ(RaisedBy([&] { GetComponentsOfTypeAsArray(*gameObject, nullptr, true, false, false, false); }),
              "System.ArgumentException: Type cannot be null.");
    // The element type is null here too, yet the message is about the list: the missing list is
    // what gets reported.
    EXPECT_EQ(RaisedBy([&] {
                  GetComponentsOfTypeIntoList(*gameObject, TypeOf(NamedReceiver::StaticClass()), nullptr, false, false,
                                              false, nullptr);
              }),
              "System.ArgumentException: The results list cannot be null");
}

TEST_F(ScriptComponentQueries, ComponentsByName)
{
    Ormel::GameObject* gameObject = MakeMixed();
    // A native component is found by its class name, and the result is the same script object that
    // the transform already has.
    EXPECT_EQ(GetComponentByName(*gameObject, "Transform"), ScriptObjectFor(gameObject->GetTransform()));
    EXPECT_EQ(ScriptObjectClass(GetComponentByName(*gameObject, "DerivedNamedReceiver")),
              DerivedNamedReceiver::StaticClass());
    // The asset's class or a derived one, first in the list.
    EXPECT_EQ(ScriptObjectClass(GetComponentByName(*gameObject, "NamedReceiver")), NamedReceiver::StaticClass());
    EXPECT_EQ(GetComponentByName(*gameObject, "Stepper"), nullptr);
    EXPECT_EQ(GetComponentByName(*gameObject, ""), nullptr);

    // A behaviour whose class has no script asset is still found by its full class name.
    auto* unlisted = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
    unlisted->SetScriptClass(CollisionEnterOnly::StaticClass());
    // Guards the premise: if some script asset existed for this class, the lookup could succeed
    // through it and the search by full name would go untested.
    ASSERT_EQ(FindRuntimeScript(CollisionEnterOnly::StaticClass()), nullptr);
    // The name includes the namespace, unlike the short names used above.
    EXPECT_EQ(GetComponentByName(*gameObject, "Tests.CollisionEnterOnly"), unlisted->GetScriptObject());
}
