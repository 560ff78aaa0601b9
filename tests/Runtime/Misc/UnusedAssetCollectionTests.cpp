// The unused-asset collection over text assets and script twins: what script statics hold
// survives, what nothing holds is destroyed, and the two summary lines; the hooks start-up
// installs for it and for the loading thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <regex>
#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/UnusedAssetScriptWalk.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Player/PlayerScripting.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UnusedAssetCollection.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// A script class whose static field holds an engine object's twin.
struct AssetHolder : brevix::Object
{
    // The field is static, so its value outlives each test. A test that sets it has to put it back
    // to null, or the next one starts with a twin it did not create still held.
    static OrmelEngine::Object* s_Held;
    BREVIX_CLASS(AssetHolder)
};
OrmelEngine::Object* AssetHolder::s_Held;
}

BREVIX_DEFINE_CLASS(AssetHolder, brevix::Object, bridgetest::kImage, "Tests", "AssetHolder", brevix::kTypePublic)
{
    // Registers the address of the static, not its present value, so a plain assignment to s_Held
    // is enough to change what the script side holds.
    d.AddStaticField("s_Held", &AssetHolder::s_Held);
}

namespace
{
// An identifier of 0 leaves the choice to the creation call, so callers read the real one back
// with GetInstanceID.
TextAsset* NewTextAsset(InstanceID identifier = 0)
{
    return static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, identifier, kMemBaseObject, kCreateObjectDefault));
}

std::string Collect(bool scripts)
{
    // The script walk is installed just for the one collection and taken out again afterwards, so
    // it does not leak into tests that check who installed it. Standard output is captured because
    // the summary lines are printed there.
    SetUnusedAssetScriptWalk(GetBrevixUnusedAssetScriptWalk());
    testing::internal::CaptureStdout();
    CollectUnusedAssets(scripts);
    std::string printed = testing::internal::GetCapturedStdout();
    SetUnusedAssetScriptWalk(nullptr);
    return printed;
}

TEST(UnusedAssetCollection, AssetHeldByScriptStaticSurvivesAndUnheldIsDestroyed)
{
    TextAsset* held = NewTextAsset();
    TextAsset* loose = NewTextAsset();
    InstanceID heldID = held->GetInstanceID();
    InstanceID looseID = loose->GetInstanceID();
    AssetHolder::s_Held = reinterpret_cast<OrmelEngine::Object*>(ScriptObjectFor(held));
    ASSERT_NE(AssetHolder::s_Held, nullptr);
    // The loose asset gets a twin as well. Its destruction below therefore shows that having a
    // twin does not keep an asset alive; the twin must be reachable from a script static.
    ScriptObjectFor(loose);

    Collect(true);
    EXPECT_EQ(FindObjectByInstanceID(heldID), held);
    EXPECT_EQ(FindObjectByInstanceID(looseID), nullptr);

    // Without script references nothing keeps the held one.
    Collect(false);
    // s_Held still points to the twin at this moment, so the asset went because the collection was
    // told to ignore scripts. The static is cleared only after that.
    EXPECT_EQ(FindObjectByInstanceID(heldID), nullptr);
    AssetHolder::s_Held = nullptr;
}

TEST(UnusedAssetCollection, SameSurvivorsWhateverTheIdentifierRange)
{
    // One asset above the direct-index limit forces the hashed look-up.
    for (InstanceID high : {0, 70000})
    {
        // The first pass takes whatever identifier creation hands out, the second forces 70000.
        // The loose asset has an ordinary identifier in both, so the second pass mixes the two
        // ranges.
        TextAsset* held = high != 0 ? NewTextAsset(high) : NewTextAsset();
        TextAsset* loose = NewTextAsset();
        InstanceID heldID = held->GetInstanceID();
        InstanceID looseID = loose->GetInstanceID();
        AssetHolder::s_Held = reinterpret_cast<OrmelEngine::Object*>(ScriptObjectFor(held));
        Collect(true);
        EXPECT_EQ(FindObjectByInstanceID(heldID), held) << high;
        EXPECT_EQ(FindObjectByInstanceID(looseID), nullptr) << high;
        // Clearing the static and collecting again shows that it was the one thing holding the
        // asset, and leaves nothing behind for the next pass.
        AssetHolder::s_Held = nullptr;
        Collect(true);
        EXPECT_EQ(FindObjectByInstanceID(heldID), nullptr) << high;
    }
}

