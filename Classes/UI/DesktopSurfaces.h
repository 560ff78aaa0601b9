#pragma once
// What a desktop window shows of the device's own surfaces over the game's picture: each visible
// ad banner as a strip (or the medium rectangle) where the shell placed it, the in-app page as a
// white panel with its address and its Close button, the on-screen keyboard's bar with the text
// being typed and its buttons, and a presented interstitial ad over the whole screen. They are drawn into the main display's system surface just
// before it is presented, so a headless run reads them back as a window shows them. Main thread
// only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct OrmelDisplaySurfaceGLES;
struct OrmelDisplaySurfaceMTL;

// A filled rectangle in the surface's pixels, y down from the top.
struct DesktopSurfaceRect
{
    int x = 0, y = 0, width = 0, height = 0;
    uint8_t r = 0, g = 0, b = 0;
};

// Where a click on a surface lands (pixels, y down) and what it does there: nothing, for the
// surface's own area that keeps clicks from the game; the button's action for a button.
struct DesktopSurfaceTarget
{
    int x = 0, y = 0, width = 0, height = 0;
    std::function<void()> action;
};

// How the in-app page's views are shown in a window: the box their frames take (points) is
// mapped onto the panel (pixels, y down), centred in the surface; its text is drawn at
// textSize pixels a glyph dot. A width of 0 while no page shows.
struct DesktopPagePanel
{
    double layoutX = 0.0, layoutY = 0.0, layoutWidth = 0.0, layoutHeight = 0.0;
    int x = 0, y = 0, width = 0, height = 0;
    int textSize = 1;
};
DesktopPagePanel LayOutDesktopPage(int surfaceWidth, int surfaceHeight);

// The rectangles of every surface shown now, in drawing order, for a surface of that size whose
// views have scale pixels a point; empty while none shows.
std::vector<DesktopSurfaceRect> CollectDesktopSurfaces(int surfaceWidth, int surfaceHeight, double scale);
// The click targets of the surfaces shown now, in drawing order (the last the frontmost).
std::vector<DesktopSurfaceTarget> CollectDesktopSurfaceTargets(int surfaceWidth, int surfaceHeight, double scale);
// A click of the window at (x, y), each a fraction of the window from its top left, pressed or
// released: true when a surface of the main display lies there and takes it (its button then
// acts at the release), so the game does not see it.
bool DesktopSurfacesClick(double x, double y, bool released);
// UTF-8 text in the shell's own 5 x 7 glyphs of printable ASCII (each other character a box),
// each glyph cell 6 x 8 units of size pixels (the tails of g, j, p, q and y two units below),
// from (x, y) top left; what does not fit in maxWidth pixels is left out.
void AddDesktopText(std::vector<DesktopSurfaceRect>& rects, const std::string& text, int x, int y, int size,
                    int maxWidth, uint8_t r, uint8_t g, uint8_t b);
// The text in lines of at most maxWidth pixels at the size, broken at spaces (control
// characters count as spaces); a word longer than a line is broken where the line ends.
std::vector<std::string> WrapDesktopText(const std::string& text, int maxWidth, int size);
// The surfaces over the system surface (after the game's frame reached it).
void DrawDesktopSurfacesGLES(OrmelDisplaySurfaceGLES* surface);
// The same over the frame's drawable on Metal, copied by a blit on the frame's command buffer
// (the game's pass over it ends first). Nothing without a drawable.
void DrawDesktopSurfacesMTL(OrmelDisplaySurfaceMTL* surface);
