#pragma once
// The game's main view and its view controllers, and the orientation rules between the
// engine's orientations (1 portrait, 2 upside down, 3 landscape left, 4 landscape right, 5
// auto-rotation as a request) and the platform's interface orientations (the same numbers for
// 1 to 4; mask bit 1 << orientation; the engine's auto-rotation bits 1, 2, 4, 8). Every tick
// carries out the scripts' orientation request: a fixed-orientation root controller on system
// 8.0 or later, else the autorotating one, which installs once for auto-rotation. The main view
// reports its pixel size to the screen manager and rebuilds the main display's surfaces when
// its bounds changed. Main thread only.

#include <functional>
#include <memory>

#include "platform/apple/UIKitViews.h"

struct EngineOrientation
{
    int orientation = 1;
    int autorotationBit = 1;
};
// 1 to 4 by the table; any other value (1, 1).
EngineOrientation ConvertToEngineOrientation(int interfaceOrientation);
// The same number for 1 to 4, else 1.
int ConvertToInterfaceOrientation(int engineOrientation);
// With auto-rotation requested, the mask bits of the allowed auto-rotation bits; with a
// requested orientation 1 to 4, its own bit; otherwise portrait's (2).
int SupportedOrientationMask();
bool ShouldAutorotateTo(int interfaceOrientation);
// The Info.plist's "UIStatusBarHidden" (true when absent) and "UIStatusBarStyle" (1 for
// "UIStatusBarStyleBlackOpaque" and "UIStatusBarStyleBlackTranslucent", else 0), read once;
// ResetStatusBarSettings reads them again at the next question.
bool StatusBarHiddenSetting();
int StatusBarStyleSetting();
void ResetStatusBarSettings();
// The methods a controller class gets at run time ("supportedInterfaceOrientations",
// "shouldAutorotate", before system 6.0 "shouldAutorotateToInterfaceOrientation:";
// "prefersStatusBarHidden", "preferredStatusBarStyle"); a class that has one keeps it.
void AddAutorotationMethods(const char* className);
void AddStatusBarMethods(const char* className);

class OrmelView : public apple::UIView
{
public:
    // Bounds in points at the content scale; the size is reported at once.
    OrmelView(double width, double height, double scale);
    // A bounds change marks the view for a surface rebuild, then reports the size.
    void LayoutSubviews() override;
    // Pixels = scale x points in single precision, truncated; reported to the screen manager
    // with the content orientation.
    void OnUpdateSurfaceSize(double width, double height);
    // The content turns: the render delegate hears of it and "kOrmelViewWillRotate" is posted.
    void WillRotateTo(int orientation);
    // A marked view rebuilds its surfaces and renders a frame at once (when the engine runs and
    // the player is not paused); then "kOrmelViewDidRotate" is posted.
    void DidRotate(bool engineRunning);
    int ContentOrientation() const { return m_CurOrientation; }
    bool IsMarkedForRebuild() const { return m_RecreateView; }
    // The main display's record against the settings; a rebuild when they differ or the view
    // is marked.
    void RecreateGLESSurfaceIfNeeded(bool engineRunning);
    // Only once the graphics exist; the mark is cleared in every case.
    void RecreateGLESSurface(bool engineRunning);
    unsigned GetPixelWidth() const { return m_PixelWidth; }
    unsigned GetPixelHeight() const { return m_PixelHeight; }

private:
    double m_SurfaceWidth = 0.0;
    double m_SurfaceHeight = 0.0;
    int m_CurOrientation = 1;
    bool m_RecreateView = false;
    unsigned m_PixelWidth = 0;
    unsigned m_PixelHeight = 0;
};

