// The text engine's measure against its bare form, measured in the same run: CalculatePrintedSize
// of a 10,000-character text in a bitmap font of the printable ASCII characters (advances of 5 to
// 14 pixels) against a bare loop summing the same characters' advances from a table indexed by
// character (goal: at most 3 times its time), allocating nothing. The same text in the same font
// with its lower-case glyphs kerned after the capitals that begin the sentences is measured
// too, against the same loop (no goal: the measure then does more than the loop).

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
constexpr int kCharacters = 10000;
// The capitals the sentences begin with; each lower-case glyph is kerned after them.
constexpr char16_t kCapitals[] = u"TVWYAP";

brevix::String* s_Text;
Game::UIFont* s_Plain;
Game::UIFont* s_Kerned;
std::vector<char16_t> s_Characters;
float s_Advances[128];

int Advance(char16_t c)
{
    return 5 + (c * 7) % 10;
}

Game::UIFont* MakeFont(bool kerned)
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor();
    auto* font = go->AddComponent<Game::UIFont>();
    if (font == nullptr)
        return nullptr;
    brevix::GCHandleNew(font);
    for (char16_t c = u' '; c < 127; ++c)
    {
        Game::BMGlyph* glyph = font->mFont->GetGlyph(c, true);
        glyph->advance = Advance(c);
        glyph->width = glyph->advance - 1;
        glyph->height = 12;
        if (kerned && c >= u'a' && c <= u'z')
            for (int k = 0; kCapitals[k] != 0; ++k)
                glyph->SetKerning(kCapitals[k], -1 - (c + k) % 2);
        s_Advances[c] = (float)Advance(c);
    }
    return font;
}

// The measure of the text in the font is the table's sum with the kerning the text meets.
bool MeasuresTheSum(Game::UIFont* font)
{
    Game::VEXAText::bitmapFont = font;
    Game::VEXAText::Update();
    float expected = 0.0f;
    int32_t prev = 0;
    for (char16_t c : s_Characters)
    {
        expected += s_Advances[c] + (float)font->mFont->GetGlyph(c)->GetKerning(prev);
        prev = c;
    }
    const OrmelEngine::Vector2 size = Game::VEXAText::CalculatePrintedSize(s_Text);
    return size.x == expected && size.y == Game::VEXAText::finalLineHeight;
}

bool MakeFontsAndText()
{
    s_Plain = MakeFont(false);
    s_Kerned = MakeFont(true);
    if (s_Plain == nullptr || s_Kerned == nullptr)
        return false;
    // Sentences of words of 2 to 9 letters, each beginning with a capital and ending ". ".
    std::u16string text;
    unsigned seed = 12345;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    while (text.size() < (size_t)kCharacters)
    {
        text += kCapitals[next(6)];
        for (int word = 0, words = 3 + (int)next(8); word < words; ++word)
        {
            for (int letter = 0, letters = 2 + (int)next(8); letter < letters; ++letter)
                text += (char16_t)(u'a' + next(26));
            text += word + 1 < words ? u" " : u". ";
        }
    }
    text.resize(kCharacters);
    s_Text = brevix::NewString(text);
    brevix::GCHandleNew(s_Text);
    s_Characters.assign(text.begin(), text.end());
    Game::VEXAText::rectWidth = 1000000;
    return MeasuresTheSum(s_Kerned) && MeasuresTheSum(s_Plain);
}

void BM_CalculatePrintedSize(benchmark::State& state)
{
    Game::VEXAText::bitmapFont = s_Plain;
    ormel::bench::AllocationCounters counters(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::VEXAText::CalculatePrintedSize(s_Text));
}
BENCHMARK(BM_CalculatePrintedSize)->Unit(benchmark::kMicrosecond);

void BM_CalculatePrintedSizeKerned(benchmark::State& state)
{
    Game::VEXAText::bitmapFont = s_Kerned;
    ormel::bench::AllocationCounters counters(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::VEXAText::CalculatePrintedSize(s_Text));
}
BENCHMARK(BM_CalculatePrintedSizeKerned)->Unit(benchmark::kMicrosecond);

void BM_BareAdvanceSum(benchmark::State& state)
{
    for (auto _ : state)
    {
        float x = 0.0f;
        for (char16_t c : s_Characters)
            x += s_Advances[c];
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_BareAdvanceSum)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!MakeFontsAndText())
    {
        std::fprintf(stderr, "the text of %d characters did not measure the sum of its advances\n", kCharacters);
        return 1;
    }
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"BM_CalculatePrintedSize", "BM_BareAdvanceSum", 3.0},
                                        {"BM_CalculatePrintedSizeKerned", "BM_BareAdvanceSum", 0.0}},
                                       {{"BM_CalculatePrintedSize", "heap_allocations_per_iteration", 0},
                                        {"BM_CalculatePrintedSize", "collector_bytes_per_iteration", 0},
                                        {"BM_CalculatePrintedSizeKerned", "heap_allocations_per_iteration", 0},
                                        {"BM_CalculatePrintedSizeKerned", "collector_bytes_per_iteration", 0}});
}
