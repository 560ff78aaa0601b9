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
// The handles made here, each with the operation it holds a reference to and where its
// "m_Ptr" lies. The collector finalizes a handle at some collection or never; what the handles
// still hold at process end is given back then, and their "m_Ptr" cleared, so that no
// operation outlives the process's clean-up and a handle finalized afterwards (the script
// manager may be gone by then) finds nothing to give back and reports nothing.
struct HeldOperation
{
    AsyncOperation* operation;
    size_t offset;
};
std::mutex s_HeldMutex;
std::unordered_map<ScriptingObject*, HeldOperation>* s_Held = nullptr;

void Hold(ScriptingObject* handle, AsyncOperation* operation, size_t offset)
{
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    if (s_Held == nullptr)
        s_Held = new std::unordered_map<ScriptingObject*, HeldOperation>();
    (*s_Held)[handle] = HeldOperation{operation, offset};
}

// Where the handle keeps its operation, if it is one of the handles made here.
bool FindHeld(ScriptingObject* handle, size_t& offset)
{
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    if (s_Held == nullptr)
        return false;
    auto found = s_Held->find(handle);
    if (found == s_Held->end())
        return false;
    offset = found->second.offset;
    return true;
}

void LetGo(ScriptingObject* handle)
{
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    if (s_Held != nullptr)
        s_Held->erase(handle);
}

void CreateHeldTable()
{
}

void ReleaseHeldReferences()
{
    std::unordered_map<ScriptingObject*, HeldOperation>* held;
    {
        std::lock_guard<std::mutex> lock(s_HeldMutex);
        held = s_Held;
        s_Held = nullptr;
    }
    if (held == nullptr)
        return;
    for (const auto& [handle, entry] : *held)
    {
        AsyncOperation* none = nullptr;
        std::memcpy(reinterpret_cast<char*>(handle) + entry.offset, &none, sizeof(none));
        AsyncOperationRelease(entry.operation);
    }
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

// Where the handle keeps its operation: known for the handles made here, else from the
// script class; false for a null handle or without the class.
bool OperationOffset(ScriptingObject* handle, size_t& offset)
{
    if (handle == nullptr)
        return false;
    if (FindHeld(handle, offset))
        return true;
    ScriptingFieldPtr field = OperationField();
    if (field == nullptr)
        return false;
    offset = ScriptFieldOffset(field);
    return true;
}

AsyncOperation* ReadOperation(ScriptingObject* handle)
{
    size_t offset = 0;
    if (!OperationOffset(handle, offset))
        return nullptr;
    AsyncOperation* operation;
    std::memcpy(&operation, reinterpret_cast<char*>(handle) + offset, sizeof(operation));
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
    size_t offset = 0;
    AsyncOperation* operation = OperationOffset(self, offset) ? ReadOperation(self) : nullptr;
    if (operation == nullptr)
        RaiseNullReferenceException("GetRef");
    AsyncOperation* none = nullptr;
    std::memcpy(reinterpret_cast<char*>(self) + offset, &none, sizeof(none));
    LetGo(self);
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
    Hold(handle, operation, ScriptFieldOffset(field));
    return handle;
}

AsyncOperation* ScriptAsyncOperationPtr(ScriptingObject* handle)
{
    return ReadOperation(handle);
}
