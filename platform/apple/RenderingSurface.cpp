#include "platform/apple/RenderingSurface.h"

#include <atomic>

namespace apple
{
namespace
{
std::atomic<int> s_RenderingAPIChoice(kRenderingAPIOpenGLES3);
std::atomic<PresentFunction> s_Present(nullptr);
std::atomic<PresentFunction> s_PresentCallback(nullptr);
std::atomic<long> s_PresentedFrames(0);
} // namespace

int GetRenderingAPIChoice()
{
    return s_RenderingAPIChoice.load(std::memory_order_relaxed);
}

void SetRenderingAPIChoice(int choice)
{
    s_RenderingAPIChoice.store(choice, std::memory_order_relaxed);
}

void ShellPresentFrame()
{
    s_PresentedFrames.fetch_add(1, std::memory_order_relaxed);
    if (PresentFunction callback = s_PresentCallback.load(std::memory_order_acquire))
    {
        callback();
        return;
    }
    if (PresentFunction present = s_Present.load(std::memory_order_acquire))
        present();
}

void SetDisplaySurfacePresent(PresentFunction present)
{
    s_Present.store(present, std::memory_order_release);
}

void SetShellPresentCallback(PresentFunction callback)
{
    s_PresentCallback.store(callback, std::memory_order_release);
}

long GetPresentedFrameCount()
{
    return s_PresentedFrames.load(std::memory_order_relaxed);
}
} // namespace apple
