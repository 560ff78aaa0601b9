/*
 * Holds the less travelled half of script calls: refusals, reports, checked and boolean calls, and
 * finding a method by name. A caller fills the argument block, then Invoke hands it to the
 * runtime; a full block or an unsuitable method stops the call before script code runs. A thrown
 * exception ends up in lastException and, if wanted, in the log. Counts are compared here in two
 * ways: Invoke refuses too few arguments, while CheckArguments demands an exact match.
 */
#include "Runtime/Brevix/ScriptingInvocation.h"

#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

// ---- ScriptingArguments ---------------------------------------------------------------------------

int ScriptingArguments::Refuse()
{
    // Only the first refusal is logged: the eleventh Add reports and the twelfth is silent, with
    // count staying at 10. The -1 tells the Add method to store nothing.
    if (!overflowed)
        ErrorString(
            FormatString("A script method invocation takes at most %d arguments; the call will not be made", kMaxArguments)
                .c_str());
    overflowed = true;
    return -1;
}

void ScriptingArguments::AddString(const char* text)
{
    AddReference(kString, ScriptStringNew(text));
}

ScriptingObject* ScriptInvokeWithArgs(ScriptingMethodPtr method, void* target, ScriptingArguments& arguments,
                                      ScriptingObject** exception)
{
    // No count goes along, and neither overflowed nor the method's parameter count is looked at,
    // so the caller must already know that the block has an argument for each parameter.
    return ScriptInvoke(method, target, arguments.arguments, exception);
}

// ---- ScriptingInvocationNoArgs ------------------------------------------------------------------

void ScriptingInvocationNoArgs::ReportRefusedCall(ScriptingMethodPtr m, int argumentCount)
{
    // Null comes first because the other message reads the class, name and parameter count from
    // the method.
    if (m == nullptr)
        ErrorString("A script method invocation has no method; the call is not made");
    else
        ErrorString(FormatString("Script method %s.%s takes %d arguments but the invocation has %d; the call is not made",
                                 ScriptClassName(ScriptMethodClass(m)), ScriptMethodName(m),
                                 ScriptMethodParameterCount(m), argumentCount)
                        .c_str());
}

void ScriptingInvocationNoArgs::LogException(ScriptingObject* exception, InstanceID context)
{
    LogScriptException(exception, context, "");
}

ScriptingObject* ScriptingInvocationNoArgs::InvokeChecked()
{
    // Stricter than Call for a ScriptingInvocation: three arguments for a two-parameter method
    // stop here without a log line, whereas Call would let the surplus through.
    if (!CheckArguments())
        return nullptr;
    ScriptingObject* exception = nullptr;
    return Invoke(&exception);
}

bool ScriptingInvocationNoArgs::CallReturningBool()
{
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = Invoke(&exception);
    // A refused call leaves both exception and result null, so the result is tested before it is
    // unboxed. The method must return a boolean, since the boxed value is read as bool.
    return exception == nullptr && result != nullptr && *static_cast<bool*>(ScriptObjectUnboxAddress(result));
}

bool ScriptingInvocationNoArgs::CallWithoutArgumentsReturningBool()
{
    // This path skips the virtual Invoke, so it repeats the null and parameter checks with a count
    // of 0, whatever the block holds.
    ScriptingMethodPtr m = method.method;
    if (m == nullptr || ScriptMethodTakesMoreThan(m, 0)) [[unlikely]]
    {
        ReportRefusedCall(m, 0);
        return false;
    }
    ScriptingObject* exception = nullptr;
    const bool answer = ScriptInvokeReturningBool(m, target, &exception);
    if (exception == nullptr) [[likely]]
        return answer;
    // Written only on a throw: after a later successful call the record still shows the earlier
    // exception.
    lastException = exception;
    if (logException)
        LogException(exception, objectInstanceIDContextForException);
    return false;
}

// ---- ScriptingInvocation ------------------------------------------------------------------------

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                                         const char* methodName)
    : ScriptingInvocation(FindScriptClass(assemblyName, nameSpace, className), methodName)
{
}

// The -1 accepts any parameter count. A null class gives a null method, which is reported when the
// call is attempted.
ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
    : ScriptingInvocationNoArgs(klass != nullptr ? ScriptClassFindMethod(klass, methodName, -1, 0) : nullptr)
{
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
    // With two parameters and ten arguments plus a refused one, count becomes 2 and the call may
    // go ahead. With fewer arguments than parameters nothing changes, so an overflowed block stays
    // refused.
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
