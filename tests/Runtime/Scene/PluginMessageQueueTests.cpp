// Messages that native plug-ins post with OrmelSendMessage and their delivery once a frame:
// posting from many threads, posting order, null texts, the two failure lines, and posts
// made on the main thread or on other threads during a delivery pass.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Scene/PluginMessageQueue.h"
#include "Runtime/Core/Log/LogMessage.h"

namespace
{
// Posts messages with OrmelSendMessage, delivers them to stub functions and checks what arrived,
// in which order, and which console lines were printed. A pass asks FindByPath for the target and
// then SendToGameObject to call the method; a null target or a false answer produces a failure
// line. The stubs record into shared vectors without a lock, so delivery has to stay on the main
// thread. The fixture drains the shared queue and clears the records before each test, so that no
// test sees messages left by another.
struct Delivered
{
    std::string object;
    std::string method;
    std::string text;
    uint32_t length;
};

// Stand-ins for the scene and the script side: known names map to distinct addresses that
// delivery only hands back; "Inactive" exists but receives nothing.
char s_GameObjectSlots[3];
// These names are what a delivery records, so a message posted to "/Plugins/Receiver" shows up
// under "Receiver".
std::map<Object*, std::string> s_Names;
std::vector<Delivered> s_Delivered;
std::vector<std::string> s_Console;
// Kept outside the stub so that the test can join it after the pass; destroying a thread that is
// still joinable would end the program.
std::thread s_LatePoster;

Object* Slot(int i) { return reinterpret_cast<Object*>(&s_GameObjectSlots[i]); }

// Compares whole strings and walks no hierarchy. T0 to T7, the names used by the posting threads,
// share the receiver's slot. The path must not be null, since a std::string cannot be built from
// null; a null object name that was posted gets here as an empty text.
Object* FindByPath(const char* path)
{
    std::string name(path);
    if (name == "Main Camera")
        return Slot(0);
    if (name == "/Plugins/Receiver")
        return Slot(1);
    if (name == "Inactive")
        return Slot(2);
    if (name.size() > 1 && name[0] == 'T')
        return Slot(1);
    return nullptr;
}

// False means that nothing received the message. "Inactive" is refused before it is recorded,
// whereas the method "Missing" is recorded first and refused at the end, so it still counts in
// s_Delivered.
bool SendToGameObject(Object* gameObject, const char* methodName, const char* text, uint32_t length)
{
    if (gameObject == Slot(2))
        return false;
    s_Delivered.push_back({s_Names[gameObject], methodName, text, length});
    std::string method(methodName);
    // A script method that answers through a plug-in on the main thread.
    if (method == "Chain")
        OrmelSendMessage("Main Camera", "Answer", text);
    // A plug-in thread that posts while this pass holds the lock.
    if (method == "PostFromThread")
    {
        s_LatePoster = std::thread([] { OrmelSendMessage("Main Camera", "Late", "later"); });
        // Gives the thread time to reach the queue while the pass is still running. Joining it
        // here instead would wait for a thread that itself waits for this pass. If it starts late,
        // its message still falls to the next pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::string(methodName) != "Missing";
}

// The table is handed over by address, so it has to live as long as it is installed.
const PluginMessageDeliveryHooks s_Hooks = {FindByPath, SendToGameObject};

int CaptureConsole(int, const char* format, va_list arguments)
{
    // Longer lines are cut to 511 characters and stay terminated.
    char line[512];
    vsnprintf(line, sizeof(line), format, arguments);
    s_Console.push_back(line);
    return 0;
}

class PluginMessageQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Names = {{Slot(0), "Main Camera"}, {Slot(1), "Receiver"}, {Slot(2), "Inactive"}};
        SetConsoleOutputHook(CaptureConsole);
        SetPluginMessageDeliveryHooks(&s_Hooks);
        // With the stubs installed, this empties the queue of earlier messages; the records they
        // leave are then wiped by the clears below, which is why those come last.
        DeliverPluginMessages(GetPluginMessageQueue());
        s_Delivered.clear();
        s_Console.clear();
    }
    void TearDown() override
    {
        SetPluginMessageDeliveryHooks(nullptr);
        SetConsoleOutputHook(nullptr);
    }
};

