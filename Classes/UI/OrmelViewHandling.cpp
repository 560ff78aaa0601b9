/*
 * Owns the main view and its root controller, and carries orientation changes between the screen
 * manager, the controllers and the rendering surface. InitOrmelView makes the view,
 * CreateViewHierarchy puts a root controller over it and shows the splash screen, and
 * ShowGameViewHierarchy removes the splash and makes the surface. Later, CheckOrientationRequest
 * compares the screen manager's request with the view and turns it through OrientOrmel, which runs
 * WillRotateTo, a change of root controller and DidRotate in that order. These steps share
 * s_Views, and the view has to exist before the hierarchy is created.
 */
#include "Classes/UI/OrmelViewHandling.h"

#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellRendering.h"
#include "Classes/UI/SplashScreen.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "Runtime/iOS/iPhoneSystemInfo.h"
#include "platform/apple/Displays.h"
#include "platform/apple/Exception.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/InfoPlist.h"
#include "platform/apple/Keyboard.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/SystemVersion.h"

namespace
{
// The status bar's plist settings, read once and kept until ResetStatusBarSettings makes the next
// query read them again.
struct StatusBarSettings
{
    bool read = false;
    bool hidden = true;
    int style = 0;
};
StatusBarSettings s_StatusBar;

const StatusBarSettings& ReadStatusBarSettings()
{
    if (s_StatusBar.read)
        return s_StatusBar;
    s_StatusBar.read = true;
    const apple::PlistDictionary& plist = apple::GetInfoPlist();
    auto hidden = plist.find("UIStatusBarHidden");
    if (hidden == plist.end())
        s_StatusBar.hidden = true;
    else if (hidden->second.kind == apple::PlistValue::Kind::Boolean)
        s_StatusBar.hidden = hidden->second.boolean;
    else
    {
        // A value that is not a boolean is compared exactly: "YES" hides the bar, while "yes" or
        // "True" shows it. A missing key, handled above, hides it.
        const std::string& text = hidden->second.text;
        s_StatusBar.hidden = text == "true" || text == "1" || text == "YES";
    }
    const std::string style = apple::GetInfoPlistString("UIStatusBarStyle");
    s_StatusBar.style = style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
    return s_StatusBar;
}

// The cast is unchecked, so the process's screen manager has to be a ScreenManagerIPhone. A null
// manager stays null, and every caller here tests for it.
ScreenManagerIPhone* ShellScreen()
{
    return static_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
}

// 1 to 4 ask for one fixed orientation and 5 for autorotation; 0 is the answer without a screen
// manager. SupportedOrientationMask and CreateRootViewController treat 0 like 1.
int RequestedOrientation()
{
    const ScreenManagerIPhone* screen = ShellScreen();
    return screen != nullptr ? screen->GetShellRequestedOrientation() : 0;
}

void PostWithObject(const char* name, const void* object)
{
    apple::Notification notification;
    notification.name = name;
    notification.object = object;
    apple::NotificationCenterPost(notification);
}

// The single owner of the view and the root controller. Controllers get plain pointers to the
// view, so none of them may use it once it has been released.
struct ViewHierarchy
{
    std::unique_ptr<OrmelView> view;
    // A maker's view that is not an OrmelView, kept until the connection refuses it.
    std::unique_ptr<apple::UIView> refusedView;
    OrmelViewMaker maker;
    std::unique_ptr<apple::UIViewController> rootController;
    // Set once CheckOrientationRequest has installed a root for request 5, so that repeated checks
    // don't replace the controller each time.
    bool autorotatingRootInstalled = false;
};
ViewHierarchy s_Views;

// Gives the controller a non-owning pointer to the current view. Its view member is set later,
// when CreateViewHierarchy or TransitionToViewController makes it the root.
std::unique_ptr<apple::UIViewController> ControllerWithView(std::unique_ptr<OrmelViewControllerBase> controller)
{
    controller->AssignOrmelView(s_Views.view.get());
    return controller;
}

std::unique_ptr<apple::UIViewController> CreateAutorotatingOrmelViewController()
{
    return ControllerWithView(std::make_unique<OrmelDefaultViewController>());
}

std::unique_ptr<apple::UIViewController> CreateOrmelViewControllerForOrientation(int orientation)
{
    // Controllers for a single orientation are used only from system version 8; below it
    // CreateRootViewController has already chosen the autorotating one.
    if (!apple::GetOSVersionFlags().atLeast80)
        return nullptr;
    switch (orientation)
    {
    case 1:
        return ControllerWithView(std::make_unique<OrmelPortraitOnlyViewController>());
    case 2:
        return ControllerWithView(std::make_unique<OrmelPortraitUpsideDownOnlyViewController>());
    case 3:
        return ControllerWithView(std::make_unique<OrmelLandscapeLeftOnlyViewController>());
    case 4:
        return ControllerWithView(std::make_unique<OrmelLandscapeRightOnlyViewController>());
    default:
        apple::HandleAssertionFailure("-[OrmelAppController(ViewHandling) createOrmelViewControllerForOrientation:]",
                                      "Classes/UI/OrmelAppController+ViewHandling", 53,
                                      "bad ScreenOrientation provided");
        return nullptr;
    }
}

// The order matters. WillRotateTo stores the orientation first, so the layout run by the
// transition reports the new size together with it. DidRotate comes last because that layout
// decides whether the surface has to be made again.
void OnForcedOrientation(int orientation, bool engineRunning)
{
    if (OrmelView* view = s_Views.view.get())
        view->WillRotateTo(orientation);
    TransitionToViewController(CreateRootViewController());
    if (OrmelView* view = s_Views.view.get())
        view->DidRotate(engineRunning);
}
// What the on-screen keyboard needs of the shell.
class ShellKeyboardHost : public apple::KeyboardHost
{
public:
    const apple::UIView* MainView() const override { return GetMainView(); }
    float DeviceDPI() const override { return (float)ios::GetDeviceDPI(); }
    double StatusBarHeight() const override { return apple::IsStatusBarHidden() ? 0.0 : 20.0; }
    // The leading :: selects the free function; without it the call would find this method again
    // and recurse without end.
    void SetViewTouchProcessing(const apple::UIView* view, int mode) override { ::SetViewTouchProcessing(view, mode); }
};
ShellKeyboardHost s_KeyboardHost;
} // namespace

