/*
 * Numbers the messages and works out which class handles which message, with which function. The
 * calls have a fixed order: CreateMessageRegistry numbers the definitions, classes then register
 * their handlers into the construction tables, and BuildMessageRegistry adds inherited handlers,
 * moves the tables into the registry and derives the bit set and the dispatch rows from them.
 * SendMessageToObject goes through the finished registry. A message's number is its index in the
 * name-sorted message list, and the handler lists, bits and dispatch rows are all indexed by it,
 * so numbering again calls for new registrations and a new build.
 */
#include "Runtime/Core/Messages/MessageRegistry.h"

#include <cstring>
#include <new>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
MessageRegistry* s_Registry = nullptr;
MessageHandlerTables* s_ConstructionList = nullptr;
// 0 means not looked up yet.
ClassID s_LargestComponentClassID = 0;

// Creates the tables on first use and returns the same object until DestroyMessageRegistry frees
// it.
MessageHandlerTables& ConstructionList()
{
    if (s_ConstructionList == nullptr)
        s_ConstructionList = new (NewWithLabel(sizeof(MessageHandlerTables), kMemNewDelete, 16, "", __LINE__))
            MessageHandlerTables();
    return *s_ConstructionList;
}

// Two nulls count as equal, and a null never equals a text; strcmp itself accepts no null.
bool SameText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// Index of the first entry whose name is not below the name (byte-wise).
template <class Entries, class NameOf>
size_t LowerBound(const Entries& entries, size_t count, const char* name, NameOf nameOf)
{
    // Entries before first are below the name, and entries from first + count on are not; the loop
    // ends when nothing lies between. Searching "D" in "A", "C", "E" passes "C", stops at "E" and
    // returns 2. An empty list gives 0, and a name above all others gives the count, so callers
    // must check the index before reading.
    size_t first = 0;
    while (count > 0)
    {
        size_t half = count / 2;
        if (std::strcmp(nameOf(entries[first + half]), name) < 0)
        {
            first += half + 1;
            count -= half + 1;
        }
        else
            count = half;
    }
    return first;
}

// Only lengthens a list: existing entries and longer lists stay as they are.
template <class T>
void GrowTo(dynamic_array<T>& list, size_t count, const T& value)
{
    if (list.size() < count)
        list.resize_initialized(count, value);
}
}

// ---- Handler tables ------------------------------------------------------------------------------

MessageHandlerTable& MessageHandlerTables::TableFor(ClassID classID)
{
    // Makes room up to the highest component class at once, so that registering component classes
    // one by one does not resize the list each time. The reference returned is valid only until
    // the list grows again, and classID must not be negative.
    size_t count = (size_t)(classID > GetLargestComponentClassID() ? classID : GetLargestComponentClassID()) + 1;
    if (m_Tables.size() < count)
        m_Tables.resize_initialized(count);
    return m_Tables[(size_t)classID];
}

void MessageHandlerTables::Register(ClassID classID, const MessageEntry& message, MessageHandler handler,
                                    int32_t parameterClass)
{
    if (classID < 0 || message.messageID < 0)
    {
        ErrorString(FormatString("The handler of class %d for the message %s is dropped: the message is not numbered",
                                 classID, message.messageName)
                        .c_str());
        return;
    }
    MessageHandlerTable& table = TableFor(classID);
    size_t slot = (size_t)message.messageID;
    // The lists reach only as far as the highest message registered: a first handler for message 5
    // gives six entries, of which 0 to 4 are null. Readers must therefore check the length before
    // indexing. A second registration for the same slot replaces the first.
    GrowTo(table.handlers, slot + 1, MessageHandler(nullptr));
    GrowTo(table.parameterClasses, slot + 1, int32_t(0));
    table.handlers[slot] = handler;
    table.parameterClasses[slot] = parameterClass;
}

