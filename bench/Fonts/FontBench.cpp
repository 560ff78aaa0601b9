// A dynamic font over DejaVu Sans (fonts-dejavu-core). A request of 1,000 characters that are
// all in the font already, against a bare loop over a plain 256-entry table doing the same
// presence test and used-frame mark per character (goal: at most 3 times its time); and 256
// new glyphs at size 32 rendered, turned where wide and packed into the texture, against
// FreeType rendering the same glyphs of the same face alone (goal: at most 1.5). Ratios are
// printed last.

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/DynamicFontGlyphs.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "bench/common/DejaVuDynamicFont.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kRequestLength = 1000;
const int kNewGlyphSize = 32;

struct Fixture
{
    Font* font = nullptr;
    std::vector<uint16_t> presentText;
    // 256 codes the face has a glyph for.
    std::vector<uint16_t> newCodes;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        // Room for the 256 new glyphs without a rebuild.
        font = ormel::bench::MakeDejaVuDynamicFont(512);

        for (int i = 0; i < kRequestLength; ++i)
            presentText.push_back((uint16_t)(32 + (i * 7) % 95));
        font->RequestCharactersInTexture(presentText.data(), kRequestLength, 0, 0);

        FT_FaceRec_* face = font->GetFaces().begin()->second;
        for (uint32_t code = 33; newCodes.size() < 256 && code < 0x500; ++code)
            if (FT_Get_Char_Index(face, code) != 0)
                newCodes.push_back((uint16_t)code);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void RequestAllPresent(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.font->RequestCharactersInTexture(f.presentText.data(), kRequestLength, 0, 0));
    state.SetItemsProcessed(state.iterations() * kRequestLength);
}

void BareTableLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    struct Entry
    {
        float advance = 0.0f;
        int32_t lastUsedFrame = 0;
    };
    std::vector<Entry> table(256);
    for (uint16_t code : f.presentText)
        table[code].advance = 1.0f;
    int32_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        int missing = 0;
        for (uint16_t code : f.presentText)
        {
            Entry& entry = table[code & 0xFF];
            if (code < 32 || entry.advance == 0.0f)
                ++missing;
            else
                entry.lastUsedFrame = frame;
        }
        benchmark::DoNotOptimize(missing);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRequestLength);
}

void AddNewGlyphs(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        state.PauseTiming();
        f.font->ResetCachedTexture();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            f.font->RequestCharactersInTexture(f.newCodes.data(), (int32_t)f.newCodes.size(), kNewGlyphSize, 0));
    }
    if (f.font->GetCharacterRects().size() != f.newCodes.size())
        state.SkipWithError("the glyphs did not all fit");
    state.SetItemsProcessed(state.iterations() * (int64_t)f.newCodes.size());
}

void FreeTypeRenderingAlone(benchmark::State& state)
{
    Fixture& f = GetFixture();
    FT_FaceRec_* face = f.font->GetFaces().begin()->second;
    // The subject clears its texture between the timed parts, which leaves the caches cold for
    // FreeType's tables: the same clear of a buffer of the texture's size here.
    std::vector<uint8_t> texture((size_t)f.font->GetTexWidth() * f.font->GetTexHeight());
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memset(texture.data(), 0, texture.size());
        benchmark::ClobberMemory();
        state.ResumeTiming();
        for (uint16_t code : f.newCodes)
        {
            FT_Set_Char_Size(face, 0, kNewGlyphSize * 64, 72, 72);
            FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_HINTING);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)f.newCodes.size());
}

BENCHMARK(RequestAllPresent);
BENCHMARK(BareTableLoop);
BENCHMARK(AddNewGlyphs);
BENCHMARK(FreeTypeRenderingAlone);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"RequestAllPresent", "BareTableLoop", 3.0},
                                        {"AddNewGlyphs", "FreeTypeRenderingAlone", 1.5}});
}
