#pragma once
// The shell renders to every connected screen: the device's own and any external one. The
// display manager keeps a connection per screen (platform/apple/Displays.h); each connection
// owns the screen's view (its layer of the screen's pixel size) and its surface record, and
// decides when that record is rebuilt. The frame loop has every display start its frame,
// present and end its frame; the script API reads sizes and buffers and requests resolutions
// through the plain functions below (installed as the engine's IDisplayManager). Connections
// live until the graphics end, also after their screen disconnected. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Classes/Ormel/DisplaySurface.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"

namespace apple
{
struct Screen;
struct EAGLLayer;
struct UIView;
} // namespace apple

class DisplayConnection
{
public:
    // No view, no surface; the screen's size; no request pending.
    explicit DisplayConnection(apple::Screen* screen);
    // Releases the surface's GL objects or Metal textures, the engine's surfaces, the context and
    // the view.
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Only while there is no view: a window with the screen's bounds and the view, the view's
    // layer of the screen's pixel size; shown when asked. The main screen's view is the
    // application's main view (InitOrmelView), which must be an OrmelView, else "You MUST use
    // OrmelView subclass as ormel view" fails and the connection keeps no view; another
    // screen's is a plain view of its own.
    void CreateView(bool useForRendering, bool showRightAway = true);
    // The layer alone, when there is none: a player driven without the application delegate
    // (tests starting the shell's steps directly) has no views to make.
    void EnsureLayer();
    // The view hierarchy let go of the main view: the connection no longer names it and may
    // make a view again.
    void ForgetView();
    void ShouldShowWindow(bool show);
    // Only while there is no record: a zeroed record for the interface in use, its layer the
    // view's, on OpenGL ES its own context in the main context's share group, on Metal the
    // device and a command queue of its own.
    void InitRendering();
    // The record follows the parameters and the screen: the system surface when the screen's
    // size changed (or it has none yet), colour and depth when their settings or the size
    // changed, the engine's surfaces when either of the first two was rebuilt.
    void RecreateSurface(const RenderingSurfaceParams& params);
    // The view's pixel size: the screen's.
    void UpdateScreenSize();
    // Applied at the next present.
    void RequestRenderingResolution(int width, int height);
    // Prepare (resolve, screenshot, upscale, discard) and present; then a pending request.
    void Present();
    // On OpenGL ES, the present's preparation alone: the picture as it would be shown.
    void PrepareShownPicture();

    apple::Screen* GetScreen() const { return m_Screen; }
    bool HasView() const { return m_HasView; }
    apple::UIView* GetView() const { return m_View; }
    apple::UIView* GetWindow() const { return m_Window.get(); }
    bool IsWindowShown() const { return m_WindowShown; }
    int GetScreenWidth() const { return (int)m_ScreenWidth; }
    int GetScreenHeight() const { return (int)m_ScreenHeight; }
    bool HasPendingRequest() const { return m_NeedRecreateSurface; }
    OrmelDisplaySurfaceBase* GetSurface() const { return m_Surface.get(); }
    // The record as its kind; the wrong kind fails "_surface->api != apiMetal" or
    // "_surface->api == apiMetal".
    OrmelDisplaySurfaceGLES* SurfaceGLES() const;
    OrmelDisplaySurfaceMTL* SurfaceMTL() const;

private:
    bool m_NeedRecreateSurface = false;
    double m_RequestedWidth = -1.0;
    double m_RequestedHeight = -1.0;
    apple::Screen* m_Screen = nullptr;
    bool m_HasView = false;
    bool m_WindowShown = false;
    std::unique_ptr<apple::UIView> m_Window;
    // Another screen's view; the main screen's belongs to the view hierarchy.
    std::unique_ptr<apple::UIView> m_OwnView;
    apple::UIView* m_View = nullptr;
    std::unique_ptr<apple::EAGLLayer> m_Layer;
    mtl::Ref<mtl::MetalLayer> m_MetalLayer;
    double m_ScreenWidth = 0.0;
    double m_ScreenHeight = 0.0;
    std::unique_ptr<OrmelDisplaySurfaceBase> m_Surface;
};

class DisplayManager
{
public:
    // Makes the manager: registers every screen the platform lists and follows their
    // connections. Fails "[DisplayManager Initialize] called after creating handler" when the
    // manager exists.
    static void Initialize();
    // The manager, made on demand.
    static DisplayManager& Instance();
    static DisplayManager* InstancePtr();
    // Lets go of the manager and every connection (the graphics' end).
    static void Destroy();

    DisplayConnection* RegisterScreen(apple::Screen* screen);
    int DisplayCount() const { return (int)m_Connections.size(); }
    DisplayConnection* MainDisplay() const { return m_MainDisplay; }
    bool DisplayAvailable(apple::Screen* screen) const { return m_Connections.count(screen) != 0; }
    // Null for a screen without a connection.
    DisplayConnection* Display(apple::Screen* screen) const;
    // The screens with a connection.
    std::vector<apple::Screen*> KnownScreens() const;
    void UpdateDisplayListInOrmel();
    // Only connections that have a surface, in the platform's order of screens.
    void EnumerateDisplays(const std::function<void(DisplayConnection&)>& visit) const;
    void PrepareRendering();
    void TeardownRendering();
    void Present();
    void ScreenDidConnect(apple::Screen* screen);
    void ScreenDidDisconnect(apple::Screen* screen);

private:
    DisplayManager();
    ~DisplayManager();

    std::map<apple::Screen*, DisplayConnection*> m_Connections;
    // Every connection made, owned until the manager goes.
    std::vector<std::unique_ptr<DisplayConnection>> m_AllConnections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// Plain functions over the manager.
int DisplayManagerCount();
bool DisplayIsAvailable(apple::Screen* screen);
// Builds the connection's view and surface when missing (settings' colour and depth, the
// screen's size, no multisampling, no cache).
void DisplayEnsureSurface(DisplayConnection* connection);
// After DisplayEnsureSurface: the surface's system size (for both of the scripts' sizes).
void DisplaySystemSize(apple::Screen* screen, int* width, int* height);
void DisplayRenderingBuffers(apple::Screen* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth);
// The main screen's request goes to ShellRequestResolution; another screen's waits for its
// next present.
void DisplaySetRenderingResolution(apple::Screen* screen, int width, int height);

// Marks the displays-changed event for the next frame, then hands Display.RecreateDisplayList
// the handles of the available screens, in the platform's order.
void ShellUpdateDisplayList();

// Installs the manager as the engine's IDisplayManager, follows the screens and reports the
// first list. After the graphics device exists.
void DisplayManagerStart();
// Stops following the screens, uninstalls and destroys the manager.
void DisplayManagerStop();
// The frame's shell notification: Display.FireDisplaysUpdated once when the list changed.
void DisplayManagerDeliverChange();

// Headless runs that read back only some of their frames (the player's tests): the main
// display's OpenGL ES frames are not rasterised while a screenshot is not asked for and no
// movie shows, until a reader has the last one drawn again (DisplayRedrawForReading). What is
// drawn into render textures and onto other displays is drawn as ever, so later frames see it.
void DisplaySkipUnreadFrames(bool skip);
bool DisplaySkipsUnreadFrames();
// The last frame drawn again into the main display's surface and prepared as its present
// prepares it (resolve, upscale, the device's own surfaces over it), for reading back; nothing
// when frames are not being skipped.
void DisplayRedrawForReading();