// Pairs an orientation with its autorotation bit: 3 gives {3, 4} and 4 gives {4, 8}. Anything
// outside 1 to 4 falls back to {1, 1}.
EngineOrientation ConvertToEngineOrientation(int interfaceOrientation)
{
    static const int kBits[] = {1, 2, 4, 8};
    if (interfaceOrientation >= 1 && interfaceOrientation <= 4)
        return {interfaceOrientation, kBits[interfaceOrientation - 1]};
    return {1, 1};
}

// Both sides number the orientations alike, so only the range is checked: 3 stays 3, while 0 or 5
// becomes 1.
int ConvertToInterfaceOrientation(int engineOrientation)
{
    return engineOrientation >= 1 && engineOrientation <= 4 ? engineOrientation : 1;
}

// Two bit numberings meet here. The screen manager is asked with bits 1, 2, 4 and 8, but the
// answer has bit number n set for orientation n. With 3 and 4 allowed, bits 4 and 8 are tested and
// the mask is 8 + 16 = 24. When autorotation is requested and nothing is allowed, the mask is 0.
int SupportedOrientationMask()
{
    const int requested = RequestedOrientation();
    if (requested == 5)
    {
        const ScreenManagerIPhone* screen = ShellScreen();
        int mask = 0;
        for (int orientation = 1; orientation <= 4; ++orientation)
        {
            const int bit = ConvertToEngineOrientation(orientation).autorotationBit;
            if (screen != nullptr && screen->IsAutorotationAllowed(bit))
                mask |= 1 << orientation;
        }
        return mask;
    }
    if (requested >= 1 && requested <= 4)
        return 1 << requested;
    return 1 << 1;
}

