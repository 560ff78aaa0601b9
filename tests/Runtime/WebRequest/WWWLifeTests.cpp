// How long a request lives: waits hold it until they end, a wait whose object goes is dropped
// without its call, and a cancelled request ends done with an error, so its waits end too.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/WebRequest/WWW.h"
#include "platform/apple/WWWConnection.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"

using namespace webtest;

namespace
{
// Both callbacks write to one list, so a test can check their order as well as whether they ran.
struct WaitLog
{
    std::vector<std::string> events;
};

void OnDone(Object* object, void* userData)
{
    // A call that arrives without its object gets a text of its own, so it cannot pass for a
    // normal one.
    static_cast<WaitLog*>(userData)->events.push_back(object != nullptr ? "done" : "done without object");
}

void OnCleanup(void* userData)
{
    static_cast<WaitLog*>(userData)->events.push_back("cleanup");
}

class WWWLife : public ::testing::Test
{
protected:
    WWWLife()
        : m_Calls(static_cast<DelayedCallManager*>(
              CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault))),
          m_Object(static_cast<Ormel::GameObject*>(
              CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        m_Object->Reset();
        // One number serves as both arguments. m_Frame already holds 1 here, because member
        // initializers run before the constructor's body.
        m_Calls->SetCurrentTime(m_Frame, m_Frame);
    }
    ~WWWLife() override
    {
        // A test that deletes the object itself sets the pointer to null, which keeps it from
        // being deleted twice. The manager goes last, so it still exists while the object is
        // destroyed.
        if (m_Object != nullptr)
            DeleteObject(m_Object);
        DeleteObject(m_Calls);
    }

    // One frame's dynamic pass, after the run loop served what arrived.
    void Frame()
    {
        // The number goes up first, so the pass counts as later than the frame in which a wait was
        // set up. The run loop comes before the update so that the waits see what has just
        // arrived.
        ++m_Frame;
        apple::RunMainRunLoopOnce();
        m_Calls->SetCurrentTime(m_Frame, m_Frame);
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    }

    DelayedCallManager* m_Calls;
    Ormel::GameObject* m_Object;
    int m_Frame = 1;
};
} // namespace

TEST_F(WWWLife, AWaitKeepsTheRequestAliveUntilItHasRunInALaterFrame)
{
    LoopbackHttpServer server(Serves("payload"));
    WWW* request = WWW::Create(server.Url("/w").c_str(), nullptr, -1, {}, false, 0, 0);
    request->Retain(); // the test's own look at the count
    WaitLog log;
    CallWhenDownloadDone(request, OnDone, m_Object, &log, OnCleanup);
    // One reference each for the creator, the test and the wait.
    EXPECT_EQ(request->GetRefCount(), 3);
    // The script object lets go: the wait still holds the request.
    request->Release();
    ASSERT_TRUE(RunLoopUntil([&] { return request->IsDone(); }));
    // The request is done, but the run loop does not call the waits; that is left to the manager's
    // update.
    EXPECT_TRUE(log.events.empty());
    // The check runs from the next frame on, in the dynamic pass.
    m_Calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_TRUE(log.events.empty());
    Frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"done", "cleanup"}));
    // The wait has given its reference back and only the test's own is left. No scheduled call
    // remains either, so the next frame adds no events.
    EXPECT_EQ(request->GetRefCount(), 1);
    EXPECT_EQ(m_Calls->GetScheduledCallCount(), 0);
    Frame();
    EXPECT_EQ(log.events.size(), 2u);
    request->Release();
}

