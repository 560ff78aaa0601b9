// The shell's graphics start-up: an interface choice that makes no device ends the process
// with status 1 and the shell's line.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>

#include "Classes/OrmelAppController.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "platform/apple/RenderingSurface.h"

namespace shell_graphics
{
namespace
{
// The death test matches the child's standard error.
int ConsoleToStandardError(int, const char* format, va_list arguments)
{
    vfprintf(stderr, format, arguments);
    return 0;
}
} // namespace

TEST(ShellGraphics, AChoiceWithoutADeviceEndsTheProcessWithStatus1AndTheShellsLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetConsoleOutputHook(ConsoleToStandardError);
            apple::SetRenderingAPIChoice(7);
            ShellInitEngineGraphics();
        },
        ::testing::ExitedWithCode(1), "^   gfx device intialization failed\n$");
}

} // namespace shell_graphics
