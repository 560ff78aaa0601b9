// The binary read and write commands. Stored fields follow one another in list order
// without names, types or sizes; read and write are exact twins. Values whose stored form
// is their memory image move in one copy (arrays of them in one block, straight into or
// out of the script array); one- and two-byte values and strings are followed by
// alignment to 4.

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/Serialization/ScriptFieldKinds.h"
#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/Core/Utilities/TempString.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
// Bytes of a value whose stored form is its memory image; 0 for the others.
const uint8_t kPlainValueSize[kScriptFieldCategoryCount] = {
    1,  // boolean
    1,  // int8
    1,  // uint8
    2,  // int16
    2,  // uint16, char
    4,  // int32
    4,  // uint32
    8,  // int64
    8,  // uint64
    4,  // float
    8,  // double
    0,  // string
    8,  // Vector2
    12, // Vector3
    16, // Vector4
    16, // Rect
    16, // Quaternion
    0,  // Matrix4x4: rows in the stream, columns in the value
    24, // Bounds
    16, // Color
    4,  // Color32
    4,  // LayerMask
    0,  // AnimationCurve
    0,  // Gradient
    0,  // RectOffset
    0,  // GUIStyle
    0,  // reference
};

// The fewest bytes a stored element of the category takes, for checking stored counts.
size_t MinimumElementSize(ScriptFieldCategory category)
{
    // The sizes are lower bounds, not exact sizes: an empty string still stores its four-byte
    // length, and a matrix stores 16 floats of 4 bytes, which makes 64.
    switch (category)
    {
    case kScriptFieldString:
        return 4;
    case kScriptFieldMatrix4x4:
        return 64;
    case kScriptFieldReference:
        return 8;
    case kScriptFieldRectOffset:
        return 16;
    case kScriptFieldAnimationCurve:
        return 12;
    case kScriptFieldGradient:
        return 68;
    case kScriptFieldGUIStyle:
        return 4;
    // The table has kScriptFieldCategoryCount entries, so the category must lie below that.
    // kScriptFieldNestedClass equals the count and would index past the end, which is why nested
    // arrays work out their own minimum in ReadNestedClassArray.
    default:
        return kPlainValueSize[category];
    }
}

// The stored count; a count the stream cannot hold reads as 0 (and marks the read out of
// bounds).
int32_t ReadElementCount(BinaryReadTransfer& transfer, size_t minimumElementSize)
{
    int32_t count = transfer.ReadCount(minimumElementSize);
    // A negative count must not reach the array code, where a length of -1 means that there is no
    // array at all.
    return count < 0 ? 0 : count;
}

// ---- Single values ------------------------------------------------------------------------------

void ReadPlainField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = context.GetTransfer<BinaryReadTransfer>();
    size_t size = kPlainValueSize[command.category];
    // The bytes land directly in the script object's memory, or in the inline value; FieldAddress
    // takes the object header off the offset for the latter.
    transfer.ReadRaw(context.FieldAddress(command), size);
    // The stream may hold any byte value here, so the raw copy is followed by a pass that brings
    // it to a proper boolean.
    if (command.category == kScriptFieldBoolean)
        NormalizeBools(context.FieldAddress(command), 1);
    // Only one- and two-byte values can leave the stream off a multiple of 4. A boolean read at
    // position 8 ends at 9, and the next field starts at 12.
    if (size < 4)
        transfer.Align();
}

void WritePlainField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = context.GetTransfer<BinaryWriteTransfer>();
    size_t size = kPlainValueSize[command.category];
    transfer.GetCachedWriter().Write(context.FieldAddress(command), size);
    // The condition has to match the one in ReadPlainField; a difference would shift every field
    // stored after this one.
    if (size < 4)
        transfer.Align();
}

void ReadMatrix(BinaryReadTransfer& transfer, float* columns)
{
    // The stream goes row by row while memory goes column by column. Row 1, column 2 is the
    // seventh float in the stream (4 * 1 + 2 = index 6) but sits at columns[1 + 4 * 2], index 9.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            transfer.GetCachedReader().Read(columns[row + 4 * column]);
}

void WriteMatrix(BinaryWriteTransfer& transfer, const float* columns)
{
    // Same loop order as ReadMatrix; swapping the loops on one side alone would transpose every
    // stored matrix.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            transfer.GetCachedWriter().Write(columns[row + 4 * column]);
}

