// CryptoPlayerPrefs.GetInt of a key already read once (its hashed key, operands and cipher
// cached), with both modes on: the hashed-key look-up, the store's revision of the value, the
// password's and cipher's look-ups, the number kept from the read before (the stored text is
// not read again while its revision stays) and the unscrambling; against PlayerPrefs.GetInt of
// the same engine key, the engine read alone. Goal: at most 50 times the engine read.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/common/RatioMain.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "platform/apple/UserDefaults.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "support/GameProcess.h"

namespace
{
using Game::CryptoPlayerPrefs;

brevix::String* s_Key = nullptr;
brevix::String* s_Hashed = nullptr;

void BM_CryptoGetInt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CryptoPlayerPrefs::GetInt(s_Key, 0));
}

void BM_PlayerPrefsGetInt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OrmelEngine::PlayerPrefs::GetInt(s_Hashed, 0));
}

BENCHMARK(BM_CryptoGetInt);
BENCHMARK(BM_PlayerPrefsGetInt);
} // namespace

int main(int argc, char** argv)
{
    std::string preferences =
        (std::filesystem::temp_directory_path() / ("ormel-bench-prefs-" + std::to_string(getpid()))).string();
    apple::SetUserDefaultsPath(preferences);
    ormel::support::StartGameProcess(argc, argv);
    s_Key = brevix::NewStringUtf8("Diamonds");
    CryptoPlayerPrefs::SetInt(s_Key, 1234);
    s_Hashed = CryptoPlayerPrefs::hashedKey(s_Key);
    if (CryptoPlayerPrefs::GetInt(s_Key, 0) != 1234)
        return 1;
    int result = ormel::bench::RunWithRatios(argc, argv, {{"BM_CryptoGetInt", "BM_PlayerPrefsGetInt", 50.0}});
    ormel::support::EndGameProcess();
    for (const char* suffix : {"", ".last"})
        std::filesystem::remove(preferences + suffix);
    return result;
}
