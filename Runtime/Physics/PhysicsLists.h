#pragma once
// The two intrusive lists of 3D physics: bodies by hierarchy depth (the write-back order)
// and the bodies that interpolate. Both are circular with a head that is no member; a link
// knows whether it is in a list and leaves it by itself.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Rigidbody;

template <class Node>
struct IntrusiveLink
{
    Node* previous = nullptr;
    Node* next = nullptr;

    IntrusiveLink() = default;
    // A member that goes away leaves its list.
    ~IntrusiveLink() { Unlink(); }
    IntrusiveLink(const IntrusiveLink&) = delete;
    IntrusiveLink& operator=(const IntrusiveLink&) = delete;

    bool IsLinked() const { return next != nullptr; }
    void Unlink()
    {
        if (!IsLinked())
            return;
        previous->next = next;
        next->previous = previous;
        previous = next = nullptr;
    }
};

// A body's place in the list of its depth.
struct RigidbodyOrderingLink : IntrusiveLink<RigidbodyOrderingLink>
{
    Rigidbody* owner = nullptr;
    // The list it was put in.
    int depth = 0;
};

// A body that interpolates or extrapolates, with the pose it had when the last fixed step
// began.
struct InterpolationNode : IntrusiveLink<InterpolationNode>
{
    Vector3f previousPosition{0.0f, 0.0f, 0.0f};
    Quaternionf previousRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Rigidbody* body = nullptr;
    // Non-zero: the body was placed by hand; this frame's interpolation leaves it alone.
    int32_t teleported = 1;
};

template <class Node>
class IntrusiveList
{
public:
    IntrusiveList()
    {
        m_Head.previous = &m_Head;
        m_Head.next = &m_Head;
    }
    ~IntrusiveList() { Clear(); }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    // At the tail; a linked node leaves its list first.
    void PushBack(Node& node)
    {
        node.Unlink();
        node.previous = m_Head.previous;
        node.next = &m_Head;
        m_Head.previous->next = &node;
        m_Head.previous = &node;
    }
    bool Empty() const { return m_Head.next == &m_Head; }
    // Walks from head to tail; the visitor may unlink the node it is given.
    template <class Visitor>
    void ForEach(Visitor visitor)
    {
        for (Node* node = m_Head.next; node != &m_Head;)
        {
            Node* next = node->next;
            visitor(*node);
            node = next;
        }
    }
    void Clear()
    {
        while (!Empty())
            m_Head.next->Unlink();
    }

private:
    Node m_Head;
};
