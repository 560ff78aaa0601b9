/*
 * Runs the per-frame calls over lists of behaviours, with an active and a pending list for each
 * execution order. AddBehaviour puts a node into pending, and the next WalkMembers moves it to
 * active before walking. A list holds two parallel arrays and each member node knows its index, so
 * leaving needs no search. CreateBehaviourManagers must run before a getter is used.
 */
#include "Runtime/Scene/BehaviourManager.h"

#include <algorithm>

#include "Runtime/Scene/Behaviour.h"

void BehaviourListNode::RemoveFromList()
{
    if (list != nullptr)
        list->Remove(*this);
}

void BehaviourListNode::SetDirectCall(BehaviourDirectCall function, void* target, const void* data, int32_t context)
{
    directCall = function;
    directTarget = function != nullptr ? target : nullptr;
    directData = function != nullptr ? data : nullptr;
    directContext = function != nullptr ? context : 0;
    if (list != nullptr)
    {
        BehaviourList::Entry& entry = list->m_Entries[index];
        // Count judges by the entry's own function, so the old entry is taken off before it is
        // overwritten and the new one added after.
        list->Count(entry, -1);
        entry = BehaviourList::EntryOf(*this);
        list->Count(entry, 1);
    }
}

BehaviourList::Entry BehaviourList::EntryOf(const BehaviourListNode& node)
{
    // With a null target the entry falls back to the owner, since a null object would read as a
    // gap.
    if (node.directCall != nullptr && node.directTarget != nullptr)
        return Entry{node.directTarget, node.directCall, node.directData, node.directContext};
    return Entry{node.owner, nullptr, nullptr, 0};
}

void BehaviourList::Remove(BehaviourListNode& node)
{
    // Count reads the entry, so it must run before the entry is cleared.
    Count(m_Entries[node.index], -1);
    m_Entries[node.index] = Entry{};
    m_Nodes[node.index] = nullptr;
    ++m_Gaps;
    node.list = nullptr;
    node.index = 0;
    CompactIfWorthIt();
}

void BehaviourList::PushBack(BehaviourListNode& node)
{
    node.list = this;
    node.index = (uint32_t)m_Nodes.size();
    m_Entries.push_back(EntryOf(node));
    Count(m_Entries.back(), 1);
    m_Nodes.push_back(&node);
}

void BehaviourList::SpliceBack(BehaviourList& other)
{
    // Gaps left during a walk could not be closed then. Shrinking keeps the capacity, so room made
    // by MakeRoomFor still suffices.
    CompactIfWorthIt();
    for (BehaviourListNode* node : other.m_Nodes)
        if (node != nullptr)
            PushBack(*node);
    other.m_Entries.clear();
    other.m_Nodes.clear();
    other.m_Gaps = 0;
    other.m_CalledThroughClass = 0;
}

void BehaviourList::MakeRoomFor(const BehaviourList& other)
{
    size_t needed = m_Nodes.size() + other.m_Nodes.size();
    if (needed > m_Nodes.capacity())
    {
        // Doubling spares a run of single joins a reallocation each: with capacity 8, needing 9
        // gives 16 and needing 20 gives 20.
        size_t room = std::max(needed, 2 * m_Nodes.capacity());
        m_Entries.reserve(room);
        m_Nodes.reserve(room);
    }
}

void BehaviourList::Clear()
{
    for (BehaviourListNode* node : m_Nodes)
        if (node != nullptr)
        {
            // An unlinked node's later RemoveFromList does nothing instead of reaching into this
            // list.
            node->list = nullptr;
            node->index = 0;
        }
    m_Entries.clear();
    m_Nodes.clear();
    m_Gaps = 0;
    m_CalledThroughClass = 0;
}

void BehaviourList::CompactIfWorthIt()
{
    // With 8 places, one gap stays (4 < 8), while two are closed (8 < 8 is false), leaving 6.
    if (m_Walks != 0 || m_Gaps * 4 < m_Nodes.size())
        return;
    size_t kept = 0;
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        BehaviourListNode* node = m_Nodes[i];
        if (node == nullptr)
            continue;
        node->index = (uint32_t)kept;
        // kept never exceeds i, so no entry is overwritten before it has been moved.
        m_Entries[kept] = m_Entries[i];
        m_Nodes[kept++] = node;
    }
    m_Entries.resize(kept);
    m_Nodes.resize(kept);
    m_Gaps = 0;
}

BaseBehaviourManager::~BaseBehaviourManager() = default;

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    OrderEntry& entry = m_Orders[executionOrder];
    // PushBack overwrites the node's list and index, so the old place must be given up first.
    node.RemoveFromList();
    entry.pending.PushBack(node);
    // Joining allocates, so that the walk that merges the pending members does not.
    entry.active.MakeRoomFor(entry.pending);
}

bool BaseBehaviourManager::HasMembers() const
{
    // A list holding only gaps counts too, as when its last members left during a walk; the next
    // merge closes them.
    for (const auto& order : m_Orders)
        if (!order.second.active.IsEmpty() || !order.second.pending.IsEmpty())
            return true;
    return false;
}

void BehaviourManager::Update()
{
    WalkMembers([](Behaviour& behaviour) { behaviour.Update(); });
}

void FixedBehaviourManager::Update()
{
    WalkMembers([](Behaviour& behaviour) { behaviour.FixedUpdate(); });
}

void LateBehaviourManager::Update()
{
    WalkMembers([](Behaviour& behaviour) { behaviour.LateUpdate(); });
}

void UpdateManager::Update()
{
    WalkMembers([](Behaviour& behaviour) { behaviour.Update(); });
}

namespace
{
// Null before creation and after destruction; the getters dereference them unchecked.
BehaviourManager* s_BehaviourManager;
FixedBehaviourManager* s_FixedBehaviourManager;
LateBehaviourManager* s_LateBehaviourManager;
UpdateManager* s_UpdateManager;
}

BehaviourManager& GetBehaviourManager()
{
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *s_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *s_UpdateManager;
}

void CreateBehaviourManagers()
{
    s_BehaviourManager = new BehaviourManager();
    s_FixedBehaviourManager = new FixedBehaviourManager();
    s_LateBehaviourManager = new LateBehaviourManager();
    s_UpdateManager = new UpdateManager();
}

void DestroyBehaviourManagers()
{
    // Nodes must have left by now: one still linked would keep a pointer to a freed list.
    delete s_BehaviourManager;
    delete s_FixedBehaviourManager;
    delete s_LateBehaviourManager;
    delete s_UpdateManager;
    s_BehaviourManager = nullptr;
    s_FixedBehaviourManager = nullptr;
    s_LateBehaviourManager = nullptr;
    s_UpdateManager = nullptr;
}
