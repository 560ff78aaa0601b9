// The type-tree commands: each stored field becomes the node that fixes its stored form
// (type and field names, children, leaf sizes, meta flags, version, and where alignment to
// 4 follows), in the order and with the alignment that the binary commands use.

#include <cstdio>

#include "Runtime/Brevix/Serialization/ScriptFieldKinds.h"
#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
// A node of the value's own stored form, described from a scratch value.
template <class T>
void DescribeNode(TypeTreeBuilder& builder, const char* name, const void* address, TransferMetaFlags metaFlags,
                  int32_t version = 1)
{
    builder.BeginField(name, SerializeTraits<T>::GetTypeString(), address, metaFlags);
    if (version != 1)
        builder.SetVersion(version);
    T scratch{};
    SerializeTraits<T>::Transfer(scratch, builder);
    builder.EndField();
}

void DescribeReference(TypeTreeBuilder& builder, const char* name, const void* address, TransferMetaFlags metaFlags,
                       ScriptingClassPtr klass)
{
    builder.BeginField(name, ScriptObjectPPtrTypeName(klass).c_str(), address, metaFlags);
    PPtr<Object> scratch;
    builder.TransferPPtr(scratch);
    builder.EndField();
}

// The node of one value of the category; one- and two-byte values want alignment after
// them, which the caller adds where its form says.
void DescribeValue(TypeTreeBuilder& builder, ScriptFieldCategory category, const char* name, const void* address,
                   TransferMetaFlags metaFlags, ScriptingClassPtr klass)
{
    switch (category)
    {
    case kScriptFieldBoolean:
    case kScriptFieldUInt8:
        return DescribeNode<uint8_t>(builder, name, address, metaFlags);
    case kScriptFieldSInt8:
        return DescribeNode<int8_t>(builder, name, address, metaFlags);
    case kScriptFieldSInt16:
        return DescribeNode<int16_t>(builder, name, address, metaFlags);
    case kScriptFieldUInt16:
        return DescribeNode<uint16_t>(builder, name, address, metaFlags);
    case kScriptFieldSInt32:
        return DescribeNode<int32_t>(builder, name, address, metaFlags);
    case kScriptFieldUInt32:
        return DescribeNode<uint32_t>(builder, name, address, metaFlags);
    case kScriptFieldSInt64:
        return DescribeNode<int64_t>(builder, name, address, metaFlags);
    case kScriptFieldUInt64:
        return DescribeNode<uint64_t>(builder, name, address, metaFlags);
    case kScriptFieldFloat:
        return DescribeNode<float>(builder, name, address, metaFlags);
    case kScriptFieldDouble:
        return DescribeNode<double>(builder, name, address, metaFlags);
    case kScriptFieldString:
        return DescribeNode<std::string>(builder, name, address, metaFlags);
    case kScriptFieldVector2:
        return DescribeNode<Vector2f>(builder, name, address, metaFlags | kVectorLikeFlag);
    case kScriptFieldVector3:
        return DescribeNode<Vector3f>(builder, name, address, metaFlags | kVectorLikeFlag);
    case kScriptFieldVector4:
        return DescribeNode<Vector4f>(builder, name, address, metaFlags | kVectorLikeFlag);
    case kScriptFieldQuaternion:
        return DescribeNode<Quaternionf>(builder, name, address, metaFlags | kVectorLikeFlag);
    case kScriptFieldRect:
        return DescribeNode<Rectf>(builder, name, address, metaFlags, 2);
    case kScriptFieldBounds:
        builder.BeginField(name, "AABB", address, metaFlags);
        DescribeNode<Vector3f>(builder, "m_Center", nullptr, kVectorLikeFlag);
        DescribeNode<Vector3f>(builder, "m_Extent", nullptr, kVectorLikeFlag);
        builder.EndField();
        return;
    case kScriptFieldMatrix4x4:
        return DescribeNode<Matrix4x4f>(builder, name, address, metaFlags);
    case kScriptFieldColor:
        return DescribeNode<ColorRGBAf>(builder, name, address, metaFlags | kVectorLikeFlag);
    case kScriptFieldColor32:
        return DescribeNode<ColorRGBA32>(builder, name, address, metaFlags, 2);
    case kScriptFieldLayerMask:
        return DescribeNode<BitField>(builder, name, address, metaFlags);
    case kScriptFieldAnimationCurve:
        return DescribeNode<AnimationCurve>(builder, name, address, metaFlags);
    case kScriptFieldGradient:
        return DescribeNode<Gradient>(builder, name, address, metaFlags);
    case kScriptFieldRectOffset:
        return DescribeNode<RectOffset>(builder, name, address, metaFlags);
    case kScriptFieldGUIStyle:
        return DescribeNode<GUIStyle>(builder, name, address, metaFlags);
    case kScriptFieldReference:
        return DescribeReference(builder, name, address, metaFlags, klass);
    default:
        return;
    }
}

