// The scripts' side of the legacy multiplayer layer: remote calls delivered to the script
// methods that carry the RPC attribute, their arguments read from the call's parameter stream
// and matched against the method's declared parameters; "OnSerializeNetworkView" of an
// observed script with a bit stream over the view's state packer (and that bit stream's
// internal calls); and "OnNetworkInstantiate" of the scripts of a network instantiation.
// Installed from a static initialiser, with the script cache's naming of remote-call methods.

#include <cstring>
#include <string>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixScriptCache.h"
#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/StateStreamPacker.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace networkbindings
{
// Null when there is no scripting manager. Callers test the result before they look up a class, so
// calls that arrive without scripting fail quietly.
const CommonScriptingClasses* Common()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// The context is an ID rather than a pointer, so a report can still be made after scripts have run
// and perhaps destroyed the object it names.
void ReportAgainst(InstanceID context, const std::string& text)
{
    ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeError, context, 0);
}

// Matches by namespace and name, because the primitive types are not looked up in the common
// classes here. A null class matches nothing.
bool IsSystemClass(ScriptingClassPtr klass, const char* name)
{
    return klass != nullptr && std::strcmp(ScriptClassNamespace(klass), "System") == 0 &&
           std::strcmp(ScriptClassName(klass), name) == 0;
}

// The value types a call or an array may carry besides the primitives.
bool IsCarriedValueType(const CommonScriptingClasses& common, ScriptingClassPtr klass)
{
    // The null test comes first because an entry of the common classes may itself be null, and a
    // null klass would then compare equal to it.
    return klass != nullptr && (klass == common.networkPlayer || klass == common.networkViewID ||
                                klass == common.vector3 || klass == common.quaternion);
}

// Array elements are read as one raw block of bytes, so only flat types are admitted: no strings,
// nested arrays or message records. Byte is accepted here although ReadArgument takes no single
// byte parameter.
bool IsArrayElementClass(const CommonScriptingClasses& common, ScriptingClassPtr klass)
{
    return IsSystemClass(klass, "Boolean") || IsSystemClass(klass, "Byte") || IsSystemClass(klass, "Int32") ||
           IsSystemClass(klass, "Single") || IsCarriedValueType(common, klass);
}

// The arguments of one call, in one block on the stack: a cell per parameter, wide enough for
// the widest value a call carries (the message record).
struct ArgumentBlock
{
    // The invocation is given the addresses of these cells, so the block has to live until the
    // call has returned. At 24 bytes a cell, cell 1 starts at 24 and cell 2 at 48, which keeps
    // each on an 8-byte boundary.
    alignas(8) unsigned char cells[ScriptingArguments::kMaxArguments][sizeof(NetworkMessageInfo)];
};
// The record is copied whole into a cell and handed to scripts by address, so a changed size has
// to stop the build.
static_assert(sizeof(NetworkMessageInfo) == 24, "the script record's layout");

