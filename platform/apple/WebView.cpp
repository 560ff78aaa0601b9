/*
 * Answers web view loads synchronously, without fetching anything, and keeps the key window's list
 * of views. LoadRequest records the URL, reports the start, asks the loader or the default scheme
 * check, then reports the outcome before it returns. The loader and the view list are shared by
 * the whole process.
 */
#include "platform/apple/WebView.h"

#include <strings.h>

#include <algorithm>

namespace apple
{
namespace
{
std::function<std::optional<std::string>(const std::string&)> s_WebViewLoader;
// Not owned: a view must be removed before it is destroyed.
std::vector<UIView*> s_KeyWindowSubviews;

std::optional<std::string> DefaultWebViewLoad(const std::string& url)
{
    for (const char* scheme : {"http://", "https://", "file://"})
        if (strncasecmp(url.c_str(), scheme, std::char_traits<char>::length(scheme)) == 0)
            return std::nullopt;
    return std::string("unsupported URL");
}
} // namespace

void UIWebView::LoadRequest(const std::string& url)
{
    requestedURL = url;
    if (delegate != nullptr)
        delegate->WebViewDidStartLoad(*this);
    const std::optional<std::string> failure = s_WebViewLoader ? s_WebViewLoader(url) : DefaultWebViewLoad(url);
    // Set before the outcome is reported; during the start report it still holds the previous
    // load's result.
    failureDescription = failure ? *failure : std::string();
    if (delegate == nullptr)
        return;
    if (failure)
        delegate->WebViewDidFailLoadWithError(*this, *failure);
    else
        delegate->WebViewDidFinishLoad(*this);
}

void UIWebView::LoadHTMLString(const std::string& html, bool withBaseURL)
{
    loadedHTML = html;
    htmlHasBaseURL = withBaseURL;
}

void SetWebViewLoader(std::function<std::optional<std::string>(const std::string& url)> loader)
{
    s_WebViewLoader = std::move(loader);
}

void UIButton::SendActions(int events)
{
    // One shared bit is enough: events 65 against actionEvents 64 runs the action once.
    if ((events & actionEvents) != 0 && action)
        action();
}

void KeyWindowAddSubview(UIView* view)
{
    // A view added again keeps its first place.
    if (view != nullptr && std::find(s_KeyWindowSubviews.begin(), s_KeyWindowSubviews.end(), view) ==
                               s_KeyWindowSubviews.end())
        s_KeyWindowSubviews.push_back(view);
}

void RemoveFromSuperview(UIView* view)
{
    s_KeyWindowSubviews.erase(std::remove(s_KeyWindowSubviews.begin(), s_KeyWindowSubviews.end(), view),
                              s_KeyWindowSubviews.end());
}

const std::vector<UIView*>& KeyWindowSubviews()
{
    return s_KeyWindowSubviews;
}
} // namespace apple
