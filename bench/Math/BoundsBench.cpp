// 100,000 boxes against the six planes of a camera's frustum through IntersectAABBPlaneBounds,
// against a bare loop of the same dot products over the same arrays (goal: at most 1.2 times
// its time); and the same boxes carried by a matrix through TransformAABB, against a bare loop
// of the same 3 x 4 multiply (goal: at most 1.3). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "bench/common/RatioMain.h"

namespace
{
const size_t kBoxCount = 100000;

struct Fixture
{
    std::vector<AABB> boxes;
    std::vector<AABB> transformed;
    Plane planes[6];
    Matrix4x4f matrix;

    Fixture() : boxes(kBoxCount), transformed(kBoxCount)
    {
        // Boxes all around a camera looking down -z: about a fifth lie in its frustum.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> position(-60.0f, 60.0f);
        std::uniform_real_distribution<float> size(0.1f, 3.0f);
        for (AABB& box : boxes)
            box = AABB(Vector3f(position(random), position(random), position(random)),
                       Vector3f(size(random), size(random), size(random)));
        Matrix4x4f projection;
        Matrix4x4SetPerspective(projection, 60.0f, 1.5f, 0.3f, 100.0f);
        ExtractProjectionPlanes(projection, planes);
        Matrix4x4SetTRS(matrix, Vector3f(3, -2, 7), Quaternionf(0.1f, 0.3f, -0.2f, 0.927362f), Vector3f(2, 1, 0.5f));
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void CullBoxes(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& box : f.boxes)
            visible += IntersectAABBPlaneBounds(box, f.planes, 6) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

void CullBoxesBareLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& box : f.boxes)
        {
            bool inside = true;
            for (int p = 0; p < 6 && inside; ++p)
            {
                const Plane& plane = f.planes[p];
                const float s = plane.m_Normal.x * box.m_Center.x + plane.m_Normal.y * box.m_Center.y +
                                plane.m_Normal.z * box.m_Center.z + plane.m_Distance;
                const float r = std::fabs(plane.m_Normal.x) * box.m_Extent.x +
                                std::fabs(plane.m_Normal.y) * box.m_Extent.y +
                                std::fabs(plane.m_Normal.z) * box.m_Extent.z;
                inside = s + r >= 0.0f;
            }
            visible += inside ? 1 : 0;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

void TransformBoxes(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        for (size_t i = 0; i < kBoxCount; ++i)
            TransformAABB(f.boxes[i], f.matrix, f.transformed[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

void TransformBoxesBareLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        // The matrix and each box in locals, so that the stores cannot be taken to change
        // what the loop reads.
        float m[16];
        std::memcpy(m, f.matrix.m_Data, sizeof(m));
        for (size_t i = 0; i < kBoxCount; ++i)
        {
            const AABB box = f.boxes[i];
            AABB out;
            for (int k = 0; k < 3; ++k)
            {
                out.m_Center[k] = m[k] * box.m_Center.x + m[4 + k] * box.m_Center.y + m[8 + k] * box.m_Center.z +
                                  m[12 + k];
                out.m_Extent[k] = std::fabs(m[k] * box.m_Extent.x) + std::fabs(m[4 + k] * box.m_Extent.y) +
                                  std::fabs(m[8 + k] * box.m_Extent.z);
            }
            f.transformed[i] = out;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

BENCHMARK(CullBoxes);
BENCHMARK(CullBoxesBareLoop);
BENCHMARK(TransformBoxes);
BENCHMARK(TransformBoxesBareLoop);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"CullBoxes", "CullBoxesBareLoop", 1.2},
                                        {"TransformBoxes", "TransformBoxesBareLoop", 1.3}});
}
