#pragma once
// The shell's side of Metal: the framework bundle, loaded at run time, the Metal device the
// shell made for the main display (none on this machine unless one was installed, see
// mtl::SetSystemDefaultDevice), the main display's command queue, and the display's size,
// which the device asks for when it is created.

#include "platform/metal/MetalDevice.h"

namespace apple
{
// Prepares the main display for rendering and gives the resolution it asks for: the shell's
// window size (480 x 720 unless set).
void InitMainDisplayRendering(int& width, int& height);
void SetMainDisplaySize(int width, int height);

// The framework's bundle, through which the device finds the descriptor classes by name.
mtl::Bundle* GetMetalBundle();
// The system's device for the main display; null when there is none.
mtl::Ref<mtl::Device> GetMetalDevice();
// The command queue of the main display's surface, made from the device on first use and
// again when the device changes; null without a device.
mtl::Ref<mtl::CommandQueue> GetMetalCommandQueue();
} // namespace apple
