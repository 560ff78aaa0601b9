/*
 * Keeps the list of root canvases and, for every canvas, the renderers whose changes wait for its
 * next update. The frame's steps walk a copy of the root list filtered by render mode, since the
 * calls they make can add or remove canvases. A waiting renderer is recorded twice, in the
 * canvas's sorted list and in the renderer's own pending-canvas record, and the functions here
 * keep the two in step. FlushRenderers empties a canvas's list, and RemoveCanvas drops it together
 * with the root entry.
 */
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasRendering.h"
#include "Runtime/UI/CanvasScripting.h"
#include "Runtime/iOS/ScreenManager.h"

void CanvasManager::RunBeforeRenderHooks()
{
    // Placement goes first, so the scripts' rebuild that follows works with canvases already in
    // position.
    PlaceCameraCanvases();
    WillRenderCanvases();
}

void CanvasManager::PrepareForCamera(Camera& camera)
{
    m_PreparedCamera = &camera;
    UI::SetCanvasZTestMode(4.0f);
    uint16_t counter = 0;
    for (UI::Canvas* canvas : ListedCanvases(*this, -1))
    {
        const int mode = canvas->GetRenderMode();
        // World-space canvases go to whichever camera is prepared, camera-mode ones only to their
        // own. Overlay canvases fall through, as DrawOverlayCanvases draws them.
        if (mode == UI::kCanvasWorldSpace || (mode == UI::kCanvasScreenSpaceCamera && canvas->GetCamera() == &camera))
            UI::CanvasSubmit(*canvas, &camera, counter);
    }
}

// ---- The frame -----------------------------------------------------------------------------------

CanvasManager::ListedCanvases::ListedCanvases(CanvasManager& manager, int mode)
    : m_Manager(manager),
      m_List(manager.m_ListedDepth < manager.m_ListedLists.size() ? manager.m_ListedLists[manager.m_ListedDepth]
                                                                  : manager.m_ListedLists.emplace_back())
{
    // The initialiser above picked the list by the depth before this increment: an outer step uses
    // list 0, a step started inside it list 1, so the inner one cannot overwrite what the outer
    // one iterates.
    ++manager.m_ListedDepth;
    m_List.clear();
    for (UI::Canvas* canvas : manager.m_RootCanvases)
        if (mode < 0 || canvas->GetRenderMode() == mode)
            m_List.push_back(canvas);
}

void CanvasManager::UpdateRectTransforms()
{
    // The temporary lives until the loop ends, so its destructor lowers the depth only after the
    // last canvas.
    for (UI::Canvas* canvas : ListedCanvases(*this, -1))
        canvas->UpdateRectTransform(false);
}

void CanvasManager::PlaceCameraCanvases()
{
    for (UI::Canvas* canvas : ListedCanvases(*this, UI::kCanvasScreenSpaceCamera))
        canvas->PlaceAndNotify();
}

void CanvasManager::WillRenderCanvases()
{
    if (UI::ICanvasScripting* scripting = UI::GetCanvasScripting())
        scripting->SendWillRenderCanvases();
}

void CanvasManager::SubmitWorldCanvases()
{
    UI::SetCanvasZTestMode(4.0f);
    uint16_t counter = 0;
    for (UI::Canvas* canvas : ListedCanvases(*this, UI::kCanvasWorldSpace))
        UI::CanvasSubmit(*canvas, nullptr, counter);
}

void CanvasManager::SubmitCameraCanvases()
{
    UI::SetCanvasZTestMode(4.0f);
    uint16_t counter = 0;
    for (UI::Canvas* canvas : ListedCanvases(*this, UI::kCanvasScreenSpaceCamera))
        UI::CanvasSubmit(*canvas, canvas->GetCamera(), counter);
}

void CanvasManager::DrawOverlayCanvases()
{
    const ListedCanvases listed(*this, UI::kCanvasScreenSpaceOverlay);
    // With nothing to draw, the viewport and the depth-test mode stay as they were.
    if (listed.empty())
        return;
    if (RenderManager* renderManager = GetRenderManagerPtr())
    {
        const Rectf& window = renderManager->GetWindowRect();
        ScreenManager* screen = GetScreenManagerPtr();
        const int screenHeight = screen != nullptr ? screen->GetHeight() : (int)std::lround(window.height);
        const int x = (int)std::lround(window.x);
        const int width = (int)std::lround(window.width);
        const int height = (int)std::lround(window.height);
        // Measures the window from the opposite screen edge: on a screen 1000 high, a window at y
        // 100 and 600 high gets 1000 - (100 + 600) = 300.
        const int y = screenHeight - ((int)std::lround(window.y) + height);
        GetGfxDevice().SetViewport(x, y, width, height);
    }
    UI::SetCanvasZTestMode(8.0f);
    for (UI::Canvas* canvas : listed)
        UI::CanvasDraw(*canvas);
}

// ---- Root list -----------------------------------------------------------------------------------

void CanvasManager::AddCanvas(UI::Canvas& canvas)
{
    // Keeps a canvas in the list once, so the frame's steps do not handle it twice.
    if (std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas) != m_RootCanvases.end())
        return;
    if (canvas.GetRenderMode() != UI::kCanvasScreenSpaceOverlay)
    {
        m_RootCanvases.push_back(&canvas);
        return;
    }
    // The search compares listed canvases of every mode, not just overlays; SortCanvases is what
    // groups the list by mode.
    auto later = std::find_if(m_RootCanvases.begin(), m_RootCanvases.end(), [&](UI::Canvas* listed) {
        return listed->GetSortingOrder() > canvas.GetSortingOrder();
    });
    m_RootCanvases.insert(later, &canvas);
}

