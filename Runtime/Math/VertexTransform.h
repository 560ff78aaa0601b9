#pragma once
// Vertices transformed into a batch buffer: the mesh batching of the graphics device and the
// sprite batches write what these produce straight into the dynamic vertex buffer.
//
// TransformVertices packs each vertex without gaps: position M * (x, y, z, 1) as three
// floats; the normal, when present, by the 3x3 part of M divided by the length of M's x axis
// (not normalised: a uniform scale leaves unit normals unit); colour (4 bytes), uv0 and uv1
// (8 bytes each) copied; the tangent's x, y, z as the normal and its w copied. Each source
// channel advances by its own stride. Position, normal and tangent are float channels.
//
// Single-stream vertices whose channels the vector kernels can read go through those
// kernels; everything else through the portable loop. Both give the same bytes.

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/StrideIterator.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// severalStreams: some channel lies outside the stream of the position; the kernels cannot
// take such vertices.
void TransformVertices(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                       StrideIterator<ColorRGBA32> color, StrideIterator<Vector2f> uv0, StrideIterator<Vector2f> uv1,
                       StrideIterator<Vector4f> tangent, void* destination, const Matrix4x4f& matrix,
                       size_t vertexCount, bool severalStreams);

// Sprite vertices (position as three floats, uv as two: 20 bytes each; byteLength = 20 x the
// vertex count) into position M * (x, y, z, 1), then with wantNormal the normal minus M's
// third column, then the colour and the uv, then with wantNormal and wantTangent the tangent
// (M's first column, w -1): 24, 36 or 52 bytes a vertex. A tangent is never written without
// the normal.
void TransformSpriteVertices(void* destination, const void* source, size_t byteLength, const Matrix4x4f& matrix,
                             uint32_t color, bool wantNormal, bool wantTangent);
