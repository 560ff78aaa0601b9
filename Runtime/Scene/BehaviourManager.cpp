#include "Runtime/Scene/BehaviourManager.h"

#include <algorithm>

#include "Runtime/Scene/Behaviour.h"

void BehaviourListNode::RemoveFromList()
{
    if (list != nullptr)
        list->Remove(*this);
}

void BehaviourList::Remove(BehaviourListNode& node)
{
    m_Members[node.index] = Member{nullptr, nullptr};
    ++m_Gaps;
    node.list = nullptr;
    node.index = 0;
    CompactIfWorthIt();
}

void BehaviourList::PushBack(BehaviourListNode& node)
{
    node.list = this;
    node.index = (uint32_t)m_Members.size();
    m_Members.push_back(Member{node.owner, &node});
}

void BehaviourList::SpliceBack(BehaviourList& other)
{
    CompactIfWorthIt();
    for (Member& member : other.m_Members)
        if (member.node != nullptr)
            PushBack(*member.node);
    other.m_Members.clear();
    other.m_Gaps = 0;
}

void BehaviourList::MakeRoomFor(const BehaviourList& other)
{
    size_t needed = m_Members.size() + other.m_Members.size();
    if (needed > m_Members.capacity())
        m_Members.reserve(std::max(needed, 2 * m_Members.capacity()));
}

void BehaviourList::Clear()
{
    for (Member& member : m_Members)
        if (member.node != nullptr)
        {
            member.node->list = nullptr;
            member.node->index = 0;
        }
    m_Members.clear();
    m_Gaps = 0;
}

void BehaviourList::CompactIfWorthIt()
{
    if (m_Walks != 0 || m_Gaps * 4 < m_Members.size())
        return;
    size_t kept = 0;
    for (Member& member : m_Members)
    {
        if (member.node == nullptr)
            continue;
        member.node->index = (uint32_t)kept;
        m_Members[kept++] = member;
    }
    m_Members.resize(kept);
    m_Gaps = 0;
}

BaseBehaviourManager::~BaseBehaviourManager() = default;

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    OrderEntry& entry = m_Orders[executionOrder];
    node.RemoveFromList();
    entry.pending.PushBack(node);
    // Joining allocates, so that the walk that merges the pending members does not.
    entry.active.MakeRoomFor(entry.pending);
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
    delete s_BehaviourManager;
    delete s_FixedBehaviourManager;
    delete s_LateBehaviourManager;
    delete s_UpdateManager;
    s_BehaviourManager = nullptr;
    s_FixedBehaviourManager = nullptr;
    s_LateBehaviourManager = nullptr;
    s_UpdateManager = nullptr;
}
