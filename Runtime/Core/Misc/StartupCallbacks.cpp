#include "Runtime/Core/Misc/StartupCallbacks.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
constinit StartupCallbackTable s_StartupCallbacks;
constinit GlobalCallbacks s_GlobalCallbacks;
}

bool StartupCallbackTable::Add(StartupCallbackFunction initialize, StartupCallbackFunction cleanup, int32_t order)
{
    if (m_Count == kCapacity)
    {
        // Registrations come from static initialisers too; the log needs nothing that
        // static initialisation might not have built yet.
        ++m_Refused;
        ErrorString(FormatString("Start-up callback table is full (%d entries): a callback with order key %d was not "
                                 "registered",
                                 kCapacity, order)
                        .c_str());
        return false;
    }
    m_Entries[m_Count++] = StartupCallbackEntry{order, initialize, cleanup};
    return true;
}

void StartupCallbackTable::Order()
{
    // The system's start-up has always run equal keys of a table of more than 16 entries
    // (all 25 of its registrations carry key 0) in the reverse of their registration
    // order, and those of a smaller table in registration order. The order is stated here
    // outright: an unstable sort's arrangement of equal keys is not something to rely on.
    if (m_Count > kRegistrationOrderLimit)
        for (int i = 0, j = m_Count - 1; i < j; ++i, --j)
        {
            StartupCallbackEntry swapped = m_Entries[i];
            m_Entries[i] = m_Entries[j];
            m_Entries[j] = swapped;
        }
    // Stable insertion sort by order key: no allocation, and equal keys keep the order above.
    for (int i = 1; i < m_Count; ++i)
    {
        StartupCallbackEntry entry = m_Entries[i];
        int j = i;
        for (; j > 0 && m_Entries[j - 1].order > entry.order; --j)
            m_Entries[j] = m_Entries[j - 1];
        m_Entries[j] = entry;
    }
}

void StartupCallbackTable::RunStartup()
{
    if (m_Count == 0)
        return;
    Order();
    for (int i = 0; i < m_Count; ++i)
        if (m_Entries[i].initialize != nullptr)
            m_Entries[i].initialize();
}

void StartupCallbackTable::RunShutdown()
{
    for (int i = m_Count - 1; i >= 0; --i)
        if (m_Entries[i].cleanup != nullptr)
            m_Entries[i].cleanup();
}

StartupCallbackTable& GetStartupCallbackTable()
{
    return s_StartupCallbacks;
}

void AddStartupCallback(StartupCallbackFunction initialize, StartupCallbackFunction cleanup, int32_t order)
{
    s_StartupCallbacks.Add(initialize, cleanup, order);
}

void RunStartupCallbacks()
{
    s_StartupCallbacks.RunStartup();
}

void RunShutdownCallbacks()
{
    s_StartupCallbacks.RunShutdown();
}

bool CallbackArray::Register(Callback callback)
{
    for (Callback& slot : m_Callbacks)
        if (slot == nullptr)
        {
            slot = callback;
            return true;
        }
    return false;
}

void CallbackArray::Unregister(Callback callback)
{
    for (Callback& slot : m_Callbacks)
        if (slot == callback)
            slot = nullptr;
}

void CallbackArray::Invoke()
{
    for (Callback slot : m_Callbacks)
        if (slot != nullptr)
            slot();
}

int CallbackArray::GetRegisteredCount() const
{
    int count = 0;
    for (Callback slot : m_Callbacks)
        count += slot != nullptr;
    return count;
}

GlobalCallbacks& GetGlobalCallbacks()
{
    return s_GlobalCallbacks;
}
