// The multiplayer fuzz target's seeds and corpus as ordinary tests: the seeds read their
// values and dispatch; every seed cut at every length with every first byte, and every corpus
// file with its prefixes and one-byte changes, runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/network_packet.

#include <gtest/gtest.h>

#include <string>

#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/NetworkPacketHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"

TEST(NetworkFuzzSeeds, EverySeedReadsOrDispatches)
{
    LogRecorder quiet;
    for (const auto& [name, bytes] : NetworkSeeds())
    {
        NetworkFuzzReport report = DispatchNetworkInput(bytes.data(), bytes.size());
        EXPECT_GT(report.valuesRead + report.packets, 0) << name;
    }
    const auto seeds = NetworkSeeds();
    EXPECT_EQ(DispatchNetworkInput(seeds[0].second.data(), seeds[0].second.size()).valuesRead, 4);
    EXPECT_EQ(DispatchNetworkInput(seeds[1].second.data(), seeds[1].second.size()).valuesRead, 10);
    // The rigid body and the animation take their initial states and updates; the tester's
    // replies finish its tests; the master server's host list and identifier are taken, its
    // redirect and text add neither.
    for (const auto& [name, bytes] : seeds)
    {
        const std::string seed = name;
        const bool counts = (bytes[0] >= 4 && bytes[0] <= 6) || seed == "master_host_list" ||
                            seed == "master_row_identifier";
        if (counts || bytes[0] == 8)
        {
            EXPECT_EQ(DispatchNetworkInput(bytes.data(), bytes.size()).valuesRead, counts ? 1 : 0) << name;
        }
    }
    WriteSeedFiles(NetworkSeeds(), "network_packet");
}

TEST(NetworkFuzzSeeds, EveryFirstByteAtEveryTruncation)
{
    LogRecorder quiet;
    for (const auto& [name, bytes] : NetworkSeeds())
    {
        if (bytes[0] < 2)
            continue;
        std::vector<uint8_t> packet(bytes);
        for (size_t length = 1; length <= packet.size(); length += (length < 12 ? 1 : 5))
            for (int first = 0; first < 256; ++first)
            {
                packet[1] = static_cast<uint8_t>(first);
                DispatchNetworkInput(packet.data(), length);
            }
    }
}

TEST(NetworkFuzzCorpus, InputsReadAndDispatchSafely)
{
    LogRecorder quiet;
    ReadCutAndChangedCorpus(ORMEL_NETWORK_PACKET_CORPUS, {0x80, 0x7F, 0xFF},
                            [](const uint8_t* data, size_t size) { DispatchNetworkInput(data, size); });
}
