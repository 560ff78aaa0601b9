/*
 * Turns a script class into a flat list of field commands and runs such a list against an object
 * for a read, write, type tree or remap transfer. BuildScriptFieldCommands walks the hierarchy,
 * filters and classifies the fields and appends commands, placing those of a nested class directly
 * behind the command that owns them. At run time a cursor in ScriptFieldContext moves through the
 * list, so a command with sub-commands has to take them off the cursor itself. With a layout slot,
 * the lists of all four kinds are built once, published atomically and then shared; without one, a
 * list is built for the single call.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Brevix/Serialization/ScriptFieldKinds.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// The builder's view of one field.
struct ScriptFieldInfo
{
    ScriptingFieldPtr field;
    ScriptingClassPtr klass;
    ScriptingTypePtr type;
    // The kind of the field's declared type. The code below acts on 17 (value stored inline), 18
    // (class) and 29 (array, whose element comes from klass->elementClass).
    int elementKind;
    uint16_t attributes;
    const char* name;
    TransferKindKey key;
    // Set by ShouldStoreScriptField, so that call has to come before the emit functions copy it
    // into a command.
    int32_t metaFlags;
    // Nesting level of the declaring class: 0 for the transferred class and its bases, one more
    // for each nested class or array element class entered.
    int depth;
    const CommonScriptingClasses* common;
};

const ScriptFieldKindCommands& CommandsOfKind(uint8_t kind)
{
    switch (kind)
    {
    case kScriptTransferRead:
        return GetScriptReadCommands();
    case kScriptTransferWrite:
        return GetScriptWriteCommands();
    case kScriptTransferTypeTree:
        return GetScriptTypeTreeCommands();
    default:
        return GetScriptRemapCommands();
    }
}

const CommonScriptingClasses* GetCommonClassesOrNull()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// Char, the 16-bit numbers, uint32 and the 64-bit numbers: kinds 3, 6, 7, 9, 10, 11.
const uint32_t kUnstoredNumberKinds = 0xec8;
// Tests one bit of the mask. Kind 6 shifts 0xec8 down to 0x3b, whose low bit is set, so it is
// unstored; kind 8 gives 0xe, low bit clear, so it passes. The range check comes first because a
// shift by a negative amount or by 32 and more is undefined.
bool IsUnstoredNumberKind(int kind)
{
    return kind >= 0 && kind < 32 && ((kUnstoredNumberKinds >> kind) & 1) != 0;
}

std::string QualifiedClassName(ScriptingClassPtr klass)
{
    const char* nameSpace = ScriptClassNamespace(klass);
    return nameSpace[0] != '\0' ? FormatString("%s::%s", nameSpace, ScriptClassName(klass)) : ScriptClassName(klass);
}

void ReportDepthLimit(ScriptingClassPtr declaringClass)
{
    // Off the main thread the identifier stays 0: the message is still logged, only without a
    // script as its context.
    InstanceID context = 0;
    // The registry of scripts is the main thread's.
    if (Thread::CurrentThreadIsMainThread())
        if (BrevixScript* script = FindRuntimeScript(declaringClass))
            context = script->GetInstanceID();
    std::string message = FormatString("Serialization depth limit exceeded at '%s'. There may be an object composition "
                                       "cycle in one or more of your serialized classes.",
                                       QualifiedClassName(declaringClass).c_str());
    ReportLogMessage(message.c_str(), 0, "", 67, kLogModeError, context, 0);
}

void ReportUnsupportedEnum(ScriptingFieldPtr field)
{
    ReportLogMessage(UnsupportedEnumTypeMessage(field).c_str(), 0, "", 190, kLogModeError, 0, 0);
}

// The last gate before a class is expanded field by field. It has to be marked serializable, be
// concrete, lie outside the core library and belong to an assembly the manager has an index for;
// without a manager nothing qualifies.
bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    if ((ScriptClassFlags(klass) & brevix::kTypeSerializable) == 0 || ScriptClassIsAbstract(klass) ||
        ScriptClassIsInterface(klass) || ScriptClassImage(klass) == ScriptCorlibImage())
        return false;
    BrevixManager* manager = GetBrevixManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndex(ScriptClassImage(klass)) >= 0;
}

// The category of a value of the class, the same order for fields and elements. An enum of
// another base than int32 or uint8 is reported against the field.
ScriptFieldCategory ClassifyScriptValue(ScriptingClassPtr klass, int kind, const CommonScriptingClasses& common,
                                        ScriptingFieldPtr field)
{
    // The kind alone settles primitives and strings. Only 17 and 18 leave the switch to be told
    // apart by class, and a kind not listed is not stored.
    switch (kind)
    {
    case 2:
        return kScriptFieldBoolean;
    case 3:
    case 7:
        return kScriptFieldUInt16;
    case 4:
        return kScriptFieldSInt8;
    case 5:
        return kScriptFieldUInt8;
    case 6:
        return kScriptFieldSInt16;
    case 8:
        return kScriptFieldSInt32;
    case 9:
        return kScriptFieldUInt32;
    case 10:
        return kScriptFieldSInt64;
    case 11:
        return kScriptFieldUInt64;
    case 12:
        return kScriptFieldFloat;
    case 13:
        return kScriptFieldDouble;
    case 14:
        return kScriptFieldString;
    case 17:
    case 18:
        break;
    default:
        return kScriptFieldNotStored;
    }
    // Compared before the nested class test at the end, so that these types get their own command
    // instead of being expanded into their fields. The null check skips classes that were not
    // found, which also keeps a null klass from matching one.
    const std::pair<ScriptingClassPtr, ScriptFieldCategory> mathTypes[] = {
        {common.vector3, kScriptFieldVector3},     {common.vector2, kScriptFieldVector2},
        {common.vector4, kScriptFieldVector4},     {common.rect, kScriptFieldRect},
        {common.quaternion, kScriptFieldQuaternion}, {common.matrix4x4, kScriptFieldMatrix4x4},
        {common.bounds, kScriptFieldBounds},       {common.color, kScriptFieldColor},
        {common.color32, kScriptFieldColor32},     {common.layerMask, kScriptFieldLayerMask}};
    for (const auto& [mathClass, category] : mathTypes)
        if (mathClass != nullptr && klass == mathClass)
            return category;
    if (ScriptClassIsEnum(klass))
    {
        // An enum is stored as its base number: base kind 8 becomes an int32 command and 5 a uint8
        // command. A missing base gives kind 0 and takes the same path as an unsupported one.
        ScriptingTypePtr base = ScriptClassEnumBaseType(klass);
        int baseKind = base != nullptr ? ScriptTypeElementKind(base) : 0;
        if (baseKind == 8)
            return kScriptFieldSInt32;
        if (baseKind == 5)
            return kScriptFieldUInt8;
        ReportUnsupportedEnum(field);
        return kScriptFieldNotStored;
    }
    const std::pair<ScriptingClassPtr, ScriptFieldCategory> builtinTypes[] = {
        {common.animationCurve, kScriptFieldAnimationCurve},
        {common.gradient, kScriptFieldGradient},
        {common.rectOffset, kScriptFieldRectOffset},
        {common.guiStyle, kScriptFieldGUIStyle}};
    for (const auto& [builtinClass, category] : builtinTypes)
        if (builtinClass != nullptr && klass == builtinClass)
            return category;
    // Has to precede the nested class test: an engine object is stored as a reference to it, and
    // its contents are not expanded into the list.
    if (kind == 18 && common.engineObject != nullptr && ScriptClassIsSubclassOf(klass, common.engineObject))
        return kScriptFieldReference;
    return IsSerializableNestedClass(klass) ? kScriptFieldNestedClass : kScriptFieldNotStored;
}

// Decides whether a field gets a command, and sets info.metaFlags on the way. The rejections come
// first and hold for public fields too; visibility and the attributes that let a private field in
// are looked at only for what is left. The depth error is reported here, before visibility is
// known, so a private field can also trigger it.
bool ShouldStoreScriptField(ScriptFieldCommandList& list, ScriptingClassPtr declaringClass, int depth,
                            ScriptFieldInfo& info, const CommonScriptingClasses& common)
{
    info.metaFlags = kScriptFieldMetaFlag;
    const uint16_t kUnstoredAttributes = brevix::kFieldStatic | brevix::kFieldInitOnly | brevix::kFieldNotSerialized;
    if ((info.attributes & kUnstoredAttributes) != 0)
        return false;
    if (IsUnstoredNumberKind(info.elementKind))
        return false;
    // Only arrays are checked by their element here. The element of a list is judged later by
    // ClassifyScriptValue, which does have categories for these numbers.
    if (info.elementKind == 29 && IsUnstoredNumberKind(ScriptTypeElementKind(ScriptClassType(info.klass->elementClass))))
        return false;
    if (info.elementKind == 18)
    {
        if (common.multicastDelegate != nullptr && ScriptClassIsSubclassOf(info.klass, common.multicastDelegate))
            return false;
        // A class holding a field of its own type would expand into itself. Engine objects are
        // exempt because such a field is a mere reference and expands nothing.
        if (info.klass == declaringClass &&
            (common.engineObject == nullptr || !ScriptClassIsSubclassOf(declaringClass, common.engineObject)))
            return false;
    }
    // Ends longer cycles, such as A holding B and B holding A, which the own-type test above does
    // not see. Inline values of kind 17 need no check, since a value type cannot contain itself
    // without a class or array in between. Past the limit engine references are dropped as well,
    // being of kind 18, while numbers and strings are still stored.
    if (depth > kScriptFieldMaxDepth && (info.elementKind == 18 || IsArrayOrList(info.klass)))
    {
        // The flag travels with the list, so a cycle that reaches the limit along many branches
        // does not log once for each.
        if (!list.depthErrorReported)
        {
            ReportDepthLimit(declaringClass);
            list.depthErrorReported = true;
        }
        return false;
    }
    if (std::strchr(info.name, '.') != nullptr)
        return false;
    if (IsPublicField(info.attributes))
        return true;
    if (common.serializePrivateVariables != nullptr &&
        ScriptClassHasAttribute(declaringClass, common.serializePrivateVariables))
        return true;
    return common.serializeField != nullptr && ScriptFieldHasAttribute(info.field, common.serializeField);
}

ScriptFieldCommand FillScriptFieldParams(const ScriptFieldInfo& info)
{
    // Value-initialised, so functions, element data and subCommandCount start as null or 0. The
    // caller fills in the category and functions that fit the field.
    ScriptFieldCommand command{};
    command.field = info.field;
    command.name = info.name;
    command.typeName = ScriptClassName(info.klass);
    command.klass = info.klass;
    command.elementKind = info.elementKind;
    command.offset = ScriptFieldOffset(info.field);
    command.metaFlags = info.metaFlags;
    command.category = kScriptFieldNotStored;
    return command;
}

// Writes the owner and then its sub-commands in one run. sub is already flat, so its size counts
// all descendants: a class with three fields, one of them a nested class with two fields, gives a
// subCommandCount of 5. Skipping that many entries therefore lands on the owner's next sibling.
void AppendSubCommands(ScriptFieldCommandList& list, ScriptFieldCommand& command, const ScriptFieldCommandList& sub,
                       ScriptingClassPtr nestedClass)
{
    command.elementClassName = ScriptClassName(nestedClass);
    command.subCommandCount = (int32_t)sub.Size();
    list.Append(command);
    for (const ScriptFieldCommand& subCommand : sub.commands)
        list.Append(subCommand);
}

void EmitNestedClassCommands(const ScriptFieldInfo& info, ScriptFieldCommandList& list)
{
    ScriptFieldCommandList sub;
    // The flag is handed down and taken back, so that a report made inside the nested class also
    // silences the fields that follow it in the outer one.
    sub.depthErrorReported = list.depthErrorReported;
    BuildScriptFieldCommands(info.klass, sub, info.depth + 1, info.key, false);
    list.depthErrorReported = sub.depthErrorReported;
    // Under a references-only key a class with nothing to remap gets no command. Its callbacks
    // count as sub-commands, so a nested class with callbacks stays in the list even without a
    // reference. With the other keys an empty class is kept, with a count of 0.
    if (info.key.referencesOnly && sub.Size() == 0)
        return;
    ScriptFieldCommand command = FillScriptFieldParams(info);
    command.category = kScriptFieldNestedClass;
    command.function = CommandsOfKind(info.key.kind).nestedClass;
    AppendSubCommands(list, command, sub, info.klass);
}

// Emits one command with two functions: function handles the array or list as a whole and
// elementFunction its elements. The category and the boolean flag describe the element, not the
// container. An element that is itself an array or a list falls into neither accepted group, so
// the field is left out.
void EmitScriptArrayFieldCommand(const ScriptFieldInfo& info, ScriptFieldCommandList& list)
{
    const ScriptFieldKindCommands& commands = CommandsOfKind(info.key.kind);
    ScriptingClassPtr elementClass = ScriptArrayElementClass(info.klass);
    if (elementClass == nullptr)
        return;
    int elementKind = ScriptTypeElementKind(ScriptClassType(elementClass));
    ScriptFieldCommand command = FillScriptFieldParams(info);
    command.isList = IsGenericList(info.klass);
    command.elementClass = elementClass;
    command.elementElementKind = elementKind;
    command.function = commands.array;

    ScriptFieldCategory category = ClassifyScriptValue(elementClass, elementKind, *info.common, info.field);
    if (category < kScriptFieldCategoryCount)
    {
        if (info.key.referencesOnly && !ScriptFieldCategoryHasReferences(category))
            return;
        if (category == kScriptFieldBoolean)
            command.metaFlags |= kScriptBooleanMetaFlag;
        command.category = category;
        command.elementFunction = commands.element[category];
        list.Append(command);
        return;
    }
    if (category != kScriptFieldNestedClass)
        return;
    // The element class's own breaches are reported again later in the same build.
    ScriptFieldCommandList sub;
    BuildScriptFieldCommands(elementClass, sub, info.depth + 1, info.key, false);
    if (info.key.referencesOnly && sub.Size() == 0)
        return;
    command.category = kScriptFieldNestedClass;
    command.elementFunction = commands.nestedClassArray;
    AppendSubCommands(list, command, sub, elementClass);
}

void EmitScriptFieldCommand(const ScriptFieldInfo& info, ScriptFieldCommandList& list)
{
    if (IsArrayOrList(info.klass))
    {
        EmitScriptArrayFieldCommand(info, list);
        return;
    }
    ScriptFieldCategory category = ClassifyScriptValue(info.klass, info.elementKind, *info.common, info.field);
    if (category < kScriptFieldCategoryCount)
    {
        if (info.key.referencesOnly && !ScriptFieldCategoryHasReferences(category))
            return;
        ScriptFieldCommand command = FillScriptFieldParams(info);
        if (category == kScriptFieldBoolean)
            command.metaFlags |= kScriptBooleanMetaFlag;
        command.category = category;
        command.function = CommandsOfKind(info.key.kind).single[category];
        list.Append(command);
    }
    else if (category == kScriptFieldNestedClass)
        EmitNestedClassCommands(info, list);
}

// Added when the class implements the callback interface and its implementation is found.
void AddSerializationCallbackCommand(ScriptingClassPtr klass, ScriptFieldCommandList& list, TransferKindKey key,
                                     const CommonScriptingClasses& common, bool beforeSerialize)
{
    // A class without the callback interface, or a manager that did not find the interface or its
    // method, adds nothing, so the runner needs no such checks.
    ScriptingClassPtr receiver = common.iSerializationCallbackReceiver;
    ScriptingMethodPtr declared = beforeSerialize ? common.onBeforeSerialize : common.onAfterDeserialize;
    if (receiver == nullptr || declared == nullptr || !ScriptClassIsSubclassOf(klass, receiver))
        return;
    // An instance answers the override; its constructor is not run.
    ScriptingObject* instance = ScriptNewObject(klass);
    ScriptingMethodPtr method = instance != nullptr ? ScriptObjectVirtualMethod(instance, declared) : nullptr;
    // Getting the declared method itself back means that no implementation was found, and there
    // would be nothing to invoke.
    if (method == nullptr || method == declared)
        return;
    ScriptFieldCommand command{};
    command.function = CommandsOfKind(key.kind).callback;
    command.name = ScriptMethodName(method);
    command.typeName = ScriptClassName(klass);
    command.klass = klass;
    command.category = kScriptFieldNotStored;
    command.method = method;
    command.isBeforeSerialize = beforeSerialize;
    command.isAfterDeserialize = !beforeSerialize;
    list.Append(command);
}

// The order matters: the TransferScriptFields overloads pick their key by index, 0 to 3. The
// second value is referencesOnly, set for remap alone, whose lists thus leave out plain values.
const TransferKindKey kLayoutKeys[] = {
    {kScriptTransferRead, 0}, {kScriptTransferWrite, 0}, {kScriptTransferTypeTree, 0}, {kScriptTransferRemap, 1}};
} // namespace

// ---- Shared helpers ---------------------------------------------------------------------------------

bool IsArrayOrList(ScriptingClassPtr klass)
{
    return klass != nullptr && (ScriptTypeElementKind(ScriptClassType(klass)) == 29 || IsGenericList(klass));
}

ScriptingClassPtr ScriptArrayElementClass(ScriptingClassPtr arrayOrListClass)
{
    if (ScriptTypeElementKind(ScriptClassType(arrayOrListClass)) == 29)
        return arrayOrListClass->elementClass;
    // A list has no element class of its own, so it is taken from the array type of its backing
    // items field.
    ScriptingFieldPtr items = GenericListItemsField(arrayOrListClass);
    return items != nullptr ? ScriptClassFromType(ScriptFieldType(items))->elementClass : nullptr;
}

ScriptingObject* ScriptObjectInSlot(ScriptingObject** slot, ScriptingClassPtr klass)
{
    if (*slot == nullptr)
    {
        ScriptingObject* object = ScriptNewObject(klass);
        ScriptObjectRunConstructorLogged(object);
        *slot = object;
    }
    return *slot;
}

// Keeps a reference to the command and a pointer into the object's data, so it must not outlive
// either. For a list the slot is read at once, which means the context has to point at real data.
ScriptArrayFieldAccessor::ScriptArrayFieldAccessor(const ScriptFieldCommand& command, const ScriptFieldContext& context)
    : m_Command(command), m_FieldSlot(context.FieldSlot(command)), m_List(nullptr)
{
    if (!command.isList)
        return;
    m_List = *m_FieldSlot;
    if (m_List == nullptr)
    {
        m_List = ScriptNewObject(command.klass);
        ScriptObjectRunConstructorLogged(m_List);
    }
}

void ScriptArrayFieldAccessor::Get(ScriptingArray*& array, int32_t& count) const
{
    if (!m_Command.isList)
    {
        array = static_cast<ScriptingArray*>(*m_FieldSlot);
        count = array != nullptr ? (int32_t)ScriptArrayLength(array) : -1;
        return;
    }
    // The list is viewed as a list of objects whatever its element type, as only the items
    // reference and the size are used. With a backing array of 4, a size of 7 is reported as 4 and
    // a size of -3 as 0.
    const brevix::List<brevix::Object*>* list = reinterpret_cast<const brevix::List<brevix::Object*>*>(m_List);
    array = list->_items;
    // A size beyond the backing array is never trusted.
    count = array != nullptr ? std::min(std::max(list->_size, 0), (int32_t)ScriptArrayLength(array)) : -1;
}

void ScriptArrayFieldAccessor::Set(ScriptingArray* array, int32_t count)
{
    if (!m_Command.isList)
    {
        *m_FieldSlot = array;
        return;
    }
    // Items and size are replaced together, so that the size matches the new array. The list
    // object stays the same when the field already had one, and other holders of it see the
    // change.
    auto* list = reinterpret_cast<brevix::List<brevix::Object*>*>(m_List);
    list->_items = static_cast<brevix::Array<brevix::Object*>*>(array);
    list->_size = count;
    *m_FieldSlot = m_List;
}

void SkipNestedSubCommands(const ScriptFieldCommand& command, ScriptFieldContext& context,
                           const ScriptFieldCommand*& begin, const ScriptFieldCommand*& end)
{
    begin = context.next;
    // subCommandCount covers nested levels too, so one step passes the whole subtree. next and
    // remaining have to move together.
    end = context.next + command.subCommandCount;
    context.next = end;
    context.remaining -= command.subCommandCount;
}

namespace
{
void RunRange(const ScriptFieldCommand* begin, const ScriptFieldCommand* end, const ScriptFieldContext& parent,
              bool holdsObject, void* data, ScriptingClassPtr klass)
{
    // Works on a copy, so running the range leaves the caller's cursor alone while kind and
    // transfer carry over. The array view is reset because it belongs to the outer field and not
    // to the nested data.
    ScriptFieldContext nested = parent;
    nested.holdsObject = holdsObject;
    nested.data = data;
    nested.klass = klass;
    nested.next = begin;
    nested.end = end;
    nested.remaining = (int32_t)(end - begin);
    nested.array = nullptr;
    nested.arrayLength = -1;
    RunScriptFieldSubCommands(nested);
}
} // namespace

void RunNestedSubCommands(const ScriptFieldCommand& command, ScriptFieldContext& context, bool holdsObject, void* data,
                          ScriptingClassPtr klass)
{
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    // The cursor moves before anything runs, so when this returns the outer loop goes on with the
    // owner's next sibling.
    SkipNestedSubCommands(command, context, begin, end);
    RunRange(begin, end, context, holdsObject, data, klass);
}

void NestedObjectForCommand(const ScriptFieldCommand& command, const ScriptFieldContext& context, bool& holdsObject,
                            void*& data)
{
    bool valueType = command.elementKind == 17;
    if (context.data == nullptr)
    {
        holdsObject = !valueType;
        data = valueType ? nullptr : ScriptNewObject(command.klass);
        return;
    }
    holdsObject = !valueType;
    data = valueType ? static_cast<void*>(context.FieldAddress(command))
                     : static_cast<void*>(ScriptObjectInSlot(context.FieldSlot(command), command.klass));
}

void NestedArrayElement(const ScriptFieldCommand& command, ScriptingArray* array, int32_t index, bool& holdsObject,
                        void*& data)
{
    ScriptingClassPtr elementClass = command.elementClass;
    // Value elements are changed in place inside the array. Class elements go through their slot,
    // so a null element is filled with a constructed object first. The index is not checked here;
    // callers keep it below the array length.
    if (ScriptClassIsValueType(elementClass))
    {
        holdsObject = false;
        data = ScriptArrayElementAddress(array, index, (int32_t)ScriptClassArrayElementSize(elementClass));
        return;
    }
    holdsObject = true;
    data = ScriptObjectInSlot(ScriptArrayElementSlot(array, index), elementClass);
}

void RunNestedArrayElements(const ScriptFieldCommand& command, ScriptFieldContext& context, ScriptingArray* array,
                            int32_t count)
{
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    // Taken off once, before the loop, and also when count is 0: left on the cursor, the outer
    // loop would run the element's commands against the outer object. Each element then replays
    // the same range from its start.
    SkipNestedSubCommands(command, context, begin, end);
    for (int32_t i = 0; i < count; ++i)
    {
        bool holdsObject;
        void* data;
        NestedArrayElement(command, array, i, holdsObject, data);
        RunRange(begin, end, context, holdsObject, data, command.elementClass);
    }
}

void ResizeScriptArray(const ScriptFieldCommand& command, ScriptingArray*& array, int32_t& arrayCount, int32_t count)
{
    // A missing array is reported as count -1, so a requested count of 0 still creates an empty
    // array instead of leaving null. For a list the count may be below the backing length: 3 used
    // of 4 with 3 requested keeps the array of 4. count must not be negative, as it is cast to
    // unsigned.
    if (arrayCount == count && array != nullptr)
        return;
    array = ScriptArrayNew(command.elementClass, (uint32_t)count);
    arrayCount = count;
}

InstanceID StoredInstanceIdOf(ScriptingObject* object)
{
    InstanceID identifier = ScriptObjectInstanceId(object);
    // An object that is not in memory keeps its identifier as long as it can still be loaded, so
    // writing does not lose references to unloaded objects.
    if (identifier == 0 || FindObjectByInstanceID(identifier) != nullptr || IsInstanceIDLoadable(identifier))
        return identifier;
    return 0;
}

ScriptingObject* ScriptObjectFromReference(InstanceID identifier, uint32_t transferFlags, ScriptingClassPtr fieldClass)
{
    if (identifier == 0)
        return nullptr;
    Object* target;
    if ((transferFlags & kTransferResolveReferencesLocked) != 0)
    {
        // The loading thread: the map under the registry lock, then a load on this thread,
        // outside the lock.
        target = FindObjectByInstanceIDLocked(identifier);
        const PersistentManagerHooks* persistentManager = GetPersistentManagerHooks();
        if (target == nullptr && persistentManager != nullptr && persistentManager->loadObjectThreaded != nullptr)
            target = persistentManager->loadObjectThreaded(identifier);
    }
    else
        target = PPtrToObject(identifier);
    ScriptingObject* object = ScriptObjectFor(target);
    // The identifier may lead to an object of another class than the field declares; storing it
    // would put a wrongly typed object into the field.
    if (object != nullptr && fieldClass != nullptr && !ScriptClassIsSubclassOf(ScriptObjectClass(object), fieldClass))
        return nullptr;
    return object;
}

void InvokeGUIStyleAfterDeserialize(ScriptingObject* style)
{
    const CommonScriptingClasses* common = GetCommonClassesOrNull();
    if (style == nullptr || common == nullptr)
        return;
    ScriptingMethodPtr method =
        FindScriptMethodInHierarchy(common->guiStyle, "InternalOnAfterDeserialize", brevix::kFilterRejectStatic);
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation{ScriptingMethod(method)};
    invocation.target = style;
    invocation.Call();
}

void SerializationCallbackCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    bool call = false;
    // Reading calls only the after callback and writing only the before one. Remap calls the
    // before callback each time, but the after callback only when it writes identifiers back,
    // since otherwise the fields did not change. Building a type tree calls neither.
    switch (context.kind)
    {
    case kScriptTransferRead:
        call = command.isAfterDeserialize;
        break;
    case kScriptTransferWrite:
        call = command.isBeforeSerialize;
        break;
    case kScriptTransferRemap:
        call = command.isBeforeSerialize ||
               (command.isAfterDeserialize && context.GetTransfer<ReferenceRemapTransfer>().IsWritingBack());
        break;
    default:
        break;
    }
    if (!call || context.data == nullptr)
        return;
    ScriptingInvocationNoArgs invocation{ScriptingMethod(command.method)};
    invocation.target = static_cast<ScriptingObject*>(context.data);
    invocation.Call();
}

// ---- Building ---------------------------------------------------------------------------------------

void BuildScriptFieldCommands(ScriptingClassPtr klass, ScriptFieldCommandList& list, int depth, TransferKindKey key,
                              bool basePass)
{
    const CommonScriptingClasses* common = GetCommonClassesOrNull();
    if (klass == nullptr || common == nullptr)
        return;
    // Callbacks are added only outside a base pass, so an inheritance chain gets one pair and not
    // one per level. For C derived from B the list reads: before callback, fields of B, fields of
    // C, after callback.
    if (!basePass)
        AddSerializationCallbackCommand(klass, list, key, *common, true);
    ScriptingClassPtr parent = ScriptClassParent(klass);
    // The recursion ends below the engine's script base classes and the root object, whose own
    // fields are not part of the script's data. Depth stays the same, because inheritance is not
    // nesting.
    if (parent != nullptr && parent != common->brevixBehaviour && parent != common->scriptableObject &&
        parent != common->systemObject)
        BuildScriptFieldCommands(parent, list, depth, key, true);
    for (ScriptingFieldPtr field : ScriptClassGetFields(klass))
    {
        ScriptFieldInfo info{};
        info.field = field;
        info.type = ScriptFieldType(field);
        info.klass = ScriptClassFromType(info.type);
        info.elementKind = ScriptTypeElementKind(info.type);
        info.attributes = ScriptFieldAttributes(field);
        info.name = ScriptFieldName(field);
        info.key = key;
        info.depth = depth;
        info.common = common;
        if (ShouldStoreScriptField(list, klass, depth, info, *common))
            EmitScriptFieldCommand(info, list);
    }
    if (!basePass)
        AddSerializationCallbackCommand(klass, list, key, *common, false);
}

ScriptFieldLayoutCache* BuildScriptFieldLayoutCache(ScriptingClassPtr klass, bool reportedFlag)
{
    void* memory = NewWithLabel(sizeof(ScriptFieldLayoutCache), kMemBrevix, 16, "", __LINE__);
    ScriptFieldLayoutCache* layout = new (memory) ScriptFieldLayoutCache();
    // Carried from one key to the next: the four builds walk the same classes, and the depth error
    // should appear once and not four times.
    bool reported = reportedFlag;
    for (const TransferKindKey& key : kLayoutKeys)
    {
        ScriptFieldCommandList list;
        list.depthErrorReported = reported;
        BuildScriptFieldCommands(klass, list, 0, key, false);
        reported = list.depthErrorReported;
        ScriptFieldLayoutCache::Entry& entry = layout->entries[layout->count++];
        entry.key = key;
        entry.list.commands = list.commands;
        entry.list.depthErrorReported = reported;
    }
    return layout;
}

void FreeScriptFieldLayoutCache(ScriptFieldLayoutCache* layout)
{
    if (layout == nullptr)
        return;
    // The cache was constructed in labelled memory, so the destructor is called by hand and the
    // memory returned under the label it was allocated with.
    layout->~ScriptFieldLayoutCache();
    FreeWithLabel(layout, kMemBrevix);
}

// The result points into the layout and is valid only as long as the layout lives. Null means that
// no list was built for this key.
const ScriptFieldCommandList* FindScriptFieldCommands(const ScriptFieldLayoutCache& layout, TransferKindKey key)
{
    for (uint32_t i = 0; i < layout.count; ++i)
        if (layout.entries[i].key == key)
            return &layout.entries[i].list;
    return nullptr;
}

// Threads may build the same layout at once without a lock. The exchange succeeds only while the
// slot is still null, so one result is published; a thread that loses frees its own copy. Either
// way the loop goes round and reads the slot again, so all callers share one layout. The lists are
// not changed after publication.
const ScriptFieldCommandList* GetScriptFieldCommands(ScriptFieldLayoutSlot& slot, ScriptingClassPtr klass,
                                                     TransferKindKey key, bool reportedFlag)
{
    for (;;)
    {
        if (ScriptFieldLayoutCache* layout = slot.load(std::memory_order_acquire))
            return FindScriptFieldCommands(*layout, key);
        ScriptFieldLayoutCache* built = BuildScriptFieldLayoutCache(klass, reportedFlag);
        ScriptFieldLayoutCache* expected = nullptr;
        if (!slot.compare_exchange_strong(expected, built, std::memory_order_seq_cst))
            FreeScriptFieldLayoutCache(built);
    }
}

// ---- Running ----------------------------------------------------------------------------------------

void RunScriptFieldSubCommands(ScriptFieldContext& context)
{
    while (context.next < context.end)
    {
        // The cursor is advanced before the call, so a command with sub-commands finds the first
        // of them at context.next and can take them off.
        const ScriptFieldCommand& command = *context.next++;
        --context.remaining;
        command.function(command, context);
    }
}

void RunScriptFieldCommands(const ScriptFieldCommandList& list, ScriptTransferKind kind, void* transfer,
                            ScriptingObject* object, ScriptingClassPtr klass)
{
    // The context points straight into the list, so the list must stay alive and unchanged until
    // the run ends.
    ScriptFieldContext context{};
    context.holdsObject = true;
    context.data = object;
    context.klass = klass;
    context.next = list.commands.begin();
    context.end = list.commands.end();
    context.remaining = (int32_t)list.Size();
    context.kind = kind;
    context.transfer = transfer;
    context.arrayLength = -1;
    RunScriptFieldSubCommands(context);
}

namespace
{
template <class Transfer>
void TransferWithList(Transfer& transfer, ScriptTransferKind kind, TransferKindKey key, ScriptingObject* object,
                      ScriptingClassPtr klass, ScriptFieldLayoutSlot* slot)
{
    // A type tree needs an object as well: without one nothing is transferred, whatever the kind.
    if (object == nullptr || klass == nullptr)
        return;
    if (slot != nullptr)
    {
        if (const ScriptFieldCommandList* list = GetScriptFieldCommands(*slot, klass, key))
            RunScriptFieldCommands(*list, kind, &transfer, object, klass);
        return;
    }
    // Without a slot the list is rebuilt on each call and dropped afterwards, so a depth error is
    // logged again each time.
    ScriptFieldCommandList list;
    BuildScriptFieldCommands(klass, list, 0, key, false);
    RunScriptFieldCommands(list, kind, &transfer, object, klass);
}
} // namespace

void TransferScriptFields(BinaryReadTransfer& transfer, ScriptingObject* object, ScriptingClassPtr klass,
                          ScriptFieldLayoutSlot* slot)
{
    TransferWithList(transfer, kScriptTransferRead, kLayoutKeys[0], object, klass, slot);
}

void TransferScriptFields(BinaryWriteTransfer& transfer, ScriptingObject* object, ScriptingClassPtr klass,
                          ScriptFieldLayoutSlot* slot)
{
    TransferWithList(transfer, kScriptTransferWrite, kLayoutKeys[1], object, klass, slot);
}

void TransferScriptFields(TypeTreeBuilder& transfer, ScriptingObject* object, ScriptingClassPtr klass,
                          ScriptFieldLayoutSlot* slot)
{
    TransferWithList(transfer, kScriptTransferTypeTree, kLayoutKeys[2], object, klass, slot);
}

void TransferScriptFields(ReferenceRemapTransfer& transfer, ScriptingObject* object, ScriptingClassPtr klass,
                          ScriptFieldLayoutSlot* slot)
{
    TransferWithList(transfer, kScriptTransferRemap, kLayoutKeys[3], object, klass, slot);
}
