// OrmelEngine.Object: equality of live, dead, null and unbound handles, the text form,
// cloning, destruction, finding objects, names and the objects kept across level loads.
#include <algorithm>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Misc/LevelLoading.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Objects/ObjectTestSupport.h"

using namespace objecttest;

namespace
{
class ScriptObjects : public ScriptScene
{
};
} // namespace

TEST_F(ScriptObjects, ADestroyedHandleEqualsNullAndKeepsItsInstanceID)
{
    GameObject* x = Make("Doomed");
    GameObject* y = Make("AlsoDoomed");
    GameObject* live = Make("Live");
    // Read while the object is alive, to compare with what the handle answers after the
    // destruction.
    int32_t identifier = x->GetInstanceID();
    ASSERT_NE(0, identifier);
    EXPECT_FALSE(OrmelEngine::Object::op_Equality(x, nullptr));
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(x));

    OrmelEngine::Object::DestroyImmediate(x);
    OrmelEngine::Object::DestroyImmediate(y);
    // The C++ pointer itself stays non-null. The equality operators are what make a dead handle
    // count as null, so a plain pointer test would miss it.
    ASSERT_NE(nullptr, x);
    EXPECT_TRUE(OrmelEngine::Object::op_Equality(x, nullptr));
    EXPECT_TRUE(OrmelEngine::Object::op_Equality(nullptr, x));
    EXPECT_FALSE(OrmelEngine::Object::op_Inequality(x, nullptr));
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(x));
    EXPECT_TRUE(x->Equals(nullptr));
    // The identifier and the hash code are still answered from the dead handle, so a collection
    // keyed by the hash can find it after the destruction.
    EXPECT_EQ(identifier, x->GetInstanceID());
    EXPECT_EQ(identifier, x->GetHashCode());

    // Two different dead handles are equal; a live one equals neither, nor null.
    EXPECT_TRUE(OrmelEngine::Object::op_Equality(x, y));
    // Asked with the operands the other way round, and through the comparison function itself, to
    // show that the order makes no difference.
    EXPECT_TRUE(OrmelEngine::Object::CompareBaseObjects(y, x));
    EXPECT_FALSE(OrmelEngine::Object::op_Equality(live, x));
    EXPECT_FALSE(OrmelEngine::Object::op_Equality(live, nullptr));
    EXPECT_TRUE(OrmelEngine::Object::op_Equality(nullptr, nullptr));
    EXPECT_TRUE(OrmelEngine::Object::op_Equality(live, live));
    // Anything that is not an engine object compares as null.
    EXPECT_TRUE(x->Equals(Text("Doomed")));
    // The string counts as null, so the dead handle above equals it and the live one does not. The
    // matching name plays no part in either result.
    EXPECT_FALSE(live->Equals(Text("Live")));
}

TEST_F(ScriptObjects, AHandleNeverBoundIsNullAndItsBindingsRaiseNullReference)
{
    // New makes the script object alone. No engine object is tied to it, which is why its
    // identifier is 0.
    auto* unbound = brevix::New<OrmelEngine::BrevixBehaviour>();
    EXPECT_EQ(0, unbound->GetInstanceID());
    EXPECT_TRUE(OrmelEngine::Object::op_Equality(unbound, nullptr));
    EXPECT_EQ("null", Utf8(unbound->ToString()));
    // ToString copes with the missing engine object and answers "null", while the property getters
    // need that object and raise.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { unbound->get_name(); }));
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { unbound->get_tag(); }));
}