// The generic handler stands in for every message with kMessageSendToScripts that has no native
// handler in the class. The accept test lets WillHandle ask about a particular receiver.
void MessageHandlerTables::RegisterScriptHandler(ClassID classID, MessageHandler genericHandler,
                                                 MessageAcceptTest acceptTest)
{
    if (classID < 0)
        return;
    MessageHandlerTable& table = TableFor(classID);
    table.genericHandler = genericHandler;
    table.acceptTest = acceptTest;
}

// ---- Registry --------------------------------------------------------------------------------------

MessageRegistry::MessageRegistry() : m_ClassCount(0)
{
}

// Relies on NumberMessages having sorted the messages by name, with each entry's index as its
// number. Returns -1 for an unknown name.
int MessageRegistry::FindMessageID(const char* name) const
{
    size_t index = LowerBound(m_Messages, m_Messages.size(), name, [](const MessageEntry& e) { return e.messageName; });
    if (index < m_Messages.size() && std::strcmp(m_Messages[index].messageName, name) == 0)
        return (int)index;
    return -1;
}

void MessageRegistry::NumberMessages()
{
    // The kept definitions, ordered by name; the first definition of a name stays.
    dynamic_array<MessageIdentifier*> kept(kMemTempAlloc);
    int definitionCount = GetMessageDefinitionCount();
    for (int i = 0; i < definitionCount; ++i)
    {
        MessageIdentifier& definition = GetMessageDefinition(i);
        if (definition.options & kMessageNotNumbered)
            continue;
        // Inserting at the lower bound keeps the list sorted, so a definition with the same name
        // can only be at this index.
        size_t index = LowerBound(kept, kept.size(), definition.messageName,
                                  [](const MessageIdentifier* d) { return d->messageName; });
        if (index == kept.size() || std::strcmp(kept[index]->messageName, definition.messageName) != 0)
        {
            kept.insert(kept.begin() + index, &definition);
            continue;
        }
        // Conflicts are only reported. The first definition supplies the registry's entry, and the
        // later one still shares its number.
        const MessageIdentifier& first = *kept[index];
        std::string parameterConflict = std::string("There are conflicting definitions of the message: ") +
                                        definition.messageName +
                                        ". The parameter of one message has to be the same across all definitions of that message.";
        if (first.parameterClassID != definition.parameterClassID)
            ErrorString(parameterConflict.c_str());
        if (!SameText(first.scriptParameterClassName, definition.scriptParameterClassName))
            ErrorString(parameterConflict.c_str());
        if (first.options != definition.options)
            ErrorString((std::string("There are conflicting options of the message: ") + definition.messageName).c_str());
    }

    m_Messages.clear();
    m_Messages.reserve(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
    {
        // Copies just the MessageEntry part of the definition. With only these three,
        // "OnPostRender" would become 0, "OnPreCull" 1 and "OnPreRender" 2, whatever order they
        // were defined in.
        m_Messages.push_back(*kept[i]);
        m_Messages.back().messageID = (int32_t)i;
    }

    // Repeated definitions of a name share its number.
    for (int i = 0; i < definitionCount; ++i)
    {
        MessageIdentifier& definition = GetMessageDefinition(i);
        int messageID = FindMessageID(definition.messageName);
        if (messageID >= 0)
            definition.messageID = messageID;
    }
}

void MessageRegistry::Build(MessageHandlerTables& construction)
{
    dynamic_array<MessageHandlerTable>& tables = construction.GetTables();

    dynamic_array<ClassID> classes(kMemTempAlloc);
    FindAllDerivedClasses(kClassObject, classes, false);
    // Takes the last class found as the one with the highest identifier, so it relies on the list
    // being in ascending order.
    size_t classCount = classes.empty() ? 1 : (size_t)classes.back() + 1;
    GrowTo(tables, classCount, MessageHandlerTable());

    // Inheritance: the nearest base with a handler for a slot provides it; the accept test
    // stays with the class that registered it.
    for (size_t i = 0; i < classCount; ++i)
    {
        // Class identifiers may have gaps; a number without a class has no base to follow.
        if (FindClassRecord((ClassID)i) == nullptr)
            continue;
        MessageHandlerTable& table = tables[i];
        // Climbs from the direct base upwards and fills only empty slots, so the nearest handler
        // wins. It makes no difference whether a base has already been completed by this loop,
        // since what it inherited comes from classes further up the same chain. The walk stops
        // before kClassObject, so handlers registered for that class itself are not inherited.
        for (ClassID base = GetBaseClassID((ClassID)i); base != kClassObject; base = GetBaseClassID(base))
        {
            if ((size_t)base >= tables.size())
                continue;
            const MessageHandlerTable& inherited = tables[(size_t)base];
            size_t length = inherited.handlers.size();
            GrowTo(table.handlers, length, MessageHandler(nullptr));
            GrowTo(table.parameterClasses, length, int32_t(0));
            for (size_t slot = 0; slot < length; ++slot)
                if (table.handlers[slot] == nullptr && inherited.handlers[slot] != nullptr)
                {
                    table.handlers[slot] = inherited.handlers[slot];
                    table.parameterClasses[slot] = inherited.parameterClasses[slot];
                }
            if (table.genericHandler == nullptr)
                table.genericHandler = inherited.genericHandler;
        }
    }

    // After the swap, tables refers to the registry's previous tables, which Clear then drops; the
    // code below must read m_HandlerTables. Handlers registered from here on wait in the
    // construction tables and have no effect until another build.
    m_HandlerTables.swap(tables);
    construction.Clear();
    m_ClassCount = (int)m_HandlerTables.size();
    size_t messageCount = m_Messages.size();
    size_t bitCount = messageCount * (size_t)m_ClassCount;
    m_Bits.clear();
    // Rounds up to whole 64-bit words: 64 bits take one word, 65 take two.
    m_Bits.resize_initialized((bitCount + 63) / 64, 0);

    m_DispatchRows.clear();
    m_DispatchRows.resize_initialized((size_t)m_ClassCount, 0);
    m_DispatchHandlers.clear();
    // Row 0 stays empty for classes that handle nothing.
    m_DispatchHandlers.resize_initialized(messageCount, nullptr);

    for (size_t c = 0; c < (size_t)m_ClassCount; ++c)
    {
        const MessageHandlerTable& table = m_HandlerTables[c];
        size_t row = 0;
        for (size_t m = 0; m < messageCount; ++m)
        {
            const MessageEntry& message = m_Messages[m];
            bool native = m < table.handlers.size() && table.handlers[m] != nullptr;
            bool handles = native || (table.genericHandler != nullptr && (message.options & kMessageSendToScripts));
            // The handler's parameter class is copied along with an inherited handler, so a
            // mismatch is reported for each derived class too. Slots that were only filled up hold
            // 0, which skips the comparison.
            if (handles && m < table.parameterClasses.size())
            {
                int32_t registered = table.parameterClasses[m];
                if (registered != 0 && registered != message.parameterClassID)
                {
                    ErrorString(FormatString("The message: %s in the class with classID: %d uses a parameter type that is "
                                             "different from the message's parameter type: %d != %d.",
                                             message.messageName, (int)c, registered, message.parameterClassID)
                                    .c_str());
                    handles = false;
                }
            }
            if (!handles)
                continue;
            // The bits of one message lie together, one per class. With 100 classes, class 3 and
            // message 2 give bit 203, which is bit 11 of word 3.
            size_t bit = c + m * (size_t)m_ClassCount;
            m_Bits[bit >> 6] |= uint64_t(1) << (bit & 63);
            // Row 0 is the shared empty one, so 0 can also mean that this class has no row yet.
            // Rows are added at a class's first handled message: with 60 messages the first such
            // class starts at 60 and the next at 120. The row is kept as an index because growing
            // the array may move it.
            if (row == 0)
            {
                row = m_DispatchHandlers.size();
                m_DispatchHandlers.resize_initialized(row + messageCount, nullptr);
                m_DispatchRows[c] = (uint32_t)row;
            }
            m_DispatchHandlers[row + m] = native ? table.handlers[m] : table.genericHandler;
        }
    }
}

bool MessageRegistry::WillHandle(Object* receiver, ClassID classID, int messageID) const
{
    // The unsigned comparison also rejects negative values: -1 becomes the largest 32-bit number.
    if ((uint32_t)classID >= (uint32_t)m_ClassCount || (uint32_t)messageID >= (uint32_t)m_Messages.size())
        return false;
    const MessageHandlerTable& table = m_HandlerTables[(size_t)classID];
    if ((size_t)messageID < table.handlers.size() && table.handlers[(size_t)messageID] != nullptr)
        return true;
    // A class that inherited its generic handler has no accept test of its own: it takes
    // messages only through native handlers.
    if (table.genericHandler == nullptr || table.acceptTest == nullptr ||
        !(m_Messages[(size_t)messageID].options & kMessageSendToScripts))
        return false;
    // The accept test gets an empty record, so it has to decide from the receiver and the message
    // number alone.
    MessageData empty;
    return table.acceptTest(receiver, messageID, empty);
}

// ---- The process's registry ----------------------------------------------------------------------

void CreateMessageRegistry()
{
    if (s_Registry == nullptr)
        s_Registry = new (NewWithLabel(sizeof(MessageRegistry), kMemNewDelete, 16, "", __LINE__)) MessageRegistry();
    // Drops handlers registered earlier, since their slots belong to the previous numbering.
    // Registration therefore has to follow this call.
    ConstructionList().Clear();
    s_Registry->NumberMessages();
}

void BuildMessageRegistry()
{
    if (s_Registry != nullptr)
        s_Registry->Build(ConstructionList());
}

void DestroyMessageRegistry()
{
    if (s_Registry != nullptr)
    {
        // The object was built with placement new in labelled memory, so it is destroyed by hand
        // and freed under the same label. Clearing the pointer makes a second call harmless and
        // lets CreateMessageRegistry start afresh.
        s_Registry->~MessageRegistry();
        FreeWithLabel(s_Registry, kMemNewDelete);
        s_Registry = nullptr;
    }
    if (s_ConstructionList != nullptr)
    {
        s_ConstructionList->~MessageHandlerTables();
        FreeWithLabel(s_ConstructionList, kMemNewDelete);
        s_ConstructionList = nullptr;
    }
}

MessageRegistry* GetMessageRegistry()
{
    return s_Registry;
}

// Looks the class up once and keeps the answer. While no component class is found the value stays
// 0, so the next call searches again.
ClassID GetLargestComponentClassID()
{
    if (s_LargestComponentClassID == 0)
    {
        dynamic_array<ClassID> components(kMemTempAlloc);
        FindAllDerivedClasses(kClassComponent, components, false);
        if (!components.empty())
            s_LargestComponentClassID = components.back();
    }
    return s_LargestComponentClassID;
}

// The message must be numbered by now, because its number is the slot the handler is stored in.
void RegisterMessageHandler(ClassID classID, const MessageIdentifier& message, MessageHandler handler,
                            int32_t parameterClass)
{
    ConstructionList().Register(classID, message, handler, parameterClass);
}

void RegisterScriptMessageHandler(ClassID classID, MessageHandler genericHandler, MessageAcceptTest acceptTest)
{
    ConstructionList().RegisterScriptHandler(classID, genericHandler, acceptTest);
}

// A message that the object's class has no callback for, or that is sent while no registry exists,
// is dropped without a report.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data)
{
    ClassID classID = object.GetClassID();
    if (s_Registry != nullptr && s_Registry->HasMessageCallback(classID, message.messageID))
        s_Registry->Dispatch(classID, &object, message.messageID, data);
}
