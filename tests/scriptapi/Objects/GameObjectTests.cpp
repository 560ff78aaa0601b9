// OrmelEngine.Component and GameObject: creation, components by type and by name, the
// component shortcuts, tags, layers, activation, messages, adding components and the
// search by name, with the failures of dead receivers and detached components.
#include <gc.h>

#include <functional>

#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Particles/ParticleEmitter.h"
#include "scriptapi/Particles/ParticleSystem.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Objects/ObjectTestSupport.h"

using namespace objecttest;

namespace
{
// Adds nothing to ScriptScene; it only gives the game object tests their own suite name.
class ScriptGameObjects : public ScriptScene
{
};

// The expected text as RaisedBy gives it: the exception class, a colon and the message.
const char* const kDetached = "OrmelException: The component is not attached to any game object!";

// A component shortcut through the binding a script property would use.
OrmelEngine::Object* Shortcut(const char* text, OrmelEngine::Object* self)
{
    // Every call builds a new slot and resolves the text again, so nothing carries over between
    // shortcuts. The receiver is typed as the common base Object, which lets a test hand a
    // component to a GameObject binding and the other way round.
    OrmelEngine::InternalCallSlot<OrmelEngine::Object*(OrmelEngine::Object*)> slot(text);
    return slot.Get()(self);
}
} // namespace

TEST_F(ScriptGameObjects, ANewGameObjectIsNamedNewGameObjectAndHasOneTransform)
{
    auto* created = brevix::New<GameObject>();
    created->ctor();
    Keep(created);
    EXPECT_EQ("New Game Object", Utf8(created->get_name()));
    Ormel::GameObject* native = Native<Ormel::GameObject>(created);
    // The count is read on the native side, so the transform is known to be there before a script
    // query asks for it.
    ASSERT_EQ(1, native->GetComponentCount());
    EXPECT_EQ(kClassTransform, native->GetComponentAtIndex(0)->GetClassID());
    brevix::Array<Component*>* components = created->GetComponents(TypeOf<Component>());
    ASSERT_EQ(1, components->Count());
    EXPECT_EQ(created, (*components)[0]->get_gameObject());
    // Both queries give the same pointer, so a native component has one script object however it
    // is asked for.
    EXPECT_EQ((*components)[0], created->GetComponent(Text("Transform")));
    EXPECT_TRUE(created->get_activeSelf());
    EXPECT_TRUE(created->get_activeInHierarchy());
}

TEST_F(ScriptGameObjects, TheConstructorWithTypesAddsThemInOrderAndANullListFailsAfterCreating)
{
    auto* withTypes = brevix::New<GameObject>();
    auto* types = brevix::NewArray<brevix::SystemType*>(2);
    (*types)[0] = TypeOf<Receiver>();
    (*types)[1] = TypeOf<Marker>();
    withTypes->ctor_components(Text("Typed"), types);
    Keep(withTypes);
    Ormel::GameObject* native = Native<Ormel::GameObject>(withTypes);
    // Three components, because the transform is always created first and takes index 0; the two
    // given types follow at 1 and 2.
    ASSERT_EQ(3, native->GetComponentCount());
    EXPECT_EQ(withTypes->GetComponent(TypeOf<Receiver>()), ScriptObjectFor(native->GetComponentAtIndex(1)));
    EXPECT_EQ(withTypes->GetComponent(TypeOf<Marker>()), ScriptObjectFor(native->GetComponentAtIndex(2)));

    auto* bare = brevix::New<GameObject>();
    // Raises only once the game object exists, as the search below shows; the null list is not
    // checked up front.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { bare->ctor_components(Text("Bare"), nullptr); }));
    Keep(bare);
    // Find returns this very object, so it was created, named and bound before the list was read.
    EXPECT_EQ(bare, GameObject::Find(Text("Bare")));
}

