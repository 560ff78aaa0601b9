#pragma once
// A texture stage of a pass without shader programs, as the shader system describes it and
// the devices read it when they make and bind texture combiners: the texture property, the
// encoded colour and alpha combiner operations, the texture matrix property, and the stage's
// constant colour (four components, each a constant or a float property, or one vector
// property).

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Glintmark
{
struct TextureBinding
{
    // The texture property's identifier; -1: none.
    int32_t textureProperty = -1;
    // The texture matrix property's identifier; -1: none.
    int32_t matrixProperty = -1;
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
    ColorPropertyRef constantColor;
    // The stage names a constant colour.
    uint8_t hasConstantColor = 0;
};
} // namespace Glintmark
