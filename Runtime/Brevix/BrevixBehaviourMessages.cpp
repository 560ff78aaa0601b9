// A script behaviour's side of engine messages, of calls by method name with no argument or
// one, and of the supported-message mask.
#include "Runtime/Brevix/BrevixBehaviourMessages.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// Null until a converter is installed. The release store in SetScriptCollisionConverter pairs with
// the acquire load in ConvertCollision, so a thread that sees the pointer also sees what was
// written before it was installed.
std::atomic<ScriptCollisionConverter> s_CollisionConverter{nullptr};
std::atomic<ScriptCollisionConverter> s_Collision2DConverter{nullptr};

ScriptingObject* ConvertCollision(const std::atomic<ScriptCollisionConverter>& converter, void* record)
{
    // Loaded once into a local, so a converter removed between the test and the call cannot turn
    // the call into one through null.
    ScriptCollisionConverter convert = converter.load(std::memory_order_acquire);
    return convert != nullptr ? convert(record) : nullptr;
}

void ErrorWithObject(const std::string& text, InstanceID instanceID)
{
    ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeError, instanceID, 0);
}

// The type's element kinds that a number argument may be converted between.
enum : int
{
    // These values are compared with what ScriptTypeElementKind returns and must agree with it.
    // IsPrimitiveKind also relies on their numeric order.
    kKindBoolean = 2,
    kKindUInt64 = 11,
    kKindInt32 = 8,
    kKindSingle = 12,
    kKindDouble = 13,
    kKindString = 14,
    kKindValueType = 17,
    kKindClass = 18,
    kKindObject = 28
};

bool IsPrimitiveKind(int kind)
{
    // Kinds 2 to 11 form one range, which takes in kKindInt32 (8); 12 and 13 are added by name.
    // kKindString (14) is therefore not primitive and goes to the switch in AddConvertedArgument.
    return (kind >= kKindBoolean && kind <= kKindUInt64) || kind == kKindSingle || kind == kKindDouble;
}

// Truncated toward zero; values outside the integer range saturate and not a number gives 0,
// where a plain conversion would be undefined.
int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // Both limits are exact as doubles, so the comparisons do not round. 3e9 gives 2147483647,
    // -3e9 gives -2147483648, and -2.7 passes both tests and becomes -2.
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return (int32_t)value;
}

// Adds the argument for the one parameter when its kind allows; false when nothing fits.
bool AddConvertedArgument(ScriptingInvocation& invocation, ScriptingTypePtr parameter, ScriptingObject* argument)
{
    // The argument must not be null, as its class is read at once; InvokeWithArgument turns null
    // away first. Each false return comes before anything is added, so the invocation is never
    // left with a partial argument.
    const int kind = ScriptTypeElementKind(parameter);
    ScriptingClassPtr parameterClass = ScriptClassFromType(parameter);
    ScriptingClassPtr argumentClass = ScriptObjectClass(argument);
    const int argumentKind = ScriptTypeElementKind(ScriptClassType(argumentClass));
    if (IsPrimitiveKind(kind))
    {
        if (!IsPrimitiveKind(argumentKind))
            return false;
        void* value = ScriptObjectUnboxAddress(argument);
        if (argumentKind == kind)
        {
            // With equal kinds no conversion is needed. The address points into the boxed object,
            // so the argument has to stay alive until the invocation has run.
            invocation.AddValueAddress(value);
            return true;
        }
        // Only conversions among single, double and Int32 are done here. Any other mixed pair,
        // such as a boolean for an Int32 parameter, returns false and is left to the reflection
        // call in InvokeWithArgument.
        if (kind == kKindSingle && argumentKind == kKindDouble)
            invocation.AddFloat((float)*static_cast<double*>(value));
        else if (kind == kKindSingle && argumentKind == kKindInt32)
            invocation.AddFloat((float)*static_cast<int32_t*>(value));
        else if (kind == kKindDouble && (argumentKind == kKindSingle || argumentKind == kKindInt32))
        {
            // The value is read through its own type before widening: reading a boxed single as a
            // double would take in bytes beyond it. Both widenings are exact.
            double converted = argumentKind == kKindSingle ? (double)*static_cast<float*>(value)
                                                           : (double)*static_cast<int32_t*>(value);
            int64_t bits;
            // The double travels as its 64-bit pattern, not as a rounded integer: 1.0 is passed as
            // 0x3FF0000000000000. A cast to int64_t would pass 1 instead, which read back as a
            // double is nearly zero.
            std::memcpy(&bits, &converted, sizeof(bits));
            invocation.AddInt64(bits);
        }
        else if (kind == kKindInt32 && argumentKind == kKindSingle)
            invocation.AddInt(TruncateToInt32(*static_cast<float*>(value)));
        else if (kind == kKindInt32 && argumentKind == kKindDouble)
            invocation.AddInt(TruncateToInt32(*static_cast<double*>(value)));
        else
            return false;
        return true;
    }
    switch (kind)
    {
    case kKindString:
        // Without a manager the string class is unknown, so the argument is refused even if it is
        // a string.
        if (ScriptingManager* manager = GetScriptingManagerPtr())
            if (argumentClass == manager->GetCommonClasses().systemString)
            {
                invocation.AddObject(argument);
                return true;
            }
        return false;
    case kKindObject:
        invocation.AddObject(argument);
        return true;
    case kKindValueType:
        // The classes must be identical, because the parameter's layout is read straight from the
        // unboxed address; another struct, even of equal size, is refused.
        if (argumentClass != parameterClass)
            return false;
        invocation.AddValueAddress(ScriptObjectUnboxAddress(argument));
        return true;
    case kKindClass:
        if (!ScriptClassIsSubclassOf(argumentClass, parameterClass))
            return false;
        invocation.AddObject(argument);
        return true;
    // Kinds not listed here, such as arrays, are not judged; returning false hands them to the
    // reflection call.
    default:
        return false;
    }
}

