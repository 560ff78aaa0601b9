#pragma once
// Scenes for culling tests: the camera scene with unit boxes (a mesh filter and mesh renderer
// over one unit-cube mesh) that join the renderer scene, a camera at the origin looking along
// +z, and the names of what cull results hold.

#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"

class Mesh;

class CullingScene : public CameraScene
{
protected:
    void SetUp() override;
    void TearDown() override;

    RendererScene& Scene() { return GetRendererScene(); }
    // An active game object "name" with a unit box at the position, on the layer; with a probe
    // when asked.
    MeshRenderer* MakeBox(const char* name, const Vector3f& position, int layer = 0, bool withProbe = false);
    // A camera at position looking along +z (field of view 60, near 0.3, far 1000).
    Camera* MakeViewer(const char* name, const Vector3f& position = Vector3f(0, 0, 0), bool withProbe = false);
    static std::vector<float> Xyz(const Vector3f& v) { return {v.x, v.y, v.z}; }
    // The game-object names of the visible nodes' renderers, in order.
    static std::vector<std::string> Seen(const CullResults& results);
    // The frame as the player runs it: the visibility pass, then every camera.
    void RenderFrame();

    Mesh* m_Mesh = nullptr;
};
