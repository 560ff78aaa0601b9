// OrmelEngine.Resources and AssetBundle through their internal calls, over assets of a
// serialized file, text assets and a prefab made in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "tests/scriptapi/Application/ApplicationTestSupport.h"

using namespace apptest;
using namespace persistenttest;
using OrmelEngine::Resources;

namespace
{
template <class T>
brevix::SystemType* TypeOf()
{
    return OrmelEngine::SystemTypeOf<T>();
}

// The cast is unchecked, so T has to fit the script class of the object. Comparing a result with
// TwinOf works by pointer and relies on a native object giving the same script object each time.
template <class T = OrmelEngine::Object>
T* TwinOf(Object* object)
{
    return reinterpret_cast<T*>(ScriptObjectFor(object));
}

// Text assets 1 ("red") and 2 ("blue") in a file; the resource manager of the test in its
// slot.
class ScriptResources : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so everything this class makes
        // lives and dies while the base is ready.
        PersistentManagerTest::SetUp();
        m_Path = Write("resources.assets", TextAssetFile({{"red", "10"}, {"blue", "20"}}));
        // The local IDs follow the order of the list given to TextAssetFile: 1 is "red" with the
        // text "10", 2 is "blue" with "20".
        m_Red = Manager().InstanceIdForFileAndLocalId(m_Path, 1);
        m_Blue = Manager().InstanceIdForFileAndLocalId(m_Path, 2);
        m_Text = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
        m_Prefab = static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        m_Prefab->Reset();
        CreateAndAddComponent(*m_Prefab, kClassTransform, nullptr);
    }
    void TearDown() override
    {
        // The manager goes before the assets its container refers to. Holding it by unique_ptr
        // allows that here; as a plain member it would last until the fixture is destroyed, after
        // TearDown.
        m_Resources.reset();
        // A test may never have loaded these assets, or may have unloaded them again, so an ID
        // that finds no object is skipped.
        for (InstanceID loaded : {m_Red, m_Blue})
            if (Object* asset = FindObjectByInstanceID(loaded))
                DeleteObject(asset);
        DestroyObjectHighLevel(m_Prefab);
        DeleteObject(m_Text);
        PersistentManagerTest::TearDown();
    }
    // Stores the path exactly as given, without lowering it, and adds a further entry when the
    // path is already there. Only the ID is kept, so it may name an asset that is not loaded or
    // does not exist.
    void Add(const std::string& path, InstanceID identifier)
    {
        PPtr<Object> reference;
        reference.SetInstanceID(identifier);
        (*m_Resources)->m_Container.insert({path, reference});
    }

    std::string m_Path;
    InstanceID m_Red = 0;
    InstanceID m_Blue = 0;
    TextAsset* m_Text = nullptr;
    Ormel::GameObject* m_Prefab = nullptr;
    std::unique_ptr<ManagerInSlot<ResourceManager>> m_Resources =
        std::make_unique<ManagerInSlot<ResourceManager>>(kResourceManagerSlot);
};
} // namespace

TEST_F(ScriptResources, LoadComparesLoweredPathsAndGivesTheFirstEntryOfTheType)
{
    Add("karts/red", m_Red);
    // Entries of one path keep their order: one that does not load, a prefab, a text asset.
    Add("mixed", 987654);
    Add("mixed", m_Prefab->GetInstanceID());
    Add("mixed", m_Text->GetInstanceID());
    // A key stored with capitals is never found.
    Add("Karts/Blue", m_Blue);

    // The request is lowered to "karts/red" and then equals the stored key; the asset, so far only
    // known by its ID, is loaded on the way.
    OrmelEngine::Object* red = Resources::Load(S("Karts/RED"));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetInstanceID(), m_Red);
    EXPECT_NE(FindObjectByInstanceID(m_Red), nullptr) << "loaded from its file";
    EXPECT_EQ(Resources::Load(S("Karts/Blue")), nullptr);
    EXPECT_EQ(Resources::Load(S("karts/green")), nullptr);

    // Without a type any object will do: 987654 loads nothing and is passed over, so the prefab in
    // second place is the answer.
    EXPECT_EQ(Resources::Load(S("MIXED")), TwinOf(m_Prefab));
    // The prefab comes earlier but is no text asset and has no component of that type, so the
    // search goes on to the third entry.
    EXPECT_EQ(Resources::Load(S("mixed"), TypeOf<OrmelEngine::TextAsset>()), TwinOf(m_Text));
    EXPECT_EQ(Resources::Load(S("mixed"), TypeOf<OrmelEngine::Transform>()), TwinOf(m_Prefab->GetTransform()));
    EXPECT_EQ(Resources::Load(S("mixed"), TypeOf<OrmelEngine::AssetBundle>()), nullptr);
    EXPECT_EQ(Resources::Load<OrmelEngine::TextAsset>(S("karts/red"))->GetInstanceID(), m_Red);

    // The path does have entries, so the exception comes from the null type and not from a failed
    // search, which would answer null.
    EXPECT_EQ(RaisedBy([&] { Resources::Load(S("mixed"), nullptr); }), "NullReferenceException: (null)");
}

