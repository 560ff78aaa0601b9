#pragma once
// The image effects' shaders (game/framework/ImageEffects.h), our own GLSL.
#include <string>

namespace databuilder
{
// "Ormel/Image Effects/Blur": one pass averaging the source read at the multi-tap blit's four
// texture coordinates.
std::string BlurEffectShaderText();
// "Ormel/Image Effects/Bloom": pass 0 lays "_Bloom" over the source, pass 1 keeps what lies
// above "_Parameter".z of the source read at "_OffsetsA" and "_OffsetsB" scaled by
// "_Parameter".w, pass 2 averages the source read at those offsets.
std::string BloomEffectShaderText();
} // namespace databuilder
