// The game's circuits (GameCircuits.h).

#include "tools/databuilder/GameCircuits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/race/LoadCircuit.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/RaceData.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace
{
constexpr float kCircuitPi = 3.14159265f;
// Samples of the smoothed line between two of its points.
constexpr int kSamplesPerPoint = 24;
// The sharpest turn a kart takes at speed, as the radius of the centre line.
constexpr float kTightestTurn = 6.0f;
constexpr float kShortestLap = 80.0f;
constexpr float kNarrowest = 6.0f;
constexpr float kWidest = 20.0f;

constexpr float kHighest = 12.0f;
// The steepest slope of the road, rise over run, that a kart climbs at speed.
constexpr float kSteepest = 0.16f;

ColorRGBA32 Rgb(int r, int g, int b) { return ColorRGBA32((uint8_t)r, (uint8_t)g, (uint8_t)b, 255); }
} // namespace

// The centre line smoothed through its points and heights (a closed Catmull-Rom curve) and walked
// by distance along the road: samples with the distance run to each and the road's width there.
struct SampledCircuitLine
{
    std::vector<Vector3f> points;
    std::vector<float> widths;
    std::vector<float> run;
    float length = 0;

    explicit SampledCircuitLine(const std::vector<CircuitPoint>& line)
    {
        const int n = (int)line.size();
        for (int i = 0; i < n; ++i)
        {
            const CircuitPoint& p0 = line[(i + n - 1) % n];
            const CircuitPoint& p1 = line[i];
            const CircuitPoint& p2 = line[(i + 1) % n];
            const CircuitPoint& p3 = line[(i + 2) % n];
            for (int s = 0; s < kSamplesPerPoint; ++s)
            {
                const float u = (float)s / (float)kSamplesPerPoint, u2 = u * u, u3 = u2 * u;
                auto blend = [&](float a, float b, float c, float d) {
                    return 0.5f * (2.0f * b + (c - a) * u + (2.0f * a - 5.0f * b + 4.0f * c - d) * u2 +
                                   (3.0f * b - a - 3.0f * c + d) * u3);
                };
                points.push_back(Vector3f(blend(p0.x, p1.x, p2.x, p3.x), blend(p0.height, p1.height, p2.height, p3.height),
                                          blend(p0.z, p1.z, p2.z, p3.z)));
                widths.push_back(p1.width + (p2.width - p1.width) * u);
            }
        }
        run.push_back(0.0f);
        for (size_t i = 1; i <= points.size(); ++i)
            run.push_back(run.back() + Magnitude(points[i % points.size()] - points[i - 1]));
        length = run.back();
    }

    // The sample index and the fraction towards the next at the distance (any, wrapped).
    void Locate(float distance, size_t& index, float& fraction) const
    {
        distance = std::fmod(distance, length);
        if (distance < 0)
            distance += length;
        index = (size_t)(std::upper_bound(run.begin(), run.end(), distance) - run.begin());
        index = index == 0 ? 0 : std::min(index - 1, points.size() - 1);
        const float span = run[index + 1] - run[index];
        fraction = span > 0 ? (distance - run[index]) / span : 0.0f;
    }
    Vector3f At(float distance) const
    {
        size_t i = 0;
        float f = 0;
        Locate(distance, i, f);
        const Vector3f& a = points[i];
        return a + (points[(i + 1) % points.size()] - a) * f;
    }
    float WidthAt(float distance) const
    {
        size_t i = 0;
        float f = 0;
        Locate(distance, i, f);
        return widths[i] + (widths[(i + 1) % widths.size()] - widths[i]) * f;
    }
    // The direction of travel, up and down the slopes.
    Vector3f HeadingAt(float distance) const
    {
        const Vector3f d = At(distance + 0.5f) - At(distance - 0.5f);
        const float m = Magnitude(d);
        return m > 0 ? d / m : Vector3f(0, 0, 1);
    }
    // The direction of travel seen from above.
    Vector3f FlatHeadingAt(float distance) const
    {
        Vector3f d = At(distance + 0.5f) - At(distance - 0.5f);
        d.y = 0;
        const float m = Magnitude(d);
        return m > 0 ? d / m : Vector3f(0, 0, 1);
    }
    // The sample nearest the point seen from above, and its distance.
    size_t Nearest(float x, float z, float& off) const
    {
        size_t best = 0;
        float nearest = 1e30f;
        for (size_t i = 0; i < points.size(); ++i)
        {
            const float dx = points[i].x - x, dz = points[i].z - z, d = dx * dx + dz * dz;
            if (d < nearest)
                nearest = d, best = i;
        }
        off = std::sqrt(nearest);
        return best;
    }
    // The ground's height at the point: the road samples' heights weighed by their nearness, so
    // that the ground follows the road beside it and levels out between the road's parts.
    float GroundAt(float x, float z) const
    {
        double sum = 0, weights = 0;
        for (const Vector3f& p : points)
        {
            const double dx = p.x - x, dz = p.z - z, d = dx * dx + dz * dz + 1.0;
            const double w = 1.0 / (d * d * d);
            sum += w * p.y;
            weights += w;
        }
        return weights > 0 ? (float)(sum / weights) : 0.0f;
    }
};

namespace
{

// To the right of the direction of travel, on the ground.
Vector3f RightOf(const Vector3f& heading)
{
    const float m = std::sqrt(heading.x * heading.x + heading.z * heading.z);
    return m > 0 ? Vector3f(heading.z / m, 0.0f, -heading.x / m) : Vector3f(1, 0, 0);
}

bool SegmentsCross(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d)
{
    auto side = [](const Vector3f& p, const Vector3f& q, const Vector3f& r) {
        return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
    };
    const float s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    return ((s1 > 0) != (s2 > 0)) && ((s3 > 0) != (s4 > 0));
}

CircuitDescription Row(const char* name, int laps, bool night, ColorRGBA32 road, ColorRGBA32 ground, ColorRGBA32 kerb,
                       const std::vector<float>& xz, float width = 9.0f)
{
    CircuitDescription circuit;
    circuit.name = name;
    circuit.laps = laps;
    circuit.night = night;
    circuit.road = road;
    circuit.ground = ground;
    circuit.kerb = kerb;
    for (size_t i = 0; i + 1 < xz.size(); i += 2)
        circuit.line.push_back(CircuitPoint{xz[i], xz[i + 1], width});
    return circuit;
}

// A ring of the points round the centre, the start on its left side heading +z.
// A ring of twelve points round its centre, the start on its left side heading +z, stretched
// across by the factor.
std::vector<float> Ring12(float across)
{
    std::vector<float> ring = {0, 0, 3.75f, 14, 14, 24.25f, 28, 28, 42, 24.25f, 52.25f, 14, 56, 0,
                               52.25f, -14, 42, -24.25f, 28, -28, 14, -24.25f, 3.75f, -14};
    for (size_t i = 0; i < ring.size(); i += 2)
        ring[i] *= across;
    return ring;
}
} // namespace