// Reads one declared parameter into the invocation; false on a type no call carries, a read
// past the stream's end or a damaged array count.
bool ReadArgument(const CommonScriptingClasses& common, ScriptingTypePtr type, StateStreamPacker& packer,
                  netkit::BitStream& stream, void* cell, const NetworkMessageInfo& info, ScriptingInvocation& invocation)
{
    if (type == nullptr)
        return false;
    // Primitives, strings and arrays are told apart by element kind. Anything else leaves the
    // switch and is matched by class further down.
    switch (ScriptTypeElementKind(type))
    {
    case 2: // bool
    {
        // The simple cases return true without looking at the packer's state. InvokeWithStream
        // tests IsOk once after the last parameter, before the method is run.
        bool value = false;
        packer.Serialize(value);
        invocation.AddBoolean(value);
        return true;
    }
    case 8: // int32
    {
        int32_t value = 0;
        packer.Serialize(value);
        invocation.AddInt(value);
        return true;
    }
    case 12: // float
    {
        float value = 0.0f;
        packer.Serialize(value, 0.0f);
        invocation.AddFloat(value);
        return true;
    }
    case 14: // string
    {
        // Text is decoded from the stream itself, not through the packer. Both work on the same
        // stream, so the next parameter carries on where the text ended. Text that fails to decode
        // is passed as null.
        std::string text;
        if (netkit::DecodeString(text, netkit::kMaxEncodedStringLength, stream))
            invocation.AddString(text.c_str());
        else
            invocation.AddObject(nullptr);
        return true;
    }
    case 29: // a one-dimensional array
    {
        ScriptingClassPtr element = ScriptTypeClassOrElementClass(type);
        if (!IsArrayElementClass(common, element))
            return false;
        // The element count precedes the elements in the stream.
        int32_t count = 0;
        packer.Serialize(count);
        // The check below multiplies in 64 bits: 1073741825 elements of 4 bytes would wrap to 4 in
        // 32 bits and pass. Unread bits are rounded down to whole bytes, so five elements of 12
        // bytes need 60, and 479 unread bits, giving 59, are refused.
        const uint32_t elementSize = ScriptClassArrayElementSize(element);
        // A count the stream cannot hold is damage: nothing is made for it.
        if (!packer.IsOk() || count < 0 || elementSize == 0 ||
            static_cast<uint64_t>(count) * elementSize > stream.GetNumberOfUnreadBits() / 8)
            return false;
        ScriptingArray* array = ScriptArrayNew(element, static_cast<uint32_t>(count));
        int length = static_cast<int>(static_cast<uint32_t>(count) * elementSize);
        // An empty array has no element 0 to take the address of, so the read is skipped. The
        // method still receives an array of length zero, not null.
        if (length > 0)
            packer.Serialize(static_cast<uint8_t*>(ScriptArrayElementAddress(array, 0, 1)), length, length);
        invocation.AddArray(array);
        return true;
    }
    default:
        break;
    }
    ScriptingClassPtr klass = ScriptClassFromType(type);
    if (klass == nullptr)
        return false;
    // The message record takes nothing from the stream; it is filled in on the receiving side.
    // With parameters (int, NetworkMessageInfo, float) the float is read directly after the int.
    if (klass == common.networkMessageInfo)
    {
        std::memcpy(cell, &info, sizeof(info));
        invocation.AddValueAddress(cell);
        return true;
    }
    if (klass == common.networkPlayer)
    {
        int32_t player = 0;
        packer.Serialize(player);
        std::memcpy(cell, &player, sizeof(player));
    }
    else if (klass == common.networkViewID)
    {
        NetworkViewID viewID;
        packer.Serialize(viewID);
        std::memcpy(cell, &viewID, sizeof(viewID));
    }
    else if (klass == common.vector3 || klass == common.quaternion)
    {
        // One buffer serves both types: a vector fills three floats, 12 bytes of the cell, and a
        // quaternion four, 16 bytes. Both fit the 24-byte cell.
        float components[4] = {0, 0, 0, 0};
        const int count = klass == common.vector3 ? 3 : 4;
        packer.Serialize(components, count, 0.0f);
        std::memcpy(cell, components, sizeof(float) * (size_t)count);
    }
    else
        return false;
    // Reached by the player, view ID, vector and quaternion branches, each of which has just
    // filled the cell.
    invocation.AddValueAddress(cell);
    return true;
}

// Reads the arguments and runs the method; false, with the reason logged, when the
// parameters do not match what arrived or the method threw.
bool InvokeWithStream(BrevixBehaviour& behaviour, const ScriptingMethod& method, netkit::BitStream& stream,
                      const netkit::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp,
                      NetworkView& view)
{
    const CommonScriptingClasses* common = Common();
    if (common == nullptr || method.IsNull())
        return false;
    NetworkManager* manager = GetNetworkManagerPtr();
    NetworkMessageInfo info;
    // Divides the stamp by 1000, so 2500 arrives in the script as 2.5.
    info.timestamp = static_cast<double>(timestamp) / 1000.0;
    // Without a network manager the sender is given as -1.
    info.sender = manager != nullptr ? manager->GetPlayerIdByAddress(sender) : -1;
    info.viewID = viewID;

    ScriptingInvocation invocation(method);
    invocation.target = behaviour.GetScriptObject();
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    invocation.logException = true;
    ArgumentBlock block;
    // The packer is opened for reading, so each Serialize call fills its argument from the stream.
    StateStreamPacker packer(stream, true);
    const int parameterCount = ScriptMethodParameterCount(method.method);
    // Tested before the loop, since a method with more parameters than the block has cells would
    // index past its end.
    bool matched = parameterCount <= ScriptingArguments::kMaxArguments;
    // Parameters are read strictly in declaration order, each starting where the last one stopped.
    // The first that fails ends the loop, as the position of the rest is then unknown.
    for (int i = 0; matched && i < parameterCount; ++i)
        matched = ReadArgument(*common, ScriptMethodParameterType(method.method, i), packer, stream, block.cells[i],
                               info, invocation);
    // Catches both a type that was refused and a read that failed inside the packer, so the method
    // never runs on half-read arguments.
    if (!matched || !packer.IsOk())
    {
        ReportAgainst(view.GetInstanceID(),
                      FormatString("Failed to invoke arriving RPC method because the parameters didn't match the "
                                   "function declaration. '%s' of '%s'.",
                                   ScriptMethodName(method.method), behaviour.GetScriptClassName().c_str()));
        return false;
    }
    // Taken before the call, because the method may destroy its own behaviour and the pointer
    // could not be asked afterwards.
    const InstanceID self = behaviour.GetInstanceID();
    ScriptingObject* result = invocation.Call();
    if (invocation.lastException != nullptr)
        return false;
    // A returned object is offered as a coroutine, but only if the behaviour is still alive to run
    // it.
    if (result != nullptr && IsBrevixBehaviourAlive(self))
        behaviour.StartCoroutineFromResult(method.method, result);
    return true;
}

