#pragma once
// The message registry: the numbered messages, each class's native handlers (inherited
// from its bases once, at start-up) and a bit table "class handles message". Sending a
// message to an object is then one bit test and one indirect call.
//
// Start-up: CreateMessageRegistry numbers the messages after the first class pass; the
// classes' initialisation hooks register their handlers; BuildMessageRegistry, after the
// graphics pass, resolves inheritance and builds the bit table. From then on the registry
// is read only. The GameObject class's clean-up frees it.

#include <cstdint>

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"

class Object;

typedef void (*MessageHandler)(Object* receiver, int messageID, MessageData& data);
// Whether the receiver will handle a message through its class's generic handler.
typedef bool (*MessageAcceptTest)(Object* receiver, int messageID, MessageData& data);

// The handlers of one class.
struct MessageHandlerTable
{
    // By message identifier; null where the class has none.
    dynamic_array<MessageHandler> handlers;
    // The parameter class each handler was registered with; 0 accepts any.
    dynamic_array<int32_t> parameterClasses;
    // Called for messages the class has no native handler for (script behaviours forward
    // them to their script).
    MessageHandler genericHandler = nullptr;
    MessageAcceptTest acceptTest = nullptr;
};

// Handler tables indexed by class identifier, as the classes register them.
class MessageHandlerTables
{
public:
    // A later registration for the same class and message replaces the earlier.
    void Register(ClassID classID, const MessageEntry& message, MessageHandler handler, int32_t parameterClass);
    void RegisterScriptHandler(ClassID classID, MessageHandler genericHandler, MessageAcceptTest acceptTest);
    dynamic_array<MessageHandlerTable>& GetTables() { return m_Tables; }
    void Clear() { m_Tables.clear_dealloc(); }

private:
    // Room for max(classID, the largest component class) + 1 tables.
    MessageHandlerTable& TableFor(ClassID classID);

    dynamic_array<MessageHandlerTable> m_Tables{kMemNewDelete};
};

class MessageRegistry
{
public:
    MessageRegistry();

    // Numbers every definition without kMessageNotNumbered 0, 1, 2, ... in byte-wise order
    // of the names, reports conflicting definitions of a name (the first one wins) and
    // writes the numbers back into the definitions.
    void NumberMessages();
    // Lets classes inherit their bases' handlers, takes the tables over (leaving `tables`
    // empty) and builds the bit table; a handler whose parameter class does not match its
    // message's is reported and the class does not handle that message.
    void Build(MessageHandlerTables& tables);

    // Does the class handle the message: one bit test.
    bool HasMessageCallback(ClassID classID, int messageID) const
    {
        if ((uint32_t)classID >= (uint32_t)m_ClassCount || (uint32_t)messageID >= (uint32_t)m_Messages.size())
            return false;
        size_t bit = (size_t)classID + (size_t)messageID * (size_t)m_ClassCount;
        return (m_Bits[bit >> 6] >> (bit & 63)) & 1;
    }
    // The class's handler for a message it handles (see HasMessageCallback): its native
    // handler, else its generic one.
    void Dispatch(ClassID classID, Object* receiver, int messageID, MessageData& data) const
    {
        m_DispatchHandlers[(size_t)m_DispatchRows[(size_t)classID] + (size_t)messageID](receiver, messageID, data);
    }
    // Stops a class hearing a message, or lets it hear it again, without touching its
    // handlers: 3D and 2D physics silence their colliders while they write simulated poses back. A
    // class without a handler for the message never starts hearing it.
    void SetMessageCallbackEnabled(ClassID classID, int messageID, bool enabled)
    {
        if ((uint32_t)classID >= (uint32_t)m_ClassCount || (uint32_t)messageID >= (uint32_t)m_Messages.size())
            return;
        size_t bit = (size_t)classID + (size_t)messageID * (size_t)m_ClassCount;
        if (!enabled)
            m_Bits[bit >> 6] &= ~(uint64_t(1) << (bit & 63));
        else if (m_DispatchHandlers[(size_t)m_DispatchRows[(size_t)classID] + (size_t)messageID] != nullptr)
            m_Bits[bit >> 6] |= uint64_t(1) << (bit & 63);
    }
    // True when the class has a native handler for the message; otherwise, for a message
    // delivered to scripts and a class with a generic handler, the class's accept test.
    bool WillHandle(Object* receiver, ClassID classID, int messageID) const;

    int GetMessageCount() const { return (int)m_Messages.size(); }
    int GetClassCount() const { return m_ClassCount; }
    const MessageEntry& GetMessageEntry(int messageID) const { return m_Messages[(size_t)messageID]; }
    const char* GetMessageName(int messageID) const { return m_Messages[(size_t)messageID].messageName; }
    int32_t GetMessageParameterClass(int messageID) const { return m_Messages[(size_t)messageID].parameterClassID; }
    // -1 for a name that is not numbered.
    int FindMessageID(const char* name) const;

private:
    // The bit of (class c, message m) is c + m * class count.
    dynamic_array<uint64_t> m_Bits{kMemNewDelete};
    dynamic_array<MessageHandlerTable> m_HandlerTables{kMemNewDelete};
    int m_ClassCount;
    // By identifier, which is also the byte-wise order of the names.
    dynamic_array<MessageEntry> m_Messages{kMemNewDelete};
    // Per class, the offset of its row of message-count handlers: the native handler or
    // the generic one where the class handles the message, null elsewhere.
    dynamic_array<uint32_t> m_DispatchRows{kMemNewDelete};
    dynamic_array<MessageHandler> m_DispatchHandlers{kMemNewDelete};
};

// ---- The process's registry ----------------------------------------------------------------
// Makes the registry and an empty construction list, then numbers the messages.
void CreateMessageRegistry();
// Resolves inheritance and builds the bit table from the registered handlers.
void BuildMessageRegistry();
// Frees the registry and the construction list (the GameObject class's clean-up).
void DestroyMessageRegistry();
// Null before CreateMessageRegistry.
MessageRegistry* GetMessageRegistry();

// The largest class identifier that is or derives from Component; remembered once known.
ClassID GetLargestComponentClassID();

// Called by classes' initialisation hooks.
void RegisterMessageHandler(ClassID classID, const MessageIdentifier& message, MessageHandler handler,
                            int32_t parameterClass);
void RegisterScriptMessageHandler(ClassID classID, MessageHandler genericHandler, MessageAcceptTest acceptTest);

// Calls the object's class's handler when the class handles the message; nothing otherwise.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data);
