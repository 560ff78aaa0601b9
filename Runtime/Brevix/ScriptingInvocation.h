#pragma once
// Calls from native code into script methods. Every call goes through an invocation
// record: it names the method and the target, carries up to ten arguments in a fixed block,
// runs the call, keeps the script exception the call threw and (unless told otherwise) logs
// it with the instance identifier of the engine object concerned. The record lives on the
// caller's stack; making and running one allocates nothing beyond the script strings that
// AddString makes. The common path (make, add, call, no exception) is inline, so that a
// call costs the checks it needs and the runtime's invoke, and nothing that does not
// depend on the call.

#include <bit>
#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/BaseClasses/Object.h"

// A method handle with the one-byte tag that the script message cache keeps beside it.
struct ScriptingMethod
{
    ScriptingMethodPtr method = nullptr;
    uint8_t tag = 0;

    ScriptingMethod() = default;
    ScriptingMethod(ScriptingMethodPtr m, uint8_t t = 0) : method(m), tag(t) {}
    bool IsNull() const { return method == nullptr; }
};

// The argument block of an invocation.
struct ScriptingArguments
{
    static const int kMaxArguments = 10;

    enum Kind : int32_t
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kValueAddress = 5,
        kArray = 6,
        kInt64 = 8
    };

    // The 32-bit value of argument i sits at byte 4 * i, a 64-bit one at byte 8 * i.
    union
    {
        int32_t ints[kMaxArguments * 2];
        float floats[kMaxArguments * 2];
        int64_t longs[kMaxArguments];
    } values;
    // What the runtime gets: a value argument's cell, a reference argument itself, or the
    // address handed in for a value held elsewhere.
    void* arguments[kMaxArguments];
    int32_t kinds[kMaxArguments];
    int32_t count;
    // Set when an argument was refused for want of room; such a block calls nothing.
    bool overflowed;

    // Only the count says what the block holds: cells past it are never read.
    ScriptingArguments() : count(0), overflowed(false) {}
    void Clear()
    {
        count = 0;
        overflowed = false;
    }

    void AddBoolean(bool value) { AddValue32(kBoolean, value ? 1 : 0); }
    void AddInt(int32_t value) { AddValue32(kInt, value); }
    void AddFloat(float value) { AddValue32(kFloat, std::bit_cast<int32_t>(value)); }
    void AddInt64(int64_t value)
    {
        int index = Reserve(kInt64);
        if (index < 0)
            return;
        values.longs[index] = value;
        arguments[index] = &values.longs[index];
    }
    // A new script string of the UTF-8 text (null: the empty string).
    void AddString(const char* text);
    void AddObject(ScriptingObject* object) { AddReference(kObject, object); }
    void AddArray(ScriptingArray* array) { AddReference(kArray, array); }
    void AddValueAddress(void* address) { AddReference(kValueAddress, address); }

private:
    // The next index, or -1 (reported) when the block is full.
    int Reserve(Kind kind)
    {
        if (count == kMaxArguments) [[unlikely]]
            return Refuse();
        kinds[count] = kind;
        return count++;
    }
    // Reports the first refused argument; -1.
    int Refuse();
    // A 32-bit value in its cell, or a reference argument.
    void AddValue32(Kind kind, int32_t bits)
    {
        int index = Reserve(kind);
        if (index < 0)
            return;
        values.ints[index] = bits;
        arguments[index] = &values.ints[index];
    }
    void AddReference(Kind kind, void* reference)
    {
        int index = Reserve(kind);
        if (index >= 0)
            arguments[index] = reference;
    }
};

