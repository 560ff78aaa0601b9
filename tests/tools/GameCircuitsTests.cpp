// The game's circuit descriptions: every circuit the game names is there once, passes the shape
// check and has a shape of its own, several of them with hills; the check refuses a line that
// crosses itself, one too short, a turn too tight, a road too narrow, a point too high and a slope
// too steep, naming the circuit; the track walked from a description starts on its first point
// heading to the second, puts the grid behind the start line on the road and closes its lap; on a
// hill the track, the grid and the ground follow the road's heights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tools/databuilder/GameCircuits.h"

namespace
{
databuilder::CircuitDescription Described(const char* name, std::initializer_list<float> xz, float width = 9.0f)
{
    databuilder::CircuitDescription circuit;
    circuit.name = name;
    for (auto it = xz.begin(); it != xz.end(); it += 2)
        circuit.line.push_back(databuilder::CircuitPoint{*it, *(it + 1), width});
    return circuit;
}

databuilder::CircuitDescription WithHeights(databuilder::CircuitDescription circuit, std::initializer_list<float> heights)
{
    size_t i = 0;
    for (float height : heights)
        circuit.line.at(i++).height = height;
    return circuit;
}

float LapLength(const databuilder::CircuitTrack& track)
{
    constexpr int kSteps = 2000;
    float length = 0;
    for (int i = 0; i < kSteps; ++i)
        length += Magnitude(track.point(6.2831853f * (float)(i + 1) / kSteps) - track.point(6.2831853f * (float)i / kSteps));
    return length;
}
} // namespace

TEST(GameCircuits, EveryNamedCircuitIsThereOncePassesTheCheckAndHasAShapeOfItsOwn)
{
    const char* const named[] = {"Circuit30", "Circuit26", "Circuit18N", "Circuit52", "Circuit19", "Circuit12",
                                 "Circuit15", "SunBay", "SunHill", "SunCliff", "MoonCrater", "MoonDust", "MoonRidge",
                                 "MoonValley", "StarGate", "StarField", "StarRing", "StarDock", "StarNova", "StarForge"};
    // The night list, as the game's cups name it: these circuits are built at night, no other.
    const std::set<std::string> night(std::begin(named), std::begin(named) + 7);
    std::set<std::string> names;
    std::set<int> lengths;
    int hilly = 0;
    for (const databuilder::CircuitDescription& circuit : databuilder::GameCircuits())
    {
        float low = 0, high = 0;
        for (const databuilder::CircuitPoint& point : circuit.line)
            low = std::min(low, point.height), high = std::max(high, point.height);
        hilly += high - low >= 3.0f;
        SCOPED_TRACE(circuit.name);
        EXPECT_TRUE(names.insert(circuit.name).second) << "named twice";
        EXPECT_EQ(circuit.night, night.count(circuit.name) == 1);
        std::string error;
        EXPECT_TRUE(databuilder::CheckCircuit(circuit, error)) << error;
        // Lap lengths to the decimetre tell the shapes apart.
        EXPECT_TRUE(lengths.insert((int)std::lround(LapLength(databuilder::MakeCircuitTrack(circuit)) * 10)).second)
            << "the same lap as another circuit";
    }
    for (const char* name : named)
        EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_GE(hilly, 5) << "circuits with rises and dips of 3 m or more";
}

