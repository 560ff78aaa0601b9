#pragma once
// What the four transfer kinds of script-field serialization share: the table of command
// functions each kind hands the list builder, the array-and-count view of array and list
// fields, the nested data a nested command runs against, and the conversions between
// script objects and the values the stream holds.

#include "Runtime/Brevix/Serialization/ScriptFieldCommands.h"
#include "Runtime/Core/BaseClasses/Object.h"

// The command functions of one kind. A null entry means the kind stores no such value.
struct ScriptFieldKindCommands
{
    ScriptFieldCommandFunction single[kScriptFieldCategoryCount];
    ScriptFieldCommandFunction element[kScriptFieldCategoryCount];
    // Runs the sub-commands that follow it against the nested data.
    ScriptFieldCommandFunction nestedClass;
    // The element command of an array of a nested class.
    ScriptFieldCommandFunction nestedClassArray;
    // Sets up the array or list of the field and runs its element command.
    ScriptFieldCommandFunction array;
    ScriptFieldCommandFunction callback;
};

const ScriptFieldKindCommands& GetScriptReadCommands();
const ScriptFieldKindCommands& GetScriptWriteCommands();
const ScriptFieldKindCommands& GetScriptTypeTreeCommands();
const ScriptFieldKindCommands& GetScriptRemapCommands();

// Engine object references and GUI styles; nested classes count when their list is not empty.
inline bool ScriptFieldCategoryHasReferences(ScriptFieldCategory category)
{
    return category == kScriptFieldReference || category == kScriptFieldGUIStyle;
}

// Shared by all kinds: invokes the class's OnBeforeSerialize or OnAfterDeserialize as the
// kind calls for it.
void SerializationCallbackCommand(const ScriptFieldCommand& command, ScriptFieldContext& context);

// Takes the command's sub-commands off the cursor and runs them against the data.
void RunNestedSubCommands(const ScriptFieldCommand& command, ScriptFieldContext& context, bool holdsObject, void* data,
                          ScriptingClassPtr klass);
// The sub-commands that follow the command, taken off the cursor without running them.
void SkipNestedSubCommands(const ScriptFieldCommand& command, ScriptFieldContext& context,
                           const ScriptFieldCommand*& begin, const ScriptFieldCommand*& end);
// The data of a nested class field: the inline value (value types) or the field's object,
// made, constructed and stored when null. Without parent data a value type gives no data
// and a class a fresh object that nothing holds.
void NestedObjectForCommand(const ScriptFieldCommand& command, const ScriptFieldContext& context, bool& holdsObject,
                            void*& data);
// The data of element index of an array of a nested class, made the same way.
void NestedArrayElement(const ScriptFieldCommand& command, ScriptingArray* array, int32_t index, bool& holdsObject,
                        void*& data);
// Runs the sub-commands once per element from 0 to count - 1.
void RunNestedArrayElements(const ScriptFieldCommand& command, ScriptFieldContext& context, ScriptingArray* array,
                            int32_t count);
// A new array of the element class when the pair's count differs from count; the old
// elements are not carried over.
void ResizeScriptArray(const ScriptFieldCommand& command, ScriptingArray*& array, int32_t& arrayCount, int32_t count);

// The object in the slot; when null a new object of the class, its constructor run (an
// exception logged), stored into the slot.
ScriptingObject* ScriptObjectInSlot(ScriptingObject** slot, ScriptingClassPtr klass);

// The view of an array or list field as an array and its count: (null, -1) for a missing
// array. A list field that is null gets a new list (constructor run) that the field takes
// only when the pair is set.
class ScriptArrayFieldAccessor
{
public:
    ScriptArrayFieldAccessor(const ScriptFieldCommand& command, const ScriptFieldContext& context);

    void Get(ScriptingArray*& array, int32_t& count) const;
    void Set(ScriptingArray* array, int32_t count);

private:
    const ScriptFieldCommand& m_Command;
    ScriptingObject** m_FieldSlot;
    ScriptingObject* m_List;
};

// The element class of an array or list type.
ScriptingClassPtr ScriptArrayElementClass(ScriptingClassPtr arrayOrListClass);
bool IsArrayOrList(ScriptingClassPtr klass);

// The instance identifier a reference field stores: 0 for null and for a script object
// whose native object is gone.
InstanceID StoredInstanceIdOf(ScriptingObject* object);
// The script object of a stored identifier, resolved as the transfer's flags say; null for
// 0, for an object that cannot be found and for an object whose script class is not the
// field's (data of another layout).
ScriptingObject* ScriptObjectFromReference(InstanceID identifier, uint32_t transferFlags, ScriptingClassPtr fieldClass);

// Calls the style's "InternalOnAfterDeserialize"; nothing when the method is missing.
void InvokeGUIStyleAfterDeserialize(ScriptingObject* style);
