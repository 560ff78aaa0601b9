// Reading script fields written under another layout: the stream is walked by the type tree
// that layout had, and each stored field is matched to a current field by its name or by a
// name the field was stored under before, instead of by its place. Values whose stored form is
// the current field's are read by the field's own read command; everything else is skipped by
// what the tree says of its bytes.

#include <cstring>
#include <map>

#include "Runtime/Brevix/Serialization/ScriptFieldKinds.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
// Stored trees of script fields are shallow (the field rules stop classes at depth 7); a
// deeper tree is not walked further.
const int kMaxStoredDepth = 64;

bool IsFormerNameOf(ScriptingFieldPtr field, const char* name)
{
    for (const brevix::CustomAttribute& attribute : ScriptFieldCustomAttributes(field))
        if (!attribute.strings.empty() && std::strcmp(ScriptClassName(attribute.klass), "FormerlySerializedAsAttribute") == 0 &&
            std::strcmp(ScriptClassNamespace(attribute.klass), "OrmelEngine.Serialization") == 0 &&
            attribute.strings[0] == name)
            return true;
    return false;
}

// The commands of one level: each command followed by its sub-commands.
template <class Visit>
const ScriptFieldCommand* FindCommand(const ScriptFieldCommand* begin, const ScriptFieldCommand* end, Visit matches)
{
    for (const ScriptFieldCommand* command = begin; command < end; command += 1 + command->subCommandCount)
        if (command->field != nullptr && matches(*command))
            return command;
    return nullptr;
}

const ScriptFieldCommand* CommandForStoredName(const ScriptFieldCommand* begin, const ScriptFieldCommand* end,
                                               const char* name)
{
    // A current name wins over a former one.
    if (const ScriptFieldCommand* command =
            FindCommand(begin, end, [name](const ScriptFieldCommand& c) { return std::strcmp(c.name, name) == 0; }))
        return command;
    return FindCommand(begin, end, [name](const ScriptFieldCommand& c) { return IsFormerNameOf(c.field, name); });
}

const TypeTree* ChildNamed(const TypeTree& node, const char* name)
{
    for (const TypeTree& child : node.m_Children)
        if (child.m_Name == name)
            return &child;
    return nullptr;
}

// The same stored form: types, sizes, array marks and alignment alike, children alike by
// name and form; the nodes' own names do not count (a renamed field keeps its form).
bool SameStoredForm(const TypeTree& a, const TypeTree& b, int depth = 0)
{
    if (depth > kMaxStoredDepth || a.m_Type != b.m_Type || a.m_ByteSize != b.m_ByteSize || a.m_IsArray != b.m_IsArray ||
        (a.m_MetaFlag & kAlignBytesFlag) != (b.m_MetaFlag & kAlignBytesFlag) ||
        a.m_Children.size() != b.m_Children.size())
        return false;
    auto other = b.m_Children.begin();
    for (const TypeTree& child : a.m_Children)
    {
        if (child.m_Name != other->m_Name || !SameStoredForm(child, *other, depth + 1))
            return false;
        ++other;
    }
    return true;
}

// The fewest bytes the node takes in a stream: 4 for the count of an array.
size_t MinimumStoredSize(const TypeTree& node, int depth = 0)
{
    if (node.m_IsArray)
        return 4;
    if (node.m_Children.empty() || depth > kMaxStoredDepth)
        return node.m_ByteSize > 0 ? (size_t)node.m_ByteSize : 0;
    size_t size = 0;
    for (const TypeTree& child : node.m_Children)
        size += MinimumStoredSize(child, depth + 1);
    return size;
}

// An array node: "size", then "data", the form of one element.
const TypeTree* ArrayElement(const TypeTree& arrayNode)
{
    if (!arrayNode.m_IsArray || arrayNode.m_Children.size() != 2)
        return nullptr;
    return &arrayNode.m_Children.back();
}

// The element node of a field stored as a container: the field's "Array" child's "data".
const TypeTree* ContainerElement(const TypeTree& field)
{
    return field.m_Children.size() == 1 ? ArrayElement(field.m_Children.front()) : nullptr;
}

