// The script text generator over a dynamic font of DejaVu Sans (fonts-dejavu-core), a steady
// text of 200 characters wrapped in a box: Populate answering from its remembered result, as a
// canvas text asks every frame, against PopulateAlways generating it each time (goal: at most
// 0.05 of its time, and no allocation at all, on the C heap, the collector or the engine's
// allocators, for the remembered call).
#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "bench/common/DejaVuDynamicFont.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/TextGenerator.h"
#include "support/EngineAllocationCounter.h"

namespace
{
namespace oe = OrmelEngine;
constexpr const char* kImage = "Bench.dll";
constexpr int kCharacters = 200;

struct Fixture
{
    oe::TextGenerator* generator = nullptr;
    brevix::String* text = nullptr;
    oe::TextGenerationSettings settings{};
    uint32_t handles[2] = {};
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void RememberedPopulate(benchmark::State& state)
{
    Fixture& f = GetFixture();
    f.generator->PopulateAlways(f.text, f.settings);
    // Counted around the calls alone: the benchmark library allocates between batches.
    size_t heap = 0;
    size_t collector = 0;
    int64_t engine = 0;
    for (auto _ : state)
    {
        const size_t heapBefore = ormel::bench::HeapAllocationCount();
        const size_t collectorBefore = ormel::bench::CollectorBytes();
        const int64_t engineBefore = EngineAllocationCount();
        benchmark::DoNotOptimize(f.generator->Populate(f.text, f.settings));
        heap += ormel::bench::HeapAllocationCount() - heapBefore;
        collector += ormel::bench::CollectorBytes() - collectorBefore;
        engine += EngineAllocationCount() - engineBefore;
    }
    const double iterations = state.iterations() > 0 ? (double)state.iterations() : 1.0;
    state.counters["heap_allocations_per_iteration"] = (double)heap / iterations;
    state.counters["collector_bytes_per_iteration"] = (double)collector / iterations;
    state.counters["engine_allocations_per_iteration"] = (double)engine / iterations;
}

void PopulateAlways(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.generator->PopulateAlways(f.text, f.settings));
}

BENCHMARK(RememberedPopulate);
BENCHMARK(PopulateAlways);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts(kImage);
    Fixture& f = GetFixture();
    Font* font = ormel::bench::MakeDejaVuDynamicFont(512);
    std::string words;
    const char* const vocabulary[] = {"kart ", "race ", "lap ", "turbo ", "finish ", "banana ", "track ", "wheel "};
    for (int i = 0; words.size() < (size_t)kCharacters; ++i)
        words += vocabulary[i % 8];
    words.resize(kCharacters);
    f.text = brevix::NewStringUtf8(words);
    f.generator = oe::TextGenerator::Create(kCharacters);
    f.handles[0] = brevix::GCHandleNew(f.generator);
    f.handles[1] = brevix::GCHandleNew(f.text);
    f.settings.font = static_cast<oe::Font*>(ScriptObjectFor(font));
    f.settings.color = oe::Color{1.0f, 1.0f, 1.0f, 1.0f};
    f.settings.lineSpacing = 1.0f;
    f.settings.richText = true;
    f.settings.textAnchor = oe::TextAnchor::MiddleCenter;
    f.settings.generationExtents = oe::Vector2{300.0f, 400.0f};
    f.settings.pivot = oe::Vector2{0.5f, 0.5f};
    f.settings.updateBounds = true;
    if (f.settings.font == nullptr || !f.generator->PopulateAlways(f.text, f.settings) ||
        f.generator->get_vertexCount() < 4 * (kCharacters / 2))
    {
        std::fprintf(stderr, "the text did not generate\n");
        return 1;
    }
    return ormel::bench::RunWithRatios(argc, argv, {{"RememberedPopulate", "PopulateAlways", 0.05}},
                                       {{"RememberedPopulate", "heap_allocations_per_iteration", 0},
                                        {"RememberedPopulate", "collector_bytes_per_iteration", 0},
                                        {"RememberedPopulate", "engine_allocations_per_iteration", 0}});
}
