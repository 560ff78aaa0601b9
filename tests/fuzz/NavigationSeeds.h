#pragma once
// Navigation in serialized-file seeds: agents whose stored values are not numbers, huge or out
// of range (priorities, avoidance types), layer tables with costs that are not numbers or are
// negative and edit types out of range, and scene settings naming an asset that is not there
// or an object of another class; obstacles with sizes and thresholds out of range, and off-mesh
// links with a layer beyond the areas, ends naming nothing, a baked reference no mesh knows and
// costs that are not numbers.

class SerializedFileWriter;

void AddNavigationSeeds(SerializedFileWriter& writer);
