#pragma once
// The behaviour managers: the frame calls Update, FixedUpdate and LateUpdate of enabled
// behaviours through them, lower execution orders first. Scripts enable, disable, create
// and destroy behaviours from inside these calls all the time, so a walk must stay sound
// while members join and leave: a member that joins (or leaves and joins again) during a
// walk waits in its order's pending list and is first called in the next walk.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class Behaviour;
class BehaviourList;

// A call a walk makes in place of its own call on the member: function(target, data,
// context), where target is the object the call works on (never null), data what the
// function needs to make it, and context the member's instance identifier, for reports made
// after the call, when the member may be gone.
using BehaviourDirectCall = void (*)(void* target, const void* data, int32_t context);

// The link by which a behaviour is a member of one list. A class embeds one node for each
// manager it joins.
struct BehaviourListNode
{
    Behaviour* owner = nullptr;
    BehaviourList* list = nullptr;
    uint32_t index = 0;
    // Without a direct call a walk calls the owner's own method (Update and the like).
    BehaviourDirectCall directCall = nullptr;
    void* directTarget = nullptr;
    const void* directData = nullptr;
    int32_t directContext = 0;

    explicit BehaviourListNode(Behaviour* behaviour = nullptr) : owner(behaviour) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;

    bool IsInList() const { return list != nullptr; }
    // Leaves the list; nothing when the node is in no list.
    void RemoveFromList();
    // Walks make this call for the member from now on, the walk under way too when the
    // member's turn is still to come; null function: the owner's own method. The owner
    // keeps what the call reads valid while the node is in a list.
    void SetDirectCall(BehaviourDirectCall function, void* target, const void* data, int32_t context);
};

// Members in joining order, held in one array so that a walk reads its members one after
// the other instead of chasing links through the objects. A member that leaves leaves a
// gap; gaps close when no walk runs over the list. A walk calls the members that were there
// when it began and are still there when their turn comes: members added during a walk are
// first called by the next one.
class BehaviourList
{
public:
    BehaviourList() = default;
    BehaviourList(const BehaviourList&) = delete;
    BehaviourList& operator=(const BehaviourList&) = delete;
    // Member nodes are not touched: members leave before the list goes.
    ~BehaviourList() = default;

    // Appends a node that is in no list.
    void PushBack(BehaviourListNode& node);
    // Moves every member of other, in order, to the tail of this list. Allocates nothing
    // when room was made for other's members beforehand.
    void SpliceBack(BehaviourList& other);
    // Grows the array, when needed, so that other's members fit behind this list's.
    void MakeRoomFor(const BehaviourList& other);
    // Unlinks every member: for a list that goes while members may still be in it.
    void Clear();

    // For each member, in order: its direct call when it has one, else call(owner).
    template <class Call>
    void Walk(Call call);
    // No member and no gap: a walk would visit nothing.
    bool IsEmpty() const { return m_Entries.empty(); }

private:
    friend struct BehaviourListNode;
    class WalkScope
    {
    public:
        explicit WalkScope(BehaviourList& list) : m_List(list) { ++m_List.m_Walks; }
        ~WalkScope() { --m_List.m_Walks; }

    private:
        BehaviourList& m_List;
    };

    static const size_t kPrefetchDistance = 16;

    // What a walk reads of a member, in place: the object its call works on (the owner, or
    // the direct call's target; null for a gap), and the direct call. The walk reads neither
    // the owner nor its node.
    struct Entry
    {
        void* object;
        BehaviourDirectCall function;
        const void* data;
        int32_t context;
    };
    static Entry EntryOf(const BehaviourListNode& node);

    void Remove(BehaviourListNode& node);
    // Closes the gaps once they are a quarter of the array, and never under a walk, whose
    // places would shift.
    void CompactIfWorthIt();

    // The members' entries and nodes, at the same places (null for a gap): a walk reads the
    // entries alone; the nodes serve joining, leaving and closing the gaps.
    std::vector<Entry> m_Entries;
    std::vector<BehaviourListNode*> m_Nodes;
    uint32_t m_Gaps = 0;
    uint32_t m_Walks = 0;
    // Members called through their class (no direct call): while there are none, a walk
    // fetches nothing ahead.
    uint32_t m_CalledThroughClass = 0;

    template <bool kFetchAhead, class Call>
    void WalkEntries(Call& call);
    void Count(const Entry& entry, int32_t change)
    {
        if (entry.object != nullptr && entry.function == nullptr)
            m_CalledThroughClass += (uint32_t)change;
    }
};

template <class Call>
void BehaviourList::Walk(Call call)
{
    WalkScope scope(*this);
    // Members that join or get another call during the walk only change what is fetched.
    if (m_CalledThroughClass != 0)
        WalkEntries<true>(call);
    else
        WalkEntries<false>(call);
}

template <bool kFetchAhead, class Call>
void BehaviourList::WalkEntries(Call& call)
{
    // The array only grows while a walk runs, and the walk stops where it ended at the start.
    // A call may move the array (joiners make room) or change entries (leavers, direct calls
    // set), so each entry is read by its place, and wholly before its call.
    const size_t count = m_Entries.size();
    for (size_t i = 0; i < count; ++i)
    {
        // A member without a direct call is called through its class, read from the object:
        // the objects live apart from each other, so fetch the one a few places ahead while
        // this one runs. A direct call's target is left to the call (fetching lines it never
        // reads fills the core's queue of misses and stalls the walk).
        if (kFetchAhead && i + kPrefetchDistance < count)
        {
            const Entry& ahead = m_Entries[i + kPrefetchDistance];
            if (ahead.function == nullptr)
                __builtin_prefetch(ahead.object);
        }
        const Entry& entry = m_Entries[i];
        void* object = entry.object;
        if (object == nullptr)
            continue;
        if (BehaviourDirectCall function = entry.function)
            function(object, entry.data, entry.context);
        else
            call(*static_cast<Behaviour*>(object));
    }
}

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

    // Takes the node out of wherever it is and appends it to the pending list of the order.
    void AddBehaviour(BehaviourListNode& node, int32_t executionOrder);
    // Takes the node out of its list when it is in one.
    void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }
    // Whether any order holds a member, active or pending: a manager without one has
    // nothing to walk, and the frame skips its pass.
    bool HasMembers() const;

protected:
    // Merges the pending lists, then calls call(owner) on every active member by order.
    // Allocates nothing: joining made room in the active array for the pending members.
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
        order.second.active.Walk(call);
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
