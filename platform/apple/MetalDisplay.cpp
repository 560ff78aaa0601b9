/*
 * Keeps the main display's size and command queue in one mutex-guarded state object, and passes
 * requests for the bundle and the device on to the Metal layer.
 */
#include "platform/apple/MetalDisplay.h"

#include <mutex>

namespace apple
{
namespace
{
struct DisplayState
{
    std::mutex mutex;
    int width = 480;
    int height = 720;
    mtl::Ref<mtl::CommandQueue> queue;
};

DisplayState& GetDisplayState()
{
    // Kept for the process: the queue may outlive every caller.
    static DisplayState* state = new DisplayState();
    return *state;
}
} // namespace

void InitMainDisplayRendering(int& width, int& height)
{
    DisplayState& state = GetDisplayState();
    std::lock_guard<std::mutex> lock(state.mutex);
    width = state.width;
    height = state.height;
}

void SetMainDisplaySize(int width, int height)
{
    // A size with a zero or negative side is ignored whole: after 0 x 600 the earlier width and
    // height both stay.
    if (width <= 0 || height <= 0)
        return;
    DisplayState& state = GetDisplayState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.width = width;
    state.height = height;
}

mtl::Bundle* GetMetalBundle()
{
    return mtl::GetFrameworkBundle();
}

mtl::Ref<mtl::Device> GetMetalDevice()
{
    return mtl::CreateSystemDefaultDevice();
}

mtl::Ref<mtl::CommandQueue> GetMetalCommandQueue()
{
    mtl::Ref<mtl::Device> device = GetMetalDevice();
    DisplayState& state = GetDisplayState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The cached queue belongs to one device. Without a device it is dropped, with the same device
    // it is returned again, and with a different one it is replaced.
    if (!device)
        state.queue = nullptr;
    else if (!state.queue || state.queue->GetDevice() != device.Get())
        state.queue = device->NewCommandQueue();
    return state.queue;
}
} // namespace apple
