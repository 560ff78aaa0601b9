#pragma once
// A web view and a button as an in-app page lays them on the key window. The web view records
// what it was asked to load; what a load comes to (finished, or failed with a description) is
// the loader's answer, which tests set: by default a page of http, https or file finishes and
// anything else fails "unsupported URL". Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/apple/UIKitViews.h"

namespace apple
{
struct UIFrameView : UIView
{
    double x = 0.0;
    double y = 0.0;
};

class UIWebView;
class UIWebViewDelegate
{
public:
    virtual ~UIWebViewDelegate() = default;
    virtual void WebViewDidStartLoad(UIWebView&) {}
    virtual void WebViewDidFinishLoad(UIWebView&) {}
    virtual void WebViewDidFailLoadWithError(UIWebView&, const std::string& localizedDescription) {}
};

class UIWebView : public UIFrameView
{
public:
    bool whiteBackground = false;
    bool scalesPageToFit = false;
    UIWebViewDelegate* delegate = nullptr;
    // The URL of the last request, the HTML of the last string loaded, and the description of
    // the last request's failure (empty when it loaded).
    std::string requestedURL;
    std::string loadedHTML;
    std::string failureDescription;
    bool htmlHasBaseURL = false;

    void LoadRequest(const std::string& url);
    void LoadHTMLString(const std::string& html, bool withBaseURL);
};
// Null: the default answers. The loader returns the failure's description, or nothing.
void SetWebViewLoader(std::function<std::optional<std::string>(const std::string& url)> loader);

struct UIButton : UIFrameView
{
    // 1: rounded rectangle.
    int buttonType = 0;
    std::string normalTitle;
    bool clearBackground = false;
    std::function<void()> action;
    int actionEvents = 0;
    // A touch of the events (64: up inside) sends the action.
    void SendActions(int events);
};

// The key window's subviews, in the order they were added.
void KeyWindowAddSubview(UIView* view);
void RemoveFromSuperview(UIView* view);
const std::vector<UIView*>& KeyWindowSubviews();
} // namespace apple
