// Cloning and copying stored state: the copy of a component's whole game object and
// subtree, references redirected inside the clone and kept outside, names, the parentless
// copy root, activation of the copies, placement by Instantiate, assets copied alone; and
// one object's stored state copied into another of the same class.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Scene/ComponentTestClasses.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
// The tests build small trees of game objects from the test component classes, clone or copy them,
// and compare the outcome with the source by instance identifier, name, component list and logged
// text. Load and activation events gather in a list shared by the tests, so a test clears it just
// before the call it checks. Object counts are compared with a count taken beforehand, because
// other objects may be alive. One test swaps the factory in the class record of game objects,
// which changes creation for everyone until the real factory is put back.
typedef std::vector<std::string> Names;

// A script data asset: its stored layout depends on the instance.
class ScriptedAsset : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(Font, EditorExtension)
    ORMEL_DECLARE_SERIALIZE(ScriptedAsset)
public:
    ScriptedAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    bool IsScriptBacked() const override { return true; }

    // The flag itself is not transferred, so a buffer does not tell whether it holds the extra
    // value: the reading object's own flag decides how much it reads. Two instances of this one
    // class can therefore have layouts of 4 and 8 bytes.
    bool hasExtra = false;
    int32_t value = 0;
    int32_t extra = 0;
};

template <class TransferFunction>
void ScriptedAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(value, "value");
    if (hasExtra)
        transfer.Transfer(extra, "extra");
}

template <class T>
T* New(ClassID classID)
{
    // The cast is unchecked, so the class identifier must be the one T is registered under, as in
    // New<ScriptedAsset>(kClassFont).
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

StoredComponent* Stored(GameObject* gameObject)
{
    return Get<StoredComponent>(gameObject);
}

int CountObjects(ClassID classID)
{
    // Passes no list to fill; only the returned count matters, and it means something only as a
    // difference from an earlier count.
    return FindObjectsOfClass(classID, nullptr, false);
}
}

ORMEL_IMPLEMENT_TRANSFER(ScriptedAsset)
ORMEL_IMPLEMENT_CLASS(ScriptedAsset, nullptr, nullptr, nullptr);