void ReadMatrixField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ReadMatrix(context.GetTransfer<BinaryReadTransfer>(), reinterpret_cast<float*>(context.FieldAddress(command)));
}

void WriteMatrixField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    WriteMatrix(context.GetTransfer<BinaryWriteTransfer>(), reinterpret_cast<const float*>(context.FieldAddress(command)));
}

// A new script string of the text up to its first zero byte; a length the stream cannot
// hold reads as the empty string.
ScriptingString* ReadString(BinaryReadTransfer& transfer)
{
    // A character takes at least one byte, so the length is checked against one byte each before
    // any memory is set aside for the text.
    int32_t length = transfer.ReadCount(1);
    TempString text;
    if (length > 0)
    {
        text.resize((size_t)length);
        transfer.ReadRaw(&text[0], (size_t)length);
    }
    // Runs for an empty string too, matching WriteString. From an aligned start, "abc" takes 4
    // bytes of length, 3 of text and 1 of padding, 8 in all.
    transfer.Align();
    return ScriptStringNew(text.c_str());
}

void WriteString(BinaryWriteTransfer& transfer, const ScriptingString* value)
{
    std::string text = ScriptStringToUtf8(value);
    // The length counts UTF-8 bytes, not script characters: "é" is one character but stores a
    // length of 2, followed by two bytes of text and two of padding.
    int32_t length = (int32_t)text.size();
    transfer.GetCachedWriter().Write(length);
    if (length > 0)
        transfer.GetCachedWriter().Write(text.data(), text.size());
    transfer.Align();
}

void ReadStringField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    *context.FieldSlot(command) = ReadString(context.GetTransfer<BinaryReadTransfer>());
}

void WriteStringField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    WriteString(context.GetTransfer<BinaryWriteTransfer>(), static_cast<ScriptingString*>(*context.FieldSlot(command)));
}

ScriptingObject* ReadReference(BinaryReadTransfer& transfer, ScriptingClassPtr fieldClass)
{
    PPtr<Object> reference;
    transfer.TransferPPtr(reference);
    // The stream holds an engine object reference, never a script pointer. The instance ID is
    // turned into the script object here, with the transfer's flags and the field's declared class
    // to go by.
    return ScriptObjectFromReference(reference.GetInstanceID(), transfer.GetFlags(), fieldClass);
}

void WriteReference(BinaryWriteTransfer& transfer, ScriptingObject* object)
{
    // The script object is reduced to the instance ID that stands for it, and the transfer stores
    // that ID in the same PPtr form ReadReference takes.
    PPtr<Object> reference = PPtr<Object>::FromInstanceID(StoredInstanceIdOf(object));
    transfer.TransferPPtr(reference);
}

void ReadReferenceField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    *context.FieldSlot(command) = ReadReference(context.GetTransfer<BinaryReadTransfer>(), command.klass);
}

void WriteReferenceField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    WriteReference(context.GetTransfer<BinaryWriteTransfer>(), *context.FieldSlot(command));
}

template <class T>
void ReadNativeValue(BinaryReadTransfer& transfer, T& value)
{
    // Chosen at compile time: a type with its own TransferRead reads itself, any other goes
    // through the transfer's general path.
    if constexpr (requires { value.TransferRead(transfer); })
        value.TransferRead(transfer);
    else
        transfer.Transfer(value, "value");
}

template <class T>
void WriteNativeValue(BinaryWriteTransfer& transfer, T& value)
{
    // The write side tests for TransferWrite separately from the read side's TransferRead, so a
    // type that gains one of them needs the other in the same stored form, or reading and writing
    // take different paths.
    if constexpr (requires { value.TransferWrite(transfer); })
        value.TransferWrite(transfer);
    else
        transfer.Transfer(value, "value");
}

template <ScriptFieldCategory Category>
void ReadNativeValueField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    typename ScriptNativeValueType<Category>::Type value;
    ReadNativeValue(context.GetTransfer<BinaryReadTransfer>(), value);
    ScriptingObject** slot = context.FieldSlot(command);
    // The value is read completely into a native local first, and the slot's address is passed
    // rather than the object, so that the conversion can work on the slot itself.
    NativeValueToScriptObject(slot, command.klass, value);
    // Script code runs here, so it comes after the conversion, and the object is taken from the
    // slot again instead of from a copy made earlier.
    if constexpr (Category == kScriptFieldGUIStyle)
        InvokeGUIStyleAfterDeserialize(*slot);
}