TEST(UnusedAssetCollection, PrefabReachedOnlyFromAScriptStaticKeepsItsWholeHierarchy)
{
    // A prefab as a level's shared assets hold it: persistent game objects, a child under the
    // root, and nothing but a script static (a script's prefab field) holding the root.
    Ormel::GameObject* root = CreateGameObjectWithComponents("Diamond", "Transform", nullptr);
    Ormel::GameObject* child = CreateGameObjectWithComponents("Sparkle", "Transform", nullptr);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(child, nullptr);
    // The child is reachable from the held root only through this transform link, so a refused
    // parenting would make the survival checks below meaningless.
    ASSERT_TRUE(child->GetTransform()->SetParent(root->GetTransform(), kWorldPositionStays));
    std::vector<Object*> prefab = {root, root->GetTransform(), child, child->GetTransform()};
    std::vector<InstanceID> identifiers;
    for (Object* object : prefab)
    {
        // Components are objects with identifiers of their own, so all four entries are marked.
        // The identifiers are saved now because a destroyed object can no longer be asked for its
        // own.
        object->SetPersistent(true);
        identifiers.push_back(object->GetInstanceID());
    }
    AssetHolder::s_Held = reinterpret_cast<OrmelEngine::Object*>(ScriptObjectFor(root));
    ASSERT_NE(AssetHolder::s_Held, nullptr);

    // What the script reaches is followed like any other live object: its components and its
    // children stay with it, in this collection and the next.
    for (int collection = 0; collection < 2; ++collection)
    {
        // The second round would expose state left over from the first, such as a mark that was
        // not reset.
        Collect(true);
        for (size_t i = 0; i < prefab.size(); ++i)
            EXPECT_EQ(FindObjectByInstanceID(identifiers[i]), prefab[i]) << collection << " " << i;
        EXPECT_EQ(root->GetTransform()->GetChild(0), child->GetTransform());
    }

    AssetHolder::s_Held = nullptr;
    Collect(true);
    // With the root released the whole hierarchy has to go in one collection; a child or transform
    // left over would show up here by its identifier.
    for (InstanceID identifier : identifiers)
        EXPECT_EQ(FindObjectByInstanceID(identifier), nullptr) << identifier;
    Collect(true);
}

TEST(UnusedAssetCollection, PrintsTheTwoSummaryLines)
{
    // Clears away unheld assets from earlier tests, so that the count of the next collection is
    // exactly the two created here.
    Collect(true);
    NewTextAsset();
    NewTextAsset();
    std::string printed = Collect(true);
    std::smatch match;
    // The match results point into the searched string, so the output is kept in a named variable
    // for as long as they are read.
    ASSERT_TRUE(std::regex_search(printed, match,
                                  std::regex("\nUnloading (-?\\d+) unused Assets to reduce memory usage\\. Loaded "
                                             "Objects now: (\\d+)\\.\n")))
        << printed;
    EXPECT_EQ(match[1].str(), "2");
    // The printed total is the number of objects after the deletion, so nothing may be created or
    // destroyed between the collection and this comparison.
    EXPECT_EQ(std::stoul(match[2].str()), GetInstanceIDMap()->size());
    EXPECT_TRUE(std::regex_search(printed, std::regex("Total: \\d+\\.\\d{6} ms \\(FindLiveObjects: \\d+\\.\\d{6} ms "
                                                      "CreateObjectMapping: \\d+\\.\\d{6} ms MarkObjects: \\d+\\.\\d{6} "
                                                      "ms  DeleteObjects: \\d+\\.\\d{6} ms\\)\n\n")))
        << printed;
}
}

TEST(UnusedAssetCollection, StartUpAttachesTheLoadingThreadAndLetsScriptsHoldAssets)
{
    struct AttachedCheck : PreloadManagerOperation
    {
        // Written on the loading thread and read by the test, hence atomic. The start value -1
        // tells an operation that did not run from one that ran unattached, which gives 0.
        std::atomic<int> attached{-1};
        void Perform() override
        {
            attached = ScriptCurrentThread() != nullptr ? 1 : 0;
            SetProgress(1.0f);
            MarkDone();
        }
        void IntegrateMainThread() override {}
        bool HasIntegrateMainThread() const override { return false; }
        // Makes the single UpdateMainThread call below wait for the operation, so the result can
        // be read straight after it.
        bool MustCompleteNextFrame() const override { return true; }
    };
    InstallPlayerScripting();
    AttachedCheck* operation = new AttachedCheck();
    GetPreloadManager().AddToQueue(operation);
    GetPreloadManager().UpdateMainThread();
    EXPECT_EQ(operation->attached.load(), 1);
    // The result is read before this release, which gives up the test's hold on the operation. The
    // manager is destroyed next, while the scripting hooks are still installed.
    AsyncOperationRelease(operation);
    DestroyPreloadManager();

    TextAsset* held = NewTextAsset();
    InstanceID heldID = held->GetInstanceID();
    AssetHolder::s_Held = reinterpret_cast<OrmelEngine::Object*>(ScriptObjectFor(held));
    {
        LogRecorder quiet;
        // Called directly and not through Collect, which would install a script walk itself and so
        // hide whether InstallPlayerScripting had done it.
        CollectUnusedAssets(true);
    }
    EXPECT_EQ(FindObjectByInstanceID(heldID), held);
    AssetHolder::s_Held = nullptr;
    RemovePlayerScripting();
    {
        LogRecorder quiet;
        CollectUnusedAssets(true);
    }
    EXPECT_EQ(FindObjectByInstanceID(heldID), nullptr);
}
