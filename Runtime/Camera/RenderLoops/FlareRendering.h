#pragma once
// Drawing the flare manager's flares for the current camera (installed as its render call).

namespace Ormel
{
class Material;
}
class FlareManager;

// The material of "Hidden/Internal-Flare", made on first need and kept for the process; null
// while the shader does not exist.
Ormel::Material* GetFlareMaterial();
// Fades the current camera's flares, then draws each used, visible flare whose asset and
// texture resolve, in view space; the pass is set up again only when the texture changes.
// Nothing without the material or a current camera.
void DrawFlares(FlareManager& manager);
