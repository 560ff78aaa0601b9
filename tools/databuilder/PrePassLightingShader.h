#pragma once
// The pre-pass loop's lighting shader, "Hidden/Internal-PrePassLighting", made by code: each
// light's shape drawn over the pixels it may light rebuilds the surface from
// "_CameraDepthTexture" and the view-space normals of "_CameraNormalsTexture" and adds the
// light's diffuse term to the light buffer. Pass 0 (LDR) multiplies exp2(-light) into a buffer
// cleared to white, so that -log2 of the buffer is the sum of the lights; pass 1 (HDR) adds the
// light itself to a buffer cleared to black. The loop sets the stencil, cull and depth states.
//
// One program variant for each light keyword and the shadows it can have: directional lights
// with or without a cookie (repeating over the plane across the light), with the screen-space
// shadows collected for them; point lights with or without a cube cookie, with a cube map of
// distances as their shadows; spot lights through their cookie, with a depth map compared by
// the program or by the sampler ("SHADOWS_NATIVE"); soft shadows of spot and point lights take
// four taps.

#include <string>

namespace databuilder
{
const std::string& PrePassLightingShaderText();
} // namespace databuilder
