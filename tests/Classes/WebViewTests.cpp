// The in-app page: its views on the key window, the error page of a failed load, closing, and
// URLs handed to the platform; what a desktop window draws of it and of the other device surfaces.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Classes/UI/DesktopSurfaces.h"
#include "Classes/UI/WebViewController.h"
#include "Runtime/Player/PlayerLoop.h"
#include "platform/apple/AdInterstitial.h"
#include "platform/apple/SharedApplication.h"

namespace web_view
{
namespace
{
// Kept at file level because the handler that fills it captures nothing. The strings are copies,
// so they do not depend on the pointer the handler was given.
std::vector<std::string> s_OpenedURLs;
} // namespace

TEST(WebView, ThePageAndCloseAreLaidOnTheKeyWindowAndCloseLeavesThePlayerRunning)
{
    // Hidden beforehand, so that the test can see the page bring the status bar out and closing
    // put it back.
    apple::SetStatusBarHidden(true);
    SetPlayerState(kPlayerRunning);
    {
        WebViewController controller;
        const apple::UIWebView& page = controller.WebView();
        const apple::UIButton& close = controller.CloseButton();
        // The frames stack without a gap down a 320 x 480 window: 16 + 432 = 448, where the button
        // begins, and 448 + 32 = 480.
        EXPECT_EQ((std::vector<double>{page.x, page.y, page.width, page.height}),
                  (std::vector<double>{0, 16, 320, 432}));
        EXPECT_EQ((std::vector<double>{close.x, close.y, close.width, close.height}),
                  (std::vector<double>{0, 448, 320, 32}));
        EXPECT_EQ(close.normalTitle, "Close");
        EXPECT_TRUE(page.scalesPageToFit && page.whiteBackground && close.clearBackground);

        controller.Load("https://example.org/help");
        EXPECT_EQ(page.requestedURL, "https://example.org/help");
        // The views join the window on loading, the page first and the button after it, and they
        // are the controller's own objects, not copies.
        EXPECT_EQ(apple::KeyWindowSubviews(), (std::vector<apple::UIView*>{&controller.WebView(),
                                                                           &controller.CloseButton()}));
        EXPECT_FALSE(apple::IsStatusBarHidden());
        EXPECT_TRUE(page.loadedHTML.empty()) << "loaded, no error page";

        // The numbers are UIKit control events: 1 is touch down and 64, or 1 << 6, is touch up
        // inside.
        controller.CloseButton().SendActions(1);
        EXPECT_EQ(apple::KeyWindowSubviews().size(), 2u) << "only touch-up-inside closes";
        controller.CloseButton().SendActions(64);
        EXPECT_TRUE(apple::KeyWindowSubviews().empty());
        EXPECT_TRUE(apple::IsStatusBarHidden());
        EXPECT_EQ(GetPlayerState(), kPlayerRunning);

        // A closed controller can be used again. The page is left open on purpose, so that the
        // destructor at the end of this block has views to take off the window.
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
    // The second row holds the characters that matter in HTML. Each is replaced once: a second
    // pass over the result would turn &lt; into &amp;lt;.
    const Case cases[] = {
        {"The Internet connection appears to be offline.", "The Internet connection appears to be offline."},
        {"<script>alert('x')</script> & more", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; more"},
    };
    for (const Case& c : cases)
    {
        // A returned text means the load failed with that description. The loader refers to this
        // row, so it is good only during this pass; the next pass replaces it.
        apple::SetWebViewLoader([&](const std::string&) { return std::optional<std::string>(c.error); });
        WebViewController controller;
        controller.Load("https://example.org/");
        EXPECT_EQ(controller.WebView().loadedHTML,
                  std::string("<html><center><font size=+5 color='red'>An error occurred:<br>") + c.shown +
                      "</font></center></html>");
        EXPECT_FALSE(controller.WebView().htmlHasBaseURL);
    }
    // With the usual loader back, the refusal of a javascript address comes from the loader itself
    // and reaches the page by the same way as any failure.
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
    // Taken back before the check, so a failing expectation cannot leave the recorder installed
    // for later tests.
    apple::SetOpenURLHandler(nullptr);
    EXPECT_EQ(s_OpenedURLs, (std::vector<std::string>{"https://example.org/store"}));
}

TEST(DesktopSurfaces, TextStopsAtItsWidthUnknownCharactersAreBoxesAndNothingRunsOffTheSurface)
{
    // Counts the rectangles drawn for a text at size 1, which tells glyphs apart without comparing
    // pictures.
    const auto cells = [](const std::string& text, int maxWidth) {
        std::vector<DesktopSurfaceRect> rects;
        AddDesktopText(rects, text, 0, 0, 1, maxWidth, 0, 0, 0);
        return rects.size();
    };
    EXPECT_EQ(cells("I", 100), 11u);
    EXPECT_EQ(cells("i", 100), 9u) << "small letters have glyphs of their own";
    EXPECT_EQ(cells("~", 100), 5u);
    {
        std::vector<DesktopSurfaceRect> rects;
        AddDesktopText(rects, "p", 0, 0, 1, 100, 0, 0, 0);
        EXPECT_EQ(rects.size(), 16u);
        // Rows count from 0 and an ordinary glyph ends in row 6, so a tail two rows longer ends in
        // row 8.
        EXPECT_EQ(rects.back().y, 8) << "the tail of a p goes two rows below the line";
    }
    // A glyph takes 6 units with its gap, so the second would begin at 6 and run past 8. It is
    // left out whole, not cut.
    EXPECT_EQ(cells("II", 8), 11u) << "the second glyph does not fit";
    EXPECT_EQ(cells("\xC3\xA9", 100), 20u) << "a character without a glyph is one box, whatever its bytes";
    // Three bytes of one character and then a control character: two boxes of 20 rectangles each.
    EXPECT_EQ(cells("\xE2\x82\xAC\x7F", 100), 40u);
    EXPECT_EQ(cells("\xA9", 100), 0u) << "a stray continuation byte draws nothing";
    EXPECT_EQ(cells("", 100), 0u);

    EXPECT_TRUE(CollectDesktopSurfaces(100, 100, 1.0).empty());
    {
        WebViewController page;
        // Pushes the page partly over the left edge, so that rectangles have to be clipped and not
        // merely placed.
        page.WebView().x = -40.0;
        page.Load("http://example.com/a/very/long/address/that/runs/past/the/panel");
        const std::vector<DesktopSurfaceRect> rects = CollectDesktopSurfaces(100, 100, 1.0);
        ASSERT_FALSE(rects.empty());
        for (const DesktopSurfaceRect& rect : rects)
        {
            EXPECT_GE(rect.x, 0);
            EXPECT_GE(rect.y, 0);
            EXPECT_LE(rect.x + rect.width, 100);
            EXPECT_LE(rect.y + rect.height, 100);
            EXPECT_GT(rect.width, 0);
            EXPECT_GT(rect.height, 0);
        }
        EXPECT_TRUE(CollectDesktopSurfaces(0, 100, 1.0).empty());
        EXPECT_TRUE(CollectDesktopSurfaces(100, 100, 0.0).empty());
        // A frame that is not a number or runs to the ends of the plane leaves the view out;
        // the rest of the page still shows in its panel.
        for (double bad : {std::nan(""), 1e300, -1e300})
        {
            // Converting such a value to an int is undefined in C++, so the frame has to be
            // rejected while it is still a double.
            page.WebView().width = bad;
            const std::vector<DesktopSurfaceRect> without = CollectDesktopSurfaces(100, 100, 1.0);
            EXPECT_FALSE(without.empty()) << bad;
            for (const DesktopSurfaceRect& rect : without)
                EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= 100 && rect.y + rect.height <= 100);
            // The panel depends on the window alone, so a bad frame of one view does not move it.
            EXPECT_EQ(LayOutDesktopPage(100, 100).width, 80);
        }
        // Does what the close button does, so the surfaces vanish while the controller is still
        // alive.
        page.Action();
    }
    EXPECT_TRUE(CollectDesktopSurfaces(100, 100, 1.0).empty()) << "closed, the page draws nothing";
}

// Words of outside text (a failure's description) in lines that fit the page's panel.
TEST(DesktopSurfaces, TextWrapsAtSpacesAndLongWordsBreakWhereTheLineEnds)
{
    struct Case
    {
        const char* text;
        int glyphs;
        std::vector<std::string> lines;
    };
    // A word too long for a line starts on a new one: after "ab" there would be room for one
    // letter of the next word, but it is not used. Line breaks, tabs and control characters count
    // as spaces, and a run of them as one. The accented row has 11 bytes but 8 characters, and
    // fits 8.
    const Case cases[] = {
        {"", 10, {}},
        {"one two three", 7, {"one two", "three"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab abcdefghij", 4, {"ab", "abcd", "efgh", "ij"}},
        {"a\nb\t\x7f  c", 20, {"a b c"}},
        {"\xC3\xA9t\xC3\xA9 caf\xC3\xA9", 8, {"\xC3\xA9t\xC3\xA9 caf\xC3\xA9"}},
        {"one", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapDesktopText(c.text, c.glyphs * 6 * 2, 2), c.lines) << c.text;
    EXPECT_TRUE(WrapDesktopText("one", 100, 0).empty());

    // Any bytes: no line is empty or longer than its room.
    std::mt19937 random(228);
    for (int round = 0; round < 200; ++round)
    {
        std::string text((size_t)(random() % 80), ' ');
        for (char& ch : text)
            ch = (char)(random() % 4 == 0 ? ' ' : random() % 256);
        const int glyphs = 1 + (int)(random() % 12);
        for (const std::string& line : WrapDesktopText(text, glyphs * 6, 1))
        {
            EXPECT_FALSE(line.empty());
            // Counts the bytes that are not UTF-8 continuation bytes, those of the form 10xxxxxx,
            // because a glyph is drawn per character and not per byte.
            EXPECT_LE(std::count_if(line.begin(), line.end(), [](char ch) { return ((unsigned char)ch & 0xC0) != 0x80; }),
                      glyphs);
        }
    }
}

// A failed page shows the failure's words under the heading, wrapped into the panel, in red.
TEST(DesktopSurfaces, AFailedPageShowsWhyItFailed)
{
    const std::string why = "The Internet connection appears to be offline.";
    apple::SetWebViewLoader([&](const std::string&) { return std::optional<std::string>(why); });
    WebViewController page;
    page.Load("https://example.org/");
    // The loader is asked only during the load; the failure's description stays with the page
    // afterwards.
    apple::SetWebViewLoader(nullptr);
    EXPECT_EQ(page.WebView().failureDescription, why);
    const std::vector<DesktopSurfaceRect> rects = CollectDesktopSurfaces(1136, 640, 1.0);
    const auto red = [](const DesktopSurfaceRect& rect) { return rect.r == 220 && rect.g == 30 && rect.b == 30; };
    const DesktopPagePanel panel = LayOutDesktopPage(1136, 640);
    std::vector<DesktopSurfaceRect> expected;
    // Only the number of rectangles is compared, so the place and the colour do not matter here.
    // The width of 10000 keeps the text from being cut.
    AddDesktopText(expected, "An error occurred:", 0, 0, panel.textSize, 10000, 0, 0, 0);
    const std::vector<std::string> lines = WrapDesktopText(why, panel.width - 4 * panel.textSize, panel.textSize);
    EXPECT_EQ(lines.size(), 1u) << "the words fit one line of the panel at 1136 x 640";
    for (const std::string& line : lines)
        AddDesktopText(expected, line, 0, 0, panel.textSize, 10000, 0, 0, 0);
    // No other part of the surface may use this red, or the count would exceed the heading and the
    // lines together.
    EXPECT_EQ((size_t)std::count_if(rects.begin(), rects.end(), red), expected.size());
    page.Load("https://example.org/again");
    EXPECT_TRUE(page.WebView().failureDescription.empty()) << "a page that loads has no failure";
    page.Action();
}

// A presented interstitial takes every click; its close box, which grows with the window, closes
// it; once closed the window's clicks are the game's again.
TEST(DesktopSurfaces, AnInterstitialsCloseBoxGrowsWithTheWindowAndClosesIt)
{
    apple::ADInterstitialAd* ad = apple::ADInterstitialAdCreate(nullptr);
    // The ad has to be loaded before it can be presented.
    apple::ADInterstitialAdServiceLoad(ad);
    apple::UIViewController over;
    ASSERT_TRUE(apple::ADInterstitialAdPresentFromViewController(ad, &over));
    for (int height : {640, 1536})
    {
        const int width = height * 4 / 3;
        const std::vector<DesktopSurfaceTarget> targets = CollectDesktopSurfaceTargets(width, height, 1.0);
        ASSERT_EQ(targets.size(), 2u);
        // The first target covers the window and has no action: it swallows the clicks the close
        // box does not take.
        EXPECT_EQ(targets[0].width, width) << "the whole window is the ad's";
        EXPECT_FALSE(targets[0].action);
        const DesktopSurfaceTarget& close = targets[1];
        // The box is at least a thirtieth of the window's height: 22 at 640 and 52 at 1536.
        EXPECT_GE(close.height * 30, height) << height;
        EXPECT_LE(close.x + close.width, width);
        EXPECT_GE(close.x, width * 9 / 10) << "in the top right corner";
        ASSERT_TRUE(close.action);
    }
    // The list is a temporary that lives to the end of this statement, so the action is still
    // there while it runs.
    CollectDesktopSurfaceTargets(2048, 1536, 1.0)[1].action();
    EXPECT_EQ(ad->presentedFrom, nullptr);
    EXPECT_TRUE(CollectDesktopSurfaceTargets(2048, 1536, 1.0).empty());
    apple::ADInterstitialAdRelease(ad);
}

} // namespace web_view
