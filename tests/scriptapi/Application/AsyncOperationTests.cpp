// OrmelEngine.AsyncOperation and the asset-bundle creation request: the handle's one
// reference to its operation, given back once (also when the script manager has gone, and
// never reported by the finalizer afterwards), also while another thread lets go of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/ScriptBindings/AsyncOperationBindings.h"
#include "scriptapi/Core/AsyncOperation.h"
#include "scriptapi/Core/Resources.h"
#include "tests/scriptapi/Application/ApplicationTestSupport.h"

using namespace apptest;

namespace
{
// Counts its deletions.
class CountedOperation : public AsyncOperation
{
public:
    ~CountedOperation() override { ++s_Deleted; }
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.0f; }
    static inline std::atomic<int> s_Deleted{0};
};

OrmelEngine::AsyncOperation* HandleOf(AsyncOperation* operation)
{
    return static_cast<OrmelEngine::AsyncOperation*>(NewScriptAsyncOperation(operation));
}

OrmelEngine::AssetBundleCreateRequest* RequestHandleOf(AsyncOperation* operation)
{
    auto* handle = brevix::New<OrmelEngine::AssetBundleCreateRequest>();
    handle->m_Ptr = operation;
    return handle;
}
} // namespace

TEST(ScriptAsyncOperation, TheHandleGivesItsReferenceBackOnceAndThenHasNoOperation)
{
    CountedOperation::s_Deleted = 0;
    auto* operation = new CountedOperation();
    AsyncOperationRetain(operation);
    OrmelEngine::AsyncOperation* handle = HandleOf(operation);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->m_Ptr, operation);
    EXPECT_EQ(ScriptAsyncOperationPtr(handle), operation);
    EXPECT_EQ(operation->GetReferenceCount(), 2);

    handle->InternalDestroy();
    EXPECT_EQ(handle->m_Ptr, nullptr);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    // A second release finds nothing to give back, and the operation keeps the reference
    // its other holder has; the finalizer of a handle released once reports nothing.
    EXPECT_EQ(RaisedBy([&] { handle->InternalDestroy(); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedBy([&] { handle->Finalize(); }), "");
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(CountedOperation::s_Deleted, 0);

    // The finalizer gives back the last reference: the operation goes.
    OrmelEngine::AsyncOperation* last = HandleOf(operation);
    last->Finalize();
    EXPECT_EQ(CountedOperation::s_Deleted, 1);

    // A handle made by script code holds no operation.
    auto* empty = brevix::New<OrmelEngine::AsyncOperation>();
    empty->ctor();
    EXPECT_EQ(RaisedBy([&] { empty->InternalDestroy(); }), "NullReferenceException: GetRef");
}

TEST(ScriptAsyncOperation, AHandleFinalizedAfterTheScriptManagerWentGivesItsReferenceBackSilently)
{
    CountedOperation::s_Deleted = 0;
    auto* operation = new CountedOperation();
    AsyncOperationRetain(operation);
    OrmelEngine::AsyncOperation* handle = HandleOf(operation);
    ASSERT_NE(handle, nullptr);
    // As at the player's quit: the managers go, then the leftover handles are finalized.
    Object* manager = GetManagerPtrFromContext(kBrevixManagerSlot);
    SetManagerInContext(kBrevixManagerSlot, nullptr);
    EXPECT_EQ(RaisedBy([&] { handle->Finalize(); }), "");
    SetManagerInContext(kBrevixManagerSlot, manager);
    EXPECT_EQ(handle->m_Ptr, nullptr);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    AsyncOperationRelease(operation);
    EXPECT_EQ(CountedOperation::s_Deleted, 1);
}

TEST(ScriptAsyncOperation, TheLastOfTwoReleasesOnTwoThreadsDeletesTheOperationOnce)
{
    CountedOperation::s_Deleted = 0;
    const int kRounds = 200;
    for (int round = 0; round < kRounds; ++round)
    {
        auto* operation = new CountedOperation();
        // One reference for the handle, one for the loading thread.
        AsyncOperationRetain(operation);
        OrmelEngine::AsyncOperation* handle = HandleOf(operation);
        std::atomic<bool> go{false};
        std::thread loading([&] {
            while (!go.load())
            {
            }
            AsyncOperationRelease(operation);
        });
        go = true;
        handle->Finalize();
        loading.join();
    }
    EXPECT_EQ(CountedOperation::s_Deleted, kRounds);
}

TEST(ScriptAsyncOperation, UnloadUnusedAssetsQueuesACollectionAndHandsBackItsOperation)
{
    OrmelEngine::AsyncOperation* handle = OrmelEngine::Resources::UnloadUnusedAssets();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->klass, OrmelEngine::AsyncOperation::StaticClass());
    auto* operation = dynamic_cast<UnloadUnusedAssetsOperation*>(static_cast<AsyncOperation*>(handle->m_Ptr));
    ASSERT_NE(operation, nullptr);
    std::vector<PreloadManagerOperation*> queued = GetPreloadManager().GetQueuedOperations();
    EXPECT_EQ(queued, std::vector<PreloadManagerOperation*>{operation});
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    handle->InternalDestroy();
    DestroyPreloadManager();
}

TEST(ScriptAsyncOperation, ACreationRequestHasNoBundleUntilItMadeOne)
{
    auto* operation = new AssetBundleCreateRequestOperation();
    OrmelEngine::AssetBundleCreateRequest* request = RequestHandleOf(operation);
    EXPECT_EQ(request->get_assetBundle(), nullptr);
    EXPECT_TRUE(operation->GetCompatibilityChecks());
    request->DisableCompatibilityChecks();
    EXPECT_FALSE(operation->GetCompatibilityChecks());

    Object* bundle = CreateObjectOfClass(kClassAssetBundle, 0, kMemBaseObject, kCreateObjectDefault);
    operation->Complete(bundle->GetInstanceID());
    OrmelEngine::AssetBundle* made = request->get_assetBundle();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, static_cast<brevix::Object*>(ScriptObjectFor(bundle)));
    EXPECT_EQ(made->klass, OrmelEngine::AssetBundle::StaticClass());
    DeleteObject(bundle);
    EXPECT_EQ(request->get_assetBundle(), nullptr) << "the bundle is gone";

    request->InternalDestroy();
    // A request whose operation is of another kind, or that has none, has no bundle.
    auto* other = new CountedOperation();
    OrmelEngine::AssetBundleCreateRequest* mismatched = RequestHandleOf(other);
    EXPECT_EQ(mismatched->get_assetBundle(), nullptr);
    mismatched->DisableCompatibilityChecks();
    mismatched->InternalDestroy();
    EXPECT_EQ(mismatched->get_assetBundle(), nullptr);
}
