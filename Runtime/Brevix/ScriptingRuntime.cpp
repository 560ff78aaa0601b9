#include "Runtime/Brevix/ScriptingRuntime.h"

#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
const char* const kRootDomainName = "BREVIX Root Domain";

void AddInternalCall(const char* name, const void* function)
{
    RegisterInternalCall(name, function);
}

struct AttachEntry
{
    ThreadID thread;
    ScriptingThread* runtimeThread;
    int32_t count;
};
const int kAttachEntryCount = 4;
AttachEntry s_AttachEntries[kAttachEntryCount];
// Made by static initialisation, gone at exit; the runtime's own thread registration
// happens inside it.
Mutex s_AttachMutex;
}

void RegisterInternalCall(const char* name, const void* function)
{
    brevix::RegisterInternalCall(name, const_cast<void*>(function));
}

void StartScriptRuntime()
{
    if (brevix::IsInitialized())
        return;
    // Every family of the script API's native calls has handed in its table.
    RegisterAllInternalCalls(AddInternalCall);
    brevix::Initialize(kRootDomainName, GetCommandLineArgumentCount(),
                       const_cast<char**>(GetCommandLineArguments()));
}

bool IsScriptRuntimeStarted()
{
    return brevix::IsInitialized();
}

// ---- Native threads ---------------------------------------------------------------------------

ThreadID AttachNativeThreadToScripts()
{
    ThreadID self = Thread::GetCurrentThreadID();
    MutexAutoLock lock(s_AttachMutex);
    for (AttachEntry& entry : s_AttachEntries)
    {
        if (entry.thread == self)
        {
            ++entry.count;
            return self;
        }
        if (entry.thread == 0)
        {
            entry.thread = self;
            entry.runtimeThread = ScriptThreadAttach();
            entry.count = 1;
            return self;
        }
    }
    return 0;
}

bool DetachNativeThreadFromScripts()
{
    ThreadID self = Thread::GetCurrentThreadID();
    MutexAutoLock lock(s_AttachMutex);
    for (AttachEntry& entry : s_AttachEntries)
    {
        if (entry.thread != self)
            continue;
        if (--entry.count == 0)
        {
            ScriptThreadDetach(entry.runtimeThread);
            entry = AttachEntry{};
        }
        return true;
    }
    return false;
}

// ---- Script-field serialization -----------------------------------------------------------------

bool IsGenericList(ScriptingClassPtr klass)
{
    return klass != nullptr && klass->name == "List`1" && klass->image == ScriptCorlibImage();
}

ScriptingFieldPtr GenericListItemsField(ScriptingClassPtr klass)
{
    if (!IsGenericList(klass))
        return nullptr;
    const std::vector<brevix::Field*>& fields = ScriptClassGetFields(klass);
    return fields.size() > 1 ? fields[1] : nullptr;
}

std::string UnsupportedEnumTypeMessage(ScriptingFieldPtr field)
{
    return FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'",
                        ScriptTypeName(ScriptFieldType(field)).c_str(), ScriptFieldName(field),
                        ScriptClassName(ScriptFieldParent(field)));
}

void ScriptObjectRunConstructorLogged(ScriptingObject* object)
{
    if (object == nullptr)
        return;
    ScriptingObject* exception = nullptr;
    ScriptObjectRunDefaultConstructorChecked(object, &exception);
    if (exception != nullptr)
        LogScriptException(exception, 0, "");
}
