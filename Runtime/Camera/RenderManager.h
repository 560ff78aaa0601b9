#pragma once
// The render manager's list of behaviours whose scripts answer "OnRenderObject": members
// are appended as they join, and the manager calls each one after the cameras have
// rendered. Scripts may join and leave the list from inside these calls. And the camera
// that is rendering, which drawing outside the render loops views through.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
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

    // 0 for none.
    void SetCurrentCamera(InstanceID camera) { m_CurrentCamera = camera; }
    // Null when there is none or it no longer exists.
    Camera* GetCurrentCamera() const
    {
        Object* object = PPtrToObject(m_CurrentCamera);
        return object != nullptr && object->GetClassID() == kClassCamera ? static_cast<Camera*>(object) : nullptr;
    }

private:
    BehaviourList m_OnRenderObjects;
    RenderObjectCall m_Call = nullptr;
    InstanceID m_CurrentCamera = 0;
};

inline RenderManager& GetRenderManager()
{
    static RenderManager manager;
    return manager;
}
