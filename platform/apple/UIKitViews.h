#pragma once
// What the shell's views and view controllers stand on: a view's bounds in points and its
// content scale, the view controllers' orientation answers, the application's status bar
// (orientation, hidden, style), view animations on or off, animation transactions, and methods
// added to a class at run time (a per-class table where the first addition of a selector wins,
// as the platform leaves a method the class already has alone). Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace apple
{
struct UIGestureRecognizer;
// Interface orientations: 1 portrait, 2 upside down, 3 landscape right, 4 landscape left;
// mask bit (1 << orientation).
enum UIInterfaceOrientation
{
    UIInterfaceOrientationUnknown = 0,
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4
};

struct UIView
{
    virtual ~UIView() = default;
    // Bounds in points.
    double width = 0.0;
    double height = 0.0;
    double contentScaleFactor = 1.0;
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    int autoresizingMask = 0;
    // Lays the view out after a change of bounds.
    virtual void LayoutSubviews() {}
    // The view hierarchy: views added last lie on top; a view is not owned by its superview.
    UIView* superview = nullptr;
    std::vector<UIView*> subviews;
    void AddSubview(UIView* view);
    void RemoveFromSuperview();
    // Background colour (r, g, b, a); a clear view has alpha 0.
    float backgroundColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers;
    // Touches the view is handed (a tap begins and ends on it).
    virtual void TouchesBegan() {}
    virtual void TouchesEnded() {}
};

// A recognizer attached to a view, by its class name ("UIPinchGestureRecognizer", ...).
struct UIGestureRecognizer
{
    explicit UIGestureRecognizer(std::string name) : className(std::move(name)) {}
    std::string className;
    bool enabled = true;
};

// The application's windows, in order (the platform makes the first with the application); a
// tap on the screen goes to the topmost view of the first window, the window itself when it
// has none.
std::vector<UIView*> GetApplicationWindows();
void TapApplicationWindow();

class UIViewController
{
public:
    virtual ~UIViewController() = default;
    // The mask of interface orientations (bits 1 << orientation) the controller allows: all
    // but upside down unless a subclass says otherwise.
    virtual int SupportedInterfaceOrientations() const { return 2 | 8 | 16; }
    virtual bool ShouldAutorotate() const { return true; }
    virtual const char* ClassName() const { return "UIViewController"; }
    UIView* view = nullptr;
    // The orientation the controller shows its view in.
    int interfaceOrientation = UIInterfaceOrientationPortrait;
    bool wantsFullScreenLayout = false;
    // The controller presented over this one (not owned) and the one presenting this one.
    UIViewController* presentedViewController = nullptr;
    UIViewController* presentingViewController = nullptr;
    // Presenting shows the controller over this one (its ViewDidAppear); dismissing takes the
    // presented one away (its ViewDidDisappear).
    void PresentViewController(UIViewController* controller, bool animated);
    void DismissViewController(bool animated);
    virtual void ViewDidAppear(bool) {}
    virtual void ViewDidDisappear(bool) {}
};

// The main screen and the device as the views see them: bounds in points, scale and native
// scale, and the interface idiom (0 phone, 1 tablet) of a device that answers it. Tests set
// them; by default a phone of 320 x 480 points at scale 1.
struct MainScreenInfo
{
    double width = 320.0;
    double height = 480.0;
    double scale = 1.0;
    double nativeScale = 1.0;
    bool answersIdiom = true;
    int idiom = 0;
};
void SetMainScreenInfo(const MainScreenInfo& info);
const MainScreenInfo& GetMainScreenInfo();

// View animations (UIView setAnimationsEnabled:).
void SetViewAnimationsEnabled(bool enabled);
bool AreViewAnimationsEnabled();

// The status bar's orientation (an interface orientation), portrait at start.
void SetStatusBarOrientation(int orientation);
int GetStatusBarOrientation();
// Shown at start.
void SetStatusBarHidden(bool hidden);
bool IsStatusBarHidden();

// The device's orientation notifications (UIDevice begin/endGeneratingDeviceOrientation-
// Notifications): off at start; begun and ended calls nest, as the platform counts them.
void BeginGeneratingDeviceOrientationNotifications();
void EndGeneratingDeviceOrientationNotifications();
bool IsGeneratingDeviceOrientationNotifications();

// Animation transactions: begin and commit nest; commits counts the outermost ones done.
void CATransactionBegin();
void CATransactionCommit();
int GetCATransactionCommits();

// Methods a class gets at run time, by selector: the first addition of a selector stays.
struct RuntimeMethod
{
    std::string types;
    std::function<int(const UIViewController&)> implementation;
};
// True when added; false when the class had the selector already.
bool ClassAddMethod(const std::string& className, const std::string& selector, const std::string& types,
                    std::function<int(const UIViewController&)> implementation);
const RuntimeMethod* ClassGetMethod(const std::string& className, const std::string& selector);
// Every class's added methods go (tests start afresh).
void ClassResetAddedMethods();
} // namespace apple
