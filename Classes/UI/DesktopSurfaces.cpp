#include "Classes/UI/DesktopSurfaces.h"

#include <algorithm>
#include <cmath>

#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/DisplaySurface.h"
#include "Classes/Ormel/MetalHelper.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/Metal/MetalFrames.h"
#include "platform/apple/AdBanner.h"
#include "platform/apple/AdInterstitial.h"
#include "platform/apple/Keyboard.h"
#include "platform/apple/WebView.h"

namespace
{
// The 5 x 7 glyphs of printable ASCII from the space to the tilde, rows from the top, bit 4 the
// left column (g, j, p, q, y, the comma and the semicolon are drawn with their tails, below).
const uint8_t kDesktopGlyphs[95][7] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, //  
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}, // !
    {0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}, // "
    {0x0A, 0x1F, 0x0A, 0x0A, 0x0A, 0x1F, 0x0A}, // #
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}, // $
    {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}, // %
    {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}, // &
    {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}, // '
    {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}, // (
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}, // )
    {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}, // *
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}, // +
    {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}, // ,
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}, // -
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}, // .
    {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}, // /
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, // 9
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}, // :
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}, // ;
    {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}, // <
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}, // =
    {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}, // >
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}, // ?
    {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E}, // @
    {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}, // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}, // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, // C
    {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}, // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}, // F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}, // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}, // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}, // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, // X
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}, // Z
    {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}, // [
    {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00}, // backslash
    {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}, // ]
    {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00}, // ^
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}, // _
    {0x08, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00}, // `
    {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}, // a
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}, // b
    {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}, // c
    {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}, // d
    {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}, // e
    {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}, // f
    {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}, // g
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}, // h
    {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}, // i
    {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C}, // j
    {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}, // k
    {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, // l
    {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}, // m
    {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}, // n
    {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}, // o
    {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}, // p
    {0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01}, // q
    {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}, // r
    {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}, // s
    {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}, // t
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}, // u
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}, // v
    {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}, // w
    {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}, // x
    {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}, // y
    {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}, // z
    {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02}, // {
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // |
    {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08}, // }
    {0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00}, // ~
};
// The small letters with descenders, and the comma and semicolon, nine rows from the top: their
// tails go two rows below the line the other glyphs stand on.
struct DesktopDescender
{
    char letter;
    uint8_t rows[9];
};
const DesktopDescender kDesktopDescenders[] = {
    {'g', {0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x10}},
    {'q', {0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x01}},
    {'y', {0x00, 0x00, 0x11, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x04, 0x08}},
    {';', {0x00, 0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x04, 0x08}},
};
// What a character without a glyph shows.
const uint8_t kDesktopBoxGlyph[7] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

int DesktopPixels(double points, double scale)
{
    return (int)std::lround(points * scale);
}

void AddDesktopRect(std::vector<DesktopSurfaceRect>& rects, int x, int y, int width, int height, uint8_t r, uint8_t g,
                    uint8_t b)
{
    if (width > 0 && height > 0)
        rects.push_back({x, y, width, height, r, g, b});
}

// A byte that goes on a UTF-8 character: each character is one glyph.
bool IsUTF8Continuation(unsigned char ch)
{
    return (ch & 0xC0) == 0x80;
}

size_t DesktopGlyphCount(const std::string& text)
{
    return (size_t)std::count_if(text.begin(), text.end(), [](char ch) { return !IsUTF8Continuation((unsigned char)ch); });
}

// The last count characters of the text.
std::string DesktopTextTail(const std::string& text, size_t count)
{
    size_t start = text.size();
    for (size_t kept = 0; start > 0 && kept < count;)
        if (!IsUTF8Continuation((unsigned char)text[--start]))
            ++kept;
    return text.substr(start);
}

// The text's width in pixels at the size.
int DesktopTextWidth(const std::string& text, int size)
{
    return (int)DesktopGlyphCount(text) * 6 * size;
}

} // namespace

