#pragma once
// Which objects depend on which, recorded in both directions so that a change can be
// announced to every dependant and either side can leave the link cheaply: an animator
// controller and its clips, an override controller and the controller it overrides.
//
// A node is one object's attachment to one list; two lists can also be linked to each
// other. Each entry of a list points at its peer (a node, or another list) and at the
// position of the matching entry in the peer list, which points back (-1 for a node, whose
// index says where it sits). Removal moves the last entry into the freed position and
// tells that entry's peer, so every operation is constant time.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"

class Object;
class MessageIdentifier;

// What nodes and lists begin with: the object that holds them.
struct ObjectDependencyPeer
{
    Object* owner;
};

struct ObjectDependencyList;

struct ObjectDependencyNode : ObjectDependencyPeer
{
    // The list the node is attached to, or null; its entry's position there, or -1.
    ObjectDependencyList* list;
    int32_t index;

    explicit ObjectDependencyNode(Object* nodeOwner) : ObjectDependencyPeer{nodeOwner}, list(nullptr), index(-1) {}
    // A node that dies leaves its list.
    ~ObjectDependencyNode();
    ObjectDependencyNode(const ObjectDependencyNode&) = delete;
    ObjectDependencyNode& operator=(const ObjectDependencyNode&) = delete;
};

struct ObjectDependencyEntry
{
    ObjectDependencyPeer* peer;
    // -1 when the peer is a node attached here; else the matching entry's position in the
    // peer list.
    int32_t mirrorIndex;
};

struct ObjectDependencyList : ObjectDependencyPeer
{
    dynamic_array<ObjectDependencyEntry> entries;

    ObjectDependencyList(Object* listOwner, MemoryLabel label) : ObjectDependencyPeer{listOwner}, entries(label) {}
    // A list that dies dissolves its links first, so no peer keeps pointing at it.
    ~ObjectDependencyList();
    ObjectDependencyList(const ObjectDependencyList&) = delete;
    ObjectDependencyList& operator=(const ObjectDependencyList&) = delete;
};

// Attaches node to list, detaching it from its previous list first.
void AttachDependentObject(ObjectDependencyList& list, ObjectDependencyNode& node);
// Detaches node from its list; nothing when it has none.
void DetachDependentObject(ObjectDependencyNode& node);
// Records a two-way link between two lists.
void LinkObjectDependency(ObjectDependencyList& list, ObjectDependencyList& otherList);
// Dissolves every link and attachment of list and frees its entries.
void UnlinkAllDependencies(ObjectDependencyList& list);
// Grows the entry storage to at least count.
void EnsureDependencyCapacity(ObjectDependencyList& list, size_t count);
// Sends message with empty data to the owner of every peer of list, from the last entry
// to the first. Handlers may unlink entries; the walk never reads past the list's end.
void NotifyDependentObjects(ObjectDependencyList& list, const MessageIdentifier& message);
// The walk of NotifyDependentObjects with visit called on each peer's owner in its place.
void VisitDependentObjects(ObjectDependencyList& list, void (*visit)(Object& owner, void* userData), void* userData);
