#pragma once
// An intrusive, circular, doubly linked list: the element embeds a ListNode that points back
// at it, so linking and unlinking allocate nothing and an element can leave its list from
// anywhere in O(1). A node knows no list; its links are null while it is in none.

template <class T>
class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Previous(nullptr), m_Next(nullptr), m_Owner(owner) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Next != nullptr; }
    // Nothing when the node is in no list.
    void RemoveFromList()
    {
        if (m_Next == nullptr)
            return;
        m_Previous->m_Next = m_Next;
        m_Next->m_Previous = m_Previous;
        m_Previous = nullptr;
        m_Next = nullptr;
    }
    T* GetOwner() const { return m_Owner; }
    void SetOwner(T* owner) { m_Owner = owner; }
    ListNode* GetNext() const { return m_Next; }
    ListNode* GetPrevious() const { return m_Previous; }

private:
    template <class>
    friend class List;

    ListNode* m_Previous;
    ListNode* m_Next;
    T* m_Owner;
};

template <class T>
class List
{
public:
    List() { m_Head.m_Previous = m_Head.m_Next = &m_Head; }
    // The members stay linked to nothing: they are unlinked first.
    ~List() { Clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    // The first member's node, or End() for an empty list.
    ListNode<T>* Begin() const { return m_Head.m_Next; }
    const ListNode<T>* End() const { return &m_Head; }

    // Unlinks the node from wherever it is and appends it.
    void PushBack(ListNode<T>& node)
    {
        node.RemoveFromList();
        node.m_Previous = m_Head.m_Previous;
        node.m_Next = &m_Head;
        m_Head.m_Previous->m_Next = &node;
        m_Head.m_Previous = &node;
    }
    // Unlinks the node from wherever it is and makes it the first member.
    void PushFront(ListNode<T>& node)
    {
        node.RemoveFromList();
        node.m_Previous = &m_Head;
        node.m_Next = m_Head.m_Next;
        m_Head.m_Next->m_Previous = &node;
        m_Head.m_Next = &node;
    }
    // Unlinks every member.
    void Clear()
    {
        while (!IsEmpty())
            m_Head.m_Next->RemoveFromList();
    }
    int Count() const
    {
        int count = 0;
        for (const ListNode<T>* node = Begin(); node != End(); node = node->GetNext())
            ++count;
        return count;
    }

private:
    ListNode<T> m_Head;
};
