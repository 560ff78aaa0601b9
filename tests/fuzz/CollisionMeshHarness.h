#pragma once
// Collision meshes from hostile data, two ways. Meshes: bytes read as a stored mesh record (as
// the mesh fuzz target reads them, after one byte of options) are extracted and cooked
// as triangles and as a hull, unscaled, scaled or mirrored as the options say, and what cooks
// is made into kit meshes with shapes and met by a ray. Cooked streams: bytes read by the kit
// as a cooked triangle mesh, as a cooked convex mesh and as a cooked cloth mesh, and what it
// makes is used the same way, a cloth mesh by a cloth stepped on it. The fuzz targets and the corpus test run the same code; a broken promise aborts, as a
// crash would.

#include <cstddef>
#include <cstdint>
#include <vector>

class Mesh;

// The first byte of a mesh input.
enum CollisionMeshOption : uint8_t
{
    // Cooked under a non-uniform scale.
    kCookScaled = 1,
    // Cooked under a mirroring scale (wins over kCookScaled).
    kCookMirrored = 2,
    // The mesh's own after-load step runs first (it cooks what its usage flags ask for).
    kCookAfterLoad = 4
};

struct CollisionMeshReport
{
    bool extracted = false;
    size_t vertices = 0;
    size_t triangleIndices = 0;
    bool cookedTriangles = false;
    bool cookedHull = false;
};

CollisionMeshReport CookCollisionMesh(const uint8_t* data, size_t size);
// The options byte, then the mesh's stored record.
std::vector<uint8_t> WriteCollisionMesh(uint8_t options, Mesh& mesh);

struct CookedStreamReport
{
    bool triangleMesh = false;
    bool convexMesh = false;
    bool clothMesh = false;
};

CookedStreamReport ReadCookedStream(const uint8_t* data, size_t size);

// Starts the engine with its classes and 3D physics once per process, for the fuzz targets.
void StartEngineForCollisionMeshes();
