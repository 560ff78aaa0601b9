// Asynchronous delegate calls: one thread of the runtime runs them in the order they were
// begun. The thread starts with the first call and is joined when the process ends.
#include <gc/gc.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/script_runtime/corlib/Delegate.h"

namespace brevix {

namespace {
// mutex_ guards calls_, quit_ and the start of thread_; wake_ signals a change to either of the
// first two.
class AsyncCallThread {
public:
    ~AsyncCallThread() {
        {
            // quit_ changes under the mutex so that Run cannot check it, miss the notification and
            // then sleep for good.
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        // With no call ever queued there is no thread, and join on a thread that is not joinable
        // throws.
        if (thread_.joinable()) thread_.join();
    }

    // The queue holds each call's result by a strong handle until it has run.
    void Queue(AsyncResult* result) {
        uint32_t handle = GCHandleNew(result);
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(handle);
            // Tested under the lock, so two callers queueing their first calls at once still start
            // a single thread.
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

private:
    void Run() {
        ThreadHandle* attached = ThreadAttach();
        for (;;) {
            uint32_t handle;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || !calls_.empty(); });
                // Quitting alone does not end the loop: with two calls still queued at exit, both
                // run before the empty queue breaks it.
                if (calls_.empty()) break;
                handle = calls_.front();
                calls_.pop_front();
            }
            // The lock is released by now, so a body or callback may begin another call, which
            // takes the same mutex in Queue. The handle is freed only after the callback too has
            // returned.
            RunCall(static_cast<AsyncResult*>(GCHandleTarget(handle)));
            GCHandleFree(handle);
        }
        ThreadDetach(attached);
    }

    static void RunCall(AsyncResult* result) {
        try {
            result->run(result);
        } catch (const ScriptException& exception) {
            // Kept for EndAsyncCall, which throws it on the thread that asks for the result;
            // escaping from here, it would end the process.
            result->exception = exception.object();
        }
        std::atomic_ref<int32_t> completed(result->completed);
        // The release store pairs with the acquire loads in get_IsCompleted and EndAsyncCall:
        // whoever reads 1 also sees the exception and whatever the body wrote.
        completed.store(1, std::memory_order_release);
        completed.notify_all();
        // The callback runs after completion is published, because it may call EndAsyncCall on
        // this very thread, which would otherwise wait for itself.
        if (result->callback != nullptr) {
            try {
                result->callback->Invoke(result);
            } catch (const ScriptException& exception) {
                // By now the call's outcome is published and may already have been collected, so a
                // callback's exception is only logged.
                RuntimeLog(std::string("An asynchronous call's callback raised an exception: ") + exception.what());
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<uint32_t> calls_;
    bool quit_ = false;
    std::thread thread_;
};

AsyncCallThread& CallThread() {
    static AsyncCallThread thread;
    return thread;
}
} // namespace

// GC_MALLOC returns zeroed memory that the collector scans for pointers, so objects named in a
// reachable record stay alive. Its null on exhaustion becomes std::bad_alloc.
void* NewCallRecord(size_t size) {
    void* memory = GC_MALLOC(size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

bool AsyncResult::get_IsCompleted() {
    return std::atomic_ref<int32_t>(completed).load(std::memory_order_acquire) != 0;
}

AsyncResult* BeginAsyncCall(Delegate* d, void (*body)(AsyncResult*), void* call, AsyncCallback* callback, Object* state) {
    auto* result = New<AsyncResult>();
    result->async_delegate = d;
    result->async_state = state;
    result->callback = callback;
    result->call = call;
    result->run = body;
    // Queued last: the thread may run the body before Queue returns, so every field it reads must
    // already be set.
    CallThread().Queue(result);
    return result;
}

// Waits for the call to finish and returns its record for the caller to read the result from, or
// throws what the body threw.
AsyncResult* EndAsyncCall(Delegate* d, IAsyncResult* asyncResult) {
    if (asyncResult == nullptr) RaiseArgumentNull("result");
    // The class test comes first, since the cast to AsyncResult after || is valid only once it has
    // passed.
    if (!IsInstanceOf(asyncResult, AsyncResult::StaticClass()) ||
        static_cast<AsyncResult*>(static_cast<Object*>(asyncResult))->async_delegate != d)
        RaiseInvalidOperation("The IAsyncResult object provided does not match this delegate.");
    auto* result = static_cast<AsyncResult*>(static_cast<Object*>(asyncResult));
    if (result->end_invoke_called)
        RaiseInvalidOperation("EndInvoke can only be called once for each asynchronous operation.");
    // Set before waiting, so a later EndInvoke is refused even when this one ends by throwing the
    // call's exception.
    result->end_invoke_called = true;
    // wait sleeps only while the value is still 0, so a completion between the load and the wait
    // is not missed.
    std::atomic_ref<int32_t> completed(result->completed);
    while (completed.load(std::memory_order_acquire) == 0) completed.wait(0, std::memory_order_acquire);
    if (result->exception != nullptr) Throw(static_cast<Exception*>(result->exception));
    return result;
}

BREVIX_DEFINE_INTERFACE(IAsyncResult, kCorlibImageName, "System", "IAsyncResult") {
    d.AddAbstractMethod<Object*()>("get_AsyncState");
    d.AddAbstractMethod<bool()>("get_IsCompleted");
    d.AddAbstractMethod<bool()>("get_CompletedSynchronously");
}

BREVIX_DEFINE_CLASS(AsyncResult, Object, kCorlibImageName, "System.Runtime.Remoting.Messaging", "AsyncResult",
                    kTypePublic) {
    // The run and call members, which BeginAsyncCall fills in, are not described as fields.
    d.AddField("async_state", &AsyncResult::async_state, kFieldPrivate);
    d.AddField("async_delegate", &AsyncResult::async_delegate, kFieldPrivate);
    d.AddField("callback", &AsyncResult::callback, kFieldPrivate);
    d.AddField("result", &AsyncResult::result, kFieldPrivate);
    d.AddField("exception", &AsyncResult::exception, kFieldPrivate);
    d.AddField("completed", &AsyncResult::completed, kFieldPrivate);
    d.AddField("end_invoke_called", &AsyncResult::end_invoke_called, kFieldPrivate);
    d.AddInterface(IAsyncResult::StaticClass());
    d.AddMethod<&AsyncResult::get_AsyncState>("get_AsyncState", kMethodPublic | kMethodVirtual | kMethodSpecialName);
    d.AddMethod<&AsyncResult::get_IsCompleted>("get_IsCompleted", kMethodPublic | kMethodVirtual | kMethodSpecialName);
    d.AddMethod<&AsyncResult::get_CompletedSynchronously>("get_CompletedSynchronously",
                                                          kMethodPublic | kMethodVirtual | kMethodSpecialName);
    d.AddMethod<&AsyncResult::get_AsyncDelegate>("get_AsyncDelegate", kMethodPublic | kMethodVirtual | kMethodSpecialName);
}

BREVIX_DEFINE_DELEGATE(AsyncCallback, kCorlibImageName, "System", "AsyncCallback")

} // namespace brevix