const std::vector<CircuitDescription>& GameCircuits()
{
    // Each in colours of its own: the night circuits on dark grounds, Sun's on sand and grass,
    // Moon's on grey dust, Star's on violet, blue, teal and rust.
    static const std::vector<CircuitDescription> circuits = [] {
        std::vector<CircuitDescription> all = {
            Row("Circuit30", 2, true, Rgb(60, 60, 75), Rgb(20, 40, 30), Rgb(240, 200, 40),
                {0, 0, 0, 30, 12, 44, 30, 44, 42, 30, 42, 0, 30, -14, 12, -14}),
            Row("Circuit26", 2, true, Rgb(70, 55, 60), Rgb(35, 25, 45), Rgb(250, 90, 90),
                {0, 0, 0, 35, 15, 50, 35, 40, 50, 10, 35, -10, 12, -14}),
            Row("Circuit18N", 2, true, Rgb(55, 65, 80), Rgb(15, 30, 50), Rgb(90, 200, 250),
                {0, 0, 0, 30, 15, 45, 32, 40, 36, 22, 48, 10, 44, -8, 22, -16, 6, -12}),
            Row("Circuit52", 2, true, Rgb(65, 65, 65), Rgb(40, 30, 20), Rgb(250, 150, 40),
                {0, 0, 0, 50, 15, 62, 30, 50, 30, 0, 15, -12}),
            Row("Circuit19", 2, true, Rgb(60, 70, 60), Rgb(25, 45, 25), Rgb(200, 250, 90),
                {0, 0, 0, 50, 15, 65, 35, 60, 40, 38, 60, 32, 70, 15, 58, -8, 18, -15}),
            Row("Circuit12", 2, true, Rgb(75, 60, 75), Rgb(45, 20, 40), Rgb(250, 120, 220),
                {0, 0, 0, 24, 20, 40, 42, 28, 44, 4, 22, -14}),
            Row("Circuit15", 2, true, Rgb(60, 60, 90), Rgb(20, 20, 55), Rgb(250, 250, 250),
                {0, 0, 0, 35, 12, 52, 35, 58, 50, 42, 48, 20, 62, 0, 48, -18, 15, -18}),
            Row("SunBay", 1, false, Rgb(120, 120, 130), Rgb(230, 205, 140), Rgb(240, 60, 50),
                {0, 0, 0, 25, 18, 40, 38, 32, 44, 8, 26, -12, 8, -12}),
            Row("SunHill", 1, false, Rgb(110, 110, 110), Rgb(110, 190, 80), Rgb(250, 250, 250),
                {0, 0, 0, 50, 18, 65, 38, 52, 40, 28, 58, 15, 52, -8, 18, -15}),
            Row("SunCliff", 1, false, Rgb(140, 110, 90), Rgb(200, 150, 90), Rgb(60, 120, 240),
                {0, 0, 0, 32, 20, 46, 44, 44, 56, 26, 52, 6, 38, -10, 16, -14}),
            Row("MoonCrater", 1, false, Rgb(90, 90, 110), Rgb(160, 160, 170), Rgb(250, 220, 60), Ring12(1.0f)),
            Row("MoonDust", 1, false, Rgb(80, 80, 95), Rgb(185, 180, 165), Rgb(90, 90, 250),
                {0, 0, 0, 44, 16, 56, 32, 46, 32, 28, 40, 14, 32, -4, 12, -12}),
            Row("MoonRidge", 1, false, Rgb(70, 75, 95), Rgb(140, 145, 160), Rgb(250, 130, 40),
                {0, 0, 0, 38, 10, 55, 30, 62, 45, 50, 65, 52, 80, 32, 65, 8, 35, -10, 10, -15}),
            Row("MoonValley", 1, false, Rgb(95, 85, 105), Rgb(120, 150, 140), Rgb(120, 250, 160),
                {0, 0, 0, 45, 22, 62, 48, 50, 48, 22, 70, 10, 62, -15, 22, -20}),
            Row("StarGate", 1, false, Rgb(70, 50, 90), Rgb(120, 70, 160), Rgb(250, 230, 80),
                {0, 0, 0, 24, 12, 38, 28, 42, 40, 34, 54, 32, 64, 16, 54, -2, 28, -12, 8, -12}),
            Row("StarField", 1, false, Rgb(60, 50, 80), Rgb(60, 110, 130), Rgb(80, 250, 250),
                {0, 0, 0, 62, 22, 78, 45, 65, 45, 28, 65, 12, 58, -12, 18, -18}),
            Row("StarRing", 1, false, Rgb(80, 60, 90), Rgb(150, 90, 170), Rgb(250, 250, 250), Ring12(1.3f)),
            Row("StarDock", 1, false, Rgb(75, 65, 85), Rgb(70, 90, 160), Rgb(250, 140, 200),
                {0, 0, 0, 30, 16, 42, 40, 42, 50, 26, 48, 4, 30, -10, 10, -12}),
            Row("StarNova", 1, false, Rgb(85, 55, 85), Rgb(140, 60, 130), Rgb(250, 200, 60),
                {0, 0, 0, 30, 10, 44, 26, 52, 40, 42, 56, 36, 58, 18, 50, 2, 32, -8, 14, -14}),
            Row("StarForge", 1, false, Rgb(90, 60, 60), Rgb(150, 80, 60), Rgb(250, 110, 40),
                {0, 0, 0, 34, 22, 48, 46, 38, 48, 6, 24, -14}),
        };
        // By day each circuit under a sky of its own: Sun's blue and warm, Moon's pale, Star's
        // at sunset.
        const std::pair<const char*, ColorRGBA32> skies[] = {
            {"SunBay", Rgb(140, 210, 250)},     {"SunHill", Rgb(175, 225, 255)},   {"SunCliff", Rgb(250, 220, 170)},
            {"MoonCrater", Rgb(200, 200, 230)}, {"MoonDust", Rgb(235, 215, 190)},  {"MoonRidge", Rgb(150, 170, 210)},
            {"MoonValley", Rgb(190, 230, 220)}, {"StarGate", Rgb(250, 200, 120)},  {"StarField", Rgb(120, 200, 240)},
            {"StarRing", Rgb(250, 170, 210)},   {"StarDock", Rgb(170, 150, 250)},  {"StarNova", Rgb(250, 140, 120)},
            {"StarForge", Rgb(255, 210, 150)},
        };
        for (const auto& [name, sky] : skies)
            for (CircuitDescription& c : all)
                if (std::string(c.name) == name)
                    c.sky = sky;
        // The hills: each point's height in the line's order, the start level with the ground.
        const std::pair<const char*, std::vector<float>> hills[] = {
            {"SunHill", {0, 5, 6, 4.5f, 2, 0, -1, -0.5f}},
            {"SunCliff", {0, 2.5f, 4, 4, 2.5f, 0.5f, -1, -0.5f}},
            {"MoonRidge", {0, 3, 4.5f, 5.5f, 4, 5, 3, 1, -0.5f, -0.5f}},
            {"MoonValley", {0, -2, -4, -5, -3, -1, 0.5f, 0.5f}},
            {"StarGate", {0, 1.5f, 3, 3.5f, 2, 2.5f, 1, -0.5f, -1, -0.5f}},
            {"StarRing", {0, 1, 2.5f, 3.5f, 3, 1.5f, 0, -1.5f, -2.5f, -2, -1, -0.3f}},
            {"Circuit19", {0, 3, 4, 3.5f, 1.5f, 2, 1, -0.5f, -0.5f}},
        };
        for (const auto& [name, heights] : hills)
            for (CircuitDescription& c : all)
                if (std::string(c.name) == name)
                    for (size_t i = 0; i < c.line.size() && i < heights.size(); ++i)
                        c.line[i].height = heights[i];
        // The ring circuits run wider: MoonCrater's and StarRing's roads.
        for (CircuitDescription& c : all)
            if (std::string(c.name) == "StarRing" || std::string(c.name) == "MoonCrater")
                for (CircuitPoint& p : c.line)
                    p.width = c.name[0] == 'S' ? 11.0f : 10.0f;
        return all;
    }();
    return circuits;
}

