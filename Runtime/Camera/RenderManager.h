#pragma once
// The render manager's list of behaviours whose scripts answer "OnRenderObject": members
// are appended as they join, and the manager calls each one after the cameras have
// rendered. Scripts may join and leave the list from inside these calls.

#include "Runtime/Scene/BehaviourManager.h"

class RenderManager
{
public:
    // How a member is called; the scripting bridge installs it.
    typedef void (*RenderObjectCall)(Behaviour& behaviour);

    RenderManager() = default;
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    void AddOnRenderObject(BehaviourListNode& node)
    {
        node.RemoveFromList();
        m_OnRenderObjects.PushBack(node);
    }
    void RemoveOnRenderObject(BehaviourListNode& node) { node.RemoveFromList(); }
    void SetOnRenderObjectCall(RenderObjectCall call) { m_Call = call; }

    // Every member once, in list order; members that join during the walk wait for the
    // next one, members that leave are not called.
    void InvokeOnRenderObjectCallbacks()
    {
        if (m_Call != nullptr)
            m_OnRenderObjects.Walk(m_Call);
    }

private:
    BehaviourList m_OnRenderObjects;
    RenderObjectCall m_Call = nullptr;
};

inline RenderManager& GetRenderManager()
{
    static RenderManager manager;
    return manager;
}
