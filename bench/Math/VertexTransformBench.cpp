// Batching 65,535 vertices (position, normal and uv0 in one stream of 32 bytes) through
// TransformVertices, which takes the vector kernel for them, against a plain scalar loop
// doing the same arithmetic one vertex at a time. The engine's own portable loop (the path of
// vertices in several streams) is measured as well. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Math/VertexTransform.h"
#include "bench/common/RatioMain.h"

namespace
{
// Times three ways of producing the same transformed vertices and compares the first with the
// other two. One fixture, built on first use, holds the source stream, the destination and the
// matrix, so the three benchmarks read identical input and overwrite the same output. Two of them
// go through Fixture::Transform and differ only in its flag; the third spells the arithmetic out.
// The source is not written after construction, so each iteration repeats the same work.
const size_t kVertexCount = 65535;
const size_t kStride = 32;

struct SourceVertex
{
    float position[3];
    float normal[3];
    float uv[2];
};
// Transform hard-codes byte offsets 12 and 24 from this layout: the position takes bytes 0 to 11,
// the normal 12 to 23 and uv 24 to 31. The assert catches a change of size, but not a reordering
// of the fields.
static_assert(sizeof(SourceVertex) == kStride);

struct Fixture
{
    std::vector<SourceVertex> source;
    std::vector<SourceVertex> destination;
    Matrix4x4f matrix;

    Fixture() : source(kVertexCount), destination(kVertexCount)
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (SourceVertex& vertex : source)
            for (float& element : vertex.position)
                element = value(random);
        for (SourceVertex& vertex : source)
        {
            for (float& element : vertex.normal)
                element = value(random);
            vertex.uv[0] = value(random);
            vertex.uv[1] = value(random);
        }
        for (float& element : matrix.m_Data)
            element = value(random);
    }

    void Transform(bool severalStreams)
    {
        uint8_t* base = reinterpret_cast<uint8_t*>(source.data());
        TransformVertices(StrideIterator<Vector3f>(base, kStride), StrideIterator<Vector3f>(base + 12, kStride),
                          StrideIterator<ColorRGBA32>(), StrideIterator<Vector2f>(base + 24, kStride),
                          StrideIterator<Vector2f>(), StrideIterator<Vector4f>(), destination.data(), matrix,
                          kVertexCount, severalStreams);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void TransformVerticesKernel(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        f.Transform(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void TransformVerticesPortableLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        f.Transform(true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void TransformVerticesScalar(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        const float* m = f.matrix.m_Data;
        const float length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        // The normals use the matrix columns divided by the length of the first, which undoes a
        // uniform scale. A first column of (0, 0.3, 0.4) has length 0.5 and gives scale 2; one of
        // almost no length keeps scale 1 instead of dividing by it.
        const float scale = length > 0.000001f ? 1.0f / length : 1.0f;
        for (size_t v = 0; v < kVertexCount; ++v)
        {
            const SourceVertex& in = f.source[v];
            SourceVertex& out = f.destination[v];
            for (int k = 0; k < 3; ++k)
            {
                // The matrix is stored in columns of four: elements 12 to 14 are the translation,
                // added to positions but not to normals, and elements 3, 7, 11 and 15 are not
                // read.
                out.position[k] = m[k] * in.position[0] + m[4 + k] * in.position[1] + m[8 + k] * in.position[2] + m[12 + k];
                out.normal[k] = (m[k] * scale) * in.normal[0] + (m[4 + k] * scale) * in.normal[1] +
                                (m[8 + k] * scale) * in.normal[2];
            }
            out.uv[0] = in.uv[0];
            out.uv[1] = in.uv[1];
        }
        // Makes the compiler treat the written vertices as observed, so that it cannot drop the
        // stores as dead.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

BENCHMARK(TransformVerticesKernel);
BENCHMARK(TransformVerticesPortableLoop);
BENCHMARK(TransformVerticesScalar);
}

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"TransformVerticesKernel", "TransformVerticesScalar", 0.8},
                                        {"TransformVerticesKernel", "TransformVerticesPortableLoop"}});
}
