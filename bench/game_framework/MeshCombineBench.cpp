// MeshCombineUtility.Combine of 1,000 meshes of 100 vertices each (positions, normals, tangents,
// two texture-coordinate sets and colours, 99 indices) under their matrices, the combined meshes
// made and freed, against memcpy of the same bytes from the same source arrays. The engine's
// meshes hold at most 65,000 vertices, so the thousand go in ten combines of a hundred. Goal: at
// most 5 times the copies.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/common/RatioMain.h"
#include "game/framework/CombineChildren.h"
#include "platform/script_runtime/Runtime.h"
#include "support/GameProcess.h"

namespace
{
// Must divide evenly by kCombines: MakeParts derives both the array and the slot from the
// quotient. With 1000 / 10 = 100 meshes an array, mesh 250 goes to array 2, slot 50.
constexpr int kMeshes = 1000;
constexpr int kVertices = 100;
// A multiple of three, so the indices form 33 whole triangles, and below kVertices, so each index
// names a different vertex.
constexpr int kIndices = 99;
constexpr int kCombines = 10;

// The parts of each combine.
std::vector<brevix::Array<Game::MeshInstance>*> s_Parts;
// The channels as the engine hands them out, for the copies.
struct Channels
{
    std::vector<OrmelEngine::Vector3> positions, normals;
    std::vector<OrmelEngine::Vector4> tangents;
    std::vector<OrmelEngine::Vector2> uv, uv2;
    std::vector<OrmelEngine::Color> colors;
    std::vector<int32_t> indices;
};
std::vector<Channels> s_Channels;

// Builds each mesh twice from the same values, as an engine mesh for BM_Combine and as plain
// vectors for BM_MemcpyChannels, so both sides handle equal data. It allocates runtime objects, so
// the game process must be started first.
void MakeParts()
{
    for (int g = 0; g < kCombines; ++g)
    {
        s_Parts.push_back(brevix::NewArray<Game::MeshInstance>(kMeshes / kCombines));
        // The collector does not see s_Parts, so a handle keeps each array alive for the whole
        // run.
        brevix::GCHandleNew(s_Parts.back());
    }
    for (int m = 0; m < kMeshes; ++m)
    {
        Channels c;
        for (int v = 0; v < kVertices; ++v)
        {
            float f = (float)v;
            c.positions.push_back({f, f * 0.5f, (float)m});
            c.normals.push_back({0.0f, 0.0f, 1.0f});
            c.tangents.push_back({1.0f, 0.0f, 0.0f, 1.0f});
            c.uv.push_back({f / kVertices, 0.0f});
            c.uv2.push_back({0.0f, f / kVertices});
            c.colors.push_back({1.0f, 1.0f, 1.0f, 1.0f});
        }
        for (int i = 0; i < kIndices; ++i)
            c.indices.push_back(i % kVertices);
        auto* mesh = brevix::New<OrmelEngine::Mesh>();
        mesh->ctor();
        // Held before the channel arrays below are allocated, so a collection they start cannot
        // take the mesh.
        brevix::GCHandleNew(mesh);
        // Copies a vector into a new runtime array of the same element type. The bytes are copied
        // raw, so the element type must be trivially copyable.
        auto array = [](const auto& values) {
            using T = typename std::decay_t<decltype(values)>::value_type;
            auto* out = brevix::NewArray<T>(static_cast<int32_t>(values.size()));
            std::memcpy(out->begin(), values.data(), values.size() * sizeof(T));
            return out;
        };
        mesh->set_vertices(array(c.positions));
        mesh->set_normals(array(c.normals));
        mesh->set_tangents(array(c.tangents));
        mesh->set_uv(array(c.uv));
        mesh->set_uv2(array(c.uv2));
        mesh->set_colors(array(c.colors));
        mesh->set_triangles(array(c.indices));
        (*s_Parts[m / (kMeshes / kCombines)])[m % (kMeshes / kCombines)] = Game::MeshInstance{mesh, 0, OrmelEngine::Matrix4x4::TRS(OrmelEngine::Vector3{1, 2, 3},
                                                                             OrmelEngine::Quaternion::get_identity(),
                                                                             OrmelEngine::Vector3{1, 2, 1})};
        // Moved only now, because the setters above still read from c.
        s_Channels.push_back(std::move(c));
    }
}

// One iteration combines all ten arrays, the same thousand meshes that one iteration of
// BM_MemcpyChannels copies.
void BM_Combine(benchmark::State& state)
{
    for (auto _ : state)
        for (brevix::Array<Game::MeshInstance>* parts : s_Parts)
        {
            OrmelEngine::Mesh* combined = Game::MeshCombineUtility::Combine(parts, false);
            if (combined->get_vertexCount() != kMeshes / kCombines * kVertices)
            {
                // RunWithRatios then leaves out the ratio and returns 1.
                state.SkipWithError("the combined mesh lacks vertices");
                return;
            }
            OrmelEngine::Object::DestroyImmediate(combined);
        }
}

// Appends src at element offset at and advances it by elements, not bytes: after three meshes the
// vertex offset is 300. Nothing grows or checks dst, so it must already have its full size.
template <class T>
void CopyInto(std::vector<T>& dst, size_t& at, const std::vector<T>& src)
{
    std::memcpy(dst.data() + at, src.data(), src.size() * sizeof(T));
    at += src.size();
}

void BM_MemcpyChannels(benchmark::State& state)
{
    // The buffers get their full size, 100,000 vertices and 99,000 indices, before the loop, so no
    // allocation is timed.
    const size_t total = (size_t)kMeshes * kVertices;
    std::vector<OrmelEngine::Vector3> positions(total), normals(total);
    std::vector<OrmelEngine::Vector4> tangents(total);
    std::vector<OrmelEngine::Vector2> uv(total), uv2(total);
    std::vector<OrmelEngine::Color> colors(total);
    std::vector<int32_t> indices((size_t)kMeshes * kIndices);
    for (auto _ : state)
    {
        // Back to zero in each iteration, so every pass overwrites the same buffers instead of
        // running past their ends.
        size_t p = 0, n = 0, t = 0, u = 0, u2 = 0, c = 0, i = 0;
        for (const Channels& part : s_Channels)
        {
            CopyInto(positions, p, part.positions);
            CopyInto(normals, n, part.normals);
            CopyInto(tangents, t, part.tangents);
            CopyInto(uv, u, part.uv);
            CopyInto(uv2, u2, part.uv2);
            CopyInto(colors, c, part.colors);
            CopyInto(indices, i, part.indices);
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indices.data());
    }
}

// Both benchmarks need the same unit, as the ratio divides their times as reported in it.
BENCHMARK(BM_Combine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyChannels)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    MakeParts();
    // The names must match the registered functions, or the ratio is silently skipped. A ratio of
    // 6 prints MISSED but still returns 0; only a failed benchmark makes the result 1.
    int result = ormel::bench::RunWithRatios(argc, argv, {{"BM_Combine", "BM_MemcpyChannels", 5.0}});
    ormel::support::EndGameProcess();
    return result;
}
