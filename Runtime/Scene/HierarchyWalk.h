#pragma once
// Walks over transform hierarchies without recursion: a chain of any depth takes no more
// machine stack than a flat hierarchy. The walk keeps its own stack, in a small buffer of
// its own that spills into temporary memory only for deep hierarchies, so that the usual
// shallow walk allocates nothing.

#include <cstddef>
#include <optional>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Scene/Transform.h"

template <class T, size_t InlineCount = 32>
class HierarchyWalkStack
{
public:
    HierarchyWalkStack() = default;
    HierarchyWalkStack(const HierarchyWalkStack&) = delete;
    HierarchyWalkStack& operator=(const HierarchyWalkStack&) = delete;

    bool empty() const { return m_Size == 0; }
    size_t size() const { return m_Size; }
    // Valid until the next push.
    T& top() { return m_Size <= InlineCount ? m_Inline[m_Size - 1] : m_Spill->back(); }
    T& operator[](size_t index) { return index < InlineCount ? m_Inline[index] : (*m_Spill)[index - InlineCount]; }
    void push(const T& value)
    {
        if (m_Size < InlineCount)
            m_Inline[m_Size] = value;
        else
        {
            // The spill array is made only by a walk that needs it: a shallow walk (a transform
            // moved every frame, a leaf's inverse point) neither makes nor frees one.
            if (!m_Spill)
                m_Spill.emplace(kMemTempAlloc);
            m_Spill->push_back(value);
        }
        ++m_Size;
    }
    void pop()
    {
        if (m_Size > InlineCount)
            m_Spill->pop_back();
        --m_Size;
    }

private:
    T m_Inline[InlineCount];
    size_t m_Size = 0;
    std::optional<dynamic_array<T>> m_Spill;
};

// Calls visit(transform, value) for the root and its descendants, parents before children
// and children in their order; visit answers whether to go below the transform. value
// holds, on entry, what the parent's visit left in its own value (the root gets
// rootValue), and what the visit leaves in it goes on to the transform's children. The
// children are counted again at every step, so a visit may add or remove children of the
// transforms still being walked.
template <class Value, class Visit>
void WalkHierarchyPreOrder(Transform& root, Value rootValue, Visit&& visit)
{
    if (!visit(root, rootValue))
        return;
    // A leaf (what most moves notify) needs no stack; its visit may have given it children.
    if (root.GetChildCount() == 0)
        return;
    struct Frame
    {
        Transform* transform;
        int next;
        Value value;
    };
    HierarchyWalkStack<Frame> stack;
    stack.push({&root, 0, rootValue});
    while (!stack.empty())
    {
        Frame& frame = stack.top();
        if (frame.next >= frame.transform->GetChildCount())
        {
            stack.pop();
            continue;
        }
        Transform* child = frame.transform->GetChild(frame.next++);
        Value value = frame.value;
        if (child != nullptr && visit(*child, value))
            stack.push({child, 0, value});
    }
}

// The same walk without values: visit(transform) answers whether to go below it.
template <class Visit>
void WalkHierarchyPreOrder(Transform& root, Visit&& visit)
{
    WalkHierarchyPreOrder(root, 0, [&visit](Transform& transform, int&) { return visit(transform); });
}

// The transform and its ancestors, the root last.
class AncestorChain
{
public:
    explicit AncestorChain(const Transform& transform)
    {
        for (const Transform* level = &transform; level != nullptr; level = level->GetParent())
            m_Levels.push(level);
    }
    size_t size() const { return m_Levels.size(); }
    // 0 is the transform itself, size() - 1 the root.
    const Transform& operator[](size_t index) { return *m_Levels[index]; }

private:
    HierarchyWalkStack<const Transform*> m_Levels;
};