// Tries the scripts in component order and stops at the first whose method runs to its end.
// Scripts lacking the method are passed over; one that failed to load, or whose method lacks the
// attribute, ends the delivery with an error.
bool DeliverRPC(Ormel::GameObject& gameObject, const char* name, netkit::BitStream& stream,
                const netkit::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp, NetworkView& view)
{
    const CommonScriptingClasses* common = Common();
    // The arguments start here. The offset is kept so that every attempt can read them from the
    // beginning.
    const uint32_t headerEnd = stream.GetReadOffset();
    // Both IDs are taken before any script runs, since a script may destroy the view or the game
    // object.
    const InstanceID viewIdentifier = view.GetInstanceID();
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    bool declared = false;
    const int count = gameObject.GetComponentCount();
    // The first bound leaves out components added during the walk, the second follows removals: if
    // five components shrink to three, the walk ends at index 3.
    for (int i = 0; i < count && i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kClassBrevixBehaviour)
            continue;
        BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(gameObject.GetComponentAtIndex(i));
        if (behaviour == nullptr)
            continue;
        ScriptingMethod method = behaviour->FindMethod(name);
        if (method.IsNull())
        {
            // A loaded script without the method is simply not the target. One with no script
            // object cannot be judged, so the call is given up.
            if (behaviour->GetScriptObject() != nullptr)
                continue;
            ReportAgainst(viewIdentifier,
                          FormatString("RPC call failed because the script couldn't be loaded. The function was '%s'.",
                                       name));
            return false;
        }
        if (common == nullptr || common->rpc == nullptr || !ScriptMethodHasAttribute(method.method, common->rpc))
        {
            ReportAgainst(viewIdentifier,
                          FormatString("RPC call failed because the function '%s' in '%s' does not have the RPC "
                                       "attribute. You need to add the RPC attribute in front of the function "
                                       "declaration",
                                       name, behaviour->GetScriptClassName().c_str()));
            return false;
        }
        // Set before the attempt, so a method that was found but failed is not reported a second
        // time as nonexistent.
        declared = true;
        // An earlier script's failed attempt may have consumed some or all of the arguments.
        stream.SetReadOffset(headerEnd);
        if (InvokeWithStream(*behaviour, method, stream, sender, viewID, timestamp, view))
            return true;
        // A script may have destroyed its game object; the walk ends with it.
        if (FindObjectByInstanceID(gameObjectID) != &gameObject)
            return false;
    }
    if (!declared)
        ReportAgainst(viewIdentifier,
                      FormatString("RPC call failed because the function '%s' does not exist in any script attached "
                                   "to'%s'",
                                   name, gameObject.GetName()));
    return false;
}

// "OnSerializeNetworkView" of an observed script, with a bit stream over the packer.
bool SerializeScript(Ormel::Component& observed, StateStreamPacker& packer, const NetworkMessageInfo& info,
                     bool& handled)
{
    // Tells the caller whether the component is a script at all, apart from the return value,
    // which says whether its method was called.
    handled = observed.GetClassID() == kClassBrevixBehaviour;
    if (!handled)
        return false;
    BrevixBehaviour& behaviour = static_cast<BrevixBehaviour&>(observed);
    const CommonScriptingClasses* common = Common();
    Ormel::GameObject* gameObject = behaviour.GetGameObject();
    const ScriptingMethod* methods = behaviour.GetMethodTable();
    if (common == nullptr || common->bitStream == nullptr || gameObject == nullptr ||
        !gameObject->IsActiveInHierarchy() || behaviour.GetScriptObject() == nullptr || methods == nullptr ||
        methods[kSerializeNetViewMethod].IsNull())
        return false;
    const ScriptingMethod& method = methods[kSerializeNetViewMethod];
    ScriptingObject* stream = ScriptNewObject(common->bitStream);
    // The slot holds a bare pointer to the packer, which PackerOf reads back when the script uses
    // the stream.
    ScriptHandleSlot(stream) = &packer;
    // The script is given the address of this copy, so nothing it does to the record reaches the
    // caller's info.
    NetworkMessageInfo record = info;
    ScriptingInvocation invocation(method);
    invocation.target = behaviour.GetScriptObject();
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    invocation.logException = true;
    invocation.AddObject(stream);
    // The message record is optional in the script's declaration and is passed only to a method
    // with two parameters.
    if (ScriptMethodParameterCount(method.method) == 2)
        invocation.AddValueAddress(&record);
    invocation.Call();
    // The packer lives for this call only: the script's bit stream is useless after it.
    ScriptHandleSlot(stream) = nullptr;
    // True once the method has been called, even if it threw; the exception is not examined here.
    return true;
}

