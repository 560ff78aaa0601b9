// BuildLineStrip over 10,000 points (two ribbon vertices each, widths and colours blended along
// the line) against a bare loop carrying the same points by the same camera matrix into a
// buffer of the same size. Goal: at most 3 times the bare loop.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/LineBuilder.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kPoints = 10000;

std::vector<Vector3f> Points()
{
    std::vector<Vector3f> points(kPoints);
    for (int i = 0; i < kPoints; ++i)
        points[(size_t)i] = Vector3f(std::sin(i * 0.01f) * 20.0f, std::cos(i * 0.013f) * 5.0f, 10.0f + i * 0.002f);
    return points;
}

Matrix4x4f CameraMatrix()
{
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    // Turned a little about y and moved back, as a camera's world-to-camera matrix.
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    matrix.m_Data[0] = c;
    matrix.m_Data[2] = s;
    matrix.m_Data[8] = s;
    matrix.m_Data[10] = -c;
    matrix.m_Data[14] = -4.0f;
    return matrix;
}

void TransformPoints(benchmark::State& state)
{
    const std::vector<Vector3f> points = Points();
    const Matrix4x4f matrix = CameraMatrix();
    std::vector<StripVertex> out((size_t)kPoints * 2);
    for (auto _ : state)
    {
        const float* m = matrix.m_Data;
        for (int i = 0; i < kPoints; ++i)
        {
            const Vector3f& p = points[(size_t)i];
            out[(size_t)i].position = Vector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                                               m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                                               m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BuildStrip(benchmark::State& state)
{
    const std::vector<Vector3f> points = Points();
    std::vector<StripVertex> out((size_t)kPoints * 2);
    LineParameters parameters;
    parameters.matrix = CameraMatrix();
    parameters.startWidth = 2.0f;
    parameters.endWidth = 0.5f;
    parameters.startColor = ColorRGBA32(255, 0, 0, 255);
    parameters.endColor = ColorRGBA32(0, 0, 255, 128);
    MinMaxAABB bounds;
    parameters.bounds = &bounds;
    for (auto _ : state)
    {
        parameters.outVertices = out.data();
        BuildLineStrip(parameters, points.data(), kPoints);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(TransformPoints);
BENCHMARK(BuildStrip);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"BuildStrip", "TransformPoints", 3.0}});
}