// Under a fixed request only that orientation is accepted. A request of 0 refuses all, since the
// converted value is at least 1; an argument out of range is judged as 1.
bool ShouldAutorotateTo(int interfaceOrientation)
{
    const EngineOrientation engine = ConvertToEngineOrientation(interfaceOrientation);
    const int requested = RequestedOrientation();
    if (requested == 5)
    {
        const ScreenManagerIPhone* screen = ShellScreen();
        return screen != nullptr && screen->IsAutorotationAllowed(engine.autorotationBit);
    }
    return requested == engine.orientation;
}

bool StatusBarHiddenSetting()
{
    return ReadStatusBarSettings().hidden;
}

int StatusBarStyleSetting()
{
    return ReadStatusBarSettings().style;
}

void ResetStatusBarSettings()
{
    s_StatusBar = StatusBarSettings();
}

// Attaches the answers to a class by name at run time. OrmelDefaultViewController finds them again
// through AddedMethodAnswer, so the selectors here and there have to match.
void AddAutorotationMethods(const char* className)
{
    apple::ClassAddMethod(className, "supportedInterfaceOrientations", "I8@0:4",
                          [](const apple::UIViewController&) { return SupportedOrientationMask(); });
    apple::ClassAddMethod(className, "shouldAutorotate", "c8@0:4", [](const apple::UIViewController&) { return 1; });
    // Systems before version 6 ask about one orientation at a time instead of reading a mask, so
    // the older selector is added only for them.
    if (!apple::GetOSVersionFlags().atLeast60)
        apple::ClassAddMethod(className, "shouldAutorotateToInterfaceOrientation:", "c12@0:4i8",
                              [](const apple::UIViewController& controller) {
                                  // The callable receives only the controller, so the orientation
                                  // in question comes from its interfaceOrientation.
                                  return ShouldAutorotateTo(controller.interfaceOrientation) ? 1 : 0;
                              });
}

void AddStatusBarMethods(const char* className)
{
    apple::ClassAddMethod(className, "prefersStatusBarHidden", "c8@0:4",
                          [](const apple::UIViewController&) { return StatusBarHiddenSetting() ? 1 : 0; });
    apple::ClassAddMethod(className, "preferredStatusBarStyle", "i8@0:4",
                          [](const apple::UIViewController&) { return StatusBarStyleSetting(); });
}

// ---- OrmelView ----------------------------------------------------------------------------------

OrmelView::OrmelView(double width, double height, double scale)
{
    this->width = width;
    this->height = height;
    multipleTouchEnabled = true;
    exclusiveTouch = true;
    // Has to be set before OnUpdateSurfaceSize, which multiplies the points by it.
    contentScaleFactor = scale;
    OnUpdateSurfaceSize(width, height);
}

void OrmelView::LayoutSubviews()
{
    // The comparison comes before OnUpdateSurfaceSize overwrites the remembered size. It only
    // raises the flag; DidRotate or RecreateGLESSurfaceIfNeeded makes the new surface.
    if (m_SurfaceWidth != width || m_SurfaceHeight != height)
        m_RecreateView = true;
    OnUpdateSurfaceSize(width, height);
}

void OrmelView::OnUpdateSurfaceSize(double surfaceWidth, double surfaceHeight)
{
    m_SurfaceWidth = surfaceWidth;
    m_SurfaceHeight = surfaceHeight;
    // The product is rounded to float before it is truncated, which absorbs small errors from
    // sizes that were divided by the scale: 749.99999999 becomes 750, where a direct cast would
    // give 749.
    m_PixelWidth = (unsigned)(float)(contentScaleFactor * surfaceWidth);
    m_PixelHeight = (unsigned)(float)(contentScaleFactor * surfaceHeight);
    if (ScreenManagerIPhone* screen = ShellScreen())
        screen->ReportViewSurfaceSize((int)m_PixelWidth, (int)m_PixelHeight,
                                      ConvertToEngineOrientation(m_CurOrientation).orientation);
}

