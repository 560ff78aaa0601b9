// Presenting a 640 x 960 screen rendered at 320 x 480: the main display's present preparation
// (the engine's blit stretching the target texture over the system framebuffer, then the
// discard) against one glBlitFramebuffer of the same pixels between the same framebuffers, on
// the player's OpenGL ES 3 device over Mesa. Both wait for the GPU with glFinish.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/OrmelAppController.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "bench/common/RatioMain.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
// Set once by main after the surface has passed its checks and before the benchmarks run, so both
// rows use it without a null test.
OrmelDisplaySurfaceGLES* s_Surface = nullptr;

void BM_PresentUpscaleAndDiscard(benchmark::State& state)
{
    for (auto _ : state)
    {
        PreparePresentGLES(s_Surface);
        // Without this wait the loop would time little more than the issuing of commands, as GL
        // may run them later.
        gGL.glFinish();
    }
}

void BM_HandWrittenBlit(benchmark::State& state)
{
    for (auto _ : state)
    {
        gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, s_Surface->targetFramebuffer);
        gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s_Surface->systemFramebuffer);
        // The rectangles are fixed numbers, so they hold only for the sizes main checks: 320 to
        // 640 and 480 to 960, a doubling on each axis with linear filtering.
        gGL.glBlitFramebuffer(0, 0, 320, 480, 0, 0, 640, 960, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gGL.glFinish();
    }
    // The raw binds above went past the device, so its record of the GL state no longer holds and
    // is dropped before engine code draws again.
    GetGfxDevice().InvalidateState();
}

BENCHMARK(BM_PresentUpscaleAndDiscard);
BENCHMARK(BM_HandWrittenBlit);

// Swallows console output while the engine starts and renders its first frames; main removes it
// before the timings are printed.
int Quiet(int, const char*, va_list)
{
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string bundle = (std::filesystem::temp_directory_path() / "ormel_bench_shell_present").string();
    // Clears anything left by a run that ended early, so the builder starts without old data.
    std::filesystem::remove_all(bundle);
    const std::string command = std::string(ORMEL_DATABUILDER_PROGRAM) + " -scene Level1 '" + bundle + "' > /dev/null";
    if (std::system(command.c_str()) != 0)
    {
        std::fprintf(stderr, "the data builder failed: %s\n", command.c_str());
        return 1;
    }
    apple::LoadGLESDriver();
    EngineProcessSetup();
    StartScriptRuntime();
    SetConsoleOutputHook(Quiet);
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
    apple::SetHeadlessGLESSurfaceSize(640, 960);
    ShellInitEngineNoGraphics(bundle);
    ShellSetDrawableSize(640, 960);
    ShellInitEngineGraphics();
    ShellLoadFirstLevel();
    ShellRequestResolution(320, 480);
    RepaintTick(false, true);
    RepaintTick(false, true);
    SetConsoleOutputHook(nullptr);
    s_Surface = DisplayManager::Instance().MainDisplay()->SurfaceGLES();
    // A zero target would make the hand-written blit read the default framebuffer, and equal sizes
    // would leave nothing to stretch.
    if (s_Surface == nullptr || s_Surface->targetFramebuffer == 0 || s_Surface->renderWidth != 320 ||
        s_Surface->systemWidth != 640)
    {
        std::fprintf(stderr, "the main display does not render at 320 x 480 on 640 x 960\n");
        return 1;
    }
    // The last number is the highest ratio accepted: against a 1.0 ms blit, presenting may take
    // 1.5 ms.
    const int result =
        ormel::bench::RunWithRatios(argc, argv, {{"BM_PresentUpscaleAndDiscard", "BM_HandWrittenBlit", 1.5}});
    ShellShutdown();
    std::filesystem::remove_all(bundle);
    return result;
}
