#pragma once
// Script-field serialization: the stored fields of a script object travel with its
// behaviour through the four transfer kinds. For each script class and kind a flat list of
// commands is compiled once (one per stored field, plus the serialization callbacks and the
// sub-lists of nested classes, which follow their nested command in the list), and every
// transfer runs that list against the script object.
//
// The field rule, in order: static, read-only and not-serialized fields are out; so are
// char, 16-bit, uint32 and 64-bit fields and one-dimensional arrays of them (lists of them
// are stored); delegates and fields of their own declaring class (unless it is an engine
// object) are out; below depth 7 class, array and list fields are out and reported once;
// names with '.' are out; then public fields, fields of classes marked
// SerializePrivateVariables and fields marked SerializeField are stored.

#include <atomic>
#include <cstdint>
#include <string>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class ReferenceRemapTransfer;
class TypeTree;
class TypeTreeBuilder;
struct CommonScriptingClasses;

// The transfer kinds, as the first byte of a list's key.
enum ScriptTransferKind : uint8_t
{
    kScriptTransferRead = 1,
    kScriptTransferWrite = 3,
    kScriptTransferTypeTree = 6,
    kScriptTransferRemap = 7
};

// Names a command list: the kind, and whether only fields that can meet an engine object
// reference are kept (the remap list's key reads as the 16-bit value 263).
struct TransferKindKey
{
    uint8_t kind;
    uint8_t referencesOnly;

    bool operator==(const TransferKindKey& other) const
    {
        return kind == other.kind && referencesOnly == other.referencesOnly;
    }
};

// Meta flags of every script field's type-tree node; booleans add kScriptBooleanMetaFlag.
const int32_t kScriptFieldMetaFlag = 0x800;
const int32_t kScriptBooleanMetaFlag = 0x100;
// Class and array fields deeper than this are not stored.
const int kScriptFieldMaxDepth = 7;

// How a stored value moves; the same classification serves single fields and array
// elements in every kind.
enum ScriptFieldCategory : uint8_t
{
    kScriptFieldBoolean,
    kScriptFieldSInt8,
    kScriptFieldUInt8,
    kScriptFieldSInt16,
    kScriptFieldUInt16,
    kScriptFieldSInt32,
    kScriptFieldUInt32,
    kScriptFieldSInt64,
    kScriptFieldUInt64,
    kScriptFieldFloat,
    kScriptFieldDouble,
    kScriptFieldString,
    kScriptFieldVector2,
    kScriptFieldVector3,
    kScriptFieldVector4,
    kScriptFieldRect,
    kScriptFieldQuaternion,
    kScriptFieldMatrix4x4,
    kScriptFieldBounds,
    kScriptFieldColor,
    kScriptFieldColor32,
    kScriptFieldLayerMask,
    kScriptFieldAnimationCurve,
    kScriptFieldGradient,
    kScriptFieldRectOffset,
    kScriptFieldGUIStyle,
    kScriptFieldReference,
    kScriptFieldCategoryCount,
    // Not commands of their own: a serializable nested class, or nothing stored.
    kScriptFieldNestedClass = kScriptFieldCategoryCount,
    kScriptFieldNotStored
};

struct ScriptFieldCommand;
struct ScriptFieldContext;
typedef void (*ScriptFieldCommandFunction)(const ScriptFieldCommand& command, ScriptFieldContext& context);

struct ScriptFieldCommand
{
    ScriptFieldCommandFunction function;
    // Null for callback commands.
    ScriptingFieldPtr field;
    const char* name;
    // The script class name of the field's type.
    const char* typeName;
    ScriptingClassPtr klass;
    int32_t elementKind;
    // From the start of an object, header included.
    int32_t offset;
    int32_t metaFlags;
    // The category of the field, or of the elements of an array or list.
    ScriptFieldCategory category;
    // Arrays and lists.
    bool isList;
    ScriptingClassPtr elementClass;
    int32_t elementElementKind;
    ScriptFieldCommandFunction elementFunction;
    // Nested classes and arrays of them: the class's name and how many sub-commands follow.
    const char* elementClassName;
    int32_t subCommandCount;
    // Callback commands.
    ScriptingMethodPtr method;
    bool isBeforeSerialize;
    bool isAfterDeserialize;
};

struct ScriptFieldCommandList
{
    dynamic_array<ScriptFieldCommand> commands{kMemDynamicArray};
    // Set at the first depth breach of a build, so the error is reported once.
    bool depthErrorReported = false;

    size_t Size() const { return commands.size(); }
    void Append(const ScriptFieldCommand& command) { commands.push_back(command); }
};

// The lists of one script class, built together at its first transfer and never changed.
class ScriptFieldLayoutCache
{
public:
    static const int kEntryCapacity = 7;
    struct Entry
    {
        TransferKindKey key{0, 0};
        ScriptFieldCommandList list;
    };
    uint32_t count = 0;
    Entry entries[kEntryCapacity];
};