TEST_F(ScriptObjects, TheTextFormNamesTheObjectAndItsClassAndADeadOneIsNull)
{
    GameObject* cube = Make("Cube");
    Component* receiver = AddBehaviour<Receiver>(cube);
    ASSERT_NE(nullptr, receiver);
    EXPECT_NE("null", Utf8(receiver->ToString()));
    EXPECT_EQ("Cube (OrmelEngine.GameObject)", Utf8(cube->ToString()));
    // Index 0 is the Transform, since it was there before the Receiver was added. A component's
    // text starts with the name of its game object, here "Cube".
    EXPECT_EQ("Cube (OrmelEngine.Transform)", Utf8(cube->GetComponents(TypeOf<Component>())->operator[](0)->ToString()));
    // The virtual form is the one the class library's callers reach.
    EXPECT_EQ("Cube (OrmelEngine.GameObject)", Utf8(brevix::ObjectToString(cube)));

    // The component goes first, while its game object is still alive, so its "null" comes from its
    // own death and not from the object's.
    OrmelEngine::Object::DestroyImmediate(receiver);
    EXPECT_EQ("null", Utf8(receiver->ToString()));
    OrmelEngine::Object::DestroyImmediate(cube);
    EXPECT_EQ("null", Utf8(cube->ToString()));
}

TEST_F(ScriptObjects, InstantiateCopiesTheHierarchyAndRefusesNullWithItsMessages)
{
    GameObject* original = Make("Kart");
    // The child is there for the child count checked on the copy below.
    Make("Wheel", original);
    AddBehaviour<Marker>(original);

    auto* copy = static_cast<GameObject*>(OrmelEngine::Object::Instantiate(original));
    ASSERT_NE(nullptr, copy);
    // The copy was not made by Make, so its identifier has to be recorded here; otherwise it would
    // outlive the test and could turn up in later searches.
    Keep(copy);
    EXPECT_NE(original->GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ("Kart(Clone)", Utf8(copy->get_name()));
    EXPECT_NE(nullptr, copy->GetComponent(TypeOf<Marker>()));
    EXPECT_EQ(1, Native<Ormel::GameObject>(copy)->GetTransform()->GetChildCount());

    OrmelEngine::Vector3 position{1.0f, 2.0f, 3.0f};
    // This is the identity rotation, so only the position differs from a plain copy.
    OrmelEngine::Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    auto* placed = static_cast<GameObject*>(OrmelEngine::Object::Instantiate(original, position, rotation));
    ASSERT_NE(nullptr, placed);
    Keep(placed);
    Vector3f world = Native<Ormel::GameObject>(placed)->GetTransform()->GetWorldPosition();
    EXPECT_EQ(1.0f, world.x);
    EXPECT_EQ(2.0f, world.y);
    EXPECT_EQ(3.0f, world.z);

    // The two overloads word their message differently, "thing" without a placement and "prefab"
    // with one, so each text is checked in full.
    EXPECT_EQ("ArgumentException: The thing you want to instantiate is null.",
              RaisedBy([] { OrmelEngine::Object::Instantiate(nullptr); }));
    EXPECT_EQ("ArgumentException: The prefab you want to instantiate is null.",
              RaisedBy([&] { OrmelEngine::Object::Instantiate(nullptr, position, rotation); }));
    // A dead object passes the script side's check and is refused natively.
    OrmelEngine::Object::DestroyImmediate(copy);
    // The copy's identifier stays in the fixture's list. That does no harm, because TearDown looks
    // each identifier up and skips those that find no object.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { OrmelEngine::Object::Instantiate(copy); }));
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { OrmelEngine::Object::Instantiate(copy, position, rotation); }));
}

TEST_F(ScriptObjects, DestroyingNullOrTheDeadAgainRaisesNothing)
{
    GameObject* doomed = Make("Doomed");
    // The calls share one RaisedBy, so the first to raise would end the lambda and show its text.
    // Their order matters: doomed is alive for the first DestroyImmediate and dead in every later
    // call that takes it.
    EXPECT_EQ("", RaisedBy([&] {
                  OrmelEngine::Object::Destroy(nullptr);
                  OrmelEngine::Object::Destroy(nullptr, 2.0f);
                  OrmelEngine::Object::DestroyImmediate(nullptr);
                  OrmelEngine::Object::DestroyImmediate(doomed);
                  OrmelEngine::Object::DestroyImmediate(doomed, true);
                  OrmelEngine::Object::Destroy(doomed);
                  OrmelEngine::Object::DontDestroyOnLoad(doomed);
                  OrmelEngine::Object::DontDestroyOnLoad(nullptr);
              }));
    EXPECT_TRUE(OrmelEngine::Object::op_Equality(doomed, nullptr));
}