TEST_F(WWWLife, DestroyingTheWaitingObjectDropsTheWaitWithoutItsCall)
{
    // Holds back the server's reply, so the request is certain to be unfinished when its waiting
    // object is destroyed.
    std::atomic<bool> answer{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.WaitUntil([&] { return answer.load(); }, 10);
        connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "late"));
    });
    WWW* request = WWW::Create(server.Url("/slow").c_str(), nullptr, -1, {}, false, 0, 0);
    WaitLog log;
    CallWhenDownloadDone(request, OnDone, m_Object, &log, OnCleanup);
    Frame();
    EXPECT_TRUE(log.events.empty());
    // The wait has looked once, found the request unfinished and stayed, still holding its
    // reference beside the creator's.
    EXPECT_EQ(request->GetRefCount(), 2);
    DeleteObject(m_Object);
    m_Object = nullptr;
    Frame();
    // Checked while the reply is still held back, so the wait ended because its object went and
    // not because the request finished. The cleanup runs all the same, and the wait's reference is
    // returned.
    EXPECT_EQ(log.events, (std::vector<std::string>{"cleanup"}));
    EXPECT_EQ(request->GetRefCount(), 1);
    answer = true;
    // Losing the wait does not disturb the request: it finishes as usual, and no further event
    // follows.
    ASSERT_TRUE(RunLoopUntil([&] { return request->IsDone(); }));
    Frame();
    EXPECT_EQ(log.events.size(), 1u);
    request->Release();
}

TEST_F(WWWLife, ACancelledRequestEndsDoneWithAnErrorAndItsWaitsResume)
{
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        // Part of the body, then nothing: the transfer stalls.
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nfirst");
        // Keeps the connection open with 5 of the 100 announced bytes sent, so neither a full body
        // nor a closed connection can end the request before the cancel.
        connection.WaitUntil([&] { return release.load(); }, 10);
    });
    WWW* request = WWW::Create(server.Url("/stall").c_str(), nullptr, -1, {}, false, 0, 0);
    WaitLog log;
    CallWhenDownloadDone(request, OnDone, m_Object, &log, OnCleanup);
    // Waits for the five bytes of "first", so the cancel falls in the middle of the body.
    ASSERT_TRUE(RunLoopUntil([&] { return request->GetSize() == 5; }));
    request->Cancel();
    Frame();
    EXPECT_TRUE(request->IsDone());
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_EQ(std::string(request->GetError()), "cancelled");
    Frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"done", "cleanup"}));
    // The bytes that came before stay readable; a second cancel changes nothing.
    EXPECT_EQ(request->GetSize(), 5);
    request->Cancel();
    EXPECT_EQ(std::string(request->GetError()), "cancelled");
    // Lets the server's handler return instead of waiting out its limit.
    release = true;
    request->Release();
}

TEST_F(WWWLife, CancellingADoneRequestChangesNothingAndDestroyingARunningOneReportsNothingMore)
{
    LoopbackHttpServer server(Serves("complete"));
    WWW* done = WWW::Create(server.Url("/done").c_str(), nullptr, -1, {}, false, 0, 0);
    ASSERT_TRUE(RunLoopUntil([&] { return done->IsDone(); }));
    done->Cancel();
    // The condition is never true, so the loop runs for the whole time given and a late report of
    // the cancel would have a chance to arrive.
    RunLoopUntil([] { return false; }, 0.02);
    EXPECT_EQ(done->GetError(), nullptr);
    done->Release();

    std::atomic<bool> release{false};
    LoopbackHttpServer slow([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        // These 2 bytes and the 8 sent later make up the announced 10, so the reply would be
        // complete if anyone were still reading.
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nab");
        connection.WaitUntil([&] { return release.load(); }, 10);
        connection.Send("cdefghij");
    });
    WWW* running = WWW::Create(slow.Url("/running").c_str(), nullptr, -1, {}, false, 0, 0);
    ASSERT_TRUE(RunLoopUntil([&] { return running->GetSize() == 2; }));
    EXPECT_EQ(apple::GetRunningWWWConnectionCount(), 1);
    // AddressSanitizer would catch a report reaching the freed request.
    running->Release();
    EXPECT_EQ(apple::GetRunningWWWConnectionCount(), 0);
    // The server sends the rest only now, after the request is gone, and the loop runs on for a
    // while to let any report of it come through.
    release = true;
    RunLoopUntil([] { return false; }, 0.05);
}
