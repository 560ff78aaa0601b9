// The text layout over a dynamic font of DejaVu Sans (fonts-dejavu-core):
// - 200 steady texts found in the layout cache, each looked up once an iteration, against
//   memcmp of the same keys (the settings' bytes and the text) walked in the same order
//   (goal: at most 3 times its time, and no allocation at all);
// - a layout of 1,000 characters of words, wrapped, against a memcpy of its vertex output
//   (the ratio is reported).
// Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/IMGUI/TextLayoutGenerator.h"
#include "bench/common/DejaVuDynamicFont.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "support/EngineAllocationCounter.h"
#include "support/EngineStart.h"

namespace
{
const int kSteadyTexts = 200;
const int kLayoutLength = 1000;

// The part of a cache key the baseline compares: the settings' bytes, then the text.
struct KeyBytes
{
    // Every byte must be set for memcmp to be meaningful: 3 floats, 5 ints, 4 colour bytes and 4
    // single bytes fill 40 bytes with no hidden gaps, and the two spare bytes are a named member
    // so that value-initialisation zeroes them.
    float wrapWidth, lineSpacing, tabSize;
    int32_t anchor, alignment, font, fontSize, fontStyle;
    uint8_t color[4];
    uint8_t richText, pixelCorrect, padding[2];
};

// Built once and shared by the four benchmarks. The texts and keys run in parallel, entry i of
// both describing the same label, and the paragraph serves the two layout benchmarks.
struct Fixture
{
    Font* font = nullptr;
    std::vector<UTF16String> texts;
    std::vector<std::vector<uint8_t>> keys;
    UTF16String paragraph;

    Fixture()
    {
        // The engine has to be running before the font, an engine object, is made.
        ormel::bench::StartEngineWithClasses();
        font = ormel::bench::MakeDejaVuDynamicFont(512);
        font->SetLineSpacing(19.0f);
        font->SetAscent(15.0f);

        // Labels as a GUI shows them: of equal settings, told apart by their text.
        for (int i = 0; i < kSteadyTexts; ++i)
        {
            const std::string label = "Menu entry " + std::to_string(i);
            texts.emplace_back(label);
            KeyBytes key{};
            key.wrapWidth = 0.0f;
            key.lineSpacing = 1.0f;
            key.tabSize = 16.0f;
            key.font = (int32_t)font->GetInstanceID();
            key.color[0] = key.color[1] = key.color[2] = key.color[3] = 255;
            key.pixelCorrect = 1;
            // The text follows the settings as UTF-16 units: "Menu entry 7" has 12 of them, so its
            // key takes 40 + 24 = 64 bytes.
            std::vector<uint8_t> blob(sizeof(key) + texts.back().length() * sizeof(uint16_t));
            std::memcpy(blob.data(), &key, sizeof(key));
            std::memcpy(blob.data() + sizeof(key), texts.back().text(), texts.back().length() * sizeof(uint16_t));
            keys.push_back(std::move(blob));
            // Puts the layout in the cache before any timing. Without it the first timed pass
            // would create the layouts, and the count check in FindSteadyTexts would report a
            // miss.
            Lookup(i);
        }
        std::string words;
        const char* const vocabulary[] = {"kart", "race ", "lap", "turbo", "finish", "banana", "track", "wheel"};
        // The size is tested before each append, so the text may overshoot and is cut to exactly
        // 1,000 characters afterwards. Every eleventh word ends its line; "race " carries its own
        // space, which gives runs of two spaces as well.
        for (int i = 0; words.size() < (size_t)kLayoutLength; ++i)
            words += std::string(vocabulary[i % 8]) + (i % 11 == 10 ? "\n" : " ");
        words.resize(kLayoutLength);
        paragraph = UTF16String(words);
        // Requests the paragraph's characters from the font ahead of the layout benchmarks,
        // outside their timed loops.
        font->RequestCharactersInTexture(paragraph.text(), paragraph.length(), 0, 0);
    }

