#pragma once
// Tight outlines of the opaque area of a block of RGBA pixels, for sprites' physics shapes and
// outline meshes. The generator works on the lattice of pixel corners: a pixel whose alpha
// exceeds the tolerance (after the area is grown by the extrude) sets its four corners, every
// boundary of the set corners is traced, outer boundaries ('+', counter-clockwise with y up)
// and holes ('-', clockwise) alike, by one tracer that inverts each traced region in a working
// copy of the grid so that holes show up as regions of their own. Each boundary is smoothed
// into straight runs, pushed outward along its vertex normals, simplified to a share of its
// vertices and rounded to whole pixels. Simplification only ever grows the covered area.
//
// A generator lives for one generation: Generate, then read outlines, bounds or triangles.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

struct SpriteOutlinePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float normalX = 0.0f;
    float normalY = 0.0f;
    // +1 when the vertex lies left of the chord from its previous to its next point.
    int32_t convexity = 1;
    // What removing earlier neighbours has cost already.
    float accumulatedCost = 0.0f;
    // -1: the vertex cannot be removed.
    float removalCost = -1.0f;
    // How far a reflex vertex's neighbours move along their normals when it is removed.
    float moveDistance = 0.0f;
};

struct SpriteOutline
{
    static constexpr int32_t kOuter = '+';
    static constexpr int32_t kHole = '-';

    // The simplified form.
    std::vector<SpriteOutlinePoint> points;
    // The pixel block's size.
    int32_t width = 0;
    int32_t height = 0;
    int32_t kind = kOuter;
    // Absolute, in square pixels.
    float area = 0.0f;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    // The form before simplification.
    std::vector<SpriteOutlinePoint> smoothed;
    // Indices waiting for their cost to be evaluated again while simplifying.
    std::vector<int32_t> dirty;
};

// One bit per cell, row by row; bits past width x height in the last word stay clear.
struct CoverageGrid
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint64_t> bits;
    size_t bitCount = 0;

    void Resize(int32_t w, int32_t h);
    // Outside the grid counts as clear.
    bool Get(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, bool value);
    void Toggle(int32_t x, int32_t y);
    size_t GetWordCount() const { return bits.size(); }
    // The first set bit at or after from in bit order; bitCount when none.
    size_t FindFirstSet(size_t from) const;
};

class SpriteOutlineGenerator
{
public:
    // Mode 1 removes vertices by cost; any other mode subdivides at farthest points.
    static constexpr int kModeCostRemoval = 1;

    // Replaces the outlines by those of the block (width x height RGBA pixels, rows in order).
    // A pixel counts when its alpha exceeds alphaTolerance; the counted area grows by extrude
    // pixels (city-block distance, 1 to 32, within the block); reduction is the share of
    // vertices to remove (0 to 1) or, below 0, chosen from the covered area, which also drops
    // holes under a quarter of the block; offset pushes vertices along their normals. A block
    // of no pixels, or one too large to address, gives no outline.
    void Generate(const uint8_t* pixels, int width, int height, unsigned alphaTolerance, bool keepHoles,
                  unsigned extrude, int mode, float reduction, float offset);

    int GetOutlineCount() const { return (int)m_Outlines.size(); }
    // A copy of outline index whose points have lost their near-collinear points.
    SpriteOutline GetOutline(size_t index) const;
    // The rectangle around every outline's bounds; false without an outline.
    bool GetBounds(Rectf& bounds) const;
    // Triangles filling the outlines (nonzero winding, holes left open): vertices in pixels,
    // three indices a triangle, corners within 1e-5 of each other shared. Without an outline
    // the outputs stay as they are; when the tessellator fails they are left empty and false
    // is answered.
    bool Triangulate(std::vector<Vector2f>& vertices, std::vector<int32_t>& indices) const;

    const std::vector<SpriteOutline>& GetOutlines() const { return m_Outlines; }

private:
    std::vector<SpriteOutline> m_Outlines;
    CoverageGrid m_Reference;
    CoverageGrid m_Working;
};

// Drops, with a as anchor, every b of consecutive a, b, c that lies within 1e-4 of the segment
// a-c; then the first point, and then the last, when they lie on the segment joining their
// neighbours across the ends.
void RemoveCollinearPoints(std::vector<SpriteOutlinePoint>& points);
