// The in-app page: its views on the key window, the error page of a failed load, closing, and
// URLs handed to the platform.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/WebViewController.h"
#include "Runtime/Player/PlayerLoop.h"
#include "platform/apple/SharedApplication.h"

namespace
{
std::vector<std::string> s_OpenedURLs;
} // namespace

TEST(WebView, ThePageAndCloseAreLaidOnTheKeyWindowAndCloseLeavesThePlayerRunning)
{
    apple::SetStatusBarHidden(true);
    SetPlayerState(kPlayerRunning);
    {
        WebViewController controller;
        const apple::UIWebView& page = controller.WebView();
        const apple::UIButton& close = controller.CloseButton();
        EXPECT_EQ((std::vector<double>{page.x, page.y, page.width, page.height}),
                  (std::vector<double>{0, 16, 320, 432}));
        EXPECT_EQ((std::vector<double>{close.x, close.y, close.width, close.height}),
                  (std::vector<double>{0, 448, 320, 32}));
        EXPECT_EQ(close.normalTitle, "Close");
        EXPECT_TRUE(page.scalesPageToFit && page.whiteBackground && close.clearBackground);

        controller.Load("https://example.org/help");
        EXPECT_EQ(page.requestedURL, "https://example.org/help");
        EXPECT_EQ(apple::KeyWindowSubviews(), (std::vector<apple::UIView*>{&controller.WebView(),
                                                                           &controller.CloseButton()}));
        EXPECT_FALSE(apple::IsStatusBarHidden());
        EXPECT_TRUE(page.loadedHTML.empty()) << "loaded, no error page";

        controller.CloseButton().SendActions(1);
        EXPECT_EQ(apple::KeyWindowSubviews().size(), 2u) << "only touch-up-inside closes";
        controller.CloseButton().SendActions(64);
        EXPECT_TRUE(apple::KeyWindowSubviews().empty());
        EXPECT_TRUE(apple::IsStatusBarHidden());
        EXPECT_EQ(GetPlayerState(), kPlayerRunning);

        controller.Load("https://example.org/again");
    }
    EXPECT_TRUE(apple::KeyWindowSubviews().empty()) << "released with the controller";
}

TEST(WebView, AFailedLoadShowsTheEscapedErrorInRed)
{
    struct Case
    {
        const char* error;
        const char* shown;
    };
    const Case cases[] = {
        {"The Internet connection appears to be offline.", "The Internet connection appears to be offline."},
        {"<script>alert('x')</script> & more", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; more"},
    };
    for (const Case& c : cases)
    {
        apple::SetWebViewLoader([&](const std::string&) { return std::optional<std::string>(c.error); });
        WebViewController controller;
        controller.Load("https://example.org/");
        EXPECT_EQ(controller.WebView().loadedHTML,
                  std::string("<html><center><font size=+5 color='red'>An error occurred:<br>") + c.shown +
                      "</font></center></html>");
        EXPECT_FALSE(controller.WebView().htmlHasBaseURL);
    }
    apple::SetWebViewLoader(nullptr);
    WebViewController controller;
    controller.Load("javascript:alert(1)");
    EXPECT_NE(controller.WebView().loadedHTML.find("unsupported URL"), std::string::npos);
}

TEST(WebView, URLsGoToThePlatform)
{
    s_OpenedURLs.clear();
    apple::SetOpenURLHandler([](const char* url) { s_OpenedURLs.push_back(url); });
    ShellOpenURL("https://example.org/store");
    apple::SetOpenURLHandler(nullptr);
    EXPECT_EQ(s_OpenedURLs, (std::vector<std::string>{"https://example.org/store"}));
}
