#include "Runtime/ScriptBindings/AsyncOperationBindings.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Core/Jobs/AsyncOperation.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// The references the handles made here hold, counted by operation. The collector finalizes
// a handle at some collection or never; what the handles still hold at process end is given
// back then, so that no operation outlives the process's clean-up.
std::mutex s_HeldMutex;
std::unordered_map<AsyncOperation*, int>* s_Held = nullptr;

void Hold(AsyncOperation* operation)
{
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    if (s_Held == nullptr)
        s_Held = new std::unordered_map<AsyncOperation*, int>();
    ++(*s_Held)[operation];
}

void LetGo(AsyncOperation* operation)
{
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    if (s_Held == nullptr)
        return;
    auto found = s_Held->find(operation);
    if (found != s_Held->end() && --found->second == 0)
        s_Held->erase(found);
}

void CreateHeldTable()
{
}

// Handles that outlive this keep a dangling m_Ptr; no script code runs after it.
void ReleaseHeldReferences()
{
    std::unordered_map<AsyncOperation*, int>* held;
    {
        std::lock_guard<std::mutex> lock(s_HeldMutex);
        held = s_Held;
        s_Held = nullptr;
    }
    if (held == nullptr)
        return;
    for (const auto& [operation, count] : *held)
        for (int i = 0; i < count; ++i)
            AsyncOperationRelease(operation);
    delete held;
}

const bool s_HeldTableAdded = (AddStartupCallback(CreateHeldTable, ReleaseHeldReferences, 0), true);

// "m_Ptr" of OrmelEngine.AsyncOperation, where subclasses keep it too; null without the
// script class.
ScriptingFieldPtr OperationField()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr;
    return klass != nullptr ? ScriptClassFieldByName(klass, "m_Ptr") : nullptr;
}

void* OperationSlot(ScriptingObject* handle, ScriptingFieldPtr field)
{
    return reinterpret_cast<char*>(handle) + ScriptFieldOffset(field);
}

AsyncOperation* ReadOperation(ScriptingObject* handle)
{
    ScriptingFieldPtr field = handle != nullptr ? OperationField() : nullptr;
    if (field == nullptr)
        return nullptr;
    AsyncOperation* operation;
    std::memcpy(&operation, OperationSlot(handle, field), sizeof(operation));
    return operation;
}

AssetBundleCreateRequestOperation* RequestOf(ScriptingObject* handle)
{
    return dynamic_cast<AssetBundleCreateRequestOperation*>(ReadOperation(handle));
}

// Gives the handle's reference back. The field is cleared first: a second call finds no
// operation and raises instead of releasing a reference the handle no longer holds.
void AsyncOperation_InternalDestroy(ScriptingObject* self)
{
    AsyncOperation* operation = ReadOperation(self);
    if (operation == nullptr)
        RaiseNullReferenceException("GetRef");
    AsyncOperation* none = nullptr;
    std::memcpy(OperationSlot(self, OperationField()), &none, sizeof(none));
    LetGo(operation);
    // The count is atomic: the loading thread may drop its own reference at the same time,
    // and whichever release is last deletes the operation.
    AsyncOperationRelease(operation);
}

ScriptingObject* AssetBundleCreateRequest_get_assetBundle(ScriptingObject* self)
{
    AssetBundleCreateRequestOperation* request = RequestOf(self);
    if (request == nullptr)
        return nullptr;
    return ScriptObjectFor(PPtrToObject(request->GetAssetBundle()));
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(ScriptingObject* self)
{
    if (AssetBundleCreateRequestOperation* request = RequestOf(self))
        request->DisableCompatibilityChecks();
}

const InternalCallRegistration kAsyncOperationInternalCalls[] = {
    ORMEL_INTERNAL_CALL(AsyncOperation, InternalDestroy),
    ORMEL_INTERNAL_CALL(AssetBundleCreateRequest, get_assetBundle),
    ORMEL_INTERNAL_CALL(AssetBundleCreateRequest, DisableCompatibilityChecks),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kAsyncOperationInternalCalls);
} // namespace

ScriptingObject* NewScriptAsyncOperation(AsyncOperation* operation)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr;
    ScriptingFieldPtr field = OperationField();
    if (klass == nullptr || field == nullptr)
    {
        AsyncOperationRelease(operation);
        return nullptr;
    }
    ScriptingObject* handle = ScriptNewObject(klass);
    std::memcpy(OperationSlot(handle, field), &operation, sizeof(operation));
    Hold(operation);
    return handle;
}

AsyncOperation* ScriptAsyncOperationPtr(ScriptingObject* handle)
{
    return ReadOperation(handle);
}
