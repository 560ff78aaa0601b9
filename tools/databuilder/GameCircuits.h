#pragma once
// The game's circuits, each made from a small description: a closed centre line through a few
// points with the road's width and height at each, the laps, whether it is raced at night and
// its colours.
// Adding a circuit is a row of the table in GameCircuits.cpp. Each becomes a circuit scene of its
// own (RaceDataParts.h): its checkpoints, racing line and the drivers' route round the line, its
// pick-ups, grid and opening flights, all on the road's surface; a road that rises and dips with
// the heights over a ground that follows it (both what the karts drive on), of its own colours
// and lit by a low sun so that a slope shows (dark, with lamps along the road, at night); and its
// own loading picture.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"
#include "tools/databuilder/RaceDataParts.h"

class ResourceManager;
class DataFileWriter;

namespace databuilder
{
struct DemoLevelFiles;
struct SampledCircuitLine;
struct CircuitPoint
{
    float x = 0, z = 0;
    // The road's width there.
    float width = 9;
    // The road's height there, in metres above the circuit's ground level.
    float height = 0;
};

struct CircuitDescription
{
    const char* name = "";
    // The centre line's points in driving order, the start line on the first; the line closes
    // back to it.
    std::vector<CircuitPoint> line;
    int laps = 1;
    bool night = false;
    ColorRGBA32 road, ground, kerb;
    // The sky by day; none (alpha 0) is the plain blue one.
    ColorRGBA32 sky = ColorRGBA32(0, 0, 0, 0);
};

// Every circuit the game's catalogue names: the night list and the tournaments' circuits.
const std::vector<CircuitDescription>& GameCircuits();

// The checked shape: the centre line's length, whether it closes without crossing itself, every
// turn is wide enough for a kart and every slope gentle enough to climb; false with the reason.
bool CheckCircuit(const CircuitDescription& circuit, std::string& error);

// The circuit's track: its centre line smoothed through the points and walked by distance.
CircuitTrack MakeCircuitTrack(const CircuitDescription& circuit);

// The circuit's surface seen from a point of the ground plane: how far the point lies across
// from the centre line, the road's half width and height there, and the ground's height at the
// point itself (which follows the road's heights near it and levels out away from it).
struct CircuitSurfacePoint
{
    float off = 0, halfWidth = 0, road = 0, ground = 0;
};
class CircuitSurface
{
public:
    explicit CircuitSurface(const CircuitDescription& circuit);
    CircuitSurfacePoint At(float x, float z) const;

private:
    std::shared_ptr<const SampledCircuitLine> m_Line;
};

// The quick race's list "ListLevels" naming every circuit of the table, one a line, into the
// builder's current file and the resources; false with the builder's reason.
bool PlaceQuickRaceCircuitList(SceneBuilder& scene, ResourceManager& resources);

// The circuit's loading picture, width x height texels in rows from the bottom: its track seen
// from above (the road in its colour edged with its kerbs, the chequered start line) over its
// ground colour, dimmed with the lamps along the road at night, and its name across the top.
std::vector<ColorRGBA32> PaintLoadingPicture(const CircuitDescription& circuit, int width, int height);

// Every circuit's loading picture as a sprite over a texture of its own, into the builder's
// current file and the resources under "Textures/Loading/" + the circuit's name, where the
// loading scene looks for the picture of the scene it loads; false with the builder's reason.
bool PlaceCircuitLoadingPictures(SceneBuilder& scene, ResourceManager& resources);

// The game's loading scene "LoadCircuit", drawn: the picture over the whole screen under the
// kit's camera, three tips along the bottom (off), the language message (off), the badge and the
// spinner (off); false with the reason.
bool PlaceGameLoadingScene(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);

// The circuit scene into the builder's current file: the race along its track and the road, the
// ground and at night the lamps that show it; false with the builder's reason.
bool PlaceGameCircuit(SceneBuilder& scene, const RaceAssets& assets, const CircuitDescription& circuit);
} // namespace databuilder
