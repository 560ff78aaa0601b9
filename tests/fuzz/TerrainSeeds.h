#pragma once
// Terrain data in serialized-file seeds: assets whose heightmap grids do not hold together
// (sizes off by one, up to 31 levels, sizes past what an int holds, samples and patch lists of
// other lengths, scales that are not positive or not numbers), marked patches, and trees at
// positions that are not numbers with prototype indices that do not exist; and how the
// harness uses a terrain asset it read.

class Object;
class SerializedFileWriter;

void AddTerrainData(SerializedFileWriter& writer);
// Queries at positions inside, outside and not numbers, the marked patches recomputed, every
// patch's bounds and vertices, trees added, removed and re-seated, the height field.
void UseTerrainObject(Object& object);
