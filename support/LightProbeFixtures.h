#pragma once
// A small baked probe set for tests, fuzz seeds and benchmarks: four probes at the corners of a
// regular tetrahedron around the origin, its one inner cell (cell 0) and an outer cell over
// each hull triangle (cell 1 + k over the triangle opposite probe k), with hull rays pointing
// away from the centre. The outer cells' matrices give the cubic whose root is where the
// extruded triangle meets the point, as a baking tool lays them out; the quadratic kind holds
// whatever rows a test gives it.

#include <cmath>
#include <utility>

#include "Runtime/Camera/LightProbes.h"

struct LightProbeFixture
{
    dynamic_array<Vector3f> positions;
    dynamic_array<LightProbeCoefficients> coefficients;
    dynamic_array<Tetrahedron> tetrahedra;
    dynamic_array<Vector3f> hullRays;
};

namespace lightprobefixture
{
inline void SetRow(Matrix3x4f& matrix, int row, const Vector3f& v, float w)
{
    matrix.Get(row, 0) = v.x;
    matrix.Get(row, 1) = v.y;
    matrix.Get(row, 2) = v.z;
    matrix.Get(row, 3) = w;
}

// The inverse of the 3×3 matrix whose columns are a, b, c.
inline void SetInverseColumns(Matrix3x4f& matrix, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const float determinant = Dot(a, Cross(b, c));
    // The rows of the inverse are the cross products of the other two columns.
    SetRow(matrix, 0, Cross(b, c) * (1.0f / determinant), 0.0f);
    SetRow(matrix, 1, Cross(c, a) * (1.0f / determinant), 0.0f);
    SetRow(matrix, 2, Cross(a, b) * (1.0f / determinant), 0.0f);
}

// The monic cubic in t of the plane through the triangle Pi + t·Ri meeting the point, as rows
// over (point, 1).
inline void SetExtrusionCubic(Matrix3x4f& matrix, const Vector3f p[3], const Vector3f r[3])
{
    const Vector3f e1 = p[1] - p[0], e2 = p[2] - p[0], d1 = r[1] - r[0], d2 = r[2] - r[0];
    const Vector3f c0 = Cross(e1, e2), c1 = Cross(e1, d2) + Cross(d1, e2), c2 = Cross(d1, d2);
    const float lead = -Dot(r[0], c2);
    const float k = 1.0f / lead;
    SetRow(matrix, 0, c2 * k, (-Dot(p[0], c2) - Dot(r[0], c1)) * k);
    SetRow(matrix, 1, c1 * k, (-Dot(p[0], c1) - Dot(r[0], c0)) * k);
    SetRow(matrix, 2, c0 * k, -Dot(p[0], c0) * k);
}
} // namespace lightprobefixture

// Probe k's coefficient j is 100·k + j + 1: every blend shows which probes took part.
inline LightProbeFixture MakeTetrahedronProbes()
{
    using namespace lightprobefixture;
    LightProbeFixture fixture;
    const Vector3f corners[4] = {Vector3f(1, 1, 1), Vector3f(1, -1, -1), Vector3f(-1, 1, -1), Vector3f(-1, -1, 1)};
    for (int k = 0; k < 4; ++k)
    {
        fixture.positions.push_back(corners[k]);
        fixture.hullRays.push_back(corners[k] * (1.0f / std::sqrt(3.0f)));
        LightProbeCoefficients probe;
        for (int j = 0; j < LightProbeCoefficients::kCount; ++j)
            probe.sh[j] = 100.0f * (float)k + (float)j + 1.0f;
        fixture.coefficients.push_back(probe);
    }
    Tetrahedron inner{};
    for (int i = 0; i < 4; ++i)
    {
        inner.indices[i] = i;
        inner.neighbors[i] = 1 + i;
    }
    SetInverseColumns(inner.matrix, corners[0] - corners[3], corners[1] - corners[3], corners[2] - corners[3]);
    fixture.tetrahedra.push_back(inner);
    for (int k = 0; k < 4; ++k)
    {
        Tetrahedron outer{};
        int face[3], n = 0;
        for (int i = 0; i < 4; ++i)
            if (i != k)
                face[n++] = i;
        // (P2 - P0) × (P1 - P0) points out of the hull.
        const Vector3f outward = Cross(corners[face[2]] - corners[face[0]], corners[face[1]] - corners[face[0]]);
        if (Dot(outward, corners[face[0]] - corners[k]) < 0.0f)
            std::swap(face[1], face[2]);
        Vector3f p[3], r[3];
        for (int i = 0; i < 3; ++i)
        {
            outer.indices[i] = face[i];
            // Across the side opposite vertex i lies the triangle without probe face[i].
            outer.neighbors[i] = 1 + face[i];
            p[i] = corners[face[i]];
            r[i] = fixture.hullRays[(size_t)face[i]];
        }
        outer.indices[3] = -1;
        outer.neighbors[3] = 0;
        SetExtrusionCubic(outer.matrix, p, r);
        fixture.tetrahedra.push_back(outer);
    }
    return fixture;
}
