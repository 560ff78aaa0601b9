/*
 * Keeps a connection for each registered screen and takes its picture from the engine's surfaces
 * to the display, on OpenGL ES or Metal as the record's api field says. A connection is built in
 * steps that rely on one another: the layer, the record that holds the layer's address, the
 * system, colour and depth parts at the screen's size, and last the engine's surfaces bound to
 * them. The plain functions do this on a screen's first use, while a requested resolution is only
 * noted and applied after the next present. The single manager pointer and the list-changed flag
 * are the state shared by the plain functions, the script interface and the platform's screen
 * handler.
 */
#include "Classes/Ormel/DisplayManager.h"

#include <algorithm>

#include "Classes/Ormel/FullScreenVideoPlayer.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/Ormel/MetalHelper.h"
#include "Classes/ShellRendering.h"
#include "Classes/UI/DesktopSurfaces.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/iOS/DisplayManagerInterface.h"
#include "platform/apple/Displays.h"
#include "platform/apple/Exception.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/MetalDisplay.h"
#include "platform/apple/UIKitViews.h"

namespace
{
const char* const kDisplayManagerFile = "Classes/Ormel/DisplayManager";
DisplayManager* s_DisplayManager = nullptr;
// Set by ShellUpdateDisplayList and taken back by DisplayManagerDeliverChange, so several changes
// between two deliveries end in one event.
bool s_DisplayListChanged = false;

// A screen's pixel size: the built-in one reports the drawable the shell made (the headless
// surface's size until it has one).
void DisplayScreenPixelSize(const apple::Screen* screen, int& width, int& height)
{
    width = screen->width;
    height = screen->height;
    if (screen->builtIn && (width <= 0 || height <= 0))
        apple::GetHeadlessGLESSurfaceSize(width, height);
}

// Null counts as not OpenGL ES, so a false result alone does not mean Metal. Callers that go on to
// the Metal branch test for a missing record first.
bool IsGLESRecord(const OrmelDisplaySurfaceBase* surface)
{
    return surface != nullptr && surface->api != apiMetal;
}
} // namespace

// ---- DisplayConnection -----------------------------------------------------------------------

DisplayConnection::DisplayConnection(apple::Screen* screen) : m_Screen(screen)
{
    int width = 0, height = 0;
    DisplayScreenPixelSize(screen, width, height);
    m_ScreenWidth = width;
    m_ScreenHeight = height;
}

// The surfaces are released while the context still exists, since GL objects belong to a context
// or its share group. The record goes before the layer, because it holds the layer's address
// without owning it.
DisplayConnection::~DisplayConnection()
{
    if (m_Surface != nullptr)
    {
        if (IsGLESRecord(m_Surface.get()))
        {
            OrmelDisplaySurfaceGLES* surface = SurfaceGLES();
            ReleaseSystemSurfaceGLES(surface);
            ReleaseTargetSurfaceGLES(surface);
            ReleaseDepthBufferGLES(surface);
            ReleaseEngineSurfacesGLES(surface);
            surface->displayLayer = nullptr;
            apple::EAGLContextRelease(surface->glContext);
            surface->glContext = nullptr;
        }
        else
        {
            OrmelDisplaySurfaceMTL* surface = SurfaceMTL();
            ReleaseSystemSurfaceMTL(surface);
            ReleaseTargetSurfaceMTL(surface);
            ReleaseDepthBufferMTL(surface);
            ReleaseEngineSurfacesMTL(surface);
            surface->displayLayer = nullptr;
            surface->metalDevice = nullptr;
        }
        m_Surface.reset();
    }
    m_Layer.reset();
}

// A missing record fails just like one of the wrong kind, and null comes back if the failure
// handler returns. Callers that use the result directly check the record with IsGLESRecord
// beforehand.
OrmelDisplaySurfaceGLES* DisplayConnection::SurfaceGLES() const
{
    if (m_Surface == nullptr || m_Surface->api == apiMetal)
    {
        apple::HandleAssertionFailure("-[DisplayConnection surfaceGLES]", kDisplayManagerFile, 46,
                                      "_surface->api != apiMetal");
        return nullptr;
    }
    return static_cast<OrmelDisplaySurfaceGLES*>(m_Surface.get());
}