class StoredTreeReader
{
public:
    StoredTreeReader(BinaryReadTransfer& transfer) : m_Transfer(transfer)
    {
        m_Context = ScriptFieldContext{};
        m_Context.kind = kScriptTransferRead;
        m_Context.transfer = &transfer;
        m_Context.arrayLength = -1;
    }

    void ReadFields(const TypeTree& stored, const TypeTree& current, const ScriptFieldCommand* begin,
                    const ScriptFieldCommand* end, bool holdsObject, void* data, ScriptingClassPtr klass, int depth)
    {
        ScriptFieldContext context = ContextFor(holdsObject, data, klass);
        for (const TypeTree& field : stored.m_Children)
        {
            if (m_Transfer.IsOutOfBounds())
                return;
            const ScriptFieldCommand* command = CommandForStoredName(begin, end, field.m_Name.c_str());
            const TypeTree* currentField = command != nullptr ? ChildNamed(current, command->name) : nullptr;
            if (currentField == nullptr || depth >= kMaxStoredDepth)
                Skip(field, depth);
            else if (command->category == kScriptFieldNestedClass && command->elementFunction == nullptr)
                ReadNestedClass(field, *currentField, *command, context, depth);
            else if (command->category == kScriptFieldNestedClass)
                ReadNestedClassArray(field, *currentField, *command, context, depth);
            else if (SameStoredForm(field, *currentField))
                RunCommand(*command, context);
            else
                Skip(field, depth);
        }
        for (const ScriptFieldCommand* command = begin; command < end; command += 1 + command->subCommandCount)
            if (command->isAfterDeserialize)
                command->function(*command, context);
    }

private:
    ScriptFieldContext ContextFor(bool holdsObject, void* data, ScriptingClassPtr klass) const
    {
        ScriptFieldContext context = m_Context;
        context.holdsObject = holdsObject;
        context.data = data;
        context.klass = klass;
        return context;
    }

    // A single command, without the sub-commands a plain value has none of.
    static void RunCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
    {
        context.next = &command + 1;
        context.end = &command + 1;
        context.remaining = 0;
        context.array = nullptr;
        context.arrayLength = -1;
        command.function(command, context);
    }

    void ReadNestedClass(const TypeTree& stored, const TypeTree& current, const ScriptFieldCommand& command,
                         ScriptFieldContext& context, int depth)
    {
        if (stored.m_IsArray || stored.m_Children.empty() || ContainerElement(stored) != nullptr)
            return Skip(stored, depth);
        bool holdsObject;
        void* data;
        NestedObjectForCommand(command, context, holdsObject, data);
        const ScriptFieldCommand* subBegin = &command + 1;
        ReadFields(stored, current, subBegin, subBegin + command.subCommandCount, holdsObject, data, command.klass,
                   depth + 1);
        AlignAfter(stored);
    }

    void ReadNestedClassArray(const TypeTree& stored, const TypeTree& current, const ScriptFieldCommand& command,
                              ScriptFieldContext& context, int depth)
    {
        const TypeTree* storedElement = ContainerElement(stored);
        const TypeTree* currentElement = ContainerElement(current);
        if (storedElement == nullptr || currentElement == nullptr || context.data == nullptr)
            return Skip(stored, depth);
        ScriptingArray* array;
        int32_t arrayLength;
        ScriptArrayFieldAccessor accessor(command, context);
        accessor.Get(array, arrayLength);
        int32_t count = m_Transfer.ReadCount(MinimumStoredSize(*storedElement));
        if (count < 0)
            count = 0;
        ResizeScriptArray(command, array, arrayLength, count);
        const ScriptFieldCommand* subBegin = &command + 1;
        for (int32_t i = 0; i < count && !m_Transfer.IsOutOfBounds(); ++i)
        {
            bool holdsObject;
            void* data;
            NestedArrayElement(command, array, i, holdsObject, data);
            ReadFields(*storedElement, *currentElement, subBegin, subBegin + command.subCommandCount, holdsObject, data,
                       command.elementClass, depth + 1);
            AlignAfter(*storedElement);
        }
        accessor.Set(array, arrayLength);
        AlignAfter(stored.m_Children.front());
        AlignAfter(stored);
    }