// Opens the keyboard's reorientation, which DidRotate closes, so each call needs a DidRotate after
// it. The stored orientation goes to the screen manager with the next OnUpdateSurfaceSize.
void OrmelView::WillRotateTo(int orientation)
{
    apple::KeyboardDelegate::StartReorientation();
    m_CurOrientation = orientation;
    CallRenderDelegateOrientationChange(orientation);
    PostWithObject("kOrmelViewWillRotate", this);
}

void OrmelView::DidRotate(bool engineRunning)
{
    // A half turn keeps width and height, so layout raises no flag and the surface stays. When the
    // size did change, the surface is replaced and a frame rendered before observers hear of the
    // rotation.
    if (m_RecreateView)
    {
        RecreateGLESSurface(engineRunning);
        RenderFrameNow(engineRunning);
    }
    PostWithObject("kOrmelViewDidRotate", this);
    apple::KeyboardDelegate::FinishReorientation();
}

// Keeps the surface only if its formats, sizes and sample count all match what is wanted now. A
// missing surface or screen manager, or a raised m_RecreateView, skips the comparison and goes
// straight to making it again.
void OrmelView::RecreateGLESSurfaceIfNeeded(bool engineRunning)
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    DisplayConnection* main = manager != nullptr ? manager->MainDisplay() : nullptr;
    const OrmelDisplaySurfaceBase* surface = main != nullptr ? main->GetSurface() : nullptr;
    const ScreenManagerIPhone* screen = ShellScreen();
    if (surface != nullptr && screen != nullptr && !m_RecreateView)
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        // Without player settings, 32-bit colour and 24-bit depth are assumed.
        const bool color32 = settings != nullptr ? settings->use32BitDisplayBuffer : true;
        const bool depth24 = settings != nullptr ? settings->use24BitDepthBuffer : true;
        int targetWidth = 0, targetHeight = 0, viewWidth = 0, viewHeight = 0;
        screen->GetTargetSurfaceSize(targetWidth, targetHeight);
        screen->GetViewSurfaceSize(viewWidth, viewHeight);
        // The render size is held against the target and the system size against the view. With a
        // 1280 x 720 target in a 1920 x 1080 view, a change of either pair alone forces a new
        // surface. The sample count matters only where multisampling is available.
        const bool same = (surface->color32Bit != 0) == color32 && (surface->depth24Bit != 0) == depth24 &&
                          surface->renderWidth == (uint32_t)targetWidth &&
                          surface->renderHeight == (uint32_t)targetHeight &&
                          surface->systemWidth == (uint32_t)viewWidth &&
                          surface->systemHeight == (uint32_t)viewHeight &&
                          (!GetGLESSurfaceCapabilities().msaaAvailable ||
                           surface->sampleCount == GetSurfaceSampleCount());
        if (same)
            return;
    }
    RecreateGLESSurface(engineRunning);
}

void OrmelView::RecreateGLESSurface(bool engineRunning)
{
    // Before graphics are initialised no surface is made, and only the flag is cleared.
    if (IsGfxInited())
        RecreateMainDisplaySurface(engineRunning);
    m_RecreateView = false;
}

// ---- View controllers --------------------------------------------------------------------------

OrmelViewControllerBase::OrmelViewControllerBase()
{
    AddStatusBarMethods("OrmelViewControllerBase");
}

// -1 means that no such method was added under this class's name, which leaves 0 free as a real
// answer: an empty mask, or a no.
int OrmelViewControllerBase::AddedMethodAnswer(const char* selector) const
{
    const apple::RuntimeMethod* method = apple::ClassGetMethod(ClassName(), selector);
    return method != nullptr ? method->implementation(*this) : -1;
}

