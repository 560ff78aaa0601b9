// The generic component accessors: the non-generic query with typeof(T), the result cast
// softly (GetComponent, AddComponent) or strictly (everything else), the children forms
// through the component's game object.
#include <gtest/gtest.h>

#include "Runtime/Scene/GameObject.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Objects/ObjectTestSupport.h"

using namespace objecttest;

namespace
{
// Adds nothing to ScriptScene; it gives these tests a suite name of their own while they share
// Make, AddBehaviour and the teardown that destroys what was made.
class GenericAccessors : public ScriptScene
{
};
} // namespace

TEST_F(GenericAccessors, GetComponentAndAddComponentAnswerNullForAMissingOrRefusedComponentAndNeverRaise)
{
    GameObject* holder = Make("Holder");
    Component* marker = AddBehaviour<Marker>(holder);
    EXPECT_EQ(nullptr, holder->GetComponent<Receiver>());
    // Marker and OtherMarker both derive straight from BrevixBehaviour, so a Marker on the object
    // does not answer a query for its sibling class.
    EXPECT_EQ(nullptr, marker->GetComponent<OtherMarker>());
    EXPECT_EQ(marker, marker->GetComponent<Marker>());
    EXPECT_NE(nullptr, holder->GetComponent<OrmelEngine::Transform>());

    // A second Transform is refused (and logged against the game object): null, no exception.
    LogRecorder log;
    // Two checks in one: the inner one holds the result to null, and the empty text from RaisedBy
    // says that no exception left the call.
    EXPECT_EQ("", RaisedBy([&] { EXPECT_EQ(nullptr, holder->AddComponent<OrmelEngine::Transform>()); }));
    EXPECT_EQ(1u, log.Count()) << log.Texts();
    // The holder already carries a Marker. Unlike the Transform, a second behaviour of the same
    // class is accepted.
    Marker* added = holder->AddComponent<Marker>();
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(Marker::StaticClass(), added->klass);
}

TEST_F(GenericAccessors, AStrictCastOfAnObjectOfAnotherClassRaisesInvalidCastException)
{
    GameObject* holder = Make("Holder");
    EXPECT_EQ("InvalidCastException: Unable to cast object of type 'OrmelEngine.GameObject' to type "
              "'OrmelEngine.Transform'.",
              RaisedBy([&] { OrmelEngine::StrictCast<OrmelEngine::Transform>(holder); }));
    // The array has no elements, so no element could fail the cast; the array's own class decides,
    // and Component[] is not a Marker[].
    EXPECT_EQ("InvalidCastException: Unable to cast object of type 'OrmelEngine.Component[]' to type "
              "'ObjectTests.Marker[]'.",
              RaisedBy([&] {
                  OrmelEngine::StrictCast<brevix::Array<Marker*>>(brevix::NewArray<Component*>(0));
              }));
    // Null passes even the strict cast, so a null result can't be taken as a sign of a wrong
    // class.
    EXPECT_EQ(nullptr, OrmelEngine::StrictCast<OrmelEngine::Transform>(nullptr));
    EXPECT_EQ(nullptr, OrmelEngine::SoftCast<OrmelEngine::Transform>(holder));
    EXPECT_EQ(holder, OrmelEngine::StrictCast<OrmelEngine::Object>(holder));
}

TEST_F(GenericAccessors, ChildrenThroughAComponentLeaveInactiveOnesOutUnlessAskedAndGetComponentsTakesInactiveOnes)
{
    GameObject* root = Make("Root");
    GameObject* hidden = Make("Hidden", root);
    Component* rootMarker = AddBehaviour<Marker>(root);
    AddBehaviour<DerivedMarker>(hidden);
    hidden->SetActive(false);

    brevix::Array<Marker*>* active = rootMarker->GetComponentsInChildren<Marker>();
    ASSERT_EQ(1, active->Count());
    EXPECT_EQ(rootMarker, (*active)[0]);
    EXPECT_EQ(Marker::StaticClass(), active->klass->elementClass) << "made with T as element class";
    // Two are the Marker on the root itself and the DerivedMarker on the hidden child, which
    // counts as a Marker by inheritance.
    EXPECT_EQ(2, rootMarker->GetComponentsInChildren<Marker>(true)->Count());

    auto* list = brevix::List<Marker*>::Create();
    rootMarker->GetComponentsInChildren<Marker>(list);
    EXPECT_EQ(1, list->_size);
    // The list still holds the one entry from the call before. A size of 2 afterwards, not 1 + 2 =
    // 3, shows that the list is refilled and not appended to.
    rootMarker->GetComponentsInChildren<Marker>(true, list);
    EXPECT_EQ(2, list->_size);

    // An inactive game object's own components are its components.
    brevix::Array<DerivedMarker*>* own = hidden->GetComponents<DerivedMarker>();
    ASSERT_EQ(1, own->Count());
    EXPECT_EQ(DerivedMarker::StaticClass(), (*own)[0]->klass);
    EXPECT_EQ(1, rootMarker->GetComponents<Marker>()->Count());
}

TEST_F(GenericAccessors, AComponentWithoutGameObjectRaisesNullReferenceBeforeAnySearch)
{
    bridgetest::ObjectTestScene scene;
    // Made through the bridge scene because AddBehaviour would attach the behaviour to a game
    // object, and this case needs one without.
    auto* loose = static_cast<Component*>(ScriptObjectFor(scene.NewBehaviour(Marker::StaticClass())));
    ASSERT_NE(nullptr, loose);
    auto* list = brevix::List<Marker*>::Create();
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { loose->GetComponentsInChildren<Marker>(); }));
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { loose->GetComponentsInChildren<Marker>(true); }));
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { loose->GetComponentsInChildren<Marker>(list); }));

    GameObject* holder = Make("Holder");
    Component* marker = AddBehaviour<Marker>(holder);
    // The script handle outlives its engine object, so the call below still has a receiver but can
    // reach no game object through it.
    OrmelEngine::Object::DestroyImmediate(marker);
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { marker->GetComponentsInChildren<Marker>(); }));
}
