#pragma once
// Attaches a kit thread to the script runtime for one call into script code; the main thread is
// attached already. The runtime attaches a few threads at a time: when it refuses, the scope is
// not usable and the call must be skipped.

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Threads/Thread.h"

class ScriptThreadScope
{
public:
    ScriptThreadScope() : m_Attached(false), m_Usable(true)
    {
        if (Thread::CurrentThreadIsMainThread())
            return;
        m_Attached = AttachNativeThreadToScripts() != 0;
        m_Usable = m_Attached;
    }
    ~ScriptThreadScope()
    {
        if (m_Attached)
            DetachNativeThreadFromScripts();
    }
    ScriptThreadScope(const ScriptThreadScope&) = delete;
    ScriptThreadScope& operator=(const ScriptThreadScope&) = delete;
    bool Usable() const { return m_Usable; }

private:
    bool m_Attached;
    bool m_Usable;
};