// The supported-message bits and the messages that set them.
struct SupportedMessageBit
{
    // A pointer, not a copied number, so GetSupportedMessages reads the messageID as it stands at
    // the time of the call.
    const MessageIdentifier* message;
    uint32_t bit;
};
// Several messages may share a bit: a script with only the collision exit method gets the same
// kSupportsCollisionEnterExit as one with both enter and exit.
const SupportedMessageBit kSupportedMessageBits[] = {
    {&kCollisionStay, kSupportsCollisionStay},         {&kCollisionEnter, kSupportsCollisionEnterExit},
    {&kCollisionExit, kSupportsCollisionEnterExit},    {&kWillRenderObject, kSupportsWillRenderObject},
    {&kAnimatorMove, kSupportsAnimatorMove},           {&kAnimatorIK, kSupportsAnimatorIK},
    {&kCollisionEnter2D, kSupportsCollision2D},        {&kCollisionExit2D, kSupportsCollision2D},
    {&kCollisionStay2D, kSupportsCollision2D},
};
}

void SetScriptCollisionConverter(int32_t parameterKind, ScriptCollisionConverter converter)
{
    if (parameterKind == kMessageParameterCollision)
        s_CollisionConverter.store(converter, std::memory_order_release);
    else if (parameterKind == kMessageParameterCollision2D)
        s_Collision2DConverter.store(converter, std::memory_order_release);
}

// ---- Engine messages ------------------------------------------------------------------------------

bool BrevixBehaviour::CanHandleEngineMessage(Object* receiver, int messageID, MessageData&)
{
    BrevixBehaviour* behaviour = static_cast<BrevixBehaviour*>(receiver);
    // Message methods sit in the same table as the built-in ones, after the first kMethodCount
    // entries. With messageID 5 the slot is kMethodCount + 5, and HandleEngineMessage and
    // GetSupportedMessages use the same offset.
    return behaviour->GetScriptObject() != nullptr && behaviour->HasMethod(kMethodCount + messageID);
}

void BrevixBehaviour::HandleEngineMessage(Object* receiver, int messageID, MessageData& data)
{
    BrevixBehaviour* behaviour = static_cast<BrevixBehaviour*>(receiver);
    ScriptingObject* instance = behaviour->GetScriptObject();
    if (instance == nullptr || !behaviour->HasMethod(kMethodCount + messageID))
        return;
    const MessageRegistry* registry = GetMessageRegistry();
    // Being disabled blocks only messages whose entry carries kMessageSkipDisabledBehaviours; the
    // others still reach the script, as do all messages while there is no registry.
    if (!behaviour->GetEnabled() && registry != nullptr &&
        (registry->GetMessageEntry(messageID).options & kMessageSkipDisabledBehaviours) != 0)
        return;

    // Method and instance ID are copied out before the call, since the handler may destroy its own
    // behaviour; afterwards the behaviour pointer is used only once the ID has been found alive.
    const ScriptingMethod method = behaviour->m_Methods[kMethodCount + messageID];
    const InstanceID self = behaviour->GetInstanceID();
    ScriptingInvocation invocation(method);
    invocation.target = instance;
    invocation.objectInstanceIDContextForException = self;
    invocation.logException = true;
    switch (data.type)
    {
    case kMessageParameterNone:
        break;
    case kMessageParameterInt:
        invocation.AddInt(data.GetData<int32_t>());
        break;
    case kMessageParameterBool:
        // The message carries a boolean as a 32-bit integer, so it is read at that width and any
        // non-zero value counts as true.
        invocation.AddBoolean(data.GetData<int32_t>() != 0);
        break;
    case kMessageParameterFloat:
        invocation.AddFloat(data.GetData<float>());
        break;
    case kMessageParameterScriptObject:
    {
        ScriptingObject* argument = data.scriptParameter;
        ScriptingTypePtr parameter = ScriptMethodParameterType(method.method, 0);
        // A null argument fits without a check, and a null parameter type leaves nothing to
        // compare with. Otherwise a mismatch must be stopped here, because the object would reach
        // the method as a type it is not.
        if (argument != nullptr && parameter != nullptr &&
            !ScriptClassIsSubclassOf(ScriptObjectClass(argument), ScriptClassFromType(parameter)))
        {
            ErrorWithObject(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                         ScriptMethodName(method.method), ScriptClassName(ScriptClassFromType(parameter)),
                                         ScriptClassName(ScriptObjectClass(argument))),
                            self);
            return;
        }
        invocation.AddObject(argument);
        break;
    }
    case kMessageParameterCollision:
        invocation.AddObject(ConvertCollision(s_CollisionConverter, data.GetData<void*>()));
        break;
    case kMessageParameterCollision2D:
        invocation.AddObject(ConvertCollision(s_Collision2DConverter, data.GetData<void*>()));
        break;
    default:
        // Every kind without a case of its own is read as an Object pointer, so a new kind
        // carrying anything else needs its own case above.
        invocation.AddObject(ScriptObjectFor(data.GetData<Object*>()));
        break;
    }
    // A handler may declare fewer parameters than the message carries.
    invocation.TrimArgumentsToMethod();
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    // A handler declared to return an enumerator runs as a coroutine of a behaviour that
    // still exists.
    if (exception == nullptr && result != nullptr && IsBrevixBehaviourAlive(self))
        behaviour->StartCoroutineFromResult(method.method, result);
}