OrmelDisplaySurfaceMTL* DisplayConnection::SurfaceMTL() const
{
    if (m_Surface == nullptr || m_Surface->api != apiMetal)
    {
        apple::HandleAssertionFailure("-[DisplayConnection surfaceMTL]", kDisplayManagerFile, 48,
                                      "_surface->api == apiMetal");
        return nullptr;
    }
    return static_cast<OrmelDisplaySurfaceMTL*>(m_Surface.get());
}

// The first parameter is ignored. A false showRightAway leaves the shown flag as it was rather
// than clearing it.
void DisplayConnection::CreateView(bool, bool showRightAway)
{
    if (m_HasView)
        return;
    const apple::MainScreenInfo& info = apple::GetMainScreenInfo();
    // The native scale is preferred, then the plain scale, then 1, so the divisions below never
    // meet zero. A built-in screen 1170 pixels wide at scale 3 gets a view 390 points wide;
    // another screen's points equal its pixels.
    const double scale = info.nativeScale > 0.0 ? info.nativeScale : info.scale > 0.0 ? info.scale : 1.0;
    int width = 0, height = 0;
    DisplayScreenPixelSize(m_Screen, width, height);
    const double pointWidth = m_Screen->builtIn ? width / scale : width;
    const double pointHeight = m_Screen->builtIn ? height / scale : height;
    m_Window = std::make_unique<apple::UIView>();
    m_Window->width = pointWidth;
    m_Window->height = pointHeight;
    if (m_Screen == apple::GetBuiltInScreen())
    {
        apple::UIView* view = InitOrmelView();
        const bool ormelView = dynamic_cast<OrmelView*>(view) != nullptr;
        ORMEL_PLATFORM_ASSERT(ormelView, "-[DisplayConnection createView:showRightAway:]", kDisplayManagerFile, 92,
                              "You MUST use OrmelView subclass as ormel view");
        // m_HasView is still false here, so after this refusal the connection is as it was before
        // the call and a later call can try again.
        if (!ormelView)
        {
            ReleaseOrmelView();
            m_Window.reset();
            return;
        }
        m_View = view;
    }
    else
    {
        m_OwnView = std::make_unique<apple::UIView>();
        m_OwnView->width = pointWidth;
        m_OwnView->height = pointHeight;
        m_View = m_OwnView.get();
    }
    m_HasView = true;
    EnsureLayer();
    if (showRightAway)
        m_WindowShown = true;
}

// Exactly one kind of layer is made, by the selected interface, and a layer of either kind ends
// the call early. The size is set after the layer is made, since UpdateScreenSize passes it only
// to a layer that exists.
void DisplayConnection::EnsureLayer()
{
    if (m_Layer != nullptr || m_MetalLayer)
        return;
    if (OrmelSelectedRenderingAPI() == apiMetal)
        m_MetalLayer = mtl::MakeRef<mtl::MetalLayer>();
    else
        m_Layer = std::make_unique<apple::EAGLLayer>();
    UpdateScreenSize();
}

// The layer and the surface record stay, so rendering can go on without a view. A later CreateView
// finds the layer in place and keeps it, which leaves the layer address in the record valid.
void DisplayConnection::ForgetView()
{
    m_View = nullptr;
    m_OwnView.reset();
    m_Window.reset();
    m_HasView = false;
    m_WindowShown = false;
}

void DisplayConnection::ShouldShowWindow(bool show)
{
    m_WindowShown = show;
}

void DisplayConnection::UpdateScreenSize()
{
    int width = 0, height = 0;
    DisplayScreenPixelSize(m_Screen, width, height);
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (m_Layer != nullptr)
    {
        m_Layer->pixelWidth = width;
        m_Layer->pixelHeight = height;
    }
    if (m_MetalLayer)
    {
        m_MetalLayer->drawableWidth = width;
        m_MetalLayer->drawableHeight = height;
    }
}