TEST_F(PluginMessageQueueTest, EightThreadsEveryMessageOnceInPostingOrder)
{
    const int kThreads = 8;
    const int kPerThread = 2000;
    std::vector<std::thread> threads;
    std::atomic<int> finished{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &finished] {
            std::string object = "T" + std::to_string(t);
            // Each text names its thread and position, such as "3:17". The strings are temporaries
            // that die when the call returns, so the queue has to hold copies.
            for (int i = 0; i < kPerThread; ++i)
                OrmelSendMessage(object.c_str(), "OnPlugin", (std::to_string(t) + ":" + std::to_string(i)).c_str());
            finished.fetch_add(1);
        });
    // The main thread delivers frame after frame while the plug-in threads post.
    while (finished.load() < kThreads)
        DeliverPluginMessages(GetPluginMessageQueue());
    for (std::thread& thread : threads)
        thread.join();
    // Picks up messages posted after the last pass in the loop had finished but before the last
    // thread was counted.
    DeliverPluginMessages(GetPluginMessageQueue());

    ASSERT_EQ(s_Delivered.size(), (size_t)(kThreads * kPerThread));
    // Holds the index expected next from each thread. If 5 is due, a repeated 4 and a skipped 6
    // both fail; how the threads interleave is left open.
    std::vector<int> next(kThreads, 0);
    for (const Delivered& message : s_Delivered)
    {
        int t = 0, i = 0;
        ASSERT_EQ(sscanf(message.text.c_str(), "%d:%d", &t, &i), 2);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        // Each thread's messages arrive once each and in the order it posted them.
        ASSERT_EQ(i, next[(size_t)t]) << message.text;
        next[(size_t)t] = i + 1;
        EXPECT_EQ(message.method, "OnPlugin");
        EXPECT_EQ(message.length, message.text.size());
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[(size_t)t], kPerThread);
    EXPECT_TRUE(s_Console.empty());
    EXPECT_EQ(GetPluginMessageCount(GetPluginMessageQueue()), 0);
}

TEST_F(PluginMessageQueueTest, TwoMessagesInOneFrameGoOutInPostingOrderAndOnlyOnce)
{
    OrmelSendMessage("Main Camera", "OnDialog", "first");
    OrmelSendMessage("/Plugins/Receiver", "OnPath", "{\"a\":1}");
    OrmelSendMessage("Main Camera", "OnDialog", "second");
    EXPECT_EQ(GetPluginMessageCount(GetPluginMessageQueue()), 3);
    // Posting only queues a message; nothing is delivered before a pass.
    EXPECT_TRUE(s_Delivered.empty());

    DeliverPluginMessages(GetPluginMessageQueue());
    ASSERT_EQ(s_Delivered.size(), 3u);
    EXPECT_EQ(s_Delivered[0].object, "Main Camera");
    EXPECT_EQ(s_Delivered[0].text, "first");
    EXPECT_EQ(s_Delivered[1].object, "Receiver");
    EXPECT_EQ(s_Delivered[1].method, "OnPath");
    EXPECT_EQ(s_Delivered[1].text, "{\"a\":1}");
    // The length counts characters without the terminator: {"a":1} has seven.
    EXPECT_EQ(s_Delivered[1].length, 7u);
    EXPECT_EQ(s_Delivered[2].text, "second");

    // A second pass finds nothing, because the first removed what it delivered.
    DeliverPluginMessages(GetPluginMessageQueue());
    EXPECT_EQ(s_Delivered.size(), 3u);
}