void OrmelViewControllerBase::WillRotateToInterfaceOrientation(int interfaceOrientation)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Animations run during the turn only if the settings leave autorotation to the system;
    // DidRotateFromInterfaceOrientation switches them on again in either case.
    apple::SetViewAnimationsEnabled(settings != nullptr && settings->useOSAutorotation);
    if (m_OrmelView != nullptr)
        m_OrmelView->WillRotateTo(ConvertToEngineOrientation(interfaceOrientation).orientation);
    // UpdateOrientationFromController later reads the orientation from this field.
    this->interfaceOrientation = interfaceOrientation;
}

void OrmelViewControllerBase::DidRotateFromInterfaceOrientation(bool engineRunning)
{
    // Layout has to precede DidRotate, which looks at the flag that a changed size raises. The
    // view is null for a controller that TransitionToViewController has replaced.
    if (view != nullptr)
        view->LayoutSubviews();
    if (m_OrmelView != nullptr)
        m_OrmelView->DidRotate(engineRunning);
    apple::SetViewAnimationsEnabled(true);
}

void OrmelViewControllerBase::ViewWillAppear()
{
    // The object sent is the current root controller, even if another instance is the one
    // appearing. The three methods below do the same.
    PostWithObject("kOrmelMainViewWillAppear", GetRootViewController());
}

void OrmelViewControllerBase::ViewDidAppear()
{
    PostWithObject("kOrmelMainViewDidAppear", GetRootViewController());
}

void OrmelViewControllerBase::ViewWillDisappear()
{
    PostWithObject("kOrmelMainViewWillDisappear", GetRootViewController());
}

void OrmelViewControllerBase::ViewDidDisappear()
{
    PostWithObject("kOrmelMainViewDidDisappear", GetRootViewController());
}

int OrmelDefaultViewController::SupportedInterfaceOrientations() const
{
    const int answer = AddedMethodAnswer("supportedInterfaceOrientations");
    return answer >= 0 ? answer : OrmelViewControllerBase::SupportedInterfaceOrientations();
}

bool OrmelDefaultViewController::ShouldAutorotate() const
{
    const int answer = AddedMethodAnswer("shouldAutorotate");
    return answer >= 0 ? answer != 0 : OrmelViewControllerBase::ShouldAutorotate();
}

// ---- View handling ------------------------------------------------------------------------------

void SetOrmelViewMaker(OrmelViewMaker maker)
{
    s_Views.maker = std::move(maker);
}

// Returns a pointer the hierarchy keeps owning, or null when the maker gives no view. A made view
// of another class is returned too but held in refusedView, so GetMainView stays null for it.
apple::UIView* InitOrmelView()
{
    // A view the hierarchy's controllers show stays: a display manager made again takes it.
    if (s_Views.view != nullptr && s_Views.rootController != nullptr)
        return s_Views.view.get();
    ReleaseOrmelView();
    // The view's points at the screen's native scale, so that its pixels are the screen's.
    const apple::MainScreenInfo& info = apple::GetMainScreenInfo();
    const double scale = info.nativeScale > 0.0 ? info.nativeScale : info.scale > 0.0 ? info.scale : 1.0;
    apple::UIView* view = nullptr;
    if (s_Views.maker)
    {
        std::unique_ptr<apple::UIView> made = s_Views.maker();
        if (made == nullptr)
            return nullptr;
        if (auto* ormel = dynamic_cast<OrmelView*>(made.get()))
        {
            // Ownership moves from the base-class pointer to the typed one. Without the release
            // both would delete the same view.
            made.release();
            s_Views.view.reset(ormel);
        }
        else
            s_Views.refusedView = std::move(made);
        view = s_Views.view != nullptr ? static_cast<apple::UIView*>(s_Views.view.get()) : s_Views.refusedView.get();
    }
    else
    {
        int width = 0, height = 0;
        const apple::Screen* main = apple::GetBuiltInScreen();
        width = main->width;
        height = main->height;
        // When the screen reports no size, the headless surface size stands in, so the view isn't
        // created empty.
        if (width <= 0 || height <= 0)
            apple::GetHeadlessGLESSurfaceSize(width, height);
        // The size is turned from pixels into points: 1920 x 1080 at scale 2 makes a 960 x 540
        // view, whose surface size comes out as 1920 x 1080 again.
        s_Views.view = std::make_unique<OrmelView>(width / scale, height / scale, scale);
        view = s_Views.view.get();
    }
    view->contentScaleFactor = scale;
    view->autoresizingMask = 18;
    return view;
}