// EnsureLayer has to run first: the record takes the layer's address once, here, and a second call
// returns before reaching that step.
void DisplayConnection::InitRendering()
{
    if (m_Surface != nullptr)
        return;
    const int api = OrmelSelectedRenderingAPI();
    if (api == apiMetal)
    {
        auto surface = std::make_unique<OrmelDisplaySurfaceMTL>();
        surface->displayLayer = m_MetalLayer.Get();
        surface->metalDevice = apple::GetMetalDevice();
        if (surface->metalDevice)
            surface->commandQueue = surface->metalDevice->NewCommandQueue();
        m_Surface = std::move(surface);
    }
    else
    {
        auto surface = std::make_unique<OrmelDisplaySurfaceGLES>();
        surface->displayLayer = m_Layer.get();
        surface->glContext = CreateGLContext(GetMainGLContext());
        m_Surface = std::move(surface);
    }
    // SurfaceGLES and SurfaceMTL choose by this field, so it must be set before either is called
    // on the new record.
    m_Surface->api = api;
}

// Works out what has to be rebuilt by comparing the record with the parameters and the screen,
// then overwrites the record, then builds. The comparisons must come first, because after the
// overwrite old and new values are equal and nothing would look changed.
void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    InitRendering();
    UpdateScreenSize();
    OrmelDisplaySurfaceBase* surface = m_Surface.get();

    const bool systemChanged =
        surface->systemWidth != (uint32_t)m_ScreenWidth || surface->systemHeight != (uint32_t)m_ScreenHeight;
    // A width or height of zero or less means the system size. The system size read here may still
    // be the old one, which does no harm: if the screen goes from 1920 to 1280 wide with renderW
    // -1, the wanted width is 1920 and matches the old render width, but systemChanged forces the
    // rebuild and the assignment further down stores 1280.
    const uint32_t wantedWidth = params.renderW > 0 ? (uint32_t)params.renderW : surface->systemWidth;
    const uint32_t wantedHeight = params.renderH > 0 ? (uint32_t)params.renderH : surface->systemHeight;
    const bool targetChanged =
        systemChanged || surface->renderWidth != wantedWidth || surface->renderHeight != wantedHeight;
    const bool msaa = IsGLESRecord(surface) ? GetGLESSurfaceCapabilities().msaaAvailable
                                            : IsMetalMultisamplingAvailable();
    // Without multisampling support the record keeps a count of 0, so a request for 4 samples
    // would differ from it on each call. Testing support first prevents a rebuild each time.
    const bool sampleChange = msaa && surface->sampleCount != params.msaaSampleCount;
    const bool rebuildColor =
        targetChanged || sampleChange || (surface->useTextureCache != 0) != params.useCVTextureCache;
    const bool rebuildDepth = targetChanged || sampleChange || (surface->depth24Bit != 0) != params.use24bitDepth;

    surface->color32Bit = params.use32bitColor;
    surface->depth24Bit = params.use24bitDepth;
    surface->useTextureCache = params.useCVTextureCache;
    surface->systemWidth = (uint32_t)m_ScreenWidth;
    surface->systemHeight = (uint32_t)m_ScreenHeight;
    // Computed again rather than taken from wantedWidth, as systemWidth has only now received the
    // screen's current size.
    surface->renderWidth = params.renderW > 0 ? (uint32_t)params.renderW : surface->systemWidth;
    surface->renderHeight = params.renderH > 0 ? (uint32_t)params.renderH : surface->systemHeight;
    surface->sampleCount = msaa ? params.msaaSampleCount : 0;

    if (!IsGLESRecord(surface))
    {
        OrmelDisplaySurfaceMTL* metal = SurfaceMTL();
        // A record fresh from InitRendering has no drawable texture yet, so its system surface is
        // built even if the sizes happen to agree.
        const bool rebuildSystem = systemChanged || !metal->drawableTexture;
        if (rebuildSystem)
            BuildSystemSurfaceMTL(metal);
        if (rebuildColor)
            BuildTargetSurfaceMTL(metal);
        if (rebuildDepth)
            BuildDepthBufferMTL(metal);
        if (rebuildSystem || rebuildColor)
        {
            // Both pointers are read before the bind, because afterwards the record may name other
            // surfaces and the cameras to move could no longer be found by the old ones.
            RenderSurfaceBase* const oldColor = metal->renderColorBuffer;
            RenderSurfaceBase* const oldDepth = metal->renderDepthBuffer;
            BindEngineSurfacesMTL(metal);
            RetargetCamerasOfSurfaces(oldColor, oldDepth, metal->renderColorBuffer, metal->renderDepthBuffer);
        }
        return;
    }
    OrmelDisplaySurfaceGLES* gles = SurfaceGLES();
    const bool rebuildSystem = systemChanged || gles->systemFramebuffer == 0;
    if (rebuildSystem)
        BuildSystemSurfaceGLES(gles);
    if (rebuildColor)
        BuildTargetSurfaceGLES(gles);
    if (rebuildDepth)
        BuildDepthBufferGLES(gles);
    if (rebuildSystem || rebuildColor)
    {
        RenderSurfaceBase* const oldColor = gles->renderColorBuffer;
        RenderSurfaceBase* const oldDepth = gles->renderDepthBuffer;
        BindEngineSurfacesGLES(gles);
        // The devices may make new surface objects: cameras aiming at the old ones follow.
        RetargetCamerasOfSurfaces(oldColor, oldDepth, gles->renderColorBuffer, gles->renderDepthBuffer);
    }
}

