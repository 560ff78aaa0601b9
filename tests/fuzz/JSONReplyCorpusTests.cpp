// The JSON reply fuzz target's seeds and corpus as ordinary tests: the seeds that are JSON read
// as JSON and the rest are refused with a reason, and every corpus file, every prefix of it and
// every copy with one byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/json_reply.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/GameProcess.h"
#include "tests/fuzz/JSONReplyHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "support/TestMain.h"

TEST(JSONReplySeeds, JsonSeedsReadAndTheOthersAreRefused)
{
    // Refused: not JSON at all, cut short, a lone surrogate, a number beyond a double's range, or
    // past the depth bound. Bad UTF-8 is refused raw but reads once decoded, as the client
    // decodes it.
    const std::set<std::string> refused = {"not_json",       "cut",          "deep", "deep_objects",
                                           "lone_surrogate", "numbers_beyond_double"};
    for (const auto& [name, bytes] : JSONReplySeeds())
    {
        SCOPED_TRACE(name);
        JSONReplyReport report = RunJSONReplyInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        EXPECT_EQ(report.parsed, refused.count(name) == 0);
        if (report.parsed)
        {
            EXPECT_GT(report.nodes, 0);
        }
    }
    WriteSeedFiles(JSONReplySeeds(), "json_reply");
}

TEST(JSONReplyCorpus, CutAndChangedRepliesRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_JSON_REPLY_CORPUS,
                                  [&](const uint8_t* data, size_t size)
                                  {
                                      JSONReplyReport report = RunJSONReplyInput(data, size);
                                      if (!report.fault.empty() && ++faults <= 5)
                                          ADD_FAILURE() << report.fault << " (" << size << " bytes)";
                                  });
    EXPECT_GT(files, 0) << ORMEL_JSON_REPLY_CORPUS;
    EXPECT_EQ(faults, 0);
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    ormel::support::StartGameTestProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ormel::support::EndGameProcess();
    return result;
}