std::vector<std::string> WrapDesktopText(const std::string& text, int maxWidth, int size)
{
    std::vector<std::string> lines;
    const size_t perLine = size > 0 && maxWidth > 0 ? (size_t)(maxWidth / (6 * size)) : 0;
    if (perLine == 0)
        return lines;
    std::string line, word;
    size_t lineGlyphs = 0, wordGlyphs = 0;
    const auto endLine = [&] {
        lines.push_back(line);
        line.clear();
        lineGlyphs = 0;
    };
    const auto placeWord = [&] {
        if (wordGlyphs == 0)
            return;
        if (lineGlyphs > 0 && lineGlyphs + 1 + wordGlyphs > perLine)
            endLine();
        if (lineGlyphs > 0)
        {
            line += ' ';
            ++lineGlyphs;
        }
        line += word;
        lineGlyphs += wordGlyphs;
        word.clear();
        wordGlyphs = 0;
    };
    for (unsigned char ch : text)
    {
        if (ch <= ' ' || ch == 0x7F)
        {
            placeWord();
            continue;
        }
        // A word as long as a line goes out as a line of its own.
        if (!IsUTF8Continuation(ch) && wordGlyphs == perLine)
        {
            if (lineGlyphs > 0)
                endLine();
            line = word;
            lineGlyphs = wordGlyphs;
            endLine();
            word.clear();
            wordGlyphs = 0;
        }
        word += (char)ch;
        wordGlyphs += IsUTF8Continuation(ch) ? 0 : 1;
    }
    placeWord();
    if (lineGlyphs > 0)
        endLine();
    return lines;
}

