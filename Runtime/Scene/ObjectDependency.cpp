/*
 * Keeps two-way links between lists and nodes consistent while either side comes and goes.
 * Attaching and linking append entries; detaching and unlinking go through RemoveEntry, which
 * fills the gap with the last entry and corrects the position its peer has stored. Positions are
 * therefore valid only until the next removal, and the order of entries is not preserved.
 */
#include "Runtime/Scene/ObjectDependency.h"

#include <algorithm>

#include "Runtime/Core/Messages/MessageRegistry.h"

namespace
{
// Moves the last entry into position and tells its peer where it now is.
void RemoveEntry(ObjectDependencyList& list, size_t position)
{
    size_t last = list.entries.size() - 1;
    if (position != last)
    {
        // In a list A, B, C, removing position 0 leaves C, B, and C's stored position changes from
        // 2 to 0. The peer of the removed entry is not told; the caller resets or discards that
        // side.
        ObjectDependencyEntry moved = list.entries[last];
        list.entries[position] = moved;
        if (moved.mirrorIndex == -1)
            static_cast<ObjectDependencyNode*>(moved.peer)->index = (int32_t)position;
        else
            static_cast<ObjectDependencyList*>(moved.peer)->entries[(size_t)moved.mirrorIndex].mirrorIndex = (int32_t)position;
    }
    list.entries.pop_back();
}
}

ObjectDependencyNode::~ObjectDependencyNode()
{
    DetachDependentObject(*this);
}

ObjectDependencyList::~ObjectDependencyList()
{
    UnlinkAllDependencies(*this);
}

void DetachDependentObject(ObjectDependencyNode& node)
{
    if (node.list != nullptr)
        RemoveEntry(*node.list, (size_t)node.index);
    node.list = nullptr;
    node.index = -1;
}

void AttachDependentObject(ObjectDependencyList& list, ObjectDependencyNode& node)
{
    // Detaching comes before the size is read: a node at position 0 of three, attached again to
    // the same list, gets index 2, not 3.
    DetachDependentObject(node);
    node.list = &list;
    node.index = (int32_t)list.entries.size();
    list.entries.push_back(ObjectDependencyEntry{&node, -1});
}

void LinkObjectDependency(ObjectDependencyList& list, ObjectDependencyList& otherList)
{
    // Both positions are taken before either append. With 2 and 5 entries present, the new entry
    // list[2] stores 5 and otherList[5] stores 2.
    int32_t a = (int32_t)list.entries.size();
    int32_t b = (int32_t)otherList.entries.size();
    list.entries.push_back(ObjectDependencyEntry{&otherList, b});
    otherList.entries.push_back(ObjectDependencyEntry{&list, a});
}

void UnlinkAllDependencies(ObjectDependencyList& list)
{
    // Removals from peer lists may renumber entries of this list (a moved entry that links
    // back here), never move them: reading each entry fresh stays right.
    for (size_t i = 0; i < list.entries.size(); ++i)
    {
        // Two links to the same peer show why: removing the first moves the peer's entry 1 to 0
        // and rewrites our second entry's mirrorIndex to 0. A copy taken earlier would still say
        // 1, past the peer's end.
        ObjectDependencyEntry entry = list.entries[i];
        if (entry.mirrorIndex == -1)
        {
            ObjectDependencyNode* node = static_cast<ObjectDependencyNode*>(entry.peer);
            node->list = nullptr;
            node->index = -1;
        }
        else
            RemoveEntry(*static_cast<ObjectDependencyList*>(entry.peer), (size_t)entry.mirrorIndex);
    }
    list.entries.clear_dealloc();
}

void EnsureDependencyCapacity(ObjectDependencyList& list, size_t count)
{
    list.entries.reserve(count);
}

void VisitDependentObjects(ObjectDependencyList& list, void (*visit)(Object& owner, void* userData), void* userData)
{
    // Walking backwards lets an owner detach itself during its visit: the entry moved into its
    // place comes from the end and was already visited.
    for (size_t position = list.entries.size(); position > 0;)
    {
        --position;
        Object* owner = list.entries[position].peer->owner;
        if (owner != nullptr)
            visit(*owner, userData);
        // The visit may have shortened the list.
        position = std::min(position, list.entries.size());
    }
}

void NotifyDependentObjects(ObjectDependencyList& list, const MessageIdentifier& message)
{
    VisitDependentObjects(
        list,
        [](Object& owner, void* userData) {
            // Built anew for each owner, so nothing one handler writes into it reaches the next.
            MessageData data;
            SendMessageToObject(owner, *static_cast<const MessageIdentifier*>(userData), data);
        },
        const_cast<MessageIdentifier*>(&message));
}
