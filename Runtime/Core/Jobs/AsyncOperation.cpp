/*
 * Counts an operation's references and runs its completion at most once per setting. The function
 * pointer doubles as the pending flag: both invoke calls clear it before calling out, and a
 * callback set without a function never runs.
 */
#include "Runtime/Core/Jobs/AsyncOperation.h"

#include "Runtime/Core/BaseClasses/Object.h"

void AsyncOperationRetain(AsyncOperation* operation)
{
    operation->m_RefCount.fetch_add(1, std::memory_order_seq_cst);
}

void AsyncOperationRelease(AsyncOperation* operation)
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference;
    // with 2 holders, the first release sees 2 and deletes nothing.
    if (operation->m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete operation;
}

void AsyncOperationSetCompletion(AsyncOperation* operation, AsyncOperation::CompletionFunction function, Object* owner,
                                 void* userData, AsyncOperation::CompletionCallback callback)
{
    // Kept as an ID, not a pointer, so that an owner destroyed in the meantime is looked up again
    // rather than dereferenced.
    operation->m_OwnerInstanceID = owner != nullptr ? owner->GetInstanceID() : 0;
    operation->m_CompletionFunction = function;
    operation->m_UserData = userData;
    operation->m_CompletionCallback = callback;
}

void AsyncOperationInvokeCompletion(AsyncOperation* operation)
{
    AsyncOperation::CompletionFunction function = operation->m_CompletionFunction;
    if (function == nullptr)
        return;
    // Spent before the calls: a completion that queues or waits again must not re-enter.
    operation->m_CompletionFunction = nullptr;
    Object* owner = PPtrToObject(operation->m_OwnerInstanceID);
    if (owner != nullptr)
        function(owner, operation->m_UserData);
    if (operation->m_CompletionCallback != nullptr)
        operation->m_CompletionCallback(operation->m_UserData);
}

void AsyncOperationInvokeCallbackOnly(AsyncOperation* operation)
{
    if (operation->m_CompletionFunction == nullptr)
        return;
    operation->m_CompletionFunction = nullptr;
    if (operation->m_CompletionCallback != nullptr)
        operation->m_CompletionCallback(operation->m_UserData);
}

bool AsyncOperationHasCompletion(const AsyncOperation* operation)
{
    return operation->m_CompletionFunction != nullptr;
}