void CanvasManager::RemoveCanvas(UI::Canvas& canvas)
{
    m_RootCanvases.erase(std::remove(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas), m_RootCanvases.end());
    // The lists are released only at depth 0, because a running step still holds a reference to
    // one of them.
    if (m_RootCanvases.empty() && m_ListedDepth == 0)
    {
        // The last canvas gone (a scene unloaded, the engine ending): the kept lists give their
        // memory back while the engine's allocator is there to take it.
        m_ListedLists.clear();
        m_ListedLists.shrink_to_fit();
        std::vector<UI::Canvas*>().swap(m_RootCanvases);
    }
    auto found = m_PendingRenderers.find(&canvas);
    if (found == m_PendingRenderers.end())
        return;
    // Clears the renderers' records before the list goes. A record left behind would point to a
    // canvas that may soon be destroyed, and would make MarkRendererDirty take the renderer as
    // already waiting.
    for (UI::CanvasRenderer* renderer : found->second)
        LeavePending(*renderer, &canvas);
    m_PendingRenderers.erase(found);
}

int CanvasManager::GetRenderOrder(const UI::Canvas& canvas) const
{
    auto found = std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas);
    return (int)(found - m_RootCanvases.begin());
}

void CanvasManager::SortCanvases()
{
    // Each branch is a strict comparison, as std::sort requires. The sort is not stable, so
    // canvases that compare equal may change places.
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

void CanvasManager::LeavePending(UI::CanvasRenderer& renderer, UI::Canvas* canvas)
{
    // The record may already name another canvas where the renderer now waits, and that one must
    // stay.
    if (renderer.GetPendingCanvas() == canvas)
        renderer.SetPendingCanvas(nullptr);
}

void CanvasManager::MarkRendererDirty(UI::Canvas* canvas, UI::CanvasRenderer& renderer)
{
    // A renderer changed several times before its canvas updates waits once.
    if (canvas == nullptr || renderer.GetPendingCanvas() == canvas)
        return;
    std::vector<UI::CanvasRenderer*>& pending = m_PendingRenderers[canvas];
    // The search still matters after the test above: a renderer marked for canvas A, then B, then
    // A again has a record naming B while A's list already holds it. std::less gives a total order
    // even for pointers to unrelated objects.
    auto at = std::lower_bound(pending.begin(), pending.end(), &renderer, std::less<UI::CanvasRenderer*>());
    if (at == pending.end() || *at != &renderer)
        pending.insert(at, &renderer);
    renderer.SetPendingCanvas(canvas);
}

namespace
{
void ErasePendingRenderer(std::vector<UI::CanvasRenderer*>& pending, UI::CanvasRenderer& renderer)
{
    auto at = std::lower_bound(pending.begin(), pending.end(), &renderer, std::less<UI::CanvasRenderer*>());
    if (at != pending.end() && *at == &renderer)
        pending.erase(at);
}
} // namespace

void CanvasManager::ForgetRenderer(UI::Canvas* canvas, UI::CanvasRenderer& renderer)
{
    // Uses find, not the index operator, so forgetting creates no empty list. A null canvas is
    // never a key and changes nothing.
    auto found = m_PendingRenderers.find(canvas);
    if (found != m_PendingRenderers.end())
        ErasePendingRenderer(found->second, renderer);
    LeavePending(renderer, canvas);
}

void CanvasManager::ForgetRendererEverywhere(UI::CanvasRenderer& renderer)
{
    // Visits every list because a renderer can sit in several while its record names only the
    // latest canvas.
    for (auto& pending : m_PendingRenderers)
        ErasePendingRenderer(pending.second, renderer);
    renderer.SetPendingCanvas(nullptr);
}

bool CanvasManager::IsRendererPending(UI::Canvas* canvas, UI::CanvasRenderer& renderer) const
{
    auto found = m_PendingRenderers.find(canvas);
    return found != m_PendingRenderers.end() &&
           std::binary_search(found->second.begin(), found->second.end(), &renderer, std::less<UI::CanvasRenderer*>());
}

void CanvasManager::FlushRenderers(UI::Canvas& canvas)
{
    auto found = m_PendingRenderers.find(&canvas);
    if (found == m_PendingRenderers.end())
        return;
    // A flush may not add to the list it runs over: take the list first (its memory moves with
    // it, and goes back to the canvas when nothing came meanwhile).
    std::vector<UI::CanvasRenderer*> pending;
    pending.swap(found->second);
    // All the records are cleared before the first flush, so a renderer changed during the loop
    // below can queue again for the next update.
    for (UI::CanvasRenderer* renderer : pending)
        LeavePending(*renderer, &canvas);
    for (UI::CanvasRenderer* renderer : pending)
        renderer->Flush();
    pending.clear();
    // Looked up again because a flush may have removed the canvas and its entry. The swap needs an
    // empty list: otherwise renderers queued meanwhile would be lost with the local vector.
    auto again = m_PendingRenderers.find(&canvas);
    if (again != m_PendingRenderers.end() && again->second.empty())
        again->second.swap(pending);
}

CanvasManager& GetCanvasRenderingManager()
{
    // Built on the first call, so the registration below works whatever the order of static
    // initialisation.
    static CanvasManager manager;
    return manager;
}

namespace
{
// The comma expression runs the registration during static initialisation; the bool only gives it
// a place to run.
const bool s_CanvasManagerRegistered = (SetCanvasManager(&GetCanvasRenderingManager()), true);
}