// Only the latest request counts: a second one before the next present replaces the first. A size
// of zero or less asks for the screen's own size.
void DisplayConnection::RequestRenderingResolution(int width, int height)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::PrepareShownPicture()
{
    if (m_Surface == nullptr || !IsGLESRecord(m_Surface.get()))
        return;
    PreparePresentGLES(SurfaceGLES());
    // The device's own surfaces (banners, the in-app page, the keyboard's bar) lie over the main
    // screen's picture.
    if (m_Screen == apple::GetBuiltInScreen())
        DrawDesktopSurfacesGLES(SurfaceGLES());
}

// The order is preparation, the device's own surfaces on the built-in screen, presentation, and
// only then a pending resolution. The finished frame is thus shown from the surfaces it was drawn
// into, and the new size holds from the next frame.
void DisplayConnection::Present()
{
    if (m_Surface == nullptr)
        return;
    if (IsGLESRecord(m_Surface.get()))
    {
        PrepareShownPicture();
        PresentSurfaceGLES(SurfaceGLES());
    }
    else
    {
        PreparePresentMTL(SurfaceMTL());
        if (m_Screen == apple::GetBuiltInScreen())
            DrawDesktopSurfacesMTL(SurfaceMTL());
        PresentSurfaceMTL(SurfaceMTL());
    }
    if (!m_NeedRecreateSurface)
        return;
    OrmelDisplaySurfaceBase* surface = m_Surface.get();
    // The sample count and the colour and depth settings are carried over from the record, so that
    // the request changes the size and not those.
    RenderingSurfaceParams params;
    params.msaaSampleCount = surface->sampleCount;
    params.renderW = (int)m_RequestedWidth;
    params.renderH = (int)m_RequestedHeight;
    params.use32bitColor = surface->color32Bit != 0;
    params.use24bitDepth = surface->depth24Bit != 0;
    params.useCVTextureCache = surface->textureCache != nullptr;
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    // The sizes actually reached replace the requested ones: after a request of 0 x 0 on a 1920 x
    // 1080 screen these fields hold 1920 and 1080.
    m_RequestedWidth = surface->renderWidth;
    m_RequestedHeight = surface->renderHeight;
}

// ---- DisplayManager --------------------------------------------------------------------------

DisplayManager::DisplayManager()
{
    for (apple::Screen* screen : apple::GetScreens())
        RegisterScreen(screen);
    // A platform that lists no screen still gets a connection for the built-in one. If screens are
    // listed but the built-in one is not among them, the main display is null, which is why users
    // of MainDisplay test it.
    if (m_Connections.empty())
        RegisterScreen(apple::GetBuiltInScreen());
    m_MainDisplay = Display(apple::GetBuiltInScreen());
}

DisplayManager::~DisplayManager()
{
    m_Connections.clear();
    m_MainDisplay = nullptr;
    // The main display's context goes last: the others share with the same root.
    for (auto& connection : m_AllConnections)
        connection.reset();
}

