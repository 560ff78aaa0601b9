#pragma once
// Merges vertices with identical positions and rewrites a triangle index list to the
// merged vertices. The collision-mesh extraction of 3D physics runs it on the vertices and
// triangles it takes from a mesh.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector3.h"

// Vertex indices are 16-bit: at most this many vertices.
constexpr size_t kMaxWeldVertices = 65536;

// Fills remap with the output vertex of every input vertex (output vertices keep the order
// of their first occurrence). True when a vertex was merged: positions are shortened and
// indices rewritten. False when every vertex is distinct, and also, with nothing changed,
// when there are more than kMaxWeldVertices vertices (remap left empty) or an index names
// no vertex (remap the identity).
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);
