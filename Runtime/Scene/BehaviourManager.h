#pragma once
// The behaviour managers: the frame calls Update, FixedUpdate and LateUpdate of enabled
// behaviours through them, lower execution orders first. Scripts enable, disable, create
// and destroy behaviours from inside these calls all the time, so a walk must stay sound
// while members join and leave: a member that joins (or leaves and joins again) during a
// walk waits in its order's pending list and is first called in the next walk.

#include <cstdint>
#include <map>

class Behaviour;

// The link by which a behaviour is a member of one manager. Both links are null while the
// node is in no list; a class embeds one node for each manager it joins.
struct BehaviourListNode
{
    BehaviourListNode* previous = nullptr;
    BehaviourListNode* next = nullptr;
    Behaviour* owner = nullptr;

    explicit BehaviourListNode(Behaviour* behaviour = nullptr) : owner(behaviour) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;

    bool IsInList() const { return next != nullptr; }
    // Unlinks the node and nulls its links; nothing when it is in no list.
    void RemoveFromList();
};

// The head of a circular doubly linked list of nodes; it links to itself when empty.
struct BehaviourList
{
    BehaviourListNode head;

    BehaviourList() { head.previous = head.next = &head; }
    BehaviourList(const BehaviourList&) = delete;
    BehaviourList& operator=(const BehaviourList&) = delete;

    bool IsEmpty() const { return head.next == &head; }
    BehaviourListNode* First() { return head.next; }
    void PushBack(BehaviourListNode& node);
    // Moves every node of other, in order, to the tail of this list.
    void SpliceBack(BehaviourList& other);
};

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    // Frees the lists of every order; member nodes are not unlinked (members leave first).
    virtual ~BaseBehaviourManager();
    // One walk over all members.
    virtual void Update() = 0;

    // Unlinks the node from wherever it is and appends it to the pending list of the order.
    void AddBehaviour(BehaviourListNode& node, int32_t executionOrder);
    // Unlinks the node when it is linked.
    void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }

protected:
    // Merges the pending lists, then calls call(owner) on every active member by order.
    // Allocates nothing: the walk's temporary list is a head on the stack.
    template <class Call>
    void WalkMembers(Call call);

private:
    // Entries are made on first use of an order and kept while the manager lives; map
    // nodes never move, so the list heads inside them stay where they are.
    struct OrderEntry
    {
        BehaviourList active;
        BehaviourList pending;
    };
    std::map<int32_t, OrderEntry> m_Orders;
};

template <class Call>
void BaseBehaviourManager::WalkMembers(Call call)
{
    for (auto& order : m_Orders)
        order.second.active.SpliceBack(order.second.pending);

    // Entries made during the walk are visited when their order is higher, with nothing
    // active in them yet.
    for (auto& order : m_Orders)
    {
        BehaviourList walking;
        walking.SpliceBack(order.second.active);
        while (!walking.IsEmpty())
        {
            BehaviourListNode* node = walking.First();
            node->RemoveFromList();
            order.second.active.PushBack(*node);
            call(*node->owner);
        }
    }
}

// Calls Update of every member.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls FixedUpdate of every member, once a fixed step.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls LateUpdate of every member, after animation.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Update of every member, after the plug-in messages; no built-in class joins it.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// The single instances, made by the Behaviour class's initialisation hook.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

// Made and freed with the Behaviour class, in the order Behaviour, Fixed, Late, Update.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
