/*
 * Lays a web page and the button that dismisses it over the key window. The constructor only
 * configures the two views; Load puts them on the window and starts the request, and Action, run
 * by the button's callback, takes them off. A failed request comes back through the delegate call,
 * which loads an escaped error page into the same web view, so the button stays usable.
 */
#include "Classes/UI/WebViewController.h"

#include "Runtime/Player/PlayerLoop.h"
#include "platform/apple/SharedApplication.h"

namespace
{
void PlaceWebView(apple::UIFrameView& view, double x, double y, double width, double height)
{
    view.x = x;
    view.y = y;
    view.width = width;
    view.height = height;
}

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again.
std::string EscapeWebViewHTML(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char ch : text)
    {
        switch (ch)
        {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += ch; break;
        }
    }
    return escaped;
}
} // namespace

WebViewController::WebViewController()
{
    PlaceWebView(m_WebView, 0.0, 16.0, 320.0, 432.0);
    m_WebView.whiteBackground = true;
    m_WebView.scalesPageToFit = true;
    // The delegate and the button's lambda below both refer back to this object, so it must
    // outlive any callback from either view.
    m_WebView.delegate = this;
    PlaceWebView(m_CloseButton, 0.0, 448.0, 320.0, 32.0);
    m_CloseButton.buttonType = 1;
    m_CloseButton.normalTitle = "Close";
    m_CloseButton.clearBackground = true;
    m_CloseButton.action = [this] { Action(); };
    m_CloseButton.actionEvents = 64;
}

WebViewController::~WebViewController()
{
    // Also reached when Action has already removed the views or Load never ran.
    apple::RemoveFromSuperview(&m_WebView);
    apple::RemoveFromSuperview(&m_CloseButton);
}

void WebViewController::Load(const std::string& url)
{
    apple::KeyWindowAddSubview(&m_WebView);
    apple::KeyWindowAddSubview(&m_CloseButton);
    apple::SetStatusBarHidden(false);
    m_WebView.LoadRequest(url);
}

void WebViewController::Action()
{
    apple::RemoveFromSuperview(&m_WebView);
    apple::RemoveFromSuperview(&m_CloseButton);
    apple::SetStatusBarHidden(true);
    // Load does not pause the player itself; closing sets it running whatever state it was in
    // before.
    SetPlayerPause(kPlayerRunning);
}

void WebViewController::WebViewDidFailLoadWithError(apple::UIWebView& webView, const std::string& localizedDescription)
{
    webView.LoadHTMLString(WebViewErrorPage(localizedDescription), false);
}

std::string WebViewErrorPage(const std::string& localizedDescription)
{
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + EscapeWebViewHTML(localizedDescription) +
           "</font></center></html>";
}

void ShellOpenURL(const std::string& url)
{
    apple::OpenURL(url);
}
