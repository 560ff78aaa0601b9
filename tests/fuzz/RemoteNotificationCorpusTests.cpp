// The remote-notification fuzz target's seeds and corpus as ordinary tests: the whole seeds
// read (the alert ones with their alert, user info beside "aps"), the cut and too deep ones are
// refused by name, and every corpus file, every prefix of it and every copy with one byte
// changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/remote_notification.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/RemoteNotificationHarness.h"

TEST(RemoteNotificationFuzzSeeds, WholeSeedsReadAndDamagedOnesAreRefusedByName)
{
    const char* folder = std::getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : RemoteNotificationSeeds())
    {
        const std::string seed = name;
        const RemoteNotificationFuzzReport report = RunRemoteNotificationInput(bytes.data(), bytes.size());
        EXPECT_FALSE(report.fault) << seed;
        EXPECT_EQ(report.parsed, seed != "cut" && seed != "deep") << seed;
        EXPECT_EQ(report.alert, seed == "alert_text" || seed == "alert_dictionary" || seed == "escapes") << seed;
        EXPECT_EQ(report.userInfo, seed == "alert_text" || seed == "alert_dictionary" || seed == "escapes") << seed;
        if (folder != nullptr)
        {
            std::filesystem::path target = std::filesystem::path(folder) / "remote_notification";
            std::filesystem::create_directories(target);
            std::ofstream(target / (seed + ".bin"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        }
    }
}

TEST(RemoteNotificationFuzzCorpus, EveryCutAndChangedCopyRunsSafely)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_REMOTE_NOTIFICATION_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        for (size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(RunRemoteNotificationInput(bytes.data(), length).fault);
        for (size_t at = 0; at < bytes.size(); ++at)
        {
            std::vector<uint8_t> changed = bytes;
            changed[at] ^= 0x80;
            EXPECT_FALSE(RunRemoteNotificationInput(changed.data(), changed.size()).fault);
            changed[at] = bytes[at] ^ 0x01;
            EXPECT_FALSE(RunRemoteNotificationInput(changed.data(), changed.size()).fault);
        }
    }
    EXPECT_GT(files, 0);
}