// A null field is written as a default value, and holds a new object afterwards.
template <ScriptFieldCategory Category>
void WriteNativeValueField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    typename ScriptNativeValueType<Category>::Type value;
    // Receives the slot because a null field is filled in here; WriteNativeValueElements only
    // looks at its elements and leaves null ones alone.
    ScriptObjectToNativeValue(context.FieldSlot(command), command.klass, value);
    WriteNativeValue(context.GetTransfer<BinaryWriteTransfer>(), value);
}

// ---- Nested classes -----------------------------------------------------------------------------

void NestedClassCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // One function serves reading and writing, since the direction lies in the sub-commands.
    // holdsObject travels with data because it decides whether the sub-commands' field offsets
    // include an object header.
    bool holdsObject;
    void* data;
    NestedObjectForCommand(command, context, holdsObject, data);
    RunNestedSubCommands(command, context, holdsObject, data, command.klass);
}

// ---- Arrays and lists ---------------------------------------------------------------------------

void ReadArrayCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // Without data there is nowhere to store the result, but the element function still runs: its
    // count and elements must be consumed, or the following fields would be read from the wrong
    // position.
    if (context.data == nullptr)
    {
        context.array = nullptr;
        context.arrayLength = -1;
        command.elementFunction(command, context);
        return;
    }
    ScriptArrayFieldAccessor accessor(command, context);
    accessor.Get(context.array, context.arrayLength);
    command.elementFunction(command, context);
    // The element function may have put a different array into the pair when the stored count
    // differed from the old length, so the pair goes back into the field. A length of -1 means
    // there is no array to store.
    if (context.arrayLength != -1)
        accessor.Set(context.array, context.arrayLength);
}

// A missing array is written as a count of 0 and stays missing.
void WriteArrayCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // The context is shared by the commands of a list, so the pair is cleared first; otherwise an
    // array left by an earlier field could be written for this one.
    context.array = nullptr;
    context.arrayLength = -1;
    if (context.data != nullptr)
        ScriptArrayFieldAccessor(command, context).Get(context.array, context.arrayLength);
    // Turns the -1 of a missing array into the 0 that WriteCount stores. Since the stream does not
    // tell missing from empty, such a field reads back as an empty array.
    if (context.array == nullptr)
        context.arrayLength = 0;
    command.elementFunction(command, context);
}

// Reads the count and makes the pair's array hold exactly that many elements: the same
// array when the counts match, a new one otherwise.
int32_t ReadCountIntoPair(const ScriptFieldCommand& command, ScriptFieldContext& context, size_t minimumElementSize)
{
    // The count is checked before the array is made, so a damaged stream cannot ask for a huge
    // one: 1000 elements of 4 bytes with 100 bytes left reads as 0.
    int32_t count = ReadElementCount(context.GetTransfer<BinaryReadTransfer>(), minimumElementSize);
    ResizeScriptArray(command, context.array, context.arrayLength, count);
    return count;
}

void WriteCount(ScriptFieldContext& context)
{
    context.GetTransfer<BinaryWriteTransfer>().GetCachedWriter().Write(context.arrayLength);
}

void ReadPlainElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    size_t size = kPlainValueSize[command.category];
    int32_t count = ReadCountIntoPair(command, context, size);
    BinaryReadTransfer& transfer = context.GetTransfer<BinaryReadTransfer>();
    // An empty array has no element 0 whose address could be taken, hence the test; the elements
    // otherwise arrive as one block.
    if (count > 0)
        transfer.ReadRaw(ScriptArrayElementAddress(context.array, 0, (int32_t)size), (size_t)count * size);
    if (count > 0 && command.category == kScriptFieldBoolean)
        NormalizeBools(ScriptArrayElementAddress(context.array, 0, 1), (size_t)count);
    // Aligned once after the whole block and not after each element. From an aligned start, five
    // int16 elements take 4 bytes of count, 10 of data and 2 of padding, 16 in all, whereas five
    // single int16 fields would take 20.
    if (size < 4)
        transfer.Align();
}

void WritePlainElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    size_t size = kPlainValueSize[command.category];
    WriteCount(context);
    BinaryWriteTransfer& transfer = context.GetTransfer<BinaryWriteTransfer>();
    // A missing array arrives here as null with length 0, so this test also keeps the null array
    // from being touched.
    if (context.arrayLength > 0)
        transfer.GetCachedWriter().Write(ScriptArrayElementAddress(context.array, 0, (int32_t)size),
                                         (size_t)context.arrayLength * size);
    // Outside the length test, as in ReadPlainElements, so that both sides align under the same
    // condition.
    if (size < 4)
        transfer.Align();
}

void ReadMatrixElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // 64 is both the smallest stored size and the element's stride in the script array: 16 floats
    // either way. The matrices still go one by one, since their float order differs between stream
    // and memory.
    int32_t count = ReadCountIntoPair(command, context, 64);
    for (int32_t i = 0; i < count; ++i)
        ReadMatrix(context.GetTransfer<BinaryReadTransfer>(),
                   static_cast<float*>(ScriptArrayElementAddress(context.array, i, 64)));
}

void WriteMatrixElements(const ScriptFieldCommand&, ScriptFieldContext& context)
{
    WriteCount(context);
    for (int32_t i = 0; i < context.arrayLength; ++i)
        WriteMatrix(context.GetTransfer<BinaryWriteTransfer>(),
                    static_cast<const float*>(ScriptArrayElementAddress(context.array, i, 64)));
}

void ReadStringElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // Four bytes is the length prefix each string has at least. Unlike the small plain elements,
    // every string is aligned on its own, inside ReadString.
    int32_t count = ReadCountIntoPair(command, context, 4);
    for (int32_t i = 0; i < count; ++i)
        ScriptArraySetString(context.array, i, ReadString(context.GetTransfer<BinaryReadTransfer>()));
}

void WriteStringElements(const ScriptFieldCommand&, ScriptFieldContext& context)
{
    WriteCount(context);
    for (int32_t i = 0; i < context.arrayLength; ++i)
        WriteString(context.GetTransfer<BinaryWriteTransfer>(), ScriptArrayGetString(context.array, i));
}

void ReadReferenceElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    int32_t count = ReadCountIntoPair(command, context, 8);
    // Passes elementClass, the class of one element, where the single-field command passes klass.
    for (int32_t i = 0; i < count; ++i)
        ScriptArraySetPointer(context.array, i,
                              ReadReference(context.GetTransfer<BinaryReadTransfer>(), command.elementClass));
}

void WriteReferenceElements(const ScriptFieldCommand&, ScriptFieldContext& context)
{
    WriteCount(context);
    for (int32_t i = 0; i < context.arrayLength; ++i)
        WriteReference(context.GetTransfer<BinaryWriteTransfer>(), ScriptArrayGetObject(context.array, i));
}

template <ScriptFieldCategory Category>
void ReadNativeValueElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // The minimum depends on the category: ten gradients need at least 10 * 68 = 680 bytes left in
    // the stream, or the count is refused.
    int32_t count = ReadCountIntoPair(command, context, MinimumElementSize(Category));
    for (int32_t i = 0; i < count; ++i)
    {
        // Declared inside the loop so that each element starts from a fresh value and nothing
        // carries over from the one before.
        typename ScriptNativeValueType<Category>::Type value;
        ReadNativeValue(context.GetTransfer<BinaryReadTransfer>(), value);
        NativeValueToScriptObject(ScriptArrayElementSlot(context.array, i), command.elementClass, value);
    }
    // A second loop, so that the styles' script code runs only once every element has been read
    // and placed in the array.
    if constexpr (Category == kScriptFieldGUIStyle)
        for (int32_t i = 0; i < count; ++i)
            InvokeGUIStyleAfterDeserialize(ScriptArrayGetObject(context.array, i));
}

// Null elements are written as default values and stay null.
template <ScriptFieldCategory Category>
void WriteNativeValueElements(const ScriptFieldCommand&, ScriptFieldContext& context)
{
    typedef typename ScriptNativeValueType<Category>::Type Value;
    WriteCount(context);
    for (int32_t i = 0; i < context.arrayLength; ++i)
    {
        // A null element yields no native value, and this default then goes out in its place.
        // Skipping it would leave fewer elements than the count already written and misalign
        // everything after.
        Value value;
        if (const Value* native = ScriptNativeValue<Value>(ScriptArrayGetObject(context.array, i)))
            value = *native;
        WriteNativeValue(context.GetTransfer<BinaryWriteTransfer>(), value);
    }
}

void ReadNestedClassArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // Elements of a class without stored bytes take none (callbacks and nested classes
    // store nothing of their own); any other element takes some. The count is checked
    // either way before the array is made (ReadCount).
    bool elementsTakeBytes = false;
    // The sub-commands follow directly at context.next. An array of nested classes does count as
    // taking bytes, as it has an element function and stores at least its own count.
    for (const ScriptFieldCommand* sub = context.next; sub != context.next + command.subCommandCount; ++sub)
        elementsTakeBytes |= sub->field != nullptr &&
                             !(sub->category == kScriptFieldNestedClass && sub->elementFunction == nullptr);
    // 1 is only a lower bound for elements that store something. With 0, fifty elements of a class
    // that stores nothing are accepted at the very end of the stream, where a minimum of 1 would
    // refuse them.
    int32_t count = ReadCountIntoPair(command, context, elementsTakeBytes ? 1 : 0);
    RunNestedArrayElements(command, context, context.array, count);
}

void WriteNestedClassArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // The count goes out before any element because the reader has to size its array first.
    WriteCount(context);
    RunNestedArrayElements(command, context, context.array, context.arrayLength);
}

template <bool Reading>
ScriptFieldKindCommands MakeBinaryCommands()
{
    // Value-initialized, so an entry that is not filled in below stays null.
    ScriptFieldKindCommands commands{};
    // A non-zero plain size is the test for the shared block-copy commands. The seven categories
    // with size 0 each need their own pair of entries below.
    for (int category = 0; category < kScriptFieldCategoryCount; ++category)
        if (kPlainValueSize[category] != 0)
        {
            commands.single[category] = Reading ? ReadPlainField : WritePlainField;
            commands.element[category] = Reading ? ReadPlainElements : WritePlainElements;
        }
    commands.single[kScriptFieldMatrix4x4] = Reading ? ReadMatrixField : WriteMatrixField;
    commands.element[kScriptFieldMatrix4x4] = Reading ? ReadMatrixElements : WriteMatrixElements;
    commands.single[kScriptFieldString] = Reading ? ReadStringField : WriteStringField;
    commands.element[kScriptFieldString] = Reading ? ReadStringElements : WriteStringElements;
    commands.single[kScriptFieldReference] = Reading ? ReadReferenceField : WriteReferenceField;
    commands.element[kScriptFieldReference] = Reading ? ReadReferenceElements : WriteReferenceElements;
// A macro rather than a loop, because the category is a template argument and must be a
// compile-time constant.
#define ORMEL_NATIVE_VALUE_COMMANDS(category)                                                                 \
    commands.single[category] = Reading ? ReadNativeValueField<category> : WriteNativeValueField<category>;    \
    commands.element[category] = Reading ? ReadNativeValueElements<category> : WriteNativeValueElements<category>;
    ORMEL_NATIVE_VALUE_COMMANDS(kScriptFieldAnimationCurve)
    ORMEL_NATIVE_VALUE_COMMANDS(kScriptFieldGradient)
    ORMEL_NATIVE_VALUE_COMMANDS(kScriptFieldRectOffset)
    ORMEL_NATIVE_VALUE_COMMANDS(kScriptFieldGUIStyle)
#undef ORMEL_NATIVE_VALUE_COMMANDS
    commands.nestedClass = NestedClassCommand;
    commands.nestedClassArray = Reading ? ReadNestedClassArray : WriteNestedClassArray;
    commands.array = Reading ? ReadArrayCommand : WriteArrayCommand;
    // Like nestedClass, the callback entry is the same in both tables: neither stores bytes of its
    // own.
    commands.callback = SerializationCallbackCommand;
    return commands;
}
} // namespace

const ScriptFieldKindCommands& GetScriptReadCommands()
{
    // Built on the first call, with the language guarding against two threads building it at once;
    // the reference returned stays valid for later calls, so callers may keep it.
    static const ScriptFieldKindCommands commands = MakeBinaryCommands<true>();
    return commands;
}

const ScriptFieldKindCommands& GetScriptWriteCommands()
{
    static const ScriptFieldKindCommands commands = MakeBinaryCommands<false>();
    return commands;
}