// The block's pointer array is the argument list.
ScriptingObject* ScriptInvokeWithArgs(ScriptingMethodPtr method, void* target, ScriptingArguments& arguments,
                                      ScriptingObject** exception);

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() : ScriptingInvocationNoArgs(ScriptingMethod()) {}
    explicit ScriptingInvocationNoArgs(const ScriptingMethod& m)
        : method(m), target(nullptr), objectInstanceIDContextForException(0), logException(true), lastException(nullptr)
    {
    }
    virtual ~ScriptingInvocationNoArgs() = default;

    // Runs the call. A script exception comes back through *exception and as the last
    // exception, and is logged unless logException is off; the result is then null.
    virtual ScriptingObject* Invoke(ScriptingObject** exception) { return InvokeWithArgumentList(nullptr, 0, exception); }
    // Whether the arguments fit the method.
    virtual bool CheckArguments() { return true; }

    // CheckArguments, then Invoke; null without calling when the check fails.
    ScriptingObject* InvokeChecked();
    // Invoke; the caller reads the last exception from the record when it cares.
    ScriptingObject* Call()
    {
        ScriptingObject* exception = nullptr;
        return Invoke(&exception);
    }
    // True when nothing was thrown and the method's boolean result is true.
    bool CallReturningBool();
    // The same for a method called without arguments (the record's own are not passed), its
    // answer not boxed when the runtime can call it typed: a coroutine's steps.
    bool CallWithoutArgumentsReturningBool();

    ScriptingMethod method;
    ScriptingObject* target;
    // The engine object on whose behalf the call runs, for the exception log; 0 for none.
    InstanceID objectInstanceIDContextForException;
    bool logException;
    ScriptingObject* lastException;

protected:
    // Calls through the runtime with the argument list and handles a thrown exception.
    ScriptingObject* InvokeWithArgumentList(void** argumentList, int argumentCount, ScriptingObject** exception)
    {
        *exception = nullptr;
        ScriptingMethodPtr m = method.method;
        // The runtime reads one argument per parameter: with fewer it would read past the list.
        if (m == nullptr || ScriptMethodTakesMoreThan(m, argumentCount)) [[unlikely]]
        {
            ReportRefusedCall(m, argumentCount);
            return nullptr;
        }
        ScriptingObject* result = ScriptInvoke(m, target, argumentList, exception);
        if (*exception == nullptr) [[likely]]
            return result;
        lastException = *exception;
        if (logException)
            LogException(*exception, objectInstanceIDContextForException);
        return nullptr;
    }

private:
    // The reports take values, not the record: a record whose address goes nowhere can live
    // in registers.
    static void ReportRefusedCall(ScriptingMethodPtr method, int argumentCount);
    static void LogException(ScriptingObject* exception, InstanceID context);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(const ScriptingMethod& m) : ScriptingInvocationNoArgs(m) {}
    ScriptingInvocation(ScriptingMethodPtr method) : ScriptingInvocation(ScriptingMethod(method)) {}
    // The class found by namespace and name among the script manager's images (the
    // assembly name is not used), and its first declared method of the name with any
    // parameter count; no method when either is missing.
    ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className, const char* methodName);
    // The first declared method of the name in the class (parents are not searched).
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    // Nothing is called when an argument was refused.
    ScriptingObject* Invoke(ScriptingObject** exception) override
    {
        if (arguments.overflowed) [[unlikely]]
        {
            *exception = nullptr;
            return nullptr;
        }
        return InvokeWithArgumentList(arguments.arguments, arguments.count, exception);
    }
    // The base check, and the argument count equals the method's parameter count.
    bool CheckArguments() override;

    void AddBoolean(bool value) { arguments.AddBoolean(value); }
    void AddInt(int32_t value) { arguments.AddInt(value); }
    void AddFloat(float value) { arguments.AddFloat(value); }
    void AddInt64(int64_t value) { arguments.AddInt64(value); }
    void AddString(const char* text) { arguments.AddString(text); }
    void AddObject(ScriptingObject* object) { arguments.AddObject(object); }
    void AddArray(ScriptingArray* array) { arguments.AddArray(array); }
    void AddValueAddress(void* address) { arguments.AddValueAddress(address); }
    void* GetArgumentPointer(int index) { return arguments.arguments[index]; }
    int GetArgumentCount() const { return arguments.count; }

    // Drops the arguments that the method has no parameters for.
    void TrimArgumentsToMethod();
    bool ArgumentCountMatchesMethod() const;

    ScriptingArguments arguments;
};
