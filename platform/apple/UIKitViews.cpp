#include "platform/apple/UIKitViews.h"

#include <algorithm>

namespace apple
{
namespace
{
struct ViewServices
{
    MainScreenInfo mainScreen;
    bool animationsEnabled = true;
    int statusBarOrientation = UIInterfaceOrientationPortrait;
    int transactionDepth = 0;
    int transactionCommits = 0;
    std::map<std::string, std::map<std::string, RuntimeMethod>> addedMethods;
};
ViewServices& Services()
{
    static ViewServices services;
    return services;
}
} // namespace

void SetMainScreenInfo(const MainScreenInfo& info)
{
    Services().mainScreen = info;
}

const MainScreenInfo& GetMainScreenInfo()
{
    return Services().mainScreen;
}

void SetViewAnimationsEnabled(bool enabled)
{
    Services().animationsEnabled = enabled;
}

bool AreViewAnimationsEnabled()
{
    return Services().animationsEnabled;
}

void SetStatusBarOrientation(int orientation)
{
    Services().statusBarOrientation = orientation;
}

int GetStatusBarOrientation()
{
    return Services().statusBarOrientation;
}

void CATransactionBegin()
{
    ++Services().transactionDepth;
}

void CATransactionCommit()
{
    ViewServices& services = Services();
    if (services.transactionDepth == 0)
        return;
    if (--services.transactionDepth == 0)
        ++services.transactionCommits;
}

int GetCATransactionCommits()
{
    return Services().transactionCommits;
}

bool ClassAddMethod(const std::string& className, const std::string& selector, const std::string& types,
                    std::function<int(const UIViewController&)> implementation)
{
    std::map<std::string, RuntimeMethod>& methods = Services().addedMethods[className];
    return methods.emplace(selector, RuntimeMethod{types, std::move(implementation)}).second;
}

const RuntimeMethod* ClassGetMethod(const std::string& className, const std::string& selector)
{
    auto found = Services().addedMethods.find(className);
    if (found == Services().addedMethods.end())
        return nullptr;
    auto method = found->second.find(selector);
    return method != found->second.end() ? &method->second : nullptr;
}

void ClassResetAddedMethods()
{
    Services().addedMethods.clear();
}

namespace
{
bool s_StatusBarHidden = false;
} // namespace

void SetStatusBarHidden(bool hidden)
{
    s_StatusBarHidden = hidden;
}

bool IsStatusBarHidden()
{
    return s_StatusBarHidden;
}

namespace
{
int s_OrientationNotificationRequests = 0;
} // namespace

void BeginGeneratingDeviceOrientationNotifications()
{
    ++s_OrientationNotificationRequests;
}

void EndGeneratingDeviceOrientationNotifications()
{
    if (s_OrientationNotificationRequests > 0)
        --s_OrientationNotificationRequests;
}

bool IsGeneratingDeviceOrientationNotifications()
{
    return s_OrientationNotificationRequests > 0;
}

void UIView::AddSubview(UIView* view)
{
    if (view == nullptr || view == this)
        return;
    view->RemoveFromSuperview();
    view->superview = this;
    subviews.push_back(view);
}

void UIView::RemoveFromSuperview()
{
    if (superview == nullptr)
        return;
    std::vector<UIView*>& siblings = superview->subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    superview = nullptr;
}

namespace
{
UIView& FirstApplicationWindow()
{
    static UIView window;
    return window;
}
} // namespace

std::vector<UIView*> GetApplicationWindows()
{
    return {&FirstApplicationWindow()};
}

void TapApplicationWindow()
{
    UIView& window = FirstApplicationWindow();
    UIView* target = window.subviews.empty() ? &window : window.subviews.back();
    target->TouchesBegan();
    target->TouchesEnded();
}

void UIViewController::PresentViewController(UIViewController* controller, bool animated)
{
    if (controller == nullptr || presentedViewController != nullptr)
        return;
    presentedViewController = controller;
    controller->presentingViewController = this;
    controller->ViewDidAppear(animated);
}

void UIViewController::DismissViewController(bool animated)
{
    UIViewController* presented = presentedViewController;
    if (presented == nullptr)
        return;
    presentedViewController = nullptr;
    presented->presentingViewController = nullptr;
    presented->ViewDidDisappear(animated);
}
} // namespace apple
