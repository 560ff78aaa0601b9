#pragma once
// OpenGL ES has no fixed-function pipeline: before a draw without a GPU program the device
// condenses what the fixed-function vocabulary set (lighting, colour material, fog, texture
// units with their combiners, coordinate generation and transforms, alpha test, points)
// into a FixedFunctionState, and the generator writes a vertex and a fragment shader for it
// in GLSL. The texts are written only when the key was never seen; the caches keep the
// shaders and programs for the rest of the run.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/FixedFunctionCombiners.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"

struct GLESDeviceState;

// The key of the device's state for the next draw with the fog mode (-1 counts as 0).
// An unknown colour-material mode is reported and adds nothing. The alpha test is 0 with
// a native alpha test and for functions 0, 8 and 255.
FixedFunctionState BuildFixedFunctionState(const GLESDeviceState& device, int fogMode);

// The shader texts of a key for a GLSL version (200: OpenGL ES 2, 300: OpenGL ES 3). With
// the capabilities' uniform buffers the vertex shader keeps its matrices in two blocks.
std::string BuildVertexShaderSourceGLES(const FixedFunctionState& state, int version);
std::string BuildFragmentShaderSourceGLES(const FixedFunctionState& state, int version);

// Appends the statement of one combiner word of a unit for the part.
void WriteCombinerGLES(std::string& text, int unit, uint32_t combiner, int part);
// Appends one operand: "(" [one minus] source ")" and the part's swizzle.
void WriteCombinerSourceGLES(std::string& text, int unit, int part, int modifier, int source);
