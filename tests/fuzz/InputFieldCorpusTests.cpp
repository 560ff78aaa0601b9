// The input field fuzz target's seeds and corpus, run as ordinary tests: each seed types without
// a fault or an exception, keeps its limit and integer shape, and the hand-worked ones end with
// the text they should; every corpus file, every prefix of it and copies with one byte changed
// run the same way.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "platform/script_runtime/Runtime.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/InputFieldHarness.h"

namespace inputfieldcorpus
{
// Both tests share one scene, built before the first of them and torn down after the last. Each
// input therefore reaches a field that the previous input has already used, and relies on the
// reset at the start of TypeIntoInputField.
class InputFieldTyping : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { fuzzinputfield::MakeInputFieldScene(); }
    static void TearDownTestSuite() { fuzzinputfield::DestroyInputFieldScene(); }
};

// The std::set keeps the entries sorted, so the files are replayed in the same order on each run.
std::vector<std::string> CorpusFiles()
{
    std::set<std::string> entries;
    GetDirectoryEntries(ORMEL_INPUT_FIELD_CORPUS, entries);
    return std::vector<std::string>(entries.begin(), entries.end());
}

// A report whose input was too short to run passes too, because its defaults are the sound values.
// A caller that needs the input to have run must check `ran` itself.
void ExpectSound(const fuzzinputfield::InputFieldReport& report, const std::string& what)
{
    EXPECT_FALSE(report.threw) << what;
    EXPECT_TRUE(report.withinLimit) << what;
    EXPECT_TRUE(report.integerShaped) << what;
}
} // namespace inputfieldcorpus

using inputfieldcorpus::InputFieldTyping;

TEST_F(InputFieldTyping, EverySeedTypesSafelyAndTheWorkedOnesEndAsTheyShould)
{
    auto seeds = fuzzinputfield::MakeInputFieldSeeds();
    ASSERT_EQ(seeds.size(), 7u);
    // Seeds without an entry here are checked for soundness only. In integer_keys the units
    // "-12-3.4a" keep the leading minus and the digits, giving -1234. In decimal_limit the second
    // point is dropped and the limit of 4 cuts the rest, giving 1.23.
    const std::map<std::string, std::u16string> expected = {
        {"integer_keys", u"-1234"},
        {"decimal_limit", u"1.23"},
        {"name_keys", u"Jo O'b "},
        {"email_keyboard", u"a@bc.d+e_f"},
        {"multiline_submit_keyboard", u"ab"},
    };
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        LogRecorder quiet;
        fuzzinputfield::InputFieldReport report = fuzzinputfield::TypeIntoInputField(bytes.data(), bytes.size());
        ASSERT_TRUE(report.ran);
        inputfieldcorpus::ExpectSound(report, name);
        if (auto found = expected.find(name); found != expected.end())
        {
            EXPECT_EQ(brevix::ToUtf8(brevix::NewString(report.text)), brevix::ToUtf8(brevix::NewString(found->second)));
        }
        if (folder != nullptr)
        {
            // Reached even when the text comparison above failed, since EXPECT does not end the
            // test.
            EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), JoinPath(folder, name + ".keys")));
        }
    }
}

TEST_F(InputFieldTyping, CutAndChangedInputsTypeSafely)
{
    std::vector<std::string> files = inputfieldcorpus::CorpusFiles();
    ASSERT_FALSE(files.empty()) << ORMEL_INPUT_FIELD_CORPUS;
    LogRecorder quiet;
    for (const std::string& path : files)
    {
        SCOPED_TRACE(path);
        std::string original;
        ASSERT_TRUE(ReadFileToString(path, original));
        std::vector<uint8_t> bytes(original.begin(), original.end());
        // Lengths 0 and 3 are shorter than the four setting bytes and do not run. Length 6 types
        // one unit; length 9 types two and leaves a last byte without a partner, which is dropped.
        for (size_t length = 0; length <= bytes.size(); length += 3)
        {
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + (std::ptrdiff_t)length);
            inputfieldcorpus::ExpectSound(fuzzinputfield::TypeIntoInputField(prefix.data(), prefix.size()),
                                          "prefix " + std::to_string(length));
        }
        // Even positions reach the validation (0), the limit (2) and then the low byte of each
        // unit. At position 2 the four values give the limits 0 (none), 13, 8 and 15.
        for (size_t position = 0; position < bytes.size(); position += 2)
            for (uint8_t value : {0x00, 0x0D, 0xD8, 0xFF})
            {
                std::vector<uint8_t> changed = bytes;
                changed[position] = value;
                inputfieldcorpus::ExpectSound(fuzzinputfield::TypeIntoInputField(changed.data(), changed.size()),
                                              "byte " + std::to_string(position));
            }
    }
}