bool CheckCircuit(const CircuitDescription& circuit, std::string& error)
{
    const std::string name = circuit.name;
    if (circuit.line.size() < 4)
        return (error = "the circuit " + name + " needs at least four points on its line", false);
    for (const CircuitPoint& p : circuit.line)
        if (!(p.width >= kNarrowest && p.width <= kWidest) || !std::isfinite(p.x) || !std::isfinite(p.z) ||
            !(std::fabs(p.height) <= kHighest))
            return (error = "the circuit " + name + " has a point off the ground, higher or lower than " +
                            std::to_string((int)kHighest) + " m or a road narrower than " +
                            std::to_string((int)kNarrowest) + " or wider than " + std::to_string((int)kWidest),
                    false);
    if (circuit.laps < 1 || circuit.laps > 9)
        return (error = "the circuit " + name + " races 1 to 9 laps", false);
    const SampledCircuitLine line(circuit.line);
    if (line.length < kShortestLap)
        return (error = "the circuit " + name + " is shorter than " + std::to_string((int)kShortestLap) + " m", false);
    const size_t n = line.points.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j)
            if ((j + 1) % n != i &&
                SegmentsCross(line.points[i], line.points[(i + 1) % n], line.points[j], line.points[(j + 1) % n]))
                return (error = "the circuit " + name + "'s line crosses itself", false);
    // The turn's radius over a few metres of road at every sample.
    constexpr float kStep = 2.0f;
    for (float d = 0; d < line.length; d += 1.0f)
    {
        const Vector3f a = line.FlatHeadingAt(d - kStep), b = line.FlatHeadingAt(d + kStep);
        const float turned = std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
        if (turned > 0 && 2.0f * kStep / turned < kTightestTurn)
            return (error = "the circuit " + name + " turns tighter than " + std::to_string((int)kTightestTurn) +
                            " m at " + std::to_string((int)d) + " m",
                    false);
        const Vector3f rise = line.At(d + kStep) - line.At(d - kStep);
        const float run = std::sqrt(rise.x * rise.x + rise.z * rise.z);
        if (run > 0 && std::fabs(rise.y) / run > kSteepest)
            return (error = "the circuit " + name + " climbs or falls steeper than " +
                            std::to_string((int)std::lround(kSteepest * 100.0f)) + " in 100 at " +
                            std::to_string((int)d) + " m",
                    false);
    }
    return true;
}

CircuitSurface::CircuitSurface(const CircuitDescription& circuit)
    : m_Line(std::make_shared<const SampledCircuitLine>(circuit.line))
{
}

CircuitSurfacePoint CircuitSurface::At(float x, float z) const
{
    CircuitSurfacePoint at;
    const size_t i = m_Line->Nearest(x, z, at.off);
    at.halfWidth = 0.5f * m_Line->widths[i];
    at.road = m_Line->points[i].y;
    at.ground = m_Line->GroundAt(x, z);
    return at;
}

CircuitTrack MakeCircuitTrack(const CircuitDescription& circuit)
{
    auto line = std::make_shared<const SampledCircuitLine>(circuit.line);
    const float length = line->length;
    auto distance = [length](float t) { return t / (2.0f * kCircuitPi) * length; };
    CircuitTrack track;
    track.point = [line, distance](float t) { return line->At(distance(t)); };
    track.heading = [line, distance](float t) { return line->HeadingAt(distance(t)); };
    // A checkpoint every 12 m or so, never fewer than the demo's eight.
    track.checkpoints = std::max(8, (int)(length / 12.0f));
    float widest = 0;
    for (const CircuitPoint& p : circuit.line)
        widest = std::max(widest, p.width);
    track.checkpointWidth = widest + 6.0f;
    // The grid in two columns behind the start line along the road, the pole on the left.
    track.gridSlot = [line](int slot) {
        const float back = -3.0f - 2.5f * (float)slot;
        return line->At(back) + RightOf(line->HeadingAt(back)) * (slot % 2 == 0 ? -1.5f : 1.5f) + Vector3f(0, 0.7f, 0);
    };
    const Vector3f up(0, 1, 0);
    track.camera = line->At(-12.0f) + up * 4.0f;
    const Vector3f start = line->At(0.0f), ahead = line->HeadingAt(0.0f);
    track.viewStart = start + RightOf(ahead) * 6.0f + up * 3.0f + ahead * 4.0f;
    track.viewFar = line->At(0.5f * length) + RightOf(line->HeadingAt(0.5f * length)) * 6.0f + up * 3.0f;
    Vector3f low(1e9f, 0, 1e9f), high(-1e9f, 0, -1e9f), sum(0, 0, 0);
    for (const Vector3f& p : line->points)
    {
        low = Vector3f(std::min(low.x, p.x), 0, std::min(low.z, p.z));
        high = Vector3f(std::max(high.x, p.x), 0, std::max(high.z, p.z));
        sum += p;
    }
    track.centre = sum / (float)line->points.size();
    track.groundCentre = (low + high) * 0.5f;
    track.groundSize = Vector3f(high.x - low.x + 60.0f, 1.0f, high.z - low.z + 60.0f);
    track.sky = circuit.night     ? ColorRGBAf(0.03f, 0.04f, 0.12f, 1.0f)
                : circuit.sky.a > 0 ? ColorRGBAf(circuit.sky.r / 255.0f, circuit.sky.g / 255.0f, circuit.sky.b / 255.0f, 1.0f)
                                    : ColorRGBAf(0.55f, 0.75f, 0.95f, 1.0f);
    track.ownGround = true;
    return track;
}

