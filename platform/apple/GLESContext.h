#pragma once
// The main display's OpenGL ES context: in the shell's window through SDL2, or headless
// through EGL on Mesa's surfaceless platform with an off-screen surface of its own. The
// graphics device asks for it before it reads the capabilities; presenting a frame swaps
// the window's buffers and does nothing headless.

struct SDL_Window;

namespace apple
{
// Loads the OpenGL ES driver and opens the headless display. The program calls it before
// the engine's memory manager starts: the driver's libraries allocate their process-lengthy
// state as they load and give it back only at exit, after the manager has ended, which then
// finds those blocks in the heap that outlives it. False when no display opens (creating
// the context reports why).
bool LoadGLESDriver();
// Sets SDL's context attributes for OpenGL ES 3 with depth and stencil; the shell calls it
// before it creates a window with SDL_WINDOW_OPENGL.
void PrepareGLESWindowAttributes();
// The window the context draws into; null (the start) renders headless.
void SetGLESWindow(SDL_Window* window);
// The size of the headless surface (the shell's window size, 480 x 720, unless set).
void SetHeadlessGLESSurfaceSize(int width, int height);
void GetHeadlessGLESSurfaceSize(int& width, int& height);
// Whether the context draws into a surface of its own (the window, or the headless
// off-screen surface): framebuffer 0 then has storage. Without one the shell makes its own
// back buffer.
bool HasGLESSurface();

// Prepares the main display's rendering surface and makes its OpenGL ES context current;
// a context made before is only made current again. The version asked for is ignored:
// the context always offers OpenGL ES 3, which runs OpenGL ES 2 code. False, with the
// reason in GetGLESContextFailure, when no context can be made.
bool CreateGLESContext(int apiVersion, bool unused);
const char* GetGLESContextFailure();
bool HasGLESContext();
// Makes the context current on the calling thread, or no context at all.
void MakeGLESContextCurrent();
void ClearCurrentGLESContext();
// Whether the context can be used, and whether the device must rebuild what it made: always
// usable here, and never needing a reset, unless a test stands in a lost context.
bool CheckGLESDeviceLost(bool& resetNeeded);
// Tests of the device's lost-context handling: the checks answer these from now on;
// ClearSimulatedGLESContextLoss returns them to the platform's answers.
void SimulateGLESContextLoss(bool usable, bool resetNeeded);
void ClearSimulatedGLESContextLoss();
// Ends the context and its surface, before the window it draws into goes; the contexts that
// share with it end too (their handles stay until released).
void DestroyGLESContext();

// ---- Contexts as the shell's views hold them ---------------------------------------------
// A handle on an OpenGL ES context of an API (2 or 3). Without a share context it stands for
// the main context above (made on first request); with one it is a context of its own in the
// same share group: EGL's surfaceless context headless, SDL's shared context in the window.
// Framebuffers stay with the context that made them; textures, buffers and renderbuffers are
// the group's.
struct EAGLContext;
// Null for another API, or when the context cannot be made (GetGLESContextFailure says why).
EAGLContext* EAGLContextCreate(int api, EAGLContext* share);
void EAGLContextRelease(EAGLContext* context);
int EAGLContextGetAPI(const EAGLContext* context);
// Makes the context current (null: none); false when its context has ended.
bool EAGLContextSetCurrent(EAGLContext* context);
EAGLContext* EAGLContextGetCurrent();
// The context MakeGLESContextCurrent makes current from now on (null: the main one).
void SetDeviceGLESContext(EAGLContext* context);
// The shell's start of the graphics device's context: CreateGLESContext calls it in place of
// its own, while one is set.
typedef bool (*GLESDeviceContextStart)();
void SetGLESDeviceContextStart(GLESDeviceContextStart start);
// Shows what framebuffer 0 of the window holds; nothing headless.
void SwapGLESWindow();
// The window's drawable size in pixels; false headless.
bool GetGLESWindowDrawableSize(int& width, int& height);

// The layer a view draws through: the pixel size of its drawable and the drawable's
// properties, which the shell sets before it gives the layer's storage to a renderbuffer.
struct EAGLLayer
{
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool opaque = false;
    bool retainedBacking = false;
    // kEAGLColorFormatRGBA8 or kEAGLColorFormatRGB565.
    int colorFormat = 0;
};
enum
{
    kEAGLColorFormatRGBA8 = 0,
    kEAGLColorFormatRGB565 = 1
};
} // namespace apple
