#include "Runtime/Brevix/ScriptingInvocation.h"

#include <cstring>

#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

// ---- ScriptingArguments ---------------------------------------------------------------------------

void ScriptingArguments::Clear()
{
    std::memset(&values, 0, sizeof(values));
    std::memset(arguments, 0, sizeof(arguments));
    std::memset(kinds, 0, sizeof(kinds));
    count = 0;
    overflowed = false;
}

int ScriptingArguments::Reserve(Kind kind)
{
    if (count == kMaxArguments)
    {
        if (!overflowed)
            ErrorString(FormatString("A script method invocation takes at most %d arguments; the call will not be made",
                                     kMaxArguments)
                            .c_str());
        overflowed = true;
        return -1;
    }
    kinds[count] = kind;
    return count++;
}

void ScriptingArguments::AddValue32(Kind kind, const void* value)
{
    int index = Reserve(kind);
    if (index < 0)
        return;
    std::memcpy(&values.ints[index], value, sizeof(int32_t));
    arguments[index] = &values.ints[index];
}

void ScriptingArguments::AddReference(Kind kind, void* reference)
{
    int index = Reserve(kind);
    if (index >= 0)
        arguments[index] = reference;
}

void ScriptingArguments::AddBoolean(bool value)
{
    int32_t word = value ? 1 : 0;
    AddValue32(kBoolean, &word);
}

void ScriptingArguments::AddInt(int32_t value)
{
    AddValue32(kInt, &value);
}

void ScriptingArguments::AddFloat(float value)
{
    AddValue32(kFloat, &value);
}

void ScriptingArguments::AddInt64(int64_t value)
{
    int index = Reserve(kInt64);
    if (index < 0)
        return;
    values.longs[index] = value;
    arguments[index] = &values.longs[index];
}

void ScriptingArguments::AddString(const char* text)
{
    AddReference(kString, ScriptStringNew(text));
}

void ScriptingArguments::AddObject(ScriptingObject* object)
{
    AddReference(kObject, object);
}

void ScriptingArguments::AddArray(ScriptingArray* array)
{
    AddReference(kArray, array);
}

void ScriptingArguments::AddValueAddress(void* address)
{
    AddReference(kValueAddress, address);
}

ScriptingObject* ScriptInvokeWithArgs(ScriptingMethodPtr method, void* target, ScriptingArguments& arguments,
                                      ScriptingObject** exception)
{
    return ScriptInvoke(method, target, arguments.arguments, exception);
}

// ---- ScriptingInvocationNoArgs ------------------------------------------------------------------

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs() : ScriptingInvocationNoArgs(ScriptingMethod())
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(const ScriptingMethod& m)
    : method(m), target(nullptr), objectInstanceIDContextForException(0), logException(true), lastException(nullptr)
{
}

ScriptingObject* ScriptingInvocationNoArgs::InvokeWithArgumentList(void** argumentList, int argumentCount,
                                                                   ScriptingObject** exception)
{
    *exception = nullptr;
    ScriptingMethodPtr m = method.method;
    // The runtime reads one argument per parameter: with fewer it would read past the list.
    if (m == nullptr || argumentCount < ScriptMethodParameterCount(m))
    {
        if (m == nullptr)
            ErrorString("A script method invocation has no method; the call is not made");
        else
            ErrorString(FormatString("Script method %s.%s takes %d arguments but the invocation has %d; the call is not made",
                                     ScriptClassName(ScriptMethodClass(m)), ScriptMethodName(m),
                                     ScriptMethodParameterCount(m), argumentCount)
                            .c_str());
        return nullptr;
    }
    ScriptingObject* result = ScriptInvoke(m, target, argumentList, exception);
    if (*exception == nullptr)
        return result;
    lastException = *exception;
    if (logException)
        LogScriptException(*exception, objectInstanceIDContextForException, "");
    return nullptr;
}

ScriptingObject* ScriptingInvocationNoArgs::Invoke(ScriptingObject** exception)
{
    return InvokeWithArgumentList(nullptr, 0, exception);
}

bool ScriptingInvocationNoArgs::CheckArguments()
{
    return true;
}

ScriptingObject* ScriptingInvocationNoArgs::InvokeChecked()
{
    if (!CheckArguments())
        return nullptr;
    ScriptingObject* exception = nullptr;
    return Invoke(&exception);
}

ScriptingObject* ScriptingInvocationNoArgs::Call()
{
    ScriptingObject* exception = nullptr;
    return Invoke(&exception);
}

bool ScriptingInvocationNoArgs::CallReturningBool()
{
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = Invoke(&exception);
    return exception == nullptr && result != nullptr && *static_cast<bool*>(ScriptObjectUnboxAddress(result));
}

// ---- ScriptingInvocation ------------------------------------------------------------------------

ScriptingInvocation::ScriptingInvocation() : ScriptingInvocationNoArgs()
{
}

ScriptingInvocation::ScriptingInvocation(const ScriptingMethod& m) : ScriptingInvocationNoArgs(m)
{
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                                         const char* methodName)
    : ScriptingInvocation(FindScriptClass(assemblyName, nameSpace, className), methodName)
{
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
    : ScriptingInvocationNoArgs(klass != nullptr ? ScriptClassFindMethod(klass, methodName, -1, 0) : nullptr)
{
}

ScriptingObject* ScriptingInvocation::Invoke(ScriptingObject** exception)
{
    if (arguments.overflowed)
    {
        *exception = nullptr;
        return nullptr;
    }
    return InvokeWithArgumentList(arguments.arguments, arguments.count, exception);
}

bool ScriptingInvocation::CheckArguments()
{
    return ScriptingInvocationNoArgs::CheckArguments() && ArgumentCountMatchesMethod();
}

void ScriptingInvocation::TrimArgumentsToMethod()
{
    if (method.method == nullptr)
        return;
    // Every argument the method takes is in the block, so a refused one no longer matters.
    int parameterCount = ScriptMethodParameterCount(method.method);
    if (arguments.count >= parameterCount)
    {
        arguments.count = parameterCount;
        arguments.overflowed = false;
    }
}

bool ScriptingInvocation::ArgumentCountMatchesMethod() const
{
    return method.method != nullptr && !arguments.overflowed &&
           arguments.count == ScriptMethodParameterCount(method.method);
}
