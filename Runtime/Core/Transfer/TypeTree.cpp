/*
 * Copies, compares, grows and searches layout trees. A node owns its children by value in a list,
 * while m_Father is a plain back pointer that has to be set again whenever children are copied in.
 * Copying, assignment and comparison recurse through the child lists; the path search goes down
 * one level per name.
 */
#include "Runtime/Core/Transfer/TypeTree.h"

#include <cstring>

#include "Runtime/Core/Transfer/TransferOptions.h"

TypeTree::TypeTree(const TypeTree& other)
    : m_Children(), m_Father(nullptr), m_Type(other.m_Type), m_Name(other.m_Name), m_ByteSize(other.m_ByteSize),
      m_Index(other.m_Index), m_IsArray(other.m_IsArray), m_Version(other.m_Version), m_MetaFlag(other.m_MetaFlag),
      m_ByteOffset(other.m_ByteOffset), m_DirectPtr(other.m_DirectPtr)
{
    for (const TypeTree& child : other.m_Children)
    {
        // The copy starts with a null parent, so the link is made once it sits in the list. List
        // elements never move, which keeps the grandchildren's pointers to it valid.
        m_Children.push_back(child);
        m_Children.back().m_Father = this;
    }
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this == &other)
        return *this;
    // Existing children are assigned in place and keep their own byte offset and field address.
    // Surplus ones are erased, while those appended are copy-constructed and so take both values
    // from the source.
    Children::iterator mine = m_Children.begin();
    Children::const_iterator theirs = other.m_Children.begin();
    for (; mine != m_Children.end() && theirs != other.m_Children.end(); ++mine, ++theirs)
        *mine = *theirs;
    m_Children.erase(mine, m_Children.end());
    for (; theirs != other.m_Children.end(); ++theirs)
        m_Children.push_back(*theirs);
    for (TypeTree& child : m_Children)
        child.m_Father = this;
    // m_Father is left alone as well: assignment changes what the node describes, not where it
    // hangs.
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
    return *this;
}

void TypeTree::InitNode()
{
    m_Children.clear();
    m_Father = nullptr;
    m_Type.clear();
    m_Name.clear();
    m_ByteSize = -1;
    m_Index = -1;
    m_IsArray = 0;
    m_Version = 1;
    m_MetaFlag = 0;
    m_ByteOffset = -1;
    m_DirectPtr = nullptr;
}

bool TypeTree::operator==(const TypeTree& other) const
{
    // Equal child counts are established here, so the paired walk below cannot run past the other
    // list.
    if (m_ByteSize != other.m_ByteSize || m_Name != other.m_Name || m_Type != other.m_Type ||
        m_Version != other.m_Version || (m_MetaFlag & kAlignBytesFlag) != (other.m_MetaFlag & kAlignBytesFlag) ||
        m_Children.size() != other.m_Children.size())
        return false;
    Children::const_iterator theirs = other.m_Children.begin();
    for (const TypeTree& child : m_Children)
        if (child != *theirs++)
            return false;
    return true;
}

TypeTree& TypeTree::AddChild()
{
    m_Children.emplace_back();
    // The reference stays valid when siblings are added later, as the children are a std::list.
    TypeTree& child = m_Children.back();
    child.m_Father = this;
    return child;
}

void TypeTreeFreeChildren(TypeTree& tree)
{
    tree.m_Children.clear();
}

const TypeTree* TypeTreeFindFieldByPath(const TypeTree& tree, const char* path)
{
    const TypeTree* current = &tree;
    const char* segment = path;
    while (true)
    {
        // For "m_Center.x" the first segment has length 8 and the last, with no dot after it, runs
        // to the end of the string. Among children of the same name the first wins.
        const char* dot = strchr(segment, '.');
        size_t length = dot != nullptr ? (size_t)(dot - segment) : strlen(segment);
        const TypeTree* found = nullptr;
        for (const TypeTree& child : current->m_Children)
            if (child.m_Name.size() == length && memcmp(child.m_Name.data(), segment, length) == 0)
            {
                found = &child;
                break;
            }
        if (found == nullptr)
            return nullptr;
        current = found;
        if (dot == nullptr)
            return current;
        segment = dot + 1;
    }
}