TEST_F(PluginMessageQueueTest, NullTextsArriveEmpty)
{
    OrmelSendMessage("Main Camera", "OnNothing", nullptr);
    OrmelSendMessage("Main Camera", "OnEmpty", "");
    OrmelSendMessage(nullptr, "OnNoObject", "x");
    DeliverPluginMessages(GetPluginMessageQueue());
    // Only the two messages with a target reach the send stub; the one without an object name
    // fails in the lookup.
    ASSERT_EQ(s_Delivered.size(), 2u);
    EXPECT_EQ(s_Delivered[0].method, "OnNothing");
    EXPECT_EQ(s_Delivered[0].text, "");
    EXPECT_EQ(s_Delivered[0].length, 0u);
    EXPECT_EQ(s_Delivered[1].text, "");
    ASSERT_EQ(s_Console.size(), 1u);
    // The two spaces in a row surround the empty object name.
    EXPECT_EQ(s_Console[0], "SendMessage: object  not found!\n");
}

TEST_F(PluginMessageQueueTest, MissingTargetsPrintTheirLinesAndAreDropped)
{
    OrmelSendMessage("Nobody", "OnDialog", "a");
    OrmelSendMessage("Inactive", "OnDialog", "b");
    OrmelSendMessage("Main Camera", "Missing", "c");
    OrmelSendMessage("Main Camera", "OnDialog", "d");
    DeliverPluginMessages(GetPluginMessageQueue());
    ASSERT_EQ(s_Console.size(), 3u);
    EXPECT_EQ(s_Console[0], "SendMessage: object Nobody not found!\n");
    EXPECT_EQ(s_Console[1], "SendMessage: object Inactive does not have receiver for function OnDialog!\n");
    EXPECT_EQ(s_Console[2], "SendMessage: object Main Camera does not have receiver for function Missing!\n");
    // The message for "Missing" was recorded before the stub refused it, so "d" comes second.
    ASSERT_EQ(s_Delivered.size(), 2u);
    EXPECT_EQ(s_Delivered[1].text, "d");
    EXPECT_EQ(GetPluginMessageCount(GetPluginMessageQueue()), 0);

    // Without the scene's and the script side's functions nothing is found.
    SetPluginMessageDeliveryHooks(nullptr);
    // Without hooks a pass still takes the message and prints the same line as for an unknown
    // object.
    OrmelSendMessage("Main Camera", "OnDialog", "e");
    DeliverPluginMessages(GetPluginMessageQueue());
    ASSERT_EQ(s_Console.size(), 4u);
    EXPECT_EQ(s_Console[3], "SendMessage: object Main Camera not found!\n");
}

TEST_F(PluginMessageQueueTest, MainThreadPostsDuringDeliveryGoOutInTheSamePass)
{
    // The stub posts its answer from inside the pass, on the thread that runs it, so that post
    // must not wait for the pass to end.
    OrmelSendMessage("Main Camera", "Chain", "ping");
    OrmelSendMessage("Main Camera", "OnDialog", "after");
    DeliverPluginMessages(GetPluginMessageQueue());
    ASSERT_EQ(s_Delivered.size(), 3u);
    EXPECT_EQ(s_Delivered[0].method, "Chain");
    EXPECT_EQ(s_Delivered[1].method, "OnDialog");
    // The answer joins the end of the queue, behind "after", instead of being delivered at once
    // from within the first message.
    EXPECT_EQ(s_Delivered[2].method, "Answer");
    EXPECT_EQ(s_Delivered[2].text, "ping");
    EXPECT_EQ(GetPluginMessageCount(GetPluginMessageQueue()), 0);
}

TEST_F(PluginMessageQueueTest, OtherThreadPostsDuringDeliveryWaitForTheNextPass)
{
    OrmelSendMessage("Main Camera", "PostFromThread", "");
    DeliverPluginMessages(GetPluginMessageQueue());
    // Joined once the pass is over, when the thread can finish posting, and before the count is
    // read, so its message is certain to be in the queue.
    s_LatePoster.join();
    ASSERT_EQ(s_Delivered.size(), 1u);
    EXPECT_EQ(GetPluginMessageCount(GetPluginMessageQueue()), 1);
    DeliverPluginMessages(GetPluginMessageQueue());
    ASSERT_EQ(s_Delivered.size(), 2u);
    EXPECT_EQ(s_Delivered[1].method, "Late");
    EXPECT_EQ(s_Delivered[1].text, "later");
}
}
