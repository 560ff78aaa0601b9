// The reference-remap commands: every engine object reference a script object holds goes
// to the transfer's functor with its field's meta flags, and the field then holds the script
// object of the answer (written back) or of its own identifier (not written back). The
// remap list has commands only for fields that can meet a reference.

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/Serialization/ScriptFieldKinds.h"
#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
// Pushes the field's meta flags (when not 0) for the life of the scope.
class ScopedMetaFlags
{
public:
    ScopedMetaFlags(ReferenceRemapTransfer& transfer, int32_t metaFlags) : m_Transfer(transfer), m_Pushed(metaFlags != 0)
    {
        if (m_Pushed)
            m_Transfer.PushMetaFlags((TransferMetaFlags)metaFlags);
    }
    ~ScopedMetaFlags()
    {
        if (m_Pushed)
            m_Transfer.PopMetaFlags();
    }

private:
    ReferenceRemapTransfer& m_Transfer;
    bool m_Pushed;
};

InstanceID RemapIdentifier(ReferenceRemapTransfer& transfer, InstanceID identifier)
{
    InstanceID remapped = transfer.GetGenerateIDFunctor()->GenerateInstanceID(identifier, transfer.GetMetaFlags());
    return transfer.IsWritingBack() ? remapped : identifier;
}

void RemapReferenceField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ReferenceRemapTransfer& transfer = context.GetTransfer<ReferenceRemapTransfer>();
    ScriptingObject** slot = context.FieldSlot(command);
    InstanceID identifier = ScriptObjectInstanceId(*slot);
    {
        ScopedMetaFlags flags(transfer, command.metaFlags);
        identifier = RemapIdentifier(transfer, identifier);
    }
    *slot = ScriptObjectFromReference(identifier, transfer.GetFlags(), command.klass);
}

void RemapReferenceElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ReferenceRemapTransfer& transfer = context.GetTransfer<ReferenceRemapTransfer>();
    int32_t count = context.arrayLength;
    dynamic_array<InstanceID> identifiers(kMemTempAlloc);
    identifiers.resize_uninitialized((size_t)count);
    for (int32_t i = 0; i < count; ++i)
        identifiers[(size_t)i] = ScriptObjectInstanceId(ScriptArrayGetObject(context.array, i));
    {
        ScopedMetaFlags flags(transfer, command.metaFlags);
        for (InstanceID& identifier : identifiers)
            identifier = RemapIdentifier(transfer, identifier);
    }
    for (int32_t i = 0; i < count; ++i)
        ScriptArraySetPointer(context.array, i,
                              ScriptObjectFromReference(identifiers[(size_t)i], transfer.GetFlags(), command.elementClass));
}

void RemapStyle(ReferenceRemapTransfer& transfer, GUIStyle& style, int32_t metaFlags)
{
    transfer.Transfer(style, "style", (TransferMetaFlags)metaFlags);
}

void RemapStyleField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ReferenceRemapTransfer& transfer = context.GetTransfer<ReferenceRemapTransfer>();
    ScriptingObject** slot = context.FieldSlot(command);
    GUIStyle style;
    ScriptObjectToNativeValue(slot, command.klass, style);
    RemapStyle(transfer, style, command.metaFlags);
    NativeValueToScriptObject(slot, command.klass, style);
    InvokeGUIStyleAfterDeserialize(*slot);
}

void RemapStyleElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ReferenceRemapTransfer& transfer = context.GetTransfer<ReferenceRemapTransfer>();
    for (int32_t i = 0; i < context.arrayLength; ++i)
    {
        ScriptingObject** slot = ScriptArrayElementSlot(context.array, i);
        GUIStyle style;
        if (const GUIStyle* native = ScriptNativeValue<GUIStyle>(*slot))
            style = *native;
        RemapStyle(transfer, style, command.metaFlags);
        NativeValueToScriptObject(slot, command.elementClass, style);
    }
    for (int32_t i = 0; i < context.arrayLength; ++i)
        InvokeGUIStyleAfterDeserialize(ScriptArrayGetObject(context.array, i));
}

void RemapNestedClassCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    bool holdsObject;
    void* data;
    NestedObjectForCommand(command, context, holdsObject, data);
    ScopedMetaFlags flags(context.GetTransfer<ReferenceRemapTransfer>(), command.metaFlags);
    RunNestedSubCommands(command, context, holdsObject, data, command.klass);
}

void RemapNestedClassArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ScopedMetaFlags flags(context.GetTransfer<ReferenceRemapTransfer>(), command.metaFlags);
    RunNestedArrayElements(command, context, context.array, context.arrayLength);
}

// A missing array is visited as empty; a write-back pass leaves an empty array (or a new,
// empty list) in the field.
void RemapArrayCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ScriptArrayFieldAccessor accessor(command, context);
    accessor.Get(context.array, context.arrayLength);
    if (context.array == nullptr)
    {
        context.array = ScriptArrayNew(command.elementClass, 0);
        context.arrayLength = 0;
    }
    command.elementFunction(command, context);
    if (context.GetTransfer<ReferenceRemapTransfer>().IsWritingBack())
        accessor.Set(context.array, context.arrayLength);
}

ScriptFieldKindCommands MakeRemapCommands()
{
    ScriptFieldKindCommands commands{};
    commands.single[kScriptFieldReference] = RemapReferenceField;
    commands.element[kScriptFieldReference] = RemapReferenceElements;
    commands.single[kScriptFieldGUIStyle] = RemapStyleField;
    commands.element[kScriptFieldGUIStyle] = RemapStyleElements;
    commands.nestedClass = RemapNestedClassCommand;
    commands.nestedClassArray = RemapNestedClassArray;
    commands.array = RemapArrayCommand;
    commands.callback = SerializationCallbackCommand;
    return commands;
}
} // namespace

const ScriptFieldKindCommands& GetScriptRemapCommands()
{
    static const ScriptFieldKindCommands commands = MakeRemapCommands();
    return commands;
}
