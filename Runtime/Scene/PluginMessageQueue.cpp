#include "Runtime/Scene/PluginMessageQueue.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
// An owned copy of a text: a length and a zero-terminated block, or no block for a text
// given as null (or empty), which reads as "".
class OwnedText
{
public:
    explicit OwnedText(const char* text)
    {
        size_t length = text != nullptr ? std::strlen(text) : 0;
        // A plug-in text longer than a 32-bit length can hold is cut to fit.
        if (length > UINT32_MAX - 1)
            length = UINT32_MAX - 1;
        m_Length = (uint32_t)length;
        if (m_Length != 0)
        {
            m_Block = new char[length + 1];
            std::memcpy(m_Block, text, length);
            m_Block[length] = '\0';
        }
    }
    ~OwnedText() { delete[] m_Block; }
    OwnedText(OwnedText&& other) noexcept : m_Length(other.m_Length), m_Block(other.m_Block)
    {
        other.m_Length = 0;
        other.m_Block = nullptr;
    }
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;
    OwnedText& operator=(OwnedText&&) = delete;

    const char* c_str() const { return m_Block != nullptr ? m_Block : ""; }
    uint32_t length() const { return m_Length; }

private:
    uint32_t m_Length = 0;
    char* m_Block = nullptr;
};

struct PluginMessage
{
    OwnedText objectName;
    OwnedText methodName;
    OwnedText text;
};

std::atomic<const PluginMessageDeliveryHooks*> s_Hooks{nullptr};
}

struct PluginMessageQueue
{
    Mutex mutex;
    std::vector<PluginMessage> messages;
    // Whether messages wait, written under the lock: the frame's delivery takes no lock
    // while none does.
    std::atomic<bool> waiting{false};
};

namespace
{
std::atomic<PluginMessageQueue*> s_Queue{nullptr};
}

PluginMessageQueue& GetPluginMessageQueue()
{
    PluginMessageQueue* queue = s_Queue.load(std::memory_order_acquire);
    if (queue != nullptr)
        return *queue;
    // Threads that race to make the queue keep the first one made.
    PluginMessageQueue* made = new PluginMessageQueue();
    if (s_Queue.compare_exchange_strong(queue, made, std::memory_order_acq_rel, std::memory_order_acquire))
        return *made;
    delete made;
    return *queue;
}

extern "C" void OrmelSendMessage(const char* objectName, const char* methodName, const char* text)
{
    PluginMessage message{OwnedText(objectName), OwnedText(methodName), OwnedText(text)};
    PluginMessageQueue& queue = GetPluginMessageQueue();
    MutexAutoLock lock(queue.mutex);
    queue.messages.push_back(std::move(message));
    queue.waiting.store(true, std::memory_order_release);
}

int GetPluginMessageCount(PluginMessageQueue& queue)
{
    MutexAutoLock lock(queue.mutex);
    return (int)queue.messages.size();
}

void SetPluginMessageDeliveryHooks(const PluginMessageDeliveryHooks* hooks)
{
    s_Hooks.store(hooks, std::memory_order_release);
}

void DeliverPluginMessages(PluginMessageQueue& queue)
{
    if (!queue.waiting.load(std::memory_order_acquire))
        return;
    MutexAutoLock lock(queue.mutex);
    const PluginMessageDeliveryHooks* hooks = s_Hooks.load(std::memory_order_acquire);
    // Called methods may post more messages and grow the list: index it and read its
    // length again after every message.
    for (size_t i = 0; i < queue.messages.size(); ++i)
    {
        const PluginMessage& message = queue.messages[i];
        Object* gameObject = nullptr;
        if (hooks != nullptr && hooks->findGameObjectByPath != nullptr)
            gameObject = hooks->findGameObjectByPath(message.objectName.c_str());
        if (gameObject == nullptr)
        {
            PrintConsole("SendMessage: object %s not found!\n", message.objectName.c_str());
            continue;
        }
        bool received = false;
        if (hooks->sendMessageToGameObject != nullptr)
        {
            // The texts are copied out: a call that posts may move the list's elements.
            OwnedText methodName(message.methodName.c_str());
            OwnedText text(message.text.c_str());
            OwnedText objectName(message.objectName.c_str());
            received = hooks->sendMessageToGameObject(gameObject, methodName.c_str(), text.c_str(), text.length());
            if (!received)
                PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", objectName.c_str(),
                             methodName.c_str());
            continue;
        }
        PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                     message.methodName.c_str());
    }
    queue.messages.clear();
    queue.waiting.store(false, std::memory_order_release);
}
