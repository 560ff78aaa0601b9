/*
 * Turns nested begin and end calls into a tree, with m_Current as the cursor. Opening a field
 * moves down to a new child; closing it moves back to the parent and adds the child's size and
 * alignment mark there. The calls must balance, and a leaf's size must be set before its EndField.
 */
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

TypeTreeBuilder::TypeTreeBuilder(TypeTree& root, uint32_t flags, const void* objectAddress, int32_t objectSize)
    : TransferCommon(flags), m_Root(&root), m_Current(nullptr), m_ObjectAddress(static_cast<const uint8_t*>(objectAddress)),
      m_ObjectSize(objectSize), m_NextIndex(0)
{
}

void TypeTreeBuilder::BeginField(const char* name, const char* type, const void* address, TransferMetaFlags metaFlags)
{
    TypeTree* node;
    if (m_Current != nullptr)
    {
        node = &m_Current->AddChild();
        // A child opened with 0x1 under a parent holding 0x8040 gets 0x41: the alignment mark
        // 0x8000 tells of the parent's contents, not the child's.
        node->m_MetaFlag = (metaFlags | m_Current->m_MetaFlag) & ~kAnyChildUsesAlignBytesFlag;
    }
    else
    {
        node = m_Root;
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    node->m_Type = type;
    node->m_Name = name;
    // Starts at 0 so that closing children can add to it: three 4-byte floats make 12.
    node->m_ByteSize = 0;

    if ((node->m_MetaFlag & kNoIndexFlag) != 0 && HasFlag(kTransferSkipIndexOfFlaggedFields))
        node->m_Index = -1;
    else
        node->m_Index = m_NextIndex++;

    m_Current = node;

    const uint8_t* field = static_cast<const uint8_t*>(address);
    // Temporaries, such as the sample element of an array, lie outside the object and keep the
    // offset -1.
    if (m_ObjectAddress != nullptr && field != nullptr && field >= m_ObjectAddress && field < m_ObjectAddress + m_ObjectSize)
        node->m_ByteOffset = (int32_t)(field - m_ObjectAddress);
    node->m_DirectPtr = const_cast<void*>(address);
}

void TypeTreeBuilder::EndField()
{
    TypeTree* child = m_Current;
    m_Current = child->m_Father;
    // The root has no parent to add to; the cursor is now null.
    if (m_Current == nullptr)
        return;
    // One variable-sized child makes every enclosing node variable too.
    if (m_Current->m_ByteSize == -1 || child->m_ByteSize == -1)
        m_Current->m_ByteSize = -1;
    else
        m_Current->m_ByteSize += child->m_ByteSize;
    if ((child->m_MetaFlag & kAnyChildUsesAlignBytesFlag) != 0)
        m_Current->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeBuilder::BeginArray(const char* name, const char* type, const void* sizeAddress, TransferMetaFlags metaFlags)
{
    BeginField(name, type, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    BeginField("size", "int", sizeAddress, kNoTransferMetaFlags);
    m_Current->m_ByteSize = 4;
    EndField();
}

void TypeTreeBuilder::EndArray()
{
    // Replaces the sum of "size" and one "data" element, since the element count is not part of
    // the layout.
    m_Current->m_ByteSize = -1;
    EndField();
}

void TypeTreeBuilder::SetVersion(int32_t version)
{
    if (m_Current != nullptr)
        m_Current->m_Version = version;
}

void TypeTreeBuilder::Align()
{
    if (m_Current == nullptr || m_Current->m_Children.empty())
        return;
    m_Current->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
    m_Current->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeBuilder::TransferTypelessData(const char* name, TransferMetaFlags metaFlags)
{
    BeginArray(name, "TypelessData", nullptr, metaFlags);
    BeginField("data", "UInt8", nullptr, metaFlags);
    m_Current->m_ByteSize = 1;
    EndField();
    EndArray();
    // Called after EndArray, so the mark lands on the whole block instead of its "data" child.
    Align();
}

void BuildTypeTreeOfObject(Object& object, TypeTree& tree, uint32_t flags)
{
    // Needed because BeginField reuses the root as it stands and would append to old children.
    tree.InitNode();
    const ClassRegistryRecord* record = FindClassRecord(object.GetClassID());
    // With no class record the size is 0, so no field counts as inside the object and all offsets
    // stay -1.
    TypeTreeBuilder builder(tree, flags, &object, record != nullptr ? record->size : 0);
    object.TransferTypeTree(builder);
}