TEST(GameCircuits, TheCheckRefusesABadLineNamingTheCircuit)
{
    struct Case
    {
        databuilder::CircuitDescription circuit;
        const char* reason;
    };
    const Case cases[] = {
        {Described("Eight", {0, 0, 30, 30, 60, 0, 60, 30, 30, 0, 0, 30}), "crosses itself"},
        {Described("Tiny", {0, 0, 0, 10, 10, 10, 10, 0}), "shorter than"},
        {Described("Hairpin", {0, 0, 0, 60, 4, 62, 8, 60, 8, 0, 4, -2}), "tighter than"},
        {Described("Narrow", {0, 0, 0, 40, 40, 40, 40, 0}, 3.0f), "narrower than"},
        {Described("Three", {0, 0, 0, 40, 40, 40}), "at least four points"},
        {Described("Lost", {0, 0, 0, 40, NAN, 40, 40, 0}), "off the ground"},
        {WithHeights(Described("Tower", {0, 0, 0, 40, 40, 40, 40, 0}), {0, 13, 0, 0}), "higher or lower than 12 m"},
        {WithHeights(Described("Cliff", {0, 0, 0, 40, 40, 40, 40, 0}), {0, 8, 0, 0}), "steeper than 16 in 100"},
        {WithHeights(Described("Sunk", {0, 0, 0, 40, 40, 40, 40, 0}), {0, 0, -INFINITY, 0}), "off the ground"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.circuit.name);
        std::string error;
        EXPECT_FALSE(databuilder::CheckCircuit(c.circuit, error));
        EXPECT_NE(error.find(std::string("the circuit ") + c.circuit.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(GameCircuits, TheTrackStartsOnTheFirstPointWithTheGridBehindItOnTheRoadAndClosesItsLap)
{
    const databuilder::CircuitDescription square =
        Described("Square", {0, 0, 0, 40, 10, 50, 40, 50, 50, 40, 50, 0, 40, -10, 10, -10});
    std::string error;
    ASSERT_TRUE(databuilder::CheckCircuit(square, error)) << error;
    const databuilder::CircuitTrack track = databuilder::MakeCircuitTrack(square);
    EXPECT_LT(Magnitude(track.point(0.0f) - Vector3f(0, 0, 0)), 1e-3f);
    EXPECT_GT(track.heading(0.0f).z, 0.95f) << "heading from the first point towards the second";
    EXPECT_LT(Magnitude(track.point(6.2831853f) - track.point(0.0f)), 0.01f) << "the lap closes";
    for (int slot = 0; slot < 5; ++slot)
    {
        const Vector3f at = track.gridSlot(slot);
        EXPECT_LT(at.z, -2.0f) << "slot " << slot << " behind the line";
        // Beside the centre line in its column, well inside the 9 m road.
        float nearest = 1e9f;
        for (int i = 0; i < 4000; ++i)
            nearest = std::min(nearest, Magnitude(track.point(6.2831853f * (float)i / 4000) + Vector3f(0, 0.7f, 0) - at));
        EXPECT_NEAR(nearest, 1.5f, 0.1f) << "slot " << slot;
        EXPECT_FLOAT_EQ(at.y, 0.7f);
    }
    EXPECT_GT(track.checkpoints, 8) << "a checkpoint every dozen metres of a 170 m lap";
    EXPECT_FLOAT_EQ(track.checkpointWidth, 15.0f);
}

TEST(GameCircuits, OnAHillTheTrackTheGridAndTheGroundFollowTheRoadsHeights)
{
    // A square whose far side rises 4 m above its start.
    const databuilder::CircuitDescription hill = WithHeights(
        Described("Hill", {0, 0, 0, 40, 10, 50, 40, 50, 50, 40, 50, 0, 40, -10, 10, -10}), {0, 2, 3, 4, 4, 3, 1.5f, 0.5f});
    std::string error;
    ASSERT_TRUE(databuilder::CheckCircuit(hill, error)) << error;
    const databuilder::CircuitTrack track = databuilder::MakeCircuitTrack(hill);
    EXPECT_NEAR(track.point(0.0f).y, 0.0f, 1e-3f);
    float highest = -1e9f;
    for (int i = 0; i < 400; ++i)
        highest = std::max(highest, track.point(6.2831853f * (float)i / 400).y);
    EXPECT_NEAR(highest, 4.0f, 0.3f) << "the lap climbs to the far side's height";
    EXPECT_TRUE(track.ownGround) << "the circuit's own ground, not a flat box";
    // The grid stands on the road behind the line, down the last slope's foot.
    const databuilder::CircuitSurface surface(hill);
    for (int slot = 0; slot < 5; ++slot)
    {
        const Vector3f at = track.gridSlot(slot);
        const databuilder::CircuitSurfacePoint below = surface.At(at.x, at.z);
        EXPECT_LT(below.off, 2.0f) << "slot " << slot;
        EXPECT_NEAR(at.y - below.road, 0.7f, 0.05f) << "slot " << slot;
    }
    // The ground meets the road beside it and levels out between the road's sides, far from
    // any of them, between the heights of the two sides.
    for (float t : {0.0f, 1.5f, 3.0f, 4.5f})
    {
        const Vector3f on = track.point(t);
        const databuilder::CircuitSurfacePoint beside = surface.At(on.x + 0.5f, on.z + 0.5f);
        EXPECT_NEAR(beside.ground, on.y, 0.2f) << "at " << t;
        EXPECT_NEAR(beside.road, on.y, 0.2f) << "at " << t;
    }
    const databuilder::CircuitSurfacePoint middle = surface.At(25.0f, 20.0f);
    EXPECT_GT(middle.off, 20.0f);
    EXPECT_GT(middle.ground, 0.5f);
    EXPECT_LT(middle.ground, 3.5f);
}

TEST(GameCircuits, EachLoadingPictureShowsItsOwnTrackOverItsGroundWithItsName)
{
    // Half the bundle's size: the same drawing, a quarter of the work.
    constexpr int kWidth = 160, kHeight = 90;
    const auto& circuits = databuilder::GameCircuits();
    std::set<std::vector<uint32_t>> seen;
    for (const databuilder::CircuitDescription& circuit : circuits)
    {
        SCOPED_TRACE(circuit.name);
        const std::vector<ColorRGBA32> picture = databuilder::PaintLoadingPicture(circuit, kWidth, kHeight);
        ASSERT_EQ(picture.size(), (size_t)kWidth * kHeight);
        std::vector<uint32_t> packed;
        for (const ColorRGBA32& c : picture)
            packed.push_back((uint32_t)c.r << 16 | (uint32_t)c.g << 8 | c.b);
        EXPECT_TRUE(seen.insert(packed).second) << "the same picture as another circuit";
        // The ground in a bottom corner (dimmed at night), the road's colour, its kerbs and the
        // name's white letters each cover part of it.
        const float light = circuit.night ? 0.5f : 1.0f;
        auto dim = [light](uint8_t v) { return (uint32_t)(uint8_t)(v * light); };
        auto rgb = [&](ColorRGBA32 c) { return dim(c.r) << 16 | dim(c.g) << 8 | dim(c.b); };
        EXPECT_EQ(packed[0], rgb(circuit.ground));
        const size_t road = (size_t)std::count(packed.begin(), packed.end(), rgb(circuit.road));
        const size_t kerb = (size_t)std::count(packed.begin(), packed.end(), rgb(circuit.kerb));
        EXPECT_GT(road, packed.size() / 20) << "the road is drawn";
        EXPECT_GT(kerb, packed.size() / 200) << "the kerbs are drawn";
        EXPECT_GT(std::count(packed.end() - kWidth * kHeight / 6, packed.end(), 0xFFFFFFu),
                  (std::ptrdiff_t)(8 * std::string(circuit.name).size()))
            << "the name at the top";
    }
    // A picture of no size is empty rather than a fault.
    EXPECT_TRUE(databuilder::PaintLoadingPicture(circuits.front(), 0, 10).empty());
}