TEST_F(ScriptGameObjects, ALayerOutsideZeroToThirtyOneIsRefusedWithItsErrorAndTheLayerStays)
{
    GameObject* layered = Make("Layered");
    // The upper limit is accepted, and a layer other than the initial one makes a wrongly applied
    // refusal visible below.
    layered->set_layer(31);
    EXPECT_EQ(31, layered->get_layer());
    // 32 and -1 are the nearest values outside the range on either side; 1000 lies far beyond it.
    for (int32_t refused : {32, -1, 1000})
    {
        // A new recorder for each value, so the expected count of one covers this call alone.
        LogRecorder log;
        layered->set_layer(refused);
        EXPECT_EQ(31, layered->get_layer()) << refused;
        ASSERT_EQ(1u, log.Count()) << refused;
        EXPECT_EQ("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                  log.GetMessages()[0].text);
        // A bit test, as the mode may carry other bits besides the error bit.
        EXPECT_NE(0u, log.GetMessages()[0].mode & kLogModeError);
    }
}

TEST_F(ScriptGameObjects, TagsAreSetAndReadByNameAndUndefinedOnesRaise)
{
    GameObject* tagged = Make("Tagged");
    Component* transform = tagged->GetComponent(Text("Transform"));
    EXPECT_EQ("Untagged", Utf8(tagged->get_tag()));
    tagged->set_tag(Text("Player"));
    EXPECT_EQ("Player", Utf8(tagged->get_tag()));
    // The component has no tag of its own: it reads, and on the next line writes, that of its game
    // object.
    EXPECT_EQ("Player", Utf8(transform->get_tag()));
    transform->set_tag(Text("MainCamera"));
    // The tag is stored as a number, and the name "MainCamera" was turned into 5 when it was set.
    EXPECT_EQ(5, Native<Ormel::GameObject>(tagged)->GetTag());

    EXPECT_EQ("OrmelException: Tag: Nobody is not defined!", RaisedBy([&] { tagged->set_tag(Text("Nobody")); }));
    // Null is read as an empty name, hence the two spaces in a row in the message.
    EXPECT_EQ("OrmelException: Tag:  is not defined!", RaisedBy([&] { transform->set_tag(nullptr); }));
    // The refused names left the last valid tag in place.
    EXPECT_EQ("MainCamera", Utf8(tagged->get_tag()));

    // Setting the number natively bypasses the lookup by name, which is the way to give the object
    // a tag without a name.
    Native<Ormel::GameObject>(tagged)->SetTag(4321);
    EXPECT_EQ("OrmelException: GameObject has undefined tag!", RaisedBy([&] { tagged->get_tag(); }));
    EXPECT_EQ("OrmelException: GameObject has undefined tag!", RaisedBy([&] { transform->get_tag(); }));
    // Returns to tag 0, so the object is not left with an undefined number.
    Native<Ormel::GameObject>(tagged)->SetTag(0);
}

// The first tag read interns every tag's name, and the first read after a tag is registered
// does again: a tag read the first time later (a pick-up's, mid-race) makes no string.
TEST_F(ScriptGameObjects, ATagReadTheFirstTimeFindsTheNameAnEarlierReadInterned)
{
    // Registered before any tag is read in this test, so the first read below has the new name to
    // intern.
    RegisterTag(kFirstUserTag + 7, "TagFirstReadLater");
    GameObject* first = Make("First");
    GameObject* later = Make("Later");
    // Set by number on the native side, so that no script string for the tag is made and no tag is
    // read yet.
    Native<Ormel::GameObject>(later)->SetTag(kFirstUserTag + 7);
    // This read on another object is the one that interns all names, including the one later
    // needs.
    EXPECT_EQ("Untagged", Utf8(first->get_tag()));
    // The collector's running total of allocated bytes only grows, so an equal value afterwards
    // means that nothing was allocated in between. Reading the tag must therefore be the only work
    // between the two samples.
    const size_t before = GC_get_total_bytes();
    brevix::String* name = later->get_tag();
    EXPECT_EQ(GC_get_total_bytes(), before) << "no string made";
    EXPECT_EQ("TagFirstReadLater", Utf8(name));
    // Equal pointers, not just equal text: each read hands out the same interned string.
    EXPECT_EQ(name, later->get_tag());
    // The registered tag is global state, so the tables are reset before other tests run.
    ResetTagsAndLayers();
}

TEST_F(ScriptGameObjects, ActivationFollowsTheParents)
{
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", parent);
    parent->SetActive(false);
    EXPECT_FALSE(parent->get_activeSelf());
    // The child's own flag is untouched by the parent; only the answer for the whole hierarchy
    // changes.
    EXPECT_TRUE(child->get_activeSelf());
    EXPECT_FALSE(child->get_activeInHierarchy());
    parent->SetActive(true);
    EXPECT_TRUE(child->get_activeInHierarchy());
    // Deactivation works downwards only, so the parent stays active.
    child->SetActive(false);
    EXPECT_TRUE(parent->get_activeInHierarchy());
    EXPECT_FALSE(child->get_activeInHierarchy());
}

TEST_F(ScriptGameObjects, QueriesByTypeMatchTheClassOrItsSubclassesOnInactiveGameObjectsToo)
{
    GameObject* holder = Make("Holder");
    Component* derived = AddBehaviour<DerivedMarker>(holder);
    Component* other = AddBehaviour<OtherMarker>(holder);
    ASSERT_NE(nullptr, derived);
    ASSERT_NE(nullptr, other);
    // Switched off before the queries, so every lookup below runs against an inactive game object.
    holder->SetActive(false);

    // The component is a DerivedMarker, and asking for its base class finds it.
    EXPECT_EQ(derived, holder->GetComponent<Marker>());
    EXPECT_EQ(derived, holder->GetComponent<DerivedMarker>());
    EXPECT_EQ(nullptr, holder->GetComponent<Receiver>());
    EXPECT_EQ(other, derived->GetComponent<OtherMarker>());
    brevix::Array<Marker*>* markers = holder->GetComponents<Marker>();
    ASSERT_EQ(1, markers->Count());
    // The array is typed by the class asked for, not by the DerivedMarker found in it.
    EXPECT_EQ(Marker::StaticClass(), markers->klass->elementClass);
    // The transform, the DerivedMarker and the OtherMarker.
    EXPECT_EQ(3, derived->GetComponents(TypeOf<Component>())->Count());

    // The list form reuses a list that is long enough and clears what lies behind.
    auto* list = brevix::List<Component*>::Create();
    // Fills the list with five entries that do not match the query, so an old entry that survived
    // would show up.
    for (int i = 0; i < 5; ++i)
        list->Add(other);
    holder->GetComponents(TypeOf<Marker>(), list);
    ASSERT_EQ(1, list->get_Count());
    EXPECT_EQ(derived, list->get_Item(0));
    // Looks past the count into the backing array: the old reference was nulled, so the list no
    // longer keeps that object alive for the collector.
    EXPECT_EQ(nullptr, (*list->_items)[1]);

    // The cast chooses the overload, since a bare null would fit the type and the string form
    // alike.
    EXPECT_EQ("ArgumentException: Type cannot be null.", RaisedBy([&] { holder->GetComponent(static_cast<brevix::SystemType*>(nullptr)); }));
    EXPECT_EQ("ArgumentException: Type cannot be null.", RaisedBy([&] { derived->GetComponent(static_cast<brevix::SystemType*>(nullptr)); }));
    EXPECT_EQ("ArgumentException: The results list cannot be null",
              RaisedBy([&] { holder->GetComponents(TypeOf<Marker>(), nullptr); }));
    EXPECT_EQ("ArgumentException: The results list cannot be null",
              RaisedBy([&] { derived->GetComponents(TypeOf<Marker>(), nullptr); }));
}

TEST_F(ScriptGameObjects, ComponentsByNameFindEngineAndScriptClasses)
{
    GameObject* holder = Make("Holder");
    Component* marker = AddBehaviour<DerivedMarker>(holder);
    EXPECT_EQ(marker, holder->GetComponent(Text("DerivedMarker")));
    EXPECT_EQ(marker, marker->GetComponent(Text("DerivedMarker")));
    EXPECT_NE(nullptr, marker->GetComponent(Text("Transform")));
    // Four ways to find nothing: an empty name, a script class the holder lacks, an unknown class
    // and an engine class that is not attached. Each gives null instead of an exception.
    for (const char* nothing : {"", "Receiver", "NoSuchClass", "Camera"})
        EXPECT_EQ(nullptr, holder->GetComponent(Text(nothing))) << nothing;
    EXPECT_EQ(nullptr, holder->GetComponent(static_cast<brevix::String*>(nullptr)));
}

TEST_F(ScriptGameObjects, ShortcutsFindDerivedClassesOrTheExactClassAndPrimitivesHaveTheirParts)
{
    GameObject* cube = GameObject::CreatePrimitive(OrmelEngine::PrimitiveType::Cube);
    ASSERT_NE(nullptr, cube);
    Keep(cube);
    EXPECT_EQ("Cube", Utf8(cube->get_name()));
    Component* transform = cube->GetComponent(Text("Transform"));
    // The box collider is a collider and the mesh renderer a renderer.
    OrmelEngine::Object* collider = Shortcut("OrmelEngine.Component::get_collider()", transform);
    ASSERT_NE(nullptr, collider);
    EXPECT_EQ(kClassBoxCollider, Native(collider)->GetClassID());
    // Reached from the component and from the game object, the collider is the same script object.
    EXPECT_EQ(collider, Shortcut("OrmelEngine.GameObject::get_collider()", cube));
    OrmelEngine::Object* renderer = Shortcut("OrmelEngine.GameObject::get_renderer()", cube);
    ASSERT_NE(nullptr, renderer);
    // The shortcut is named after the base class, so the test asks for derivation rather than for
    // one exact class.
    EXPECT_TRUE(Native(renderer)->IsDerivedFrom(kClassRenderer));
    // The cube has none of these, and a shortcut for a missing kind gives null without raising.
    for (const char* none : {"OrmelEngine.Component::get_camera()", "OrmelEngine.Component::get_light()",
                             "OrmelEngine.Component::get_rigidbody()", "OrmelEngine.Component::get_hingeJoint()",
                             "OrmelEngine.Component::get_collider2D()"})
        EXPECT_EQ(nullptr, Shortcut(none, transform)) << none;
    for (const char* none : {"OrmelEngine.GameObject::get_audio()", "OrmelEngine.GameObject::get_particleSystem()",
                             "OrmelEngine.GameObject::get_particleEmitter()", "OrmelEngine.GameObject::get_animation()"})
        EXPECT_EQ(nullptr, Shortcut(none, cube)) << none;
    // Each side's receiver is its own class: a component is no game object.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { Shortcut("OrmelEngine.GameObject::get_light()", transform); }));
    // The receiver is alive in both cases but of the wrong class, which ends in the same exception
    // as a dead one.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { Shortcut("OrmelEngine.Component::get_light()", cube); }));

    // The casts get past the enum's type, so the numbers 6 and -1 reach the engine, which answers
    // with null.
    EXPECT_EQ(nullptr, GameObject::CreatePrimitive(static_cast<OrmelEngine::PrimitiveType>(6)));
    EXPECT_EQ(nullptr, GameObject::CreatePrimitive(static_cast<OrmelEngine::PrimitiveType>(-1)));
}

TEST_F(ScriptGameObjects, AComponentWithoutGameObjectRaisesTheEngineErrorOrNullReference)
{
    // Creates the transform directly by class, which is how a component comes to exist without a
    // game object.
    Object* lone = CreateObjectOfClass(kClassTransform, 0, kMemBaseObject, kCreateObjectDefault);
    lone->Reset();
    auto* component = static_cast<Component*>(ScriptObjectFor(lone));
    ASSERT_NE(nullptr, component);
    // Asking for the game object is no error here: the component is alive and the answer is simply
    // null.
    EXPECT_EQ(nullptr, component->get_gameObject());
    EXPECT_EQ(kDetached, RaisedBy([&] { component->get_tag(); }));
    EXPECT_EQ(kDetached, RaisedBy([&] { component->set_tag(Text("Player")); }));
    EXPECT_EQ(kDetached, RaisedBy([&] { component->GetComponent(TypeOf<Marker>()); }));
    EXPECT_EQ(kDetached, RaisedBy([&] { component->GetComponents(TypeOf<Marker>()); }));
    EXPECT_EQ(kDetached, RaisedBy([&] { component->SendMessage(Text("Ping")); }));
    EXPECT_EQ(kDetached, RaisedBy([&] { component->BroadcastMessage(Text("Ping")); }));
    EXPECT_EQ(kDetached, RaisedBy([&] { Shortcut("OrmelEngine.Component::get_rigidbody()", component); }));
    EXPECT_EQ(kDetached, RaisedBy([&] { Shortcut("OrmelEngine.Component::InternalGetTransform()", component); }));
    // The lookup by name and the search in children raise a plain null reference on a detached
    // component, unlike the lookup by type above. Code that catches one error must not count on
    // the other.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { component->GetComponent(Text("Transform")); }));
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { component->GetComponentsInChildren(TypeOf<Marker>()); }));
    DeleteObject(lone);
    // The same get_tag call raised the detached error before the deletion. A dead receiver is
    // noticed first, so the message changes.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { component->get_tag(); }));
}