TEST(CloneObject, AComponentBringsItsWholeGameObjectAndSubtree)
{
    GameObject* outer = MakeGameObject("World");
    GameObject* enemy = MakeGameObject("Enemy", {kClassProjector});
    GameObject* wheel = MakeGameObject("Wheel", {kClassProjector});
    GameObject* hub = MakeGameObject("Hub");
    // The child comes first and the parent second, so these three calls give World > Enemy > Wheel
    // > Hub. Cloning starts at Enemy, which leaves World as the part above the copied subtree.
    Parent(hub, wheel);
    Parent(wheel, enemy);
    Parent(enemy, outer);
    enemy->GetTransform()->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    enemy->SetHideFlags(kHideInHierarchy);
    AssetObject* material = New<AssetObject>(kClassMaterial);
    // Inside: the child's game object; outside: an asset and the world; back to the root.
    Stored(enemy)->intensity = 7.5f;
    Stored(enemy)->first = hub;
    Stored(enemy)->second = material;
    Stored(wheel)->first = enemy;
    Stored(wheel)->second = outer->GetTransform();
    // Taken after the source tree is complete, so the later difference of 3 is exactly the copies
    // of Enemy, Wheel and Hub; a copied World would make it 4.
    int gameObjects = CountObjects(kClassGameObject);
    Events().clear();

    // Cloning a component returns the matching component of the copy, not the copied game object,
    // so the test reaches the new root through GetGameObject.
    Object* copy = CloneObject(*Stored(enemy));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetClassID(), kClassProjector);
    StoredComponent* copied = static_cast<StoredComponent*>(copy);
    GameObject* enemyCopy = copied->GetGameObject();
    ASSERT_NE(enemyCopy, nullptr);
    EXPECT_NE(enemyCopy, enemy);
    EXPECT_EQ(CountObjects(kClassGameObject), gameObjects + 3);
    // The suffix goes to the root of the copy alone: the wheel's copy is checked below to be plain
    // "Wheel".
    EXPECT_STREQ(enemyCopy->GetName(), "Enemy(Clone)");
    EXPECT_STREQ(enemy->GetName(), "Enemy");
    EXPECT_EQ(ComponentNames(enemyCopy), (Names{"Transform", "Projector"}));
    EXPECT_EQ(enemyCopy->GetComponentAtIndex(1), copy);
    EXPECT_EQ(copied->intensity, 7.5f);

    // The copy's root stands alone; its children are copies, linked both ways.
    Transform* rootTransform = enemyCopy->GetTransform();
    // Enemy sits under World, yet its copy has no parent. The local position is carried over as
    // stored, so x is still 1.
    EXPECT_EQ(rootTransform->GetParent(), nullptr);
    EXPECT_EQ(rootTransform->GetLocalPosition().x, 1.0f);
    ASSERT_EQ(rootTransform->GetChildCount(), 1);
    Transform* wheelTransform = rootTransform->GetChild(0);
    EXPECT_NE(wheelTransform, wheel->GetTransform());
    EXPECT_EQ(wheelTransform->GetParent(), rootTransform);
    GameObject* wheelCopy = wheelTransform->GetGameObject();
    EXPECT_STREQ(wheelCopy->GetName(), "Wheel");
    ASSERT_EQ(wheelTransform->GetChildCount(), 1);
    GameObject* hubCopy = wheelTransform->GetChild(0)->GetGameObject();
    EXPECT_NE(hubCopy, hub);
    // World still has one child, the source enemy: the copy was not hooked in beside it.
    EXPECT_EQ(outer->GetTransform()->GetChildCount(), 1);

    // References are compared by identifier. Hub lies inside the cloned subtree, so the reference
    // follows to its copy, and the wheel's reference up to Enemy goes to the new root in the same
    // way. The material and World's transform lie outside and keep their identifiers.
    EXPECT_EQ(copied->first.GetInstanceID(), hubCopy->GetInstanceID());
    EXPECT_EQ(copied->second.GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(Stored(wheelCopy)->first.GetInstanceID(), enemyCopy->GetInstanceID());
    EXPECT_EQ(Stored(wheelCopy)->second.GetInstanceID(), outer->GetTransform()->GetInstanceID());
    // Redirecting works on the copy only; the source must still point at its own hub.
    EXPECT_EQ(Stored(enemy)->first.GetInstanceID(), hub->GetInstanceID());

    // Every copy is activated once, hide flags cleared, in ascending source identifier
    // (run-time identifiers count down, so the later-made wheel comes first).
    EXPECT_EQ(EventsContaining("AfterLoad"), (Names{"Wheel/Projector AfterLoad 4", "Enemy(Clone)/Projector AfterLoad 4"}));
    EXPECT_EQ(enemyCopy->GetHideFlags(), 0);
    EXPECT_EQ(copy->GetHideFlags(), 0);
    EXPECT_TRUE(enemyCopy->IsActiveInHierarchy());

    // Given a game object, the clone comes back as a game object. The suffix is appended to
    // whatever the source is called, so a copy of a copy carries it twice.
    Object* second = CloneObject(*enemyCopy);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetName(), "Enemy(Clone)(Clone)");
    EXPECT_EQ(second->GetClassID(), kClassGameObject);

    for (Object* root : {static_cast<Object*>(enemyCopy), second, static_cast<Object*>(outer)})
        DestroyObjectImmediateChecked(root, false);
    DeleteObject(material);
}

