#pragma once
// Collision data of meshes and their cooking into the kit's meshes: the mesh's positions and
// triangles (strips turned into triangle lists) welded where positions are equal, cooked into
// a MemoryStream, scaled first when the collider's transform scales them, and made into a kit
// convex or triangle mesh. Meshes cook their shared physics meshes through the physics module
// interface, which answers with these.
//
// Cooking reads the mesh and nothing else of the engine, and the kit's cooking is safe beside a
// stepping scene: meshes cook on the loading thread too.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Mesh;
class MemoryStream;

// The welded positions and triangles (three 16-bit indices each) of the mesh, and the remap
// from each old vertex to the one kept. False for a mesh without vertices (silently), one
// whose vertices are not held in memory, one with a sub-mesh of lines, quads or points, and one
// whose data cannot be indexed in 16 bits or names vertices it does not have (each with a
// message naming the mesh). With sourceTriangles, the same triangles before the weld go there
// too, naming the mesh's own vertices.
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles,
                          dynamic_array<uint16_t>& remap, dynamic_array<uint16_t>* sourceTriangles = nullptr);
// Cooks the mesh into the stream: a convex hull of its points, or its triangles (16-bit,
// turned over when the scale kind mirrors, bit 4). A scale kind other than 0 multiplies every
// vertex by the matrix's 3x3 part first. A single triangle is cooked twice over.
bool CookMeshToStream(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind, MemoryStream& stream);
// A new owned stream of the unscaled cooked mesh, which the caller deletes; null when cooking
// fails.
MemoryStream* CookMeshToNewStream(Mesh& mesh, bool convex);
// A new kit mesh (physkit::ConvexMesh or physkit::TriangleMesh) of the cooked mesh, or null
// without the kit SDK or when cooking fails.
void* CreateCookedMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind);
// A kit mesh from a cooked stream, read from its read position; null without the SDK or when
// the kit refuses the stream.
void* CreateCollisionMesh(bool convex, MemoryStream& stream);