void ReleaseOrmelView()
{
    s_Views.view.reset();
    s_Views.refusedView.reset();
}

void CreateMainDisplayView()
{
    // An existing display manager is reused, as is an existing keyboard below, so a repeated call
    // creates neither twice.
    if (DisplayManager::InstancePtr() == nullptr)
        DisplayManager::Initialize();
    if (DisplayConnection* main = DisplayManager::Instance().MainDisplay())
        main->CreateView(true, false);
    // The keyboard is made over the shell's main view.
    apple::SetKeyboardHost(&s_KeyboardHost);
    if (apple::KeyboardDelegate::Existing() == nullptr)
        apple::KeyboardDelegate::Initialize();
}

void CreateViewHierarchy()
{
    // OrmelDefaultViewController answers orientation queries from these added methods and falls
    // back to its base class without them.
    AddAutorotationMethods("OrmelDefaultViewController");
    AddStatusBarMethods("OrmelDefaultViewController");
    DisplayManager* displays = DisplayManager::InstancePtr();
    DisplayConnection* main = displays != nullptr ? displays->MainDisplay() : nullptr;
    const bool window = main != nullptr && main->GetWindow() != nullptr;
    ORMEL_PLATFORM_ASSERT(s_Views.view != nullptr, "-[OrmelAppController(ViewHandling) createViewHierarchy]",
                          "Classes/UI/OrmelAppController+ViewHandling", 68, "_ormelView should be inited at this point");
    ORMEL_PLATFORM_ASSERT(window, "-[OrmelAppController(ViewHandling) createViewHierarchy]",
                          "Classes/UI/OrmelAppController+ViewHandling", 69, "_window should be inited at this point");
    // The same conditions are tested again in case the assertions return. Past this point main is
    // not null, because a window was found through it.
    if (s_Views.view == nullptr || !window)
        return;
    s_Views.rootController = CreateRootViewController();
    ORMEL_PLATFORM_ASSERT(s_Views.rootController != nullptr, "-[OrmelAppController(ViewHandling) createViewHierarchy]",
                          "Classes/UI/OrmelAppController+ViewHandling", 73,
                          "createViewHierarchyImpl must assign _rootController");
    if (s_Views.rootController != nullptr)
    {
        s_Views.rootController->wantsFullScreenLayout = true;
        s_Views.rootController->view = s_Views.view.get();
    }
    // The next check that finds request 5 therefore installs a root again, even if the one just
    // made autorotates.
    s_Views.autorotatingRootInstalled = false;
    // The window becomes key and visible.
    main->ShouldShowWindow(true);
    // The splash screen and its indicator stay until the game's view shows.
    apple::SetViewAnimationsEnabled(false);
    ShowSplashScreen();
    ShowActivityIndicator(LoadingActivityIndicatorStyleSetting());
}

void ReleaseViewHierarchy()
{
    HideActivityIndicator();
    HideSplashScreen();
    apple::KeyboardDelegate::Destroy();
    apple::SetKeyboardHost(nullptr);
    // The display has to drop its pointer before s_Views frees the view. The comparison leaves the
    // display alone when it holds a different view.
    if (DisplayManager* displays = DisplayManager::InstancePtr())
        if (DisplayConnection* main = displays->MainDisplay())
            if (main->GetView() != nullptr && main->GetView() == static_cast<apple::UIView*>(s_Views.view.get()))
                main->ForgetView();
    // The maker is carried over the reset, so the next InitOrmelView still builds its view with
    // it.
    OrmelViewMaker maker = std::move(s_Views.maker);
    s_Views = ViewHierarchy();
    s_Views.maker = std::move(maker);
}

