// Four-bone skinning of 10,000 vertices with positions, normals and tangents: the skinning
// kernel against a straightforward scalar loop of the same arithmetic. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Math/VertexKernels.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kVertexCount = 10000;
const int kBoneCount = 32;

// Each vertex takes 10 consecutive floats: position in 0 to 2, normal in 3 to 5, tangent in 6 to
// 9. Both benchmarks write the same destination and neither reads it, so the order they run in
// does not matter.
struct Fixture
{
    std::vector<Matrix4x4f> bones;
    std::vector<float> source;
    std::vector<float> destination;
    std::vector<SkinningInfluence4> influences;

    Fixture() : bones(kBoneCount), source(kVertexCount * 10), destination(kVertexCount * 10), influences(kVertexCount)
    {
        // The fixed seed gives the same bones, vertices and influences in every run.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (Matrix4x4f& bone : bones)
            for (float& element : bone.m_Data)
                element = value(random);
        for (float& element : source)
            element = value(random);
        for (SkinningInfluence4& influence : influences)
            for (int k = 0; k < 4; ++k)
            {
                // Four weights of 0.25 add up to 1. The bone indices fall in 0 to 31, and one
                // vertex may draw the same bone twice.
                influence.weight[k] = 0.25f;
                influence.boneIndex[k] = random() % kBoneCount;
            }
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void SkinFourBonesKernel(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        // The table is indexed by the number of bones and then by the vertex layout. The source is
        // passed as a begin and end pointer, so its length sets how many vertices are skinned.
        SkinVerticesNEON[kSkinFourBones][kVertexPositionsNormalsTangents](f.bones.data(), f.source.data(),
                                                                          f.source.data() + f.source.size(),
                                                                          f.influences.data(), f.destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void SkinFourBonesScalar(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        for (int v = 0; v < kVertexCount; ++v)
        {
            const SkinningInfluence4& influence = f.influences[v];
            // Starts from zero for each vertex, because the weighted bones are summed into it.
            // Blending first means that each vector is transformed once instead of four times.
            float m[16] = {};
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 16; ++i)
                    m[i] += influence.weight[k] * f.bones[influence.boneIndex[k]].m_Data[i];
            const float* in = &f.source[v * 10];
            float* out = &f.destination[v * 10];
            for (int r = 0; r < 3; ++r)
            {
                // The matrix is stored by columns, so row r is read at r, 4 + r, 8 + r and 12 + r.
                // Only the position adds the translation at 12 + r; normals and tangents are
                // directions.
                out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
                out[3 + r] = m[r] * in[3] + m[4 + r] * in[4] + m[8 + r] * in[5];
                out[6 + r] = m[r] * in[6] + m[4 + r] * in[7] + m[8 + r] * in[8];
            }
            // The tangent's fourth component is copied through untransformed.
            out[9] = in[9];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

BENCHMARK(SkinFourBonesKernel);
BENCHMARK(SkinFourBonesScalar);
}

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"SkinFourBonesKernel", "SkinFourBonesScalar", 0.8}});
}
