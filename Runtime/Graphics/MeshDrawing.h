#pragma once
// Drawing one sub-mesh of a mesh through its vertex buffer, as renderers, the shader pass
// code and terrain trees do.

#include "Runtime/GfxDevice/VertexBuffer.h"

class Mesh;

// The index is limited to the mesh's last sub-mesh; a mesh without sub-meshes, and a
// sub-mesh of an unknown topology, draw nothing.
void DrawVBOSubMesh(VBO& vbo, const Mesh& mesh, const VertexChannelMap& channels, int subMeshIndex);
// Through the mesh's shared vertex buffer for the channels' source mask; nothing when the
// mesh gives none (a mesh without indices, or no device).
void DrawMeshSubMesh(const VertexChannelMap& channels, Mesh& mesh, int subMeshIndex);
