// The property-list conversion's fuzz target over the remote-notification corpus as ordinary
// tests: payloads holding a null are refused with "Invalid key/value type.", every other one
// comes back from the scripts' values equal, and every corpus file, every prefix of it and
// every copy with one byte changed runs without a fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/PropertyListConversionHarness.h"

namespace
{
PropertyListConversionFuzzReport RunText(const std::string& text)
{
    return RunPropertyListConversionInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
} // namespace

TEST(PropertyListConversionFuzz, PayloadsComeBackEqualOrAreRefusedForANull)
{
    // The reader takes 64 nested collections, the innermost empty, as the conversion does.
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    const std::string deepWithValue = std::string(62, '[') + "{\"n\":1}" + std::string(62, ']');
    const struct
    {
        const char* what;
        std::string text;
        bool converted;
    } cases[] = {
        {"a dictionary of every kind", R"({"aps":{"alert":"Go","badge":3},"k":[1,2.5,true,"x",[],{}],"e":""})", true},
        {"a list at the top", R"([{"a":[false]},-7,1e300])", true},
        {"a null inside", R"({"aps":{"alert":null}})", false},
        {"a null at the top", "null", false},
        {"the deepest payload read", deepest, true},
        {"a value at the deepest level read", deepWithValue, true},
    };
    for (const auto& c : cases)
    {
        const PropertyListConversionFuzzReport report = RunText(c.text);
        EXPECT_TRUE(report.parsed) << c.what;
        EXPECT_EQ(c.converted, report.converted) << c.what;
        EXPECT_FALSE(report.fault) << c.what;
    }
}

TEST(PropertyListConversionFuzz, EveryCutAndChangedCopyOfTheCorpusRunsSafely)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_REMOTE_NOTIFICATION_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        for (size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(RunPropertyListConversionInput(bytes.data(), length).fault);
        for (size_t at = 0; at < bytes.size(); ++at)
        {
            std::vector<uint8_t> changed = bytes;
            changed[at] ^= 0x80;
            EXPECT_FALSE(RunPropertyListConversionInput(changed.data(), changed.size()).fault);
            changed[at] = bytes[at] ^ 0x01;
            EXPECT_FALSE(RunPropertyListConversionInput(changed.data(), changed.size()).fault);
        }
    }
    EXPECT_GT(files, 0);
}