// What a command runs against.
struct ScriptFieldContext
{
    // 1: data is a script object (with its header); 0: data is a value stored inline.
    bool holdsObject;
    void* data;
    ScriptingClassPtr klass;
    // The cursor over the running list.
    const ScriptFieldCommand* next;
    const ScriptFieldCommand* end;
    int32_t remaining;
    ScriptTransferKind kind;
    void* transfer;
    // Element commands: the array and its count (-1 for no array).
    ScriptingArray* array;
    int32_t arrayLength;

    // The address of the command's field in the data.
    uint8_t* FieldAddress(const ScriptFieldCommand& command) const
    {
        return static_cast<uint8_t*>(data) + command.offset - (holdsObject ? 0 : (int32_t)brevix::kObjectHeaderSize);
    }
    ScriptingObject** FieldSlot(const ScriptFieldCommand& command) const
    {
        return reinterpret_cast<ScriptingObject**>(FieldAddress(command));
    }
    template <class Transfer>
    Transfer& GetTransfer() const
    {
        return *static_cast<Transfer*>(transfer);
    }
};

// ---- Lists ------------------------------------------------------------------------------------------

// Where a class keeps its layout cache: null until the first transfer, then installed once.
typedef std::atomic<ScriptFieldLayoutCache*> ScriptFieldLayoutSlot;

// The list of the key; builds the class's layout cache into the slot on first use (one
// compare-and-swap from null: a thread that loses frees its own and takes the winner's).
// reportedFlag carries whether the depth error was reported already.
const ScriptFieldCommandList* GetScriptFieldCommands(ScriptFieldLayoutSlot& slot, ScriptingClassPtr klass,
                                                     TransferKindKey key, bool reportedFlag = false);
const ScriptFieldCommandList* FindScriptFieldCommands(const ScriptFieldLayoutCache& layout, TransferKindKey key);
// Frees every list, then the record. Null does nothing.
void FreeScriptFieldLayoutCache(ScriptFieldLayoutCache* layout);
// The four lists of the class, built anew (read, write, type tree, remap).
ScriptFieldLayoutCache* BuildScriptFieldLayoutCache(ScriptingClassPtr klass, bool reportedFlag);
// Appends the commands of class C at the depth; basePass leaves the callbacks out.
void BuildScriptFieldCommands(ScriptingClassPtr klass, ScriptFieldCommandList& list, int depth, TransferKindKey key,
                              bool basePass);

// "PPtr<$" + the class's name without namespace + ">": the stored type of a reference to
// a script-side engine object class.
std::string ScriptObjectPPtrTypeName(ScriptingClassPtr klass);

// ---- Running ----------------------------------------------------------------------------------------

// Runs the commands from context.next to context.end.
void RunScriptFieldSubCommands(ScriptFieldContext& context);
void RunScriptFieldCommands(const ScriptFieldCommandList& list, ScriptTransferKind kind, void* transfer,
                            ScriptingObject* object, ScriptingClassPtr klass);

// The script object's stored fields, moved by the transfer, with the lists of the class's
// layout slot. Without a slot the list is built for this transfer alone. A null object
// transfers nothing.
void TransferScriptFields(BinaryReadTransfer& transfer, ScriptingObject* object, ScriptingClassPtr klass,
                          ScriptFieldLayoutSlot* slot);
void TransferScriptFields(BinaryWriteTransfer& transfer, ScriptingObject* object, ScriptingClassPtr klass,
                          ScriptFieldLayoutSlot* slot);
void TransferScriptFields(TypeTreeBuilder& transfer, ScriptingObject* object, ScriptingClassPtr klass,
                          ScriptFieldLayoutSlot* slot);
void TransferScriptFields(ReferenceRemapTransfer& transfer, ScriptingObject* object, ScriptingClassPtr klass,
                          ScriptFieldLayoutSlot* slot);

// ---- Reading another layout -------------------------------------------------------------------------

// Reads the script object's stored fields from a stream written under another layout of its
// class, described by that layout's type tree (storedFields: the node whose children are the
// stored fields). Each stored field goes to the current field of its name, else to the field
// that names it among its former names (OrmelEngine.Serialization.FormerlySerializedAsAttribute),
// nested classes and arrays of them by the same rule; a stored field that no field takes, or
// whose stored form differs from the current field's, is skipped by its tree. The
// after-deserialize callbacks run as after a plain read. A stream that ends early marks the
// read out of bounds; what was read stays.
void ReadScriptFieldsByStoredTree(BinaryReadTransfer& transfer, const TypeTree& storedFields, ScriptingObject* object,
                                  ScriptingClassPtr klass, ScriptFieldLayoutSlot* slot);
