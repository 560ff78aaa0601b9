#pragma once
// The OpenGL ES side of the display surfaces: the system framebuffer over the view's layer,
// the off-screen target for rendering below the screen's size, the multisampled framebuffer,
// the depth buffer, the engine's surfaces over them, and what happens before and at the
// present (resolve, screenshot, upscale, discard). Every function works in the record's
// context and restores the one current before; every GL call is checked, an error printed and
// passed over. Main thread only.

#include "Classes/Ormel/DisplaySurface.h"

// What the implementation offers, set by InitRenderingGLES from the extensions (OpenGL ES 3
// has all three).
struct GLESSurfaceCapabilities
{
    bool msaaAvailable = false;
    bool discardAvailable = false;
    bool packedDepthStencilAvailable = false;
};
const GLESSurfaceCapabilities& GetGLESSurfaceCapabilities();
// Asserts that the interface is OpenGL ES 2 or 3 and sets the capabilities.
void InitRenderingGLES();
// Forgets them (the process's graphics end).
void ResetRenderingGLES();

void BuildSystemSurfaceGLES(OrmelDisplaySurfaceGLES* surface);
void ReleaseSystemSurfaceGLES(OrmelDisplaySurfaceGLES* surface);
void BuildTargetSurfaceGLES(OrmelDisplaySurfaceGLES* surface);
void ReleaseTargetSurfaceGLES(OrmelDisplaySurfaceGLES* surface);
void BuildDepthBufferGLES(OrmelDisplaySurfaceGLES* surface);
void ReleaseDepthBufferGLES(OrmelDisplaySurfaceGLES* surface);
void BindEngineSurfacesGLES(OrmelDisplaySurfaceGLES* surface);
void ReleaseEngineSurfacesGLES(OrmelDisplaySurfaceGLES* surface);
void PreparePresentGLES(OrmelDisplaySurfaceGLES* surface);
// The system renderbuffer to the screen: in the window it is blitted to the window's
// framebuffer, which is then shown; headless it stays for reading back.
void PresentSurfaceGLES(OrmelDisplaySurfaceGLES* surface);
// The main display's render surfaces become the back buffer.
void BeginFrameGLES(OrmelDisplaySurfaceGLES* mainDisplay);

// Stretches the texture over the current target through the engine's blit: the window
// rectangle is the system size meanwhile.
void UpscaleToSystemSurfaceGLES(GLuint texture, int renderWidth, int renderHeight, int systemWidth, int systemHeight);
// The engine texture the upscale blits, made on first use; released with the graphics.
void ReleaseUpscaleTextureGLES();
// Black over the whole system surface, then the RGBA picture (rows from the bottom) stretched
// into the rectangle (x, y from the bottom left, in the surface's pixels), smoothly.
void DrawPictureOverSystemSurfaceGLES(OrmelDisplaySurfaceGLES* surface, const uint8_t* rgba, int width, int height,
                                      int x, int y, int drawWidth, int drawHeight);

// Prints "OpenGLES error 0x%04X in %s:%i\n" when GL reports an error; never stops.
void CheckGLError(const char* file, int line);

// Makes a context current while it lives and the previous one again after; a context that is
// current already is not set again.
class GLContextScope
{
public:
    explicit GLContextScope(apple::EAGLContext* context);
    ~GLContextScope();
    GLContextScope(const GLContextScope&) = delete;
    GLContextScope& operator=(const GLContextScope&) = delete;

private:
    apple::EAGLContext* m_Previous = nullptr;
    bool m_Changed = false;
};
void SetCurrentGLContext(apple::EAGLContext* context);
// With a share context, one of its API in its share group; without, API 3 when the system is
// 7.0 or later and the player settings allow 3, else API 2 when they allow 2; null when none
// is made.
apple::EAGLContext* CreateGLContext(apple::EAGLContext* share);
