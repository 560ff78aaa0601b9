#pragma once
// Drawing one sub-mesh of a mesh through its vertex buffer, as renderers, the shader pass
// code and terrain trees do.

#include "Runtime/GfxDevice/VertexBuffer.h"

class Mesh;

// The index is limited to the mesh's last sub-mesh; a mesh without sub-meshes draws nothing.
void DrawVBOSubMesh(VBO& vbo, const Mesh& mesh, const VertexChannelMap& channels, int subMeshIndex);
// Through the mesh's vertex buffer for the channels' source mask; nothing when the mesh
// gives none.
void DrawMeshSubMesh(const VertexChannelMap& channels, Mesh& mesh, int subMeshIndex);
