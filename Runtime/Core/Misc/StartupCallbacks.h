#pragma once
// Engine sources that need process-wide structures (pools, tables, maps) do not build them
// in static initialisers: they register a builder and a freeing function, the process
// set-up runs the builders once the memory manager is ready, and process end runs the
// freeing functions. Modules that must hear of a few engine events register plain
// callbacks in eight fixed global callback lists.

#include <cstdint>

typedef void (*StartupCallbackFunction)();

struct StartupCallbackEntry
{
    int32_t order = 0;
    StartupCallbackFunction initialize = nullptr;
    StartupCallbackFunction cleanup = nullptr;
};

// A table of start-up callbacks. Static initialisation fills the process's table, so it
// is constant-initialised and allocates nothing.
class StartupCallbackTable
{
public:
    // Room for every registration of the system (25) with space to spare.
    static constexpr int kCapacity = 64;
    // With more entries than this, entries of equal order key run in the reverse of their
    // registration order, with this many or fewer in registration order.
    static constexpr int kRegistrationOrderLimit = 16;

    constexpr StartupCallbackTable() : m_Entries(), m_Count(0), m_Refused(0) {}

    // Appends an entry; the same pair registered twice runs twice. Past the capacity the
    // entry is refused and reported (false).
    bool Add(StartupCallbackFunction initialize, StartupCallbackFunction cleanup, int32_t order);
    // Orders the table by order key (ascending), then calls each init function from the
    // first entry on, re-reading the count after every call.
    void RunStartup();
    // Calls every clean-up function, from the last entry to the first.
    void RunShutdown();

    int GetCount() const { return m_Count; }
    // Registrations refused for want of room.
    int GetRefusedCount() const { return m_Refused; }
    const StartupCallbackEntry& GetEntry(int index) const { return m_Entries[index]; }

private:
    void Order();

    StartupCallbackEntry m_Entries[kCapacity];
    int m_Count;
    int m_Refused;
};

// The process's table.
StartupCallbackTable& GetStartupCallbackTable();
void AddStartupCallback(StartupCallbackFunction initialize, StartupCallbackFunction cleanup, int32_t order);
// Called once by the engine process set-up, after the memory manager is ready.
void RunStartupCallbacks();
// Called once at process end.
void RunShutdownCallbacks();

// Six callback slots, filled from the front.
class CallbackArray
{
public:
    typedef void (*Callback)();
    static constexpr int kSlotCount = 6;

    constexpr CallbackArray() : m_Callbacks() {}

    // Into the first empty slot; when all six are taken the registration is dropped
    // (false).
    bool Register(Callback callback);
    // Empties every slot that holds the callback.
    void Unregister(Callback callback);
    // Calls every non-empty slot, slot 0 first.
    void Invoke();
    int GetRegisteredCount() const;

private:
    Callback m_Callbacks[kSlotCount] = {};
};

enum GlobalCallbackList
{
    // After a level has loaded, right after "OnLevelWasLoaded" went to all game objects.
    kGlobalCallbackDidLoadLevel = 0,
    // The animation module registers here; nothing invokes it.
    kGlobalCallbackAnimation = 1,
    // After a level was unloaded, once its managers and objects are destroyed.
    kGlobalCallbackDidUnloadLevel = 2,
    // Once, at the end of graphics start-up.
    kGlobalCallbackInitializedEngineGraphics = 5,
    kGlobalCallbackListCount = 8
};

struct GlobalCallbacks
{
    CallbackArray lists[kGlobalCallbackListCount];
    CallbackArray& operator[](int list) { return lists[list]; }
};

GlobalCallbacks& GetGlobalCallbacks();
