#pragma once
// OrmelEngine.Screen: the size of the screen in pixels.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct Screen : brevix::Object
{
    static int32_t get_width();
    static int32_t get_height();
    BREVIX_CLASS(Screen)
};
} // namespace OrmelEngine