TEST(CloneObject, AssetsAloneAndInstantiatedCopiesInPlace)
{
    AssetObject* material = New<AssetObject>(kClassMaterial);
    // Both counts are taken while the source material is alive, so the clone must add exactly one
    // material and no game object to carry it.
    int gameObjects = CountObjects(kClassGameObject);
    int materials = CountObjects(kClassMaterial);
    Object* copy = CloneObject(*material);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, material);
    EXPECT_EQ(copy->GetClassID(), kClassMaterial);
    EXPECT_EQ(CountObjects(kClassMaterial), materials + 1);
    EXPECT_EQ(CountObjects(kClassGameObject), gameObjects);
    DeleteObject(copy);
    DeleteObject(material);

    GameObject* parent = MakeGameObject("Spawner");
    GameObject* kart = MakeGameObject("Kart");
    Parent(kart, parent);
    // The parent is moved and scaled to make a wrong placement visible. Kept under it, the kart's
    // local (0, 5, 0) would be at world (10, 10, 0); the copy has to land on the requested world
    // position instead.
    parent->GetTransform()->SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    parent->GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    kart->GetTransform()->SetLocalPosition(Vector3f(0.0f, 5.0f, 0.0f));
    Quaternionf turned(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    Object* placed = InstantiateObjectAt(*kart, Vector3f(-4.0f, 1.0f, 2.5f), turned);
    ASSERT_NE(placed, nullptr);
    Transform* transform = static_cast<GameObject*>(placed)->GetTransform();
    EXPECT_STREQ(placed->GetName(), "Kart(Clone)");
    EXPECT_EQ(transform->GetParent(), nullptr);
    Vector3f position = transform->GetWorldPosition();
    EXPECT_NEAR(position.x, -4.0f, 1e-5f);
    EXPECT_NEAR(position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(position.z, 2.5f, 1e-5f);
    Quaternionf rotation = transform->GetWorldRotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1. This relies on both having unit length.
    EXPECT_NEAR(std::fabs(Dot(rotation, turned)), 1.0f, 1e-5f);
    DestroyObjectImmediateChecked(placed, false);
    DestroyObjectImmediateChecked(parent, false);
}

namespace
{
// Game objects the factory refuses to make, from the given one on (counted from 1).
int s_GameObjectsMade = 0;
// With 1 no game object is made at all; with 2 the first is made and every later one refused.
int s_FirstRefused = 0;
// The real factory, which RefusingFactory forwards to. It has to be stored before the record is
// overwritten, or the forwarding call would go through a null pointer.
ClassFactory s_GameObjectFactory = nullptr;
Object* RefusingFactory(MemoryLabel label, ObjectCreationMode mode)
{
    // The count goes up before the comparison and also for refused calls. With s_FirstRefused at
    // 2, the first call compares 1 >= 2 and is let through, the second compares 2 >= 2 and returns
    // null.
    if (++s_GameObjectsMade >= s_FirstRefused)
        return nullptr;
    return s_GameObjectFactory(label, mode);
}
}

// A game object of the clone that cannot be made is reported and left out with its
// subtree: the clone of a root that cannot be made is none.
TEST(CloneObject, AGameObjectThatCannotBeMadeIsLeftOutAndReported)
{
    GameObject* root = MakeGameObject("Root", {kClassMeshFilter});
    GameObject* child = MakeGameObject("Child", {kClassMeshFilter});
    GameObject* grandchild = MakeGameObject("Grandchild");
    Parent(grandchild, child);
    Parent(child, root);
    // The lookup hands out a const record, so the const is cast away to swap the factory. The
    // source tree is already built by then, which leaves the refusals to the clones.
    auto* record = const_cast<ClassRegistryRecord*>(FindClassRecord(kClassGameObject));
    s_GameObjectFactory = record->factory;
    record->factory = RefusingFactory;

    struct Case
    {
        int firstRefused;
        const char* reported;
        // How many levels of the source tree the clone should have; 0 stands for no clone at all.
        int levels;
    } cases[] = {{1, "Root", 0}, {2, "Child", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reported);
        // The counter runs on from one clone to the next, so without this reset the second case
        // would refuse its root as well.
        s_GameObjectsMade = 0;
        s_FirstRefused = c.firstRefused;
        LogRecorder log;
        Object* copy = CloneObject(*root->GetTransform());
        EXPECT_EQ(log.CountContaining(std::string("The game object '") + c.reported + "' could not be made for a clone"),
                  1)
            << log.Texts();
        if (c.levels == 0)
        {
            EXPECT_EQ(copy, nullptr);
            continue;
        }
        ASSERT_NE(copy, nullptr);
        Transform* copiedRoot = static_cast<Transform*>(copy);
        EXPECT_EQ(copiedRoot->GetChildCount(), 0) << "the child and its subtree are left out";
        // Leaving out a child does not cost the root its own components.
        EXPECT_NE(copiedRoot->GetGameObject()->QueryComponentExactClass(kClassMeshFilter), nullptr);
        // The real factory is in place while the copy is destroyed; the refusing one returns for
        // the next case.
        record->factory = s_GameObjectFactory;
        DestroyObjectImmediateChecked(copiedRoot->GetGameObject(), false);
        record->factory = RefusingFactory;
    }
    record->factory = s_GameObjectFactory;
    DestroyHierarchy(root);
}

TEST(CopyObjectData, CopiesStoredStateBetweenObjectsOfOneLayout)
{
    GameObject* from = MakeGameObject("From", {kClassProjector});
    GameObject* to = MakeGameObject("To", {kClassProjector});
    AssetObject* material = New<AssetObject>(kClassMaterial);
    Stored(from)->intensity = 3.25f;
    Stored(from)->first = material;
    Events().clear();
    CopyObjectData(*Stored(from), *Stored(to));
    EXPECT_EQ(Stored(to)->intensity, 3.25f);
    EXPECT_EQ(Stored(to)->first.GetInstanceID(), material->GetInstanceID());
    // The hierarchy links stay the destination's own.
    EXPECT_EQ(Stored(to)->GetGameObject(), to);
    EXPECT_EQ(EventsContaining("AfterLoad"), (Names{"To/Projector AfterLoad 4"}));

    struct Case
    {
        Object* source;
        Object* destination;
    };
    // Both objects share one class identifier and differ only in hasExtra. The pairs below thus
    // cover two mismatches: different classes, and the same class with different layouts.
    ScriptedAsset* narrow = New<ScriptedAsset>(kClassFont);
    ScriptedAsset* wide = New<ScriptedAsset>(kClassFont);
    wide->hasExtra = true;
    wide->value = 9;
    narrow->value = 4;
    for (Case c : {Case{Stored(from), material}, Case{wide, narrow}})
    {
        LogRecorder log;
        Events().clear();
        CopyObjectData(*c.source, *c.destination);
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, "Source and Destination Types do not match");
        // A refused copy stops before the destination is told of a load, so no event appears, and
        // the narrow asset keeps its 4 instead of taking the 9.
        EXPECT_TRUE(Events().empty());
    }
    EXPECT_EQ(narrow->value, 4);
    ScriptedAsset* alike = New<ScriptedAsset>(kClassFont);
    alike->hasExtra = true;
    CopyObjectData(*wide, *alike);
    EXPECT_EQ(alike->value, 9);

    LogRecorder log;
    dynamic_array<uint8_t> buffer;
    WriteObjectToBuffer(*material, buffer, kNoTransferFlags);
    EXPECT_TRUE(buffer.empty());
    WriteObjectToBuffer(*wide, buffer, kNoTransferFlags);
    // Two 32-bit values, value and extra, make the 8 bytes; the base class adds nothing under
    // these flags.
    EXPECT_EQ(buffer.size(), 8u);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    // Cut to 6 bytes, the buffer still holds value whole (bytes 0 to 3) but only half of extra
    // (bytes 4 to 7), so the read runs past the end and reports it once.
    buffer.resize_uninitialized(6);
    ReadObjectFromBuffer(*alike, buffer, kNoTransferFlags);
    EXPECT_EQ(log.CountContaining("Error while reading serialized data."), 1) << log.Texts();

    for (Object* object : {static_cast<Object*>(material), static_cast<Object*>(narrow), static_cast<Object*>(wide),
                           static_cast<Object*>(alike)})
        DeleteObject(object);
    DestroyObjectImmediateChecked(from, false);
    DestroyObjectImmediateChecked(to, false);
}