bool IsNarrowCategory(ScriptFieldCategory category)
{
    return category <= kScriptFieldUInt16;
}

const void* FieldAddressOrNull(const ScriptFieldCommand& command, const ScriptFieldContext& context)
{
    return context.data != nullptr ? context.FieldAddress(command) : nullptr;
}

void DescribeFieldCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeBuilder& builder = context.GetTransfer<TypeTreeBuilder>();
    DescribeValue(builder, command.category, command.name, FieldAddressOrNull(command, context),
                  (TransferMetaFlags)command.metaFlags, command.klass);
    if (IsNarrowCategory(command.category))
        builder.Align();
}

// "vector" / "Array" / "data", with alignment inside for single-byte unsigned elements
// and after the vector for every one- and two-byte element.
void DescribeElementsCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeBuilder& builder = context.GetTransfer<TypeTreeBuilder>();
    builder.BeginField(command.name, "vector", FieldAddressOrNull(command, context), (TransferMetaFlags)command.metaFlags);
    builder.BeginArray("Array", "Array", nullptr, kNoTransferMetaFlags);
    DescribeValue(builder, command.category, "data", nullptr, kNoTransferMetaFlags, command.elementClass);
    builder.EndArray();
    if (command.category == kScriptFieldBoolean || command.category == kScriptFieldUInt8)
        builder.Align();
    builder.EndField();
    if (IsNarrowCategory(command.category))
        builder.Align();
}

void DescribeArrayCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    command.elementFunction(command, context);
}

void DescribeNestedClassCommand(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeBuilder& builder = context.GetTransfer<TypeTreeBuilder>();
    builder.BeginField(command.name, command.elementClassName, FieldAddressOrNull(command, context),
                       (TransferMetaFlags)command.metaFlags);
    bool holdsObject;
    void* data;
    NestedObjectForCommand(command, context, holdsObject, data);
    RunNestedSubCommands(command, context, holdsObject, data, command.klass);
    builder.EndField();
}

// Described once, not per element: the element class's nodes under "data".
void DescribeNestedClassArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeBuilder& builder = context.GetTransfer<TypeTreeBuilder>();
    builder.BeginField(command.name, command.elementClassName, FieldAddressOrNull(command, context),
                       (TransferMetaFlags)command.metaFlags);
    builder.BeginArray("Array", "Array", nullptr, kNoTransferMetaFlags);
    builder.BeginField("data", "Generic Brevix", nullptr, kNoTransferMetaFlags);
    bool valueType = ScriptClassIsValueType(command.elementClass);
    RunNestedSubCommands(command, context, !valueType, nullptr, command.elementClass);
    builder.EndField();
    builder.EndArray();
    builder.EndField();
}

ScriptFieldKindCommands MakeTypeTreeCommands()
{
    ScriptFieldKindCommands commands{};
    for (int category = 0; category < kScriptFieldCategoryCount; ++category)
    {
        commands.single[category] = DescribeFieldCommand;
        commands.element[category] = DescribeElementsCommand;
    }
    commands.nestedClass = DescribeNestedClassCommand;
    commands.nestedClassArray = DescribeNestedClassArray;
    commands.array = DescribeArrayCommand;
    commands.callback = SerializationCallbackCommand;
    return commands;
}
} // namespace

std::string ScriptObjectPPtrTypeName(ScriptingClassPtr klass)
{
    // Class names of up to 120 characters fit; longer ones are cut.
    char buffer[128];
    snprintf(buffer, sizeof(buffer), "PPtr<$%s>", ScriptClassName(klass));
    return buffer;
}

const ScriptFieldKindCommands& GetScriptTypeTreeCommands()
{
    static const ScriptFieldKindCommands commands = MakeTypeTreeCommands();
    return commands;
}
