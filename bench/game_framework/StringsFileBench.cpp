// LocalizationManager.ReadStrings of an English strings file of 20,000 entries, about 1 MiB:
// the scan, a LocationText and two strings per entry and the table inserts, against one pass
// over the same file's UTF-8 bytes that finds each "<" with memchr and copies every id and text
// into std::string. Goal: at most 3 times the bare pass.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/common/RatioMain.h"
#include "game/framework/Localization.h"
#include "platform/script_runtime/Runtime.h"
#include "support/GameProcess.h"

namespace
{
constexpr int kEntries = 20000;

std::string s_File;
brevix::String* s_Text = nullptr;
brevix::String* s_Language = nullptr;

std::string MakeFile()
{
    std::string file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>\n";
    for (int i = 0; i < kEntries; ++i)
        file += "<s id=\"key" + std::to_string(i) + "\">The text of entry number " + std::to_string(i) +
                " in English.</s>\n";
    return file + "</strings>\n";
}

void BM_ReadStrings(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (!Game::LocalizationManager::ReadStrings(s_Text, s_Language) ||
            Game::LocalizationManager::texts->get_Count() != kEntries)
        {
            state.SkipWithError("the file was not read whole");
            return;
        }
    }
}

// Each "<" found with memchr; for an entry, its id and its text copied.
void BM_MemchrCopy(benchmark::State& state)
{
    std::vector<std::string> ids, texts;
    ids.reserve(kEntries);
    texts.reserve(kEntries);
    for (auto _ : state)
    {
        ids.clear();
        texts.clear();
        const char* p = s_File.data();
        const char* end = p + s_File.size();
        while ((p = static_cast<const char*>(std::memchr(p, '<', end - p))) != nullptr)
        {
            if (p + 7 < end && p[1] == 's' && p[2] == ' ')
            {
                const char* id = p + 7;
                const char* idEnd = static_cast<const char*>(std::memchr(id, '"', end - id));
                const char* text = idEnd + 2;
                const char* textEnd = static_cast<const char*>(std::memchr(text, '<', end - text));
                ids.emplace_back(id, idEnd);
                texts.emplace_back(text, textEnd);
                p = textEnd;
                continue;
            }
            ++p;
        }
        benchmark::DoNotOptimize(texts.data());
    }
    if (ids.size() != kEntries)
        state.SkipWithError("the baseline missed entries");
}

BENCHMARK(BM_ReadStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrCopy)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    s_File = MakeFile();
    // Held by handles: the collector does not see these globals.
    s_Text = brevix::NewStringUtf8(s_File);
    brevix::GCHandleNew(s_Text);
    s_Language = brevix::NewStringUtf8("English");
    brevix::GCHandleNew(s_Language);
    int result = ormel::bench::RunWithRatios(argc, argv, {{"BM_ReadStrings", "BM_MemchrCopy", 3.0}});
    ormel::support::EndGameProcess();
    return result;
}