TEST_F(ScriptGameObjects, DeadReceiversAndArgumentsRaiseNullReferenceOrAreIgnored)
{
    GameObject* dead = Make("Dead");
    // Fetched while the game object lives, because the lookup itself would raise once it is
    // destroyed.
    Component* transform = dead->GetComponent(Text("Transform"));
    OrmelEngine::Object::DestroyImmediate(dead);
    // Nine calls go to the game object and two to its transform, which was destroyed along with
    // it. On the dead transform get_gameObject raises, while on a live detached component it gives
    // null.
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { dead->get_layer(); }, [&] { dead->SetActive(true); }, [&] { dead->get_activeInHierarchy(); },
             [&] { dead->GetComponent(TypeOf<Marker>()); }, [&] { dead->GetComponent(Text("Transform")); },
             [&] { dead->AddComponent(Text("BoxCollider")); }, [&] { dead->AddComponent(TypeOf<Marker>()); },
             [&] { dead->SendMessage(Text("Ping")); }, [&] { dead->GetComponents(TypeOf<Marker>()); },
             [&] { transform->get_gameObject(); }, [&] { transform->get_tag(); }})
        EXPECT_EQ("NullReferenceException: ", RaisedBy(call));
}

TEST_F(ScriptGameObjects, MessagesReachTheReceiversOfTheGameObjectOrOfItsWholeHierarchy)
{
    GameObject* root = Make("Root");
    GameObject* leaf = Make("Leaf", root);
    GameObject* hidden = Make("Hidden", root);
    Component* rootReceiver = AddBehaviour<Receiver>(root);
    AddBehaviour<Receiver>(leaf);
    AddBehaviour<Receiver>(hidden);
    // Deactivated only after its receiver was added, so the silence below comes from the inactive
    // game object and not from a missing receiver.
    hidden->SetActive(false);
    ASSERT_NE(nullptr, rootReceiver);

    root->SendMessage(Text("Ping"), Text("hello"), OrmelEngine::SendMessageOptions::RequireReceiver);
    // The method records the type of its argument, so the string is known to have arrived.
    EXPECT_EQ(std::vector<std::string>{"Root.Ping(String)"}, Received());

    // The record grows across calls and must be emptied before each new expectation.
    Received().clear();
    rootReceiver->BroadcastMessage(Text("Quiet"), Text("ignored"));
    // The broadcast starts at the component's own game object and goes on to its children,
    // skipping Hidden. Quiet records null even though an argument was sent.
    EXPECT_EQ((std::vector<std::string>{"Root.Quiet(null)", "Leaf.Quiet(null)"}), Received());

    Received().clear();
    // SendMessage stays on its own game object: Root has a receiver too but hears nothing.
    leaf->GetComponent(Text("Transform"))->SendMessage(Text("Quiet"));
    EXPECT_EQ(std::vector<std::string>{"Leaf.Quiet(null)"}, Received());

    // Nobody answers: nothing is called and nothing is reported, whichever option.
    Received().clear();
    // Installed only now, so that it covers just the calls expected to stay silent.
    LogRecorder log;
    root->SendMessage(Text("Unknown"));
    root->SendMessage(Text("Unknown"), OrmelEngine::SendMessageOptions::DontRequireReceiver);
    rootReceiver->BroadcastMessage(Text("Unknown"), OrmelEngine::SendMessageOptions::RequireReceiver);
    // Hidden does have a receiver for Quiet, but an inactive game object does not get the message.
    hidden->SendMessage(Text("Quiet"));
    root->SendMessage(nullptr);
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(ScriptGameObjects, AddComponentByNameOrTypeAddsOrLogsTheRefusalAndGivesNull)
{
    GameObject* holder = Make("Holder");
    Component* collider = holder->AddComponent(Text("BoxCollider"));
    ASSERT_NE(nullptr, collider);
    EXPECT_EQ(kClassBoxCollider, Native(collider)->GetClassID());
    Component* marker = holder->AddComponent<Marker>();
    ASSERT_NE(nullptr, marker);
    // The script object is an instance of the class asked for, not of a common base.
    EXPECT_EQ(Marker::StaticClass(), marker->klass);
    EXPECT_EQ(holder, marker->get_gameObject());

    // An unknown class, an empty name and a second transform are each refused with one message
    // that carries the holder's identifier, so the log entry can be traced to its object.
    for (const char* refused : {"NoSuchClass", "", "Transform"})
    {
        LogRecorder log;
        EXPECT_EQ(nullptr, holder->AddComponent(Text(refused))) << refused;
        ASSERT_EQ(1u, log.Count()) << refused;
        EXPECT_EQ(holder->GetInstanceID(), log.GetMessages()[0].instanceID) << refused;
    }
    // One recorder spans both calls on purpose: the null type and the class that is no component
    // together log a single message.
    LogRecorder log;
    EXPECT_EQ(nullptr, holder->AddComponent(static_cast<brevix::SystemType*>(nullptr)));
    EXPECT_EQ(nullptr, holder->AddComponent(TypeOf<brevix::Object>()));
    EXPECT_EQ(1u, log.Count()) << log.Texts();
}

TEST_F(ScriptGameObjects, ComponentShortcutsAnswerTheGameObjectsComponentOfTheirKindOrNull)
{
    GameObject* bare = Make("Bare");
    Component* transform = bare->get_transform();
    // All ten getters are asked on a game object that has only its transform, so each must give
    // null instead of raising.
    for (Component* found : std::initializer_list<Component*>{
             transform->get_camera(), transform->get_audio(), transform->get_animation(), transform->get_collider(),
             transform->get_rigidbody(), transform->get_particleSystem(), bare->get_audio(), bare->get_animation(),
             bare->get_particleSystem(), bare->get_particleEmitter()})
        EXPECT_EQ(nullptr, found);

    GameObject* holder = Make("Holder");
    // Names are given as concrete classes, as the test wants to see which class each getter finds.
    for (const char* name :
         {"Camera", "AudioSource", "Animation", "BoxCollider", "Rigidbody", "ParticleSystem", "EllipsoidParticleEmitter"})
        ASSERT_NE(nullptr, holder->AddComponent(Text(name))) << name;
    Component* from = holder->get_transform();
    // Most getters are paired with the class of their own name. The collider and the particle
    // emitter are found through their base kind, so their rows expect the concrete BoxCollider and
    // EllipsoidParticleEmitter.
    const std::pair<Component*, ClassID> cases[] = {{from->get_camera(), kClassCamera},
                                                    {from->get_audio(), kClassAudioSource},
                                                    {from->get_animation(), kClassAnimation},
                                                    {from->get_collider(), kClassBoxCollider},
                                                    {from->get_rigidbody(), kClassRigidbody},
                                                    {from->get_particleSystem(), kClassParticleSystem},
                                                    {holder->get_audio(), kClassAudioSource},
                                                    {holder->get_animation(), kClassAnimation},
                                                    {holder->get_particleSystem(), kClassParticleSystem},
                                                    {holder->get_particleEmitter(), kClassEllipsoidParticleEmitter}};
    for (const auto& [found, classID] : cases)
    {
        // Stops the test at a null entry, because the next line reads the native object behind it.
        ASSERT_NE(nullptr, found) << classID;
        EXPECT_EQ(classID, Native(found)->GetClassID());
    }
}

TEST_F(ScriptGameObjects, FindMatchesNamesAndPathsOfActiveGameObjectsAndNothingForEmptyPaths)
{
    GameObject* root = Make("Root");
    GameObject* leaf = Make("Leaf", root);
    GameObject* hidden = Make("Hidden", root);
    hidden->SetActive(false);
    // A leading slash ties the path to a root, so "/Leaf" finds nothing while "Leaf" matches at
    // any depth. Hidden exists but is inactive, and "" and "/" contain no name to look for.
    struct Case
    {
        const char* path;
        GameObject* expected;
    } cases[] = {{"Root", root},      {"/Root", root}, {"Root/Leaf", leaf}, {"/Root/Leaf", leaf}, {"Leaf", leaf},
                 {"/Leaf", nullptr}, {"", nullptr},   {"/", nullptr},      {"Hidden", nullptr},
                 {"Nobody", nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GameObject::Find(Text(c.path))) << c.path;
    // A null name gives null, just like an empty one.
    EXPECT_EQ(nullptr, GameObject::Find(nullptr));
}

TEST_F(ScriptGameObjects, GetComponentInChildrenSearchesDepthFirstInPreOrderSkippingInactiveGameObjects)
{
    // Root
    //   Off (inactive, Marker)
    //     OffChild (Marker, inactive in the hierarchy)
    //   Middle
    //     MiddleChild (DerivedMarker)  <- the first match, before Last
    //   Last (Marker)
    GameObject* root = Make("Root");
    GameObject* off = Make("Off", root);
    GameObject* offChild = Make("OffChild", off);
    GameObject* middle = Make("Middle", root);
    GameObject* middleChild = Make("MiddleChild", middle);
    GameObject* last = Make("Last", root);
    Component* offMarker = AddBehaviour<Marker>(off);
    Component* offChildMarker = AddBehaviour<Marker>(offChild);
    Component* middleChildMarker = AddBehaviour<DerivedMarker>(middleChild);
    Component* lastMarker = AddBehaviour<Marker>(last);
    // Deactivated after all components are in place; OffChild keeps its own active flag and is
    // inactive only through its parent.
    off->SetActive(false);

    // The walk visits Root, passes over Off with its child, then goes through Middle to
    // MiddleChild before it gets to Last. A search level by level would have returned Last's
    // marker.
    EXPECT_EQ(middleChildMarker, root->GetComponentInChildren<Marker>());
    EXPECT_EQ(middleChildMarker, root->GetComponent(Text("Transform"))->GetComponentInChildren(TypeOf<Marker>()));
    // The search includes the game object it starts from, so one without children can still
    // answer.
    EXPECT_EQ(lastMarker, last->GetComponentInChildren<Marker>());
    EXPECT_EQ(nullptr, root->GetComponentInChildren<Receiver>());
    // An inactive game object and its children contribute nothing to the one-result search,
    // while the array form with inactive ones included finds both.
    EXPECT_EQ(nullptr, off->GetComponentInChildren<Marker>());
    // The true argument includes inactive game objects; the result keeps the order of the
    // hierarchy, with Off before OffChild.
    brevix::Array<Component*>* all = off->GetComponentsInChildren(TypeOf<Marker>(), true);
    ASSERT_EQ(2, all->Count());
    EXPECT_EQ(offMarker, (*all)[0]);
    EXPECT_EQ(offChildMarker, (*all)[1]);
    // Without that argument inactive game objects are left out, even the one the search was
    // started on.
    EXPECT_EQ(0, off->GetComponentsInChildren(TypeOf<Marker>())->Count());
    brevix::Array<Marker*>* active = root->GetComponentsInChildren<Marker>();
    ASSERT_EQ(2, active->Count());
    // The array form follows the same order as the search for one result, so its first element is
    // the object found there.
    EXPECT_EQ(middleChildMarker, (*active)[0]);
    EXPECT_EQ(lastMarker, (*active)[1]);

    // The search reaches the root's own components first.
    Component* rootMarker = AddBehaviour<Marker>(root);
    // The earlier answer for this query was MiddleChild's marker; a match on the starting object
    // takes precedence over it.
    EXPECT_EQ(rootMarker, root->GetComponentInChildren<Marker>());
    // And walks the parents with the reverse form.
    brevix::Array<Marker*>* up = middleChild->GetComponentsInParent<Marker>();
    // Starts with the game object itself and goes upwards. Middle has no marker, which leaves
    // MiddleChild's and Root's, nearest first.
    ASSERT_EQ(2, up->Count());
    EXPECT_EQ(middleChildMarker, (*up)[0]);
    EXPECT_EQ(rootMarker, (*up)[1]);
}

TEST_F(ScriptGameObjects, TheTransformIsTheGameObjectsFromEitherSide)
{
    GameObject* holder = Make("Holder");
    OrmelEngine::Transform* transform = holder->get_transform();
    ASSERT_NE(nullptr, transform);
    EXPECT_EQ(static_cast<Component*>(transform), holder->GetComponent(Text("Transform")));
    // A transform gives itself when asked for its transform, and the game object likewise further
    // down, so callers need not know which of the two they hold.
    EXPECT_EQ(transform, transform->get_transform());
    EXPECT_EQ(holder, transform->get_gameObject());
    EXPECT_EQ(holder, holder->get_gameObject());
}
