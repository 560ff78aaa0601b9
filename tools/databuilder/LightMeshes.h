#pragma once
// The built-in meshes the pre-pass lighting draws light volumes with, unit shapes that a
// light's matrix scales to its range: "icosahedron.fbx" and "icosphere.fbx" (an icosahedron
// divided once), both enclosing the unit sphere so that a point light's volume covers its
// range, and "pyramid.fbx", apex at the origin and its square base at z = 1 with corners at
// x, y = ±1, a spot light's cone enclosed. Faces wind counter-clockwise seen from outside.

#include <vector>

class Mesh;

namespace databuilder
{
// The three meshes, named; the caller owns them.
Mesh* MakeIcosahedronMesh();
Mesh* MakeIcosphereMesh();
Mesh* MakePyramidMesh();
} // namespace databuilder