void DisplayManager::Initialize()
{
    ORMEL_PLATFORM_ASSERT(s_DisplayManager == nullptr, "+[DisplayManager Initialize]", kDisplayManagerFile, 388,
                          "[DisplayManager Initialize] called after creating handler");
    if (s_DisplayManager == nullptr)
        s_DisplayManager = new DisplayManager();
}

// Creates the manager if there is none, so code that merely asks about displays goes through
// InstancePtr instead and does not bring one to life.
DisplayManager& DisplayManager::Instance()
{
    if (s_DisplayManager == nullptr)
        s_DisplayManager = new DisplayManager();
    return *s_DisplayManager;
}

DisplayManager* DisplayManager::InstancePtr()
{
    return s_DisplayManager;
}

void DisplayManager::Destroy()
{
    delete s_DisplayManager;
    s_DisplayManager = nullptr;
}

// The vector owns the connection and the map only points to it. Each connection is allocated on
// its own, so growth of the vector leaves the map's pointers valid. A screen registered again gets
// a new connection, and the earlier one lives on in the vector until the manager goes.
DisplayConnection* DisplayManager::RegisterScreen(apple::Screen* screen)
{
    m_AllConnections.push_back(std::make_unique<DisplayConnection>(screen));
    DisplayConnection* connection = m_AllConnections.back().get();
    m_Connections[screen] = connection;
    return connection;
}

// A copy, in the map's key order rather than the platform's. FollowScreens depends on the copy, as
// ScreenDidDisconnect erases from the map while the loop runs.
std::vector<apple::Screen*> DisplayManager::KnownScreens() const
{
    std::vector<apple::Screen*> screens;
    for (const auto& entry : m_Connections)
        screens.push_back(entry.first);
    return screens;
}

DisplayConnection* DisplayManager::Display(apple::Screen* screen) const
{
    auto found = m_Connections.find(screen);
    return found != m_Connections.end() ? found->second : nullptr;
}

void DisplayManager::UpdateDisplayListInOrmel()
{
    ShellUpdateDisplayList();
}

void DisplayManager::EnumerateDisplays(const std::function<void(DisplayConnection&)>& visit) const
{
    for (apple::Screen* screen : apple::GetScreens())
        if (DisplayConnection* connection = Display(screen))
            if (connection->GetSurface() != nullptr)
                visit(*connection);
}

// The main display decides for the whole frame: without a surface there, no other display starts
// its frame either, and its record's kind picks the path for them all.
void DisplayManager::PrepareRendering()
{
    // Each display's frame start (a drawable on Metal, nothing on OpenGL ES); then the main
    // display's surfaces become the back buffer.
    if (m_MainDisplay == nullptr || m_MainDisplay->GetSurface() == nullptr)
        return;
    if (IsGLESRecord(m_MainDisplay->GetSurface()))
    {
        BeginFrameGLES(m_MainDisplay->SurfaceGLES());
        return;
    }
    EnumerateDisplays([](DisplayConnection& connection) { AcquireDrawableMTL(connection.SurfaceMTL()); });
    BeginFrameMTL(m_MainDisplay->SurfaceMTL());
}

void DisplayManager::TeardownRendering()
{
    // Each display's frame end and the frame's teardown do nothing on OpenGL ES.
    if (m_MainDisplay == nullptr || m_MainDisplay->GetSurface() == nullptr || IsGLESRecord(m_MainDisplay->GetSurface()))
        return;
    EnumerateDisplays([](DisplayConnection& connection) { ReleaseDrawableMTL(connection.SurfaceMTL()); });
    EndFrameMTL();
}

void DisplayManager::Present()
{
    EnumerateDisplays([](DisplayConnection& connection) { connection.Present(); });
}

void DisplayManager::ScreenDidConnect(apple::Screen* screen)
{
    RegisterScreen(screen);
    UpdateDisplayListInOrmel();
}

