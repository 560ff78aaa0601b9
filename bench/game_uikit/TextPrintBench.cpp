// The text engine's print against its bare form, measured in the same run: Print of a
// 10,000-character text in a bitmap font of the printable ASCII characters into lists kept from
// one print to the next, against a bare loop writing the same four vertices, texture coordinates
// and colours per character from a table of glyph quads (goal: at most 4 times its time),
// allocating nothing per character.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "support/GameProcess.h"

namespace
{
using Game::BetterList;
using OrmelEngine::Color32;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

constexpr int kCharacters = 10000;

// One glyph's corners relative to the pen, with their texture coordinates: y0 and v0 are the
// bottom edge, y1 and v1 the top.
struct Quad
{
    float x0, y0, x1, y1, u0, v0, u1, v1;
    float advance;
};

brevix::String* s_Text;
Game::UIFont* s_Font;
std::vector<char16_t> s_Characters;
// Indexed by character code. Only 32 to 126 are filled, which covers the text's spaces and
// lower-case letters.
Quad s_Quads[128];
BetterList<Vector3>* s_Verts;
BetterList<Vector2>* s_Uvs;
BetterList<Color32>* s_Cols;

// Gives 5 to 14: 'a' is 97, 679 % 10 is 9, so its advance is 14.
int Advance(char16_t c)
{
    return 5 + (c * 7) % 10;
}

// Must run before the benchmarks, which read the statics it fills. False means the font component
// was not added or the first print's counts are wrong.
bool MakeFontAndText()
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor();
    s_Font = go->AddComponent<Game::UIFont>();
    if (s_Font == nullptr)
        return false;
    brevix::GCHandleNew(s_Font);
    s_Font->mFont->mWidth = 256;
    s_Font->mFont->mHeight = 256;
    for (char16_t c = u' '; c < 127; ++c)
    {
        Game::BMGlyph* glyph = s_Font->mFont->GetGlyph(c, true);
        glyph->advance = Advance(c);
        glyph->width = glyph->advance - 1;
        glyph->height = 12;
        // Glyphs sit in 16-pixel cells of the 256-pixel atlas, and at most 13 by 12 pixels they
        // never overlap. 'a' lands at x 16, y 96.
        glyph->x = (c % 16) * 16;
        glyph->y = (c / 16) * 16;
        // Glyph y counts down from the atlas top while v counts up, hence the subtraction: 'a'
        // gets u 0.0625 and a top v of 0.625.
        const float u = (float)glyph->x / 256.0f, v = 1.0f - (float)glyph->y / 256.0f;
        s_Quads[c] = Quad{0, -12, (float)glyph->width, 0, u, v - 12.0f / 256.0f, u + (float)glyph->width / 256.0f, v,
                          (float)glyph->advance};
    }
    std::u16string text;
    unsigned seed = 12345;
    while (text.size() < (size_t)kCharacters)
    {
        // The fixed seed and wrapping unsigned arithmetic give the same text on every run.
        seed = seed * 1103515245u + 12345u;
        const unsigned r = (seed >> 16) % 32;
        // r is 0 to 31: 0 to 4 give a space, 5 to 25 give 'f' to 'z', and 26 to 31 wrap round to
        // 'a' to 'f'.
        text += r < 5 ? u' ' : (char16_t)(u'a' + r % 26);
    }
    s_Text = brevix::NewString(text);
    brevix::GCHandleNew(s_Text);
    s_Characters.assign(text.begin(), text.end());
    Game::VEXAText::bitmapFont = s_Font;
    // The text is at most 140,000 pixels wide, far below this width.
    Game::VEXAText::rectWidth = 1000000000;
    Game::VEXAText::Update();
    s_Verts = BetterList<Vector3>::Create();
    s_Uvs = BetterList<Vector2>::Create();
    s_Cols = BetterList<Color32>::Create();
    for (auto* list : {(brevix::Object*)s_Verts, (brevix::Object*)s_Uvs, (brevix::Object*)s_Cols})
        brevix::GCHandleNew(list);
    // The lists grow once, to the size every later print fills; spaces draw nothing.
    Game::VEXAText::Print(s_Text, s_Verts, s_Uvs, s_Cols);
    size_t drawn = 0;
    for (char16_t c : s_Characters)
        drawn += c != u' ';
    // Compares counts only, not positions or colours.
    return s_Verts->size == (int32_t)(4 * drawn) && s_Uvs->size == s_Verts->size && s_Cols->size == s_Verts->size;
}

void BM_Print(benchmark::State& state)
{
    ormel::bench::AllocationCounters counters(state);
    for (auto _ : state)
    {
        // Emptied first, so each iteration writes the same number of entries as the one before.
        s_Verts->Clear();
        s_Uvs->Clear();
        s_Cols->Clear();
        Game::VEXAText::Print(s_Text, s_Verts, s_Uvs, s_Cols);
        benchmark::DoNotOptimize(s_Verts->size);
    }
}
BENCHMARK(BM_Print)->Unit(benchmark::kMicrosecond);

void BM_BareQuads(benchmark::State& state)
{
    // Sized for four vertices per character and allocated outside the timed loop, so n cannot pass
    // the end even without spaces.
    std::vector<Vector3> verts(4 * kCharacters);
    std::vector<Vector2> uvs(4 * kCharacters);
    std::vector<Color32> cols(4 * kCharacters);
    const Color32 white{255, 255, 255, 255};
    for (auto _ : state)
    {
        float x = 0.0f;
        size_t n = 0;
        for (char16_t c : s_Characters)
        {
            const Quad& q = s_Quads[c];
            // A space writes no quad but still moves the pen below.
            if (c != u' ')
            {
                // Corners go bottom left, top left, top right, bottom right, and the texture
                // coordinates follow the same order.
                verts[n] = Vector3{x + q.x0, q.y0, 0};
                verts[n + 1] = Vector3{x + q.x0, q.y1, 0};
                verts[n + 2] = Vector3{x + q.x1, q.y1, 0};
                verts[n + 3] = Vector3{x + q.x1, q.y0, 0};
                uvs[n] = Vector2{q.u0, q.v0};
                uvs[n + 1] = Vector2{q.u0, q.v1};
                uvs[n + 2] = Vector2{q.u1, q.v1};
                uvs[n + 3] = Vector2{q.u1, q.v0};
                cols[n] = cols[n + 1] = cols[n + 2] = cols[n + 3] = white;
                n += 4;
            }
            x += q.advance;
        }
        // Exposing the arrays and clobbering memory keeps the compiler from dropping stores that
        // nothing reads.
        benchmark::DoNotOptimize(verts.data());
        benchmark::DoNotOptimize(uvs.data());
        benchmark::DoNotOptimize(cols.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareQuads)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!MakeFontAndText())
    {
        std::fprintf(stderr, "the text of %d characters did not print four vertices per drawn glyph\n", kCharacters);
        return 1;
    }
    // The pair's names are those the two benchmarks register under, and the result becomes the
    // exit code.
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_Print", "BM_BareQuads", 4.0}},
                                       {{"BM_Print", "heap_allocations_per_iteration", 0},
                                        {"BM_Print", "collector_bytes_per_iteration", 0}});
}
