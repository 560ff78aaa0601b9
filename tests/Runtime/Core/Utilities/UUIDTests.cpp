#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Core/Utilities/UUID.h"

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
