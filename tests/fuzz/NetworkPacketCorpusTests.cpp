// The multiplayer fuzz target's seeds and corpus as ordinary tests: the seeds read their
// values and dispatch; every seed cut at every length with every first byte, and every corpus
// file with its prefixes and one-byte changes, runs without a fault.
//
// A server listening on 127.0.0.1 keeps serving its good client through the datagram target's
// seeds, its corpus and a bounded run of random inputs.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/network_packet and
// <folder>/network_datagrams.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/network_kit/NetworkKit.h"
#include "tests/fuzz/LogTally.h"
#include "tests/fuzz/NetworkDatagramHarness.h"
#include "tests/fuzz/NetworkPacketHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace network_packet_corpus
{
// What the inputs share is destroyed at the test's end, before the engine is torn down.
struct SharedStageRelease
{
    ~SharedStageRelease() { ReleaseNetworkFuzzStage(); }
};

struct SeedOutcome
{
    NetworkFuzzReport report;
    size_t logged = 0;
    std::vector<std::string> errors;
};

SeedOutcome RunSeed(LogTally& log, const std::vector<uint8_t>& bytes)
{
    log.Clear();
    SeedOutcome outcome;
    outcome.report = DispatchNetworkInput(bytes.data(), bytes.size());
    outcome.logged = log.Count();
    outcome.errors = log.Errors();
    return outcome;
}
} // namespace network_packet_corpus

TEST(NetworkFuzzSeeds, EverySeedReadsOrDispatches)
{
    LogTally quiet;
    network_packet_corpus::SharedStageRelease release;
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

// Every seed meets the shared manager and object as a new stage has them, whatever the inputs
// before it did: set back after each input, the stage reads as a new one, and a seed run after
// all the others sends, logs and reads what it does on a new stage.
TEST(NetworkFuzzSeeds, TheSharedStageIsSetBackToANewOne)
{
    LogTally log;
    network_packet_corpus::SharedStageRelease release;
    const auto seeds = NetworkSeeds();
    std::vector<std::string> newStage(9);
    for (uint8_t mode = 2; mode < 9; ++mode)
    {
        ReleaseNetworkFuzzStage();
        newStage[mode] = DescribeNetworkFuzzStage(mode);
    }
    std::vector<network_packet_corpus::SeedOutcome> onNewStage;
    for (const auto& [name, bytes] : seeds)
    {
        ReleaseNetworkFuzzStage();
        onNewStage.push_back(network_packet_corpus::RunSeed(log, bytes));
    }
    // Each seed, and each seed cut short, on the stage the one before it left; every mode's
    // stage read after each.
    ReleaseNetworkFuzzStage();
    for (const auto& [name, bytes] : seeds)
        for (size_t length : {bytes.size(), bytes.size() / 2 + 1})
        {
            DispatchNetworkInput(bytes.data(), length);
            for (uint8_t mode = 2; mode < 9; ++mode)
                ASSERT_EQ(DescribeNetworkFuzzStage(mode), newStage[mode]) << name << " cut at " << length;
        }
    for (size_t i = 0; i < seeds.size(); ++i)
    {
        const network_packet_corpus::SeedOutcome again = network_packet_corpus::RunSeed(log, seeds[i].second);
        EXPECT_EQ(again.report.valuesRead, onNewStage[i].report.valuesRead) << seeds[i].first;
        EXPECT_EQ(again.report.packets, onNewStage[i].report.packets) << seeds[i].first;
        EXPECT_EQ(again.report.sentDigest, onNewStage[i].report.sentDigest) << seeds[i].first;
        EXPECT_EQ(again.logged, onNewStage[i].logged) << seeds[i].first;
        EXPECT_EQ(again.errors, onNewStage[i].errors) << seeds[i].first;
    }
}

TEST(NetworkFuzzSeeds, EveryFirstByteAtEveryTruncation)
{
    LogTally quiet;
    network_packet_corpus::SharedStageRelease release;
    for (const auto& [name, bytes] : NetworkSeeds())
    {
        if (bytes[0] < 2)
            continue;
        std::vector<uint8_t> packet(bytes);
        for (size_t length = 1; length <= packet.size(); length += (length < 12 ? 1 : 5))
            for (int first = 0; first < 256; ++first)
            {
                packet[1] = static_cast<uint8_t>(first);
                // No single packet may take the object its view is on: a client is none before
                // its server's init reply, and a server's views are no client's to destroy.
                ASSERT_FALSE(DispatchNetworkInput(packet.data(), length).objectDestroyed)
                    << name << " cut at " << length << " with " << first;
            }
    }
}

TEST(NetworkFuzzCorpus, InputsReadAndDispatchSafely)
{
    LogTally quiet;
    network_packet_corpus::SharedStageRelease release;
    bool objectDestroyed = false;
    ReadCutAndChangedCorpus(ORMEL_NETWORK_PACKET_CORPUS, {0x80, 0x7F, 0xFF}, [&](const uint8_t* data, size_t size) {
        objectDestroyed = DispatchNetworkInput(data, size).objectDestroyed || objectDestroyed;
    });
    EXPECT_FALSE(objectDestroyed);
}

TEST(NetworkDatagramFuzz, AListeningServerKeepsServingItsGoodPeer)
{
    LogTally quiet;
    for (const auto& [name, bytes] : DatagramSeeds())
    {
        const DatagramFuzzReport report = FeedListeningServer(bytes.data(), bytes.size());
        ASSERT_TRUE(report.served) << name;
        EXPECT_GT(report.datagrams + report.messages, 0) << name;
        // The hostile peer's bad messages reach the server's manager and count against it; the
        // init request makes it a player.
        const std::string seed = name;
        if (seed.rfind("message_", 0) == 0 && seed != "message_init_request")
        {
            EXPECT_GT(report.hostileRefusals, 0) << name;
        }
    }
    WriteSeedFiles(DatagramSeeds(), "network_datagrams");
    // Each input takes real network turns: the corpus files whole and cut in half, not every
    // prefix and change.
    int files = 0;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(ORMEL_NETWORK_DATAGRAM_CORPUS))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        EXPECT_TRUE(FeedListeningServer(bytes, text.size()).served) << entry.path();
        EXPECT_TRUE(FeedListeningServer(bytes, text.size() / 2).served) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
    // Random runs of records, for at most two seconds.
    uint32_t state = 2027;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<uint8_t>(state >> 24);
    };
    const uint64_t until = netkit::GetTimeMS() + 2000;
    int runs = 0;
    for (; runs < 200 && netkit::GetTimeMS() < until; ++runs)
    {
        std::vector<uint8_t> input(next() % 96);
        for (uint8_t& byte : input)
            byte = next();
        ASSERT_TRUE(FeedListeningServer(input.data(), input.size()).served) << "run " << runs;
    }
    EXPECT_GT(runs, 10);
    StopListeningServer();
}
