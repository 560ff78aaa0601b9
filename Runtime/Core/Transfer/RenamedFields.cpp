/*
 * Keeps one global table of former field names, created by a start-up callback or the first
 * registration, whichever comes first, and freed by the matching shutdown callback.
 */
#include "Runtime/Core/Transfer/RenamedFields.h"

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"

namespace
{
RenamedFieldTable* s_RenamedFields = nullptr;

void CreateRenamedFieldTable()
{
    // Keeps entries registered before the start-up callback runs.
    if (s_RenamedFields == nullptr)
        s_RenamedFields = new RenamedFieldTable();
}

void DestroyRenamedFieldTable()
{
    delete s_RenamedFields;
    s_RenamedFields = nullptr;
}

// The comma expression makes a static initializer perform the registration; the stored value is
// just true.
const bool s_RenamedFieldCallbacks = (AddStartupCallback(CreateRenamedFieldTable, DestroyRenamedFieldTable, 0), true);
}

void RegisterRenamedField(const char* className, const char* oldName, const char* newName)
{
    // Registrations come from the classes' registration code, after the start-up
    // callbacks; one made earlier still finds a table.
    CreateRenamedFieldTable();
    (*s_RenamedFields)[{className, newName}].insert(oldName);
}

const FormerFieldNames* FindFormerFieldNames(const char* className, const char* newName)
{
    // A lookup before creation or after shutdown finds no names.
    if (s_RenamedFields == nullptr)
        return nullptr;
    RenamedFieldTable::const_iterator found = s_RenamedFields->find({className, newName});
    return found != s_RenamedFields->end() ? &found->second : nullptr;
}