namespace
{

void AddBanners(std::vector<DesktopSurfaceRect>& rects, double scale, int size)
{
    for (const apple::AdBanner* banner : apple::AdBannerAll())
    {
        if (!apple::AdBannerIsVisible(banner))
            continue;
        const apple::AdBannerFrame frame = apple::AdBannerGetFrame(banner);
        const int x = DesktopPixels(frame.x, scale), y = DesktopPixels(frame.y, scale);
        const int width = DesktopPixels(frame.width, scale), height = DesktopPixels(frame.height, scale);
        // A dark strip with a light edge; an ad that came shows its word in the middle.
        AddDesktopRect(rects, x, y, width, height, 200, 200, 210);
        AddDesktopRect(rects, x + size, y + size, width - 2 * size, height - 2 * size, 30, 50, 120);
        const std::string word = apple::AdBannerIsLoaded(banner) ? "ADVERTISEMENT" : "AD";
        AddDesktopText(rects, word, x + (width - DesktopTextWidth(word, size)) / 2, y + (height - 7 * size) / 2, size,
                       width - 2 * size, 255, 255, 255);
    }
}

// A presented interstitial covers the whole screen until the user closes it.
void AddInterstitials(std::vector<DesktopSurfaceRect>& rects, std::vector<DesktopSurfaceTarget>* targets,
                      int surfaceWidth, int surfaceHeight, int size)
{
    for (apple::ADInterstitialAd* ad : apple::ADInterstitialAdsAlive())
    {
        if (ad->presentedFrom == nullptr)
            continue;
        AddDesktopRect(rects, 0, 0, surfaceWidth, surfaceHeight, 25, 30, 60);
        // It covers the window, so its word and close box grow with it: a close box a
        // child can find on a large window too.
        size = std::max(size, (int)std::lround(surfaceHeight / 300.0));
        const std::string word = "ADVERTISEMENT";
        const int big = 3 * size;
        AddDesktopText(rects, word, (surfaceWidth - DesktopTextWidth(word, big)) / 2, (surfaceHeight - 7 * big) / 2,
                       big, surfaceWidth, 255, 255, 255);
        // Its close box in the top right corner.
        const int box = 11 * size;
        AddDesktopRect(rects, surfaceWidth - box - 4 * size, 4 * size, box, box, 240, 240, 240);
        AddDesktopText(rects, "X", surfaceWidth - box - size, 6 * size, size, box, 25, 30, 60);
        // It takes every click; its box closes it, as the user's close does.
        if (targets != nullptr)
        {
            targets->push_back({0, 0, surfaceWidth, surfaceHeight, nullptr});
            targets->push_back({surfaceWidth - box - 4 * size, 4 * size, box, box,
                                [ad] { apple::ADInterstitialAdUserFinish(ad); }});
        }
    }
}

// A view of the page with a frame a window can show: finite, not empty.
bool IsPlaceablePageView(const apple::UIView* view, const apple::UIFrameView*& framed)
{
    framed = dynamic_cast<const apple::UIFrameView*>(view);
    if (framed == nullptr ||
        (dynamic_cast<const apple::UIWebView*>(view) == nullptr && dynamic_cast<const apple::UIButton*>(view) == nullptr))
        return false;
    return std::isfinite(framed->x) && std::isfinite(framed->y) && std::isfinite(framed->width) &&
           std::isfinite(framed->height) && framed->width > 0.0 && framed->height > 0.0 &&
           std::fabs(framed->x) + framed->width < 1e9 && std::fabs(framed->y) + framed->height < 1e9;
}

// The in-app page's views are laid out for the device's portrait screen; a window shows them as
// a panel of the desktop's shape, centred with a margin, the views' places kept in proportion.
DesktopSurfaceRect PagePlace(const apple::UIFrameView& view, const DesktopPagePanel& panel)
{
    DesktopSurfaceRect place;
    const double sx = panel.width / panel.layoutWidth, sy = panel.height / panel.layoutHeight;
    const double left = panel.x + (view.x - panel.layoutX) * sx, top = panel.y + (view.y - panel.layoutY) * sy;
    place.x = (int)std::lround(left);
    place.y = (int)std::lround(top);
    place.width = (int)std::lround(left + view.width * sx) - place.x;
    place.height = (int)std::lround(top + view.height * sy) - place.y;
    return place;
}

void AddWebPage(std::vector<DesktopSurfaceRect>& rects, std::vector<DesktopSurfaceTarget>* targets, int surfaceWidth,
                int surfaceHeight)
{
    const DesktopPagePanel panel = LayOutDesktopPage(surfaceWidth, surfaceHeight);
    if (panel.width <= 0)
        return;
    // The page is modal, as it covers the device's screen: clicks beside it reach nothing.
    if (targets != nullptr)
        targets->push_back({0, 0, surfaceWidth, surfaceHeight, nullptr});
    const int size = panel.textSize;
    // A grey edge sets the panel off from the game round it.
    AddDesktopRect(rects, panel.x - size, panel.y - size, panel.width + 2 * size, panel.height + 2 * size, 130, 130,
                   140);
    for (apple::UIView* view : apple::KeyWindowSubviews())
    {
        const apple::UIFrameView* framed = nullptr;
        if (!IsPlaceablePageView(view, framed))
            continue;
        if (const auto* page = dynamic_cast<const apple::UIWebView*>(view))
        {
            const DesktopSurfaceRect place = PagePlace(*page, panel);
            const int x = place.x, y = place.y, width = place.width, height = place.height;
            AddDesktopRect(rects, x, y, width, height, 255, 255, 255);
            // The address along the top, on a grey bar.
            const int bar = 11 * size;
            AddDesktopRect(rects, x, y, width, bar, 220, 220, 225);
            AddDesktopText(rects, page->requestedURL, x + 2 * size, y + 2 * size, size, width - 4 * size, 40, 40, 40);
            // A page that failed shows its error page: the heading and the failure's words in red.
            if (!page->loadedHTML.empty() && !page->failureDescription.empty())
            {
                int line = y + bar + 4 * size;
                AddDesktopText(rects, "An error occurred:", x + 2 * size, line, size, width - 4 * size, 220, 30, 30);
                for (const std::string& words : WrapDesktopText(page->failureDescription, width - 4 * size, size))
                {
                    line += 10 * size;
                    if (line + 9 * size > y + height)
                        break;
                    AddDesktopText(rects, words, x + 2 * size, line, size, width - 4 * size, 220, 30, 30);
                }
            }
        }
        else if (auto* button = dynamic_cast<apple::UIButton*>(view))
        {
            const DesktopSurfaceRect place = PagePlace(*button, panel);
            const int x = place.x, y = place.y, width = place.width, height = place.height;
            AddDesktopRect(rects, x, y, width, height, 60, 60, 70);
            AddDesktopText(rects, button->normalTitle, x + (width - DesktopTextWidth(button->normalTitle, size)) / 2,
                           y + (height - 7 * size) / 2, size, width, 255, 255, 255);
            if (targets != nullptr && button->action)
                targets->push_back({x, y, width, height, [button] { button->SendActions(64); }});
        }
    }
}

void AddKeyboardBar(std::vector<DesktopSurfaceRect>& rects, std::vector<DesktopSurfaceTarget>* targets, double scale,
                    int size)
{
    apple::KeyboardDelegate* keyboard = apple::KeyboardDelegate::Existing();
    if (keyboard == nullptr || !keyboard->IsActive() || keyboard->IsInputHidden())
        return;
    const auto* bar = dynamic_cast<const apple::UIToolbar*>(keyboard->editView);
    if (bar == nullptr || bar->hidden)
        return;
    const int x = DesktopPixels(bar->x, scale), y = DesktopPixels(bar->y, scale);
    const int width = DesktopPixels(bar->width, scale), height = DesktopPixels(bar->height, scale);
    AddDesktopRect(rects, x, y, width, height, 200, 203, 210);
    if (targets != nullptr)
        targets->push_back({x, y, width, height, nullptr});
    // The buttons from the right edge; the field takes the rest.
    int right = x + width - 2 * size;
    for (auto item = bar->items.rbegin(); item != bar->items.rend(); ++item)
    {
        if (*item == "textField")
            continue;
        const int buttonWidth = DesktopTextWidth(*item, size) + 6 * size;
        right -= buttonWidth;
        AddDesktopRect(rects, right, y + 2 * size, buttonWidth, height - 4 * size, 245, 245, 248);
        AddDesktopText(rects, *item, right + 3 * size, y + (height - 7 * size) / 2, size, buttonWidth, 20, 90, 200);
        if (targets != nullptr && (*item == "Done" || *item == "Cancel"))
        {
            const bool done = *item == "Done";
            targets->push_back({right, y + 2 * size, buttonWidth, height - 4 * size, [keyboard, done] {
                                    if (done)
                                        keyboard->TextInputDone();
                                    else
                                        keyboard->TextInputCancel();
                                }});
        }
        right -= 2 * size;
    }
    const int fieldX = x + 2 * size;
    const int fieldWidth = right - fieldX;
    AddDesktopRect(rects, fieldX, y + 2 * size, fieldWidth, height - 4 * size, 255, 255, 255);
    std::string text = keyboard->GetText();
    const bool placeholder = text.empty();
    if (placeholder)
        text = keyboard->Placeholder();
    else if (keyboard->textField.secureTextEntry && !keyboard->IsMultiline())
        text.assign(DesktopGlyphCount(text), '*');
    // The end of a long text shows, where the typing goes on.
    const size_t fits = (size_t)std::max(0, (fieldWidth - 4 * size) / (6 * size));
    // One glyph's room is the caret's.
    const size_t room = fits > 0 ? fits - 1 : 0;
    if (DesktopGlyphCount(text) > room)
        text = DesktopTextTail(text, room);
    const uint8_t shade = placeholder ? 160 : 20;
    const int textY = y + (height - 7 * size) / 2;
    AddDesktopText(rects, text, fieldX + 2 * size, textY, size, fieldWidth - 4 * size, shade, shade, shade);
    // The caret where the typing goes: after the text, or before the placeholder.
    const int caretX = placeholder ? fieldX + size : fieldX + 2 * size + DesktopTextWidth(text, size);
    AddDesktopRect(rects, caretX, textY - size, std::max(1, size / 2), 9 * size, 20, 90, 200);
}

double MainViewScale()
{
    const OrmelView* view = GetMainView();
    return view != nullptr && view->contentScaleFactor > 0.0 ? view->contentScaleFactor : 1.0;
}

bool ContainsDesktopRect(const MetalPixelRect& outer, const DesktopSurfaceRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}
} // namespace

