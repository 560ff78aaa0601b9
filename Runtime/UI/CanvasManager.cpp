#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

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

// ---- Root list -----------------------------------------------------------------------------------

void CanvasManager::AddCanvas(UI::Canvas& canvas)
{
    if (std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas) != m_RootCanvases.end())
        return;
    if (canvas.GetRenderMode() != UI::kCanvasScreenSpaceOverlay)
    {
        m_RootCanvases.push_back(&canvas);
        return;
    }
    auto later = std::find_if(m_RootCanvases.begin(), m_RootCanvases.end(), [&](UI::Canvas* listed) {
        return listed->GetSortingOrder() > canvas.GetSortingOrder();
    });
    m_RootCanvases.insert(later, &canvas);
}

void CanvasManager::RemoveCanvas(UI::Canvas& canvas)
{
    m_RootCanvases.erase(std::remove(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas), m_RootCanvases.end());
    m_PendingRenderers.erase(&canvas);
}

int CanvasManager::GetRenderOrder(const UI::Canvas& canvas) const
{
    auto found = std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas);
    return (int)(found - m_RootCanvases.begin());
}

void CanvasManager::SortCanvases()
{
    std::sort(m_RootCanvases.begin(), m_RootCanvases.end(), [](UI::Canvas* a, UI::Canvas* b) {
        int modeA = a->GetRenderMode();
        int modeB = b->GetRenderMode();
        if (modeA != modeB)
            return modeA < modeB;
        if (modeA == UI::kCanvasScreenSpaceCamera)
            return a->GetPlaneDistance() > b->GetPlaneDistance();
        if (modeA == UI::kCanvasScreenSpaceOverlay)
            return a->GetSortingOrder() < b->GetSortingOrder();
        return false;
    });
}

// ---- Pending renderers ---------------------------------------------------------------------------

void CanvasManager::MarkRendererDirty(UI::Canvas* canvas, UI::CanvasRenderer& renderer)
{
    if (canvas != nullptr)
        m_PendingRenderers[canvas].insert(&renderer);
}

void CanvasManager::ForgetRenderer(UI::Canvas* canvas, UI::CanvasRenderer& renderer)
{
    auto found = m_PendingRenderers.find(canvas);
    if (found != m_PendingRenderers.end())
        found->second.erase(&renderer);
}

void CanvasManager::ForgetRendererEverywhere(UI::CanvasRenderer& renderer)
{
    for (auto& pending : m_PendingRenderers)
        pending.second.erase(&renderer);
}

bool CanvasManager::IsRendererPending(UI::Canvas* canvas, UI::CanvasRenderer& renderer) const
{
    auto found = m_PendingRenderers.find(canvas);
    return found != m_PendingRenderers.end() && found->second.count(&renderer) != 0;
}

void CanvasManager::FlushRenderers(UI::Canvas& canvas)
{
    auto found = m_PendingRenderers.find(&canvas);
    if (found == m_PendingRenderers.end())
        return;
    // A flush may not add to the set it runs over: take the set first.
    std::set<UI::CanvasRenderer*> pending;
    pending.swap(found->second);
    for (UI::CanvasRenderer* renderer : pending)
        renderer->Flush();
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
