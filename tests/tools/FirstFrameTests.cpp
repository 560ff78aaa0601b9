// The first-frame tool run as a user runs it: the sample picture drawn by each OpenGL ES
// device, scaled four times through point filtering and times a constant colour, read back
// and compared with the reference picture in tests/data (every channel within 2); and the
// runs it refuses, with their status and message.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace
{
// The arguments are appended as they stand and only the program's own path is quoted here, so
// callers put single quotes round each path they pass.
ormel::support::ProgramRun RunTool(const std::string& arguments)
{
    return ormel::support::RunProgram("'" ORMEL_FIRSTFRAME_PROGRAM "' " + arguments, 120);
}

const std::string kPicture = ORMEL_TEST_DATA "/gfxdevice/first_frame_picture.png";
const std::string kReference = ORMEL_TEST_DATA "/gfxdevice/first_frame_reference.png";

class FirstFrameRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/ormel-firstframe-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    // GoogleTest calls this even when SetUp fails; m_Folder is then still empty and the command
    // removes nothing.
    void TearDown() override { std::system(("rm -rf '" + m_Folder + "'").c_str()); }
    std::string m_Folder;
};

class FirstFrameTool : public FirstFrameRun, public ::testing::WithParamInterface<const char*>
{
};

// The empty parameter adds no device option, which leaves the tool on its default. The generator
// is needed because test names may hold neither a dash nor nothing at all.
INSTANTIATE_TEST_SUITE_P(BothDevices, FirstFrameTool, ::testing::Values("-gles2", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).empty() ? "GLES30" : "GLES20";
                         });
} // namespace

TEST_P(FirstFrameTool, DrawsTheSamplePictureAsTheReference)
{
    const std::string output = m_Folder + "/frame.png";
    // Each of the first three channels has its own factor: a full 255 stays 255 in red but comes
    // to about 128 in green and 64 in blue, so mixed-up channels show.
    const ormel::support::ProgramRun run = RunTool(std::string(GetParam()) + " -size 64x48 -color 1,0.5,0.25,1 '" + kPicture + "' '" + output + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    int width = 0, height = 0, referenceWidth = 0, referenceHeight = 0;
    std::vector<uint8_t> actual, expected;
    ASSERT_TRUE(ReadTestPNG(output, width, height, actual));
    ASSERT_TRUE(ReadTestPNG(kReference, referenceWidth, referenceHeight, expected));
    // The loop below indexes both pictures by the size of the actual one, so unequal sizes have to
    // end the test here.
    ASSERT_EQ(width, referenceWidth);
    ASSERT_EQ(height, referenceHeight);
    int differing = 0;
    // Counts channels, not pixels: 100 against 102 adds nothing, 100 against 103 adds one.
    for (size_t i = 0; i < actual.size(); ++i)
        differing += std::abs((int)actual[i] - (int)expected[i]) > 2;
    if (differing != 0)
    {
        const std::string name = std::string("first_frame_") + (std::string(GetParam()).empty() ? "gles30" : "gles20");
        ADD_FAILURE() << differing << " channels differ by more than 2; pictures in "
                      << WriteComparisonPNGs(name, width, height, expected, actual);
    }
}

// Built on the plain fixture, so it runs once and not once per device.
TEST_F(FirstFrameRun, RefusesWhatItCannotDrawWithAReason)
{
    const std::string output = m_Folder + "/frame.png";
    const std::string notPicture = m_Folder + "/not_a_picture.png";
    FILE* file = fopen(notPicture.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("this is no PNG", file);
    fclose(file);
    struct Case
    {
        std::string arguments;
        int status;
        std::string message;
    };
    // Status 1 goes with well-formed arguments whose file cannot be read or written, status 2 with
    // a malformed command line, which is answered with the usage text.
    const Case cases[] = {
        {"'" + m_Folder + "/missing.png' '" + output + "'", 1, "missing.png: cannot be read"},
        {"'" + notPicture + "' '" + output + "'", 1, "not_a_picture.png: "},
        {"'" + kPicture + "' '" + m_Folder + "/no/such/folder/frame.png'", 1, "cannot be written"},
        {"-size 0x48 '" + kPicture + "' '" + output + "'", 2, "usage:"},
        {"-size 5000x48 '" + kPicture + "' '" + output + "'", 2, "usage:"},
        {"-color 1,2,0,1 '" + kPicture + "' '" + output + "'", 2, "usage:"},
        {"-color 1,0.5,0 '" + kPicture + "' '" + output + "'", 2, "usage:"},
        {"'" + kPicture + "'", 2, "usage:"},
    };
    for (const Case& c : cases)
    {
        const ormel::support::ProgramRun run = RunTool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // The folder is new for this test, so one look after the loop covers every case that names
    // this output.
    EXPECT_NE(access(output.c_str(), F_OK), 0) << "nothing was written";
}