void AddDesktopText(std::vector<DesktopSurfaceRect>& rects, const std::string& text, int x, int y, int size,
                    int maxWidth, uint8_t r, uint8_t g, uint8_t b)
{
    if (size <= 0)
        return;
    int cursor = x;
    for (unsigned char ch : text)
    {
        if (IsUTF8Continuation(ch))
            continue;
        if (cursor + 5 * size > x + maxWidth)
            break;
        const uint8_t* glyph = ch >= 32 && ch < 127 ? kDesktopGlyphs[ch - 32] : kDesktopBoxGlyph;
        int rows = 7;
        for (const DesktopDescender& descender : kDesktopDescenders)
            if (descender.letter == (char)ch)
            {
                glyph = descender.rows;
                rows = 9;
            }
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph[row] & (0x10 >> column))
                    AddDesktopRect(rects, cursor + column * size, y + row * size, size, size, r, g, b);
        cursor += 6 * size;
    }
}

namespace
{
void CollectDesktop(int surfaceWidth, int surfaceHeight, double scale, std::vector<DesktopSurfaceRect>& rects,
                    std::vector<DesktopSurfaceTarget>* targets)
{
    if (surfaceWidth <= 0 || surfaceHeight <= 0 || !(scale > 0.0))
        return;
    // Text as tall as a 10-point line of the views.
    const int size = std::max(1, (int)std::lround(scale * 1.5));
    AddBanners(rects, scale, size);
    AddWebPage(rects, targets, surfaceWidth, surfaceHeight);
    AddKeyboardBar(rects, targets, scale, size);
    AddInterstitials(rects, targets, surfaceWidth, surfaceHeight, size);
}
} // namespace