TEST_F(ScriptResources, APrefabIsFoundAsItselfOrAsItsComponentOfTheType)
{
    Add("prefabs/kart", m_Prefab->GetInstanceID());
    EXPECT_EQ(Resources::Load(S("prefabs/kart"), TypeOf<OrmelEngine::GameObject>()), TwinOf(m_Prefab));
    EXPECT_EQ(Resources::Load(S("prefabs/kart"), TypeOf<OrmelEngine::Transform>()), TwinOf(m_Prefab->GetTransform()));
    // A base class is enough for a match. The game object is not itself a component, so its
    // Transform answers.
    EXPECT_EQ(Resources::Load(S("prefabs/kart"), TypeOf<OrmelEngine::Component>()), TwinOf(m_Prefab->GetTransform()));
    EXPECT_EQ(Resources::Load(S("prefabs/kart"), TypeOf<OrmelEngine::BrevixBehaviour>()), nullptr);
}

TEST_F(ScriptResources, AnUnloadedAssetLoadsAgainThroughAnOldReference)
{
    Add("karts/red", m_Red);
    OrmelEngine::Object* red = Resources::Load(S("karts/red"));
    ASSERT_NE(red, nullptr);
    // Null is accepted without an exception.
    Resources::UnloadAsset(nullptr);
    // Only the native object goes; the script object stays usable and still leads to the asset's
    // instance ID.
    Resources::UnloadAsset(red);
    EXPECT_EQ(FindObjectByInstanceID(m_Red), nullptr);
    // The old reference reaches the asset again: it is read from its file once more.
    EXPECT_EQ(U(red->get_name()), "red");
    // This look-up finds only objects in memory, so a result here shows that reading the name
    // above brought the asset back.
    auto* again = dynamic_pptr_cast<TextAsset>(FindObjectByInstanceID(m_Red));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetScriptText(), "10");
}

TEST_F(ScriptResources, FindObjectsOfTypeAllIncludesHiddenObjects)
{
    // The flags are set before the search so that a search leaving out hidden or unsaved objects
    // would miss this asset.
    m_Text->SetHideFlags(kHideInHierarchy | kDontSave);
    brevix::Array<OrmelEngine::Object*>* found = Resources::FindObjectsOfTypeAll(TypeOf<OrmelEngine::TextAsset>());
    ASSERT_NE(found, nullptr);
    bool hasText = false;
    // Other text assets may be in memory as well, so the test looks for its own by instance ID and
    // expects no particular count or position.
    for (int32_t i = 0; i < found->Count(); ++i)
        hasText = hasText || (*found)[i]->GetInstanceID() == m_Text->GetInstanceID();
    EXPECT_TRUE(hasText);
}