// Cameras are detached while the connection can still be looked up, and the map entry goes before
// the scripts are told, so the list they receive leaves the screen out. The connection itself is
// not deleted, so the surfaces just detached from still exist.
void DisplayManager::ScreenDidDisconnect(apple::Screen* screen)
{
    DisplayConnection* connection = Display(screen);
    if (connection == nullptr)
        return;
    if (OrmelDisplaySurfaceBase* surface = connection->GetSurface())
        DetachCamerasFromSurfaces(surface->renderColorBuffer, surface->renderDepthBuffer);
    m_Connections.erase(screen);
    UpdateDisplayListInOrmel();
}

// ---- Plain functions -------------------------------------------------------------------------

int DisplayManagerCount()
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    return manager != nullptr ? manager->DisplayCount() : 1;
}

bool DisplayIsAvailable(apple::Screen* screen)
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    return manager != nullptr && manager->DisplayAvailable(screen);
}

// Null without a manager, a main display or a surface record, and also when the record is a Metal
// one. IsGLESRecord covers the last two cases in one test.
apple::EAGLContext* MainDisplayGLContext()
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    DisplayConnection* main = manager != nullptr ? manager->MainDisplay() : nullptr;
    if (main == nullptr || !IsGLESRecord(main->GetSurface()))
        return nullptr;
    return main->SurfaceGLES()->glContext;
}

void DisplayEnsureSurface(DisplayConnection* connection)
{
    // The main display's view is made at launch, or never (the shell driven without its
    // application delegate); another screen's is made on its first use.
    if (!connection->HasView())
    {
        if (connection->GetScreen() == apple::GetBuiltInScreen())
            connection->EnsureLayer();
        else
            connection->CreateView(true);
    }
    OrmelDisplaySurfaceBase* surface = connection->GetSurface();
    // A record can exist without being built, since InitRendering alone leaves the system
    // framebuffer at 0. Such a record counts as missing and is completed by RecreateSurface.
    const bool missing = surface == nullptr ||
                         (IsGLESRecord(surface) ? connection->SurfaceGLES()->systemFramebuffer == 0
                                                : connection->SurfaceMTL()->displayLayer == nullptr);
    if (!missing)
        return;
    RenderingSurfaceParams params;
    params.msaaSampleCount = 0;
    // Zero or less selects the system size in RecreateSurface, so the first surface has the
    // screen's own resolution.
    params.renderW = -1;
    params.renderH = -1;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    params.use32bitColor = settings != nullptr ? settings->use32BitDisplayBuffer : true;
    params.use24bitDepth = settings != nullptr ? settings->use24BitDepthBuffer : true;
    params.useCVTextureCache = false;
    connection->RecreateSurface(params);
    // This can run in the middle of a frame for any display, so the main display is made ready
    // again afterwards: its context becomes current on OpenGL ES, and on Metal a drawable is
    // acquired for it if it has a surface.
    if (IsGLESRecord(connection->GetSurface()))
        SetCurrentGLContext(MainDisplayGLContext());
    else if (DisplayConnection* main = DisplayManager::Instance().MainDisplay())
        if (main->GetSurface() != nullptr)
            AcquireDrawableMTL(main->SurfaceMTL());
}

namespace
{
DisplayConnection* DisplayConnectionOf(apple::Screen* screen)
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    return manager != nullptr && screen != nullptr ? manager->Display(screen) : nullptr;
}
} // namespace

// Without a connection the outputs are left untouched, so the caller must set them beforehand, as
// GetResolution does with zeros. Either pointer may be null.
void DisplaySystemSize(apple::Screen* screen, int* width, int* height)
{
    DisplayConnection* connection = DisplayConnectionOf(screen);
    if (connection == nullptr)
        return;
    DisplayEnsureSurface(connection);
    if (width != nullptr)
        *width = (int)connection->GetSurface()->systemWidth;
    if (height != nullptr)
        *height = (int)connection->GetSurface()->systemHeight;
}

void DisplayRenderingBuffers(apple::Screen* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    DisplayConnection* connection = DisplayConnectionOf(screen);
    if (connection == nullptr)
        return;
    DisplayEnsureSurface(connection);
    if (color != nullptr)
        *color = connection->GetSurface()->renderColorBuffer;
    if (depth != nullptr)
        *depth = connection->GetSurface()->renderDepthBuffer;
}