DesktopPagePanel LayOutDesktopPage(int surfaceWidth, int surfaceHeight)
{
    DesktopPagePanel panel;
    if (surfaceWidth <= 0 || surfaceHeight <= 0)
        return panel;
    // The box the page's views take in their own points.
    bool any = false;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    for (const apple::UIView* view : apple::KeyWindowSubviews())
    {
        const apple::UIFrameView* framed = nullptr;
        if (!IsPlaceablePageView(view, framed))
            continue;
        left = any ? std::min(left, framed->x) : framed->x;
        top = any ? std::min(top, framed->y) : framed->y;
        right = any ? std::max(right, framed->x + framed->width) : framed->x + framed->width;
        bottom = any ? std::max(bottom, framed->y + framed->height) : framed->y + framed->height;
        any = true;
    }
    if (!any)
        return panel;
    panel.layoutX = left;
    panel.layoutY = top;
    panel.layoutWidth = right - left;
    panel.layoutHeight = bottom - top;
    // Nine tenths of the window's height, at most four fifths of its width and half as wide
    // again as it is high: a browser's shape, with the game showing round it.
    panel.height = std::max(1, (int)std::lround(surfaceHeight * 0.9));
    panel.width = std::max(1, (int)std::min(std::lround(surfaceWidth * 0.8), std::lround(panel.height * 1.5)));
    panel.x = (surfaceWidth - panel.width) / 2;
    panel.y = (surfaceHeight - panel.height) / 2;
    // Glyphs some 2.4% of the panel's height: capitals 14 pixels high in a 640-pixel window.
    panel.textSize = std::max(1, (int)std::lround(panel.height / 300.0));
    return panel;
}

std::vector<DesktopSurfaceRect> CollectDesktopSurfaces(int surfaceWidth, int surfaceHeight, double scale)
{
    std::vector<DesktopSurfaceRect> rects;
    CollectDesktop(surfaceWidth, surfaceHeight, scale, rects, nullptr);
    // Kept inside the surface: scissor boxes must not run off it.
    std::vector<DesktopSurfaceRect> inside;
    inside.reserve(rects.size());
    for (DesktopSurfaceRect rect : rects)
    {
        const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
        const int right = std::min(rect.x + rect.width, surfaceWidth), bottom = std::min(rect.y + rect.height, surfaceHeight);
        if (right <= left || bottom <= top)
            continue;
        rect.x = left;
        rect.y = top;
        rect.width = right - left;
        rect.height = bottom - top;
        inside.push_back(rect);
    }
    return inside;
}

std::vector<DesktopSurfaceTarget> CollectDesktopSurfaceTargets(int surfaceWidth, int surfaceHeight, double scale)
{
    std::vector<DesktopSurfaceRect> rects;
    std::vector<DesktopSurfaceTarget> targets;
    CollectDesktop(surfaceWidth, surfaceHeight, scale, rects, &targets);
    return targets;
}

bool DesktopSurfacesClick(double x, double y, bool released)
{
    DisplayManager* displays = DisplayManager::InstancePtr();
    DisplayConnection* main = displays != nullptr ? displays->MainDisplay() : nullptr;
    const OrmelDisplaySurfaceBase* surface = main != nullptr ? main->GetSurface() : nullptr;
    if (surface == nullptr || !(x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0))
        return false;
    const int width = (int)surface->systemWidth, height = (int)surface->systemHeight;
    const std::vector<DesktopSurfaceTarget> targets = CollectDesktopSurfaceTargets(width, height, MainViewScale());
    const int px = (int)(x * width), py = (int)(y * height);
    // The frontmost target under the point: the last drawn.
    for (auto target = targets.rbegin(); target != targets.rend(); ++target)
    {
        if (px < target->x || py < target->y || px >= target->x + target->width || py >= target->y + target->height)
            continue;
        // A button acts as the touch leaves it; the action may take the surface away.
        if (released && target->action)
        {
            const std::function<void()> action = target->action;
            action();
        }
        return true;
    }
    return false;
}

