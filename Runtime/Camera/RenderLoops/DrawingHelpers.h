#pragma once
// Drawing outside the render loops: a mesh with a given matrix, seen by the camera that is
// rendering; and clearing the active target, with the device or, where the device cannot
// clear part of a target, with a quad of the built-in clear shader.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Quaternion.h"

class Mesh;

// Keeps the view and world matrices, views through the current camera when there is one,
// draws the sub-mesh (every sub-mesh for -1) with the matrix and type, then puts the view
// and the world matrix back.
void DrawMeshWithMatrix(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                        TransformType type);
// The matrix of the rotation with the position as translation.
void DrawMeshWithPositionRotation(const VertexChannelMap& channels, Mesh& mesh, const Vector3f& position,
                                  const Quaternionf& rotation, int subMeshIndex, TransformType type = 0);

// The device's wireframe mode off for the scope's life, and back as it was on every path out:
// the engine's own full-screen and shadow draws are never wireframe.
class WireframeOffScope
{
public:
    explicit WireframeOffScope(GfxDevice& device) : m_Device(device), m_Saved(device.GetWireframe())
    {
        device.SetWireframe(false);
    }
    ~WireframeOffScope() { m_Device.SetWireframe(m_Saved); }
    WireframeOffScope(const WireframeOffScope&) = delete;
    WireframeOffScope& operator=(const WireframeOffScope&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Saved;
};

// With the device when it clears any viewport, or when the viewport covers the whole target;
// otherwise with a quad (depth and stencil values unused).
void ClearRenderTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil);
// Applies pass (flags & 7) of the clear shader's current sub-shader, which must have eight,
// and draws a full-screen quad in the colour; wireframe and matrices are put back after.
void ClearWithQuad(uint32_t clearFlags, const ColorRGBAf& color);