void DisplaySetRenderingResolution(apple::Screen* screen, int width, int height)
{
    DisplayConnection* connection = DisplayConnectionOf(screen);
    if (connection == nullptr)
        return;
    // The surface is needed before the request is stored: EnumerateDisplays passes over a
    // connection without one, so its Present would not run and the request would stay pending.
    DisplayEnsureSurface(connection);
    if (connection == DisplayManager::Instance().MainDisplay())
        ShellRequestResolution((unsigned)width, (unsigned)height);
    else
        connection->RequestRenderingResolution(width, height);
}

void ShellUpdateDisplayList()
{
    // Set before the early return below, so the change event is still due when the scripts' list
    // cannot be rebuilt now.
    s_DisplayListChanged = true;
    ScriptingManager* scripting = GetScriptingManagerPtr();
    if (scripting == nullptr || scripting->GetCommonClasses().recreateDisplayList == nullptr)
        return;
    // Both tests matter: the platform's list gives the order and drops screens that have gone, and
    // the availability check drops screens that have no connection yet.
    std::vector<apple::Screen*> available;
    for (apple::Screen* screen : apple::GetScreens())
        if (DisplayIsAvailable(screen))
            available.push_back(screen);
    ScriptingArray* handles =
        ScriptArrayNew(ScriptClassFromName(ScriptCorlibImage(), "System", "IntPtr"), (uint32_t)available.size());
    // Each element is the screen's address as a native integer, the same value ShellDisplayManager
    // later receives back as nativeDisplay.
    for (size_t i = 0; i < available.size(); ++i)
        *static_cast<intptr_t*>(ScriptArrayElementAddress(handles, (int32_t)i, sizeof(intptr_t))) =
            (intptr_t)available[i];
    ScriptingInvocation invocation(scripting->GetCommonClasses().recreateDisplayList);
    invocation.AddArray(handles);
    invocation.Call();
}

namespace
{
// The script API's view of the manager, by native handle (a screen's address).
class ShellDisplayManager : public IDisplayManager
{
public:
    bool GetResolution(intptr_t nativeDisplay, int& width, int& height) override
    {
        width = height = 0;
        apple::Screen* screen = reinterpret_cast<apple::Screen*>(nativeDisplay);
        // The handle is only compared as a map key here and not dereferenced, so a handle kept by
        // a script after its screen disconnected gives false instead of a read through an old
        // address.
        if (DisplayConnectionOf(screen) == nullptr)
            return false;
        DisplaySystemSize(screen, &width, &height);
        return true;
    }

    bool GetRenderingBuffers(intptr_t nativeDisplay, void** color, void** depth) override
    {
        apple::Screen* screen = reinterpret_cast<apple::Screen*>(nativeDisplay);
        if (DisplayConnectionOf(screen) == nullptr)
            return false;
        // Typed locals are needed because a void** cannot stand in for a RenderSurfaceBase**; each
        // pointer is converted on its own afterwards. They start as null so that a defined value
        // is passed on in any case.
        RenderSurfaceBase* colorSurface = nullptr;
        RenderSurfaceBase* depthSurface = nullptr;
        DisplayRenderingBuffers(screen, &colorSurface, &depthSurface);
        if (color != nullptr)
            *color = colorSurface;
        if (depth != nullptr)
            *depth = depthSurface;
        return true;
    }

    void SetRenderingResolution(intptr_t nativeDisplay, int width, int height) override
    {
        DisplaySetRenderingResolution(reinterpret_cast<apple::Screen*>(nativeDisplay), width, height);
    }
};
ShellDisplayManager s_ScriptDisplayManager;

// The platform reports that its list changed: screens that came connect, screens that went
// disconnect.
void FollowScreens()
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    if (manager == nullptr)
        return;
    const apple::ScreenSet screens = apple::GetScreens();
    // Arrivals are handled before departures, and each one rebuilds the scripts' list at once.
    // Swapping one external screen for another therefore makes two list rebuilds but, through the
    // flag, a single updated event at the next delivery.
    for (apple::Screen* screen : screens)
        if (!manager->DisplayAvailable(screen))
            manager->ScreenDidConnect(screen);
    for (apple::Screen* known : manager->KnownScreens())
        if (std::find(screens.begin(), screens.end(), known) == screens.end())
            manager->ScreenDidDisconnect(known);
}
} // namespace