    void AlignAfter(const TypeTree& node)
    {
        if ((node.m_MetaFlag & kAlignBytesFlag) != 0)
            m_Transfer.Align();
    }

    // Moves past the node's bytes as its tree describes them.
    void Skip(const TypeTree& node, int depth)
    {
        if (m_Transfer.IsOutOfBounds() || depth > kMaxStoredDepth)
            return;
        if (node.m_IsArray)
        {
            const TypeTree* element = ArrayElement(node);
            size_t elementSize = element != nullptr ? MinimumStoredSize(*element) : 0;
            int32_t count = m_Transfer.ReadCount(elementSize);
            // An element that stores nothing needs no walking, however many there are.
            if (element != nullptr && count > 0 && elementSize > 0)
            {
                if (IsFixedSize(*element))
                    m_Transfer.GetCachedReader().Skip((size_t)count * elementSize);
                else
                    for (int32_t i = 0; i < count && !m_Transfer.IsOutOfBounds(); ++i)
                        Skip(*element, depth + 1);
            }
        }
        else if (!node.m_Children.empty())
        {
            for (const TypeTree& child : node.m_Children)
                Skip(child, depth + 1);
        }
        else if (node.m_ByteSize > 0)
        {
            m_Transfer.GetCachedReader().Skip((size_t)node.m_ByteSize);
        }
        AlignAfter(node);
    }

    // Neither arrays nor alignment inside: its bytes are its minimum size.
    static bool IsFixedSize(const TypeTree& node, int depth = 0)
    {
        if (node.m_IsArray || depth > kMaxStoredDepth || (node.m_MetaFlag & kAlignBytesFlag) != 0)
            return false;
        for (const TypeTree& child : node.m_Children)
            if (!IsFixedSize(child, depth + 1))
                return false;
        return true;
    }

    BinaryReadTransfer& m_Transfer;
    ScriptFieldContext m_Context;
};
// The tree of a class's current layout, to compare stored forms with: the same for every
// object of the class, so it is built once per class and kept (classes stay loaded).
const TypeTree& CurrentTreeOf(ScriptingObject* object, ScriptingClassPtr klass, ScriptFieldLayoutSlot* slot)
{
    static Mutex* mutex = new Mutex();
    static std::map<ScriptingClassPtr, TypeTree>* trees = new std::map<ScriptingClassPtr, TypeTree>();
    MutexAutoLock lock(*mutex);
    auto found = trees->find(klass);
    if (found != trees->end())
        return found->second;
    TypeTree& tree = (*trees)[klass];
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    builder.BeginField("Base", "Base", nullptr, kNoTransferMetaFlags);
    TransferScriptFields(builder, object, klass, slot);
    builder.EndField();
    return tree;
}
} // namespace

void ReadScriptFieldsByStoredTree(BinaryReadTransfer& transfer, const TypeTree& storedFields, ScriptingObject* object,
                                  ScriptingClassPtr klass, ScriptFieldLayoutSlot* slot)
{
    if (object == nullptr || klass == nullptr)
        return;
    ScriptFieldCommandList built;
    const ScriptFieldCommandList* list;
    if (slot != nullptr)
        list = GetScriptFieldCommands(*slot, klass, TransferKindKey{kScriptTransferRead, 0});
    else
    {
        BuildScriptFieldCommands(klass, built, 0, TransferKindKey{kScriptTransferRead, 0}, false);
        list = &built;
    }
    if (list == nullptr)
        return;
    StoredTreeReader reader(transfer);
    reader.ReadFields(storedFields, CurrentTreeOf(object, klass, slot), list->commands.begin(), list->commands.end(),
                      true, object, klass, 0);
}
