#pragma once
// The base of every background operation scripts can wait for. Several holders keep it
// alive at once (the script object, the loading queue, a waiting coroutine), each through
// one reference; whichever release brings the count to 0 deletes it, on any thread.
// The completion runs once, on the main thread.

#include <atomic>
#include <cstdint>



class Object;

class AsyncOperation
{
public:
    typedef void (*CompletionFunction)(Object* owner, void* userData);
    typedef void (*CompletionCallback)(void* userData);

    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    int32_t GetReferenceCount() const { return m_RefCount.load(std::memory_order_acquire); }

protected:
    // Progress first, then done behind a full barrier: a reader that sees done sees the
    // final progress.
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_seq_cst); }
    void MarkDone()
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_Done.store(true, std::memory_order_seq_cst);
    }
    bool ReadDone() const { return m_Done.load(std::memory_order_seq_cst); }
    float ReadProgress() const { return m_Progress.load(std::memory_order_seq_cst); }

    int32_t m_Priority = 0;

private:
    friend void AsyncOperationRetain(AsyncOperation*);
    friend void AsyncOperationRelease(AsyncOperation*);
    friend void AsyncOperationSetCompletion(AsyncOperation*, AsyncOperation::CompletionFunction, Object*, void*,
                                            AsyncOperation::CompletionCallback);
    friend void AsyncOperationInvokeCompletion(AsyncOperation*);
    friend void AsyncOperationInvokeCallbackOnly(AsyncOperation*);
    friend bool AsyncOperationHasCompletion(const AsyncOperation*);

    std::atomic<int32_t> m_RefCount{1};
    CompletionFunction m_CompletionFunction = nullptr;
    CompletionCallback m_CompletionCallback = nullptr;
    void* m_UserData = nullptr;
    int32_t m_OwnerInstanceID = 0;
    std::atomic<bool> m_Done{false};
    std::atomic<float> m_Progress{0.0f};
};

void AsyncOperationRetain(AsyncOperation* operation);
// Deletes the operation when this was the last reference.
void AsyncOperationRelease(AsyncOperation* operation);
// Owner may be null (no owner). All empty clears a pending completion.
void AsyncOperationSetCompletion(AsyncOperation* operation, AsyncOperation::CompletionFunction function, Object* owner,
                                 void* userData, AsyncOperation::CompletionCallback callback);
// Main thread. Runs the function with the owner (only when the owner still exists), then
// the callback; a second call finds nothing pending.
void AsyncOperationInvokeCompletion(AsyncOperation* operation);
// For operations dropped unperformed: only the callback runs, and the completion is spent.
void AsyncOperationInvokeCallbackOnly(AsyncOperation* operation);
// Whether a completion is set and not yet spent (a coroutine already waits for it).
bool AsyncOperationHasCompletion(const AsyncOperation* operation);
