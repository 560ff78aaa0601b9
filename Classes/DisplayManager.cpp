/*
 * Gives the engine the size and buffers of each screen and tells the scripts when the set of
 * screens changes. A screen is known by its handle, the platform's screen pointer cast to an
 * integer, and gets a size record at its first lookup. When the platform reports a change, stale
 * records go first, then the scripts' list is rebuilt and a flag is set, which
 * DisplayManagerDeliverChange later turns into one notification. The manager and the flag are
 * file-level state shared by all three entry points.
 */
#include "Classes/DisplayManager.h"

#include <algorithm>
#include <vector>

#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/iOS/DisplayManagerInterface.h"
#include "Runtime/iOS/ScreenManager.h"
#include "platform/apple/Displays.h"

namespace
{
// A screen's rendering surface, made on first use.
struct Surface
{
    apple::Screen* screen = nullptr;
    int width = 0;
    int height = 0;
};

class ShellDisplayManager : public IDisplayManager
{
public:
    bool GetResolution(intptr_t nativeDisplay, int& width, int& height) override
    {
        // Zeroed first, so a handle that names no screen leaves 0 x 0 beside the false result.
        width = height = 0;
        Surface* surface = SurfaceOf(nativeDisplay);
        if (surface == nullptr)
            return false;
        width = surface->width;
        height = surface->height;
        return true;
    }

    bool GetRenderingBuffers(intptr_t nativeDisplay, void** color, void** depth) override
    {
        Surface* surface = SurfaceOf(nativeDisplay);
        if (surface == nullptr)
            return false;
        // Only the built-in screen has device buffers here. For another screen, or before a device
        // exists, the outputs become null and the call still returns true, so a caller must test
        // the pointers as well.
        GfxDevice* device = surface->screen->builtIn ? PeekGfxDevice() : nullptr;
        if (color != nullptr)
            *color = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
        if (depth != nullptr)
            *depth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
        return true;
    }

    void SetRenderingResolution(intptr_t nativeDisplay, int width, int height) override
    {
        Surface* surface = SurfaceOf(nativeDisplay);
        if (surface == nullptr)
            return;
        // The built-in size is only requested: SurfaceOf copies the screen manager's current size
        // over the record at the next lookup. Another screen's record takes the new size directly.
        if (surface->screen->builtIn)
        {
            PrintConsole("Requesting Resolution: %ux%u\n", (unsigned)width, (unsigned)height);
            if (ScreenManager* screen = GetScreenManagerPtr())
                screen->RequestResolution(width, height, 1, 0);
            return;
        }
        surface->width = width;
        surface->height = height;
    }

    // Surfaces of screens that are gone go too.
    void ForgetGoneScreens()
    {
        const std::vector<apple::Screen*> screens = apple::GetScreens();
        // Compares addresses without dereferencing the stored pointers, since a record may point
        // to a screen that no longer exists.
        m_Surfaces.erase(std::remove_if(m_Surfaces.begin(), m_Surfaces.end(),
                                        [&](const Surface& surface) {
                                            return std::find(screens.begin(), screens.end(), surface.screen) ==
                                                   screens.end();
                                        }),
                         m_Surfaces.end());
    }

    // Swapping with an empty vector also releases the storage, which clear() need not do.
    void Clear() { std::vector<Surface>().swap(m_Surfaces); }

private:
    // The surface of a handle that names one of the screens, made when missing; null otherwise.
    Surface* SurfaceOf(intptr_t nativeDisplay)
    {
        // The handle is compared with the current screens and dereferenced only after a match, so
        // a stale handle yields null.
        const std::vector<apple::Screen*> screens = apple::GetScreens();
        auto named = std::find_if(screens.begin(), screens.end(),
                                  [&](apple::Screen* screen) { return (intptr_t)screen == nativeDisplay; });
        if (nativeDisplay == 0 || named == screens.end())
            return nullptr;
        apple::Screen* screen = *named;
        auto found = std::find_if(m_Surfaces.begin(), m_Surfaces.end(),
                                  [&](const Surface& surface) { return surface.screen == screen; });
        if (found == m_Surfaces.end())
        {
            Surface surface;
            surface.screen = screen;
            surface.width = screen->width;
            surface.height = screen->height;
            m_Surfaces.push_back(surface);
            found = m_Surfaces.end() - 1;
        }
        // The built-in screen's surface is the drawable, whose size the screen manager holds.
        if (screen->builtIn)
        {
            ScreenManager* manager = GetScreenManagerPtr();
            found->width = manager != nullptr ? manager->GetWidth() : 0;
            found->height = manager != nullptr ? manager->GetHeight() : 0;
        }
        // Points into m_Surfaces. A later lookup that adds a record, or an erase, can invalidate
        // it, so callers use it at once and do not keep it.
        return &*found;
    }

    std::vector<Surface> m_Surfaces;
};

ShellDisplayManager s_Manager;
bool s_ListChanged = false;

// The screens' handles to Display.RecreateDisplayList, at once; the change is marked.
void ReportDisplayList()
{
    // Set before the early return below, so a change stays marked even when the scripts cannot
    // take the list yet.
    s_ListChanged = true;
    ScriptingManager* scripting = GetScriptingManagerPtr();
    if (scripting == nullptr || scripting->GetCommonClasses().recreateDisplayList == nullptr)
        return;
    const std::vector<apple::Screen*> screens = apple::GetScreens();
    ScriptingArray* handles =
        ScriptArrayNew(ScriptClassFromName(ScriptCorlibImage(), "System", "IntPtr"), (uint32_t)screens.size());
    for (size_t i = 0; i < screens.size(); ++i)
        *static_cast<intptr_t*>(ScriptArrayElementAddress(handles, (int32_t)i, sizeof(intptr_t))) =
            (intptr_t)screens[i];
    ScriptingInvocation invocation(scripting->GetCommonClasses().recreateDisplayList);
    invocation.AddArray(handles);
    invocation.Call();
}

void ScreensChanged()
{
    // Old records go before the scripts run, because script code called by the report may ask for
    // surfaces.
    s_Manager.ForgetGoneScreens();
    ReportDisplayList();
}
} // namespace

void DisplayManagerStart()
{
    // Installed before the first report, so script code that the report runs already finds the
    // manager.
    SetDisplayManager(&s_Manager);
    apple::SetScreensChangedHandler(ScreensChanged);
    ReportDisplayList();
}

void DisplayManagerStop()
{
    apple::SetScreensChangedHandler(nullptr);
    // Another manager may have been installed since; that one is left in place.
    if (GetDisplayManagerPtr() == &s_Manager)
        SetDisplayManager(nullptr);
    s_Manager.Clear();
    s_ListChanged = false;
}

void DisplayManagerDeliverChange()
{
    if (!s_ListChanged)
        return;
    // Cleared before the call, so a change reported while the scripts run is marked again for the
    // next delivery.
    s_ListChanged = false;
    ScriptingManager* scripting = GetScriptingManagerPtr();
    if (scripting == nullptr || scripting->GetCommonClasses().fireDisplaysUpdated == nullptr)
        return;
    ScriptingInvocation(scripting->GetCommonClasses().fireDisplaysUpdated).Call();
}
