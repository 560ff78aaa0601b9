// LocalizationManager.ReadStrings of an English strings file of 20,000 entries, about 1 MiB:
// the scan, a LocationText and two strings per entry and the table inserts, against one pass
// over the same file's UTF-8 bytes that finds each "<" with memchr and copies every id and text
// into std::string (reported), and against the same work as the read in the standard library
// (goal: at most 1): a pass over the file's UTF-16 units, every id and text copied into
// std::u16string, an entry made for each text and put in a fresh hash map under its id. The
// memchr pass reads half the bytes and leaves out the entries and the table, which are half the
// read's instructions.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

// What a read does, in the standard library: each "<" found in the UTF-16 units, an entry of
// the text under its id in a fresh map sized as the last one.
struct StdEntry
{
    std::u16string text;
    std::u16string font;
    int size = -1;
};

void BM_Utf16IntoMap(benchmark::State& state)
{
    const std::u16string_view file = s_Text->View();
    size_t entries = 0;
    for (auto _ : state)
    {
        std::unordered_map<std::u16string, std::unique_ptr<StdEntry>> table;
        table.reserve(kEntries);
        for (size_t p = file.find(u'<'); p != std::u16string_view::npos; p = file.find(u'<', p + 1))
        {
            if (p + 7 >= file.size() || file[p + 1] != u's' || file[p + 2] != u' ')
                continue;
            const size_t id = p + 7;
            const size_t idEnd = file.find(u'"', id);
            const size_t text = idEnd + 2;
            const size_t textEnd = file.find(u'<', text);
            auto entry = std::make_unique<StdEntry>();
            entry->text.assign(file.substr(text, textEnd - text));
            table.emplace(std::u16string(file.substr(id, idEnd - id)), std::move(entry));
            p = textEnd;
        }
        entries = table.size();
        benchmark::DoNotOptimize(table);
    }
    if (entries != kEntries)
        state.SkipWithError("the baseline missed entries");
}

BENCHMARK(BM_ReadStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf16IntoMap)->Unit(benchmark::kMillisecond);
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
    int result = ormel::bench::RunWithRatios(
        argc, argv, {{"BM_ReadStrings", "BM_MemchrCopy", 0.0}, {"BM_ReadStrings", "BM_Utf16IntoMap", 1.0}});
    ormel::support::EndGameProcess();
    return result;
}