void ShowGameViewHierarchy()
{
    HideActivityIndicator();
    HideSplashScreen();
    // The engine does not run yet: neither step renders.
    if (s_Views.rootController != nullptr)
        UpdateOrientationFromController(*s_Views.rootController, false);
    // Runs after the orientation step, whose layout settles the view's size, and makes the surface
    // whether or not that size changed.
    if (s_Views.view != nullptr)
        s_Views.view->RecreateGLESSurface(false);
    apple::SetViewAnimationsEnabled(true);
}

OrmelView* GetMainView()
{
    return s_Views.view.get();
}

apple::UIViewController* GetRootViewController()
{
    return s_Views.rootController.get();
}

// Request 3 gives the landscape-left controller and 5 the autorotating one. An unusable request
// such as 0 gives the controller for 1. Before system version 8 the result is the autorotating one
// for any request.
std::unique_ptr<apple::UIViewController> CreateRootViewController()
{
    const int requested = RequestedOrientation();
    if (!apple::GetOSVersionFlags().atLeast80 || requested == 5)
        return CreateAutorotatingOrmelViewController();
    return CreateOrmelViewControllerForOrientation(requested >= 1 && requested <= 4 ? requested : 1);
}

// Null leaves the present root in place. Otherwise the old root is detached from the view and then
// destroyed by the assignment, so references to it are invalid after this call.
void TransitionToViewController(std::unique_ptr<apple::UIViewController> controller)
{
    if (controller == nullptr)
        return;
    if (s_Views.rootController != nullptr)
        s_Views.rootController->view = nullptr;
    controller->view = s_Views.view.get();
    s_Views.rootController = std::move(controller);
    // The layout here notices a size changed by the new root, before OnForcedOrientation goes on
    // to DidRotate.
    if (s_Views.view != nullptr)
        s_Views.view->LayoutSubviews();
}

void OrientOrmel(int orientation, bool engineRunning)
{
    // Rendering is finished first because DidRotate may replace the surface being drawn to.
    if (engineRunning)
        ShellFinishRendering();
    apple::CATransactionBegin();
    OnForcedOrientation(orientation, engineRunning);
    apple::SetStatusBarOrientation(ConvertToInterfaceOrientation(orientation));
    apple::CATransactionCommit();
    apple::CATransactionBegin();
    apple::CATransactionCommit();
}

void UpdateOrientationFromController(apple::UIViewController& controller, bool engineRunning)
{
    // The orientation is copied before OrientOrmel runs, since the controller is usually the root,
    // which the transition destroys. It must not be touched after that call.
    const int orientation = ConvertToEngineOrientation(controller.interfaceOrientation).orientation;
    // This reaches the render delegate even when there is no main view; with one, WillRotateTo
    // tells it again.
    CallRenderDelegateOrientationChange(orientation);
    OrientOrmel(orientation, engineRunning);
}

// Acts on a difference, so it can be called repeatedly. With request 3 and a view at 1 it turns
// the view, and once the view reports 3 it does nothing more. Request 5 swaps in an autorotating
// root once and doesn't turn the view itself.
void CheckOrientationRequest(bool engineRunning)
{
    if (s_Views.view == nullptr)
        return;
    const int requested = RequestedOrientation();
    if (requested == 5)
    {
        if (!s_Views.autorotatingRootInstalled)
            TransitionToViewController(CreateRootViewController());
        s_Views.autorotatingRootInstalled = true;
        return;
    }
    if (requested >= 1 && requested <= 4 && requested != s_Views.view->ContentOrientation())
        OrientOrmel(requested, engineRunning);
    // Leaving autorotation clears the flag, so a later return to request 5 installs a fresh root.
    s_Views.autorotatingRootInstalled = false;
}
