#pragma once
// Reads bytes as the baked occlusion data ("m_PVSData") of a level's scene settings, inside
// their whole stored form with references to the data builder's four room boxes (and to
// things that are no renderer), and uses them as the engine does: the settings go to the
// occlusion-culling kit, the renderer scene rebuilds its occlusion structures from them, a
// camera in the first room culls with occlusion culling, every gate is opened and closed, the
// camera culls again, and the level goes. Data the kit takes must keep the scene's promises
// (static object i in node i, a node per object, every renderer's handle naming its node, the
// boxes back as dynamic nodes once the level is gone); a broken promise aborts, as a crash
// would. The fuzz target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <vector>

struct OcclusionDataReport
{
    // The kit took the data.
    bool loaded = false;
    int staticNodes = 0;
    // Boxes the camera saw in its first cull, and whether the kit answered for it.
    int seen = 0;
    bool usedOcclusion = false;
};

OcclusionDataReport ReadOcclusionData(const uint8_t* data, size_t size);
// The data builder's baked rooms, as the scene settings store them.
std::vector<uint8_t> BakedRoomsData();
// Starts the engine with its classes once per process, for the fuzz target.
void StartEngineForOcclusionData();