TEST_F(ScriptResources, BuiltinResourcesNeedATypeAndAPath)
{
    // The type is valid here, so the empty path alone causes the exception; the next check turns
    // this round with a null type and a usable path.
    EXPECT_EQ(RaisedBy([&] { Resources::GetBuiltinResource(TypeOf<OrmelEngine::TextAsset>(), S("")); }),
              "ArgumentException: Invalid path");
    EXPECT_EQ(RaisedBy([&] { Resources::GetBuiltinResource(nullptr, S("Arial.ttf")); }),
              "NullReferenceException: (null)");
    // Recording starts after the two raising calls, so it covers just the look-up that finds
    // nothing, which has to answer null without logging.
    LogRecorder log;
    EXPECT_EQ(Resources::GetBuiltinResource(TypeOf<OrmelEngine::TextAsset>(), S("Arial.ttf")), nullptr);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(ScriptResources, ABundleLoadsByLoweredNameAndTypeAndADestroyedOneRaises)
{
    // The bundle is made by the engine's factory, since the test later deletes it with
    // DeleteObject while its script object lives on.
    auto* bundle = static_cast<AssetBundle*>(CreateObjectOfClass(kClassAssetBundle, 0, kMemBaseObject, kCreateObjectDefault));
    AssetBundle::AssetInfo text;
    text.asset.SetInstanceID(m_Text->GetInstanceID());
    bundle->m_Container.insert({"track", text});
    AssetBundle::AssetInfo prefab;
    prefab.asset.SetInstanceID(m_Prefab->GetInstanceID());
    // Both entries share one key with the text asset first, so the type asked for decides which
    // one is returned: the Transform request below has to go past the text asset.
    bundle->m_Container.insert({"track", prefab});
    auto* twin = TwinOf<OrmelEngine::AssetBundle>(bundle);
    ASSERT_EQ(twin->klass, OrmelEngine::AssetBundle::StaticClass());

    EXPECT_EQ(twin->Load(S("Track"), TypeOf<OrmelEngine::TextAsset>()), TwinOf(m_Text));
    EXPECT_EQ(twin->Load(S("TRACK"), TypeOf<OrmelEngine::Transform>()), TwinOf(m_Prefab->GetTransform()));
    EXPECT_EQ(twin->Load(S("nothing"), TypeOf<OrmelEngine::Object>()), nullptr);
    EXPECT_EQ(RaisedBy([&] { twin->Load(S("track"), nullptr); }), "NullReferenceException: (null)");

    DeleteObject(bundle);
    // The message tells the two failures apart: it is empty for a destroyed bundle and "(null)"
    // for a missing type.
    EXPECT_EQ(RaisedBy([&] { twin->Load(S("track"), TypeOf<OrmelEngine::Object>()); }), "NullReferenceException: ");
    // The type is checked first.
    EXPECT_EQ(RaisedBy([&] { twin->Load(S("track"), nullptr); }), "NullReferenceException: (null)");
}

TEST_F(ScriptResources, RequestsLookTheirAssetUpWhenAskedAndLoadOfTAnswersNullWithoutAT)
{
    Add("karts/red", m_Red);
    // The request is filled in by hand and has no operation behind it; get_asset needs just the
    // path and the type.
    auto* request = brevix::New<OrmelEngine::ResourceRequest>();
    request->m_Path = S("Karts/Red");
    request->m_Type = TypeOf<OrmelEngine::TextAsset>();
    OrmelEngine::Object* asset = request->get_asset();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetInstanceID(), m_Red);
    // The answer is not kept from the first call: with the type changed, the same request searches
    // again and finds no game object under "karts/red".
    request->m_Type = TypeOf<OrmelEngine::GameObject>();
    EXPECT_EQ(request->get_asset(), nullptr);
    EXPECT_EQ(Resources::Load<OrmelEngine::GameObject>(S("karts/red")), nullptr);
    EXPECT_EQ(Resources::Load<OrmelEngine::TextAsset>(S("karts/none")), nullptr);

    auto* bundle = static_cast<AssetBundle*>(CreateObjectOfClass(kClassAssetBundle, 0, kMemBaseObject, kCreateObjectDefault));
    AssetBundle::AssetInfo text;
    text.asset.SetInstanceID(m_Text->GetInstanceID());
    bundle->m_Container.insert({"track", text});
    auto* fromBundle = brevix::New<OrmelEngine::AssetBundleRequest>();
    fromBundle->m_Path = S("Track");
    fromBundle->m_Type = TypeOf<OrmelEngine::TextAsset>();
    // Path and type are set but the bundle is still null, which raises the same empty message as a
    // destroyed bundle.
    EXPECT_EQ(RaisedBy([&] { fromBundle->get_asset(); }), "NullReferenceException: ");
    fromBundle->m_AssetBundle = TwinOf<OrmelEngine::AssetBundle>(bundle);
    EXPECT_EQ(fromBundle->get_asset(), TwinOf(m_Text));
    // TearDown knows nothing of this bundle, so the test deletes it itself.
    DeleteObject(bundle);
    // The operations' handles hold no operation: keep their finalizers from looking for one.
}
