/*
 * Builds a gradient's default keys and flattens its separate colour and alpha keys into one table
 * sorted by time. m_Keys serves both: red, green and blue of entry i belong to m_ColorTimes[i],
 * its alpha to m_AlphaTimes[i]. CollectKeyTimes merges the two time lists, evaluates the gradient
 * at each distinct time through FindSegment, and stores packed colours with a reciprocal of each
 * step's length. Times are 16-bit, with 65535 standing for 1.
 */
#include "Runtime/Math/Gradient.h"

#include <algorithm>

Gradient::Gradient()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = ColorRGBA32(255, 255, 255, 255);
    m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

namespace
{
uint32_t Pack(ColorRGBA32 color)
{
    return (uint32_t)color.r | ((uint32_t)color.g << 8) | ((uint32_t)color.b << 16) | ((uint32_t)color.a << 24);
}

// The segment of times (count of them, at least 2) that holds t once t is clamped to
// their range, and the weight of its end key, 0 to 256.
void FindSegment(const uint16_t* times, int count, uint32_t t, int& segment, uint32_t& weight)
{
    // A time on a key falls in the segment that ends there, with weight 256; the first key's own
    // time gets weight 0.
    t = std::clamp<uint32_t>(t, times[0], times[count - 1]);
    segment = count - 2;
    for (int i = 0; i < count - 1; ++i)
    {
        if (t <= times[i + 1])
        {
            segment = i;
            break;
        }
    }
    uint32_t span = (uint32_t)times[segment + 1] - times[segment];
    if (span == 0)
        span = 1;
    // Unsigned throughout: keys given out of order give a meaningless colour, never
    // undefined arithmetic.
    weight = (((t - times[segment]) * 65536u) / span) >> 8;
}
}

bool Gradient::CollectKeyTimes(const Gradient& gradient, MergedGradientTable& table)
{
    // Cleared first, so a gradient that is turned down leaves an empty table.
    table.count = 0;
    if (!gradient.HasValidKeyCounts())
        return false;

    uint32_t times[2 * kMaxKeys];
    int count = 0;
    for (int i = 0; i < gradient.m_NumColorKeys; ++i)
        times[count++] = gradient.m_ColorTimes[i];
    for (int i = 0; i < gradient.m_NumAlphaKeys; ++i)
        times[count++] = gradient.m_AlphaTimes[i];

    // A repeated time is replaced by the last entry, which is then examined in its place.
    for (int k = 0; k < count; ++k)
    {
        for (int j = k + 1; j < count;)
        {
            if (times[j] == times[k])
                times[j] = times[--count];
            else
                ++j;
        }
    }
    // Filling gaps from the end breaks the order, and the step lengths below need rising times.
    std::sort(times, times + count);

    const int colorKeys = gradient.m_NumColorKeys;
    const int alphaKeys = gradient.m_NumAlphaKeys;
    for (int entry = 0; entry < count; ++entry)
    {
        float scaled = std::clamp((float)times[entry] / 65535.0f, 0.0f, 1.0f);
        // Rounding brings back the same integer the division started from.
        uint32_t t = (uint32_t)(scaled * 65535.0f + 0.5f);
        if (t > 65535)
            t = 65535;

        // With fewer than two colour keys the colour is white.
        uint32_t rgb = 0x00FFFFFF;
        uint32_t stepAlpha = 255;
        if (colorKeys >= 2)
        {
            int i;
            uint32_t w;
            FindSegment(gradient.m_ColorTimes, colorKeys, t, i, w);
            uint32_t k0 = Pack(gradient.m_Keys[i]);
            uint32_t k1 = Pack(gradient.m_Keys[i + 1]);
            // Red and blue are blended in one multiplication. Falling channels wrap around and the
            // masks drop the excess: red from 255 to 0 at weight 128 gives 255 - 128 = 127.
            uint32_t d = ((k1 & 0x00FF00FFu) - (k0 & 0x00FF00FFu)) * w;
            uint32_t red = (k0 + (d >> 8)) & 0xFFu;
            uint32_t blue = ((k0 & 0x00FF00FFu) + (d >> 8)) & 0xFF0000u;
            uint32_t g = (((k1 >> 8) & 0x00FF00FFu) - ((k0 & 0xFF00FF00u) >> 8)) * w + (k0 & 0xFF00FF00u);
            uint32_t green = g & 0xFF00u;
            rgb = red | green | blue;
            // Alpha blended along the colour times, kept when there are fewer than two alpha keys.
            stepAlpha = g >> 24;
        }

        uint32_t alpha = stepAlpha;
        if (alphaKeys >= 2)
        {
            int i;
            uint32_t w;
            FindSegment(gradient.m_AlphaTimes, alphaKeys, t, i, w);
            uint32_t a0 = gradient.m_Keys[i].a;
            uint32_t a1 = gradient.m_Keys[i + 1].a;
            alpha = (a0 + (((a1 - a0) * w) >> 8)) & 0xFFu;
        }

        table.colors[entry] = rgb | (alpha << 24);
        table.times[entry] = t;
    }

    table.count = (uint32_t)count;
    for (int i = 1; i < count; ++i)
    {
        uint32_t distance = table.times[i] - table.times[i - 1];
        // 2^24 over the distance, plus 1 to make up for truncation: for 3, 5592405 × 3 falls one
        // short of 2^24. Entry 0 has no step before it and is not written.
        table.stepFactors[i] = 16777216u / (distance == 0 ? 1u : distance) + 1u;
    }
    return true;
}