class OrmelViewControllerBase : public apple::UIViewController
{
public:
    OrmelViewControllerBase();
    const char* ClassName() const override { return "OrmelViewControllerBase"; }
    void AssignOrmelView(OrmelView* view) { m_OrmelView = view; }
    OrmelView* GetOrmelView() const { return m_OrmelView; }
    void WillRotateToInterfaceOrientation(int interfaceOrientation);
    void DidRotateFromInterfaceOrientation(bool engineRunning);
    // Each posts its "kOrmelMainView..." notification with the root controller as object. The
    // view's own callbacks of the same names stay callable beside them.
    using apple::UIViewController::ViewDidAppear;
    using apple::UIViewController::ViewDidDisappear;
    void ViewWillAppear();
    void ViewDidAppear();
    void ViewWillDisappear();
    void ViewDidDisappear();

protected:
    // A method the class got at run time, else none (-1).
    int AddedMethodAnswer(const char* selector) const;

private:
    OrmelView* m_OrmelView = nullptr;
};

// Autorotating: its orientation answers are the methods added at run time.
class OrmelDefaultViewController : public OrmelViewControllerBase
{
public:
    const char* ClassName() const override { return "OrmelDefaultViewController"; }
    int SupportedInterfaceOrientations() const override;
    bool ShouldAutorotate() const override;
};

// Fixed to one orientation each: masks 2, 4, 8, 16.
template <int kMask>
class OrmelFixedOrientationViewController : public OrmelViewControllerBase
{
public:
    int SupportedInterfaceOrientations() const override { return kMask; }
};
class OrmelPortraitOnlyViewController : public OrmelFixedOrientationViewController<2>
{
public:
    const char* ClassName() const override { return "OrmelPortraitOnlyViewController"; }
};
class OrmelPortraitUpsideDownOnlyViewController : public OrmelFixedOrientationViewController<4>
{
public:
    const char* ClassName() const override { return "OrmelPortraitUpsideDownOnlyViewController"; }
};
class OrmelLandscapeLeftOnlyViewController : public OrmelFixedOrientationViewController<8>
{
public:
    const char* ClassName() const override { return "OrmelLandscapeLeftOnlyViewController"; }
};
class OrmelLandscapeRightOnlyViewController : public OrmelFixedOrientationViewController<16>
{
public:
    const char* ClassName() const override { return "OrmelLandscapeRightOnlyViewController"; }
};

// ---- The controller's view handling -------------------------------------------------------------
// The main view, asked for by the main display connection when it makes its view (launching,
// before the view hierarchy): the maker's view, by default an OrmelView over the main screen's
// pixels at the screen's native scale; content scale that scale, autoresizing mask 18. The
// connection refuses a view that is not an OrmelView and lets go of it (ReleaseOrmelView).
apple::UIView* InitOrmelView();
void ReleaseOrmelView();
// Where a test puts a view of another kind; null: the OrmelView.
using OrmelViewMaker = std::function<std::unique_ptr<apple::UIView>()>;
void SetOrmelViewMaker(OrmelViewMaker maker);
// The main view and the main display's window must exist ("_ormelView should be inited at this
// point", "_window should be inited at this point"; without them nothing is built); then the
// root controller over the main view, the splash screen with the Info.plist's loading indicator
// over it, view animations off.
void CreateViewHierarchy();
// Launching's steps before the hierarchy: the display manager, the main display's view made
// without showing it, and the on-screen keyboard's controller.
void CreateMainDisplayView();
void ReleaseViewHierarchy();
// The game's view in place of the splash screen and its indicator, oriented as its root
// controller and its surfaces rebuilt (the engine not running yet); view animations on again.
// The first frame follows once the engine runs (ShellRenderFirstFrame).
void ShowGameViewHierarchy();
OrmelView* GetMainView();
apple::UIViewController* GetRootViewController();
// Before 8.0 or with auto-rotation requested, the autorotating controller; otherwise the fixed
// one of the requested orientation (a request outside 1 to 4 counts as portrait).
std::unique_ptr<apple::UIViewController> CreateRootViewController();
void TransitionToViewController(std::unique_ptr<apple::UIViewController> controller);
// Every tick: the request against what is shown.
void CheckOrientationRequest(bool engineRunning);
void OrientOrmel(int orientation, bool engineRunning);
void UpdateOrientationFromController(apple::UIViewController& controller, bool engineRunning);
