#include "Runtime/Scene/BehaviourManager.h"

#include "Runtime/Scene/Behaviour.h"

void BehaviourListNode::RemoveFromList()
{
    if (next == nullptr)
        return;
    previous->next = next;
    next->previous = previous;
    previous = nullptr;
    next = nullptr;
}

void BehaviourList::PushBack(BehaviourListNode& node)
{
    node.previous = head.previous;
    node.next = &head;
    head.previous->next = &node;
    head.previous = &node;
}

void BehaviourList::SpliceBack(BehaviourList& other)
{
    if (other.IsEmpty())
        return;
    BehaviourListNode* first = other.head.next;
    BehaviourListNode* last = other.head.previous;
    first->previous = head.previous;
    head.previous->next = first;
    last->next = &head;
    head.previous = last;
    other.head.previous = other.head.next = &other.head;
}

BaseBehaviourManager::~BaseBehaviourManager() = default;

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    OrderEntry& entry = m_Orders[executionOrder];
    node.RemoveFromList();
    entry.pending.PushBack(node);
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
