#pragma once
// Drawing the halo manager's halos for the current camera (installed as its draw call).

#include <cstdint>

struct CullResults;
class HaloManager;
namespace Ormel
{
class Material;
}

// Only the first of more halos are drawn in a frame.
const uint32_t kMaxHalosPerFrame = 3120;
// One halo's vertices in the strip.
const uint32_t kHaloVertexCount = 21;

// The material of "Hidden/Internal-Halo", made on first need and kept for the process; null
// while the shader does not exist.
Ormel::Material* CreateHaloMaterial();
// Nothing without halos, under a replacement shader, without a current camera or the material,
// or when the dynamic buffer has no room.
void DrawHalos(const HaloManager& manager, const CullResults& cullResults);
