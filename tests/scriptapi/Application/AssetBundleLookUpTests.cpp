// An asset bundle's look-up by name and script type, behind AssetBundle.Load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "tests/scriptapi/Application/ApplicationTestSupport.h"

using namespace persistenttest;

namespace
{
ScriptingObject* TypeOf(brevix::Class* klass)
{
    return ScriptClassTypeObject(klass);
}

// No instance ID is chosen here, so the test reads the one the object was given from
// GetInstanceID().
Object* NewObject(ClassID classID)
{
    return CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
}

Ormel::GameObject* NewPrefab()
{
    Ormel::GameObject* gameObject = static_cast<Ormel::GameObject*>(NewObject(kClassGameObject));
    gameObject->Reset();
    CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
    return gameObject;
}

void FreePrefab(Ormel::GameObject* gameObject)
{
    // The last list entry is popped before its component is deleted, so the game object never
    // lists a deleted component, and the count falls by one each pass until the loop ends.
    while (gameObject->GetComponentCount() > 0)
    {
        Ormel::Component* component = gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
        gameObject->GetComponentListInternal().pop_back();
        DeleteObject(component);
    }
    DeleteObject(gameObject);
}

// With the default index and size of 0 the entry covers no part of m_PreloadTable; an index of 0
// with a size of 2 covers entries 0 and 1.
AssetBundle::AssetInfo Info(InstanceID asset, int32_t preloadIndex = 0, int32_t preloadSize = 0)
{
    AssetBundle::AssetInfo info;
    info.asset.SetInstanceID(asset);
    info.preloadIndex = preloadIndex;
    info.preloadSize = preloadSize;
    return info;
}

class BundleLookUp : public PersistentManagerTest
{
};
}

TEST_F(BundleLookUp, TypeMatchFirstThenAComponentOfAGameObject)
{
    // The prefab's stretch is two assets of a file; the text asset's is empty.
    std::string path = Write("bundle.assets", apptest::TextAssetFile({{"wheel", "1"}, {"seat", "2"}}));
    // Asking for the instance IDs does not load the assets, which is why a look-up by ID can show
    // below whether preloading took place.
    InstanceID first = Manager().InstanceIdForFileAndLocalId(path, 1);
    InstanceID second = Manager().InstanceIdForFileAndLocalId(path, 2);

    TextAsset* text = static_cast<TextAsset*>(NewObject(kClassTextAsset));
    Ormel::GameObject* prefab = NewPrefab();
    AssetBundle bundle(kMemBaseObject);
    // The order gives first index 0 and second index 1, the two places the prefab's entry refers
    // to.
    for (InstanceID id : {first, second})
    {
        PPtr<Object> entry;
        entry.SetInstanceID(id);
        bundle.m_PreloadTable.push_back(entry);
    }
    // An element whose asset does not load is passed over.
    bundle.m_Container.insert({"kart", Info(987654)});
    bundle.m_Container.insert({"kart", Info(text->GetInstanceID())});
    bundle.m_Container.insert({"kart", Info(prefab->GetInstanceID(), 0, 2)});
    // This key keeps its capital and is not reached by a lowered name: the range of "kart"
    // collected at the end holds the prefab once, not twice.
    bundle.m_Container.insert({"Kart", Info(prefab->GetInstanceID())});

    // "KART" is lowered to "kart"; the entry 987654 yields nothing, and the text asset comes next
    // and matches. Its own preload range is empty, so the prefab's assets stay unloaded.
    EXPECT_EQ(bundle.LoadNamed("KART", TypeOf(OrmelEngine::TextAsset::StaticClass())), text);
    EXPECT_EQ(FindObjectByInstanceID(first), nullptr);
    // Neither the text asset nor the prefab with its lone Transform fits this type, and a look-up
    // that fails must not preload anything either.
    EXPECT_EQ(bundle.LoadNamed("kart", TypeOf(OrmelEngine::BrevixBehaviour::StaticClass())), nullptr);
    EXPECT_EQ(bundle.LoadNamed("nothing", TypeOf(OrmelEngine::Object::StaticClass())), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(first), nullptr);

    // The prefab is found as itself, and through its transform as a component; either way
    // its stretch is loaded first.
    EXPECT_EQ(bundle.LoadNamed("Kart", TypeOf(OrmelEngine::GameObject::StaticClass())), prefab);
    EXPECT_NE(FindObjectByInstanceID(first), nullptr);
    EXPECT_NE(FindObjectByInstanceID(second), nullptr);
    EXPECT_EQ(bundle.LoadNamed("kart", TypeOf(OrmelEngine::Component::StaticClass())), (Object*)prefab->GetTransform());

    // Every match in order when not stopping at the first; the base class takes them all.
    std::vector<Object*> all;
    bundle.CollectMatches(bundle.GetPathRange("kart"), TypeOf(OrmelEngine::Object::StaticClass()), all, false);
    // The entry that does not load adds no null element to the list.
    EXPECT_EQ(all, (std::vector<Object*>{text, prefab}));

    FreePrefab(prefab);
    DeleteObject(text);
    // These two were brought into memory by the prefab's preload range, so they are deleted here
    // too.
    for (InstanceID loaded : {first, second})
        DeleteObject(FindObjectByInstanceID(loaded));
}