    // Both the warm-up and the timed loop come through here, so the arguments cannot drift apart
    // and turn hits into misses. A setting changed here should also change in the KeyBytes filled
    // above, or the baseline no longer compares the same keys.
    TextLayout* Lookup(int i)
    {
        return TextLayoutCache::Get(texts[(size_t)i], font, kTextAnchorUpperLeft, kTextAlignmentFromAnchor, false,
                                    true, ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 16.0f, 1.0f, 0);
    }
};

Fixture& GetFixture()
{
    // Constructed on the first call, which each benchmark makes before its timed loop, so the
    // set-up is never measured.
    static Fixture fixture;
    return fixture;
}

void FindSteadyTexts(benchmark::State& state)
{
    Fixture& f = GetFixture();
    // Read after the fixture has filled the cache, so that any later change in the count comes
    // from the timed look-ups.
    const size_t before = TextLayoutCache::GetCount();
    // Counted around the look-ups alone: the benchmark library allocates between batches.
    size_t heap = 0;
    int64_t engine = 0;
    for (auto _ : state)
    {
        const size_t heapBefore = ormel::bench::HeapAllocationCount();
        const int64_t engineBefore = EngineAllocationCount();
        for (int i = 0; i < kSteadyTexts; ++i)
            benchmark::DoNotOptimize(f.Lookup(i));
        heap += ormel::bench::HeapAllocationCount() - heapBefore;
        engine += EngineAllocationCount() - engineBefore;
    }
    if (TextLayoutCache::GetCount() != before)
        state.SkipWithError("a look-up missed");
    // Keeps the divisions below defined when no iteration has run.
    const double iterations = state.iterations() > 0 ? (double)state.iterations() : 1.0;
    state.counters["heap_allocations_per_iteration"] = (double)heap / iterations;
    state.counters["engine_allocations_per_iteration"] = (double)engine / iterations;
    state.SetItemsProcessed(state.iterations() * kSteadyTexts);
}

void MemcmpSameKeys(benchmark::State& state)
{
    Fixture& f = GetFixture();
    // The queries are copies, as the cache's are.
    const std::vector<std::vector<uint8_t>> queries = f.keys;
    for (auto _ : state)
        for (int i = 0; i < kSteadyTexts; ++i)
        {
            const std::vector<uint8_t>& query = queries[(size_t)i];
            const std::vector<uint8_t>* found = nullptr;
            // A linear walk that stops at the first match: query i tests i + 1 keys, or 20,100
            // tests for the 200 queries. The size test settles many of them, as "Menu entry 5" has
            // 64 bytes and "Menu entry 50" has 66. Keys of equal size share their first 62 bytes,
            // the settings and "Menu entry ", so memcmp has to go past those to tell them apart.
            for (const std::vector<uint8_t>& key : f.keys)
                if (key.size() == query.size() && std::memcmp(key.data(), query.data(), key.size()) == 0)
                {
                    found = &key;
                    break;
                }
            benchmark::DoNotOptimize(found);
        }
    state.SetItemsProcessed(state.iterations() * kSteadyTexts);
}

TextLayoutSettings ParagraphSettings()
{
    TextLayoutSettings settings;
    // Lines wrap at 400 units, while the largest float as the height leaves the paragraph
    // unbounded downwards.
    settings.extents = Vector2f(400.0f, std::numeric_limits<float>::max());
    settings.alignment = kTextAlignmentCenter;
    settings.pixelCorrect = true;
    return settings;
}

void LayOut1000Characters(benchmark::State& state)
{
    Fixture& f = GetFixture();
    dynamic_array<TextLayoutVertex> vertices;
    for (auto _ : state)
    {
        // The generator is made anew in each iteration, so its construction and Prepare count
        // towards the measured time along with Generate.
        TextLayoutGenerator<TextLayoutVertex> generator(f.paragraph, *f.font, *GetTextLayoutFonts(),
                                                        ParagraphSettings(), vertices);
        generator.Prepare();
        benchmark::DoNotOptimize(generator.Generate());
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * kLayoutLength);
}

void MemcpyLayoutVertices(benchmark::State& state)
{
    Fixture& f = GetFixture();
    // Filled once, with the settings LayOut1000Characters uses, so the bytes copied below are the
    // output of that same layout.
    dynamic_array<TextLayoutVertex> vertices;
    {
        TextLayoutGenerator<TextLayoutVertex> generator(f.paragraph, *f.font, *GetTextLayoutFonts(),
                                                        ParagraphSettings(), vertices);
        generator.Prepare();
        generator.Generate();
    }
    // Sized after Generate, when the vertex count is known, and before the loop, so that the
    // timing covers the copy and no allocation.
    std::vector<TextLayoutVertex> copy(vertices.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), vertices.data(), vertices.size() * sizeof(TextLayoutVertex));
        benchmark::DoNotOptimize(copy.data());
        // Makes the copied bytes count as read; otherwise the compiler could drop copies that the
        // next iteration overwrites.
        benchmark::ClobberMemory();
    }
    // Counts characters, not vertices, to give the same unit as the layout benchmark.
    state.SetItemsProcessed(state.iterations() * kLayoutLength);
}

BENCHMARK(FindSteadyTexts);
BENCHMARK(MemcmpSameKeys);
BENCHMARK(LayOut1000Characters);
BENCHMARK(MemcpyLayoutVertices);
} // namespace

int main(int argc, char** argv)
{
    // Benchmarks and counters are named by strings here, so renaming a function or a counter key
    // above means changing it here too.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"FindSteadyTexts", "MemcmpSameKeys", 3.0},
                                        {"LayOut1000Characters", "MemcpyLayoutVertices", 0.0}},
                                       {{"FindSteadyTexts", "heap_allocations_per_iteration", 0},
                                        {"FindSteadyTexts", "engine_allocations_per_iteration", 0}});
}
