#include "Runtime/UI/CanvasManager.h"

#include "Runtime/Misc/ModuleInterfaces.h"

void CanvasManager::SetBeforeRenderHooks(BeforeRenderHook first, BeforeRenderHook second)
{
    m_First = first;
    m_Second = second;
}

void CanvasManager::RunBeforeRenderHooks()
{
    if (m_First != nullptr)
        m_First();
    if (m_Second != nullptr)
        m_Second();
}

void CanvasManager::PrepareForCamera(Camera& camera)
{
    m_PreparedCamera = &camera;
}

CanvasManager& GetCanvasRenderingManager()
{
    static CanvasManager manager;
    return manager;
}

namespace
{
const bool s_CanvasManagerRegistered = (SetCanvasManager(&GetCanvasRenderingManager()), true);
}
