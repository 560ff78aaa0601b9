// The script-call fuzz target's seeds and corpus as ordinary tests: every seed but the damaged
// ones runs its script method once (an observed script's state update twice, with the initial
// state before it); every seed cut at every length, and every corpus file with
// its prefixes and one-byte changes, runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/network_script_calls.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/NetworkScriptCallHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"

TEST(NetworkScriptCallSeeds, EachWellFormedSeedRunsItsMethodOnce)
{
    LogRecorder quiet;
    for (const auto& [name, bytes] : NetworkScriptCallSeeds())
    {
        const int before = RunNetworkScriptCall(nullptr, 0);
        const int after = RunNetworkScriptCall(bytes.data(), bytes.size());
        const bool refused = std::strcmp(name, "negative_count") == 0 || std::strcmp(name, "forward_to_player_1") == 0;
        // An update runs the script for the harness's initial state first.
        const int runs = refused ? 0 : std::strcmp(name, "script_state_update") == 0 ? 2 : 1;
        EXPECT_EQ(after - before, runs) << name << "\n" << quiet.Texts();
        EXPECT_EQ(quiet.CountContaining("no initial state"), 0) << name;
        quiet.Clear();
    }
    WriteSeedFiles(NetworkScriptCallSeeds(), "network_script_calls");
}

TEST(NetworkScriptCallSeeds, EveryTruncationAndEveryMethod)
{
    LogRecorder quiet;
    for (const auto& [name, bytes] : NetworkScriptCallSeeds())
    {
        std::vector<uint8_t> input(bytes);
        for (size_t length = 2; length <= input.size(); ++length)
            for (int method = 0; method < 20; ++method)
            {
                input[0] = static_cast<uint8_t>(method);
                RunNetworkScriptCall(input.data(), length);
            }
        quiet.Clear();
    }
}

TEST(NetworkScriptCallCorpus, InputsRunSafely)
{
    LogRecorder quiet;
    ReadCutAndChangedCorpus(ORMEL_NETWORK_SCRIPT_CALL_CORPUS, {0x80, 0x7F, 0xFF},
                            [](const uint8_t* data, size_t size) { RunNetworkScriptCall(data, size); });
}