// Works down the hierarchy, a parent's scripts before its children's. The info is taken by value,
// so a view ID set here reaches this object's subtree but not its siblings: under a root with view
// A, a child with view B passes B on, while the next child without a view still gets A.
void CallInstantiateOnHierarchy(Ormel::GameObject& gameObject, NetworkMessageInfo info, NetworkManager* manager)
{
    if (NetworkView* view = gameObject.QueryComponent<NetworkView>())
        info.viewID = view->GetViewID();
    // The count is read again on each pass because a called script may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kClassBrevixBehaviour)
            continue;
        BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(gameObject.GetComponentAtIndex(i));
        if (behaviour == nullptr)
            continue;
        const ScriptingMethod* methods = behaviour->GetMethodTable();
        if (behaviour->GetScriptObject() == nullptr || methods == nullptr)
        {
            // A missing script is reported and skipped, so the object's other scripts and its
            // children are still notified.
            if (manager != nullptr)
                manager->NetworkError(gameObject.GetInstanceID(),
                                      "Network instantiated object, %s, has a missing script component attached",
                                      gameObject.GetName());
            continue;
        }
        const ScriptingMethod& method = methods[kNetworkInstantiateMethod];
        if (method.IsNull())
            continue;
        // Each script gets a fresh record, so one script's changes are not seen by the next.
        NetworkMessageInfo record = info;
        ScriptingInvocation invocation(method);
        invocation.target = behaviour->GetScriptObject();
        invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
        invocation.logException = true;
        invocation.AddValueAddress(&record);
        invocation.Call();
    }
    Transform* transform = gameObject.QueryComponent<Transform>();
    for (int i = 0; transform != nullptr && i < transform->GetChildCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            if (Ormel::GameObject* childObject = child->GetGameObject())
                CallInstantiateOnHierarchy(*childObject, info, manager);
}

void SendOnNetworkInstantiate(Ormel::GameObject& gameObject, double timestamp, int senderPlayerID)
{
    // The view ID is left as constructed until the walk meets an object with a network view.
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    info.sender = senderPlayerID;
    CallInstantiateOnHierarchy(gameObject, info, GetNetworkManagerPtr());
}

// ---- OrmelEngine.BitStream's internal calls ---------------------------------------------------

StateStreamPacker& PackerOf(ScriptingObject* stream)
{
    // The slot is null once SerializeScript has cleared it, so a stream kept by a script raises an
    // exception instead of reaching a packer that is gone. The dereference below depends on the
    // raise not returning.
    void* packer = stream != nullptr ? ScriptHandleSlot(stream) : nullptr;
    if (packer == nullptr)
        RaiseNullReferenceException("The BitStream is only valid during its OnSerializeNetworkView call");
    return *static_cast<StateStreamPacker*>(packer);
}

bool BitStream_get_isReading(ScriptingObject* self)
{
    return PackerOf(self).IsReading();
}

void BitStream_SerializeBool(ScriptingObject* self, bool& value)
{
    // The value is passed by reference because the direction is the packer's: reading fills it,
    // writing sends it. One script method can thus serve both.
    PackerOf(self).Serialize(value);
}

void BitStream_SerializeInt(ScriptingObject* self, int32_t& value)
{
    PackerOf(self).Serialize(value);
}

void BitStream_SerializeFloats(ScriptingObject* self, float* values, int32_t count, float maxDelta)
{
    // One to four floats are accepted; with any other count, neither the values nor the stream are
    // touched.
    if (count <= 0 || count > 4)
        return;
    PackerOf(self).Serialize(values, count, maxDelta);
}

const InternalCallRegistration kNetworkInternalCalls[] = {
    ORMEL_INTERNAL_CALL(BitStream, get_isReading),
    ORMEL_INTERNAL_CALL(BitStream, SerializeBool),
    ORMEL_INTERNAL_CALL(BitStream, SerializeInt),
    ORMEL_INTERNAL_CALL(BitStream, SerializeFloats),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kNetworkInternalCalls);

// Its address is handed to the network layer, so the table has static storage. The entries are
// positional and must keep the order of NetworkScriptCalls.
const NetworkScriptCalls kScriptCalls = {DeliverRPC, SerializeScript};

// The comma expression makes the three installations in order while statics are initialised, and
// the closing true gives the constant its value.
const bool s_NetworkScriptCallsInstalled = (SetNetworkScriptCalls(&kScriptCalls),
                                            SetRPCRegistrationCallback(RegisterScriptRPCName),
                                            NetworkManager::SetNetworkInstantiateHook(SendOnNetworkInstantiate), true);
} // namespace networkbindings
