/*
 * Keeps the process-wide list of message definitions, which each definition joins in its
 * constructor and leaves in its destructor. The list is reached through a pointer that is null
 * before any constructor runs, so the first definition can create it whichever file's statics are
 * initialised first. The message registry walks the list by index to number the messages.
 */
#include "Runtime/Core/Messages/MessageIdentifier.h"

#include <new>

#include "Runtime/Core/Containers/DynamicArray.h"

namespace
{
typedef dynamic_array<MessageIdentifier*> DefinitionList;

// Made by the first definition, during static initialisation; freed at engine shutdown.
DefinitionList* s_Definitions = nullptr;
}

MessageIdentifier::MessageIdentifier(const char* name, uint32_t messageOptions, int32_t parameterClass,
                                     const char* scriptParameterClass)
    : MessageEntry{name, scriptParameterClass, -1, parameterClass, messageOptions}
{
    if (s_Definitions == nullptr)
    {
        void* memory = MallocWithLabel(sizeof(DefinitionList), 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__);
        s_Definitions = new (memory) DefinitionList(kMemBaseObject);
    }
    s_Definitions->push_back(this);
}

MessageIdentifier::~MessageIdentifier()
{
    // Definitions that outlive FreeMessageDefinitions, such as statics destroyed at process exit,
    // find no list and have nothing to leave.
    if (s_Definitions == nullptr)
        return;
    for (size_t i = 0; i < s_Definitions->size(); ++i)
        if ((*s_Definitions)[i] == this)
        {
            s_Definitions->erase(s_Definitions->begin() + i);
            return;
        }
}

int GetMessageDefinitionCount()
{
    return s_Definitions != nullptr ? (int)s_Definitions->size() : 0;
}

MessageIdentifier& GetMessageDefinition(int index)
{
    // The index is not checked: it must lie in 0 .. GetMessageDefinitionCount() - 1, and the list
    // must still exist.
    return *(*s_Definitions)[(size_t)index];
}

void FreeMessageDefinitions()
{
    if (s_Definitions == nullptr)
        return;
    s_Definitions->~DefinitionList();
    FreeWithLabel(s_Definitions, kMemBaseObject);
    s_Definitions = nullptr;
}
