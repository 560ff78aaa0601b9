// The system's version and the device's generation, the facts tests set, and the headless
// OpenGL ES context with its off-screen surface.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <sys/utsname.h>

#include <string>

#include "platform/apple/DeviceInfo.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/SystemVersion.h"

TEST(SystemVersion, VersionTextsCompareByNumberPartByPart)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"4.3.5", "4.3", 1},   {"4.3", "4.3.0", 0},  {"5", "5.0", 0},        {"4.10", "4.9", 1},
        {"4.2.1", "4.3", -1},  {"", "0", 0},         {"8.1", "8.0.2", 1},    {"7b", "7", 0},
        {"x.y", "0.0", 0},     {"...", "", 0},       {"99999999999999999999999", "4", 1},
    };
    for (const Case& test : cases)
    {
        int order = apple::CompareVersionTexts(test.a, test.b);
        EXPECT_EQ((order > 0) - (order < 0), test.order) << test.a << " vs " << test.b;
        int reverse = apple::CompareVersionTexts(test.b, test.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -test.order) << test.b << " vs " << test.a;
    }
}

TEST(SystemVersion, RangesAndTheEight1FlagFollowTheVersionSet)
{
    apple::SetSystemVersion("4.3.5");
    EXPECT_TRUE(apple::IsSystemVersionInRange("4.3", "5.0"));
    EXPECT_FALSE(apple::IsSystemVersionInRange("4.4", "5.0"));
    EXPECT_FALSE(apple::SystemVersionAtLeast8_1());
    apple::SetSystemVersion("5.0");
    EXPECT_FALSE(apple::IsSystemVersionInRange("4.3", "5.0"));
    apple::SetSystemVersion("8.1");
    EXPECT_TRUE(apple::SystemVersionAtLeast8_1());

    // Unset, the running kernel's release numbers stand.
    apple::SetSystemVersion("");
    utsname names;
    ASSERT_EQ(uname(&names), 0);
    std::string release = names.release;
    EXPECT_EQ(apple::GetSystemVersion(), release.substr(0, release.find_first_not_of("0123456789.")));
}

TEST(SystemVersion, TheGenerationOfTheFirstIPad2ModelsIsTen)
{
    struct Case
    {
        const char* model;
        int generation;
    } cases[] = {{"iPad2,1", 10}, {"iPad2,4", 10}, {"iPad2,5", 0},  {"iPad2,", 0},   {"iPad2,x", 0},
                 {"iPad3,1", 0},  {"iPad2", 0},    {"x86_64", 0},   {"", 0},         {"iPad2,04", 10}};
    for (const Case& test : cases)
        EXPECT_EQ(apple::DeviceGenerationForModel(test.model), test.generation) << test.model;

    apple::SetDeviceModel("iPad2,3");
    EXPECT_EQ(apple::GetDeviceModel(), "iPad2,3");
    EXPECT_EQ(apple::GetDeviceGeneration(), 10);
    apple::SetDeviceModel("");
    utsname names;
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(apple::GetDeviceModel(), names.machine);
}

TEST(SystemVersion, TestsMaySetTheMemory)
{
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
    apple::SetHeadlessGLESSurfaceSize(64, 32);
    if (!apple::CreateGLESContext(2, false))
        GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
    EXPECT_TRUE(apple::HasGLESContext());
    std::string version = (const char*)glGetString(GL_VERSION);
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
    EXPECT_EQ(glGetString(GL_VERSION), nullptr);
    EXPECT_TRUE(apple::CreateGLESContext(3, false));
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    bool resetNeeded = true;
    EXPECT_TRUE(apple::CheckGLESDeviceLost(resetNeeded));
    EXPECT_FALSE(resetNeeded);

    apple::DestroyGLESContext();
    EXPECT_FALSE(apple::HasGLESContext());
    EXPECT_TRUE(apple::CreateGLESContext(2, false)) << "made anew after its end";
    apple::DestroyGLESContext();
}