void DrawDesktopSurfacesGLES(OrmelDisplaySurfaceGLES* surface)
{
    if (surface == nullptr || surface->systemFramebuffer == 0)
        return;
    const int width = (int)surface->systemWidth, height = (int)surface->systemHeight;
    const std::vector<DesktopSurfaceRect> rects = CollectDesktopSurfaces(width, height, MainViewScale());
    if (rects.empty())
        return;
    // Filled rectangles as scissored clears: no program, no buffer, and the state the engine's
    // device keeps is put back as it was.
    GLint framebuffer = 0;
    GLint box[4] = {};
    GLfloat clear[4] = {};
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    gGL.glGetIntegerv(GL_SCISSOR_BOX, box);
    gGL.glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLint scissor = 0;
    gGL.glGetIntegerv(GL_SCISSOR_TEST, &scissor);
    GLint mask[4] = {};
    gGL.glGetIntegerv(GL_COLOR_WRITEMASK, mask);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer);
    gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gGL.glEnable(GL_SCISSOR_TEST);
    for (const DesktopSurfaceRect& rect : rects)
    {
        gGL.glScissor(rect.x, height - rect.y - rect.height, rect.width, rect.height);
        gGL.glClearColor(rect.r / 255.0f, rect.g / 255.0f, rect.b / 255.0f, 1.0f);
        gGL.glClear(GL_COLOR_BUFFER_BIT);
    }
    gGL.glColorMask((GLboolean)mask[0], (GLboolean)mask[1], (GLboolean)mask[2], (GLboolean)mask[3]);
    gGL.glScissor(box[0], box[1], box[2], box[3]);
    gGL.glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor == 0)
        gGL.glDisable(GL_SCISSOR_TEST);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)framebuffer);
}

void DrawDesktopSurfacesMTL(OrmelDisplaySurfaceMTL* surface)
{
    if (surface == nullptr || !surface->drawableTexture)
        return;
    mtl::Texture* drawable = surface->drawableTexture.Get();
    const std::vector<DesktopSurfaceRect> rects =
        CollectDesktopSurfaces((int)drawable->GetWidth(), (int)drawable->GetHeight(), MainViewScale());
    if (rects.empty())
        return;
    // The rectangles are painted in order on a canvas of their bounds, then the outermost
    // ones (every later one lies inside one of them: a surface's text inside its surface)
    // are copied over the frame, so the game's picture shows between the surfaces.
    int left = rects[0].x, top = rects[0].y, right = left, bottom = top;
    std::vector<MetalPixelRect> outermost;
    for (const DesktopSurfaceRect& rect : rects)
    {
        left = std::min(left, rect.x);
        top = std::min(top, rect.y);
        right = std::max(right, rect.x + rect.width);
        bottom = std::max(bottom, rect.y + rect.height);
        if (std::none_of(outermost.begin(), outermost.end(),
                         [&](const MetalPixelRect& outer) { return ContainsDesktopRect(outer, rect); }))
            outermost.push_back({rect.x, rect.y, rect.width, rect.height});
    }
    const int width = right - left, height = bottom - top;
    std::vector<uint8_t> canvas((size_t)width * height * 4, 0);
    for (const DesktopSurfaceRect& rect : rects)
        for (int row = rect.y; row < rect.y + rect.height; ++row)
        {
            uint8_t* out = canvas.data() + ((size_t)(row - top) * width + (rect.x - left)) * 4;
            for (int column = 0; column < rect.width; ++column, out += 4)
            {
                out[0] = rect.b;
                out[1] = rect.g;
                out[2] = rect.r;
                out[3] = 255;
            }
        }
    // The game's pass over the drawable ends first: a blit needs no encoder open.
    EndMetalRenderPass();
    BlitPixelsToTextureMTL(surface, GetMetalCommandBuffer(), drawable, canvas.data(), width, height, left, top,
                           outermost);
}
