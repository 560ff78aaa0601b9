#pragma once
// The description of a class's stored layout: one node per visited field, with its type
// and field names, its size in the stream (-1 when variable), its index in visiting order,
// version, meta flags and where the field lay in the object while the tree was built.
// Containers have one child "Array" made of "size" and "data"; references are
// "PPtr<Class>" with "m_FileID" and "m_PathID".

#include <cstdint>
#include <list>
#include <string>

#include "Runtime/Core/Allocator/STLAllocator.h"

typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemTypeTree>> TypeTreeString;

class TypeTree
{
public:
    typedef std::list<TypeTree, stl_allocator<TypeTree, kMemTypeTree>> Children;

    TypeTree() { InitNode(); }
    // Copies everything, byte offset and field address included; children deeply.
    TypeTree(const TypeTree& other);
    // Deep: the children are made equal pairwise; byte offset and field address stay.
    TypeTree& operator=(const TypeTree& other);

    // The fresh state: no children or parent, empty names, byte size -1, index -1, not an
    // array, version 1, no meta flags, byte offset -1, no field address.
    void InitNode();

    // Compares byte size, names, version, the alignment flag and the children in order;
    // index, is-array, other meta flags, byte offset and field address do not count.
    bool operator==(const TypeTree& other) const;
    bool operator!=(const TypeTree& other) const { return !(*this == other); }

    // Appends a fresh child whose parent is this node.
    TypeTree& AddChild();

    Children m_Children;
    TypeTree* m_Father;
    TypeTreeString m_Type;
    TypeTreeString m_Name;
    int32_t m_ByteSize;
    int32_t m_Index;
    int32_t m_IsArray;
    int32_t m_Version;
    uint32_t m_MetaFlag;
    int32_t m_ByteOffset;
    void* m_DirectPtr;
};

// Frees the node's children, recursively.
void TypeTreeFreeChildren(TypeTree& tree);
// Follows a path of field names separated by "." from the node's children down; null when
// a name has no match. The node's own name is not part of the path.
const TypeTree* TypeTreeFindFieldByPath(const TypeTree& tree, const char* path);