namespace
{
// A mesh of coloured triangles built up piece by piece.
struct ColouredMesh
{
    std::vector<Vector3f> vertices;
    std::vector<ColorRGBA32> colours;
    std::vector<uint32_t> triangles;

    void Quad(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d, ColorRGBA32 colour)
    {
        const uint32_t base = (uint32_t)vertices.size();
        for (const Vector3f& v : {a, b, c, d})
        {
            vertices.push_back(v);
            colours.push_back(colour);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            triangles.push_back(base + i);
    }
};

ColorRGBA32 Dimmed(ColorRGBA32 c, float by)
{
    return ColorRGBA32((uint8_t)(c.r * by), (uint8_t)(c.g * by), (uint8_t)(c.b * by), 255);
}

// The mesh as a scene object drawn with the material; with `solid` also what the karts drive on.
bool PlaceColouredMesh(SceneBuilder& scene, const char* name, const ColouredMesh& shape, Ormel::Material* material,
                       bool solid = false)
{
    auto* mesh = scene.Asset<Mesh>(kClassMesh, name);
    if (mesh == nullptr)
        return false;
    mesh->SetVertices(shape.vertices.data(), (uint32_t)shape.vertices.size());
    mesh->SetColors32(shape.colours.data(), (uint32_t)shape.colours.size());
    if (!mesh->SetTriangles(shape.triangles.data(), (uint32_t)shape.triangles.size(), 0, kPrimitiveTriangles, 0))
        return (scene.Fail(std::string("the triangles of ") + name + " cannot be set"), false);
    mesh->RecalculateBounds();
    Ormel::GameObject* object = scene.Make(name, Vector3f(0, 0, 0));
    auto* filter = scene.Add<MeshFilter>(object, kClassMeshFilter);
    auto* renderer = scene.Add<MeshRenderer>(object, kClassMeshRenderer);
    if (filter == nullptr || renderer == nullptr)
        return false;
    filter->SetSharedMesh(mesh->GetInstanceID());
    renderer->SetMaterialAt(material->GetInstanceID(), 0);
    if (!solid)
        return true;
    // The physics kit cooks the triangles when the scene loads.
    mesh->SetIsReadable(true);
    object->SetLayer(kRaceGroundLayer);
    SceneBuilder::Tag(object, "RA");
    auto* collider = scene.Add<MeshCollider>(object, kClassMeshCollider);
    if (collider == nullptr)
        return false;
    collider->SetSharedMesh(mesh->GetInstanceID());
    return true;
}

// The light on a face of the normal: a low sun from the front right of the start, so that a
// slope facing it shows lighter and one turned away darker; level ground keeps its colour.
float SunShade(const Vector3f& normal)
{
    static const Vector3f sun = Normalize(Vector3f(0.55f, 0.7f, 0.45f));
    const float m = Magnitude(normal);
    if (!(m > 0))
        return 1.0f;
    return std::clamp(1.0f + 3.0f * (Dot(normal / m, sun) - sun.y), 0.55f, 1.3f);
}

ColorRGBA32 Shaded(ColorRGBA32 c, float by)
{
    auto channel = [by](uint8_t v) { return (uint8_t)std::clamp((int)std::lround(v * by), 0, 255); };
    return ColorRGBA32(channel(c.r), channel(c.g), channel(c.b), 255);
}

// A quad shaded by the sun on its own face, its normal across its diagonals (a quad folded to a
// triangle keeps one).
void SunlitQuad(ColouredMesh& mesh, const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d,
                ColorRGBA32 colour)
{
    mesh.Quad(a, b, c, d, Shaded(colour, SunShade(Cross(c - a, d - b))));
}

// The ground's grid: cells of this side, the ground lowered so far under the road and its
// kerbs (and a margin of a cell's diagonal) that the road always lies on top, rising back to
// its own height beyond.
constexpr float kGroundCell = 2.5f;
constexpr float kGroundUnderRoad = 0.15f;
constexpr float kKerbWidth = 0.8f;

// A post of `sides` faces round the point: `bottom` wide at its foot, `top` wide at its height
// (none: a point), lit by the sun.
void Post(ColouredMesh& mesh, const Vector3f& foot, int sides, float bottom, float top, float height,
          ColorRGBA32 colour, float turn)
{
    const Vector3f up(0, height, 0);
    for (int k = 0; k < sides; ++k)
    {
        const float a0 = turn + 2.0f * kCircuitPi * (float)k / (float)sides;
        const float a1 = turn + 2.0f * kCircuitPi * (float)(k + 1) / (float)sides;
        const Vector3f d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        // Facing out: the sun shades each side by its own normal.
        SunlitQuad(mesh, foot + d0 * bottom, foot + d0 * top + up, foot + d1 * top + up, foot + d1 * bottom, colour);
        if (top > 0)
            SunlitQuad(mesh, foot + up, foot + d1 * top + up, foot + d0 * top + up, foot + up, colour);
    }
}

// What stands beside the road by day, one kind a family of circuits: Sun's trees, Moon's
// boulders, Star's crystals in the kerbs' colour; every 6 m or so on alternate sides, a few metres
// off the kerb, never on another part of the road. At night the lamps show the road instead.
void PlaceRoadside(ColouredMesh& mesh, const CircuitDescription& circuit, const SampledCircuitLine& line)
{
    if (circuit.night)
        return;
    const char family = circuit.name[0];
    uint32_t seed = 2166136261u;
    for (const char* c = circuit.name; *c != 0; ++c)
        seed = (seed ^ (uint8_t)*c) * 16777619u;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (float)(seed >> 8) / 16777216.0f;
    };
    int side = 1;
    for (float d = 6.0f; d < line.length - 6.0f; d += 5.0f + 3.0f * next())
    {
        side = -side;
        const float away = 0.5f * line.WidthAt(d) + kKerbWidth + 1.5f + 2.5f * next();
        Vector3f at = line.At(d) + RightOf(line.HeadingAt(d)) * (away * (float)side);
        float off = 0;
        const size_t nearest = line.Nearest(at.x, at.z, off);
        if (off < 0.5f * line.widths[nearest] + kKerbWidth + 1.2f)
            continue;
        at.y = line.GroundAt(at.x, at.z) - 0.2f;
        const float size = 1.1f + 0.6f * next(), turn = 6.2831853f * next();
        if (family == 'S' && circuit.name[1] == 'u')
        {
            // A tree: a trunk and a cone of leaves, the circuit's ground colour deepened.
            Post(mesh, at, 5, 0.25f * size, 0.2f * size, 1.2f * size, Rgb(120, 80, 45), turn);
            const ColorRGBA32 leaves = Shaded(circuit.ground.g > circuit.ground.r ? Rgb(40, 130, 60) : Rgb(60, 150, 70), 1.0f);
            Post(mesh, at + Vector3f(0, 1.0f * size, 0), 6, 1.3f * size, 0.0f, 2.8f * size, leaves, turn);
        }
        else if (family == 'M')
            // A boulder: low and wide, a shade of the ground.
            Post(mesh, at, 5, 1.3f * size, 0.7f * size, 1.1f * size, Dimmed(circuit.ground, 0.75f), turn);
        else
            // A crystal: tall and pointed, in the kerbs' colour.
            Post(mesh, at, 4, 0.5f * size, 0.0f, 3.2f * size, circuit.kerb, turn);
    }
}

// The ground, its cells in two tones a few metres square so that its rises and dips show; the
// road with its kerbs on the centre line's heights, level across; a chequered start line; what
// stands beside the road by day; and at night a lamp every 15 m on the road's right.
bool PlaceScenery(SceneBuilder& scene, const CircuitDescription& circuit, const CircuitTrack& track)
{
    auto* shader = scene.Asset<Shader>(kClassShader, "Demo/UnlitColor");
    auto* material = scene.Asset<Ormel::Material>(kClassMaterial, (std::string(circuit.name) + " Scenery").c_str());
    if (shader == nullptr || material == nullptr)
        return false;
    shader->SetScriptText(kUnlitColorShader);
    material->SetShader(shader);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    // At night the ground and the road lie in the dark, the lamps and their pools of light shine.
    const float light = circuit.night ? 0.5f : 1.0f;
    CircuitDescription lit = circuit;
    lit.road = Dimmed(circuit.road, light);
    lit.ground = Dimmed(circuit.ground, light);
    lit.kerb = Dimmed(circuit.kerb, light);

    const SampledCircuitLine line(circuit.line);
    float widest = 0;
    for (float w : line.widths)
        widest = std::max(widest, w);
    ColouredMesh ground, road, marks;
    const Vector3f g = track.groundCentre, half = track.groundSize * 0.5f;
    const int cellsX = std::max(1, (int)std::ceil(2.0f * half.x / kGroundCell));
    const int cellsZ = std::max(1, (int)std::ceil(2.0f * half.z / kGroundCell));
    const float x0 = g.x - 0.5f * (float)cellsX * kGroundCell, z0 = g.z - 0.5f * (float)cellsZ * kGroundCell;
    std::vector<float> heights((size_t)(cellsX + 1) * (size_t)(cellsZ + 1));
    const float under = kKerbWidth + 1.5f * kGroundCell, rising = under + 2.0f * kGroundCell;
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i)
        {
            const float x = x0 + (float)i * kGroundCell, z = z0 + (float)j * kGroundCell;
            float off = 0;
            const size_t nearest = line.Nearest(x, z, off);
            const float beyond = off - 0.5f * line.widths[nearest];
            const float lowered = beyond <= under     ? kGroundUnderRoad
                                  : beyond >= rising ? 0.0f
                                                     : kGroundUnderRoad * (rising - beyond) / (rising - under);
            heights[(size_t)j * (size_t)(cellsX + 1) + (size_t)i] = line.GroundAt(x, z) - lowered;
        }
    auto corner = [&](int i, int j) {
        return Vector3f(x0 + (float)i * kGroundCell, heights[(size_t)j * (size_t)(cellsX + 1) + (size_t)i],
                        z0 + (float)j * kGroundCell);
    };
    const ColorRGBA32 tones[2] = {lit.ground, Dimmed(lit.ground, 0.92f)};
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i)
            SunlitQuad(ground, corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j),
                       tones[((i / 2) + (j / 2)) % 2]);

    const Vector3f roadUp(0, 0.03f, 0), kerbUp(0, 0.05f, 0);
    constexpr float kStep = 1.5f;
    const int pieces = std::max(8, (int)(line.length / kStep));
    const float step = line.length / (float)pieces;
    for (int i = 0; i < pieces; ++i)
    {
        const float d0 = step * (float)i, d1 = step * (float)(i + 1);
        const Vector3f c0 = line.At(d0), c1 = line.At(d1);
        const Vector3f r0 = RightOf(line.HeadingAt(d0)) * (0.5f * line.WidthAt(d0));
        const Vector3f r1 = RightOf(line.HeadingAt(d1)) * (0.5f * line.WidthAt(d1));
        // Light and dark bands of road every few metres show the speed.
        const ColorRGBA32 asphalt = (i / 4) % 2 == 0 ? lit.road : Dimmed(lit.road, 0.88f);
        SunlitQuad(road, c0 - r0 + roadUp, c1 - r1 + roadUp, c1 + r1 + roadUp, c0 + r0 + roadUp, asphalt);
        const ColorRGBA32 kerb = i % 2 == 0 ? lit.kerb : Dimmed(Rgb(245, 245, 245), light);
        for (float side : {-1.0f, 1.0f})
        {
            const Vector3f in0 = c0 + r0 * side, in1 = c1 + r1 * side;
            const Vector3f out0 = in0 + r0 * (side * kKerbWidth / Magnitude(r0));
            const Vector3f out1 = in1 + r1 * (side * kKerbWidth / Magnitude(r1));
            if (side < 0)
                SunlitQuad(road, out0 + kerbUp, out1 + kerbUp, in1 + kerbUp, in0 + kerbUp, kerb);
            else
                SunlitQuad(road, in0 + kerbUp, in1 + kerbUp, out1 + kerbUp, out0 + kerbUp, kerb);
        }
    }
    // The start line: two rows of squares across the road.
    const Vector3f start = line.At(0.0f), ahead = line.HeadingAt(0.0f), right = RightOf(ahead);
    const float width = line.WidthAt(0.0f);
    const int squares = (int)width;
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < squares; ++k)
        {
            const float across = -0.5f * width + (float)k * width / (float)squares, next = across + width / (float)squares;
            const Vector3f a = start + ahead * (0.8f * (float)row) + Vector3f(0, 0.06f, 0);
            const Vector3f b = a + ahead * 0.8f;
            marks.Quad(a + right * across, b + right * across, b + right * next, a + right * next,
                       (row + k) % 2 == 0 ? Rgb(250, 250, 250) : Rgb(25, 25, 25));
        }
    if (circuit.night)
        for (float d = 0; d < line.length - 5.0f; d += 15.0f)
        {
            // A post and its lamp's glow, facing across the road.
            const Vector3f h = line.FlatHeadingAt(d), at = line.At(d) + RightOf(h) * (0.5f * line.WidthAt(d) + 2.0f);
            marks.Quad(at - h * 0.15f, at - h * 0.15f + Vector3f(0, 4, 0), at + h * 0.15f + Vector3f(0, 4, 0),
                       at + h * 0.15f, Rgb(90, 90, 100));
            marks.Quad(at - h * 0.6f + Vector3f(0, 3.8f, 0), at - h * 0.6f + Vector3f(0, 4.8f, 0),
                       at + h * 0.6f + Vector3f(0, 4.8f, 0), at + h * 0.6f + Vector3f(0, 3.8f, 0), Rgb(255, 240, 160));
            // The pool of light it throws on the road, on the road's slope, tinted by the kerbs'
            // colour so that each night circuit glows its own way.
            const Vector3f slope = line.HeadingAt(d), across = RightOf(h) * (0.35f * line.WidthAt(d));
            const Vector3f pool = line.At(d) + Vector3f(0, 0.04f, 0);
            marks.Quad(pool - slope * 2.0f - across, pool + slope * 2.0f - across, pool + slope * 2.0f + across,
                       pool - slope * 2.0f + across,
                       Rgb((150 + circuit.kerb.r) / 2, (140 + circuit.kerb.g) / 2, (100 + circuit.kerb.b) / 2));
        }
    PlaceRoadside(marks, circuit, line);
    const std::string name = circuit.name;
    return PlaceColouredMesh(scene, (name + " Ground").c_str(), ground, material, true) &&
           PlaceColouredMesh(scene, (name + " Road").c_str(), road, material, true) &&
           PlaceColouredMesh(scene, (name + " Marks").c_str(), marks, material);
}
} // namespace

