#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/random.h>

#include <cerrno>
#include <set>
#include <string>

#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Utilities/UUID.h"
#include "tests/Runtime/Core/LogRecorder.h"

// The program defines getrandom itself, ahead of the C library's in the dynamic linker's search
// for every caller (the engine's libraries too, where they are shared), so that a test can make
// the random source fail; otherwise it hands the call on to the C library.
namespace
{
int s_RandomFailure = 0;
}
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int flags)
{
    using Source = ssize_t (*)(void*, size_t, unsigned int);
    static const Source system = reinterpret_cast<Source>(dlsym(RTLD_NEXT, "getrandom"));
    if (s_RandomFailure == 0)
        return system(buffer, length, flags);
    // A source that gives a few bytes, then fails.
    if (length == 16)
    {
        memset(buffer, 0xab, 5);
        return 5;
    }
    errno = s_RandomFailure;
    return -1;
}

TEST(UUID, TextGivesEachBytesLowDigitFirst)
{
    const uint8_t start[16] = {0x12, 0x34};
    EXPECT_EQ(UUIDToString(start), "2143" + std::string(28, '0'));

    const uint8_t all[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                             0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
    EXPECT_EQ(UUIDToString(all), "1032547698badcfeefcdab8967452301");
}

TEST(UUID, GeneratedIdentifiersAreRandomVersionFour)
{
    std::set<std::string> seen;
    int bitsSet[128] = {};
    const int kCount = 512;
    for (int i = 0; i < kCount; ++i)
    {
        uint8_t uuid[16];
        GenerateUUID(uuid);
        EXPECT_EQ(uuid[6] >> 4, 4);
        EXPECT_EQ(uuid[8] & 0xC0, 0x80);
        seen.insert(UUIDToString(uuid));
        for (int bit = 0; bit < 128; ++bit)
            bitsSet[bit] += (uuid[bit / 8] >> (bit % 8)) & 1;
    }
    EXPECT_EQ(seen.size(), (size_t)kCount);
    // Every bit but the six fixed ones takes both values.
    int varying = 0;
    for (int count : bitsSet)
        varying += count > 0 && count < kCount;
    EXPECT_EQ(varying, 122);
}

TEST(UUID, AFailingRandomSourceIsReportedAndGivesNoIdentifier)
{
    LogRecorder log;
    s_RandomFailure = EIO;
    uint8_t uuid[16];
    memset(uuid, 0x5a, sizeof(uuid));
    bool made = GenerateUUID(uuid);
    s_RandomFailure = 0;
    EXPECT_FALSE(made);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(uuid), 16), std::string(16, '\0')) << "nothing half-read is kept";
    EXPECT_EQ(log.CountContaining(FormatString("Failed to read the system's random source (errno:%d)", EIO)), 1)
        << log.Texts();
    EXPECT_TRUE(GenerateUUID(uuid));
}
