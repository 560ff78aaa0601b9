#pragma once
// Reads bytes as navigation data and runs the mesh over it: the first byte chooses a
// navigation-mesh set (even) or a single tile (odd, added beside a copy of itself whose header
// places it one tile east, and once more at its own place, which must be refused); the rest is the data. Every
// loaded tile's nearest polygon then takes part in path searches, straight paths (with
// crossings when bit 1 is set), ray casts, surface moves, wall segments and heights, a
// run-time connection between the first two is added, used and removed, and the first tile is
// removed (and, for a set, restored from it). Before that a box is carved out of the middle
// of the first loaded tile as obstacle carving does, and a carved tile the core's checks
// pass takes the old one's place (and is searched after the removal).

#include <cstddef>
#include <cstdint>

struct NavMeshFuzzReport
{
    uint32_t loadStatus = 0;
    int tiles = 0;
    int polygonsFound = 0;
    int paths = 0;
    bool connectionAdded = false;
    int tilesCarved = 0;
};

NavMeshFuzzReport RunNavMeshInput(const uint8_t* data, size_t size);
