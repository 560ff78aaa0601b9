/*
 * Keeps two fixed-size, process-wide lists, one of module entries and one of internal call lists,
 * and walks each in the order it was filled. The module list is filled on demand by whichever walk
 * first finds it empty, so neither walk needs the other to have run. Internal call lists must be
 * handed in before the registration pass, which reads what is there and then goes on to the
 * modules.
 */
#include "Runtime/Core/Misc/ModuleRegistration.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"

namespace
{
const size_t kModuleCapacity = 16;
const size_t kInternalCallListCapacity = 64;

struct ModuleList
{
    ModuleRegistration entries[kModuleCapacity];
    size_t count;
};
constinit ModuleList s_Modules = {};

struct InternalCallLists
{
    const InternalCallRegistration* lists[kInternalCallListCapacity];
    size_t counts[kInternalCallListCapacity];
    size_t count;
};
// Constant initialisation sets the zero count before any static initialiser runs, so a list handed
// in from one is not wiped later.
constinit InternalCallLists s_InternalCallLists = {};

// Every module of this system registers its internal calls through the generated list.
void NoInternalCalls()
{
}
}

bool AddModuleRegistration(RegisterModuleClassesFunction registerClasses,
                           RegisterModuleInternalCallsFunction registerInternalCalls)
{
    // The sixteenth entry goes to index 15 and brings the count to 16; the next call is refused
    // and leaves the list unchanged.
    if (s_Modules.count == kModuleCapacity)
    {
        ErrorString("Module list is full: a module registration was refused");
        return false;
    }
    s_Modules.entries[s_Modules.count++] = ModuleRegistration{registerClasses, registerInternalCalls};
    return true;
}

// Appends without looking for duplicates, which is why the callers test for an empty list first: a
// second run would take the count from 7 to 14 and queue each module's classes twice.
void RegisterModules()
{
    // The audio module's entry goes with the creation of the audio module interface,
    // which the audio module installs in the player's module registry when it exists.
    AddModuleRegistration(QueueNavigationClasses, NoInternalCalls);
    AddModuleRegistration(QueueAnimationClasses, NoInternalCalls);
    AddModuleRegistration(QueuePhysicsClasses, NoInternalCalls);
    AddModuleRegistration(QueueTerrainClasses, NoInternalCalls);
    AddModuleRegistration(QueuePhysics2DClasses, NoInternalCalls);
    AddModuleRegistration(QueueAudioClasses, NoInternalCalls);
    AddModuleRegistration(QueueUIClasses, NoInternalCalls);
}

void RegisterModuleClasses()
{
    if (s_Modules.count == 0)
        RegisterModules();
    for (size_t i = 0; i < s_Modules.count; ++i)
        if (s_Modules.entries[i].registerClasses != nullptr)
            s_Modules.entries[i].registerClasses();
}

void RegisterModuleInternalCalls()
{
    if (s_Modules.count == 0)
        RegisterModules();
    for (size_t i = 0; i < s_Modules.count; ++i)
        if (s_Modules.entries[i].registerInternalCalls != nullptr)
            s_Modules.entries[i].registerInternalCalls();
}

size_t GetModuleRegistrationCount()
{
    return s_Modules.count;
}

const ModuleRegistration& GetModuleRegistration(size_t index)
{
    // The index is not checked; it must be below GetModuleRegistrationCount().
    return s_Modules.entries[index];
}

void AddInternalCallList(const InternalCallRegistration* list, size_t count)
{
    if (s_InternalCallLists.count == kInternalCallListCapacity)
    {
        ErrorString("Internal call lists are full: a list was refused");
        return;
    }
    // Only the pointer is stored, and the same index ties it to its length in counts.
    s_InternalCallLists.lists[s_InternalCallLists.count] = list;
    s_InternalCallLists.counts[s_InternalCallLists.count] = count;
    ++s_InternalCallLists.count;
}

size_t RegisterAllInternalCalls(AddInternalCallFunction addInternalCall)
{
    size_t registered = 0;
    for (size_t list = 0; list < s_InternalCallLists.count; ++list)
        for (size_t i = 0; i < s_InternalCallLists.counts[list]; ++i)
        {
            const InternalCallRegistration& call = s_InternalCallLists.lists[list][i];
            addInternalCall(call.name, call.function);
            ++registered;
        }
    RegisterModuleInternalCalls();
    // Counts the handed-in lists only: lists of 3 and 5 calls give 8, whatever the modules
    // register.
    return registered;
}
