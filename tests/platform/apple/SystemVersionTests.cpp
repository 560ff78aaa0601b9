// Ranges of the platform's system version given as texts, the device's generation following
// a model set for a test, the memory tests set, and the headless OpenGL ES context with its
// off-screen surface.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <string>

#include "platform/apple/DeviceInfo.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/SystemVersion.h"

TEST(SystemVersion, VersionTextsGiveTheirMajorAndMinorNumbers)
{
    struct Case
    {
        const char* text;
        // Each part is read up to its first character that is no digit, so "7b.2x" gives 7 and 2,
        // and a part without digits gives 0. "4.10" has minor 10, not 1. A number too long is held
        // at 999999999 and does not wrap.
        int major, minor;
    } cases[] = {{"4.3.5", 4, 3}, {"5", 5, 0},      {"5.0", 5, 0}, {"4.10", 4, 10}, {"", 0, 0},
                 {"7b.2x", 7, 2}, {"x.y", 0, 0},    {"...", 0, 0}, {".9", 0, 9},    {"99999999999999999999.1", 999999999, 1}};
    for (const Case& test : cases)
        EXPECT_EQ(apple::ParseVersionText(test.text), std::make_pair(test.major, test.minor)) << test.text;
}

TEST(SystemVersion, RangesAreAtLeastTheLowestAndBelowTheUpperVersion)
{
    struct Case
    {
        int major, minor;
        // Major and minor are compared as a pair: 4.9 lies inside 4.3 to 5.0 although its minor is
        // larger than the upper bound's, and 5.0 itself is already out.
        bool inRange;
    } cases[] = {{4, 3, true}, {4, 9, true}, {4, 2, false}, {5, 0, false}, {3, 9, false}, {8, 1, false}};
    for (const Case& test : cases)
    {
        apple::SetSystemVersion(test.major, test.minor);
        EXPECT_EQ(apple::IsSystemVersionInRange("4.3", "5.0"), test.inRange) << test.major << "." << test.minor;
    }
    apple::SetSystemVersion(8, 1);
    // The lowest version belongs to the range, and an upper bound of "9" is read as 9.0.
    EXPECT_TRUE(apple::IsSystemVersionInRange("8.1", "9"));
}

TEST(SystemVersion, TheGenerationFollowsAModelSetForATest)
{
    apple::SetDeviceModel("iPad2,3");
    EXPECT_EQ(apple::GetDeviceModel(), "iPad2,3");
    // The generation is worked out from the new model, not kept from an earlier call: changing 2,3
    // to 2,5 crosses a bound of the table.
    EXPECT_EQ(apple::GetDeviceGeneration(), 10);
    apple::SetDeviceModel("iPad2,5");
    EXPECT_EQ(apple::GetDeviceGeneration(), 15);
    apple::SetDeviceModel("");
    EXPECT_EQ(apple::GetDeviceGeneration(), apple::DeviceGenerationFromModel(apple::GetDeviceModel()));
}

TEST(SystemVersion, TestsMaySetTheMemory)
{
    // Kept to compare with at the end: 0 is a valid memory size to set, while -1 withdraws the
    // override and brings this value back.
    int system = apple::GetPhysicalMemoryMB();
    apple::SetPhysicalMemoryMB(1000);
    EXPECT_EQ(apple::GetPhysicalMemoryMB(), 1000);
    apple::SetPhysicalMemoryMB(0);
    EXPECT_EQ(apple::GetPhysicalMemoryMB(), 0);
    apple::SetPhysicalMemoryMB(-1);
    EXPECT_EQ(apple::GetPhysicalMemoryMB(), system);
}

TEST(GLESContext, HeadlessTheContextRendersIntoAnOffscreenSurfaceOfTheSizeAsked)
{
    // Must come before the creation, which makes the surface in this size.
    apple::SetHeadlessGLESSurfaceSize(64, 32);
    // A machine without a usable driver skips the test instead of failing it.
    if (!apple::CreateGLESContext(2, false))
        GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
    EXPECT_TRUE(apple::HasGLESContext());
    std::string version = (const char*)glGetString(GL_VERSION);
    // Version 2 was asked for, yet the context must report an OpenGL ES 3 one.
    EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 32);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);

    // A second creation only makes the context current again; it can be taken off the thread.
    apple::ClearCurrentGLESContext();
    // OpenGL ES gives no version text when no context is current, which serves here as the test
    // for that.
    EXPECT_EQ(glGetString(GL_VERSION), nullptr);
    EXPECT_TRUE(apple::CreateGLESContext(3, false));
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    // Starts as true so that the check below proves the call wrote false into it.
    bool resetNeeded = true;
    EXPECT_TRUE(apple::CheckGLESDeviceLost(resetNeeded));
    EXPECT_FALSE(resetNeeded);

    apple::DestroyGLESContext();
    EXPECT_FALSE(apple::HasGLESContext());
    EXPECT_TRUE(apple::CreateGLESContext(2, false)) << "made anew after its end";
    apple::DestroyGLESContext();
}
