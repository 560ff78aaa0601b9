#pragma once
// An in-app page for engine code and plug-ins: a web view and a Close button laid on the key
// window, the status bar shown while the page is up. A page that fails to load shows the error
// in red. Closing removes both, hides the status bar and leaves the player running.
// Main thread only.

#include <string>

#include "platform/apple/WebView.h"

class WebViewController : public apple::UIViewController, public apple::UIWebViewDelegate
{
public:
    // The web view at (0, 16, 320, 432), white, scaling pages to fit; the Close button at
    // (0, 448, 320, 32), clear, closing on touch-up-inside.
    WebViewController();
    // Takes both views off the window.
    ~WebViewController() override;
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;
    const char* ClassName() const override { return "WebViewController"; }

    void Load(const std::string& url);
    // The Close button's action.
    void Action();

    void WebViewDidFailLoadWithError(apple::UIWebView& webView, const std::string& localizedDescription) override;

    apple::UIWebView& WebView() { return m_WebView; }
    apple::UIButton& CloseButton() { return m_CloseButton; }

private:
    apple::UIWebView m_WebView;
    apple::UIButton m_CloseButton;
};

// The error page of a failed load; the description is escaped, as it is outside text.
std::string WebViewErrorPage(const std::string& localizedDescription);

// Hands the URL to the platform, which leaves the game for it.
void ShellOpenURL(const std::string& url);
