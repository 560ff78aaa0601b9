// The render loop's preparation of 10,000 visible renderers: their render objects built from
// the cull results (materials resolved, queues chosen, distance keys, the opaque and
// transparent halves) and one pass entry per object sorted in the forward opaque and
// transparent orders, against std::sort of 10,000 random 64-bit keys (goal: at most 3 times
// its time). The ratio is printed last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kRendererCount = 10000;
const int kMaterialCount = 16;

// A renderer reduced to what the preparation asks of it. Drawing and transform updates are empty,
// so neither adds to the timing, and the fixture fills the transform info in the nodes by hand.
// The single material gives each renderer one render object.
class BenchRenderer : public BaseRenderer
{
public:
    explicit BenchRenderer(Ormel::Material* material) : BaseRenderer(kRendererMesh), m_Material(material) {}
    void Render(int, const VertexChannelMap&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Ormel::Material> GetMaterial(int) const override { return PPtr<Ormel::Material>(m_Material); }

private:
    // Borrowed, not owned: several renderers share each of the fixture's materials, so destroying
    // a renderer must leave its material alone.
    Ormel::Material* m_Material;
};

struct Fixture
{
    RecordingGfxDevice device;
    // Held through pointers so that each renderer keeps its address while the vector grows; the
    // nodes in the cull results store those addresses.
    std::vector<std::unique_ptr<BenchRenderer>> renderers;
    CullResults results;
    RenderLoop loop{nullptr};
    std::vector<RenderPassEntry> opaqueEntries, transparentEntries;
    std::vector<uint64_t> keys, sortedKeys;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
        // A quarter of the materials transparent.
        std::vector<Ormel::Material*> materials;
        for (int i = 0; i < kMaterialCount; ++i)
        {
            Ormel::Material* material =
                Ormel::Material::CreateFromShaderSource(R"(Shader "Bench/Plain" { SubShader { Pass { } } })", 0);
            // Materials 0, 4, 8 and 12 get queue 3000. The other twelve each get a queue of their
            // own, from 2001 for material 1 to 2015 for material 15, so the opaque sort has
            // differing queues to order.
            material->SetCustomRenderQueue(i % 4 == 0 ? 3000 : 2000 + i);
            materials.push_back(material);
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<float> position(-50.0f, 50.0f);
        for (int i = 0; i < kRendererCount; ++i)
        {
            // Materials are drawn at random, so neighbouring nodes rarely share one and about
            // 2,500 renderers end up transparent.
            renderers.push_back(std::make_unique<BenchRenderer>(materials[random() % kMaterialCount]));
            VisibleNode& node = results.nodes.emplace_back();
            node.transformInfo = TransformInfo{};
            Matrix4x4SetIdentity(node.transformInfo.worldMatrix);
            // Only the world boxes are spread out; the matrix stays identity for every node, which
            // the inverse scale of 1 below agrees with.
            node.transformInfo.worldAABB =
                AABB(Vector3f(position(random), position(random), position(random)), Vector3f(1, 1, 1));
            node.transformInfo.invScale = 1.0f;
            node.renderer = renderers.back().get();
            node.renderLoopData = 0;
            node.lodFade = 0.0f;
        }
        // How the renderers divide depends on the random draw, so each list has room for all of
        // them and filling it never reallocates while timed.
        opaqueEntries.reserve(kRendererCount);
        transparentEntries.reserve(kRendererCount);
        for (int i = 0; i < kRendererCount; ++i)
            keys.push_back(((uint64_t)random() << 32) | random());
        // std::copy writes to existing elements, so the destination must already have its full
        // size.
        sortedKeys.resize(keys.size());
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// Entries refer to objects by index, so the sort also needs the object array to compare them. It
// rearranges the entries alone; the objects stay in place and the indices remain valid.
void FillAndSort(std::vector<RenderPassEntry>& entries, const dynamic_array<RenderObjectData>& objects,
                 RenderPassSortOrder order)
{
    // Emptying the list keeps its reserved storage and drops the previous iteration's sorted
    // entries, so the sort starts from object order each time.
    entries.clear();
    for (int i = 0; i < (int)objects.size(); ++i)
        entries.push_back({i, kForwardFirstPassBit});
    SortRenderPassEntries(order, objects.data(), entries.data(), entries.data() + entries.size());
}

void RenderLoopBuildAndSort(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        // This has to come first, since it produces the two object lists that the fills below
        // read.
        BuildRenderObjects(f.loop, f.results);
        FillAndSort(f.opaqueEntries, f.loop.opaqueObjects, kSortForwardOpaque);
        FillAndSort(f.transparentEntries, f.loop.transparentObjects, kSortForwardTransparent);
        benchmark::DoNotOptimize(f.opaqueEntries.data());
        benchmark::DoNotOptimize(f.transparentEntries.data());
    }
    // Read after timing, from the last build; a value near 2,500 shows that both halves had work
    // to do.
    state.counters["transparent"] = (double)f.loop.transparentObjects.size();
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

void SortKeys(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        // The unsorted keys stay untouched and are copied anew, since sorting an already sorted
        // array would cost a different time. The copy counts towards the baseline.
        std::copy(f.keys.begin(), f.keys.end(), f.sortedKeys.begin());
        std::sort(f.sortedKeys.begin(), f.sortedKeys.end());
        benchmark::DoNotOptimize(f.sortedKeys.data());
    }
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

BENCHMARK(RenderLoopBuildAndSort);
BENCHMARK(SortKeys);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"RenderLoopBuildAndSort", "SortKeys", 3.0}});
}
