#pragma once
// Traces the outlines of the opaque area of an RGBA32 image, for the physics shapes of
// sprites. A pixel is solid when its alpha exceeds the threshold; the solid area is grown by
// the extrude (a disc of that radius in pixels around every solid pixel); the boundary between
// solid and empty pixels is followed along pixel edges into closed outlines, solid always on
// the left, so outer outlines run counter-clockwise and holes clockwise (rows bottom first,
// as images hold them). Pixels that touch only at a corner belong to one outline.
//
// Simplification keeps the outlines around every solid pixel: the corners of an outline are
// thinned to within a tolerance of the traced edges, and then every edge is pushed outward by
// that tolerance, so what was cut off is covered again.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector2.h"

class SpriteOutlineGenerator
{
public:
    // Outlines are thinned to within detail x this many pixels of the traced edges.
    static constexpr float kMaxSimplifyTolerance = 1.0f;
    static constexpr unsigned kMaxExtrude = 32;
    // Decompose's flag: the grown area may reach past the image's edges (otherwise it is cut
    // at them).
    static constexpr unsigned kGrowPastImageEdges = 1;

    struct Outline
    {
        // In image pixels, times the scale.
        dynamic_array<Vector2f> points;
        bool hole = false;
    };

    SpriteOutlineGenerator() = default;
    SpriteOutlineGenerator(const SpriteOutlineGenerator&) = delete;
    SpriteOutlineGenerator& operator=(const SpriteOutlineGenerator&) = delete;

    // Replaces the outlines by those of the image (width x height RGBA32 pixels, rows bottom
    // first). Hole outlines are kept only with bit 0 of holeFlag. extrude is brought into
    // 1..32; detail in 0..1 is how much the outlines are simplified (below 0: not at all,
    // above 1: as 1). Every point is multiplied by scale.
    void Decompose(const uint8_t* pixels, int width, int height, unsigned alphaThreshold, unsigned holeFlag,
                   unsigned extrude, unsigned flag, float detail, float scale);

    size_t GetOutlineCount() const { return m_Outlines.size(); }
    const dynamic_array<Vector2f>& GetPath(size_t index) const { return m_Outlines[index].points; }
    bool IsHole(size_t index) const { return m_Outlines[index].hole; }
    // Frees the outlines.
    void ReleaseOutlines() { m_Outlines.clear(); }

private:
    std::vector<Outline> m_Outlines;
};
