// Decomposing a 200-point outline into convex pieces (OutlineDecomposition2D: carrying the
// path into the body frame, the GLU tessellation and the merge of its triangles) against the
// bare GLU tessellation of the same path into triangles, with the same winding rule and
// edge-flag callback. The difference is what the decomposition adds to the tessellator.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <GL/glu.h>

#include "Runtime/Physics2D/OutlineDecomposition2D.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kPathPoints = 200;

// A star of 100 points and 100 notches: concave everywhere, so the merge has work.
std::vector<Vector2f> MakeStar()
{
    std::vector<Vector2f> star;
    for (int i = 0; i < kPathPoints; ++i)
    {
        float angle = 6.2831855f * (float)i / (float)kPathPoints;
        float radius = (i % 2 == 0) ? 10.0f : 8.0f;
        star.push_back(Vector2f(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return star;
}

const std::vector<Vector2f> s_Star = MakeStar();

void DecomposeStar(benchmark::State& state)
{
    OutlineDecomposition2D decomposition;
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    const Vector2f* points = s_Star.data();
    size_t count = s_Star.size();
    for (auto _ : state)
    {
        decomposition.Decompose(&points, &count, 1, identity);
        benchmark::DoNotOptimize(decomposition.GetPieces().data());
    }
    state.counters["pieces"] = (double)decomposition.GetPieces().size();
}

struct BareTriangles
{
    std::vector<int> indices;
};

void BareVertex(void* vertex, void* data)
{
    static_cast<BareTriangles*>(data)->indices.push_back((int)(intptr_t)vertex);
}
void BareEdgeFlag(GLboolean, void*) {}

void BareGluTessellation(benchmark::State& state)
{
    std::vector<double> coordinates;
    for (const Vector2f& point : s_Star)
        coordinates.insert(coordinates.end(), {(double)point.x, (double)point.y, 0.0});
    BareTriangles triangles;
    for (auto _ : state)
    {
        triangles.indices.clear();
        GLUtesselator* tessellator = gluNewTess();
        typedef void (*Callback)();
        gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA, (Callback)&BareVertex);
        gluTessCallback(tessellator, GLU_TESS_EDGE_FLAG_DATA, (Callback)&BareEdgeFlag);
        gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        gluTessNormal(tessellator, 0.0, 0.0, 1.0);
        gluTessBeginPolygon(tessellator, &triangles);
        gluTessBeginContour(tessellator);
        for (int i = 0; i < kPathPoints; ++i)
            gluTessVertex(tessellator, &coordinates[(size_t)i * 3], (void*)(intptr_t)(i + 1));
        gluTessEndContour(tessellator);
        gluTessEndPolygon(tessellator);
        gluDeleteTess(tessellator);
        benchmark::DoNotOptimize(triangles.indices.data());
    }
    state.counters["triangles"] = (double)(triangles.indices.size() / 3);
}
} // namespace

BENCHMARK(DecomposeStar);
BENCHMARK(BareGluTessellation);

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"DecomposeStar", "BareGluTessellation", 2.0}});
}
