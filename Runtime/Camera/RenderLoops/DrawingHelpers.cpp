/*
 * Draws meshes and clears the active target through the global graphics device, putting back the
 * view and world matrices it changes. The position and rotation call builds a matrix and hands it
 * to the matrix call, which does the device work. ClearRenderTarget chooses between the device's
 * own clear and ClearWithQuad. ClearWithQuad is also registered during static initialisation, so
 * it can run without going through ClearRenderTarget.
 */
#include "Runtime/Camera/RenderLoops/DrawingHelpers.h"

#include <cstring>

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshDrawing.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

namespace
{
// One pass per combination of the colour, depth and stencil bits.
const int kClearShaderPassCount = 8;
// The quad lies inside the orthographic depth range of the clear.
const float kClearQuadDepth = -100.0f;
// Devices that clear inside a begun pass draw this quad.
const bool s_ClearQuadInstalled = (SetClearQuadRoutine(ClearWithQuad), true);
}

void DrawMeshWithMatrix(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                        TransformType type)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, world;
    // Copied by value, because the Set calls below replace the device's current matrices before
    // these are needed again.
    std::memcpy(view.m_Data, device.GetViewMatrix(), sizeof(view.m_Data));
    std::memcpy(world.m_Data, device.GetWorldMatrix(), sizeof(world.m_Data));
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    DeviceSetWorldMatrixAndScaleMode(matrix, type);
    if (subMeshIndex == -1)
    {
        for (int i = 0; i < (int)mesh.GetSubMeshCount(); ++i)
            DrawMeshSubMesh(channels, mesh, i);
    }
    else
        DrawMeshSubMesh(channels, mesh, subMeshIndex);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

void DrawMeshWithPositionRotation(const VertexChannelMap& channels, Mesh& mesh, const Vector3f& position,
                                  const Quaternionf& rotation, int subMeshIndex, TransformType type)
{
    Matrix4x4f matrix;
    Matrix4x4SetTR(matrix, position, rotation);
    DrawMeshWithMatrix(channels, mesh, matrix, subMeshIndex, type);
}

void ClearRenderTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    GfxDevice& device = GetGfxDevice();
    int viewport[4];
    device.GetViewport(viewport);
    int width = device.GetCurrentTargetWidth();
    int height = device.GetCurrentTargetHeight();
    // With a 1920x1080 target, a viewport of 0, 0, 1920, 1080 passes, while 0, 0, 960, 1080 fails
    // on the width and takes the quad unless the device clips its clears.
    bool wholeTarget = viewport[0] == 0 && viewport[1] == 0 && viewport[2] == width && viewport[3] == height;
    if (gGraphicsCaps.clearClipsToViewport || wholeTarget)
        device.Clear(clearFlags, color, depth, stencil);
    else
        ClearWithQuad(clearFlags, color);
}

void ClearWithQuad(uint32_t clearFlags, const ColorRGBAf& color)
{
    Shader* shader = Shader::GetClearShader();
    Glintmark::SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    // Leaves before any device state is touched. The exact count also keeps the masked index below
    // in range: flags of 5 select pass 5, and the highest possible index is 7.
    if (subShader == nullptr || subShader->GetPassCount() != kClearShaderPassCount)
        return;
    GfxDevice& device = GetGfxDevice();
    subShader->GetPass((int)(clearFlags & kGfxClearAll))->Apply(0, nullptr, shader);

    // Declared before the orthographic matrices are loaded so that it holds the caller's; they
    // return when the function ends, after the inner scope has restored wireframe.
    DeviceMatricesGuard matrices;
    {
        WireframeOffScope wireframe(device);
        LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        // The corners run around the edge of the unit square, (0,0), (0,1), (1,1), (1,0); swapping
        // two neighbours would make the quad cross itself.
        device.ImmediateVertex(0.0f, 0.0f, kClearQuadDepth);
        device.ImmediateVertex(0.0f, 1.0f, kClearQuadDepth);
        device.ImmediateVertex(1.0f, 1.0f, kClearQuadDepth);
        device.ImmediateVertex(1.0f, 0.0f, kClearQuadDepth);
        device.ImmediateEnd();
    }
}