namespace
{
// A 5 x 7 letter face for the pictures' names: each row's five bits, the leftmost highest.
struct LoadingGlyph
{
    char letter;
    uint8_t rows[7];
};
constexpr LoadingGlyph kLoadingGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
};

// Whether the letter's face covers (column, row), row 0 its top; a letter the face lacks is blank.
bool LoadingGlyphCovers(char letter, int column, int row)
{
    const char upper = (char)std::toupper((unsigned char)letter);
    for (const LoadingGlyph& glyph : kLoadingGlyphs)
        if (glyph.letter == upper)
            return column >= 0 && column < 5 && row >= 0 && row < 7 && ((glyph.rows[row] >> (4 - column)) & 1) != 0;
    return false;
}

// The picture's square texels each side for one metre of the track: the whole circuit fits below
// the name's band with a margin.
struct LoadingPictureFit
{
    float scale = 1;
    Vector3f low;
    float offsetX = 0, offsetY = 0;
};
} // namespace

std::vector<ColorRGBA32> PaintLoadingPicture(const CircuitDescription& circuit, int width, int height)
{
    std::vector<ColorRGBA32> texels;
    if (width <= 0 || height <= 0 || circuit.line.size() < 2)
        return texels;
    const float light = circuit.night ? 0.5f : 1.0f;
    const ColorRGBA32 ground = Dimmed(circuit.ground, light), road = Dimmed(circuit.road, light);
    const ColorRGBA32 kerb = Dimmed(circuit.kerb, light);
    texels.assign((size_t)width * (size_t)height, ground);

    // The name takes a band along the top; the track fills the rest.
    const int letter = std::max(1, height / 60);
    const int band = 7 * letter + 4 * letter;
    const SampledCircuitLine line(circuit.line);
    Vector3f low(1e9f, 0, 1e9f), high(-1e9f, 0, -1e9f);
    float widest = 0;
    for (size_t i = 0; i < line.points.size(); ++i)
    {
        low = Vector3f(std::min(low.x, line.points[i].x), 0, std::min(low.z, line.points[i].z));
        high = Vector3f(std::max(high.x, line.points[i].x), 0, std::max(high.z, line.points[i].z));
        widest = std::max(widest, line.widths[i]);
    }
    const float margin = 0.5f * widest + 4.0f;
    low = low - Vector3f(margin, 0, margin);
    high = high + Vector3f(margin, 0, margin);
    LoadingPictureFit fit;
    fit.low = low;
    const float spanX = std::max(high.x - low.x, 1.0f), spanZ = std::max(high.z - low.z, 1.0f);
    // The loading screen's tip takes a strip along the bottom: the track stays above it.
    const int tipStrip = height * 2 / 15;
    const int room = std::max(height - band - tipStrip, 1);
    fit.scale = std::min((float)width / spanX, (float)room / spanZ);
    fit.offsetX = 0.5f * ((float)width - spanX * fit.scale);
    fit.offsetY = (float)tipStrip + 0.5f * ((float)room - spanZ * fit.scale);
    auto toWorld = [&fit](int x, int y) {
        return Vector3f(fit.low.x + ((float)x + 0.5f - fit.offsetX) / fit.scale, 0,
                        fit.low.z + ((float)y + 0.5f - fit.offsetY) / fit.scale);
    };

    // Each texel's distance to the centre line and the road's half width there, stamped segment by
    // segment over the texels near it only.
    constexpr float kKerbWidth = 1.2f;
    std::vector<float> distance(texels.size(), 1e9f), halfWidth(texels.size(), 0.0f);
    const size_t n = line.points.size();
    for (size_t i = 0; i < n; ++i)
    {
        // Seen from above: the heights leave the picture.
        const Vector3f a(line.points[i].x, 0, line.points[i].z), b(line.points[(i + 1) % n].x, 0, line.points[(i + 1) % n].z);
        const float reach = 0.5f * std::max(line.widths[i], line.widths[(i + 1) % n]) + kKerbWidth + 1.0f;
        const int x0 = std::max(0, (int)((std::min(a.x, b.x) - reach - fit.low.x) * fit.scale + fit.offsetX));
        const int x1 = std::min(width - 1, (int)((std::max(a.x, b.x) + reach - fit.low.x) * fit.scale + fit.offsetX) + 1);
        const int y0 = std::max(0, (int)((std::min(a.z, b.z) - reach - fit.low.z) * fit.scale + fit.offsetY));
        const int y1 = std::min(height - 1, (int)((std::max(a.z, b.z) + reach - fit.low.z) * fit.scale + fit.offsetY) + 1);
        const Vector3f ab = b - a;
        const float length2 = std::max(Dot(ab, ab), 1e-6f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const Vector3f p = toWorld(x, y);
                const float t = std::clamp(Dot(p - a, ab) / length2, 0.0f, 1.0f);
                const float d = Magnitude(p - (a + ab * t));
                const size_t at = (size_t)y * (size_t)width + (size_t)x;
                if (d < distance[at])
                {
                    distance[at] = d;
                    halfWidth[at] = 0.5f * (line.widths[i] + (line.widths[(i + 1) % n] - line.widths[i]) * t);
                }
            }
    }
    const Vector3f start = line.At(0.0f), ahead = line.HeadingAt(0.0f), right = RightOf(ahead);
    const float startWidth = line.WidthAt(0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t at = (size_t)y * (size_t)width + (size_t)x;
            if (distance[at] > halfWidth[at] + kKerbWidth)
                continue;
            if (distance[at] > halfWidth[at])
            {
                texels[at] = kerb;
                continue;
            }
            texels[at] = road;
            // The start line's two rows of squares, a metre and a half deep.
            const Vector3f p = toWorld(x, y) - start;
            const float along = Dot(p, ahead), across = Dot(p, right) + 0.5f * startWidth;
            if (along >= 0.0f && along < 1.6f && across >= 0.0f && across < startWidth)
                texels[at] = ((int)(along / 0.8f) + (int)(across / 1.0f)) % 2 == 0 ? Rgb(250, 250, 250) : Rgb(25, 25, 25);
        }
    // At night the lamps beside the road, as the circuit puts them: one every 15 m.
    if (circuit.night)
        for (float d = 0; d < line.length - 5.0f; d += 15.0f)
        {
            const Vector3f lamp = line.At(d) + RightOf(line.HeadingAt(d)) * (0.5f * line.WidthAt(d) + 2.0f);
            const int cx = (int)((lamp.x - fit.low.x) * fit.scale + fit.offsetX);
            const int cy = (int)((lamp.z - fit.low.z) * fit.scale + fit.offsetY);
            const int r = std::max(1, (int)(1.2f * fit.scale));
            for (int y = std::max(0, cy - r); y <= std::min(height - 1, cy + r); ++y)
                for (int x = std::max(0, cx - r); x <= std::min(width - 1, cx + r); ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        texels[(size_t)y * (size_t)width + (size_t)x] = Rgb(255, 235, 140);
        }

    // The name in capitals, centred in its band, white with a dark shadow below and to the right.
    const std::string name = circuit.name;
    const int advance = 6 * letter;
    const int textWidth = (int)name.size() * advance - letter;
    const int left = (width - textWidth) / 2, top = height - 2 * letter;
    for (int pass = 0; pass < 2; ++pass)
    {
        const int shift = pass == 0 ? std::max(1, letter / 2) : 0;
        const ColorRGBA32 ink = pass == 0 ? Rgb(20, 20, 30) : Rgb(255, 255, 255);
        for (size_t c = 0; c < name.size(); ++c)
            for (int row = 0; row < 7 * letter; ++row)
                for (int column = 0; column < 5 * letter; ++column)
                {
                    if (!LoadingGlyphCovers(name[c], column / letter, row / letter))
                        continue;
                    const int x = left + (int)c * advance + column + shift, y = top - row - shift;
                    if (x >= 0 && x < width && y >= 0 && y < height)
                        texels[(size_t)y * (size_t)width + (size_t)x] = ink;
                }
    }
    return texels;
}

bool PlaceCircuitLoadingPictures(SceneBuilder& scene, ResourceManager& resources)
{
    // A loading screen's picture fitted over a phone's landscape screen: a small texture,
    // filtered, keeps the bundle small.
    constexpr int kPictureWidth = 320, kPictureHeight = 180;
    for (const CircuitDescription& circuit : GameCircuits())
    {
        const std::string name = std::string(circuit.name) + " Loading";
        auto* texture = scene.Asset<Texture2D>(kClassTexture2D, name.c_str());
        auto* sprite = scene.Asset<Sprite>(kClassSprite, name.c_str());
        if (texture == nullptr || sprite == nullptr)
            return false;
        if (!texture->InitTexture(kPictureWidth, kPictureHeight, kTexFormatRGBA32, 0, 1))
            return (scene.Fail("the loading picture of " + std::string(circuit.name) + " cannot be made"), false);
        const std::vector<ColorRGBA32> texels = PaintLoadingPicture(circuit, kPictureWidth, kPictureHeight);
        uint8_t* pixels = texture->GetRawImageData();
        for (size_t i = 0; i < texels.size(); ++i)
        {
            pixels[4 * i + 0] = texels[i].r;
            pixels[4 * i + 1] = texels[i].g;
            pixels[4 * i + 2] = texels[i].b;
            pixels[4 * i + 3] = texels[i].a;
        }
        texture->SetFilterMode(kTexFilterBilinear);
        texture->SetWrapMode(kTexWrapClamp);
        sprite->Initialize(Rectf(0.0f, 0.0f, (float)kPictureWidth, (float)kPictureHeight), Vector2f(0.5f, 0.5f), 100.0f);
        sprite->GetRenderData().texture = PPtr<Texture2D>(texture);
        sprite->GetRenderData().textureRect = Rectf(0.0f, 0.0f, (float)kPictureWidth, (float)kPictureHeight);
        // Resource paths are kept in lower case, as the look-up asks for them.
        std::string path = "textures/loading/" + std::string(circuit.name);
        for (char& c : path)
            c = (char)std::tolower((unsigned char)c);
        resources.m_Container.insert({path, PPtr<Object>(sprite)});
    }
    return !scene.Failed();
}

bool PlaceGameLoadingScene(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    frontendkit::KitLevel scene(writer, made, files);
    if (!scene.Start(made, "Loading Font", error))
        return false;
    frontendkit::Kit& kit = scene.kit;
    Ormel::GameObject* root = scene.root;
    auto* loading = scene.builder.Script<Game::LoadCircuit>(root, "LoadCircuit");
    if (loading == nullptr)
        return (error = scene.builder.GetError(), false);
    // The picture covers a landscape phone's screen on the kit's 240 rows (16:9 is 427 wide).
    loading->BG = customisationdemolevel::PlaceSprite2D(kit, "Background", root, 0, 0, 427, 240, 0, nullptr);
    const char* const tips[] = {"Drive through the boxes for a power-up!", "Coins buy new parts for your kart!",
                                "Keep on the road to keep your speed!"};
    loading->texts = brevix::NewArray<Game::UILabel*>(3);
    for (int i = 0; i < 3; ++i)
    {
        Game::UILabel* tip = kit.Label(("Tip" + std::to_string(i)).c_str(), root, 0, -104, 400, 2, tips[i], 14);
        if (tip == nullptr)
            return (error = "the loading scene's tips cannot be made", false);
        auto* object = static_cast<Ormel::GameObject*>(PPtrToObject(tip->get_gameObject()->GetInstanceID()));
        // A dark strip under the tip keeps it legible over any picture.
        kit.Box("Strip", object, 0, 0, 427, 24, 1, frontendkit::Rgb(0.05f, 0.05f, 0.1f));
        object->SetActive(false);
        (*loading->texts)[i] = tip;
    }
    loading->LanguageText = kit.Label("LanguageText", root, 0, 0, 400, 3, "", 16);
    if (loading->LanguageText == nullptr || loading->BG == nullptr || kit.failed)
        return (error = "the loading scene's widgets cannot be made", false);
    loading->LanguageText->set_enabled(false);
    loading->Badge = Twin<OrmelEngine::Transform>(kit.Node("Badge", root)->GetTransform());
    Ormel::GameObject* spinner = kit.Node("Spinner", root);
    spinner->SetActive(false);
    loading->spinner = Twin<OrmelEngine::Transform>(spinner->GetTransform());
    frontendkit::FitRootToScreen(root);
    scene.Finish(writer, made, files);
    return !scene.builder.Failed();
}

bool PlaceQuickRaceCircuitList(SceneBuilder& scene, ResourceManager& resources)
{
    auto* list = scene.Asset<TextAsset>(kClassTextAsset, "ListLevels");
    if (list == nullptr)
        return false;
    std::string text;
    for (const CircuitDescription& circuit : GameCircuits())
        text += std::string(circuit.name) + "\n";
    list->SetScriptText(text);
    // Resource paths are kept in lower case, as the look-up asks for them.
    resources.m_Container.insert({"listlevels", PPtr<Object>(list)});
    return true;
}

namespace
{
// A kart's body: a box of the kart's size in the slot's colour with a darker seat and a white
// stripe on its bonnet, so that a child tells the karts apart.
Mesh* MakeKartBody(SceneBuilder& scene, int slot)
{
    static const ColorRGBA32 kColours[] = {ColorRGBA32(250, 200, 30, 255), ColorRGBA32(230, 60, 60, 255),
                                           ColorRGBA32(60, 130, 240, 255), ColorRGBA32(70, 200, 90, 255),
                                           ColorRGBA32(200, 90, 220, 255)};
    const ColorRGBA32 paint = kColours[slot % 5], side = Dimmed(paint, 0.7f);
    ColouredMesh body;
    const float x = 0.75f, y0 = -0.15f, y1 = 0.45f, z = 1.25f;
    const Vector3f c[8] = {{-x, y0, -z}, {x, y0, -z}, {x, y1, -z}, {-x, y1, -z},
                           {-x, y0, z},  {x, y0, z},  {x, y1, z},  {-x, y1, z}};
    body.Quad(c[3], c[7], c[6], c[2], paint); // top
    body.Quad(c[0], c[3], c[2], c[1], side);  // back
    body.Quad(c[5], c[6], c[7], c[4], side);  // front
    body.Quad(c[4], c[7], c[3], c[0], side);  // left
    body.Quad(c[1], c[2], c[6], c[5], side);  // right
    const Vector3f up(0, 0.01f, 0);
    body.Quad(Vector3f(-0.15f, y1, 0.2f) + up, Vector3f(-0.15f, y1, z) + up, Vector3f(0.15f, y1, z) + up,
              Vector3f(0.15f, y1, 0.2f) + up, Rgb(250, 250, 250));
    body.Quad(Vector3f(-0.45f, y1, -0.9f) + up, Vector3f(-0.45f, y1, -0.2f) + up, Vector3f(0.45f, y1, -0.2f) + up,
              Vector3f(0.45f, y1, -0.9f) + up, Rgb(30, 30, 40));
    auto* mesh = scene.Asset<Mesh>(kClassMesh, ("Kart Body " + std::to_string(slot + 1)).c_str());
    if (mesh == nullptr)
        return nullptr;
    mesh->SetVertices(body.vertices.data(), (uint32_t)body.vertices.size());
    mesh->SetColors32(body.colours.data(), (uint32_t)body.colours.size());
    if (!mesh->SetTriangles(body.triangles.data(), (uint32_t)body.triangles.size(), 0, kPrimitiveTriangles, 0))
        return (scene.Fail("the kart body's triangles cannot be set"), nullptr);
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace

bool PlaceGameCircuit(SceneBuilder& scene, const RaceAssets& assets, const CircuitDescription& circuit)
{
    std::string error;
    if (!CheckCircuit(circuit, error))
        return (scene.Fail(error), false);
    CircuitTrack track = MakeCircuitTrack(circuit);
    // The karts are drawn unlit at full light, night or day: a child finds their own at once.
    auto* shader = scene.Asset<Shader>(kClassShader, "Demo/UnlitColor");
    auto* paint = scene.Asset<Ormel::Material>(kClassMaterial, "Kart Paint");
    if (shader == nullptr || paint == nullptr)
        return false;
    shader->SetScriptText(kUnlitColorShader);
    paint->SetShader(shader);
    paint->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    track.dressKart = [paint](SceneBuilder& builder, Ormel::GameObject* kart, int slot) {
        Mesh* mesh = MakeKartBody(builder, slot);
        if (mesh == nullptr)
            return false;
        Ormel::GameObject* body = builder.Make("Body", kart->GetTransform()->GetWorldPosition(), kart);
        auto* filter = builder.Add<MeshFilter>(body, kClassMeshFilter);
        auto* renderer = builder.Add<MeshRenderer>(body, kClassMeshRenderer);
        if (filter == nullptr || renderer == nullptr)
            return false;
        filter->SetSharedMesh(mesh->GetInstanceID());
        renderer->SetMaterialAt(paint->GetInstanceID(), 0);
        return true;
    };
    // Its own music: a looped tone of a pitch of its own, a step up the scale for each circuit
    // of the table.
    RaceAssets own = assets;
    int step = 0;
    for (size_t i = 0; i < GameCircuits().size(); ++i)
        if (std::string(GameCircuits()[i].name) == circuit.name)
            step = (int)i;
    own.music = scene.Asset<AudioClip>(kClassAudioClip, (std::string(circuit.name) + " Music").c_str());
    if (own.music == nullptr)
        return false;
    GiveDemoTone(*own.music, 10.0f, 8000, 196.0f * std::pow(2.0f, (float)step / 12.0f));
    return PlaceCircuit(scene, own, track, circuit.laps, false) && PlaceScenery(scene, circuit, track) &&
           !scene.Failed();
}
} // namespace databuilder
