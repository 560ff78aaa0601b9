#pragma once
// What the demo's lit level draws with: a unit cube with a normal per face, and the shader
// "Demo/Lit" of our own GLSL. Its first sub-shader lights per pixel on the forward path: a
// "FORWARDBASE" pass with the main directional light, the harmonics' constant term as ambient
// and the material's "_Color", and an additive "FORWARDADD" pass per extra light, fading with
// the squared distance from a local light. Its second sub-shader is vertex-lit: a "VERTEX"
// pass lit by the device's fixed-function lights. "Demo/LitPrePass" is the same shader whose first
// sub-shader also draws on the pre-pass path: a "PREPASSBASE" pass writing view-space normals and
// a "PREPASSFINAL" pass lit by the (LDR) light buffer and the same ambient. With shadows it is
// "Demo/LitPrePassShadowed", whose first sub-shader also has a "SHADOWCASTER" pass for spot,
// directional and point light shadow maps.

#include <string>

class Mesh;

namespace databuilder
{
std::string LitShaderText(bool withPrePass = false, bool castsShadows = false);
// A new mesh (24 vertices, positions and normals, 12 triangles in one sub-mesh) from -0.5 to
// 0.5 on each axis; the caller places or destroys it.
Mesh* MakeLitCubeMesh();
} // namespace databuilder
