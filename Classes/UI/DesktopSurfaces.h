#pragma once
// What a desktop window shows of the device's own surfaces over the game's picture: each visible
// ad banner as a strip (or the medium rectangle) where the shell placed it, the in-app page as a
// white panel with its address and its Close button, the on-screen keyboard's bar with the text
// being typed and its buttons, and a presented interstitial ad over the whole screen. They are drawn into the main display's system surface just
// before it is presented, so a headless run reads them back as a window shows them. Main thread
// only.

#include <cstdint>
#include <string>
#include <vector>

struct OrmelDisplaySurfaceGLES;

// A filled rectangle in the surface's pixels, y down from the top.
struct DesktopSurfaceRect
{
    int x = 0, y = 0, width = 0, height = 0;
    uint8_t r = 0, g = 0, b = 0;
};

// The rectangles of every surface shown now, in drawing order, for a surface of that size whose
// views have scale pixels a point; empty while none shows.
std::vector<DesktopSurfaceRect> CollectDesktopSurfaces(int surfaceWidth, int surfaceHeight, double scale);
// Text in the shell's own 5 x 7 capitals (small letters are drawn as capitals, characters it
// has no glyph for as a box), each glyph cell 6 x 8 units of size pixels, from (x, y) top left;
// what does not fit in maxWidth pixels is left out.
void AddDesktopText(std::vector<DesktopSurfaceRect>& rects, const std::string& text, int x, int y, int size,
                    int maxWidth, uint8_t r, uint8_t g, uint8_t b);
// The surfaces over the system surface (after the game's frame reached it).
void DrawDesktopSurfacesGLES(OrmelDisplaySurfaceGLES* surface);
