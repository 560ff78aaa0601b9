#pragma once
// The vertex routines of batching: a mesh's or a sprite's vertices transformed by one
// matrix into the channels' default layout, as the device's dynamic batches write them.
// The graphics library installs them, with the skinning job, as the device layer's mesh
// routines.

#include "Runtime/GfxDevice/MeshVertexRoutines.h"

// Writes vertexCount vertices in the default layout of the channels in the mask:
// positions, normals and tangents (w kept) transformed, the other channels copied; a
// channel of the mask without a source is written as zeros. Meshes whose channels lie in
// one stream in their default order go through the vertex kernels.
void TransformVertices(const uint8_t* const sources[kShaderChannelCount], const int strides[kShaderChannelCount],
                       uint32_t channelMask, uint8_t* destination, const Matrix4x4f& matrix, bool multiStream,
                       int vertexCount);
// Sprite vertices: position, (the matrix's -Z axis as normal), the colour, the texture
// coordinates, (the matrix's X axis with w -1 as tangent). Tangents are written only with
// normals.
void TransformSpriteVertices(uint8_t* destination, const Matrix4x4f& matrix, const SpriteVertex* source,
                             int vertexCount, ColorRGBA32 color, bool hasNormals, bool hasTangents);

// Installs the routines with the device layer (done when the library is linked; tests that
// replaced them call it again).
void InstallMeshVertexRoutines();
