#pragma once
// OrmelEngine.Screen: the size of the screen in pixels and its density, as the screen manager
// has them; and OrmelEngine.Resolution, a screen size with its refresh rate.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct Resolution
{
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_RefreshRate;

    int32_t get_width() { return m_Width; }
    void set_width(int32_t value) { m_Width = value; }
    int32_t get_height() { return m_Height; }
    void set_height(int32_t value) { m_Height = value; }
    int32_t get_refreshRate() { return m_RefreshRate; }
    void set_refreshRate(int32_t value) { m_RefreshRate = value; }
    BREVIX_VALUETYPE(Resolution)
};

struct Screen : brevix::Object
{
    static int32_t get_width();
    static int32_t get_height();
    // Dots per inch; 0 when unknown.
    static float get_dpi();
    BREVIX_CLASS(Screen)
};
} // namespace OrmelEngine