// The manager must exist before the list is reported: without it DisplayIsAvailable is false for
// each screen and the scripts would receive an empty list.
void DisplayManagerStart()
{
    DisplayManager::Instance();
    SetDisplayManager(&s_ScriptDisplayManager);
    apple::SetScreensChangedHandler(FollowScreens);
    ShellUpdateDisplayList();
}

// The handler is removed first so that no screen change reaches a manager being destroyed. The
// script interface is uninstalled only if it is still this one, which leaves a replacement in
// place.
void DisplayManagerStop()
{
    apple::SetScreensChangedHandler(nullptr);
    if (GetDisplayManagerPtr() == &s_ScriptDisplayManager)
        SetDisplayManager(nullptr);
    DisplayManager::Destroy();
    s_DisplayListChanged = false;
    // The next start of the engine in this process draws every frame unless it asks otherwise.
    DisplaySkipUnreadFrames(false);
}

void DisplayManagerDeliverChange()
{
    if (!s_DisplayListChanged)
        return;
    // Cleared before the scripts run, so a display change caused by their own handlers sets it
    // again and is delivered next time rather than lost.
    s_DisplayListChanged = false;
    ScriptingManager* scripting = GetScriptingManagerPtr();
    if (scripting == nullptr || scripting->GetCommonClasses().fireDisplaysUpdated == nullptr)
        return;
    ScriptingInvocation(scripting->GetCommonClasses().fireDisplaysUpdated).Call();
}

namespace
{
bool s_SkipUnreadFrames = false;

// Whether a drawing call into the framebuffer is one of an unread frame: the main display's
// own framebuffers, while nothing reads the frame at its present.
bool DrawsIntoUnreadFrame(GLuint framebuffer)
{
    // Framebuffer 0 is ruled out first because a record uses 0 for a framebuffer it does not have.
    // Without multisampling, msaaFramebuffer could be 0, and a draw into framebuffer 0 would
    // otherwise match it.
    if (framebuffer == 0 || IsScreenshotPending() || MoviePlayerContext::CurrentPlayingContext() != nullptr)
        return false;
    DisplayManager* displays = DisplayManager::InstancePtr();
    DisplayConnection* main = displays != nullptr ? displays->MainDisplay() : nullptr;
    if (main == nullptr || main->GetSurface() == nullptr || !IsGLESRecord(main->GetSurface()))
        return false;
    const OrmelDisplaySurfaceGLES* surface = main->SurfaceGLES();
    return framebuffer == surface->systemFramebuffer || framebuffer == surface->targetFramebuffer ||
           framebuffer == surface->msaaFramebuffer;
}
} // namespace

void DisplaySkipUnreadFrames(bool skip)
{
    // Kept apart from the installed callback, which DisplayRedrawForReading removes for a moment:
    // this remembers the caller's choice throughout.
    s_SkipUnreadFrames = skip;
    SetGLESDrawSkipping(skip ? DrawsIntoUnreadFrame : nullptr);
}

bool DisplaySkipsUnreadFrames()
{
    return s_SkipUnreadFrames;
}

// Repeats the steps of a frame up to the present but does not present, so a pending resolution
// request is not applied here and the picture is left in the surfaces for the reader.
void DisplayRedrawForReading()
{
    DisplayManager* displays = DisplayManager::InstancePtr();
    DisplayConnection* main = displays != nullptr ? displays->MainDisplay() : nullptr;
    if (!s_SkipUnreadFrames || main == nullptr || main->GetSurface() == nullptr || !IsGLESRecord(main->GetSurface()) ||
        MoviePlayerContext::CurrentPlayingContext() != nullptr)
        return;
    // Skipping has to be off for the redraw, or the draws into the main framebuffers would be
    // dropped again. It is put back once the picture is prepared, so that following frames are
    // skipped as before.
    SetGLESDrawSkipping(nullptr);
    displays->PrepareRendering();
    PlayerRedrawFrame();
    main->PrepareShownPicture();
    SetGLESDrawSkipping(DrawsIntoUnreadFrame);
}