uint32_t BrevixBehaviour::GetSupportedMessages()
{
    if (GetScriptObject() == nullptr)
        return 0;
    uint32_t mask = 0;
    // A negative messageID is skipped, as adding it to kMethodCount would point into the built-in
    // methods and could set a bit for the wrong one.
    for (const SupportedMessageBit& entry : kSupportedMessageBits)
        if (entry.message->messageID >= 0 && HasMethod(kMethodCount + entry.message->messageID))
            mask |= entry.bit;
    return mask;
}

// ---- Calls by name ----------------------------------------------------------------------------------

ScriptingObject* BrevixBehaviour::InvokeWithArgument(const ScriptingMethod& method, ScriptingObject* argument,
                                                     ScriptingObject** exception)
{
    *exception = nullptr;
    // A null result with no exception is ambiguous: the method may have returned nothing, or it
    // may not have been called at all. Exceptions are handed back unlogged, and
    // CallMethodOrCoroutine logs them.
    ScriptingObject* instance = GetScriptObject();
    const int parameterCount = ScriptMethodParameterCount(method.method);
    ScriptingInvocation invocation(method);
    invocation.target = instance;
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.logException = false;
    // An argument given to a method without parameters is dropped silently, so such a method can
    // be called by name with or without one.
    if (parameterCount == 0)
        return invocation.Invoke(exception);

    const char* name = ScriptMethodName(method.method);
    // Null means "no argument" here, not a null value to pass: a method with one parameter called
    // with null is refused as called with no parameters but requiring 1. With an argument and two
    // parameters the text says 1 given, 2 required.
    if (argument == nullptr || parameterCount != 1)
    {
        std::string text = FormatString("Failed to call function %s of class %s\n", name, GetScriptClassName().c_str());
        text += argument == nullptr
                    ? FormatString("Calling function %s with no parameters but the function requires %d.", name,
                                   parameterCount)
                    : FormatString("Calling function %s with 1 parameter but the function requires %d.", name,
                                   parameterCount);
        ErrorWithObject(text, GetInstanceID());
        return nullptr;
    }

    if (AddConvertedArgument(invocation, ScriptMethodParameterType(method.method, 0), argument))
        return invocation.Invoke(exception);

    // The class library's reflection applies its own conversions and raises its own errors.
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethodPtr invokeMember =
        manager != nullptr ? manager->GetCommonClasses().setupCoroutineInvokeMember : nullptr;
    // Without this helper the call is given up with neither an exception nor a message.
    if (invokeMember == nullptr)
        return nullptr;
    ScriptingInvocation byName{ScriptingMethod(invokeMember)};
    byName.objectInstanceIDContextForException = GetInstanceID();
    byName.logException = false;
    // The script object is the first argument here rather than the invocation's target, followed
    // by the method's name and the unconverted argument, so the method is looked up again by name.
    byName.AddObject(instance);
    byName.AddString(name);
    byName.AddObject(argument);
    return byName.Invoke(exception);
}

Coroutine* BrevixBehaviour::CallMethodOrCoroutine(const ScriptingMethod& method, ScriptingObject* argument)
{
    // Both IDs are taken before the call, because the method may destroy this behaviour and its
    // members could then no longer be read.
    const InstanceID self = GetInstanceID();
    const InstanceID scriptObjectID = ScriptObjectInstanceId(GetScriptObject());
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = InvokeWithArgument(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptException(exception, scriptObjectID, "");
        return nullptr;
    }
    // The liveness test goes by ID and must come before StartCoroutineFromResult, which is a
    // member call on this object. The result is therefore ignored when the method destroyed its
    // own behaviour.
    if (result == nullptr || !IsBrevixBehaviourAlive(self))
        return nullptr;
    return StartCoroutineFromResult(method.method, result);
}