TEST_F(ScriptObjects, DontDestroyOnLoadKeepsOnlyLiveObjects)
{
    // A reference to state shared by the whole process. It is emptied here so that earlier entries
    // don't count, and again at the end so that the keeper's identifier is not left behind.
    std::vector<InstanceID>& kept = GetLevelLoadState().keepAcrossLoads;
    kept.clear();
    GameObject* keeper = Make("Keeper");
    GameObject* dead = Make("Dead");
    OrmelEngine::Object::DestroyImmediate(dead);
    OrmelEngine::Object::DontDestroyOnLoad(keeper);
    OrmelEngine::Object::DontDestroyOnLoad(dead);
    OrmelEngine::Object::DontDestroyOnLoad(nullptr);
    // Three calls leave one entry: the dead object and null add nothing, not even an identifier of
    // 0.
    EXPECT_EQ(std::vector<InstanceID>{keeper->GetInstanceID()}, kept);
    kept.clear();
}

TEST_F(ScriptObjects, NamesAndHideFlagsReachTheEngineObject)
{
    GameObject* named = Make("Before");
    named->set_name(Text("After"));
    EXPECT_EQ("After", Utf8(named->get_name()));
    // Read from the engine object directly, so a name held on the script side alone would not
    // pass.
    EXPECT_STREQ("After", Native(named)->GetName());
    // A null name is taken as an empty one; it neither raises nor leaves "After" in place.
    named->set_name(nullptr);
    EXPECT_EQ("", Utf8(named->get_name()));
    named->set_hideFlags(OrmelEngine::HideFlags::HideAndDontSave);
    EXPECT_EQ(13, Native(named)->GetHideFlags());
    OrmelEngine::Object::DestroyImmediate(named);
    // Setters on a dead handle raise, unlike the equality operators and ToString, which accept
    // one.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { named->set_name(Text("x")); }));
    EXPECT_EQ("NullReferenceException: ",
              RaisedBy([&] { named->set_hideFlags(OrmelEngine::HideFlags::None); }));
}

TEST_F(ScriptObjects, FindObjectsOfTypeTakesTheActiveSceneObjectsAndFindObjectOfTypeTheFirst)
{
    // Must come before any DerivedMarker is added, and relies on earlier tests having destroyed
    // theirs.
    EXPECT_EQ(nullptr, OrmelEngine::Object::FindObjectOfType(TypeOf<DerivedMarker>()));
    GameObject* shown = Make("Shown");
    GameObject* hidden = Make("Hidden");
    Component* found = AddBehaviour<DerivedMarker>(shown);
    AddBehaviour<DerivedMarker>(hidden);
    hidden->SetActive(false);

    brevix::Array<OrmelEngine::Object*>* all = OrmelEngine::Object::FindObjectsOfType(TypeOf<DerivedMarker>());
    ASSERT_NE(nullptr, all);
    // Two were added, but the one on the deactivated object is left out.
    ASSERT_EQ(1, all->Count());
    EXPECT_EQ(found, (*all)[0]);
    EXPECT_EQ(found, OrmelEngine::Object::FindObjectOfType(TypeOf<DerivedMarker>()));
    // The C++ type says Object*, but the script array is made with the requested class as its
    // element class, so a script can cast it to DerivedMarker[].
    EXPECT_EQ(DerivedMarker::StaticClass(), all->klass->elementClass);

    // Types that name no engine object are reported and find nothing.
    LogRecorder log;
    // Both refused searches answer null, not an empty array, so a caller has to test the result
    // before counting. Each leaves its own message, logged once.
    EXPECT_EQ(nullptr, OrmelEngine::Object::FindObjectOfType(nullptr));
    EXPECT_EQ(nullptr, OrmelEngine::Object::FindObjectsOfType(TypeOf<brevix::String>()));
    EXPECT_EQ(1, log.CountContaining("FindAllObjectsOfType: Invalid Type"));
    EXPECT_EQ(1, log.CountContaining("FindAllObjectsOfType: The type has to be derived from OrmelEngine.Object."));
}
