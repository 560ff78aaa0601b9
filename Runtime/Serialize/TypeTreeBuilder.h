#pragma once
// Type trees: the description of a stored layout, a node per field with its name, type
// name, byte size (-1 when variable), version and meta flags. A transfer describes its
// fields by opening and closing nodes in the order it reads and writes them.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/TransferBase.h"

struct TypeTree
{
    std::string m_Type;
    std::string m_Name;
    int32_t m_ByteSize = 0;
    // The node's number in visiting order, the root being 0.
    int32_t m_Index = 0;
    bool m_IsArray = false;
    int32_t m_Version = 1;
    TransferMetaFlags m_MetaFlag = kNoTransferMetaFlags;
    std::vector<TypeTree> m_Children;

    const TypeTree* FindChild(const char* name) const
    {
        for (const TypeTree& child : m_Children)
            if (child.m_Name == name)
                return &child;
        return nullptr;
    }
};

class TypeTreeBuilder : public TransferBase
{
public:
    // The root is named "Base" and takes the given type name.
    TypeTreeBuilder(TypeTree& root, const char* rootType, uint32_t flags = kNoTransferFlags)
        : TransferBase(flags)
    {
        root = TypeTree();
        root.m_Name = "Base";
        root.m_Type = rootType;
        m_Stack.push_back(&root);
    }

    TypeTree& Current() { return *m_Stack.back(); }

    // Opens a child of the current node and makes it current. Its meta flags are the given
    // ones ORed with the parent's, less the parent's padding mark.
    void BeginField(const char* name, const char* type, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        TypeTree& parent = Current();
        parent.m_Children.emplace_back();
        TypeTree& child = parent.m_Children.back();
        child.m_Name = name;
        child.m_Type = type;
        child.m_Index = ++m_NodeCount;
        child.m_MetaFlag = (metaFlags | GetMetaFlags() | parent.m_MetaFlag) & ~kAnyChildUsesAlignBytesFlag;
        m_Stack.push_back(&child);
    }
    // Closes the current node; its size counts in its parent's, and a variable size makes
    // the parent's variable.
    void EndField()
    {
        TypeTree& child = Current();
        m_Stack.pop_back();
        TypeTree& parent = Current();
        if (child.m_ByteSize == -1 || parent.m_ByteSize == -1)
            parent.m_ByteSize = -1;
        else
            parent.m_ByteSize += child.m_ByteSize;
    }
    // An "Array" node with its "size" child.
    void BeginArray(TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        BeginField("Array", "Array", metaFlags);
        Current().m_IsArray = true;
        AddLeaf("size", "int", 4);
    }
    void EndArray()
    {
        Current().m_ByteSize = -1;
        EndField();
    }
    // A field without children, of a fixed size.
    void AddLeaf(const char* name, const char* type, int32_t byteSize, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        BeginField(name, type, metaFlags);
        Current().m_ByteSize = byteSize;
        EndField();
    }
    void SetVersion(int32_t version) { Current().m_Version = version; }
    // Padding to 4 bytes follows the current node's last child.
    void Align()
    {
        TypeTree& node = Current();
        if (!node.m_Children.empty())
            node.m_Children.back().m_MetaFlag |= kAlignBytesFlag;
        node.m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
    }

private:
    std::vector<TypeTree*> m_Stack;
    int32_t m_NodeCount = 0;
};

// A "string" node: an "Array" of "char", padded to 4 bytes after the array.
inline void TypeTreeTransferString(TypeTreeBuilder& builder, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
{
    builder.BeginField(name, "string", metaFlags);
    builder.BeginArray(metaFlags);
    builder.AddLeaf("data", "char", 1);
    builder.EndArray();
    builder.Align();
    builder.EndField();
}

// A "vector" of "string".
inline void TypeTreeTransferStringArray(TypeTreeBuilder& builder, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
{
    builder.BeginField(name, "vector", metaFlags);
    builder.BeginArray(metaFlags);
    TypeTreeTransferString(builder, "data");
    builder.EndArray();
    builder.EndField();
}
